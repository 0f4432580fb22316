/*
 * Drives TPictureButton through events sent straight to it, through its setters and through the
 * accessibility interface. It checks latching within a group index on one parent, bevels per
 * style, which picture is chosen and where it is placed, caption layout, hover colour, and how a
 * throwing click handler is reported. One fixture builds three latching buttons of one group.
 * Another builds a single button whose pictures are told apart by width. The mouse helpers use
 * sendEvent, so each event is handled before the next line reads the button's state. TClickArea is
 * checked alongside for its accessibility.
 */
#include "widgets/PictureButton.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "QtPrinters.h"
#include "core/ActionGuard.h"
#include "widgets/ClickArea.h"

namespace {

// A filled pixmap. The checks tell pictures apart by their width, and the colour matters only
// where pixels are read.
QPixmap Solid(QSize size, const QColor& colour) {
  QPixmap pixmap(size);
  pixmap.fill(colour);
  return pixmap;
}

// Sends a left-button mouse event straight to the button, with the button held where it says so.
void Mouse(TPictureButton* button, QEvent::Type type, QPoint at) {
  // A release reports no button held, and a press or move reports the left one held. A move names
  // no button as the one that changed, as Qt's mouse events do.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButton which = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  // The global point is mapped from the button, so the local and global positions agree.
  QMouseEvent event(type, QPointF(at), button->mapToGlobal(QPointF(at)), which, held, Qt::NoModifier);
  QApplication::sendEvent(button, &event);
}

// Press and release at the same centre point, so the release falls inside and counts as a click.
void ClickWithMouse(TPictureButton* button) {
  const QPoint centre = button->rect().center();
  Mouse(button, QEvent::MouseButtonPress, centre);
  Mouse(button, QEvent::MouseButtonRelease, centre);
}

// Three latching buttons of one group on one parent, the first one down.
class PictureButtonGroupTest : public ::testing::Test {
 protected:
  // All three share group index 7 on FParent; the first is latched so every case starts with
  // exactly one button down.
  PictureButtonGroupTest() {
    for (int i = 0; i < 3; ++i) {
      auto* button = new TPictureButton(&FParent);
      button->SetGroupIndex(7);
      // Each handler captures its own index, so FClicks counts clicks per button.
      button->OnClick = [this, i](QObject*) { ++FClicks[i]; };
      FButtons[i] = button;
    }
    FButtons[0]->SetDown(true);
  }
  std::array<bool, 3> DownStates() const {
    return {FButtons[0]->Down(), FButtons[1]->Down(), FButtons[2]->Down()};
  }

