#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "calculator/CalcList.h"

// Milliseconds of an "HH:MM:SS" text, fields at face value (00:90:00 is 5,400,000). Throws EConvertError
// for a field that is no integer.
int64_t TimeTextToMs(const QString& Text);

// "%.2d:%.2d:%.2d" of the magnitude, "-" in front of a negative value; hours are not reduced modulo 24
// and the whole 64-bit value is shown (596:31:24 and beyond read as what they are).
QString FormatSignedTime(int64_t Ms);

// The columns of the list, left to right.
enum class TCalcColumn { PlusMinus, Time, SubTotal };

// The kinds of row AppendCalcRow adds.
enum class TCalcRowKind { Start = 0, Plus = 1, Minus = 2 };

// The calculation: the list of signed times and its answer, with the operations that the calculator's
// buttons and list clicks run. No window: the calculator window binds its controls to it.
//
// After every change the whole list is recomputed: each signed row's subtotal is the running total after
// it, a start row replaces the running total, and the answer is the total of the list.
class TCalculation {
 public:
  TCalcList& List() { return FList; }
  const TCalcList& List() const { return FList; }

  // The answer of the last recomputation.
  int64_t TotalMs() const { return FTotalMs; }
  const QString& AnswerText() const { return FAnswerText; }         // "00:00:00", "-00:01:30"
  const QString& AnswerSecondsText() const { return FAnswerSecs; }  // "(0 sec)", "(-90 sec)"
  // Told after each recomputation, when the three answers above have changed together.
  std::function<void()> OnTotals;

  // A pending row at the end, current: a start row 00:00:00, or a plus or minus row 00:00:00 whose
  // subtotal reads (00:00:00) until the next recomputation.
  void AppendCalcRow(TCalcRowKind Kind);
  // Walks the list from the first row, writing every signed row's subtotal, and sets the answer. The list
  // is told of the changes once. Afterwards the last row is current.
  void RecalcTotals();
  // Writes the current row's time (creating a start row on an empty list), recomputes, and keeps the same
  // row current.
  void SetCurrentRowTime(const QString& Text);

  // "+" and "-": the current row takes the time, the list is recomputed, and a row of the sign pressed is
  // added for the value typed next.
  void CommitAndAdd(const QString& Text, TCalcRowKind Kind);
  // "=" of the time page: the current row takes the time, then the list is recomputed.
  void CommitAndRecalc(const QString& Text);
  // Delete row: the current row goes (a pending row is discarded instead) and the list is recomputed;
  // nothing happens while no row is stored.
  void DeleteRow();
  // Clear list: every row goes, a fresh start row is added and stored by the recomputation.
  void ClearList();
  // A click on a cell; its line becomes current first. A sign cell flips a signed row's sign and
  // recomputes; a time cell recomputes and returns the row's time, which the time page then edits; a
  // subtotal cell does nothing.
  std::optional<QString> CellClick(int Line, TCalcColumn Column);

  // At the window's opening: a list of exactly one row is replaced by a fresh pending start row, and the
  // answer is that row's, 00:00:00. Returns whether the list was started afresh (the time display is then
  // reset).
  bool StartOnOpening();
  // At the window's closing: the last row is stored and goes if its time is 00:00:00.
  void TrimOnClosing();

 private:
  void WriteTimeAndPost(const QString& Text);
  // Sets the three answers to a total and tells OnTotals.
  void ShowAnswer(int64_t TotalMs);

  TCalcList FList;
  int64_t FTotalMs = 0;
  QString FAnswerText = QStringLiteral("00:00:00");
  QString FAnswerSecs = QStringLiteral("(0 sec)");
};
