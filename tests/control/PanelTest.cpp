/*
 * Tests the control panel through the app fixture: how its keys read to accessibility, the state
 * it starts in, what switching modes shows, hides and keeps, the remaining, direction and reset
 * keys, that it refuses to close, and that the target time fits long hours. The tests work the
 * clock three ways: panel clicks, accessible press actions, or Operations().Run. They then read
 * Model() for the state, PanelKeyDown for which keys are latched, and Shown or LabelText for what
 * the displays show. The two helpers hold, in one place, which displays each mode shows and hides.
 */
#include <QAccessible>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "QtPrinters.h"
#include "timer/SVATimer.h"
#include "widgets/ClickArea.h"
#include "widgets/PictureButton.h"

namespace {

class PanelTest : public TAppFixture {
 protected:
  // The displays of the main window that each mode shows.
  bool ClockDisplaysShown() {
    // Date and Weekday are not checked here because in clock mode the remaining display takes
    // their place when it is on, so either state is valid.
    return Shown(Clock(), "TimeOfDay") && !Shown(Clock(), "SmallTimeOfDay") && !Shown(Clock(), "TimerHms") &&
           !Shown(Clock(), "TimerTenths");
  }
  bool TimerDisplaysShown() {
    // Timer mode hides Date and Weekday whatever the remaining mode, so, unlike the clock check,
    // this one requires them hidden.
    return !Shown(Clock(), "TimeOfDay") && !Shown(Clock(), "Date") && !Shown(Clock(), "Weekday") &&
           Shown(Clock(), "SmallTimeOfDay") && Shown(Clock(), "TimerHms") && Shown(Clock(), "TimerTenths");
  }
};

// Every key of the panel reads as a button with its name and a press action, latching keys with their
// state; a screen reader's press works the clock as a click does. The timer display reads as one text.
TEST_F(PanelTest, EveryKeyReadsAsAButtonAndTheTimerAsOneText) {
  // Control is the widget's object name, Name the accessible name it must read as, and Latching
  // whether it must be checkable.
  struct TKey {
    const char* Control;
    const char* Name;
    bool Latching;
  };
  const TKey keys[] = {
      {"ClockModeTab", "Clock mode", false},
      {"TimerModeTab", "Timer mode", false},
      {"StandbyKey", "Stand-by", true},
      {"StartKey", "Start", true},
      {"StopKey", "Stop", true},
      {"ResetKey", "Reset", false},
      {"SetTimerKey", "Set timer", false},
      {"CountUpKey", "Count up", true},
      {"CountDownKey", "Count down", true},
      {"SetTargetKey", "Set target", false},
      {"RemainingOffKey", "Remaining off", true},
      {"RemainingHmsKey", "Remaining time", true},
      {"RemainingSecondsKey", "Remaining seconds", true},
      {"CalculatorKey", "Time calculator", false},
  };
  // Queries the interface afresh at each call, so a state read after a press reflects the widget
  // as it is now.
  const auto face = [this](const char* name) {
    return QAccessible::queryAccessibleInterface(Control(Panel(), name));
  };
  for (const TKey& key : keys) {
    SCOPED_TRACE(key.Control);
    QAccessibleInterface* button = face(key.Control);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QString::fromLatin1(key.Name));
    ASSERT_NE(button->actionInterface(), nullptr);
    EXPECT_TRUE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Only latching keys are checkable; the mode tabs, Reset, the set keys and the calculator must
    // report no check state at all.
    EXPECT_EQ(button->state().checkable, key.Latching);
  }
  // In the zero state Stop is the latched run key, matching the start-state test below.
  EXPECT_TRUE(face("StopKey")->state().checked);
  // Goes through the accessibility press action rather than a mouse click, so the following checks
  // prove that a screen reader's press reaches the same operations.
  const auto press = [&](const char* name) {
    face(name)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  };
  press("TimerModeTab");
  EXPECT_EQ(Model().Mode(), TClockMode::Timer);
  press("StartKey");
  EXPECT_TRUE(Model().Running());
  EXPECT_TRUE(face("StartKey")->state().checked);
  EXPECT_FALSE(face("StopKey")->state().checked);
  // Stops the timer, so the Reset below leaves it at zero without ticking on.
  press("StopKey");

