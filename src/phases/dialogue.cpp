// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "phases/dialogue.h"

#include <array>
#include <string_view>

#include "base/cp866.h"
#include "base/site.h"
#include "base/tr_later.h"

namespace tochki {

namespace {

constexpr cp866::Text kHeading("Введите исходные данные:");
constexpr cp866::Text kPromptXc("X центра окружности : ");
constexpr cp866::Text kPromptYc("Y центра окружности : ");
constexpr cp866::Text kPromptRc("Радиус окружности : ");
constexpr cp866::Text kPromptA("Сторона треугольника : ");
constexpr cp866::Text kPromptMax("Сколько точек обсчитывать (не более 1000) : ");

static_assert(kHeading.size == 24 && kPromptXc.size == 22 && kPromptYc.size == 22 &&
              kPromptRc.size == 20 && kPromptA.size == 23 && kPromptMax.size == 44);

// One answer of the dialogue: its prompt, the field of the run's state it
// fills (a Real, or the count), the count's limit, and where a bad answer
// stops the run (the site of its read's check, each answer's own).
struct Answer {
  AnswerName name;
  std::string_view prompt;
  Real RunState::*real = nullptr;       // a Real, read as typed, or
  uint16_t RunState::*count = nullptr;  // the count: the low 16 bits of the integer typed
  uint16_t limit = 0;                   // a count beyond it is refused and asked for again
  Site check;
};

// clang-format off
constexpr std::array<Answer, 5> kAnswers = {{
    {{1, TrLater("the x of the circle centre"),
      TrLater("standard input ended before answer 1, the x of the circle centre")},
     kPromptXc, &RunState::Xc, nullptr, 0, Site::Here()},
    {{2, TrLater("the y of the circle centre"),
      TrLater("standard input ended before answer 2, the y of the circle centre")},
     kPromptYc, &RunState::Yc, nullptr, 0, Site::Here()},
    {{3, TrLater("the radius of the circle"),
      TrLater("standard input ended before answer 3, the radius of the circle")},
     kPromptRc, &RunState::Rc, nullptr, 0, Site::Here()},
    {{4, TrLater("the side of the triangle"),
      TrLater("standard input ended before answer 4, the side of the triangle")},
     kPromptA, &RunState::a, nullptr, 0, Site::Here()},
    {{5, TrLater("the number of points"),
      TrLater("standard input ended before answer 5, the number of points")},
     kPromptMax, nullptr, &RunState::max, PointTable::kSize, Site::Here()},
}};
// clang-format on

// The prompt, then the answer read into its field and checked. A count
// beyond the limit is refused: the prompt comes again where Enter's echo
// left the cursor, and a new line is read.
void Ask(RunState& s, Console& con, FrontEnd& front, const Answer& answer) {
  for (;;) {
    con.WriteStr(answer.prompt);
    con.CheckConsole();
    front.Reading(answer.name);
    if (answer.real != nullptr) {
      s.*answer.real = con.ReadReal();
      con.CheckConsole(answer.check);
      return;
    }
    const auto count = static_cast<uint16_t>(con.ReadCount());
    con.CheckConsole(answer.check);
    if (count <= answer.limit) {
      s.*answer.count = count;
      return;
    }
  }
}

}  // namespace

const AnswerName kChoiceAnswer{6, TrLater("the display choice"),
                               TrLater("standard input ended before answer 6, the display choice")};

void Dialogue(RunState& s, Console& con, FrontEnd& front) {
  con.WriteLine(kHeading);
  con.CheckConsole();
  for (const Answer& answer : kAnswers) Ask(s, con, front, answer);
}

}  // namespace tochki
