/*
 * Runs the same checks against the form layer, where CreateForms, ShowForms and DestroyForms
 * manage the global windows FrmMain, FrmCntrl, FrmTimeSpin and Frmdentaku. The fixture writes
 * settings into its own working directory before CreateForms, and TearDown destroys the forms
 * after every test. It also inspects the main window's raw clock state and timers and the tools'
 * first display texts.
 */
#include "app/Forms.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "TempDir.h"
#include "calculator/CalculatorWindow.h"
#include "clock/FaceView.h"
#include "clock/wMain.h"
#include "control/WControl.h"
#include "timeentry/TimeEditor.h"
#include "timer/SVATimer.h"

namespace {

// The four windows created as the program creates them, in a working directory of their own.
class FormsTest : public ::testing::Test {
 protected:
  // The file must exist before CreateForms, which reads it; with no Settings no file is written.
  void Create(const std::string& Settings = {}) {
    if (!Settings.empty()) {
      FDir.WriteSettings(Settings);
    }
    CreateForms();
  }
  // Runs after each test and before FDir is destroyed, so the forms go before their directory. The
  // centring test also destroys its forms, so this second call in a row must be harmless.
  void TearDown() override { DestroyForms(); }

  TWorkingDir FDir;
};

QPoint ScreenCentreFor(QSize Size) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return {(screen.width() - Size.width()) / 2, (screen.height() - Size.height()) / 2};
}

TEST_F(FormsTest, WindowsAreCreatedInOrderAndOwnedByTheMainWindow) {
  Create();
  // Asserted rather than expected, since every later line dereferences FrmMain.
  ASSERT_NE(FrmMain, nullptr);
  EXPECT_EQ(FrmMain->parentWidget(), nullptr);
  // Children keep their creation order.
  QList<QWidget*> owned;
  for (QObject* child : FrmMain->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && widget->isWindow()) {
      owned << widget;
    }
  }
  EXPECT_EQ(owned, (QList<QWidget*>{FrmCntrl, FrmTimeSpin, Frmdentaku}));
}

TEST_F(FormsTest, WindowsHaveTheirCaptionsFramesAndSizes) {
  Create();
  struct TWindowCase {
    QWidget* Window;
    QString Caption;
    Qt::WindowType Type;
    bool Frameless;
    bool CloseBox;
    QSize Size;
  };
  // FrmTimeSpin has no row, so only three windows are checked here.
  const TWindowCase cases[] = {
      {FrmMain, QStringLiteral("Tavendry"), Qt::Window, false, true, TFrmMain::kOuterSize},
      {FrmCntrl, QStringLiteral("Tavendry control panel"), Qt::Tool, true, false, QSize(285, 380)},
      {Frmdentaku, QStringLiteral("時間電卓"), Qt::Tool, false, true, QSize(1117, 569)},
  };
  for (const TWindowCase& c : cases) {
    SCOPED_TRACE(c.Caption.toStdString());
    const Qt::WindowFlags flags = c.Window->windowFlags();
    EXPECT_EQ(c.Window->windowTitle(), c.Caption);
    EXPECT_EQ(flags & Qt::WindowType_Mask, c.Type);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(bool(flags & Qt::FramelessWindowHint), c.Frameless);
    // Reached only by framed tool windows: FrmCntrl is frameless and FrmMain is a plain Window.
    if (c.Type == Qt::Tool && !c.Frameless) {
      EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
      EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.CloseBox);
      EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
      // This sits inside the branch, so the fixed size is checked for Frmdentaku alone.
      EXPECT_EQ(c.Window->minimumSize(), c.Window->maximumSize());  // not resizable
    }
    EXPECT_EQ(c.Window->size(), c.Size);
  }
  EXPECT_EQ(FrmCntrl->palette().color(QPalette::Window), QColor(43, 45, 43));
}

TEST_F(FormsTest, WithoutSettingsFileEverythingTakesItsDefault) {
  Create();
  EXPECT_EQ(FrmMain->pos(), ScreenCentreFor(TFrmMain::kOuterSize));
  EXPECT_EQ(FrmCntrl->pos(), QPoint(0, 0));
  EXPECT_EQ(FrmTimeSpin->pos(), QPoint(0, 0));
  EXPECT_EQ(Frmdentaku->pos(), QPoint(0, 0));
  EXPECT_EQ(FrmCntrl->StartLevel(), -60);
  EXPECT_EQ(FrmCntrl->InputDevNo(), 0);
  EXPECT_EQ(FrmCntrl->Context(), 0);
}

