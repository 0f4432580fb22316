#include "widgets/Accessibility.h"

#include <QAccessibleWidget>

#include "core/ActionGuard.h"
#include "widgets/ClickArea.h"
#include "widgets/PictureButton.h"
#include "widgets/TextGroup.h"

namespace {

// A key drawn by the program: a button that presses as a click of the mouse would.
class TKeyAccessible final : public QAccessibleWidget {
 public:
  explicit TKeyAccessible(QWidget* Key) : QAccessibleWidget(Key, QAccessible::Button) {}

  QString text(QAccessible::Text Kind) const override {
    QString text = QAccessibleWidget::text(Kind);
    if (Kind == QAccessible::Name && text.isEmpty()) {
      if (const auto* key = dynamic_cast<const TPictureButton*>(widget())) {
        text = QString(key->Caption()).remove(u'&');  // a mnemonic's marker is not read
      }
    }
    return text;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (const auto* key = dynamic_cast<const TPictureButton*>(widget());
        key != nullptr && key->GroupIndex() != 0) {
      state.checkable = true;
      state.checked = key->Down();
    }
    return state;
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (widget()->isEnabled()) {
      names.prepend(pressAction());
    }
    return names;
  }

  void doAction(const QString& Action) override {
    if (Action != pressAction()) {
      QAccessibleWidget::doAction(Action);
      return;
    }
    if (!widget()->isEnabled()) {
      return;
    }
    if (auto* key = dynamic_cast<TPictureButton*>(widget())) {
      key->Press();
    } else if (auto* area = dynamic_cast<TClickArea*>(widget())) {
      RunAction([area] { area->Click(); });
    }
  }
};

// Labels that show one value: one text, read from the group's accessible name, with no parts.
class TTextGroupAccessible final : public QAccessibleWidget {
 public:
  explicit TTextGroupAccessible(QWidget* Group) : QAccessibleWidget(Group, QAccessible::StaticText) {}
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int /*Index*/) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface* /*Child*/) const override { return -1; }
};

// Our widgets have no meta-object of their own: they are asked for under QWidget's name.
QAccessibleInterface* WidgetAccessible(const QString& ClassName, QObject* Object) {
  if (ClassName != QLatin1String("QWidget")) {
    return nullptr;
  }
  if (dynamic_cast<TPictureButton*>(Object) != nullptr || dynamic_cast<TClickArea*>(Object) != nullptr) {
    return new TKeyAccessible(static_cast<QWidget*>(Object));
  }
  if (dynamic_cast<TTextGroup*>(Object) != nullptr) {
    return new TTextGroupAccessible(static_cast<QWidget*>(Object));
  }
  return nullptr;
}

}  // namespace

void InstallWidgetAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(WidgetAccessible);
    return true;
  }();
  static_cast<void>(installed);
}
