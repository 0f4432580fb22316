#pragma once

#include <QString>

#include <functional>

// Button clicks and hot keys run their actions through RunAction, as the toolkit runs a click: a failure
// (a std::exception) ends the action where it happened, whatever the action wrote before stays, and the
// failure's text goes to the error report (the program's error box). The program goes on.
void RunAction(const std::function<void()>& Action);

// Where RunAction sends a failure's text: standard error until the program sets its error box; tests
// record the text instead. Returns the report that was in place.
using TActionErrorReport = std::function<void(const QString& Message)>;
TActionErrorReport SetActionErrorReport(TActionErrorReport Report);

// While one lives, a failure that RunAction catches is handed to it as well, before the report: the
// newest listener alone hears it. A command from outside answers its sender with the failure's text so.
class TActionFailureListener {
 public:
  explicit TActionFailureListener(TActionErrorReport OnFailure);
  ~TActionFailureListener();
  TActionFailureListener(const TActionFailureListener&) = delete;
  TActionFailureListener& operator=(const TActionFailureListener&) = delete;

 private:
  friend void RunAction(const std::function<void()>& Action);
  TActionErrorReport FOnFailure;
  TActionFailureListener* FOuter;
};
