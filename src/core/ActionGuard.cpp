#include "core/ActionGuard.h"

#include <cstdio>
#include <exception>

namespace {

// Until the program puts its error box in place (or a test its recorder): standard error.
void ToStandardError(const QString& Message) {
  std::fprintf(stderr, "tavendry: %s\n", qPrintable(Message));
}

TActionErrorReport& Report() {
  static TActionErrorReport report = ToStandardError;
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

TActionErrorReport SetActionErrorReport(TActionErrorReport Report) {
  return std::exchange(::Report(), std::move(Report));
}
