// The floor for the processor-time figure: a Qt program whose only work is a 15 ms timer that does
// nothing, with one small label window on screen, as a clock would have.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QLabel label(QStringLiteral("bare 15 ms timer"));
  label.resize(300, 320);
  label.show();
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start(15);
  return QApplication::exec();
}
