#include "toolkit/running/Busy.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <memory>
#include <vector>

namespace toolkit {

namespace {

struct Waits {
  int depth = 0;
  std::vector<std::atomic<bool> *> stops;  // of the work waited for that can stop
  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> afterwards;
};

Waits &waits() {
  static Waits w;
  return w;
}

}  // namespace

Busy::Busy() {
  ++waits().depth;
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

Busy::~Busy() {
  QApplication::restoreOverrideCursor();
  if (--waits().depth > 0) return;
  // Once the handler that waited has come back.
  for (auto &[context, then] : std::exchange(waits().afterwards, {}))
    if (context) QTimer::singleShot(0, context, std::move(then));
}

void Busy::letWindowsPaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

bool Busy::waiting() { return waits().depth > 0; }

void Busy::afterwards(QObject *context, std::function<void()> then) {
  if (!waiting()) return QTimer::singleShot(0, context, std::move(then));
  waits().afterwards.push_back({context, std::move(then)});
}

void Busy::stopWork() {
  for (std::atomic<bool> *stop : waits().stops) *stop = true;
}

namespace detail {

void waitAside(const std::function<void()> &job, std::atomic<bool> *stop) {
  const Busy busy;
  if (stop) waits().stops.push_back(stop);
  const auto forget = qScopeGuard([stop] {
    if (stop) std::erase(waits().stops, stop);
  });
  QEventLoop loop;
  bool finished = false;
  const std::unique_ptr<QThread> thread(QThread::create(job));
  // Queued: the quit arrives inside exec() even when the work ends first.
  QObject::connect(
      thread.get(), &QThread::finished, &loop,
      [&] {
        finished = true;
        loop.quit();
      },
      Qt::QueuedConnection);
  thread->start();
  // Until the work is done, even once the program is asked to end: the work may wait for
  // something only this thread does (Qt's picture allocation guard is set here).
  while (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
  thread->wait();
}

}  // namespace detail

}  // namespace toolkit
