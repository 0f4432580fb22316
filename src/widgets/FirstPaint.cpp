#include "widgets/FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kSettledMs = 1000;

// Lives as a child of the widget, so that work for a widget that is gone never runs.
class TFirstPaintHook final : public QObject {
 public:
  TFirstPaintHook(QWidget* Widget, std::function<void()> Draw) : QObject(Widget), FDraw(std::move(Draw)) {
    Widget->installEventFilter(this);
    QTimer::singleShot(kSettledMs, Qt::CoarseTimer, this, [this] { Run(); });
  }

  bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) {
      Run();  // the paint that follows shows what was just drawn
    }
    return false;
  }

 private:
  void Run() {
    if (!FDraw) {
      return;
    }
    parent()->removeEventFilter(this);
    const std::function<void()> draw = std::move(FDraw);
    FDraw = nullptr;
    deleteLater();
    draw();
  }

  std::function<void()> FDraw;
};

// Lives as a child of the widget, as the one above.
class TWhileShownHook final : public QObject {
 public:
  TWhileShownHook(QWidget* Widget, std::function<void()> Draw, std::function<void()> Drop)
      : QObject(Widget), FDraw(std::move(Draw)), FDrop(std::move(Drop)) {
    Widget->installEventFilter(this);
  }

  bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
    if (Event->type() == QEvent::Paint && !FDrawn) {
      FDrawn = true;
      FDraw();  // the paint that follows shows what was just drawn
    } else if (Event->type() == QEvent::Hide && FDrawn) {
      FDrawn = false;
      FDrop();
    }
    return false;
  }

 private:
  std::function<void()> FDraw;
  std::function<void()> FDrop;
  bool FDrawn = false;
};

}  // namespace

void DrawBeforeFirstPaint(QWidget* Widget, std::function<void()> Draw) {
  new TFirstPaintHook(Widget, std::move(Draw));
}

void DrawWhileShown(QWidget* Widget, std::function<void()> Draw, std::function<void()> Drop) {
  new TWhileShownHook(Widget, std::move(Draw), std::move(Drop));
}
