// The floor for the processor-time figure: a Qt program whose only work is a 15 ms timer that does
// nothing, with one small label window on screen, as a clock would have.
//
//   bare_timer            the floor of clock mode
//   bare_timer tenths     also writes a tenths digit into a second label every 100 ms, as a running
//                         stopwatch must: the floor of timer mode
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstring>

int main(int argc, char* argv[]) {
  const bool tenths = argc > 1 && std::strcmp(argv[1], "tenths") == 0;
  QApplication application(argc, argv);
  QLabel label(QStringLiteral("bare 15 ms timer"));
  label.resize(300, 320);
  label.show();
  QLabel digit(&label);
  digit.setGeometry(200, 150, 30, 30);
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start(15);
  QTimer tenth;
  int count = 0;
  QObject::connect(&tenth, &QTimer::timeout, [&] { digit.setText(QString::number(++count % 10)); });
  if (tenths) {
    tenth.setTimerType(Qt::PreciseTimer);
    tenth.start(100);
  }
  return QApplication::exec();
}