  // One text, "00:00:00.0", with no parts of its own; it follows the timer.
  QAccessibleInterface* timer = QAccessible::queryAccessibleInterface(Control(Clock(), "TimerDisplay"));
  ASSERT_NE(timer, nullptr);
  // On screen the timer is the two labels TimerHms and TimerTenths; to accessibility it must be a
  // single static text with no children.
  EXPECT_EQ(timer->role(), QAccessible::StaticText);
  EXPECT_EQ(timer->childCount(), 0);
  Operations().Run(TOperation::Reset);
  EXPECT_EQ(timer->text(QAccessible::Name), QStringLiteral("00:00:00.0"));
  Operations().Run(TOperation::SetTimer, {QStringLiteral("00:05:00"), 300000});
  Operations().Run(TOperation::Start);
  Clock().StopwatchTick();
  // 300000 ms plus one tick of 100 ms counting up gives 300100 ms, read as "00:05:00." joined with
  // the tenth "1".
  EXPECT_EQ(timer->text(QAccessible::Name), QStringLiteral("00:05:00.1"));
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&Clock());
  QStringList texts;
  // Scans the window's direct children to check that the two label parts are not exposed on their
  // own beside the joined text.
  for (int i = 0; i < window->childCount(); ++i) {
    texts << window->child(i)->text(QAccessible::Name);
  }
  EXPECT_TRUE(texts.contains(QStringLiteral("00:05:00.1")));
  EXPECT_FALSE(texts.contains(QStringLiteral("00:05:00.")));
  EXPECT_FALSE(texts.contains(QStringLiteral("1")));
}

TEST_F(PanelTest, StartsInClockModeMatchingTheZeroState) {
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
  EXPECT_TRUE(Shown(Panel(), "ClockPanel"));
  EXPECT_FALSE(Shown(Panel(), "TimerPanel"));
  // Same parent and same geometry: the clock and timer panels sit in one place, and the mode
  // decides which of them is visible.
  EXPECT_EQ(Control(Panel(), "ClockPanel")->parentWidget(), Control(Panel(), "TimerPanel")->parentWidget());
  EXPECT_EQ(Control(Panel(), "ClockPanel")->geometry(), Control(Panel(), "TimerPanel")->geometry());
  EXPECT_TRUE(PanelKeyDown("StopKey"));
  EXPECT_TRUE(PanelKeyDown("CountUpKey"));
  EXPECT_TRUE(PanelKeyDown("RemainingOffKey"));
  EXPECT_FALSE(PanelKeyDown("StartKey") || PanelKeyDown("StandbyKey"));
  EXPECT_TRUE(ClockDisplaysShown());
  EXPECT_EQ(LabelText(Panel(), "TargetTime"), QStringLiteral("00:00:00"));
}

TEST_F(PanelTest, SwitchingToTimerModeTurnsTheRemainingDisplayOff) {
  // Turns the remaining display on first, so the switch below has something to turn off.
  ClickOnPanel("RemainingSecondsKey");
  EXPECT_EQ(Model().RemainingMode(), TRemainingMode::Seconds);
  EXPECT_TRUE(Shown(Clock(), "Remaining"));
  ClickOnPanel("TimerModeTab");
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
  EXPECT_EQ(Model().RemainingMode(), TRemainingMode::Off);
  EXPECT_TRUE(PanelKeyDown("RemainingOffKey"));
  EXPECT_FALSE(PanelKeyDown("RemainingSecondsKey"));
  EXPECT_FALSE(Shown(Clock(), "Remaining"));
  EXPECT_TRUE(TimerDisplaysShown());
  EXPECT_TRUE(Shown(Panel(), "TimerPanel"));
  EXPECT_FALSE(Shown(Panel(), "ClockPanel"));
}

TEST_F(PanelTest, SwitchingToClockModeStopsARunningTimer) {
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("StartKey");
  EXPECT_TRUE(Clock().StopwatchTimer().Enabled());
  EXPECT_TRUE(PanelKeyDown("StartKey"));
  EXPECT_FALSE(PanelKeyDown("StopKey"));
  ClickOnPanel("ClockModeTab");
  // Leaving timer mode disables the stopwatch and latches Stop, not Standby, whichever run key was
  // down.
  EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
  EXPECT_TRUE(PanelKeyDown("StopKey"));
  EXPECT_FALSE(PanelKeyDown("StartKey") || PanelKeyDown("StandbyKey"));
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
  EXPECT_TRUE(ClockDisplaysShown());
  EXPECT_TRUE(Shown(Clock(), "Date") && Shown(Clock(), "Weekday"));
}

// A round trip through clock mode must keep the direction, the value and the direction latch.
TEST_F(PanelTest, TimerModeKeepsTheTimerAsItWas) {
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("CountDownKey");
  SetTimer(5000);
  ClickOnPanel("ClockModeTab");
  ClickOnPanel("TimerModeTab");
  EXPECT_EQ(Model().Direction(), TCountDirection::Down);
  EXPECT_EQ(Model().TimerMs(), 5000);
  EXPECT_TRUE(PanelKeyDown("CountDownKey"));
}

