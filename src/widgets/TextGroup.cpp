/*
 * Constructs the group widget and calls InstallWidgetAccessibility on it once.
 */
#include "widgets/TextGroup.h"

#include "widgets/Accessibility.h"

TTextGroup::TTextGroup(QWidget* Parent) : QWidget(Parent) {
  InstallWidgetAccessibility();
}
