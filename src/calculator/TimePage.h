#pragma once

#include <QWidget>

class QLabel;
class TPictureButton;
class TTimeKeypad;
class TTouchButton;

// The calculator's time page: a time typed on the six-digit keypad (calculator flavour), with "+", "-" and
// "=" beside its digits and the switch to the seconds page. Controls only; the calculator window binds
// them to its handlers.
class TTimePage final : public QWidget {
 public:
  explicit TTimePage(QWidget* Parent);
  ~TTimePage() override;

  TTimeKeypad* Keypad() const { return FKeypad; }
  TTouchButton* PlusKey() const { return FPlusKey; }
  TTouchButton* MinusKey() const { return FMinusKey; }
  TTouchButton* EqualsKey() const { return FEqualsKey; }
  TPictureButton* SecondsPageSwitch() const { return FSecondsPageSwitch; }  // "秒数入力"

 private:
  QLabel* FTitle = nullptr;
  TTimeKeypad* FKeypad = nullptr;
  TTouchButton* FPlusKey = nullptr;
  TTouchButton* FMinusKey = nullptr;
  TTouchButton* FEqualsKey = nullptr;
  TPictureButton* FSecondsPageSwitch = nullptr;
};
