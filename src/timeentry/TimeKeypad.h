#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "core/TimeText.h"
#include "timeentry/EntryRules.h"

class QLabel;
class TLamp;
class TLocalClock;
class TTimeSpinner;
class TTouchButton;

// Where the keypad's controls stand, in the keypad's own coordinates.
struct TKeypadLayout {
  QRect Display;                               // the black display panel with the digits and the cursor lamps
  QRect Spinner;                               // the three wheel columns
  std::array<QPoint, kStepKeyCount> StepKeys;  // in the order of TStepKey
  std::array<QPoint, 10> DigitKeys;            // "0" to "9"
  QPoint ClearListKey;                         // the hidden "<"
  QPoint SecondsPageKey;                       // the hidden ">"
  QPoint ClearKey;
  QPoint NowKey;
};
TKeypadLayout EditorKeypadLayout();
TKeypadLayout CalculatorKeypadLayout();

// The six-digit time keypad: a seven-segment display hh:mm:ss with six cursor lamps, a three-column
// spinner kept in step with it, ten digit keys, six step keys, C, NOW and the hidden "<" and ">".
//
// The display's three fields are the keypad's value. Digits enter at the right: in the editor flavour
// the digits typed since the last reset fill the display from the right over what it showed, in the
// calculator flavour every digit shifts the whole entry left. Typed digits are not range-checked; the
// spinner and the step keys keep to 0-23 and 0-59.
class TTimeKeypad final : public QWidget {
 public:
  TTimeKeypad(TKeypadFlavour Flavour, const TKeypadLayout& Layout, QWidget* Parent);
  ~TTimeKeypad() override;

  // Shows a time (each 0 to 99) in a colour and moves the spinner to it, column by column as far as
  // the column takes the value.
  void PresetTime(int Hour, int Minute, int Second, const QColor& Colour);
  // A fresh entry: lamp 6 lit, the others unlit; the digit keys and "<" enabled, ">" disabled; the next
  // digit typed is the first.
  void ResetEntryCursor();

  // "hh:mm:ss" as the display shows it, and its three numbers.
  QString DisplayText() const;
  THmsFields DisplayFields() const;
  QColor DisplayColour() const;
  // Where NOW reads the time of day; the system's clock unless another is set.
  void SetLocalClock(const TLocalClock& Clock) { FLocalClock = &Clock; }

  // Calculator flavour: after every change of the display by a key or the spinner (the current row takes
  // the entry), on "<" (the list is emptied) and on ">" (the seconds page is shown). Unused by the editor.
  std::function<void()> OnEntryChanged;
  std::function<void()> OnClearList;
  std::function<void()> OnSecondsPage;

  // The keys, for the window that presses them as its hot keys do.
  TTouchButton* DigitKey(int Digit) const { return FDigitKeys.at(static_cast<size_t>(Digit)); }
  TTouchButton* StepKey(TStepKey Key) const { return FStepKeys.at(static_cast<size_t>(Key)); }
  TTouchButton* ClearKey() const { return FClearKey; }
  TTouchButton* NowKey() const { return FNowKey; }
  TTouchButton* ClearListKey() const { return FClearListKey; }      // the hidden "<"
  TTouchButton* SecondsPageKey() const { return FSecondsPageKey; }  // the hidden ">"

 private:
  void CreateDisplay(const QRect& Place);
  TTouchButton* NewKey(const QString& Caption, int Pixels, QPoint Place, QSize Size,
                       std::function<void()> Handler);
  // The six characters hhmmss of the display.
  QString EntryText() const;
  void SetField(QLabel* Field, int Value);
  // Moves each spinner column to the number in its field, as far as the column takes it.
  void SpinnerFromFields();
  void EntryChanged();

  void DigitKeyClick(int Digit);
  // Steps the spinner column, not the display, and rewrites the field from the column.
  void StepKeyClick(TStepKey Key);
  void SpinnerTurned(int Column, double SelectedValue);
  void ClearKeyClick();
  void NowKeyClick();
  void ClearListKeyClick();
  void SecondsPageKeyClick();

  TKeypadFlavour FFlavour;
  const TLocalClock* FLocalClock;
  int32_t FNextDigit = 1;  // of the digits typed since the entry was reset, the one typed next

  QWidget* FDisplayPanel = nullptr;
  QLabel* FHoursField = nullptr;
  QLabel* FFirstColon = nullptr;
  QLabel* FMinutesField = nullptr;
  QLabel* FSecondColon = nullptr;
  QLabel* FSecondsField = nullptr;
  std::array<QLabel*, 3> FFields{};      // hours, minutes, seconds: the spinner's columns
  std::array<TLamp*, 6> FCursorLamps{};  // under the six digits, left to right
  TTimeSpinner* FSpinner = nullptr;
  std::array<TTouchButton*, kStepKeyCount> FStepKeys{};
  std::array<TTouchButton*, 10> FDigitKeys{};
  TTouchButton* FClearListKey = nullptr;
  TTouchButton* FSecondsPageKey = nullptr;
  TTouchButton* FClearKey = nullptr;
  TTouchButton* FNowKey = nullptr;
};
