#include "toolkit/Window.h"

#include "toolkit/Colors.h"
#include "toolkit/Controls.h"
#include "toolkit/Failure.h"
#include "toolkit/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace toolkit {

namespace {

QList<Window *> &loadedWindows() {
  static QList<Window *> windows;
  return windows;
}

bool g_ended = false;
bool g_eventLoopRunning = false;
// Frame extents the window manager reported last; a good guess for a window not yet mapped.
QMargins g_lastKnownMargins;

}  // namespace

// The top-level widget of a loaded window: forwards close, resize and keys to its Window.
class FormFrame : public QWidget {
 public:
  FormFrame(Window &window, Qt::WindowFlags flags) : QWidget(nullptr, flags), window_(window) {}

 protected:
  void closeEvent(QCloseEvent *event) override {
    if (g_ended) return event->accept();
    // Unloading deletes this frame later; the close itself must not hide it twice.
    event->ignore();
    window_.unload();
  }

  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    noteMargins();
  }

  void moveEvent(QMoveEvent *event) override {
    QWidget::moveEvent(event);
    noteMargins();
  }

  void showEvent(QShowEvent *event) override {
    QWidget::showEvent(event);
    noteMargins();
  }

  void hideEvent(QHideEvent *event) override {
    QWidget::hideEvent(event);
    // Unloading reports itself; this is for a plain hide.
    if (!event->spontaneous() && window_.frame_ == this) Q_EMIT window_.hiddenOrUnloaded();
  }

  void changeEvent(QEvent *event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) noteMargins();
  }

  // Enter presses the focused command button, else the default one; Esc the cancel one.
  void keyPressEvent(QKeyEvent *event) override {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
      if (auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
          focused && isAncestorOf(focused))
        return focused->click();
      if (CommandButton *button = window_.defaultButton()) return button->press();
    } else if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      if (CommandButton *button = window_.cancelButton()) return button->press();
    }
    QWidget::keyPressEvent(event);
  }

 private:
  void noteMargins() {
    if (!isVisible() || !windowHandle()) return;
    const QMargins margins = windowHandle()->frameMargins();
    if (margins.isNull()) return;
    g_lastKnownMargins = margins;
    // Framed means managed: now the window manager takes state requests. A native window
    // made anew (a web view switches the surface type) has lost them, so ask per window id.
    if (hintedWindow_ != winId()) {
      hintedWindow_ = winId();
      window_.keepOutOfTaskbar(true);
    }
    window_.onFrameMarginsKnown();
  }

  WId hintedWindow_ = 0;

  Window &window_;
};

// The client area: lays out top- and bottom-aligned controls at full width, then tells
// the window its size changed.
class ClientArea : public QWidget {
 public:
  ClientArea(Window &window, QWidget *parent) : QWidget(parent), window_(window) {}

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    int top = 0;
    int bottom = height();
    for (Control *control : window_.controls()) {
      QWidget *widget = control->widget();
      if (!widget || widget->parentWidget() != this || !widget->isVisibleTo(this)) continue;
      if (control->align() == Align::Top) {
        widget->setGeometry(0, top, width(), widget->height());
        top += widget->height();
      }
    }
    for (auto it = window_.controls().rbegin(); it != window_.controls().rend(); ++it) {
      QWidget *widget = (*it)->widget();
      if (!widget || widget->parentWidget() != this) continue;
      if ((*it)->align() == Align::Bottom) {
        bottom -= widget->height();
        widget->setGeometry(0, bottom, width(), widget->height());
      }
    }
    window_.onFrameResized();
  }

 private:
  Window &window_;
};

Window::Window(WindowLayout layout)
    : layout_(std::move(layout)),
      caption_(layout_.caption),
      tag_(layout_.tag),
      font_(std::make_shared<Font>(QApplication::font())) {
  if (!layout_.fontName.isEmpty()) font_->setName(layout_.fontName);
  if (layout_.fontSize > 0) font_->setSize(layout_.fontSize);
}

Window::~Window() {
  loadedWindows().removeAll(this);
  destroyFrame();
}

QString Window::caption() const { return caption_; }

void Window::setCaption(const QString &caption) {
  caption_ = caption;
  if (frame_) frame_->setWindowTitle(caption);
}

QWidget *Window::frame() const { return frame_; }
QWidget *Window::client() const { return client_; }

QMenuBar *Window::menuBar() {
  load();
  if (!menuBar_) {
    menuBar_ = new QMenuBar(frame_);
    menuBar_->setNativeMenuBar(false);
    frame_->layout()->setMenuBar(menuBar_);
  }
  return menuBar_;
}

