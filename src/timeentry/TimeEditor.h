#pragma once
// SHIM until the tools branch lands.
#include <optional>
#include "core/TimeText.h"
#include "timeentry/TimeSpin.h"
#include "timeentry/ToolKeys.h"
#include "timeentry/TimeKeypad.h"
#include "widgets/TouchButton.h"
class TTimeEditor : public TFrmTimeSpin {
 public:
  explicit TTimeEditor(QWidget* Owner) : TFrmTimeSpin(Owner) { FormCreate(); FrmTimeSpin = this; }
  ~TTimeEditor() override { FrmTimeSpin = nullptr; }
  std::optional<THmsFields> Edit(const THmsFields& Preset) {
    PresetTime(Preset.Hours, Preset.Minutes, Preset.Seconds, Qt::white);
    if (exec() != 1) return std::nullopt;
    return ReadTimeText(FResultHour + ':' + FResultMin + ':' + FResultSec);
  }
  void PressKey(TEditorKey Key) {
    EnsureContents();
    TTouchButton* k = nullptr;
    const int i = static_cast<int>(Key);
    if (i < 10) k = Keypad->DigitKey(i);
    else switch (Key) {
      case TEditorKey::Clear: k = Keypad->ClearBtn; break;
      case TEditorKey::Now: k = Keypad->NowBtn; break;
      case TEditorKey::AddTenSeconds: k = Keypad->SpnAddBtn5; break;
      case TEditorKey::SubtractTenSeconds: k = Keypad->SpnAddBtn6; break;
      default: k = OK_Btn;
    }
    if (k->isEnabled()) k->Click();
  }
  void SetLocalClock(const TLocalClock* Clock) { EnsureContents(); Keypad->SetLocalClock(Clock); }
  QString DisplayText() const { return Keypad->HrLed->text() + ":" + Keypad->MinLed->text() + ":" + Keypad->SecLed->text(); }
};
