#pragma once

#include <QWidget>

#include <functional>

// An invisible area that acts on a click: the tabs of the control panel are drawn on its background
// picture and clicked through areas like this one.
class TClickArea final : public QWidget {
 public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;

  explicit TClickArea(QWidget* Parent);

  // The click operation: runs OnClick.
  void Click();

  TNotifyEvent OnClick;

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  bool FPressed = false;
};
