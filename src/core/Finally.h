#pragma once

#include <utility>

// Runs its action when the scope ends, also when the scope is left by an exception:
//   const TFinally restore([&] { Context = saved; });
template <class TAction>
class TFinally {
 public:
  explicit TFinally(TAction Action) : FAction(std::move(Action)) {}
  ~TFinally() { FAction(); }
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;

 private:
  TAction FAction;
};