TEST_F(FormsTest, EachWindowIsPlacedFromItsOwnKeys) {
  // Both 0x64 and $64 parse as 100, and negative places stand. 12abc is no number, so Frmdentaku's
  // left alone falls back to 0 beside its top of 300. The lowercase [main] inputdevno still sets
  // the device.
  Create(
      "[WATCH]\nFormCntLeft=0x64\nFormCntTop=$64\nFormTimeEdtLeft=-20\nFormTimeEdtTop=-7\n"
      "FormDentLeft=12abc\nFormDentTop=300\n[TRIGGER]\nStartLevel=-35\n[main]\ninputdevno=2\n");
  EXPECT_EQ(FrmCntrl->pos(), QPoint(100, 100));
  EXPECT_EQ(FrmTimeSpin->pos(), QPoint(-20, -7));
  EXPECT_EQ(Frmdentaku->pos(), QPoint(0, 300));
  EXPECT_EQ(FrmCntrl->StartLevel(), -35);
  EXPECT_EQ(FrmCntrl->InputDevNo(), 2);
}

// A file from a desk with more or larger monitors: every window opens where it would without one.
TEST_F(FormsTest, WindowsPlacedOffEveryScreenTakeTheirDefaultPlace) {
  // The panel's valid top of 100 does not save it: its x of 40000 is off screen, so the whole
  // place resets.
  Create(
      "[WATCH]\nFormMainLeft=2147483647\nFormMainTop=2147483647\nFormCntLeft=40000\nFormCntTop=100\n"
      "FormTimeEdtLeft=5000\nFormTimeEdtTop=4000\nFormDentLeft=-3000\nFormDentTop=0\n");
  EXPECT_EQ(FrmMain->pos(), ScreenCentreFor(TFrmMain::kOuterSize));
  EXPECT_EQ(FrmCntrl->pos(), QPoint(0, 0));
  EXPECT_EQ(FrmTimeSpin->pos(), QPoint(0, 0));
  EXPECT_EQ(Frmdentaku->pos(), QPoint(0, 0));
}

TEST_F(FormsTest, MainWindowOpensCentredUnlessBothKeysPlaceIt) {
  struct TCase {
    const char* Settings;
    QPoint Expected;
  };
  const QPoint centre = ScreenCentreFor(TFrmMain::kOuterSize);
  // FrmMain keeps a saved place only when both keys are present and numeric.
  const TCase cases[] = {
      {"[WATCH]\nFormMainLeft=40\nFormMainTop=50\n", QPoint(40, 50)},
      {"[WATCH]\nFormMainLeft=40\n", centre},
      {"[WATCH]\nFormMainLeft=40\nFormMainTop=x\n", centre},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Settings);
    Create(c.Settings);
    EXPECT_EQ(FrmMain->pos(), c.Expected);
    // Destroyed before the next case recreates the forms from rewritten settings.
    DestroyForms();
  }
}

TEST_F(FormsTest, SettingsFileBesideTheExecutableIsNotRead) {
  const std::filesystem::path beside =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "Fennimark.ini";
  // Absence is asserted first, so the test never overwrites and then removes a file that was
  // already there.
  ASSERT_FALSE(std::filesystem::exists(beside));
  std::ofstream(beside) << "[WATCH]\nFormDentLeft=100\n[TRIGGER]\nSTARTLEVEL=-10\n";
  Create();
  std::filesystem::remove(beside);
  EXPECT_EQ(Frmdentaku->pos(), QPoint(0, 0));
  EXPECT_EQ(FrmCntrl->StartLevel(), -60);
}

