#pragma once

#include <QString>

#include <cstdint>

#include "calculator/Calculation.h"
#include "timeentry/ToolKeys.h"
#include "widgets/ToolDialog.h"

class QLabel;
class QStackedWidget;
class TCalcListModel;
class TCalcListView;
class TLocalClock;
class TPictureButton;
class TSecondsPage;
class TTimePage;
class TTouchButton;

// The calculator's answer as shown ("-00:10:00", "100:00:00") and its 64-bit value.
struct TCalculatorAnswer {
  QString Text;
  int64_t Ms = 0;
};

// The time calculator: adds and subtracts a list of times. A fixed tool window with the close box alone.
//
// Left: the list with its row keys, the answer and OK. Right: two pages that feed the current row, the
// time page (six-digit keypad) and the seconds page; one is shown at a time, no tab strip. The list stays
// from one showing to the next. The controls are made at the first showing.
class TCalculatorWindow : public TToolDialog {
 public:
  static constexpr QSize kClientSize{1117, 569};

  // Also reads the calculator's place from the settings file.
  explicit TCalculatorWindow(QWidget* Owner);
  ~TCalculatorWindow() override;

  // Shows the calculator modally; its answer, however it was closed.
  TCalculatorAnswer Calculate();
  // Presses one of its keys as a person would: the digit keys, "+", "-", "=" and C of the page shown and
  // NOW of the time page, each only while enabled; OK while enabled; ClearList and SecondsPage (the time
  // page's hidden "<" and ">") whatever the page shown and whether enabled or not.
  void PressKey(TCalculatorKey Key);
  // Where NOW reads the time of day; the system's clock unless another is set.
  void SetLocalClock(const TLocalClock& Clock);

  // What it shows, for tests.
  TCalculatorAnswer Answer() const;
  QString AnswerSecondsText() const { return FCalc.AnswerSecondsText(); }  // "(0 sec)", "(-90 sec)"
  const TCalculation& Calculation() const { return FCalc; }
  bool SecondsPageShown() const;
  // The time page's display "hh:mm:ss" and its colour; the seconds page's display as typed and converted
  // "hh:mm:ss". Empty before the first showing.
  QString TimeDisplayText() const;
  QColor TimeDisplayColour() const;
  QString TypedSecondsText() const;
  QString SecondsDisplayText() const;

  // Every way of closing (OK, the close box, Escape) comes through here.
  void done(int Result) override;

 protected:
  // The list side and the two pages, the time page shown.
  void CreateContents() override;
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void CreateListSide();
  void CreatePages();
  void BindTimePage();
  void BindSecondsPage();
  TTouchButton* KeyFor(TCalculatorKey Key) const;

  // Every showing: a list of one row starts afresh with a pending start row 00:00:00.
  void StartOnOpening();
  // Blue 00:00:00 on the time page, its entry cursor reset: the display feeds a new row.
  void ResetTimeDisplay();
  void ShowPage(bool SecondsPage);
  void ShowTotals();

  // Handlers.
  void TimePlusClick();
  void TimeMinusClick();
  void TimeEqualsClick();
  void SecondsPlusClick();
  void SecondsMinusClick();
  void SecondsEqualsClick();
  void AddRowClick();
  void DeleteRowClick();
  void ClearListClick();
  void ShowTimePage();
  void ShowSecondsPage();
  void OkKeyClick();
  void ListCellClicked(int Line, TCalcColumn Column);

  TCalculation FCalc;
  TCalcListModel* FModel = nullptr;
  const TLocalClock* FLocalClock;

  QWidget* FGroundPanel = nullptr;
  TCalcListView* FListView = nullptr;
  TPictureButton* FClearListKey = nullptr;
  TPictureButton* FDeleteRowKey = nullptr;
  TPictureButton* FAddRowKey = nullptr;
  QWidget* FAnswerPanel = nullptr;
  QLabel* FAnswerTitle = nullptr;
  QLabel* FAnswerLabel = nullptr;
  QLabel* FAnswerSecondsLabel = nullptr;
  TTouchButton* FOkKey = nullptr;
  QStackedWidget* FPages = nullptr;
  TTimePage* FTimePage = nullptr;
  TSecondsPage* FSecondsPage = nullptr;
};
