#pragma once

#include <QAbstractButton>

#include <functional>

// A key for fingers as much as for the pointer: a large caption on a rounded, softly lit face that
// darkens and rims blue while held. The click operation runs OnClick whether or not the key is enabled;
// the pointer only clicks an enabled key.
class TTouchButton final : public QAbstractButton {
 public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;

  TTouchButton(const QString& Caption, int FontPixels, QWidget* Parent);

  // The click operation, as a pointer click would run it.
  void Click();

  QString Caption() const { return text(); }

  TNotifyEvent OnClick;

 protected:
  void paintEvent(QPaintEvent* Event) override;
};
