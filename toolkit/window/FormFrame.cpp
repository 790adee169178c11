#include "toolkit/window/FormFrame.h"

#include "toolkit/controls/AccessibleRoles.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/Controls.h"
#include "toolkit/window/X11Hints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>

namespace toolkit {

namespace {
// Frame extents the window manager reported last.
QMargins g_lastKnownMargins;
}  // namespace

FormFrame::FormFrame(FrameOwner &owner, Qt::WindowFlags flags, bool dialogFrame)
    : QWidget(nullptr, flags), owner_(owner) {
  setAccessibleRole(this, dialogFrame ? QAccessible::Dialog : QAccessible::Window);
  // Queued: the frame is read once Qt has taken the change in.
  connect(new x11::FrameWatch(this), &x11::FrameWatch::changed, this, &FormFrame::noteMargins,
          Qt::QueuedConnection);
}

QMargins FormFrame::margins() const {
  const QMargins measured = measuredMargins();
  return measured.isNull() ? g_lastKnownMargins : measured;
}

QMargins FormFrame::measuredMargins() const {
  if (!isVisible() || !windowHandle()) return {};
  return x11::frameExtents(this).value_or(windowHandle()->frameMargins());
}

void FormFrame::askFrameToCome() {
  if (g_lastKnownMargins.isNull()) x11::askFrameToCome();
}

void FormFrame::takeFrameToCome() {
  if (!g_lastKnownMargins.isNull()) return;
  if (const auto toCome = x11::frameToCome()) g_lastKnownMargins = *toCome;
}

void FormFrame::closeEvent(QCloseEvent *event) {
  if (owner_.frameCloseRequested()) return event->accept();
  // Unloading deletes this frame later; the close itself must not hide it twice.
  event->ignore();
}

void FormFrame::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  noteMargins();
}

void FormFrame::moveEvent(QMoveEvent *event) {
  QWidget::moveEvent(event);
  noteMargins();
}

void FormFrame::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  noteMargins();
}

void FormFrame::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) owner_.frameHidden(this);
}

void FormFrame::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) noteMargins();
}

void FormFrame::keyPressEvent(QKeyEvent *event) {
  if (desktopKey(event)) return;
  const int key = event->key();
  // The number pad's Enter comes with the keypad modifier; it is Enter all the same.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
    if (auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget()); focused && isAncestorOf(focused))
      return focused->click();
    if (CommandButton *button = owner_.defaultButton()) return button->press();
  } else if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (CommandButton *button = owner_.cancelButton()) return button->press();
  }
  QWidget::keyPressEvent(event);
}

bool FormFrame::desktopKey(const QKeyEvent *event) {
  if (event->key() != Qt::Key_F10) return false;
  if (event->modifiers() == Qt::ShiftModifier) {
    // The focused control's context menu, as the Menu key opens it (many keyboards lack one).
    QWidget *target = QApplication::focusWidget();
    if (!target || !isAncestorOf(target)) return false;
    const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &menu);
    return true;
  }
  auto *bar = qobject_cast<QMenuBar *>(layout() ? layout()->menuBar() : nullptr);
  if (event->modifiers() != Qt::NoModifier || !bar || !bar->isVisible()) return false;
  // The menu bar's keyboard mode, in and out again, as Qt's menu bar takes it from a lone Alt
  // pressed and released.
  QWidget *focused = QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget())
                         ? QApplication::focusWidget()
                         : this;
  QKeyEvent altOverride(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
  QKeyEvent altPressed(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QKeyEvent altReleased(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  for (QKeyEvent *alt : {&altOverride, &altPressed, &altReleased}) QCoreApplication::sendEvent(focused, alt);
  return true;
}

bool FormFrame::focusNextPrevChild(bool next) {
  const std::vector<QPointer<QWidget>> &stops = owner_.tabStops();
  QWidget *focused = QApplication::focusWidget();
  const auto n = std::ptrdiff_t(stops.size());
  // The stop that has the focus: itself, or a part of it (a combo box's text, a web page).
  std::ptrdiff_t at = -1;
  for (std::ptrdiff_t i = 0; i < n && at < 0; ++i)
    if (stops[std::size_t(i)] == focused) at = i;
  for (std::ptrdiff_t i = 0; i < n && at < 0 && focused; ++i)
    if (stops[std::size_t(i)] && stops[std::size_t(i)]->isAncestorOf(focused)) at = i;
  if (at < 0) return QWidget::focusNextPrevChild(next);
  for (std::ptrdiff_t step = 1; step < n; ++step) {
    QWidget *candidate = stops[std::size_t(((at + (next ? step : -step)) % n + n) % n)];
    if (!candidate || !candidate->isVisibleTo(this) || !candidate->isEnabled()) continue;
    const QWidget *taker = candidate;
    while (taker->focusProxy()) taker = taker->focusProxy();
    if (!(taker->focusPolicy() & Qt::TabFocus)) continue;
    candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return true;
}

void FormFrame::noteMargins() {
  const QMargins measured = measuredMargins();
  if (measured.isNull()) return;
  // Qt has yet to take in where the window manager put the window (the watch tells when it
  // has): worked out now, a move or resize would start from where Qt still has it.
  if (!x11::placeTakenIn(this)) return;
  g_lastKnownMargins = measured;
  const bool newNativeWindow = measuredWindow_ != winId();
  measuredWindow_ = winId();
  owner_.frameMeasured(newNativeWindow);
}

ClientArea::ClientArea(FrameOwner &owner, QWidget *parent) : QWidget(parent), owner_(owner) {}

void ClientArea::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const std::vector<Control *> &controls = owner_.controls();
  int top = 0;
  for (Control *control : controls) {
    QWidget *widget = control->widget();
    if (!widget || widget->parentWidget() != this || !widget->isVisibleTo(this)) continue;
    if (control->align() == Align::Top) {
      widget->setGeometry(0, top, width(), widget->height());
      top += widget->height();
    }
  }
  int bottom = height();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    QWidget *widget = (*it)->widget();
    if (!widget || widget->parentWidget() != this) continue;
    if ((*it)->align() == Align::Bottom) {
      bottom -= widget->height();
      widget->setGeometry(0, bottom, width(), widget->height());
    }
  }
  owner_.clientResized();
}

}  // namespace toolkit
