// How long a keypad change takes on a calculation list of 1,000 rows, from the key's click to the
// repainted list: the current row takes the new time, the whole list is recomputed, and the view paints
// what changed. Two cases: the last row current (one subtotal changes) and the first plus row current
// (every subtotal after it changes, so every visible line repaints).
//
//   calc_keypad_bench [PRESSES]   (on a display; scripts/with-xvfb.sh provides an X server)
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Percentiles.h"
#include "app/Fonts.h"
#include "calculator/CalcListView.h"
#include "calculator/CalculatorWindow.h"
#include "platform/X11Transport.h"

namespace {

constexpr int kRows = 1000;

// Notes when the watched widget gets a paint event.
class TPaintWatch final : public QObject {
 public:
  bool Painted = false;
  bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) {
      Painted = true;
    }
    return false;
  }
};

void Idle(int ms) {
  QElapsedTimer idle;
  idle.start();
  while (idle.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
  }
}

TCalculatorKey Digit(int Value) {
  return static_cast<TCalculatorKey>(static_cast<int>(TCalculatorKey::Digit0) + Value);
}

// Types a number of seconds on the time page: its digits, shifted in from the right.
void TypeSeconds(TCalculatorWindow& Calculator, int Seconds) {
  for (const QChar digit : QString::number(Seconds)) {
    Calculator.PressKey(Digit(digit.digitValue()));
  }
}

TPercentiles Measure(TCalculatorWindow& Calculator, int Presses, TPaintWatch& Watch) {
  std::vector<double> latencies;
  for (int i = 0; i < Presses; ++i) {
    Idle(5);
    Watch.Painted = false;
    const auto start = std::chrono::steady_clock::now();
    Calculator.PressKey(Digit(1 + i % 9));
    QElapsedTimer timeout;
    timeout.start();
    while (!Watch.Painted && timeout.elapsed() < 2000) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    const auto end = std::chrono::steady_clock::now();
    if (!Watch.Painted) {
      std::fprintf(stderr, "calc_keypad_bench: press %d was not painted\n", i);
      std::exit(1);
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  return Percentiles(latencies);
}

}  // namespace

int main(int argc, char* argv[]) {
  const int presses = argc > 1 ? std::atoi(argv[1]) : 300;
  PreferSocketForX11Pixels();  // as the program starts
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  QWidget owner;
  owner.show();
  auto* calculator = new TCalculatorWindow(&owner);

  int status = 0;
  std::vector<double> walks;
  TPercentiles last{};
  TPercentiles first{};
  // Measured inside the calculator's modal loop, as a person works it.
  QTimer::singleShot(0, calculator, [&] {
    // A start row and 999 plus rows, typed on the time page: 00:00:01, 00:00:02, ...
    for (int row = 1; row < kRows; ++row) {
      TypeSeconds(*calculator, row % 60);
      calculator->PressKey(TCalculatorKey::Plus);
    }
    TypeSeconds(*calculator, 1);
    calculator->PressKey(TCalculatorKey::Equals);
    Idle(500);
    if (calculator->Calculation().List().RowCount() != kRows) {
      std::fprintf(stderr, "calc_keypad_bench: %d rows\n", calculator->Calculation().List().RowCount());
      status = 1;
      calculator->done(0);
      return;
    }

    // "=" alone: the recomputation with its notifications, without the painting that follows.
    for (int i = 0; i < 200; ++i) {
      const auto start = std::chrono::steady_clock::now();
      calculator->PressKey(TCalculatorKey::Equals);
      walks.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Idle(200);
    // The calculation list: the calculator's one table view.
    auto* view = dynamic_cast<TCalcListView*>(calculator->findChild<QTableView*>());
    TPaintWatch watch;
    view->viewport()->installEventFilter(&watch);
    last = Measure(*calculator, presses, watch);
    view->OnCellClick(1, TCalcColumn::Time);  // the first plus row is edited from now on
    Idle(200);
    first = Measure(*calculator, presses, watch);
    view->viewport()->removeEventFilter(&watch);
    calculator->done(0);
  });
  calculator->Calculate();
  if (status != 0) {
    return status;
  }

  std::printf("keypad change to repainted list, %d rows, %d presses each:\n", kRows, presses);
  std::printf("  last row current:  p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", last.P50, last.P99, last.Max);
  std::printf("  first plus row:    p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", first.P50, first.P99,
              first.Max);
  std::printf("  the recomputation alone (\"=\"), without painting: p50 %.2f ms\n", Percentile(walks, 0.5));
  return 0;
}
