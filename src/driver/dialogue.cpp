// SPDX-License-Identifier: MIT
#include "driver/dialogue.h"

#include "base/cp866.h"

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

}  // namespace

void Dialogue(RunState& s, Console& con, const std::function<void(Answer)>& before_read) {
  auto reading = [&before_read](Answer answer) {
    if (before_read) before_read(answer);
  };
  con.WriteLine(kHeading);
  con.CheckConsole();

  con.WriteStr(kPromptXc);
  con.CheckConsole();
  reading(Answer::kXc);
  s.Xc = con.ReadReal();
  con.CheckConsole();

  con.WriteStr(kPromptYc);
  con.CheckConsole();
  reading(Answer::kYc);
  s.Yc = con.ReadReal();
  con.CheckConsole();

  con.WriteStr(kPromptRc);
  con.CheckConsole();
  reading(Answer::kRc);
  s.Rc = con.ReadReal();
  con.CheckConsole();

  con.WriteStr(kPromptA);
  con.CheckConsole();
  reading(Answer::kA);
  s.a = con.ReadReal();
  con.CheckConsole();

  // The count keeps the low 16 bits of the integer typed. One beyond the
  // point table is refused: the prompt comes again where Enter's echo left
  // the cursor, and a new line is read.
  con.WriteStr(kPromptMax);
  con.CheckConsole();
  for (;;) {
    reading(Answer::kCount);
    auto count = static_cast<uint16_t>(con.ReadCount());
    con.CheckConsole();
    if (count <= PointTable::kSize) {
      s.max = count;
      return;
    }
    con.WriteStr(kPromptMax);
    con.CheckConsole();
  }
}

}  // namespace tochki
