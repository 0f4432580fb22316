#pragma once

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "AppFixture.h"
#include "calculator/CalculatorWindow.h"
#include "core/ActionGuard.h"
#include "widgets/ClickArea.h"
#include "widgets/PictureButton.h"

// The four windows, with the calculator opened by the control panel and driven from inside its modal loop,
// error boxes recorded: for what the panel does with the calculator's answer and its hot keys.
class TPanelCalculatorFixture : public TAppFixture {
 protected:
  TPanelCalculatorFixture() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
  }
  ~TPanelCalculatorFixture() override { SetActionErrorReport(FPreviousReport); }

  // Runs Inside once the calculator is up; a calculator still open afterwards is closed with its close
  // box, as a person might.
  void WhileOpen(std::function<void()> Inside) {
    QTimer::singleShot(0, &Calculator(), [this, Inside = std::move(Inside)] {
      FOpened = Calculator().isVisible();
      FContextInside = Model().Context();
      Inside();
      if (Calculator().isVisible()) {
        Calculator().close();
      }
    });
  }
  // Opens the calculator with the panel's key and runs Inside in it.
  void Calculate(std::function<void()> Inside) {
    WhileOpen(std::move(Inside));
    Operations().Run(TOperation::OpenCalculator);
  }

  void Press(TCalculatorKey Key) { Calculator().PressKey(Key); }
  // Digits on the page shown.
  void Type(const char* Digits) {
    for (const char* digit = Digits; *digit != 0; ++digit) {
      Press(static_cast<TCalculatorKey>(static_cast<int>(TCalculatorKey::Digit0) + (*digit - '0')));
    }
  }
  QString TimeDisplay() { return Calculator().TimeDisplayText(); }
  QString Answer() { return Calculator().Answer().Text + " " + Calculator().AnswerSecondsText(); }
  QString RowTime(int Line) { return Calculator().Calculation().List().Line(Line).CalcTime; }
  void ToTimerMode() { Operations().Run(TOperation::ToTimerMode); }

  TActionErrorReport FPreviousReport;
  QStringList FErrors;
  bool FOpened = false;
  TInputContext FContextInside = TInputContext::ClockMode;
};
