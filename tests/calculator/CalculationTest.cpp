#include "calculator/Calculation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QtPrinters.h"
#include "calculator/SecondsEntry.h"
#include "core/TimeText.h"

namespace {

// The list as "sign time subtotal" lines, the pending one marked with a star, the current one with ">".
std::vector<std::string> Lines(const TCalcList& List) {
  std::vector<std::string> lines;
  for (int i = 0; i < List.LineCount(); ++i) {
    const TCalcRow& row = List.Line(i);
    std::string line = (i == List.Cursor() ? ">" : " ") + std::string(List.IsPendingLine(i) ? "*" : " ");
    line += (row.PlusMinus.isEmpty() ? " " : row.PlusMinus.toStdString()) + " " + row.CalcTime.toStdString();
    if (!row.SubTotal.isEmpty()) {
      line += " " + row.SubTotal.toStdString();
    }
    lines.push_back(line);
  }
  return lines;
}

// Records what a view would be told.
class TRecorder final : public TCalcListObserver {
 public:
  void LinesAboutToBeAdded(int First, int Last) override { Log("add", First, Last); }
  void LinesAdded() override {}
  void LinesAboutToBeRemoved(int First, int Last) override { Log("remove", First, Last); }
  void LinesRemoved() override {}
  void LinesChanged(int First, int Last) override { Log("change", First, Last); }
  void CursorMoved(int Line) override { Log("cursor", Line, Line); }
  std::vector<std::string> Events;

 private:
  void Log(const char* What, int First, int Last) {
    Events.push_back(std::string(What) + " " + std::to_string(First) +
                     (First == Last ? "" : "-" + std::to_string(Last)));
  }
};

TEST(CalculationTest, SignedTimeTextsAndTimeValues) {
  const std::pair<int64_t, const char*> formats[] = {
      {0, "00:00:00"},
      {5400000, "01:30:00"},
      {-90000, "-00:01:30"},
      {360000000, "100:00:00"},
      {362439000, "100:40:39"},
      {999, "00:00:00"},  // milliseconds are dropped
      // At 2^31 ms and beyond the whole value shows, not its wrapped low 32 bits.
      {2147483648LL, "596:31:23"},
      {6 * 362439000LL, "604:03:54"},
      {-2147483648LL - 1000, "-596:31:24"},
  };
  for (const auto& [ms, text] : formats) {
    EXPECT_EQ(FormatSignedTime(ms), QString::fromLatin1(text)) << ms;
  }
  EXPECT_EQ(FormatSignedTime(std::numeric_limits<int64_t>::min()).left(1), QStringLiteral("-"));

  const std::pair<const char*, int64_t> values[] = {
      {"00:00:00", 0}, {"00:90:00", 5400000}, {"99:99:99", 362439000}, {"27:46:39", 99999000}};
  for (const auto& [text, ms] : values) {
    EXPECT_EQ(TimeTextToMs(QString::fromLatin1(text)), ms) << text;
  }
  EXPECT_THROW(TimeTextToMs(QStringLiteral("100:40:39")), EConvertError);
}

TEST(CalculationTest, PendingRowIsShownButCountedOnlyOnceStored) {
  TCalcList list;
  TRecorder recorder;
  list.SetObserver(&recorder);
  list.Append({QStringLiteral("00:00:00"), QString(), QString()});
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(list.LineCount(), 1);
  EXPECT_TRUE(list.IsPendingLine(0));
  list.Append({QStringLiteral("00:00:00"), QStringLiteral("(00:00:00)"), QStringLiteral("+")});
  EXPECT_EQ(list.RowCount(), 1);  // the first is stored by the second append
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"    00:00:00", ">*+ 00:00:00 (00:00:00)"}));
  list.Delete();  // a pending row is discarded, the stored one becomes current
  EXPECT_EQ(Lines(list), (std::vector<std::string>{">   00:00:00"}));
  EXPECT_EQ(recorder.Events, (std::vector<std::string>{"add 0", "cursor 0", "change 0", "add 1", "cursor 1",
                                                       "remove 1", "cursor 0"}));

  // A write stores the pending row; moving the cursor does too.
  list.Append({QStringLiteral("00:00:00"), QString(), QStringLiteral("-")});
  list.SetCalcTime(QStringLiteral("00:00:05"));
  EXPECT_FALSE(list.Pending());
  list.Append({QStringLiteral("00:00:00"), QString(), QStringLiteral("+")});
  list.First();
  EXPECT_EQ(list.RowCount(), 3);
}

