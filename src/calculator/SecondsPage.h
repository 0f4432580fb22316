#pragma once

#include <QWidget>

#include <array>

class QLabel;
class TPictureButton;
class TTouchButton;

// Page 1 of the calculator: a number of seconds typed on ten digit keys, shown as typed and converted to
// hours, minutes and seconds, with C, "=", "+", "-" and the switch to the time page. Controls only; the
// calculator window binds them to its handlers.
class TSecondsPage final : public QWidget {
 public:
  explicit TSecondsPage(QWidget* Parent);
  ~TSecondsPage() override;

  QLabel* TitleLbl = nullptr;
  QWidget* Panel = nullptr;
  QLabel* NBStringLbl = nullptr;  // the seconds typed
  QLabel* CaptionLbl = nullptr;   // "字分秒換算"
  QLabel* JFHr = nullptr;
  QLabel* JFMn = nullptr;
  QLabel* JFSc = nullptr;
  TTouchButton* NB0 = nullptr;
  TTouchButton* NB1 = nullptr;
  TTouchButton* NB2 = nullptr;
  TTouchButton* NB3 = nullptr;
  TTouchButton* NB4 = nullptr;
  TTouchButton* NB5 = nullptr;
  TTouchButton* NB6 = nullptr;
  TTouchButton* NB7 = nullptr;
  TTouchButton* NB8 = nullptr;
  TTouchButton* NB9 = nullptr;
  TTouchButton* NBCLR = nullptr;
  TTouchButton* NBEql = nullptr;
  TTouchButton* NbPlus = nullptr;
  TTouchButton* NBMns = nullptr;
  TPictureButton* NrKirikaeBtn1 = nullptr;  // "時刻入力"

  // The digit keys "0" to "9" by digit.
  TTouchButton* DigitKey(int Digit) const { return FDigitKeys.at(static_cast<size_t>(Digit)); }

 private:
  std::array<TTouchButton*, 10> FDigitKeys{};
};
