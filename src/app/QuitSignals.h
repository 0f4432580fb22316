#pragma once

#include <QObject>

#include <functional>

class TDescriptorWatch;

// SIGINT, SIGTERM and SIGHUP (a terminal's Ctrl+C, a desktop that logs out, a closed terminal) end the
// program as its close box does, so that its hot keys are freed and its socket and lock removed: the
// signal handler only writes a byte into a pipe, and the event loop, reading it, calls OnSignal. One
// at a time; a signal that was ignored when the program started (nohup) stays ignored; where there are
// no such signals, it does nothing.
class TQuitSignals final : public QObject {
 public:
  explicit TQuitSignals(std::function<void()> OnSignal);
  ~TQuitSignals() override;
  TQuitSignals(const TQuitSignals&) = delete;
  TQuitSignals& operator=(const TQuitSignals&) = delete;

 private:
  void Receive();

  std::function<void()> FOnSignal;
  TDescriptorWatch* FWatch = nullptr;
};