  QWidget FParent;
  std::array<TPictureButton*, 3> FButtons{};
  std::array<int, 3> FClicks{};
};

TEST_F(PictureButtonGroupTest, ClickingLatchesAndReleasesTheOthers) {
  ClickWithMouse(FButtons[1]);
  EXPECT_EQ(DownStates(), (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(FClicks[1], 1);
  ClickWithMouse(FButtons[1]);  // latched, AllowAllUp off: stays down, still clicks
  EXPECT_EQ(DownStates(), (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(FClicks[1], 2);
  // Pressed() is expected to be back at 0 once the release has been handled.
  EXPECT_EQ(FButtons[1]->Pressed(), 0);
}

// Through the accessibility interface a picture button is a button with its name and a press action; one
// of a latching set also says whether it is latched. Pressing it there latches it as the mouse would.
TEST_F(PictureButtonGroupTest, ReadsAsAButtonThatPressesAndSaysWhetherItIsLatched) {
  FButtons[0]->setAccessibleName(QStringLiteral("Stop"));
  FButtons[1]->SetCaption(QStringLiteral("&Start"));  // no accessible name: the caption, without its marker
  auto* plain = new TPictureButton(&FParent);
  plain->setAccessibleName(QStringLiteral("Reset"));
  int plainClicks = 0;
  plain->OnClick = [&plainClicks](QObject*) { ++plainClicks; };
  FParent.show();
  struct TCase {
    QWidget* Key;
    const char* Name;
    bool Checkable;
    bool Checked;
  };
  const TCase cases[] = {
      {FButtons[0], "Stop", true, true}, {FButtons[1], "Start", true, false}, {plain, "Reset", false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.Key);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->text(QAccessible::Name), QString::fromLatin1(c.Name));
    ASSERT_NE(face->actionInterface(), nullptr);
    EXPECT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(face->state().checkable, c.Checkable);
    EXPECT_EQ(face->state().checked, c.Checked);
  }
  // The press action latches button 1 and releases button 0, the same result ClickWithMouse gave
  // above.
  QAccessible::queryAccessibleInterface(FButtons[1])
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(DownStates(), (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(FClicks[1], 1);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(FButtons[1])->state().checked);
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(FButtons[0])->state().checked);
  // The ungrouped button clicks through the action but stays up, as an ungrouped button is never
  // down.
  QAccessible::queryAccessibleInterface(plain)->actionInterface()->doAction(
      QAccessibleActionInterface::pressAction());
  EXPECT_EQ(plainClicks, 1);
  EXPECT_FALSE(plain->Down());
  // A click area reads and presses as a button too.
  auto* area = new TClickArea(&FParent);
  area->setAccessibleName(QStringLiteral("Timer mode"));
  int areaClicks = 0;
  area->OnClick = [&areaClicks](QObject*) { ++areaClicks; };
  QAccessibleInterface* areaFace = QAccessible::queryAccessibleInterface(area);
  EXPECT_EQ(areaFace->role(), QAccessible::Button);
  EXPECT_EQ(areaFace->text(QAccessible::Name), QStringLiteral("Timer mode"));
  EXPECT_FALSE(areaFace->state().checkable);
  areaFace->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(areaClicks, 1);
}

TEST_F(PictureButtonGroupTest, AllowAllUpIsPassedOnAndLetsTheLatchedOneGo) {
  // Set on one member only; the checks below expect the other two to take the same value.
  FButtons[1]->SetAllowAllUp(true);
  EXPECT_TRUE(FButtons[0]->AllowAllUp());
  EXPECT_TRUE(FButtons[2]->AllowAllUp());
  // The first click latches it and the second, with AllowAllUp on, releases it, leaving no button
  // of the group down.
  ClickWithMouse(FButtons[1]);
  ClickWithMouse(FButtons[1]);
  EXPECT_EQ(DownStates(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(PictureButtonGroupTest, ClickOperationWithoutAPressNeverLatches) {
  // Click() runs OnClick but leaves the latch alone; only SetDown moves the latch, releasing
  // button 0.
  FButtons[2]->Click();
  EXPECT_EQ(FClicks[2], 1);
  EXPECT_EQ(DownStates(), (std::array<bool, 3>{true, false, false}));
  FButtons[2]->SetDown(true);
  EXPECT_EQ(DownStates(), (std::array<bool, 3>{false, false, true}));
}

TEST_F(PictureButtonGroupTest, LatchedButtonCannotBeReleasedBySettingWithoutAllowAllUp) {
  // With AllowAllUp off, the group's only latched button ignores SetDown(false); once AllowAllUp
  // is on, the same call releases it.
  FButtons[0]->SetDown(false);
  EXPECT_TRUE(FButtons[0]->Down());
  FButtons[0]->SetAllowAllUp(true);
  FButtons[0]->SetDown(false);
  EXPECT_FALSE(FButtons[0]->Down());
}

// Same index 7 on another parent: each group keeps its own latched button.
TEST_F(PictureButtonGroupTest, GroupsOfTheSameNumberOnOtherParentsAreSeparate) {
  QWidget otherParent;
  TPictureButton other(&otherParent);
  other.SetGroupIndex(7);
  other.SetDown(true);
  EXPECT_TRUE(FButtons[0]->Down());
  FButtons[1]->SetDown(true);
  EXPECT_TRUE(other.Down());
}

// For each style: the bevels it starts with, those of a press, those of the click that ends it, and those
// of a second click from code (which toggles the outer bevel of bsSpBtnLike).
TEST(PictureButtonTest, BevelStatesFollowTheStyle) {
  using B = TPanelBevel;
  // The inner and outer bevel compared as one pair.
  struct TBevels {
    B Inner;
    B Outer;
    bool operator==(const TBevels&) const = default;
  };
  struct TCase {
    TButtonStyle Style;
    const char* Name;
    TBevels Set;
    TBevels Pushed;
    TBevels Released;
    TBevels ReleasedAgain;
  };
  const B none = B::bvNone;
  const B lowered = B::bvLowered;
  const B raised = B::bvRaised;
  const TCase cases[] = {
      {TButtonStyle::bsNone, "bsNone", {none, none}, {none, none}, {none, none}, {none, none}},
      {TButtonStyle::bsLowered,
       "bsLowered",
       {none, lowered},
       {lowered, lowered},
       {none, lowered},
       {none, lowered}},
      {TButtonStyle::bsRaised, "bsRaised", {none, raised}, {none, lowered}, {none, raised}, {none, raised}},
      {TButtonStyle::bsFrame,
       "bsFrame",
       {lowered, raised},
       {lowered, none},
       {lowered, raised},
       {lowered, raised}},
      {TButtonStyle::bsGroove,
       "bsGroove",
       {raised, lowered},
       {none, lowered},
       {raised, lowered},
       {raised, lowered}},
      // The press puts the pointer over the button: released, the outer bevel is raised.
      {TButtonStyle::bsIELike, "bsIELike", {none, none}, {none, lowered}, {none, raised}, {none, raised}},
      {TButtonStyle::bsSpBtnLike, "bsSpBtnLike", {none, none}, {none, lowered}, {none, raised}, {none, none}},
      {TButtonStyle::bsStdButton, "bsStdButton", {none, none}, {none, none}, {none, none}, {none, none}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QWidget parent;
    auto* button = new TPictureButton(&parent);
    // From another style, so that the setter acts even for the style a new button has.
    button->SetButtonStyle(c.Style == TButtonStyle::bsNone ? TButtonStyle::bsFrame : TButtonStyle::bsNone);
    button->SetButtonStyle(c.Style);
    const auto bevels = [button] { return TBevels{button->BevelInner(), button->BevelOuter()}; };
    EXPECT_TRUE(bevels() == c.Set);
    // A press with no release gives the pushed bevels; the first Click() ends it, and the second
    // shows the state after a second click from code.
    Mouse(button, QEvent::MouseButtonPress, button->rect().center());
    EXPECT_TRUE(bevels() == c.Pushed);
    button->Click();
    EXPECT_TRUE(bevels() == c.Released);
    button->Click();
    EXPECT_TRUE(bevels() == c.ReleasedAgain);
  }
}

TEST(PictureButtonTest, UngroupedButtonIsNeverDown) {
  TPictureButton button(nullptr);
  button.SetDown(true);
  EXPECT_FALSE(button.Down());
}

// Pictures of distinct sizes, so that the chosen one is known by its size.
class PictureButtonPictureTest : public ::testing::Test {
 protected:
  // Widths 30, 31 and 32 mark the normal, pushed and locked pictures; no disabled picture is set
  // here.
  PictureButtonPictureTest() : FButton(&FParent) {
    FButton.resize(40, 40);
    FButton.SetPicture(Solid({30, 30}, Qt::red));
    FButton.SetPicturePushed(Solid({31, 31}, Qt::green));
    FButton.SetPictureLocked(Solid({32, 32}, Qt::blue));
    FClicked = 0;
    FButton.OnClick = [this](QObject*) { ++FClicked; };
  }
  // 0 stands for no picture chosen.
  int Chosen() const {
    const QPixmap* chosen = FButton.ChosenPicture();
    return chosen == nullptr ? 0 : chosen->width();
  }

  QWidget FParent;
  TPictureButton FButton;
  int FClicked = 0;
};

TEST_F(PictureButtonPictureTest, DragOutAndBackInShowsThePushedPictureAndClicksOnce) {
  // (20, 20) lies inside the 40 by 40 button, so the press shows the pushed picture.
  Mouse(&FButton, QEvent::MouseButtonPress, {20, 20});
  EXPECT_EQ(Chosen(), 31);
  // (60, 20) lies outside: the pushed look ends and LeaveOffset reads -1.
  Mouse(&FButton, QEvent::MouseMove, {60, 20});
  EXPECT_EQ(FButton.LeaveOffset(), -1);
  EXPECT_EQ(Chosen(), 30);
  // The 30-pixel picture in 40 pixels sits at (40 - 30) / 2 = 5.
  EXPECT_EQ(FButton.PicturePosition(FButton.Picture()), QPoint(5, 5));  // unshifted outside
  Mouse(&FButton, QEvent::MouseMove, {20, 20});
  EXPECT_EQ(Chosen(), 31);
  // Back inside, the release clicks once and the normal picture returns.
  Mouse(&FButton, QEvent::MouseButtonRelease, {20, 20});
  EXPECT_EQ(FClicked, 1);
  EXPECT_EQ(Chosen(), 30);
}

TEST_F(PictureButtonPictureTest, ReleaseOutsideDoesNotClick) {
  Mouse(&FButton, QEvent::MouseButtonPress, {20, 20});
  Mouse(&FButton, QEvent::MouseMove, {60, 20});
  // The release outside ends the press without a click.
  Mouse(&FButton, QEvent::MouseButtonRelease, {60, 20});
  EXPECT_EQ(FClicked, 0);
  EXPECT_EQ(FButton.Pressed(), 0);
  EXPECT_EQ(Chosen(), 30);
}

TEST_F(PictureButtonPictureTest, PressShiftsTheNormalPictureByOne) {
  // With no pushed picture the normal one shows pressed by moving one pixel, from (5, 5) to (6,
  // 6).
  FButton.SetPicturePushed(QPixmap());
  Mouse(&FButton, QEvent::MouseButtonPress, {20, 20});
  EXPECT_EQ(FButton.PicturePosition(FButton.Picture()), QPoint(6, 6));
}

TEST_F(PictureButtonPictureTest, DisabledWithoutDisabledPictureDrawsAsEnabled) {
  // Disabled with no disabled picture, the normal picture (30) shows.
  FButton.setEnabled(false);
  EXPECT_EQ(Chosen(), 30);
  // Latched and disabled, the locked picture (32) shows. Once a disabled picture is set, it (33)
  // wins.
  FButton.SetGroupIndex(1);
  FButton.SetDown(true);
  EXPECT_EQ(Chosen(), 32);
  FButton.SetPictureDisable(Solid({33, 33}, Qt::gray));
  EXPECT_EQ(Chosen(), 33);
}

// A maker's pictures are drawn when a state first shows them, once each; a picture set afterwards
// replaces the one of its role, and a role the maker has none for shows the normal picture.
TEST(PictureButtonMakerTest, EachPictureIsDrawnWhenItsStateFirstShows) {
  QWidget parent;
  TPictureButton button(&parent);
  button.resize(40, 40);
  std::map<TPictureRole, int> made;
  // The width encodes the role's enum value, so the chosen width tells which role was drawn. A
  // null pixmap for Disabled lets the button fall back to another picture.
  button.SetPictureMaker([&made](TPictureRole role) {
    ++made[role];
    const int width = 30 + static_cast<int>(role);
    return role == TPictureRole::Disabled ? QPixmap() : Solid({width, width}, Qt::red);
  });
  // Setting a maker draws nothing; the Normal picture is made only when ChosenPicture first asks
  // for it.
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(button.ChosenPicture()->width(), 30);
  EXPECT_EQ(made, (std::map<TPictureRole, int>{{TPictureRole::Normal, 1}}));

  // Pressing asks for the Pushed picture, which is width 32 here.
  Mouse(&button, QEvent::MouseButtonPress, {20, 20});
  EXPECT_EQ(button.ChosenPicture()->width(), 32);
  Mouse(&button, QEvent::MouseButtonRelease, {20, 20});
  // Latched, the Locked picture shows, which is width 31 here.
  button.SetGroupIndex(1);
  button.SetDown(true);
  EXPECT_EQ(button.ChosenPicture()->width(), 31);
  button.SetAllowAllUp(true);
  button.SetDown(false);
  // The maker gives no Disabled picture, so the disabled button shows the normal one (30).
  button.setEnabled(false);
  EXPECT_EQ(button.ChosenPicture()->width(), 30);
  // Asking again draws nothing new: each role has been made exactly once.
  button.ChosenPicture();
  EXPECT_EQ(made, (std::map<TPictureRole, int>{{TPictureRole::Normal, 1},
                                               {TPictureRole::Locked, 1},
                                               {TPictureRole::Pushed, 1},
                                               {TPictureRole::Disabled, 1}}));

  // A second maker whose calls are counted in the same map.
  button.SetPictureMaker([&made](TPictureRole role) {
    ++made[role];
    return Solid({20, 20}, Qt::blue);
  });
  button.SetPictureDisable(Solid({33, 33}, Qt::gray));
  EXPECT_EQ(button.ChosenPicture()->width(), 33);
  EXPECT_EQ(made[TPictureRole::Disabled], 1);  // set, not made
}

TEST(PictureButtonTest, CentringSendsHalvesToTheEvenNeighbour) {
  struct TCase {
    int Difference;
    int Expected;
  };
  // HalfToEven halves with ties going to the even neighbour. 1 (0.5) goes to 0, 3 (1.5) to 2, 5
  // (2.5) to 2, 7 (3.5) to 4, and -3 to -2.
  const TCase cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {5, 2}, {7, 4}, {-1, 0}, {-3, -2}};
  for (const TCase& c : cases) {
    EXPECT_EQ(HalfToEven(c.Difference), c.Expected) << c.Difference;
    TPictureButton button(nullptr);
    button.resize(40, 40);
    // A picture 40 - d wide in a 40-pixel button is expected at HalfToEven(d) on both axes. For d
    // = 3, a 37-pixel picture sits at 2.
    button.SetPicture(Solid({40 - c.Difference, 40 - c.Difference}, Qt::red));
    EXPECT_EQ(button.PicturePosition(button.Picture()), QPoint(c.Expected, c.Expected)) << c.Difference;
  }
}

TEST(PictureButtonTest, PositionedCaptionIsCentredByTruncation) {
  TPictureButton button(nullptr);
  button.resize(81, 41);
  button.SetCaption(QStringLiteral("Go"));
  // With a left offset the caption runs from x 10 to the right edge (80 in 81 pixels). Its top is
  // (41 - text height) / 2 in integer division, and word wrap is off.
  button.SetCaptionLeft(10);
  int flags = 0;
  const QRect rect = button.CaptionRect(&flags);
  const QSize text = QFontMetrics(button.font()).size(0, QStringLiteral("Go"));
  EXPECT_EQ(rect.topLeft(), QPoint(10, (41 - text.height()) / 2));
  EXPECT_EQ(rect.bottomRight(), QPoint(80, 40));
  EXPECT_FALSE(flags & Qt::TextWordWrap);
}

TEST(PictureButtonTest, AutomaticCaptionIsCentredAsABlock) {
  TPictureButton button(nullptr);
  button.resize(100, 60);
  // The caption area is inset 5 on each side of 100 pixels, giving left 5 and width 90. Word wrap
  // is on.
  button.SetButtonStyle(TButtonStyle::bsRaised);  // one bevel pixel
  button.SetCaption(QStringLiteral("One"));
  int flags = 0;
  const QRect rect = button.CaptionRect(&flags);
  const int textHeight = QFontMetrics(button.font()).height();
  EXPECT_EQ(rect.left(), 5);
  EXPECT_EQ(rect.width(), 90);
  // The edges close in by half the spare room: the block is centred in the inset area (top 5, bottom 55).
  EXPECT_NEAR(rect.top() + rect.height() / 2.0, 30, 1);
  EXPECT_NEAR(rect.height(), textHeight, 1);
  EXPECT_TRUE(flags & Qt::TextWordWrap);
}

// With Stretch the right and bottom edges stay put: a press shrinks the picture at its left and top.
TEST(PictureButtonTest, StretchedPictureShrinksAtItsLeftAndTopWhenPressed) {
  QWidget parent;
  TPictureButton button(&parent);
  button.resize(40, 40);
  // With no bevel, no focus mark and black colours, every pixel outside the stretched picture
  // reads black.
  button.SetButtonStyle(TButtonStyle::bsNone);
  button.SetFocusStyle(TFocusStyle::bfsNone);
  button.SetInColor(Qt::black);
  button.SetColor(Qt::black);
  button.SetStretch(true);
  button.SetPicture(Solid({10, 10}, Qt::red));
  const QImage rest = button.grab().toImage();
  // At rest the picture covers (2, 2) to at least (34, 34) but not (36, 36).
  EXPECT_EQ(rest.pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(rest.pixelColor(34, 34), QColor(Qt::red));
  EXPECT_EQ(rest.pixelColor(36, 36), QColor(Qt::black));
  Mouse(&button, QEvent::MouseButtonPress, {20, 20});
  const QImage pressed = button.grab().toImage();
  // Pressed, (2, 2) turns black while (34, 34) stays red: the left and top edge moved in, the
  // right and bottom stayed.
  EXPECT_EQ(pressed.pixelColor(2, 2), QColor(Qt::black));
  EXPECT_EQ(pressed.pixelColor(3, 3), QColor(Qt::red));
  EXPECT_EQ(pressed.pixelColor(34, 34), QColor(Qt::red));
}

TEST(PictureButtonTest, EnterKeyClicksAndLatchesButSpaceDoesNot) {
  QWidget parent;
  TPictureButton a(&parent);
  TPictureButton b(&parent);
  for (TPictureButton* button : {&a, &b}) {
    // Both share group 3, with a latched first.
    button->SetGroupIndex(3);
  }
  a.SetDown(true);
  int clicks = 0;
  b.OnClick = [&](QObject*) { ++clicks; };
  // Space neither clicks nor latches; Return clicks b, latches it and releases a.
  QTest::keyClick(&b, Qt::Key_Space);
  EXPECT_EQ(clicks, 0);
  QTest::keyClick(&b, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b.Down());
  EXPECT_FALSE(a.Down());
}

// A handler that throws must not leave the button pressed. The key event is handed to the button
// directly: an exception must never travel through Qt's own event dispatch.
// A click from the keyboard or the pointer is where a failure is reported; a click from code passes the
// failure on to its caller.
TEST(PictureButtonTest, ThrowingHandlerIsReportedAtTheInputAndLeavesTheButtonUnpressed) {
  // Makes the protected keyPressEvent callable, so the key reaches the button without Qt's
  // dispatch.
  struct TKeyedButton : TPictureButton {
    using TPictureButton::keyPressEvent;
    using TPictureButton::TPictureButton;
  };
  QStringList errors;
  // The previous reporter is kept and restored at the end, so later checks report as before.
  const TActionErrorReport previous =
      SetActionErrorReport([&errors](const QString& text) { errors << text; });
  QWidget parent;
  TKeyedButton button(&parent);
  button.resize(20, 20);
  button.OnClick = [](QObject*) { throw std::runtime_error("failed"); };
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
  // The handler throws inside the key press; the error is expected in the report and the button
  // not left pressed.
  button.keyPressEvent(&enter);
  EXPECT_EQ(button.Pressed(), 0);
  // A pointer click is expected to be caught and reported inside the button as well, giving the
  // second entry.
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(button.Pressed(), 0);
  EXPECT_EQ(errors, QStringList({QStringLiteral("failed"), QStringLiteral("failed")}));
  // A click from code passes the exception on to its caller.
  EXPECT_THROW(button.Click(), std::runtime_error);
  SetActionErrorReport(previous);
}

TEST(PictureButtonTest, HoverSwitchesTheCurrentColour) {
  QWidget parent;
  TPictureButton button(&parent);
  button.SetColor(Qt::black);
  button.SetInColor(Qt::darkCyan);
  // The enter event is sent directly, so no real pointer position is involved.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&button, &enter);
  EXPECT_EQ(button.CurrentColor(), QColor(Qt::darkCyan));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&button, &leave);
  EXPECT_EQ(button.CurrentColor(), QColor(Qt::black));
  // With colour change off, entering keeps Color.
  button.SetColorChange(false);
  QApplication::sendEvent(&button, &enter);
  EXPECT_EQ(button.CurrentColor(), QColor(Qt::black));
}

}  // namespace
