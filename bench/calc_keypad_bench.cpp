// How long a keypad change takes on a calculation list of 1,000 rows, from the key's click to the
// repainted list: the current row takes the new time, the whole list is recomputed, and the view paints
// what changed. Two cases: the last row current (one subtotal changes) and the first plus row current
// (every subtotal after it changes, so every visible line repaints).
//
//   calc_keypad_bench [PRESSES]   (on a display; scripts/with-xvfb.sh provides an X server)
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/Fonts.h"
#include "app/Forms.h"
#include "calculator/CalcListView.h"
#include "calculator/Dentaku.h"
#include "calculator/TimePage.h"
#include "platform/X11Transport.h"
#include "timeentry/TimeKeypad.h"
#include "widgets/TouchButton.h"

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

struct TFigures {
  double P50;
  double P99;
  double Max;
};

TFigures Measure(int Presses, TPaintWatch& Watch) {
  TTimeKeypad* keypad = Frmdentaku->cxTabSheet1->Keypad;
  std::vector<double> latencies;
  for (int i = 0; i < Presses; ++i) {
    TTouchButton* key = keypad->DigitKey(1 + i % 9);
    Idle(5);
    Watch.Painted = false;
    const auto start = std::chrono::steady_clock::now();
    key->click();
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
  std::sort(latencies.begin(), latencies.end());
  const auto at = [&](double q) {
    return latencies[static_cast<size_t>(q * static_cast<double>(latencies.size() - 1))];
  };
  return {at(0.5), at(0.99), latencies.back()};
}

}  // namespace

int main(int argc, char* argv[]) {
  const int presses = argc > 1 ? std::atoi(argv[1]) : 300;
  PreferSocketForX11Pixels();  // as the program starts
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  CreateForms();
  ShowForms();

  // The calculator shown without its modal loop, holding a start row and 999 plus rows.
  Frmdentaku->show();
  TCalculation& calc = Frmdentaku->Calculation();
  calc.SetCurrentRowTime(QStringLiteral("01:00:00"));
  for (int row = 1; row < kRows; ++row) {
    calc.CommitAndAdd(QString::asprintf("00:00:%.2d", row % 60), TCalcRowKind::Plus);
  }
  calc.CommitAndRecalc(QStringLiteral("00:00:01"));
  Idle(500);
  if (calc.List().RowCount() != kRows) {
    std::fprintf(stderr, "calc_keypad_bench: %d rows\n", calc.List().RowCount());
    return 1;
  }

  // The recomputation with its notifications, without the painting that follows.
  std::vector<double> walks;
  for (int i = 0; i < 200; ++i) {
    const auto start = std::chrono::steady_clock::now();
    calc.RecalcTotals();
    walks.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(walks.begin(), walks.end());
  Idle(200);
  TPaintWatch watch;
  Frmdentaku->EventTmGrid->viewport()->installEventFilter(&watch);
  const TFigures last = Measure(presses, watch);
  Frmdentaku->cxGrid4DLibCellClick(1, TCalcColumn::Time);  // the first plus row is edited from now on
  Idle(200);
  const TFigures first = Measure(presses, watch);
  Frmdentaku->hide();
  DestroyForms();

  std::printf("keypad change to repainted list, %d rows, %d presses each:\n", kRows, presses);
  std::printf("  last row current:  p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", last.P50, last.P99, last.Max);
  std::printf("  first plus row:    p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", first.P50, first.P99,
              first.Max);
  std::printf("  the recomputation alone, without painting: p50 %.2f ms\n", walks[walks.size() / 2]);
  return 0;
}
