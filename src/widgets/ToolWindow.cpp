#include "widgets/ToolWindow.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The X11 window type that the toolkit writes when this property is set before the window is made:
// a torn-off toolbar, which window managers give neither minimise nor maximise. The tool's own type
// (utility) follows it in the list for those that do not know it.
constexpr const char* kX11WindowTypeProperty = "_q_xcb_wm_window_type";
constexpr int kX11ToolbarType = 0x08;

// The toolkit reads the type from the window's property each time the flags reach the window system, so
// the flags are passed on once more. Done when the window is first shown: made any earlier, it would
// take a later move as the place of its client area rather than of its frame.
void SetToolbarType(QWidget* Tool) {
  QWindow* window = Tool->windowHandle();
  if (window == nullptr || window->property(kX11WindowTypeProperty).isValid()) {
    return;
  }
  window->setProperty(kX11WindowTypeProperty, kX11ToolbarType);
  const Qt::WindowFlags flags = window->flags();
  window->setFlags(flags ^ Qt::WindowDoesNotAcceptFocus);
  window->setFlags(flags);
}

void Unminimise(QWidget* Window) {
  if (Window->isMinimized()) {
    Window->setWindowState(Window->windowState() & ~Qt::WindowMinimized);
  }
}

// Watches the tool and its owner; see SetUpToolWindow.
class TToolWindowKeeper final : public QObject {
 public:
  explicit TToolWindowKeeper(QWidget* Tool) : QObject(Tool), FTool(Tool) {
    Tool->installEventFilter(this);
    if (QWidget* owner = Tool->parentWidget()) {
      FOwner = owner->window();
      FOwner->installEventFilter(this);
    }
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == FTool && Event->type() == QEvent::Show) {
      // The show event comes after the window is made and before it is mapped: it maps in the normal
      // state, with its type.
      SetToolbarType(FTool);
      Unminimise(FTool);
    } else if (Event->type() == QEvent::WindowStateChange && FTool->isVisible()) {
      const auto* window = static_cast<QWidget*>(Watched);
      if (window->isMinimized()) {
        // After the window manager's whole change has arrived: it minimises owner and tool one by one.
        QTimer::singleShot(0, this, [this] { BringBack(); });
      }
    }
    return false;
  }

 private:
  void BringBack() {
    if (!FTool->isVisible()) {
      return;  // closed meanwhile: the next showing starts normal
    }
    if (FOwner != nullptr) {
      Unminimise(FOwner);
      for (QObject* child : FOwner->children()) {
        if (auto* window = qobject_cast<QWidget*>(child);
            window != nullptr && window->isWindow() && window->isVisible()) {
          Unminimise(window);
        }
      }
    }
    Unminimise(FTool);
    FTool->activateWindow();
  }

  QWidget* FTool;
  QPointer<QWidget> FOwner;
};

}  // namespace

Qt::WindowFlags ToolWindowFlags(TToolBorderIcons Icons) {
  Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;
  if (Icons == TToolBorderIcons::CloseBox) {
    flags |= Qt::WindowCloseButtonHint;
  }
  return flags;
}

void SetUpToolWindow(QWidget* Tool, TToolBorderIcons Icons, QSize ClientSize) {
  Tool->setWindowFlags(ToolWindowFlags(Icons));
  Tool->setFixedSize(ClientSize);
  new TToolWindowKeeper(Tool);
}
