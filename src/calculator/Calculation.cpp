/*
 * Drives the calculation list for the time calculator. Two free functions convert between
 * "HH:MM:SS" text and milliseconds, the latter with a sign. Each key action writes the current
 * row's time, recomputes every stored row's subtotal inside one list update, and adds, deletes or
 * clears rows. ShowAnswer keeps the total and its texts, then notifies OnTotals. Recalculating
 * walks the cursor to the last row, so actions that keep the user's place bracket it with Bookmark
 * and GotoBookmark.
 */
#include "calculator/Calculation.h"

#include <limits>

#include "core/TimeText.h"

namespace {

const QString kZeroTime = QStringLiteral("00:00:00");

}  // namespace

// Every keypad change reads every row: the program's own "HH:MM:SS" is read directly, anything else the
// long way, which also names a field that is no number.
int64_t TimeTextToMs(const QString& Text) {
  const auto twoDigits = [&Text](qsizetype at) {
    const char16_t tens = Text[at].unicode();
    const char16_t ones = Text[at + 1].unicode();
    // Gives -1 when either character is not a digit, which sends the text down the slow path
    // below.
    return tens >= u'0' && tens <= u'9' && ones >= u'0' && ones <= u'9' ? (tens - u'0') * 10 + (ones - u'0')
                                                                        : -1;
  };
  // "01:02:03" is read here; "1:2:3" or any other shape goes to ReadTimeText.
  if (Text.size() == 8 && Text[2] == QLatin1Char(':') && Text[5] == QLatin1Char(':')) {
    const int hours = twoDigits(0);
    const int minutes = twoDigits(3);
    const int seconds = twoDigits(6);
    if (hours >= 0 && minutes >= 0 && seconds >= 0) {
      return HmsToMs(hours, minutes, seconds);
    }
  }
  const THmsFields fields = ReadTimeText(Text);
  return HmsToMs(fields.Hours, fields.Minutes, fields.Seconds);
}

QString FormatSignedTime(int64_t Ms) {
  // The most negative value has no positive twin; a millisecond less is shown, far beyond any list.
  const int64_t magnitude = Ms >= 0                                     ? Ms
                            : Ms == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                                        : -Ms;
  const TSplitTime split = SplitMs(magnitude);
  const QString text = FormatHms(split.Hours, split.Minutes, split.Seconds);
  return Ms < 0 ? QLatin1Char('-') + text : text;
}

void TCalculation::AppendCalcRow(TCalcRowKind Kind) {
  // A start row has no sign or subtotal; plus and minus rows show a zero subtotal until
  // RecalcTotals fills it in.
  switch (Kind) {
    case TCalcRowKind::Start:
      FList.Append({kZeroTime, QString(), QString()});
      break;
    case TCalcRowKind::Plus:
      FList.Append({kZeroTime, QStringLiteral("(00:00:00)"), QStringLiteral("+")});
      break;
    case TCalcRowKind::Minus:
      FList.Append({kZeroTime, QStringLiteral("(00:00:00)"), QStringLiteral("-")});
      break;
  }
}

void TCalculation::RecalcTotals() {
  FList.BeginUpdate();
  // First stores any pending row, so the RowCount taken next includes it.
  FList.First();
  const int rows = FList.RowCount();
  int64_t total = 0;
  for (int i = 0; i < rows; ++i) {
    const TCalcRow& row = FList.Current();
    const int64_t value = TimeTextToMs(row.CalcTime);
    if (row.PlusMinus.isEmpty()) {
      // A start row resets the total to its own time. For a start row of 600000 ms, then +300000
      // and -120000, the subtotals are 900000 and 780000 ms.
      total = value;
    } else {
      total = row.PlusMinus == QLatin1String("+") ? total + value : total - value;
      const QString subTotal = QLatin1Char('(') + FormatSignedTime(total) + QLatin1Char(')');
      // Writing only on a difference keeps unchanged lines out of the change report.
      if (row.SubTotal != subTotal) {
        FList.SetSubTotal(subTotal);
      }
    }
    // On the last row Next stays put, so the loop ends with the cursor there.
    FList.Next();
  }
  FList.EndUpdate();
  ShowAnswer(total);
}

void TCalculation::ShowAnswer(int64_t TotalMs) {
  FTotalMs = TotalMs;
  FAnswerText = FormatSignedTime(TotalMs);
  // Integer division truncates toward zero: -1500 ms shows as -1 sec.
  FAnswerSecs = QStringLiteral("(%1 sec)").arg(TotalMs / 1000);
  if (OnTotals) {
    OnTotals();
  }
}

void TCalculation::SetCurrentRowTime(const QString& Text) {
  WriteTimeAndPost(Text);
  // Taken after the write, which may itself have created the row.
  const TCalcList::TBookmark mark = FList.Bookmark();
  RecalcTotals();
  FList.GotoBookmark(mark);
}

void TCalculation::WriteTimeAndPost(const QString& Text) {
  FList.SetCalcTime(Text);
}

void TCalculation::CommitAndAdd(const QString& Text, TCalcRowKind Kind) {
  WriteTimeAndPost(Text);
  RecalcTotals();
  // The new row is appended after the recalculation, so it stays pending and out of the totals
  // until it is stored.
  AppendCalcRow(Kind);
}

void TCalculation::CommitAndRecalc(const QString& Text) {
  WriteTimeAndPost(Text);
  RecalcTotals();
}

void TCalculation::DeleteRow() {
  // With only a pending row, RowCount is 0 and nothing is deleted.
  if (FList.RowCount() > 0) {
    FList.Delete();
    RecalcTotals();
  }
}

// A pending row goes as well: a fresh start row left pending would otherwise be stored beside the new one.
void TCalculation::ClearList() {
  while (FList.LineCount() > 0) {
    FList.First();
    FList.Delete();
  }
  AppendCalcRow(TCalcRowKind::Start);
  RecalcTotals();
}

std::optional<QString> TCalculation::CellClick(int Line, TCalcColumn Column) {
  if (Line < 0 || Line >= FList.LineCount()) {
    return std::nullopt;
  }
  FList.MoveTo(Line);
  switch (Column) {
    case TCalcColumn::PlusMinus: {
      const QString sign = FList.Current().PlusMinus;
      // A start row has no sign to flip.
      if (!sign.isEmpty()) {
        FList.SetPlusMinus(sign == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+"));
        const TCalcList::TBookmark mark = FList.Bookmark();
        RecalcTotals();
        FList.GotoBookmark(mark);
      }
      return std::nullopt;
    }
    case TCalcColumn::Time: {
      const TCalcList::TBookmark mark = FList.Bookmark();
      RecalcTotals();
      FList.GotoBookmark(mark);
      // The clicked row's time, read after the cursor is back on that row.
      return FList.Current().CalcTime;
    }
    case TCalcColumn::SubTotal:
      break;
  }
  return std::nullopt;
}

bool TCalculation::StartOnOpening() {
  // A single line, whatever it holds, is replaced by a fresh start row; a longer list is kept and
  // false is returned.
  if (FList.LineCount() == 1) {
    FList.First();
    FList.Delete();
  }
  if (FList.LineCount() == 0) {
    AppendCalcRow(TCalcRowKind::Start);
    ShowAnswer(0);  // the fresh row's, not the answer of the list it replaced
    return true;
  }
  return false;
}

void TCalculation::TrimOnClosing() {
  // Last stores any pending row; a trailing row still at zero is then dropped, and the cursor
  // check covers an empty list.
  FList.Last();
  if (FList.Cursor() >= 0 && FList.Current().CalcTime == kZeroTime) {
    FList.Delete();
  }
}
