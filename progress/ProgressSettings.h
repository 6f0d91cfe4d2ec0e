#pragma once

#include <cstdint>
#include <string>

// Unit-level settings of the progress viewer, shared by every viewer. Change
// them only while no viewer exists: the window threads read them unlocked.

// Pause of the window thread after each frame, in milliseconds.
inline int ProgressFramePeriod = 50;
// Draw the percentage on the bar.
inline bool ProgressShowPercent = true;
// Draw the elapsed time under the bar.
inline bool ProgressShowElapsedTime = true;
// Colour of the filled part of the bar and of the moving block (clAqua).
inline std::uint32_t ProgressBarColor = 0xFFFF00;
// Last fallbacks of a line's text colour, size, style and font name.
inline std::uint32_t ProgressDefaultFontColor = 0;
inline int ProgressDefaultFontSize = 8;
inline std::uint8_t ProgressDefaultFontStyle = 0;
inline std::string ProgressDefaultFontName = "MS Sans Serif";
// Text of the title line (id -1).
inline std::string ProgressTitleText = "Ваше приложение";
// Caption of the cancel button.
inline std::string ProgressCancelButtonText = "Отмена (Esc)";
// Message of EProgressCancelByUser.
inline std::string ProgressCancelledText = "Прервано пользователем!";
// Texts of the waiting notice, lines 1001 and 1002.
inline std::string ProgressWaitText1 = "Выполняется длительная операция. Она может";
inline std::string ProgressWaitText2 = "продлиться несколько минут. Пожалуйста, подождите!";
// Pattern of the elapsed-time text; %s takes the time.
inline std::string ProgressElapsedFormat = "Общее время: %s";
