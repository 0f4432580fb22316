// The floors of the whole-process figures: what a plain Qt program pays for the same visible work as the
// clock, written the obvious way. A 300 x 320 window shows a 260 x 260 picture (drawn once at start-up)
// with a time label over it; a 15 ms timer polls the time of day and rewrites the label when the second
// changes.
//
//   bare_timer                      the floor of clock mode
//   bare_timer tenths               also a 100 ms timer that rewrites a tenths label over the picture, as a
//                                   running stopwatch must: the floor of timer mode
//   bare_timer startup LAUNCH_NS    prints the ms from LAUNCH_NS (CLOCK_MONOTONIC, taken by the caller just
//                                   before starting this process) to the first painted picture with the time
//                                   of day over it, and the processor time spent until then; then exits
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QTime>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Processor time of this process so far, all threads.
int64_t ProcessCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

QPixmap Picture() {
  QPixmap picture(260, 260);
  picture.fill(Qt::black);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient dial(130, 130, 130);
  dial.setColorAt(0.0, QColor(40, 44, 50));
  dial.setColorAt(1.0, QColor(12, 13, 15));
  p.setPen(QPen(QColor(20, 120, 255), 14));
  p.setBrush(dial);
  p.drawEllipse(QRectF(8, 8, 244, 244));
  return picture;
}

// The time label that reports the first frame with the time of day (painted after the picture under it).
class TTimeLabel final : public QLabel {
 public:
  explicit TTimeLabel(QWidget* parent, int64_t launchNs) : QLabel(parent), FLaunchNs(launchNs) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    if (FLaunchNs != 0 && !text().isEmpty()) {
      std::printf("%.1f %.1f\n", static_cast<double>(MonotonicNs() - FLaunchNs) / 1e6,
                  static_cast<double>(ProcessCpuNs()) / 1e6);
      std::fflush(stdout);
      FLaunchNs = 0;
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
  }

 private:
  int64_t FLaunchNs;
};

void SetUpText(QLabel* label, const QRect& place, int pixels) {
  label->setGeometry(place);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(palette);
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool tenths = argc > 1 && std::strcmp(argv[1], "tenths") == 0;
  const bool startup = argc > 2 && std::strcmp(argv[1], "startup") == 0;
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("floor"));
  window.resize(300, 320);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, Qt::black);
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  auto* picture = new QLabel(&window);
  picture->setGeometry(10, 8, 260, 260);
  picture->setPixmap(Picture());
  QLabel* time = new TTimeLabel(picture, startup ? std::atoll(argv[2]) : 0);
  SetUpText(time, {47, 113, 166, 41}, 32);
  auto* digit = new QLabel(picture);
  SetUpText(digit, {190, 130, 20, 40}, 20);
  digit->setVisible(tenths);
  window.show();

  QTimer clock;
  clock.setTimerType(Qt::PreciseTimer);
  int lastSecond = -1;
  QObject::connect(&clock, &QTimer::timeout, [&] {
    const QTime now = QTime::currentTime();
    if (now.second() != lastSecond) {
      lastSecond = now.second();
      time->setText(now.toString(QStringLiteral("hh:mm:ss")));
    }
  });
  clock.start(15);
  QTimer tenth;
  int count = 0;
  QObject::connect(&tenth, &QTimer::timeout, [&] { digit->setText(QString::number(++count % 10)); });
  if (tenths) {
    tenth.setTimerType(Qt::PreciseTimer);
    tenth.start(100);
  }
  return QApplication::exec();
}