void Window::load() {
  if (frame_ || g_ended) return;
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  // A fixed dialog frame is a dialog; any other window stays a normal one, so that its
  // minimise and maximise boxes show, and keeps out of the task bar by a window-manager hint.
  flags |= layout_.border == Border::FixedDialog ? Qt::Dialog : Qt::Window;
  if (layout_.minButton) flags |= Qt::WindowMinimizeButtonHint;
  if (layout_.maxButton) flags |= Qt::WindowMaximizeButtonHint;
  frame_ = new FormFrame(*this, flags);
  frame_->setAttribute(Qt::WA_DeleteOnClose, false);
  frame_->setWindowTitle(caption_);
  frame_->setObjectName(metaObject()->className());
  if (!layout_.fontName.isEmpty() || layout_.fontSize > 0) frame_->setFont(font_->toQFont());
  auto *box = new QVBoxLayout(frame_);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  client_ = new ClientArea(*this, frame_);
  box->addWidget(client_);
  if (layout_.backColor) {
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, toQColor(*layout_.backColor));
    client_->setPalette(palette);
    client_->setAutoFillBackground(true);
  }
  marginsKnown_ = false;
  setTwips_ = {};
  firstShowDone_ = false;
  requestedOuterPos_.reset();
  requestedOuterSize_.reset();
  requestedClientPos_.reset();

  loadedWindows().append(this);
  Layout layout(*this);
  createControls(layout);
  finishLayout();

  const QSize client(twipsToPixels(layout_.clientWidth), twipsToPixels(layout_.clientHeight));
  const int menuHeight = menuBar_ ? menuBar_->sizeHint().height() : 0;
  frame_->resize(client.width(), client.height() + menuHeight);
  if (layout_.border != Border::Sizable) frame_->setFixedSize(frame_->size());
  if (layout_.startPosition == StartPosition::Manual) {
    requestedClientPos_ = QPoint(twipsToPixels(layout_.left), twipsToPixels(layout_.top));
    applyRequestedGeometry();
  } else if (layout_.startPosition == StartPosition::CenterScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize outer = frame_->size() + outerExtra();
    requestedOuterPos_ = screen.center() - QPoint(outer.width() / 2, outer.height() / 2);
    applyRequestedGeometry();
  }
  Form_Load();
}

void Window::finishLayout() {
  std::vector<Control *> order = controls_;
  std::stable_sort(order.begin(), order.end(), [](Control *a, Control *b) {
    return a->tabIndex() < b->tabIndex();
  });
  // A label hands its access key to the next control in tab order that takes the focus.
  for (auto it = order.begin(); it != order.end(); ++it) {
    auto *label = dynamic_cast<Label *>(*it);
    if (!label) continue;
    auto next = std::find_if(it + 1, order.end(), [](Control *c) { return c->takesFocus(); });
    if (next != order.end()) label->setBuddy((*next)->widget());
  }
  QWidget *previous = nullptr;
  for (Control *control : order) {
    if (!control->takesFocus()) continue;
    QWidget *widget = control->widget();
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
  auto first = std::find_if(order.begin(), order.end(), [](Control *c) { return c->takesFocus(); });
  if (first != order.end()) (*first)->widget()->setFocus(Qt::OtherFocusReason);
}

void Window::forget(Control *control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

// Asks the window manager to leave the window out of the task bar: a hint on the window
// before it maps, and the same as a request once the window manager frames it (Qt rewrites
// the hint when it maps the window).
void Window::keepOutOfTaskbar(bool mapped) {
  if (layout_.showInTaskbar || !frame_) return;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  auto atom = [connection](const char *name) {
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
  };
  const xcb_atom_t state = atom("_NET_WM_STATE");
  const xcb_atom_t skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
  const auto window = xcb_window_t(frame_->winId());
  if (!mapped) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, 1, &skip);
  } else {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = state;
    event.data.data32[0] = 1;  // add
    event.data.data32[1] = skip;
    event.data.data32[3] = 1;  // from a normal application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
  }
  xcb_flush(connection);
}

void Window::show() {
  load();
  if (!frame_) return;
  const bool mapping = !frame_->isVisible();
  frame_->show();
  // Right behind Qt's own state hint, before the window manager reads it.
  if (mapping) keepOutOfTaskbar(false);
  if (!firstShowDone_) {
    firstShowDone_ = true;
    frame_->activateWindow();
  }
}