TEST(CalculationTest, DeleteRuleWriteToEmptyListAndBookmarks) {
  TCalcList list;
  for (const char* time : {"00:00:01", "00:00:02", "00:00:03"}) {
    list.Append({QString::fromLatin1(time), QString(), QStringLiteral("+")});
  }
  list.Post();
  list.MoveTo(1);
  const TCalcList::TBookmark second = list.Bookmark();
  list.MoveTo(0);
  list.Delete();  // the row after it becomes current
  EXPECT_EQ(list.Current().CalcTime, QStringLiteral("00:00:02"));
  list.Last();
  list.Delete();  // the last goes: the new last row is current
  EXPECT_EQ(list.Current().CalcTime, QStringLiteral("00:00:02"));
  list.GotoBookmark(second);
  EXPECT_EQ(list.Cursor(), 0);  // the remembered row, now on another line
  list.Delete();
  EXPECT_EQ(list.Cursor(), -1);
  list.Delete();  // nothing to delete
  list.SetCalcTime(QStringLiteral("00:00:07"));
  EXPECT_EQ(Lines(list), (std::vector<std::string>{">   00:00:07"}));  // a stored start row
}

TEST(CalculationTest, ChangesInsideAnUpdateAreToldOnceAtItsEnd) {
  TCalcList list;
  for (int i = 0; i < 4; ++i) {
    list.Append({QStringLiteral("00:00:00"), QString(), QStringLiteral("+")});
  }
  list.Post();
  TRecorder recorder;
  list.SetObserver(&recorder);
  list.BeginUpdate();
  list.MoveTo(1);
  list.SetSubTotal(QStringLiteral("(1)"));
  list.MoveTo(3);
  list.SetSubTotal(QStringLiteral("(3)"));
  list.MoveTo(2);
  EXPECT_TRUE(recorder.Events.empty());
  list.EndUpdate();
  EXPECT_EQ(recorder.Events, (std::vector<std::string>{"change 1-3", "cursor 2"}));
}

// The calculator's own words for an answer: "HH:MM:SS (N sec)".
std::string Answer(const TCalculation& Calc) {
  return (Calc.AnswerText() + QLatin1Char(' ') + Calc.AnswerSecondsText()).toStdString();
}

TEST(CalculationTest, SignPressedBelongsToTheValueTypedNext) {
  TCalculation calc;
  int totalsTold = 0;
  calc.OnTotals = [&] { ++totalsTold; };
  calc.AppendCalcRow(TCalcRowKind::Start);
  calc.SetCurrentRowTime(QStringLiteral("01:00:00"));
  calc.CommitAndAdd(QStringLiteral("01:00:00"), TCalcRowKind::Plus);
  // Not recomputed yet: the new row shows a zero subtotal.
  EXPECT_EQ(Lines(calc.List()), (std::vector<std::string>{"    01:00:00", ">*+ 00:00:00 (00:00:00)"}));
  calc.SetCurrentRowTime(QStringLiteral("00:30:00"));
  calc.CommitAndRecalc(QStringLiteral("00:30:00"));
  EXPECT_EQ(Lines(calc.List()), (std::vector<std::string>{"    01:00:00", "> + 00:30:00 (01:30:00)"}));
  EXPECT_EQ(Answer(calc), "01:30:00 (5400 sec)");
  EXPECT_EQ(calc.TotalMs(), 5400000);
  EXPECT_EQ(totalsTold, 4);

  // A sign flip recomputes at once and keeps the row current; a second flip undoes it.
  calc.List().First();
  EXPECT_EQ(calc.CellClick(1, TCalcColumn::PlusMinus), std::nullopt);
  EXPECT_EQ(Lines(calc.List()), (std::vector<std::string>{"    01:00:00", "> - 00:30:00 (00:30:00)"}));
  EXPECT_EQ(Answer(calc), "00:30:00 (1800 sec)");
  calc.CellClick(1, TCalcColumn::PlusMinus);
  EXPECT_EQ(Answer(calc), "01:30:00 (5400 sec)");
  // A start row has no sign to flip; a subtotal cell does nothing.
  calc.CellClick(0, TCalcColumn::PlusMinus);
  calc.CellClick(1, TCalcColumn::SubTotal);
  EXPECT_EQ(Lines(calc.List()), (std::vector<std::string>{"    01:00:00", "> + 00:30:00 (01:30:00)"}));
  // A time cell hands its row's time to the display and keeps that row current.
  EXPECT_EQ(calc.CellClick(0, TCalcColumn::Time), QStringLiteral("01:00:00"));
  EXPECT_EQ(calc.List().Cursor(), 0);
}

TEST(CalculationTest, NegativeAndLongTotalsAndStartRowsInTheMiddleOfAWalk) {
  struct TCase {
    std::vector<std::pair<const char*, const char*>> Rows;  // sign, time
    const char* Answer;
    const char* LastSubTotal;
  };
  const TCase cases[] = {
      {{{"", "00:00:00"}, {"-", "00:01:30"}}, "-00:01:30 (-90 sec)", "(-00:01:30)"},
      {{{"", "99:99:99"}}, "100:40:39 (362439 sec)", ""},
      // A negative running total of 100 hours or more keeps its closing parenthesis.
      {{{"", "00:00:00"}, {"-", "99:99:99"}}, "-100:40:39 (-362439 sec)", "(-100:40:39)"},
      {{{"", "99:99:99"},
        {"+", "99:99:99"},
        {"+", "99:99:99"},
        {"+", "99:99:99"},
        {"+", "99:99:99"},
        {"+", "99:99:99"}},
       "604:03:54 (2174634 sec)",
       "(604:03:54)"},
  };
  for (const TCase& c : cases) {
    TCalculation calc;
    for (const auto& [sign, time] : c.Rows) {
      calc.AppendCalcRow(*sign == '-'   ? TCalcRowKind::Minus
                         : *sign == '+' ? TCalcRowKind::Plus
                                        : TCalcRowKind::Start);
      calc.SetCurrentRowTime(QString::fromLatin1(time));
    }
    EXPECT_EQ(Answer(calc), c.Answer);
    EXPECT_EQ(calc.List().Line(calc.List().LineCount() - 1).SubTotal, QString::fromLatin1(c.LastSubTotal));
  }
}

