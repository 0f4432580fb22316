/*
 * Checks TApplication as the program builds it. Each test gets a fresh working directory, may
 * write Fennimark.ini there, then builds the application through Create and inspects its windows,
 * settings, timers and first frame. Loops that build several applications reset FApp between
 * cases, so only one exists at a time.
 */
#include "app/Application.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

#include "AppFixture.h"
#include "FakeLocalClock.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "clock/FaceView.h"
#include "control/StandbyInput.h"
#include "timer/SVATimer.h"

namespace {

// The clock made as the program makes it, in a working directory of its own.
class ApplicationTest : public ::testing::Test {
 protected:
  // Settings are written before construction because the application reads them while it is built.
  // An empty Settings writes no file at all, which is how the default tests run without one.
  TApplication& Create(const std::string& Settings = {}) {
    if (!Settings.empty()) {
      FDir.WriteSettings(Settings);
    }
    FApp = std::make_unique<TApplication>();
    return *FApp;
  }

  // Declared before FApp, so it is destroyed last: the application goes first, then the old
  // working directory returns and the temporary one is removed.
  TWorkingDir FDir;
  std::unique_ptr<TApplication> FApp;
};

// Takes integer halves of the spare room: a 1920x1080 screen and a 400x300 window give (760, 390),
// and a window larger than the screen gets negative values.
QPoint ScreenCentreFor(QSize Size) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return {(screen.width() - Size.width()) / 2, (screen.height() - Size.height()) / 2};
}

TEST_F(ApplicationTest, WindowsAreCreatedInOrderAndOwnedByTheMainWindow) {
  TApplication& app = Create();
  EXPECT_EQ(app.ClockWindow().parentWidget(), nullptr);
  // Children keep their creation order.
  QList<QWidget*> owned;
  for (QObject* child : app.ClockWindow().children()) {
    // Keeps only child widgets that are windows themselves, so controls embedded in the clock
    // window stay out of the list.
    if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && widget->isWindow()) {
      owned << widget;
    }
  }
  EXPECT_EQ(owned, (QList<QWidget*>{&app.Panel(), &app.Editor(), &app.Calculator()}));
}

TEST_F(ApplicationTest, WindowsHaveTheirCaptionsFramesAndSizes) {
  TApplication& app = Create();
  struct TWindowCase {
    QWidget* Window;
    QString Caption;
    Qt::WindowType Type;
    bool Frameless;
    bool CloseBox;
    QSize Size;
  };
  const TWindowCase cases[] = {
      {&app.ClockWindow(), QStringLiteral("Tavendry"), Qt::Window, false, true, TClockWindow::kOuterSize},
      {&app.Panel(), QStringLiteral("Tavendry control panel"), Qt::Tool, true, false, QSize(285, 380)},
      {&app.Calculator(), QStringLiteral("時間電卓"), Qt::Tool, false, true, QSize(1117, 569)},
  };
  for (const TWindowCase& c : cases) {
    SCOPED_TRACE(c.Caption.toStdString());
    const Qt::WindowFlags flags = c.Window->windowFlags();
    EXPECT_EQ(c.Window->windowTitle(), c.Caption);
    EXPECT_EQ(flags & Qt::WindowType_Mask, c.Type);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(bool(flags & Qt::FramelessWindowHint), c.Frameless);
    // Only framed tool windows reach these checks: the panel is frameless and the clock window is
    // a plain Window, so both skip them.
    if (c.Type == Qt::Tool && !c.Frameless) {
      EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
      EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.CloseBox);
      EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }
    // None can be resized or maximised: what they show is drawn for their one size.
    EXPECT_EQ(c.Window->minimumSize(), c.Window->maximumSize());
    EXPECT_EQ(c.Window->size(), c.Size);
  }
  EXPECT_EQ(app.Panel().palette().color(QPalette::Window), QColor(43, 45, 43));
}

