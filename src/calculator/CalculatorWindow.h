#pragma once
// SHIM until the tools branch lands.
#include <QLabel>
#include "calculator/Dentaku.h"
#include "calculator/SecondsPage.h"
#include "calculator/TimePage.h"
#include "timeentry/TimeKeypad.h"
#include "timeentry/ToolKeys.h"
#include "widgets/TouchButton.h"
struct TCalculatorAnswer { QString Text; int64_t Ms = 0; };
class TCalculatorWindow : public TFrmdentaku {
 public:
  explicit TCalculatorWindow(QWidget* Owner) : TFrmdentaku(Owner) { FormCreate(); Frmdentaku = this; }
  ~TCalculatorWindow() override { Frmdentaku = nullptr; }
  TCalculatorAnswer Calculate() { exec(); return {AnsLabel->text(), TotalMs()}; }
  void PressKey(TCalculatorKey Key) {
    EnsureContents();
    const bool timePage = PageIndex() == 0;
    const int i = static_cast<int>(Key);
    TTouchButton* k = nullptr;
    bool untested = false;
    if (i < 10) k = timePage ? cxTabSheet1->Keypad->DigitKey(i) : cxTabSheet2->DigitKey(i);
    else switch (Key) {
      case TCalculatorKey::Plus: k = timePage ? cxTabSheet1->PlusAddBtn : cxTabSheet2->NbPlus; break;
      case TCalculatorKey::Minus: k = timePage ? cxTabSheet1->MinusAddBtn : cxTabSheet2->NBMns; break;
      case TCalculatorKey::Equals: k = timePage ? cxTabSheet1->EqlEndBtn : cxTabSheet2->NBEql; break;
      case TCalculatorKey::Clear: k = timePage ? cxTabSheet1->Keypad->ClearBtn : cxTabSheet2->NBCLR; break;
      case TCalculatorKey::Now: k = timePage ? cxTabSheet1->Keypad->NowBtn : nullptr; break;
      case TCalculatorKey::ClearList: k = cxTabSheet1->Keypad->IB10; untested = true; break;
      case TCalculatorKey::SecondsPage: k = cxTabSheet1->Keypad->IB11; untested = true; break;
      default: k = OK_Btn;
    }
    if (k != nullptr && (untested || k->isEnabled())) k->Click();
  }
};
