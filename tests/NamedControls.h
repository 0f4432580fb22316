#pragma once

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Controls of a window found as a person or a screen reader finds them: by their accessible name (a key's
// caption, a label's current text).

// A key or a label shown, or a key that is not shown (the keypad's hidden keys, the keys of a page that is
// not shown).
enum class TControlKind { Key, Label, HiddenKey };

// The one control of Kind in Window whose accessible name is Name; fails the test and gives none when
// there is no such control or more than one.
inline QWidget* NamedControl(QWidget* Window, const QString& Name, TControlKind Kind = TControlKind::Key) {
  QWidget* found = nullptr;
  for (QWidget* control : Window->findChildren<QWidget*>()) {
    const bool label = qobject_cast<QLabel*>(control) != nullptr;
    if (control->isVisible() == (Kind == TControlKind::HiddenKey) || label != (Kind == TControlKind::Label)) {
      continue;
    }
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (face == nullptr || face->text(QAccessible::Name) != Name) {
      continue;
    }
    if (found != nullptr) {
      ADD_FAILURE() << "more than one control is named " << Name.toStdString();
      return nullptr;
    }
    found = control;
  }
  if (found == nullptr) {
    ADD_FAILURE() << "no control of that kind is named " << Name.toStdString();
  }
  return found;
}

// Clicks the keys of Window named in Names, separated by spaces, one after the other with the mouse.
inline void ClickKeys(QWidget* Window, const QString& Names) {
  for (const QString& name : Names.split(u' ', Qt::SkipEmptyParts)) {
    if (QWidget* key = NamedControl(Window, name)) {
      QTest::mouseClick(key, Qt::LeftButton);
    }
  }
}
