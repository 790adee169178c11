#include "toolkit/running/IdleWatch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace toolkit {

namespace {

enum class Input { None, Device, WindowPlace };

Input inputOf(const QObject *watched, const QEvent *event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::InputMethod:
    case QEvent::DragMove:
      return Input::Device;
    // A window the user drags or sizes through the window manager.
    case QEvent::Move:
    case QEvent::Resize:
      return watched->isWidgetType() && static_cast<const QWidget *>(watched)->isWindow() ? Input::WindowPlace
                                                                                          : Input::None;
    default:
      return Input::None;
  }
}

}  // namespace

IdleWatch::IdleWatch(std::chrono::milliseconds quiet, std::chrono::milliseconds untouched, QObject *parent)
    : QObject(parent), quiet_(quiet), untouched_(std::min(untouched, quiet)) {
  sinceInput_.start();
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &IdleWatch::check);
  qApp->installEventFilter(this);
}

IdleWatch::~IdleWatch() {
  if (qApp) qApp->removeEventFilter(this);
}

void IdleWatch::whenIdle(std::function<void()> idle) {
  idle_ = std::move(idle);
  timer_.start(0);
}

bool IdleWatch::userIsActing() {
  return QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
         QGuiApplication::mouseButtons() != Qt::NoButton;
}

bool IdleWatch::eventFilter(QObject *watched, QEvent *event) {
  const Input input = inputOf(watched, event);
  if (input == Input::None) return false;
  sinceInput_.start();
  // A window placed as it first shows is no user's doing; one the user drags counts from
  // the press on its frame, which the window manager keeps.
  if (input == Input::Device) touched_ = true;
  return false;
}

// Wakes once per quiet time at most: input only moves the clock, never the timer.
void IdleWatch::check() {
  if (!idle_) return;
  const auto quietFor = std::chrono::milliseconds(sinceInput_.elapsed());
  const auto needed = touched_ ? quiet_ : untouched_;
  if (quietFor < needed) return timer_.start(needed - quietFor);
  if (userIsActing()) return timer_.start(quiet_);
  std::function<void()> idle = std::move(idle_);
  idle_ = nullptr;
  idle();
}

}  // namespace toolkit
