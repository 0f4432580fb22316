#pragma once

#include <optional>

#include "core/TimeText.h"
#include "timeentry/ToolKeys.h"
#include "widgets/ToolDialog.h"

class TLocalClock;
class TTimeKeypad;
class TTouchButton;

// The time editor: an h:m:s value typed on the six-digit keypad and confirmed with OK. A fixed tool window
// without any title-bar button, so that it closes only through OK; no key of the keyboard closes it. Its
// controls are made at its first showing.
class TTimeEditor : public TToolDialog {
 public:
  static constexpr QSize kClientSize{599, 377};

  // Also reads the editor's place from the settings file.
  explicit TTimeEditor(QWidget* Owner);
  ~TTimeEditor() override;

  // Presets the display in white and the spinner to Preset, shows the editor modally; the h:m:s confirmed
  // by OK (fields as shown, each 0..99), or nothing when it was closed otherwise.
  std::optional<THmsFields> Edit(const THmsFields& Preset);
  // Presses one of its keys as a person would: nothing while that key is disabled.
  void PressKey(TEditorKey Key);

  // "hh:mm:ss" as the display shows it, and its colour; empty and invalid before the first showing.
  QString DisplayText() const;
  QColor DisplayColour() const;
  // Where NOW reads the time of day; the system's clock unless another is set.
  void SetLocalClock(const TLocalClock& Clock);

 protected:
  void CreateContents() override;
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  TTouchButton* KeyFor(TEditorKey Key) const;
  void OkKeyClick();

  const TLocalClock* FLocalClock;
  std::optional<THmsFields> FConfirmed;  // by the last OK of the present showing
  QWidget* FGroundPanel = nullptr;
  TTimeKeypad* FKeypad = nullptr;
  TTouchButton* FOkKey = nullptr;
};