TEST_F(FormsTest, SettingsFileIsNeverWritten) {
  const std::string settings = "[WATCH]\r\nFormCntLeft=5\r\n; a comment\r\n[Main]\r\nInputDevNo=1\r\n";
  FDir.WriteSettings(settings);
  const auto path = FDir.Path() / "Fennimark.ini";
  const auto written = std::filesystem::last_write_time(path);
  // Creates, shows, processes events, closes and destroys, so a save at any of these steps lands
  // before the read-back.
  Create();
  ShowForms();
  QCoreApplication::processEvents();
  FrmMain->close();
  DestroyForms();
  // Binary mode keeps the CRLF for an exact compare, and the write time catches an identical
  // rewrite.
  std::ifstream file(path, std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, settings);
  EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

// The tools exist, placed, from the start; their controls (and the fonts they measure) come with their
// first preset or showing, complete.
TEST_F(FormsTest, ToolsMakeTheirControlsWhenFirstNeeded) {
  Create("[WATCH]\nFormTimeEdtLeft=30\nFormTimeEdtTop=40\nFormDentLeft=50\nFormDentTop=60\n");
  EXPECT_TRUE(FrmTimeSpin->findChildren<QWidget*>().isEmpty());
  EXPECT_TRUE(Frmdentaku->findChildren<QWidget*>().isEmpty());
  // Before its controls exist, the calculator already reports its seconds page as not shown.
  EXPECT_FALSE(Frmdentaku->SecondsPageShown());

  // Showing the editor builds its controls with a zero display and keeps the place read from
  // settings.
  FrmTimeSpin->show();
  EXPECT_FALSE(FrmTimeSpin->findChildren<QWidget*>().isEmpty());
  EXPECT_EQ(FrmTimeSpin->DisplayText(), QStringLiteral("00:00:00"));
  EXPECT_EQ(FrmTimeSpin->pos(), QPoint(30, 40));
  FrmTimeSpin->close();

  // The calculator's first showing builds its list view, visible, with the time display and the
  // answer both at zero.
  Frmdentaku->show();
  const auto* list = Frmdentaku->findChild<QAbstractItemView*>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  EXPECT_FALSE(Frmdentaku->SecondsPageShown());
  EXPECT_EQ(Frmdentaku->TimeDisplayText(), QStringLiteral("00:00:00"));
  EXPECT_EQ(Frmdentaku->Answer().Text, QStringLiteral("00:00:00"));
  EXPECT_EQ(Frmdentaku->pos(), QPoint(50, 60));
  Frmdentaku->close();
}

TEST_F(FormsTest, ClockStateStartsAtZeroWithTheClockTicking) {
  Create();
  // Every field starts at 0. The clock timer runs at interval 15, while the stopwatch timer waits
  // with its interval already at 100.
  const TClockState& state = FrmMain->State();
  EXPECT_EQ(state.FLastSec, 0);
  EXPECT_EQ(state.FCountDir, 0);
  EXPECT_EQ(state.FTimerMs, 0);
  EXPECT_EQ(state.FLastStopWSec, 0);
  EXPECT_EQ(state.FLastStopWTenth, 0);
  EXPECT_EQ(state.FRemMode, 0);
  EXPECT_EQ(state.FTargetMs, 0);
  EXPECT_EQ(state.FNowMs, 0);
  EXPECT_TRUE(FrmMain->ClockTimer->Enabled());
  EXPECT_EQ(FrmMain->ClockTimer->Interval(), 15u);
  EXPECT_FALSE(FrmMain->StopWTimer->Enabled());
  EXPECT_EQ(FrmMain->StopWTimer->Interval(), 100u);
}

// The first frame already shows the face and the time of day: no frame of placeholders before the first tick.
TEST_F(FormsTest, WindowsAreShownWithTheTimeOfDay) {
  Create();
  ShowForms();
  // The real clock is read, so the second is unknown; the face has drawn some second, and the
  // state records that same one.
  EXPECT_GE(FrmMain->FaceView()->ShownSecond(), 0);
  EXPECT_EQ(FrmMain->State().FLastSec, FrmMain->FaceView()->ShownSecond());
  EXPECT_TRUE(FrmMain->ClockTimer->Enabled());
}

TEST_F(FormsTest, ClosingTheMainWindowStopsTheClockAndAlwaysSucceeds) {
  Create();
  ShowForms();
  EXPECT_TRUE(FrmMain->close());
  EXPECT_FALSE(FrmMain->ClockTimer->Enabled());
  EXPECT_FALSE(FrmMain->isVisible());
}

}  // namespace
