// storm_probe: the clock and its four windows as the entry makes them, with the real hot keys on the real X
// display, that answers what a person cannot read off the screen, for the key-storm test. Commands come on
// standard input, one a line, and each is answered by one line on standard output:
//   state       context=N tool=editor|calculator|none boxes=N start=0|1 stop=0|1 standby=0|1
//               timer_ms=N display=H:M:S|T matches=0|1 clock=H:M:S delivered=N contexts=C0,C1,C2,C3
//               calculator=seen|unseen
//   boxes       the texts of the open message boxes, joined by " | "
//   closeboxes  closes every open message box
//   quit        closes the main window: the program ends as when its close box is clicked
// "delivered" counts the presses (not the repeats) that the layer handed to the clock; "contexts" counts
// samples of the clock's input context (0 clock mode, 1 timer mode, 2 time editor, 3 calculator) taken
// every 5 ms, also inside the tools' modal loops.
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Application.h"
#include "app/Fonts.h"
#include "calculator/CalculatorWindow.h"
#include "clock/ClockWindow.h"
#include "control/ControlPanel.h"
#include "core/ClockModel.h"
#include "platform/X11Transport.h"
#include "platform/hotkeys/GlobalHotKeys.h"
#include "timeentry/TimeEditor.h"
#include "widgets/PictureButton.h"

namespace {

const QString kCalculatorTitle = QStringLiteral("時間電卓");

int64_t Delivered = 0;

// The system's hot keys, counting what they deliver.
class TCountingHotKeys final : public TGlobalHotKeys {
 public:
  TCountingHotKeys() : FKeys(CreateGlobalHotKeys()) {
    FKeys->OnHotKey = [this](int number) {
      ++Delivered;
      if (OnHotKey) {
        OnHotKey(number);
      }
    };
    FKeys->OnHotKeyRepeat = [this](int number) {
      if (OnHotKeyRepeat) {
        OnHotKeyRepeat(number);
      }
    };
  }
  bool Register(int Number, const THotKeyCombination& Combination) override {
    return FKeys->Register(Number, Combination);
  }
  void Unregister(int Number) override { FKeys->Unregister(Number); }
  bool HasKey(const THotKeyCombination& Combination) const override { return FKeys->HasKey(Combination); }

 private:
  std::unique_ptr<TGlobalHotKeys> FKeys;
};

QList<QMessageBox*> OpenBoxes() {
  QList<QMessageBox*> boxes;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
      boxes.append(box);
    }
  }
  return boxes;
}

// Whether the timer's display shows its value, to the tenth. The time editor's text is shown as typed, so
// "00:00:83" stands for 83 seconds: the fields are read for the value they give.
bool DisplayMatches(int64_t Ms, const QString& Hms, const QString& Tenth) {
  QString text = Hms;
  if (text.endsWith(u'.')) {
    text.chop(1);
  }
  const QStringList fields = text.split(u':');
  if (Ms < 0 || fields.size() != 3) {
    return false;
  }
  const int64_t shown =
      (fields[0].toLongLong() * 3600 + fields[1].toLongLong() * 60 + fields[2].toLongLong()) * 1000 +
      Tenth.toLongLong() * 100;
  return shown == Ms / 100 * 100;
}

QString LabelText(const QWidget& Window, const char* Name) {
  const auto* label = Window.findChild<QLabel*>(QLatin1String(Name));
  return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(Name));
}

bool KeyDown(const QWidget& Panel, const char* Name) {
  const auto* key = Panel.findChild<TPictureButton*>(QLatin1String(Name));
  return key != nullptr && key->Down();
}

class TProbe final : public QObject {
 public:
  explicit TProbe(TApplication& App) : FApp(App), FInput(STDIN_FILENO, QSocketNotifier::Read) {
    connect(&FInput, &QSocketNotifier::activated, this, [this] { ReadCommands(); });
    connect(&FSampler, &QTimer::timeout, this, [this] { Sample(); });
    FSampler.start(5);
  }

 private:
  void Sample() {
    ++FContexts[static_cast<size_t>(FApp.Model().Context())];
    for (QWidget* window : QApplication::topLevelWidgets()) {
      FCalculatorSeen = FCalculatorSeen || (window->isVisible() && window->windowTitle() == kCalculatorTitle);
    }
  }

  void ReadCommands() {
    char buffer[256];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
      FInput.setEnabled(false);
      return;
    }
    FPending.append(buffer, static_cast<size_t>(count));
    for (size_t end = FPending.find('\n'); end != std::string::npos; end = FPending.find('\n')) {
      const std::string command = FPending.substr(0, end);
      FPending.erase(0, end + 1);
      Answer(command);
    }
  }

  void Answer(const std::string& Command) {
    if (Command == "state") {
      const QString tool = FApp.Editor().isVisible()       ? QStringLiteral("editor")
                           : FApp.Calculator().isVisible() ? QStringLiteral("calculator")
                                                           : QStringLiteral("none");
      const QWidget& clock = FApp.ClockWindow();
      const QWidget& panel = FApp.Panel();
      const int64_t ms = FApp.Model().TimerMs();
      const QString hms = LabelText(clock, "TimerHms");
      const QString tenth = LabelText(clock, "TimerTenths");
      std::printf(
          "context=%d tool=%s boxes=%d start=%d stop=%d standby=%d timer_ms=%lld display=%s|%s matches=%d "
          "clock=%s delivered=%lld contexts=%lld,%lld,%lld,%lld calculator=%s\n",
          static_cast<int>(FApp.Model().Context()), qPrintable(tool), static_cast<int>(OpenBoxes().size()),
          KeyDown(panel, "StartKey"), KeyDown(panel, "StopKey"), KeyDown(panel, "StandbyKey"),
          static_cast<long long>(ms), qPrintable(hms), qPrintable(tenth), DisplayMatches(ms, hms, tenth),
          qPrintable(LabelText(clock, "TimeOfDay")), static_cast<long long>(Delivered),
          static_cast<long long>(FContexts[0]), static_cast<long long>(FContexts[1]),
          static_cast<long long>(FContexts[2]), static_cast<long long>(FContexts[3]),
          FCalculatorSeen ? "seen" : "unseen");
    } else if (Command == "boxes") {
      QStringList texts;
      for (const QMessageBox* box : OpenBoxes()) {
        texts.append(box->text());
      }
      std::printf("%s\n", qPrintable(texts.join(QStringLiteral(" | "))));
    } else if (Command == "closeboxes") {
      const QList<QMessageBox*> boxes = OpenBoxes();
      for (QMessageBox* box : boxes) {
        box->done(QMessageBox::Ok);
      }
      std::printf("closed %d\n", static_cast<int>(boxes.size()));
    } else if (Command == "quit") {
      std::printf("quitting\n");
      FApp.ClockWindow().close();
    } else {
      std::printf("unknown command\n");
    }
    std::fflush(stdout);
  }

  TApplication& FApp;
  QSocketNotifier FInput;
  QTimer FSampler;
  std::string FPending;
  std::array<int64_t, 4> FContexts{};
  bool FCalculatorSeen = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  PreferSocketForX11Pixels();  // as the program starts
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  SetGlobalHotKeysFactory([] { return std::make_unique<TCountingHotKeys>(); });
  TApplication clock;
  clock.Show();
  TProbe probe(clock);
  std::printf("ready\n");
  std::fflush(stdout);
  return QApplication::exec();
}
