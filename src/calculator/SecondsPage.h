#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class TPictureButton;
class TTouchButton;

// The calculator's seconds page: a number of seconds typed on ten digit keys (five digits at most, no
// leading zero), shown as typed and converted to hours, minutes and seconds; C starts it again at "0".
// Beside them "=", "+", "-" and the switch to the time page, which the calculator window binds.
class TSecondsPage final : public QWidget {
 public:
  explicit TSecondsPage(QWidget* Parent);
  ~TSecondsPage() override;

  // The converted time "hh:mm:ss" as shown.
  QString DisplayText() const;
  // The seconds as typed ("0" when none are).
  QString TypedText() const;
  // "0" typed, 00:00:00 converted (C).
  void Clear();

  // After every change of the display by a digit key or C: the current row takes the converted time.
  std::function<void()> OnEntryChanged;

  // The keys, for the window that binds them and presses them as its hot keys do.
  TTouchButton* DigitKey(int Digit) const { return FDigitKeys.at(static_cast<size_t>(Digit)); }
  TTouchButton* ClearKey() const { return FClearKey; }
  TTouchButton* EqualsKey() const { return FEqualsKey; }
  TTouchButton* PlusKey() const { return FPlusKey; }
  TTouchButton* MinusKey() const { return FMinusKey; }
  TPictureButton* TimePageSwitch() const { return FTimePageSwitch; }  // "時刻入力"

 private:
  void DigitKeyClick(int Digit);
  void ShowSecondsAsTime(int64_t Seconds);
  void EntryChanged();

  QLabel* FTitle = nullptr;
  QWidget* FPanel = nullptr;
  QLabel* FTypedSeconds = nullptr;
  QLabel* FCaption = nullptr;  // "字分秒換算"
  QLabel* FConvertedHours = nullptr;
  QLabel* FConvertedMinutes = nullptr;
  QLabel* FConvertedSeconds = nullptr;
  std::array<TTouchButton*, 10> FDigitKeys{};
  TTouchButton* FClearKey = nullptr;
  TTouchButton* FEqualsKey = nullptr;
  TTouchButton* FPlusKey = nullptr;
  TTouchButton* FMinusKey = nullptr;
  TPictureButton* FTimePageSwitch = nullptr;
};
