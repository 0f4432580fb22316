/*
 * Runs actions so that a std::exception ends only that action: its text goes first to the newest
 * live failure listener, then to the error report. Listeners stack through FOuter, so they must be
 * destroyed in reverse order of creation.
 */
#include "core/ActionGuard.h"

#include <exception>

#include "core/StandardError.h"

namespace {

TActionErrorReport& Report() {
  // Until the program puts its error box in place (or a test its recorder): standard error.
  static TActionErrorReport report = SayOnStandardError;
  return report;
}

TActionFailureListener*& Listener() {
  static TActionFailureListener* listener = nullptr;
  return listener;
}

}  // namespace

TActionFailureListener::TActionFailureListener(TActionErrorReport OnFailure)
    : FOnFailure(std::move(OnFailure)), FOuter(std::exchange(Listener(), this)) {
}

TActionFailureListener::~TActionFailureListener() {
  Listener() = FOuter;
}

void RunAction(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const std::exception& error) {
    const QString message = QString::fromStdString(error.what());
    if (Listener() != nullptr) {
      Listener()->FOnFailure(message);
    }
    Report()(message);
  }
}

// Swaps in the new report and returns the old one, so that a caller can put it back.
TActionErrorReport SetActionErrorReport(TActionErrorReport Report) {
  return std::exchange(::Report(), std::move(Report));
}