void Window::showModal(Window *owner) {
  load();
  if (!frame_) return;
  frame_->setWindowModality(Qt::ApplicationModal);
  if (owner && owner->frame_) {
    frame_->winId();
    owner->frame_->winId();
    frame_->windowHandle()->setTransientParent(owner->frame_->windowHandle());
  }
  const bool mapping = !frame_->isVisible();
  frame_->show();
  if (mapping) keepOutOfTaskbar(false);
  frame_->activateWindow();
  firstShowDone_ = true;
  QEventLoop loop;
  modalLoops_.push_back(&loop);
  connect(this, &Window::hiddenOrUnloaded, &loop, &QEventLoop::quit);
  if (frame_ && frame_->isVisible() && !g_ended) loop.exec(QEventLoop::DialogExec);
  modalLoops_.erase(std::remove(modalLoops_.begin(), modalLoops_.end(), &loop), modalLoops_.end());
}

void Window::hide() {
  if (frame_) frame_->hide();
}

bool Window::unload() {
  if (!frame_ || g_ended) return false;
  std::int16_t cancel = 0;
  Form_Unload(cancel);
  if (cancel != 0 || !frame_) return false;
  loadedWindows().removeAll(this);
  destroyFrame();
  // The next load starts from the layout again.
  caption_ = layout_.caption;
  tag_ = layout_.tag;
  Q_EMIT hiddenOrUnloaded();
  if (deleteWhenUnloaded_) deleteLater();
  if (loadedWindows().isEmpty() && g_eventLoopRunning) QCoreApplication::exit(0);
  return true;
}

void Window::destroyFrame() {
  if (!frame_) return;
  QWidget *frame = frame_;
  frame_ = nullptr;
  client_ = nullptr;
  menuBar_ = nullptr;
  controls_.clear();
  frame->hide();
  // A handler of one of its controls may still be on the stack.
  frame->deleteLater();
}

QMargins Window::assumedMargins() const {
  if (frame_ && frame_->isVisible() && frame_->windowHandle()) {
    const QMargins margins = frame_->windowHandle()->frameMargins();
    if (!margins.isNull()) return margins;
  }
  return g_lastKnownMargins;
}

QSize Window::outerExtra() const {
  const QMargins m = assumedMargins();
  return QSize(m.left() + m.right(), m.top() + m.bottom());
}

void Window::applyRequestedGeometry() {
  if (!frame_) return;
  const QMargins m = assumedMargins();
  appliedMargins_ = m;
  if (requestedOuterSize_) {
    const QSize inner(requestedOuterSize_->width() - m.left() - m.right(),
                      requestedOuterSize_->height() - m.top() - m.bottom());
    if (layout_.border == Border::Sizable) {
      frame_->resize(inner);
    } else {
      frame_->setFixedSize(inner);
    }
  }
  if (requestedOuterPos_) frame_->move(*requestedOuterPos_);
  if (requestedClientPos_) {
    const int menuHeight = menuBar_ ? menuBar_->height() : 0;
    frame_->move(requestedClientPos_->x() - m.left(), requestedClientPos_->y() - m.top() - menuHeight);
  }
}

void Window::onFrameMarginsKnown() {
  if (marginsKnown_) return;
  marginsKnown_ = true;
  if (frame_ && frame_->windowHandle()->frameMargins() != appliedMargins_ &&
      (requestedOuterPos_ || requestedOuterSize_ || requestedClientPos_))
    applyRequestedGeometry();
  requestedOuterPos_.reset();
  requestedOuterSize_.reset();
  requestedClientPos_.reset();
}

void Window::onFrameResized() {
  if (frame_ && !g_ended) Form_Resize();
}

// A value set in twips reads back unchanged while the window still stands on the pixel it
// was rounded to, so stored placements round-trip exactly.
double Window::remembered(Edge edge, int pixels) const {
  const auto &[twips, valid] = setTwips_[std::size_t(edge)];
  return valid && twipsToPixels(twips) == pixels ? twips : pixelsToTwips(pixels);
}

int Window::outerPixels(Edge edge) const {
  switch (edge) {
    case Edge::Left: return requestedOuterPos_ ? requestedOuterPos_->x() : frame_->pos().x();
    case Edge::Top: return requestedOuterPos_ ? requestedOuterPos_->y() : frame_->pos().y();
    case Edge::Width:
      return requestedOuterSize_ ? requestedOuterSize_->width() : frame_->width() + outerExtra().width();
    case Edge::Height:
      return requestedOuterSize_ ? requestedOuterSize_->height() : frame_->height() + outerExtra().height();
  }
  return 0;
}

double Window::outer(Edge edge) {
  load();
  return frame_ ? remembered(edge, outerPixels(edge)) : 0;
}

double Window::left() { return outer(Edge::Left); }
double Window::top() { return outer(Edge::Top); }
double Window::width() { return outer(Edge::Width); }
double Window::height() { return outer(Edge::Height); }

