// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
/* The smallest C program that does what tochki does first on its terminal:
 * open /dev/tty, set raw mode, write the heading and the first prompt in one
 * write, then echo keys (Backspace/DEL as BS blank BS) until 'q'.
 * The performance suite measures tochki against it: start-up to the prompt,
 * key-echo latency and peak resident memory. */
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

/* UTF-8, as the terminal shows it. */
static const char kPrompt[] =
    "\x1b[H\x1b[2J"
    "Введите исходные данные:\r\n"
    "X центра окружности : ";

int main(void) {
  int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
  if (tty < 0) return 1;
  /* Raw mode before the prompt, so no key typed at it is echoed by the
   * terminal itself. */
  struct termios saved, raw;
  if (tcgetattr(tty, &saved) < 0) return 1;
  raw = saved;
  cfmakeraw(&raw);
  tcsetattr(tty, TCSANOW, &raw);
  if (write(tty, kPrompt, sizeof kPrompt - 1) < 0) return 1;
  for (;;) {
    char c;
    if (read(tty, &c, 1) != 1 || c == 'q') break;
    if (c == 127 || c == 8) {
      if (write(tty, "\b \b", 3) < 0) break;
    } else if (write(tty, &c, 1) < 0) {
      break;
    }
  }
  tcsetattr(tty, TCSANOW, &saved);
  return 0;
}
