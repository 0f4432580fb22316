#pragma once

#include <QWidget>

// An invisible box around labels that together show one value (the timer's h:m:s and its tenths beside
// it). Assistive technology reads the box as one text, its accessible name, and not the labels inside.
class TTextGroup final : public QWidget {
 public:
  explicit TTextGroup(QWidget* Parent);
};