namespace {
int checkedPixels(double twips, bool size) {
  if (!(twips >= -2147483647.0 && twips <= 2147483647.0))
    throw Failure(err::Overflow, QStringLiteral("value out of range"));
  const double pixels = twips / TwipsPerPixel;
  if (pixels < -QWIDGETSIZE_MAX || pixels > QWIDGETSIZE_MAX || (size && twips < 0))
    throw Failure(err::InvalidPropertyValue, QStringLiteral("invalid window geometry"));
  return twipsToPixels(twips);
}
}  // namespace

void Window::setOuter(Edge edge, double twips) {
  const bool isSize = edge == Edge::Width || edge == Edge::Height;
  const int value = checkedPixels(twips, isSize);
  load();
  if (!frame_) return;
  if (isSize) {
    const QSize current(outerPixels(Edge::Width), outerPixels(Edge::Height));
    const int extra = edge == Edge::Width ? outerExtra().width() : outerExtra().height();
    if (value < extra) throw Failure(err::InvalidPropertyValue, QStringLiteral("smaller than the frame"));
    requestedOuterSize_ = edge == Edge::Width ? QSize(value, current.height()) : QSize(current.width(), value);
  } else {
    const QPoint current(outerPixels(Edge::Left), outerPixels(Edge::Top));
    requestedOuterPos_ = edge == Edge::Left ? QPoint(value, current.y()) : QPoint(current.x(), value);
    requestedClientPos_.reset();
  }
  setTwips_[std::size_t(edge)] = {twips, true};
  applyRequestedGeometry();
  if (marginsKnown_) {
    requestedOuterSize_.reset();
    requestedOuterPos_.reset();
  }
}

void Window::setLeft(double twips) { setOuter(Edge::Left, twips); }
void Window::setTop(double twips) { setOuter(Edge::Top, twips); }
void Window::setWidth(double twips) { setOuter(Edge::Width, twips); }
void Window::setHeight(double twips) { setOuter(Edge::Height, twips); }

double Window::clientWidth() {
  load();
  return client_ ? pixelsToTwips(client_->width()) : 0;
}

double Window::clientHeight() {
  load();
  return client_ ? pixelsToTwips(client_->height()) : 0;
}

WindowState Window::windowState() {
  load();
  if (!frame_) return WindowState::Normal;
  const Qt::WindowStates state = frame_->windowState();
  if (state & Qt::WindowMinimized) return WindowState::Minimized;
  if (state & Qt::WindowMaximized) return WindowState::Maximized;
  return WindowState::Normal;
}

void Window::setWindowState(WindowState state) {
  load();
  if (!frame_) return;
  switch (state) {
    case WindowState::Normal: frame_->setWindowState(Qt::WindowNoState); break;
    case WindowState::Minimized: frame_->setWindowState(Qt::WindowMinimized); break;
    case WindowState::Maximized: frame_->setWindowState(Qt::WindowMaximized); break;
  }
}

QWidget *Layout::parentFor(Control *container) const {
  if (container && container->widget()) return container->widget();
  return window_.client();
}

namespace {
std::vector<std::unique_ptr<Window>> &sharedInstances() {
  static std::vector<std::unique_ptr<Window>> windows;
  return windows;
}
}  // namespace

void keepSharedInstance(std::unique_ptr<Window> window) { sharedInstances().push_back(std::move(window)); }

void destroySharedInstances() { sharedInstances().clear(); }

const QList<Window *> &Forms() { return loadedWindows(); }

void End() {
  if (g_ended) return;
  g_ended = true;
  const QList<Window *> windows = loadedWindows();
  for (Window *window : windows) {
    // Nothing may run any more: not a timer tick, not a page's signal.
    for (Control *control : window->controls()) {
      control->blockSignals(true);
      if (QWidget *widget = control->widget()) widget->blockSignals(true);
    }
    window->blockSignals(false);
    window->destroyFrame();
    Q_EMIT window->hiddenOrUnloaded();
    if (window->deleteWhenUnloaded_) window->deleteLater();
  }
  loadedWindows().clear();
  for (QWidget *widget : QApplication::topLevelWidgets()) widget->hide();
  if (g_eventLoopRunning) QCoreApplication::exit(0);
}

bool hasEnded() { return g_ended; }

void beginProgram() { g_ended = false; }

int runEventLoop() {
  if (g_ended || loadedWindows().isEmpty()) return 0;
  QApplication::setQuitOnLastWindowClosed(false);
  g_eventLoopRunning = true;
  const int code = QApplication::exec();
  g_eventLoopRunning = false;
  return code;
}

}  // namespace toolkit
