#pragma once

#include <cstdint>
#include <memory>

#include "calculator/Calculation.h"
#include "widgets/ToolDialog.h"

class QLabel;
class QStackedWidget;
class TCalcListModel;
class TCalcListView;
class TPictureButton;
class TSecondsPage;
class TTimePage;
class TTouchButton;

// The time calculator: adds and subtracts a list of times, shown modally by the control panel, which
// takes its answer (AnsLabel's text and FTotalMs) when it closes, however it was closed.
//
// Left: the list with its row keys, the answer and OK. Right: two pages that feed the current row, the
// time page (six-digit keypad) and the seconds page; one is shown at a time, no tab strip. The controls
// are made at the first showing.
class TFrmdentaku : public TToolDialog {
 public:
  static constexpr QSize kClientSize{1117, 569};

  explicit TFrmdentaku(QWidget* Owner);
  ~TFrmdentaku() override;

  // Reads the calculator's position from the settings file.
  void FormCreate();
  // Every showing: a list of one row starts afresh with a pending start row 00:00:00.
  void FormShow();
  // Every closing: a trailing row of 00:00:00 goes. Closing always goes ahead.
  void FormCloseQuery();
  // Every way of closing (OK, the close box, Escape) comes through here.
  void done(int Result) override;

  // The total of the last recomputation, in milliseconds.
  int64_t TotalMs() const { return FCalc.TotalMs(); }
  TCalculation& Calculation() { return FCalc; }
  // 0 the time page (also before the first showing), 1 the seconds page.
  int PageIndex() const;

  // Handlers.
  void PlusAddBtnClick(QObject* Sender);
  void MinusAddBtnClick(QObject* Sender);
  void EqlEndBtnClick(QObject* Sender);
  void NbPlusClick(QObject* Sender);
  void NBMnsClick(QObject* Sender);
  void NBEqlClick(QObject* Sender);
  void NB0Click(QObject* Sender);  // every digit key of the seconds page
  void NBCLRClick(QObject* Sender);
  void SigAddBtnClick(QObject* Sender);
  void SigDelBtnClick(QObject* Sender);
  void DeleteListBtnClick(QObject* Sender);
  void NrKirikaeBtn1Click(QObject* Sender);  // to the time page
  void NrKirikaeBtn2Click(QObject* Sender);  // to the seconds page
  void OK_BtnClick(QObject* Sender);
  void cxGrid4DLibCellClick(int Line, TCalcColumn Column);

  // Sets the converted hours, minutes and seconds of the seconds page.
  void ShowSecondsAsTime(int64_t Seconds);

  // Controls, named as on the form.
  QWidget* MMPanel1 = nullptr;
  TCalcListView* EventTmGrid = nullptr;
  TPictureButton* DeleteListBtn = nullptr;
  TPictureButton* SigDelBtn = nullptr;
  TPictureButton* SigAddBtn = nullptr;
  QWidget* AnsPanel = nullptr;
  QLabel* AnsTitleLbl = nullptr;
  QLabel* AnsLabel = nullptr;
  QLabel* AnsSecLbl = nullptr;
  TTouchButton* OK_Btn = nullptr;
  QStackedWidget* cxPageControl1 = nullptr;
  TTimePage* cxTabSheet1 = nullptr;
  TSecondsPage* cxTabSheet2 = nullptr;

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
  // Blue 00:00:00 on the time page, its entry cursor reset: the display feeds a new row.
  void ResetTimeDisplay();
  QString TimeDisplayText() const;
  QString SecondsDisplayText() const;
  void ShowPage(int Index);
  void ShowTotals();

  TCalculation FCalc;
  TCalcListModel* FModel = nullptr;
};

extern TFrmdentaku* Frmdentaku;
