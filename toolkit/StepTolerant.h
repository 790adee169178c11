#pragma once
// Runs statements so that a failing one is skipped and the next one still runs;
// remembers the number of the last failure (0 for none).

#include "toolkit/Failure.h"

#include <utility>

namespace toolkit {

class StepTolerant {
 public:
  // Runs one step; returns whether it completed.
  template <class Fn>
  bool operator()(Fn &&step) {
    try {
      std::forward<Fn>(step)();
      return true;
    } catch (const Failure &failure) {
      lastError_ = failure.number();
      return false;
    }
  }

  int lastError() const noexcept { return lastError_; }

 private:
  int lastError_ = 0;
};

}  // namespace toolkit
