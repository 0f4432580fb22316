#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "timeentry/EntryRules.h"

class QLabel;
class TLamp;
class TLocalClock;
class TTimeSpinner;
class TTouchButton;

// Where the keypad's controls stand, in the keypad's own coordinates.
struct TKeypadLayout {
  QRect Display;                     // the black display panel with the digits and the cursor lamps
  QRect Spinner;                     // the three wheel columns
  std::array<QPoint, 6> StepKeys;    // "+5H", "-5H", "+10M", "-10M", "+10S", "-10S"
  std::array<QPoint, 12> DigitKeys;  // "0" to "9", then the hidden "<" and ">"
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
  // Lamp 6 lit, the others unlit; the digit keys and "<" enabled, ">" disabled.
  void ResetEntryCursor();

  void IB0Click(QObject* Sender);  // every digit key
  void SpnAddBtn1Click(QObject* Sender);
  void SpnAddBtn2Click(QObject* Sender);
  void SpnAddBtn3Click(QObject* Sender);
  void SpnAddBtn4Click(QObject* Sender);
  void SpnAddBtn5Click(QObject* Sender);
  void SpnAddBtn6Click(QObject* Sender);
  void TimeSpinnerSelectedValueChanged(int Column, double SelectedValue);
  void ClearBtnClick(QObject* Sender);
  void NowBtnClick(QObject* Sender);
  void IB10Click(QObject* Sender);
  void IB11Click(QObject* Sender);

  // The six characters hhmmss of the display.
  QString EntryText() const;
  QColor DisplayColour() const;
  int32_t NextDigit() const { return FNextDigit; }
  void SetNextDigit(int32_t Value) { FNextDigit = Value; }
  TKeypadFlavour Flavour() const { return FFlavour; }
  void SetLocalClock(const TLocalClock* Clock) { FLocalClock = Clock; }

  // Calculator flavour: after every change of the display by a key or the spinner (the current row takes
  // the entry), on "<" (the list is emptied) and on ">" (the seconds page is shown). Unused by the editor.
  std::function<void()> OnEntryChanged;
  std::function<void()> OnClearList;
  std::function<void()> OnSecondsPage;

  // Controls, named as on the form.
  QWidget* MMPanel1 = nullptr;
  QLabel* HrLed = nullptr;
  QLabel* ColnLed1 = nullptr;
  QLabel* MinLed = nullptr;
  QLabel* ColnLed2 = nullptr;
  QLabel* SecLed = nullptr;
  TLamp* CurInpLed1 = nullptr;
  TLamp* CurInpLed2 = nullptr;
  TLamp* CurInpLed3 = nullptr;
  TLamp* CurInpLed4 = nullptr;
  TLamp* CurInpLed5 = nullptr;
  TLamp* CurInpLed6 = nullptr;
  TTimeSpinner* TimeSpinner = nullptr;
  TTouchButton* SpnAddBtn1 = nullptr;
  TTouchButton* SpnAddBtn2 = nullptr;
  TTouchButton* SpnAddBtn3 = nullptr;
  TTouchButton* SpnAddBtn4 = nullptr;
  TTouchButton* SpnAddBtn5 = nullptr;
  TTouchButton* SpnAddBtn6 = nullptr;
  TTouchButton* IB0 = nullptr;
  TTouchButton* IB1 = nullptr;
  TTouchButton* IB2 = nullptr;
  TTouchButton* IB3 = nullptr;
  TTouchButton* IB4 = nullptr;
  TTouchButton* IB5 = nullptr;
  TTouchButton* IB6 = nullptr;
  TTouchButton* IB7 = nullptr;
  TTouchButton* IB8 = nullptr;
  TTouchButton* IB9 = nullptr;
  TTouchButton* IB10 = nullptr;
  TTouchButton* IB11 = nullptr;
  TTouchButton* ClearBtn = nullptr;
  TTouchButton* NowBtn = nullptr;

  // The digit keys "0" to "9" by digit, then "<" and ">".
  TTouchButton* DigitKey(int Index) const { return FDigitKeys.at(static_cast<size_t>(Index)); }

 private:
  void CreateDisplay(const QRect& Place);
  void StepKey(int Key);
  void SetField(QLabel* Field, int Value);
  // Moves each spinner column to the number in its field, as far as the column takes it.
  void SpinnerFromFields();
  void EntryChanged();

  TKeypadFlavour FFlavour;
  const TLocalClock* FLocalClock;
  int32_t FNextDigit = 1;
  std::array<QLabel*, 3> FFields{};
  std::array<TTouchButton*, 12> FDigitKeys{};
  std::array<TLamp*, 6> FLamps{};
};
