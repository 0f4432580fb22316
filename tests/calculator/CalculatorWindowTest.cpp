#include "calculator/CalculatorWindow.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "CalculatorFixture.h"
#include "QtPrinters.h"
#include "calculator/PageParts.h"
#include "widgets/PictureButton.h"

namespace {

using CalculatorWindowTest = TCalculatorFixture;
using enum TCalculatorKey;

TEST_F(CalculatorWindowTest, FirstOpeningShowsAPendingStartRowAndClosingAtOnceAnswersZero) {
  const TCalculatorAnswer answer = Calculate([this] {
    EXPECT_EQ(List().LineCount(), 1);
    EXPECT_TRUE(List().IsPendingLine(0));
    EXPECT_EQ(RowTime(0), QStringLiteral("00:00:00"));
    EXPECT_FALSE(FCalculator->SecondsPageShown());
    EXPECT_EQ(FCalculator->TimeDisplayText(), QStringLiteral("00:00:00"));
    EXPECT_EQ(FCalculator->TimeDisplayColour(), QColor(0, 0, 255));
    EXPECT_EQ(Answer(), QStringLiteral("00:00:00 (0 sec)"));
  });
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(answer.Text, QStringLiteral("00:00:00"));
  EXPECT_EQ(answer.Ms, 0);
  EXPECT_EQ(List().LineCount(), 0);  // the zero row went at closing
  EXPECT_TRUE(FErrors.isEmpty());
}

// By mouse: 1:00:00 + 0:30:00 on the time page, minus 90 seconds on the seconds page, then a sign flip.
TEST_F(CalculatorWindowTest, ByMouseAddSubtractFlipAndOk) {
  QStringList seen;
  const TCalculatorAnswer answer = Calculate([&] {
    Click("1 0 0 0 0 +");
    seen << FCalculator->TimeDisplayText() << Answer();  // 00:00:00, 01:00:00 (3600 sec)
    Click("3 0 0 0 -");
    seen << Answer();  // 01:30:00 (5400 sec)
    Click("秒数入力 9 0");
    seen << Answer();  // 01:28:30 (5310 sec)
    Click("=");
    ClickCell(2, TCalcColumn::PlusMinus);
    seen << Answer();  // 01:31:30 (5490 sec)
    Click("OK");
  });
  EXPECT_EQ(seen, (QStringList{"00:00:00", "01:00:00 (3600 sec)", "01:30:00 (5400 sec)",
                               "01:28:30 (5310 sec)", "01:31:30 (5490 sec)"}));
  EXPECT_EQ(answer.Text, QStringLiteral("01:31:30"));
  EXPECT_EQ(answer.Ms, 5490000);
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(CalculatorWindowTest, SecondsPageConvertsFiveDigitsAndWritesTheCurrentRow) {
  QStringList seen;
  const TCalculatorAnswer answer = Calculate([&] {
    Click("秒数入力");
    EXPECT_TRUE(FCalculator->SecondsPageShown());
    // The switch of the page shown reads in white, the other in blue.
    const auto* toTimePage =
        static_cast<TPictureButton*>(NamedControl(FCalculator, QStringLiteral("時刻入力")));
    const auto* toSecondsPage = static_cast<TPictureButton*>(
        NamedControl(FCalculator, QStringLiteral("秒数入力"), TControlKind::HiddenKey));
    ASSERT_TRUE(toTimePage != nullptr && toSecondsPage != nullptr);
    EXPECT_EQ(CaptionColour(toTimePage), QColor(Qt::white));
    EXPECT_EQ(CaptionColour(toSecondsPage), QColor(0, 0, 255));
    const auto shown = [&] {
      seen << FCalculator->TypedSecondsText() + " " + FCalculator->SecondsDisplayText() + " " + RowTime(0);
    };
    Type("0");
    shown();  // 0 on "0" stays "0" and still writes the row
    Type("90");
    shown();
    Type("999");
    shown();  // 90999
    Press({Clear});
    Type("999999");
    shown();  // the sixth digit is ignored
    Press({Ok});
  });
  EXPECT_EQ(seen, (QStringList{"0 00:00:00 00:00:00", "90 00:01:30 00:01:30", "90999 25:16:39 25:16:39",
                               "99999 27:46:39 27:46:39"}));
  EXPECT_EQ(answer.Text, QStringLiteral("27:46:39"));
  EXPECT_EQ(answer.Ms, 99999000);
}

TEST_F(CalculatorWindowTest, TimeCellLoadsItsRowInWhiteAndTheSecondsClearRewritesIt) {
  Calculate([this] {
    Type("10000");
    Press({Plus});
    Type("3000");
    Press({Equals});
    ClickCell(0, TCalcColumn::Time);
    EXPECT_EQ(FCalculator->TimeDisplayText(), QStringLiteral("01:00:00"));
    EXPECT_EQ(FCalculator->TimeDisplayColour(), QColor(Qt::white));
    EXPECT_EQ(List().Cursor(), 0);
    Type("5");  // the loaded row takes the keypad's changes: the digits shift left
    EXPECT_EQ(RowTime(0), QStringLiteral("10:00:05"));
    Press({SecondsPage, Clear});
    EXPECT_EQ(RowTime(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(Answer(), QStringLiteral("00:30:00 (1800 sec)"));
    // The keyboard's arrows move the cursor as the mouse does.
    ListView()->setFocus();
    QTest::keyClick(ListView(), Qt::Key_Down);
    EXPECT_EQ(List().Cursor(), 1);
  });
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(CalculatorWindowTest, RowKeysAddDeleteAndClear) {
  Calculate([this] {
    Type("42");
    Press({SecondsPage});
    Click("行追加");  // a plus row, the time page shown, not recomputed
    EXPECT_FALSE(FCalculator->SecondsPageShown());
    EXPECT_EQ(List().Line(1).SubTotal, QStringLiteral("(00:00:00)"));
    Type("8");
    EXPECT_EQ(Answer(), QStringLiteral("00:00:50 (50 sec)"));
    Click("行削除");
    EXPECT_EQ(Answer(), QStringLiteral("00:00:42 (42 sec)"));
    Press({SecondsPage});
    Click("クリア");
    EXPECT_EQ(List().LineCount(), 1);
    EXPECT_EQ(List().RowCount(), 1);
    EXPECT_EQ(RowTime(0), QStringLiteral("00:00:00"));
    EXPECT_FALSE(FCalculator->SecondsPageShown());
    EXPECT_EQ(FCalculator->TimeDisplayText(), QStringLiteral("00:00:00"));
    EXPECT_EQ(FCalculator->TimeDisplayColour(), QColor(0, 0, 255));
    EXPECT_EQ(Answer(), QStringLiteral("00:00:00 (0 sec)"));
  });
  EXPECT_TRUE(FErrors.isEmpty());
}

// A list of one row starts afresh at the next opening, and so does its answer: what shows and what is handed
// back is the fresh row's 00:00:00, as at the first opening, never the answer of the row that went.
TEST_F(CalculatorWindowTest, ReopeningKeepsTwoRowsAndStartsOneRowAfresh) {
  EXPECT_EQ(Calculate([this] { Type("1500"); }).Text, QStringLiteral("00:15:00"));  // the close box
  QString inside;
  const TCalculatorAnswer again = Calculate([&] {
    inside = RowTime(0) + " " + Answer();
    NamedControl(FCalculator, QStringLiteral("00:00:00"), TControlKind::Label);  // the answer shown
  });
  EXPECT_EQ(inside, QStringLiteral("00:00:00 00:00:00 (0 sec)"));
  EXPECT_EQ(again.Text, QStringLiteral("00:00:00"));
  EXPECT_EQ(again.Ms, 0);

  Calculate([this] {
    Type("10000");
    Press({Plus});
    Type("3000");
  });
  const TCalculatorAnswer kept = Calculate([this] {
    EXPECT_EQ(List().LineCount(), 2);
    EXPECT_EQ(Answer(), QStringLiteral("01:30:00 (5400 sec)"));
    Type("1");  // the last row is rewritten from the display as it was left: 00:30:00 shifts left
    EXPECT_EQ(RowTime(1), QStringLiteral("03:00:01"));
  });
  EXPECT_EQ(kept.Text, QStringLiteral("04:00:01"));
  EXPECT_EQ(kept.Ms, 14401000);
}

// The answer goes back as shown, a sign and three hour digits included, with its whole value.
TEST_F(CalculatorWindowTest, NegativeAndHundredHourAnswersGoBackAsShown) {
  const TCalculatorAnswer negative = Calculate([this] {
    Press({Minus});
    Type("130");
    Press({Equals});
    EXPECT_EQ(Answer(), QStringLiteral("-00:01:30 (-90 sec)"));
  });
  EXPECT_EQ(negative.Text, QStringLiteral("-00:01:30"));
  EXPECT_EQ(negative.Ms, -90000);
  const TCalculatorAnswer hundred = Calculate([this] {
    Press({ClearList});
    Type("999999");
    Press({Ok});
  });
  EXPECT_EQ(hundred.Text, QStringLiteral("100:40:39"));
  EXPECT_EQ(hundred.Ms, 362439000);
}

TEST_F(CalculatorWindowTest, KeyboardDigitsPressTheKeysOfThePageShown) {
  const TCalculatorAnswer answer = Calculate([this] {
    // Typed while the list has the focus: it passes what it does not use on to the window.
    ListView()->setFocus();
    QTest::keyClicks(ListView(), QStringLiteral("130+5="));
    EXPECT_EQ(Answer(), QStringLiteral("00:01:35 (95 sec)"));
    // The seconds page's "-" commits its own display, 0 so far, into the current row.
    Press({SecondsPage});
    QTest::keyClicks(FCalculator, QStringLiteral("-25"));
    QTest::keyClick(FCalculator, Qt::Key_Return);
    EXPECT_EQ(Answer(), QStringLiteral("00:01:05 (65 sec)"));
    QTest::keyClick(FCalculator, Qt::Key_Escape);  // closes, as the close box does
    EXPECT_FALSE(FCalculator->isVisible());
  });
  EXPECT_EQ(answer.Text, QStringLiteral("00:01:05"));
}

// What the hot keys press: the keys of the page shown, each only while enabled, but the hidden "<" and
// ">" whatever the page and their enabled flags.
TEST_F(CalculatorWindowTest, PressKeyFollowsThePageShownAndTheEnabledKeys) {
  FClock.SetTime(7, 8, 9);
  const TCalculatorAnswer answer = Calculate([this] {
    // Time page: NOW takes the time of day, C clears, "=" recomputes.
    Press({Now});
    EXPECT_EQ(FCalculator->TimeDisplayText(), QStringLiteral("07:08:09"));
    Press({Clear});
    Type("42");
    Press({Equals});
    EXPECT_EQ(Answer(), QStringLiteral("00:00:42 (42 sec)"));
    // Seconds page: NOW does nothing, C is its own, "+" stores the row at once.
    Press({SecondsPage});
    Type("7");
    Press({Now});
    EXPECT_EQ(FCalculator->TypedSecondsText(), QStringLiteral("7"));
    EXPECT_EQ(RowTime(0), QStringLiteral("00:00:07"));
    Press({Clear});
    EXPECT_EQ(FCalculator->TypedSecondsText(), QStringLiteral("0"));
    Press({Plus});
    EXPECT_EQ(List().RowCount(), 2);
    // A disabled key is not pressed.
    QWidget* five = NamedControl(FCalculator, QStringLiteral("5"));
    ASSERT_NE(five, nullptr);
    five->setEnabled(false);
    Type("5");
    EXPECT_EQ(FCalculator->TypedSecondsText(), QStringLiteral("0"));
    five->setEnabled(true);
    // "<" clears the list from either page, also while it is disabled.
    QWidget* clearList = NamedControl(FCalculator, QStringLiteral("<"), TControlKind::HiddenKey);
    ASSERT_NE(clearList, nullptr);
    clearList->setEnabled(false);
    Press({ClearList});
    EXPECT_FALSE(FCalculator->SecondsPageShown());
    EXPECT_EQ(List().LineCount(), 1);
    EXPECT_EQ(Answer(), QStringLiteral("00:00:00 (0 sec)"));
    // ">" shows the seconds page though it is disabled after every reset.
    QWidget* secondsPage = NamedControl(FCalculator, QStringLiteral(">"), TControlKind::HiddenKey);
    ASSERT_NE(secondsPage, nullptr);
    EXPECT_FALSE(secondsPage->isEnabled());
    Press({SecondsPage});
    EXPECT_TRUE(FCalculator->SecondsPageShown());
    Type("9");
    Press({Equals});  // the seconds page's "="
    EXPECT_EQ(Answer(), QStringLiteral("00:00:09 (9 sec)"));
    // OK only while enabled.
    QWidget* ok = NamedControl(FCalculator, QStringLiteral("OK"));
    ASSERT_NE(ok, nullptr);
    ok->setEnabled(false);
    Press({Ok});
    EXPECT_TRUE(FCalculator->isVisible());
    ok->setEnabled(true);
    Press({Ok});
    EXPECT_FALSE(FCalculator->isVisible());
  });
  EXPECT_EQ(answer.Text, QStringLiteral("00:00:09"));
  EXPECT_TRUE(FErrors.isEmpty());
}

// A screen reader reads every label and every line of the list with its current text.
// The row keys and the page switches read as buttons with their names and press when asked to.
TEST_F(CalculatorWindowTest, RowKeysAndPageSwitchesReadAsButtons) {
  QStringList problems;
  Calculate([&] {
    for (const char* name : {"クリア", "行削除", "行追加", "秒数入力"}) {
      QAccessibleInterface* key =
          QAccessible::queryAccessibleInterface(NamedControl(FCalculator, QString::fromUtf8(name)));
      if (key == nullptr || key->role() != QAccessible::Button || key->actionInterface() == nullptr ||
          !key->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction())) {
        problems << QString::fromUtf8(name);
      }
    }
    QAccessible::queryAccessibleInterface(NamedControl(FCalculator, QStringLiteral("行追加")))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(List().LineCount(), 2);
    QAccessible::queryAccessibleInterface(NamedControl(FCalculator, QStringLiteral("秒数入力")))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(FCalculator->SecondsPageShown());
    QWidget* timePage = NamedControl(FCalculator, QStringLiteral("時刻入力"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(timePage)->role(), QAccessible::Button);
  });
  EXPECT_TRUE(problems.isEmpty()) << problems.join(u' ').toStdString();
}

TEST_F(CalculatorWindowTest, LabelsAndLinesReachAssistiveTechnology) {
  Calculate([this] {
    Type("10000");
    Press({Plus});
    Type("3000");
    Press({Equals});
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(ListView());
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

    // Each is found by the text it shows now (NamedControl fails the test when it is not).
    for (const char* label : {"01:30:00", "(5400 sec)", "ANS", "時刻入力"}) {
      EXPECT_NE(NamedControl(FCalculator, QString::fromUtf8(label), TControlKind::Label), nullptr);
    }
    for (const char* key : {"クリア", "行削除", "行追加", "秒数入力", "OK", "+", "-", "=", "C", "NOW", "7"}) {
      EXPECT_NE(NamedControl(FCalculator, QString::fromUtf8(key)), nullptr);
    }
    Press({SecondsPage});
    Type("3725");
    for (const char* label : {"3725", "01", "02", "05", "字分秒換算", "秒数入力"}) {
      EXPECT_NE(NamedControl(FCalculator, QString::fromUtf8(label), TControlKind::Label), nullptr);
    }
  });
}

TEST_F(CalculatorWindowTest, ListViewLooksAsDesigned) {
  Calculate([this] {
    const auto* view = FCalculator->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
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
    // No tab strip: the pages take the page area alone.
    const auto* pages = FCalculator->findChild<QStackedWidget*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->height(), 480);
  });
}

TEST_F(CalculatorWindowTest, FixedToolWindowWithACloseBoxMadeAtItsFirstShowing) {
  const Qt::WindowFlags flags = FCalculator->windowFlags();
  EXPECT_EQ(FCalculator->windowTitle(), QStringLiteral("時間電卓"));
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
  EXPECT_EQ(FCalculator->size(), TCalculatorWindow::kClientSize);
  EXPECT_EQ(FCalculator->minimumSize(), FCalculator->maximumSize());  // not resizable
  EXPECT_EQ(FCalculator->parentWidget(), &FOwner);
  EXPECT_EQ(FCalculator->pos(), QPoint(0, 0));  // no place in the settings file
  // Its controls, and the fonts they measure, come with its first showing; until then no key is pressed.
  EXPECT_TRUE(FCalculator->findChildren<QWidget*>().isEmpty());
  EXPECT_FALSE(FCalculator->SecondsPageShown());
  Press({SecondsPage, Digit1});
  EXPECT_TRUE(FCalculator->findChildren<QWidget*>().isEmpty());
  EXPECT_EQ(Calculate([] {}).Text, QStringLiteral("00:00:00"));
  EXPECT_FALSE(FCalculator->findChildren<QWidget*>().isEmpty());

  // The place comes from the settings file, read when the calculator is made.
  FDir.WriteSettings("[WATCH]\nFormDentLeft=50\nFormDentTop=60\n");
  const auto placed = std::make_unique<TCalculatorWindow>(&FOwner);
  EXPECT_EQ(placed->pos(), QPoint(50, 60));
}

}  // namespace