TEST_F(ApplicationTest, WithoutSettingsFileEverythingTakesItsDefault) {
  TApplication& app = Create();
  EXPECT_EQ(app.ClockWindow().pos(), ScreenCentreFor(TClockWindow::kOuterSize));
  EXPECT_EQ(app.Panel().pos(), QPoint(0, 0));
  EXPECT_EQ(app.Editor().pos(), QPoint(0, 0));
  EXPECT_EQ(app.Calculator().pos(), QPoint(0, 0));
  EXPECT_EQ(app.StandbyInput().StartLevel(), -60);
  EXPECT_EQ(app.StandbyInput().DeviceNumber(), 0);
  EXPECT_EQ(app.Model().Context(), TInputContext::ClockMode);
}

// Parsing is lenient: 0x64 and $64 both read as 100, negatives stand, and the lowercase [main] and
// inputdevno are still found. FormDentLeft=12abc is no number, so only that coordinate falls back
// to 0 while the top of 300 is kept.
TEST_F(ApplicationTest, EachWindowIsPlacedFromItsOwnKeys) {
  TApplication& app = Create(
      "[WATCH]\nFormCntLeft=0x64\nFormCntTop=$64\nFormTimeEdtLeft=-20\nFormTimeEdtTop=-7\n"
      "FormDentLeft=12abc\nFormDentTop=300\n[TRIGGER]\nStartLevel=-35\n[main]\ninputdevno=2\n");
  EXPECT_EQ(app.Panel().pos(), QPoint(100, 100));
  EXPECT_EQ(app.Editor().pos(), QPoint(-20, -7));
  EXPECT_EQ(app.Calculator().pos(), QPoint(0, 300));
  EXPECT_EQ(app.StandbyInput().StartLevel(), -35);
  EXPECT_EQ(app.StandbyInput().DeviceNumber(), 2);
}

// A file from a desk with more or larger monitors: every window opens where it would without one.
TEST_F(ApplicationTest, WindowsPlacedOffEveryScreenTakeTheirDefaultPlace) {
  // Relies on a screen smaller than these numbers. The panel's top of 100 is valid, yet its x of
  // 40000 sends the whole window to (0, 0).
  TApplication& app = Create(
      "[WATCH]\nFormMainLeft=2147483647\nFormMainTop=2147483647\nFormCntLeft=40000\nFormCntTop=100\n"
      "FormTimeEdtLeft=5000\nFormTimeEdtTop=4000\nFormDentLeft=-3000\nFormDentTop=0\n");
  EXPECT_EQ(app.ClockWindow().pos(), ScreenCentreFor(TClockWindow::kOuterSize));
  EXPECT_EQ(app.Panel().pos(), QPoint(0, 0));
  EXPECT_EQ(app.Editor().pos(), QPoint(0, 0));
  EXPECT_EQ(app.Calculator().pos(), QPoint(0, 0));
}

TEST_F(ApplicationTest, MainWindowOpensCentredUnlessBothKeysPlaceIt) {
  struct TCase {
    const char* Settings;
    QPoint Expected;
  };
  const QPoint centre = ScreenCentreFor(TClockWindow::kOuterSize);
  // The clock window takes a saved place only when FormMainLeft and FormMainTop are both present
  // and numeric; otherwise a valid left is ignored too.
  const TCase cases[] = {
      {"[WATCH]\nFormMainLeft=40\nFormMainTop=50\n", QPoint(40, 50)},
      {"[WATCH]\nFormMainLeft=40\n", centre},
      {"[WATCH]\nFormMainLeft=40\nFormMainTop=x\n", centre},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Settings);
    EXPECT_EQ(Create(c.Settings).ClockWindow().pos(), c.Expected);
    FApp.reset();
  }
}

TEST_F(ApplicationTest, SettingsFileBesideTheExecutableIsNotRead) {
  const std::filesystem::path beside =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "Fennimark.ini";
  ASSERT_FALSE(std::filesystem::exists(beside));
  // The values differ from the defaults (100 against 0, -10 against -60), so reading this file
  // would fail the checks below.
  std::ofstream(beside) << "[WATCH]\nFormDentLeft=100\n[TRIGGER]\nSTARTLEVEL=-10\n";
  TApplication& app = Create();
  // Settings are read during construction, so the file can be removed before any check runs.
  std::filesystem::remove(beside);
  EXPECT_EQ(app.Calculator().pos(), QPoint(0, 0));
  EXPECT_EQ(app.StandbyInput().StartLevel(), -60);
}

