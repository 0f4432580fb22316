/*
 * Builds the calculator's time page: a yellow title over a calculator-flavoured time keypad. The
 * "+", "-" and "=" keys are children of the keypad, so they sit in its area. The switch to the
 * seconds page is a child of the page itself.
 */
#include "calculator/TimePage.h"

#include <QLabel>

#include "calculator/PageParts.h"
#include "timeentry/TimeKeypad.h"
#include "widgets/PictureButton.h"
#include "widgets/TouchButton.h"

namespace {

constexpr int kPageWidth = 593;
constexpr int kSignPixels = 32;

}  // namespace

TTimePage::TTimePage(QWidget* Parent) : QWidget(Parent) {
  FTitle = NewPageTitle(this, QStringLiteral("時刻入力"), Qt::yellow, kPageWidth);
  FKeypad = new TTimeKeypad(TKeypadFlavour::Calculator, CalculatorKeypadLayout(), this);
  FKeypad->setGeometry(0, 35, kPageWidth, 438);
  FPlusKey = NewCalcKey(FKeypad, QStringLiteral("+"), kSignPixels, QRect(296, 15, 136, 65));
  FMinusKey = NewCalcKey(FKeypad, QStringLiteral("-"), kSignPixels, QRect(438, 15, 137, 65));
  FEqualsKey = NewCalcKey(FKeypad, QStringLiteral("="), kSignPixels, QRect(510, 232, 65, 65));
  FSecondsPageSwitch = NewSwitchKey(this, QStringLiteral("秒数入力"), QRect(12, 414, 153, 51));
}

TTimePage::~TTimePage() = default;