TEST_F(PanelTest, RemainingKeysSwitchTheDisplay) {
  struct TCase {
    const char* Key;
    TRemainingMode Mode;
  };
  const TCase cases[] = {{"RemainingHmsKey", TRemainingMode::Hms},
                         {"RemainingSecondsKey", TRemainingMode::Seconds},
                         {"RemainingOffKey", TRemainingMode::Off}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Key);
    ClickOnPanel(c.Key);
    EXPECT_EQ(Model().RemainingMode(), c.Mode);
    EXPECT_TRUE(PanelKeyDown(c.Key));
    const bool off = c.Mode == TRemainingMode::Off;
    EXPECT_EQ(Shown(Clock(), "Remaining"), !off);
    EXPECT_EQ(Shown(Clock(), "Date"), off);
    EXPECT_EQ(Shown(Clock(), "Weekday"), off);
  }
}

TEST_F(PanelTest, DirectionKeysSetTheDirectionAndLatch) {
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("CountDownKey");
  EXPECT_EQ(Model().Direction(), TCountDirection::Down);
  EXPECT_FALSE(PanelKeyDown("CountUpKey"));
  ClickOnPanel("CountUpKey");
  EXPECT_EQ(Model().Direction(), TCountDirection::Up);
  EXPECT_TRUE(PanelKeyDown("CountUpKey"));
}

TEST_F(PanelTest, ResetWhileCountingUpGoesOnFromZero) {
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("StartKey");
  // Set after Start, so the tick below runs from 12300 ms; the reset must then clear a running
  // value.
  SetTimer(12300);
  Clock().StopwatchTick();
  ClickOnPanel("ResetKey");
  EXPECT_EQ(Model().TimerMs(), 0);
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("00:00:00."));
  EXPECT_EQ(LabelText(Clock(), "TimerTenths"), QStringLiteral("0"));
  // The reset does not stop the timer: the next tick counts from 0, and 0 + 100 ms shows tenth
  // "1".
  EXPECT_TRUE(Clock().StopwatchTimer().Enabled());
  Clock().StopwatchTick();
  EXPECT_EQ(Model().TimerMs(), 100);
  EXPECT_EQ(LabelText(Clock(), "TimerTenths"), QStringLiteral("1"));
}

TEST_F(PanelTest, ResetWhileCountingDownEndsTheCountdownAtTheNextTick) {
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("CountDownKey");
  SetTimer(60000);
  ClickOnPanel("StartKey");
  // Reset puts a running countdown at 0, so the next tick goes below zero and ends the countdown:
  // stopped, counting up, with Stop and Count up latched.
  ClickOnPanel("ResetKey");
  Clock().StopwatchTick();
  EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
  EXPECT_EQ(Model().Direction(), TCountDirection::Up);
  EXPECT_TRUE(PanelKeyDown("StopKey"));
  EXPECT_TRUE(PanelKeyDown("CountUpKey"));
}

TEST_F(PanelTest, PanelRefusesCloseRequestsAndStaysShown) {
  // close() returning false means the close event was refused; processEvents lets any queued hide
  // run before visibility is checked.
  EXPECT_FALSE(Panel().close());
  QCoreApplication::processEvents();
  EXPECT_TRUE(Panel().isVisible());
  // The keys still work it.
  ClickOnPanel("TimerModeTab");
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
}

// An answer of the calculator may hold hundreds or thousands of hours; the target time shows every digit.
TEST_F(PanelTest, TargetTimeShowsLongHoursWhole) {
  // Texts of eight, nine and ten characters; each must fit the label's width, so a longer text
  // must be drawn in a smaller font.
  for (const QString& text :
       {QStringLiteral("23:59:59"), QStringLiteral("100:40:39"), QStringLiteral("1107:27:09")}) {
    Operations().Run(TOperation::SetTarget, {text, 0});
    const QLabel* label = Control<QLabel>(Panel(), "TargetTime");
    EXPECT_EQ(label->text(), text);
    EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(text), label->width()) << text.toStdString();
  }
  Operations().Run(TOperation::SetTarget, {QStringLiteral("00:00:00"), 0});
  // After a short text the font returns to 40 px, so the shrinking for long hours does not
  // persist.
  EXPECT_EQ(Control(Panel(), "TargetTime")->font().pixelSize(), 40);  // short texts keep the full size
}

}  // namespace
