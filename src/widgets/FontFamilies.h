#pragma once

#include <QFont>
#include <QStringView>

// The font families the windows are designed in, each named once. Where one is not installed, the program
// maps it to an installed family of like look at start-up (InstallFontSubstitutions).

// The panel's texts, the clock's time of day and date, the captions of the pictures' keys.
inline constexpr QStringView kSansFamily = u"Arial";
// The calculator's answer.
inline constexpr QStringView kSerifFamily = u"Times New Roman";
// The captions printed on the clock's face.
inline constexpr QStringView kSmallPrintFamily = u"Small Fonts";
// The seven-segment displays of the keypad and the seconds page.
inline constexpr QStringView kSevenSegmentFamily = u"7barP";
// The touch keys, the page titles, the calculation list and the time spinner.
inline constexpr QStringView kGothicFamily = u"メイリオ";
// The time editor's own text.
inline constexpr QStringView kProportionalGothicFamily = u"ＭＳ Ｐゴシック";
// The timer's digits on the clock.
inline constexpr QStringView kTimerDigitsFamily = u"小塚ゴシック Pr6N M";

// A font of the family at a size in pixels, bold or of normal weight.
QFont PixelFont(QStringView Family, int Pixels, bool Bold = false);
