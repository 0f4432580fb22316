#pragma once

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "FormsFixture.h"
#include "calculator/CalculatorWindow.h"
#include "core/ActionGuard.h"
#include "widgets/ClickArea.h"
#include "widgets/PictBtn.h"

// The four windows, with the calculator opened by the control panel and driven from inside its modal loop,
// error boxes recorded: for what the panel does with the calculator's answer and its hot keys.
class TPanelCalculatorFixture : public TFormsFixture {
 protected:
  TPanelCalculatorFixture() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
  }
  ~TPanelCalculatorFixture() override { SetActionErrorReport(FPreviousReport); }

  // Runs Inside once the calculator is up; a calculator still open afterwards is closed with its close
  // box, as a person might.
  void WhileOpen(std::function<void()> Inside) {
    QTimer::singleShot(0, Frmdentaku, [this, Inside = std::move(Inside)] {
      FOpened = Frmdentaku->isVisible();
      FContextInside = FrmCntrl->Context();
      Inside();
      if (Frmdentaku->isVisible()) {
        Frmdentaku->close();
      }
    });
  }
  // Opens the calculator with the panel's key and runs Inside in it.
  void Calculate(std::function<void()> Inside) {
    WhileOpen(std::move(Inside));
    FrmCntrl->NrKirikaeBtn2->Click();
  }

  static void Press(TCalculatorKey Key) { Frmdentaku->PressKey(Key); }
  // Digits on the page shown.
  static void Type(const char* Digits) {
    for (const char* digit = Digits; *digit != 0; ++digit) {
      Press(static_cast<TCalculatorKey>(static_cast<int>(TCalculatorKey::Digit0) + (*digit - '0')));
    }
  }
  static QString TimeDisplay() { return Frmdentaku->TimeDisplayText(); }
  static QString Answer() { return Frmdentaku->Answer().Text + " " + Frmdentaku->AnswerSecondsText(); }
  static QString RowTime(int Line) { return Frmdentaku->Calculation().List().Line(Line).CalcTime; }
  static void ToTimerMode() { FrmCntrl->AtimerModeBtn2->Click(); }

  TActionErrorReport FPreviousReport;
  QStringList FErrors;
  bool FOpened = false;
  int FContextInside = -1;
};