TEST(CalculationTest, DeleteClearAndTheEmptyList) {
  TCalculation calc;
  calc.AppendCalcRow(TCalcRowKind::Start);
  calc.DeleteRow();  // only the pending start row: nothing happens
  EXPECT_EQ(calc.List().LineCount(), 1);
  calc.SetCurrentRowTime(QStringLiteral("01:00:00"));
  calc.CommitAndAdd(QStringLiteral("01:00:00"), TCalcRowKind::Minus);
  calc.SetCurrentRowTime(QStringLiteral("00:10:00"));
  calc.DeleteRow();
  calc.DeleteRow();
  EXPECT_EQ(calc.List().LineCount(), 0);
  EXPECT_EQ(Answer(calc), "00:00:00 (0 sec)");
  EXPECT_EQ(calc.TotalMs(), 0);
  calc.DeleteRow();                                    // an empty list is never deleted from
  calc.SetCurrentRowTime(QStringLiteral("00:00:42"));  // the next change makes a start row
  EXPECT_EQ(Lines(calc.List()), (std::vector<std::string>{">   00:00:42"}));
  EXPECT_EQ(Answer(calc), "00:00:42 (42 sec)");

  calc.CommitAndAdd(QStringLiteral("00:00:42"), TCalcRowKind::Plus);
  calc.ClearList();
  EXPECT_EQ(Lines(calc.List()), (std::vector<std::string>{">   00:00:00"}));  // stored
  EXPECT_EQ(Answer(calc), "00:00:00 (0 sec)");

  TCalculation opened;
  opened.StartOnOpening();  // only the pending start row: it is not stored beside the new one
  opened.ClearList();
  EXPECT_EQ(Lines(opened.List()), (std::vector<std::string>{">   00:00:00"}));
}

TEST(CalculationTest, OpeningAndClosingTrimTheList) {
  TCalculation calc;
  EXPECT_TRUE(calc.StartOnOpening());  // the first opening
  EXPECT_EQ(Lines(calc.List()), (std::vector<std::string>{">*  00:00:00"}));
  calc.TrimOnClosing();  // a zero last row goes
  EXPECT_EQ(calc.List().LineCount(), 0);
  calc.TrimOnClosing();  // an empty list is left alone

  calc.StartOnOpening();
  calc.SetCurrentRowTime(QStringLiteral("01:00:00"));
  calc.TrimOnClosing();
  EXPECT_EQ(Answer(calc), "01:00:00 (3600 sec)");
  int told = 0;
  calc.OnTotals = [&told] { ++told; };
  EXPECT_TRUE(calc.StartOnOpening());  // one row: started afresh, with the fresh row's answer
  EXPECT_EQ(Lines(calc.List()), (std::vector<std::string>{">*  00:00:00"}));
  EXPECT_EQ(Answer(calc), "00:00:00 (0 sec)");
  EXPECT_EQ(told, 1);
  calc.OnTotals = nullptr;

  calc.SetCurrentRowTime(QStringLiteral("01:00:00"));
  calc.CommitAndAdd(QStringLiteral("01:00:00"), TCalcRowKind::Plus);
  calc.SetCurrentRowTime(QStringLiteral("00:30:00"));
  calc.TrimOnClosing();
  EXPECT_FALSE(calc.StartOnOpening());  // two rows stay as they were
  EXPECT_EQ(Lines(calc.List()), (std::vector<std::string>{"    01:00:00", "> + 00:30:00 (01:30:00)"}));
}

TEST(CalculationTest, SecondsEntryTakesFiveDigitsWithoutLeadingZero) {
  struct TCase {
    const char* Shown;
    int Digit;
    std::optional<QString> Typed;
  };
  const TCase cases[] = {
      {"0", 9, QStringLiteral("9")},        {"9", 0, QStringLiteral("90")}, {"0", 0, QStringLiteral("0")},
      {"9999", 9, QStringLiteral("99999")}, {"99999", 1, std::nullopt},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TypeSecondsDigit(QString::fromLatin1(c.Shown), c.Digit), c.Typed) << c.Shown << " " << c.Digit;
  }
  EXPECT_EQ(SecondsAsTime(90), (TSecondsAsTime{"00", "01", "30"}));
  EXPECT_EQ(SecondsAsTime(99999), (TSecondsAsTime{"27", "46", "39"}));
  EXPECT_EQ(SecondsAsTime(0), (TSecondsAsTime{"00", "00", "00"}));
}

}  // namespace
