#pragma once

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "FormsFixture.h"
#include "calculator/Dentaku.h"
#include "calculator/SecondsPage.h"
#include "calculator/TimePage.h"
#include "core/ActionGuard.h"
#include "timeentry/TimeKeypad.h"
#include "widgets/ClickArea.h"
#include "widgets/PictBtn.h"
#include "widgets/TouchButton.h"

// The four windows, with the calculator driven from inside its modal loop and error boxes recorded.
class TCalculatorFixture : public TFormsFixture {
 protected:
  TCalculatorFixture() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
  }
  ~TCalculatorFixture() override { SetActionErrorReport(FPreviousReport); }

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

  static TTimeKeypad* Keypad() { return Frmdentaku->cxTabSheet1->Keypad; }
  static TSecondsPage* SecondsPage() { return Frmdentaku->cxTabSheet2; }
  // Digits on the page shown.
  static void Type(const char* Digits) {
    for (const char* digit = Digits; *digit != 0; ++digit) {
      const int value = *digit - '0';
      TTouchButton* key =
          Frmdentaku->PageIndex() == 0 ? Keypad()->DigitKey(value) : SecondsPage()->DigitKey(value);
      key->click();
    }
  }
  static QString TimeDisplay() { return KeypadDisplay(*Keypad()); }
  static QString Answer() { return Frmdentaku->AnsLabel->text() + " " + Frmdentaku->AnsSecLbl->text(); }
  static QString RowTime(int Line) { return Frmdentaku->Calculation().List().Line(Line).CalcTime; }
  static void ToTimerMode() { FrmCntrl->AtimerModeBtn2->Click(); }

  TActionErrorReport FPreviousReport;
  QStringList FErrors;
  bool FOpened = false;
  int FContextInside = -1;
};
