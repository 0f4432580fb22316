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
  // A solid lamp shows its colour as it is when lit (a signal colour that must read as itself); by
  // default a lit lamp glows, its colour raised to a bright core.
  void SetSolid(bool Value);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QColor FColour;
  bool FEnabled = false;
  bool FSolid = false;
};
