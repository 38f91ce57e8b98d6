// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The program's own texts as the screen shows them, in UTF-8: the dialogue's
// heading and prompts, the display menu, the listing's header and its pause.
// The unit tests hold the console's grid (code page 866 rows read as UTF-8)
// against them, the end-to-end tests the terminal's screen, the pictures'
// tests their legends (the menu's lines) and the plot's closing pause.
#pragma once

#include <string>

namespace tochki::test {

inline const std::string kHeading = "Введите исходные данные:";
inline const std::string kPromptX = "X центра окружности : ";
inline const std::string kPromptY = "Y центра окружности : ";
inline const std::string kPromptR = "Радиус окружности : ";
inline const std::string kPromptA = "Сторона треугольника : ";
inline const std::string kPromptN = "Сколько точек обсчитывать (не более 1000) : ";

inline const std::string kAnnouncement = "Точки обсчитаны.";
inline const std::string kMenuQuestion = "Что выводим на экран?";
inline const std::string kMenu0 = "0 - точки не вошедшие в область";
inline const std::string kMenu1 = "1 - точки лежащие в заданной области";
inline const std::string kMenu2 = "2 - точки лежащие на границе области";
inline const std::string kMenu3 = "3 - все точки";
// The six rows the display phase writes before it reads the choice.
inline const std::string kMenuLines[] = {kAnnouncement, kMenuQuestion, kMenu0,
                                         kMenu1,        kMenu2,        kMenu3};

inline const std::string kHeader = "Номер     X         Y         Флаг";
inline const std::string kPageEnd = "Нажмите Enter";

}  // namespace tochki::test
