#pragma once

#include <QLabel>

// A lamp drawn by a picture: lit, it shows the picture; dark, it draws nothing, so that what lies beneath
// shows through. Lighting and darkening it repaints its own few pixels and nothing else: unlike showing
// and hiding a widget, it asks the window system nothing (no look for the pointer to send enter and leave
// events).
class TPictureLamp final : public QLabel {
 public:
  explicit TPictureLamp(QWidget* Parent);

  bool Lit() const { return FLit; }
  void SetLit(bool Value);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  bool FLit = true;
};
