#pragma once
// Long work inside a handler without frozen windows: the work runs on a thread of its own, or
// in pieces, while the windows keep painting and show a busy cursor, but take no click or key
// (and requests to quit wait) until it is done: no second handler starts inside the first,
// and the handler's steps and results stay as they were.

#include <atomic>
#include <functional>
#include <future>
#include <type_traits>
#include <utility>

class QObject;

namespace toolkit {

// A handler waits for its work while one lives: the busy cursor shows.
class Busy {
 public:
  Busy();
  ~Busy();
  Busy(const Busy &) = delete;
  Busy &operator=(const Busy &) = delete;

  // Lets the windows paint and timers run; clicks and keys wait.
  static void letWindowsPaint();
  // Whether a handler waits now.
  static bool waiting();
  // Runs `then` (on the UI thread, from the event loop) once no handler waits any more.
  static void afterwards(QObject *context, std::function<void()> then);
  // Asks the work that handlers wait for to stop early, where it can (see runAside).
  static void stopWork();
};

namespace detail {
// Runs job on a new thread and returns once it has finished; Busy::stopWork() meanwhile sets
// *stop, when there is one.
void waitAside(const std::function<void()> &job, std::atomic<bool> *stop = nullptr);
}  // namespace detail

// Runs work on a thread of its own and returns its result, or throws what it threw. The
// work must not touch windows or controls.
template <class Work>
auto runAside(Work &&work) -> std::invoke_result_t<Work &> {
  std::packaged_task<std::invoke_result_t<Work &>()> task(std::forward<Work>(work));
  auto result = task.get_future();
  detail::waitAside([&task] { task(); });
  return result.get();
}

// The same for work that can stop early: it watches `stop`, which a request to quit sets, so
// that quitting does not wait for it.
template <class Work>
auto runAside(Work &&work, std::atomic<bool> &stop) -> std::invoke_result_t<Work &> {
  std::packaged_task<std::invoke_result_t<Work &>()> task(std::forward<Work>(work));
  auto result = task.get_future();
  detail::waitAside([&task] { task(); }, &stop);
  return result.get();
}

}  // namespace toolkit
