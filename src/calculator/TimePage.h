#pragma once

#include <QWidget>

class QLabel;
class TPictureButton;
class TTimeKeypad;
class TTouchButton;

// Page 0 of the calculator: a time typed on the six-digit keypad (calculator flavour), with "+", "-" and
// "=" beside its digits and the switch to the seconds page. Controls only; the calculator window binds
// them to its handlers.
class TTimePage final : public QWidget {
 public:
  explicit TTimePage(QWidget* Parent);
  ~TTimePage() override;

  QLabel* TitleLbl = nullptr;
  TTimeKeypad* Keypad = nullptr;
  TTouchButton* PlusAddBtn = nullptr;
  TTouchButton* MinusAddBtn = nullptr;
  TTouchButton* EqlEndBtn = nullptr;
  TPictureButton* NrKirikaeBtn2 = nullptr;  // "秒数入力"
};