TEST_F(ApplicationTest, SettingsFileIsNeverWritten) {
  const std::string settings = "[WATCH]\r\nFormCntLeft=5\r\n; a comment\r\n[Main]\r\nInputDevNo=1\r\n";
  FDir.WriteSettings(settings);
  const auto path = FDir.Path() / "Fennimark.ini";
  const auto written = std::filesystem::last_write_time(path);
  // Shows, handles queued events, closes and destroys the application, so a save at any of these
  // steps happens before the file is read back.
  Create().Show();
  QCoreApplication::processEvents();
  FApp->ClockWindow().close();
  FApp.reset();
  // Binary mode keeps the CRLF pairs for an exact compare, and the write time catches a rewrite
  // with identical content.
  std::ifstream file(path, std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, settings);
  EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

// The tools exist, placed, from the start; their controls (and the fonts they measure) come with their
// first showing, complete.
TEST_F(ApplicationTest, ToolsMakeTheirControlsWhenFirstShown) {
  TApplication& app =
      Create("[WATCH]\nFormTimeEdtLeft=30\nFormTimeEdtTop=40\nFormDentLeft=50\nFormDentTop=60\n");
  EXPECT_TRUE(app.Editor().findChildren<QWidget*>().isEmpty());
  EXPECT_TRUE(app.Calculator().findChildren<QWidget*>().isEmpty());

  // Showing the calculator builds its controls at the place read from settings. The editor, never
  // shown, stays without controls yet is already placed.
  app.Calculator().show();
  EXPECT_FALSE(app.Calculator().findChildren<QWidget*>().isEmpty());
  EXPECT_EQ(app.Calculator().pos(), QPoint(50, 60));
  app.Calculator().close();
  EXPECT_TRUE(app.Editor().findChildren<QWidget*>().isEmpty());
  EXPECT_EQ(app.Editor().pos(), QPoint(30, 40));
}

// The clock tick runs from the start; the stopwatch tick only while the timer runs.
TEST_F(ApplicationTest, StopwatchTicksWhileTheTimerRuns) {
  TApplication& app = Create();
  EXPECT_TRUE(app.ClockWindow().ClockTimer().Enabled());
  EXPECT_EQ(app.ClockWindow().ClockTimer().Interval(), 15u);
  const TSVATimer& stopwatch = app.ClockWindow().StopwatchTimer();
  EXPECT_FALSE(stopwatch.Enabled());
  // Only after switching to timer mode and starting does the stopwatch tick run, at interval 100.
  app.Operations().Run(TOperation::ToTimerMode);
  app.Operations().Run(TOperation::Start);
  EXPECT_TRUE(stopwatch.Enabled());
  EXPECT_EQ(stopwatch.Interval(), 100u);
  app.Operations().Run(TOperation::Stop);
  EXPECT_FALSE(stopwatch.Enabled());
}

// The first frame already shows the face and the time of day, whatever second the clock starts in:
// no frame of placeholders before the first tick.
TEST_F(ApplicationTest, WindowsAreShownWithTheTimeOfDay) {
  // 0 and 59 are the edges of a minute; each case builds a new application with its own fake
  // clock.
  for (const int second : {0, 1, 59}) {
    SCOPED_TRACE(second);
    TApplication& app = Create();
    TFakeLocalClock clock;
    clock.SetTime(9, 8, second);
    // Installed before Show, so the first frame already reads it; second 1 shows as 09:08:01.
    app.ClockWindow().SetLocalClock(clock);
    app.Show();
    EXPECT_EQ(app.ClockWindow().FaceView()->ShownSecond(), second);
    EXPECT_EQ(LabelText(app.ClockWindow(), "TimeOfDay"), QString::asprintf("09:08:%02d", second));
    EXPECT_TRUE(app.ClockWindow().ClockTimer().Enabled());
    FApp.reset();
  }
}

TEST_F(ApplicationTest, ClosingTheMainWindowStopsTheClockAndAlwaysSucceeds) {
  TApplication& app = Create();
  app.Show();
  EXPECT_TRUE(app.ClockWindow().close());
  EXPECT_FALSE(app.ClockWindow().ClockTimer().Enabled());
  EXPECT_FALSE(app.ClockWindow().isVisible());
}

}  // namespace
