#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "CalculatorFixture.h"
#include "QtPrinters.h"
#include "calculator/CalcListView.h"
#include "calculator/PageParts.h"
#include "timeentry/TimeSpin.h"
#include "widgets/PictBtn.h"

namespace {

using CalculatorWindowTest = TCalculatorFixture;

void ClickCell(int Line, TCalcColumn Column) {
  TCalcListView* view = Frmdentaku->EventTmGrid;
  const QModelIndex index = view->model()->index(Line, static_cast<int>(Column));
  const QPoint centre = view->visualRect(index).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
}

TEST_F(CalculatorWindowTest, FirstOpeningShowsAPendingStartRowAndClosingAtOnceHandsBackZero) {
  ToTimerMode();
  State().FTimerMs = 4200;
  Calculate([] {
    const TCalcList& list = Frmdentaku->Calculation().List();
    EXPECT_EQ(list.LineCount(), 1);
    EXPECT_TRUE(list.IsPendingLine(0));
    EXPECT_EQ(RowTime(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(Frmdentaku->PageIndex(), 0);
    EXPECT_EQ(TimeDisplay(), QStringLiteral("00:00:00"));
    EXPECT_EQ(Keypad()->DisplayColour(), QColor(0, 0, 255));
    EXPECT_EQ(Answer(), QStringLiteral("00:00:00 (0 sec)"));
  });
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(FContextInside, 3);
  EXPECT_EQ(FrmCntrl->Context(), 1);
  EXPECT_EQ(Frmdentaku->Calculation().List().LineCount(), 0);  // the zero row went at closing
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("00:00:00"));
  EXPECT_EQ(State().FTimerMs, 0);
  EXPECT_TRUE(FErrors.isEmpty());
}

// By mouse: 1:00:00 + 0:30:00 on the time page, minus 90 seconds on the seconds page, then a sign flip.
TEST_F(CalculatorWindowTest, AddSubtractFlipAndOkSetTheTimer) {
  ToTimerMode();
  QStringList seen;
  Calculate([&] {
    Type("10000");
    Frmdentaku->cxTabSheet1->PlusAddBtn->click();
    seen << TimeDisplay() << Answer();  // 00:00:00, 01:00:00 (3600 sec)
    Type("3000");
    Frmdentaku->cxTabSheet1->MinusAddBtn->click();
    seen << Answer();  // 01:30:00 (5400 sec)
    Frmdentaku->cxTabSheet1->NrKirikaeBtn2->Click();
    Type("90");
    seen << Answer();  // 01:28:30 (5310 sec)
    SecondsPage()->NBEql->click();
    ClickCell(2, TCalcColumn::PlusMinus);
    seen << Answer();  // 01:31:30 (5490 sec)
    Frmdentaku->OK_Btn->click();
  });
  EXPECT_EQ(seen, (QStringList{"00:00:00", "01:00:00 (3600 sec)", "01:30:00 (5400 sec)",
                               "01:28:30 (5310 sec)", "01:31:30 (5490 sec)"}));
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("01:31:30"));
  EXPECT_EQ(FrmMain->StopWDspMsLbl->text(), QStringLiteral("0"));
  EXPECT_EQ(State().FTimerMs, 5490000);
  EXPECT_EQ(FrmCntrl->Context(), 1);
}

TEST_F(CalculatorWindowTest, SecondsPageConvertsFiveDigitsAndWritesTheCurrentRow) {
  QStringList seen;
  Calculate([&] {
    Frmdentaku->cxTabSheet1->NrKirikaeBtn2->Click();
    EXPECT_EQ(Frmdentaku->PageIndex(), 1);
    EXPECT_EQ(CaptionColour(SecondsPage()->NrKirikaeBtn1), QColor(Qt::white));
    EXPECT_EQ(CaptionColour(Frmdentaku->cxTabSheet1->NrKirikaeBtn2), QColor(0, 0, 255));
    const auto shown = [&] {
      seen << SecondsPage()->NBStringLbl->text() + " " + SecondsPage()->JFHr->text() + ":" +
                  SecondsPage()->JFMn->text() + ":" + SecondsPage()->JFSc->text() + " " + RowTime(0);
    };
    Type("0");
    shown();  // 0 on "0" stays "0" and still writes the row
    Type("90");
    shown();
    Type("999");
    shown();  // 90999
    SecondsPage()->NBCLR->click();
    Type("999999");
    shown();  // the sixth digit is ignored
    Frmdentaku->OK_Btn->click();
  });
  EXPECT_EQ(seen, (QStringList{"0 00:00:00 00:00:00", "90 00:01:30 00:01:30", "90999 25:16:39 25:16:39",
                               "99999 27:46:39 27:46:39"}));
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("27:46:39"));  // clock mode: the target time
  EXPECT_EQ(State().FTargetMs, 99999000);
}

