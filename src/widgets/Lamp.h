#pragma once

#include <QWidget>

// A small indicator lamp: lit while its Enabled flag is set. It takes no input.
class TLamp final : public QWidget {
 public:
  TLamp(const QColor& Colour, QWidget* Parent);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  const QColor& Colour() const { return FColour; }
  void SetColour(const QColor& Colour);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QColor FColour;
  bool FEnabled = false;
};
