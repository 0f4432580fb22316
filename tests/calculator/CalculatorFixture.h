#pragma once

#include <QAbstractItemView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "FakeLocalClock.h"
#include "NamedControls.h"
#include "TempDir.h"
#include "calculator/CalculatorWindow.h"
#include "core/ActionGuard.h"

// The calculator alone, owned by a window of its own, in a working directory of its own, with the time of
// day set by the test and error boxes recorded.
class TCalculatorFixture : public ::testing::Test {
 protected:
  TCalculatorFixture() : FCalculator(new TCalculatorWindow(&FOwner)) {
    FCalculator->SetLocalClock(FClock);
    FOwner.show();
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
  }
  ~TCalculatorFixture() override { SetActionErrorReport(FPreviousReport); }

  // Shows the calculator and runs Inside once it is up, inside its modal loop; a calculator still open
  // afterwards is closed with its close box, as a person might. Returns the calculator's answer.
  TCalculatorAnswer Calculate(std::function<void()> Inside) {
    QTimer::singleShot(0, FCalculator, [this, Inside = std::move(Inside)] {
      FOpened = FCalculator->isVisible();
      Inside();
      if (FCalculator->isVisible()) {
        FCalculator->close();
      }
    });
    return FCalculator->Calculate();
  }

  void Press(std::initializer_list<TCalculatorKey> Keys) {
    for (TCalculatorKey key : Keys) {
      FCalculator->PressKey(key);
    }
  }
  // Digits on the page shown, as its digit keys.
  void Type(const char* Digits) {
    for (const char* digit = Digits; *digit != 0; ++digit) {
      FCalculator->PressKey(
          static_cast<TCalculatorKey>(static_cast<int>(TCalculatorKey::Digit0) + (*digit - '0')));
    }
  }
  // Clicks keys by their captions with the mouse.
  void Click(const char* Names) { ClickKeys(FCalculator, QString::fromUtf8(Names)); }
  // Clicks a cell of the list with the mouse.
  void ClickCell(int Line, TCalcColumn Column) {
    QAbstractItemView* view = ListView();
    const QModelIndex index = view->model()->index(Line, static_cast<int>(Column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  }
  QAbstractItemView* ListView() const { return FCalculator->findChild<QAbstractItemView*>(); }

  // The answer as shown: "01:30:00 (5400 sec)".
  QString Answer() const { return FCalculator->Answer().Text + " " + FCalculator->AnswerSecondsText(); }
  QString RowTime(int Line) const { return FCalculator->Calculation().List().Line(Line).CalcTime; }
  const TCalcList& List() const { return FCalculator->Calculation().List(); }

  TWorkingDir FDir;
  TFakeLocalClock FClock;
  QWidget FOwner;
  TCalculatorWindow* FCalculator;  // owned by FOwner
  TActionErrorReport FPreviousReport;
  QStringList FErrors;
  bool FOpened = false;
};