TEST_F(CalculatorWindowTest, TimeCellLoadsItsRowInWhiteAndTheSecondsClearRewritesIt) {
  Calculate([] {
    Type("10000");
    Frmdentaku->cxTabSheet1->PlusAddBtn->click();
    Type("3000");
    Frmdentaku->cxTabSheet1->EqlEndBtn->click();
    ClickCell(0, TCalcColumn::Time);
    EXPECT_EQ(TimeDisplay(), QStringLiteral("01:00:00"));
    EXPECT_EQ(Keypad()->DisplayColour(), QColor(Qt::white));
    EXPECT_EQ(Frmdentaku->Calculation().List().Cursor(), 0);
    Type("5");  // the loaded row takes the keypad's changes: the digits shift left
    EXPECT_EQ(RowTime(0), QStringLiteral("10:00:05"));
    Frmdentaku->cxTabSheet1->NrKirikaeBtn2->Click();
    SecondsPage()->NBCLR->click();
    EXPECT_EQ(RowTime(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(Answer(), QStringLiteral("00:30:00 (1800 sec)"));
    // The keyboard's arrows move the cursor as the mouse does.
    Frmdentaku->EventTmGrid->setFocus();
    QTest::keyClick(Frmdentaku->EventTmGrid, Qt::Key_Down);
    EXPECT_EQ(Frmdentaku->Calculation().List().Cursor(), 1);
  });
}

TEST_F(CalculatorWindowTest, RowKeysAddDeleteAndClear) {
  Calculate([] {
    Type("42");
    Frmdentaku->cxTabSheet1->NrKirikaeBtn2->Click();
    Frmdentaku->SigAddBtn->Click();  // a plus row, the time page shown, not recomputed
    EXPECT_EQ(Frmdentaku->PageIndex(), 0);
    EXPECT_EQ(Frmdentaku->Calculation().List().Line(1).SubTotal, QStringLiteral("(00:00:00)"));
    Type("8");
    EXPECT_EQ(Answer(), QStringLiteral("00:00:50 (50 sec)"));
    Frmdentaku->SigDelBtn->Click();
    EXPECT_EQ(Answer(), QStringLiteral("00:00:42 (42 sec)"));
    Frmdentaku->cxTabSheet1->NrKirikaeBtn2->Click();
    Frmdentaku->DeleteListBtn->Click();
    EXPECT_EQ(Frmdentaku->Calculation().List().LineCount(), 1);
    EXPECT_EQ(Frmdentaku->Calculation().List().RowCount(), 1);
    EXPECT_EQ(RowTime(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(Frmdentaku->PageIndex(), 0);
    EXPECT_EQ(TimeDisplay(), QStringLiteral("00:00:00"));
    EXPECT_EQ(Keypad()->DisplayColour(), QColor(0, 0, 255));
    EXPECT_EQ(Answer(), QStringLiteral("00:00:00 (0 sec)"));
  });
}

TEST_F(CalculatorWindowTest, ReopeningKeepsTwoRowsAndStartsOneRowAfresh) {
  Calculate([] { Type("10000"); });  // closed with the close box
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("01:00:00"));
  State().FTargetMs = 0;
  QString inside;
  Calculate([&] {
    inside = RowTime(0) + " " + Answer();  // the row is new, the answer is the last one
  });
  EXPECT_EQ(inside, QStringLiteral("00:00:00 01:00:00 (3600 sec)"));
  EXPECT_EQ(State().FTargetMs, 3600000);

  Calculate([] {
    Type("10000");
    Frmdentaku->cxTabSheet1->PlusAddBtn->click();
    Type("3000");
  });
  Calculate([&] {
    EXPECT_EQ(Frmdentaku->Calculation().List().LineCount(), 2);
    EXPECT_EQ(Answer(), QStringLiteral("01:30:00 (5400 sec)"));
    Type("1");  // the last row is rewritten from the display as it was left: 00:30:00 shifts left
    EXPECT_EQ(RowTime(1), QStringLiteral("03:00:01"));
  });
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("04:00:01"));
}

TEST_F(CalculatorWindowTest, NegativeAnswerGivesZeroInEitherMode) {
  for (const bool timerMode : {false, true}) {
    if (timerMode) {
      ToTimerMode();
    }
    State().FTimerMs = State().FTargetMs = 777;
    Calculate([] {
      Frmdentaku->DeleteListBtn->Click();  // whatever the round before left
      Frmdentaku->cxTabSheet1->MinusAddBtn->click();
      Type("130");
      Frmdentaku->cxTabSheet1->EqlEndBtn->click();
      EXPECT_EQ(Answer(), QStringLiteral("-00:01:30 (-90 sec)"));
    });
    QLabel* const shown = timerMode ? FrmMain->StopWDspLbl : FrmCntrl->AlermTimeLbl;
    EXPECT_EQ(shown->text(), QStringLiteral("00:00:00")) << timerMode;
    EXPECT_EQ(timerMode ? State().FTimerMs : State().FTargetMs, 0) << timerMode;
    EXPECT_EQ(timerMode ? State().FTargetMs : State().FTimerMs, 777) << timerMode;
  }
}

TEST_F(CalculatorWindowTest, HundredHoursGoToTheTimerWholeAndTimeSetThenFails) {
  ToTimerMode();
  Calculate([] {
    Type("999999");
    Frmdentaku->OK_Btn->click();
  });
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("100:40:39"));
  EXPECT_EQ(State().FTimerMs, 362439000);
  QTest::mouseClick(FrmCntrl->AtimerTmSetBtn, Qt::LeftButton);  // the click is where the failure is shown
  EXPECT_EQ(FErrors, QStringList{QStringLiteral("':4' is not a valid integer value")});
  EXPECT_FALSE(FrmTimeSpin->isVisible());
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("100:40:39"));
  EXPECT_EQ(State().FTimerMs, 362439000);
}

