#include "control/HotKeyTables.h"

#include "calculator/Dentaku.h"
#include "calculator/SecondsPage.h"
#include "calculator/TimePage.h"
#include "control/WControl.h"
#include "timeentry/TimeKeypad.h"
#include "timeentry/TimeSpin.h"
#include "widgets/TouchButton.h"

namespace {

using K = THotKeyKind;
using P = TFrmCntrl;

// The time editor's keys.
template <TTouchButton* TTimeKeypad::*Key>
TTouchButton* EditorKey() {
  return FrmTimeSpin->Keypad->*Key;
}
TTouchButton* EditorOk() {
  return FrmTimeSpin->OK_Btn;
}

THotKeyRow ToolKey(int index, TTouchButton* (*key)()) {
  return {index, K::ToolKey, nullptr, nullptr, key};
}

const THotKeyRow kClockMode[] = {
    {2, K::Handler, &P::AtimerModeBtn2Click},
    {8, K::Handler, &P::AlermTimeSetBtnClick},
    {15, K::HandlerDown, &P::RemOffBtnClick, &P::RemOffBtn},
    {16, K::HandlerDown, &P::RemTimeBtnClick, &P::RemTimeBtn},
    {17, K::HandlerDown, &P::RemSecBtnClick, &P::RemSecBtn},
    {14, K::Handler, &P::NrKirikaeBtn2Click},
};

const THotKeyRow kTimerMode[] = {
    {1, K::Handler, &P::AtimerModeBtn1Click},       {3, K::ClickDown, nullptr, &P::AtimerStbBtn},
    {4, K::ClickDown, nullptr, &P::AtimerStartBtn}, {5, K::ClickDown, nullptr, &P::AtimerStopBtn},
    {7, K::Click, nullptr, &P::AtimerResetBtn},     {8, K::Click, nullptr, &P::AtimerTmSetBtn},
    {11, K::ClickDown, nullptr, &P::BTimerCUpBtn},  {12, K::ClickDown, nullptr, &P::BTimerCDwnBtn},
    {14, K::Handler, &P::NrKirikaeBtn2Click},
};

// F5 has no row here: it does nothing while the editor is open.
const THotKeyRow kTimeEditor[] = {
    ToolKey(15, EditorKey<&TTimeKeypad::IB0>),       ToolKey(16, EditorKey<&TTimeKeypad::IB10>),
    ToolKey(17, EditorKey<&TTimeKeypad::IB11>),      ToolKey(18, EditorOk),
    ToolKey(11, EditorKey<&TTimeKeypad::IB1>),       ToolKey(12, EditorKey<&TTimeKeypad::IB2>),
    ToolKey(13, EditorKey<&TTimeKeypad::IB3>),       ToolKey(7, EditorKey<&TTimeKeypad::IB4>),
    ToolKey(8, EditorKey<&TTimeKeypad::IB5>),        ToolKey(9, EditorKey<&TTimeKeypad::IB6>),
    ToolKey(3, EditorKey<&TTimeKeypad::IB7>),        ToolKey(4, EditorKey<&TTimeKeypad::IB8>),
    ToolKey(5, EditorKey<&TTimeKeypad::IB9>),        ToolKey(6, EditorKey<&TTimeKeypad::ClearBtn>),
    ToolKey(10, EditorKey<&TTimeKeypad::NowBtn>),    ToolKey(2, EditorKey<&TTimeKeypad::SpnAddBtn6>),
    ToolKey(1, EditorKey<&TTimeKeypad::SpnAddBtn5>),
};

// The calculator's keys, chosen by the page shown at the moment the key is pressed: the time page's key
// on page 0, the seconds page's on any other; none where that page has no such key.
template <TTouchButton* TTimePage::*TimeKey, TTouchButton* TSecondsPage::*SecondsKey>
TTouchButton* PageKey() {
  return Frmdentaku->PageIndex() == 0 ? Frmdentaku->cxTabSheet1->*TimeKey
                                      : Frmdentaku->cxTabSheet2->*SecondsKey;
}
template <TTouchButton* TTimeKeypad::*TimeKey, TTouchButton* TSecondsPage::*SecondsKey>
TTouchButton* PageDigit() {
  return Frmdentaku->PageIndex() == 0 ? Frmdentaku->cxTabSheet1->Keypad->*TimeKey
                                      : Frmdentaku->cxTabSheet2->*SecondsKey;
}
TTouchButton* CalculatorNow() {
  return Frmdentaku->PageIndex() == 0 ? Frmdentaku->cxTabSheet1->Keypad->NowBtn : nullptr;
}
template <TTouchButton* TTimeKeypad::*Key>
TTouchButton* CalculatorHiddenKey() {
  return Frmdentaku->cxTabSheet1->Keypad->*Key;
}
TTouchButton* CalculatorOk() {
  return Frmdentaku->OK_Btn;
}

THotKeyRow ToolKeyUntested(int index, TTouchButton* (*key)()) {
  return {index, K::ToolKeyUntested, nullptr, nullptr, key};
}

using TP = TTimePage;
using SP = TSecondsPage;
using KP = TTimeKeypad;

// "<" clears the list and ">" shows the seconds page on either page, enabled or not.
const THotKeyRow kCalculator[] = {
    ToolKey(1, PageKey<&TP::PlusAddBtn, &SP::NbPlus>),   ToolKey(2, PageKey<&TP::MinusAddBtn, &SP::NBMns>),
    ToolKey(3, PageDigit<&KP::IB7, &SP::NB7>),           ToolKey(4, PageDigit<&KP::IB8, &SP::NB8>),
    ToolKey(5, PageDigit<&KP::IB9, &SP::NB9>),           ToolKey(7, PageDigit<&KP::IB4, &SP::NB4>),
    ToolKey(8, PageDigit<&KP::IB5, &SP::NB5>),           ToolKey(9, PageDigit<&KP::IB6, &SP::NB6>),
    ToolKey(11, PageDigit<&KP::IB1, &SP::NB1>),          ToolKey(12, PageDigit<&KP::IB2, &SP::NB2>),
    ToolKey(13, PageDigit<&KP::IB3, &SP::NB3>),          ToolKey(15, PageDigit<&KP::IB0, &SP::NB0>),
    ToolKeyUntested(16, CalculatorHiddenKey<&KP::IB10>), ToolKeyUntested(17, CalculatorHiddenKey<&KP::IB11>),
    ToolKey(14, PageKey<&TP::EqlEndBtn, &SP::NBEql>),    ToolKey(10, CalculatorNow),
    ToolKey(6, PageDigit<&KP::ClearBtn, &SP::NBCLR>),    ToolKey(18, CalculatorOk),
};

}  // namespace

std::span<const THotKeyRow> HotKeyRows(int32_t Context) {
  switch (Context) {
    case 0:
      return kClockMode;
    case 1:
      return kTimerMode;
    case 2:
      return kTimeEditor;
    case 3:
      return kCalculator;
    default:
      return {};
  }
}