TEST_F(CalculatorWindowTest, KeyboardDigitsPressTheKeysOfThePageShown) {
  Calculate([] {
    // Typed while the list has the focus: it passes what it does not use on to the window.
    Frmdentaku->EventTmGrid->setFocus();
    QTest::keyClicks(Frmdentaku->EventTmGrid, QStringLiteral("130+5="));
    EXPECT_EQ(Answer(), QStringLiteral("00:01:35 (95 sec)"));
    // The seconds page's "-" commits its own display, 0 so far, into the current row.
    Frmdentaku->cxTabSheet1->NrKirikaeBtn2->Click();
    QTest::keyClicks(Frmdentaku, QStringLiteral("-25"));
    QTest::keyClick(Frmdentaku, Qt::Key_Return);
    EXPECT_EQ(Answer(), QStringLiteral("00:01:05 (65 sec)"));
    QTest::keyClick(Frmdentaku, Qt::Key_Escape);  // closes, as the close box does
    EXPECT_FALSE(Frmdentaku->isVisible());
  });
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("00:01:05"));
}

// A screen reader reads every label and every line of the list with its current text.
TEST_F(CalculatorWindowTest, LabelsAndLinesReachAssistiveTechnology) {
  Calculate([] {
    Type("10000");
    Frmdentaku->cxTabSheet1->PlusAddBtn->click();
    Type("3000");
    Frmdentaku->cxTabSheet1->EqlEndBtn->click();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Frmdentaku->EventTmGrid);
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 2);
    EXPECT_EQ(cells->columnCount(), 3);
    const QStringList expected[] = {{"", "01:00:00", ""}, {"+", "00:30:00", "(01:30:00)"}};
    for (int line = 0; line < 2; ++line) {
      for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(cells->cellAt(line, column)->text(QAccessible::Name), expected[line][column])
            << line << column;
      }
    }
    EXPECT_EQ(cells->columnDescription(1), QStringLiteral("TIME"));
    EXPECT_EQ(cells->columnDescription(2), QStringLiteral("Sub Total"));
    EXPECT_EQ(cells->rowDescription(1), QStringLiteral("current"));

    const std::pair<QWidget*, QString> named[] = {
        {Frmdentaku->AnsLabel, "01:30:00"},
        {Frmdentaku->AnsSecLbl, "(5400 sec)"},
        {Frmdentaku->AnsTitleLbl, "ANS"},
        {SecondsPage()->NBStringLbl, "0"},
        {SecondsPage()->JFHr, "00"},
        {SecondsPage()->CaptionLbl, "字分秒換算"},
        {Frmdentaku->cxTabSheet1->TitleLbl, "時刻入力"},
        {Frmdentaku->DeleteListBtn, "クリア"},
        {Frmdentaku->SigDelBtn, "行削除"},
        {Frmdentaku->SigAddBtn, "行追加"},
        {Frmdentaku->cxTabSheet1->NrKirikaeBtn2, "秒数入力"},
        {Frmdentaku->OK_Btn, "OK"},
    };
    for (const auto& [widget, name] : named) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
      ASSERT_NE(face, nullptr) << name.toStdString();
      EXPECT_EQ(face->text(QAccessible::Name), name);
    }
  });
}

TEST_F(CalculatorWindowTest, ListViewLooksAsDesigned) {
  Calculate([] {
    const TCalcListView* view = Frmdentaku->EventTmGrid;
    const int widths[] = {view->columnWidth(0), view->columnWidth(1), view->columnWidth(2)};
    EXPECT_EQ(widths[0] + widths[1] + widths[2], view->viewport()->width());
    EXPECT_NEAR(widths[1] * 1.0 / widths[0], 252.0 / 56, 0.15);
    EXPECT_NEAR(widths[2] * 1.0 / widths[0], 186.0 / 56, 0.15);
    EXPECT_EQ(view->rowHeight(0), 40);
    EXPECT_EQ(view->horizontalHeader()->height(), 40);
    EXPECT_EQ(view->verticalHeader()->width(), 20);
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(view->isSortingEnabled());
    // The selection keeps its colour without the focus.
    EXPECT_EQ(view->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(0x70, 0xB1, 0xEB));
    EXPECT_EQ(Frmdentaku->size(), TFrmdentaku::kClientSize);
    EXPECT_EQ(Frmdentaku->windowTitle(), QStringLiteral("時間電卓"));
    EXPECT_EQ(Frmdentaku->cxPageControl1->height(), 480);
  });
}

}  // namespace
