#include "toolkit/window/Window.h"

#include "toolkit/controls/Colors.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/Controls.h"
#include "toolkit/controls/Font.h"
#include "toolkit/controls/Layout.h"
#include "toolkit/Twips.h"
#include "toolkit/window/Program.h"
#include "toolkit/window/X11Hints.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace toolkit {

namespace {

// A Wayland client cannot place its windows nor learn where they stand: pos() reads a
// pretend origin there.
bool platformTellsPositions() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// In its keyboard mode (F10, Alt) the bar's current entry is drawn as an open one: Qt's own
// style highlights an entry only while its menu is open, and ours have none. Nothing else of
// the bar's look changes, the pointer resting on an entry included.
class MenuBar : public QMenuBar {
 public:
  using QMenuBar::QMenuBar;

 protected:
  void paintEvent(QPaintEvent *event) override {
    QMenuBar::paintEvent(event);
    QAction *current = activeAction();
    if (!hasFocus() || !current) return;
    QStyleOptionMenuItem option;
    initStyleOption(&option, current);
    option.rect = actionGeometry(current);
    option.state |= QStyle::State_Selected | QStyle::State_Sunken | QStyle::State_HasFocus;
    QPainter painter(this);
    painter.setClipRect(option.rect);
    style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
  }
};

}  // namespace

Window::Window(WindowLayout layout)
    : layout_(std::move(layout)),
      caption_(layout_.caption),
      tag_(layout_.tag),
      font_(std::make_shared<Font>(QApplication::font())) {
  if (!layout_.fontName.isEmpty()) font_->setName(layout_.fontName);
  if (layout_.fontSize > 0) font_->setSize(layout_.fontSize);
}

Window::~Window() {
  Program::forget(this);
  destroyFrame();
}

void Window::setCaption(const QString &caption) {
  caption_ = caption;
  if (frame_) frame_->setWindowTitle(caption);
}

QWidget *Window::frame() const { return frame_; }
QWidget *Window::client() const { return client_; }

QMenuBar *Window::menuBar() {
  load();
  if (!menuBar_) {
    menuBar_ = new MenuBar(frame_);
    menuBar_->setNativeMenuBar(false);
    frame_->layout()->setMenuBar(menuBar_);
  }
  return menuBar_;
}

void Window::setDefaultButton(CommandButton *button) { defaultButton_ = button; }
void Window::setCancelButton(CommandButton *button) { cancelButton_ = button; }
CommandButton *Window::defaultButton() const { return defaultButton_; }
CommandButton *Window::cancelButton() const { return cancelButton_; }

void Window::load() {
  if (frame_ || Program::hasEnded()) return;
  createFrame();
  Program::loaded(this);
  Layout layout(*this);
  createControls(layout);
  finishLayout();
  sizeFrame();
  startPosition();
  Form_Load();
  keepCaptionsWhole();
}

Qt::WindowFlags Window::frameFlags() const {
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  // A fixed dialog frame is a dialog unless the task bar must not show it: mutter ignores
  // the skip-taskbar state of a dialog with no real owner (Qt names its unmapped client
  // leader). Any other window stays a normal one, so that its minimise and maximise boxes
  // show, and keeps out of the task bar by a window-manager hint.
  const bool dialog = layout_.border == Border::FixedDialog && layout_.showInTaskbar;
  flags |= dialog ? Qt::Dialog : Qt::Window;
  if (layout_.minButton) flags |= Qt::WindowMinimizeButtonHint;
  if (layout_.maxButton) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

// The frame and its client area, empty, not yet shown; placement starts afresh.
void Window::createFrame() {
  frame_ = new FormFrame(*this, frameFlags(), layout_.border == Border::FixedDialog);
  frame_->setAttribute(Qt::WA_DeleteOnClose, false);
  frame_->setWindowTitle(caption_);
  frame_->setObjectName(metaObject()->className());
  frame_->askFrameToCome();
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
  placement_.reset();
  firstShowDone_ = false;
}

// The layout's client size, the menu bar added; fixed unless the border is sizable.
void Window::sizeFrame() {
  const QSize client(twipsToPixels(layout_.clientWidth), twipsToPixels(layout_.clientHeight));
  const int menuHeight = menuBar_ ? menuBar_->sizeHint().height() : 0;
  frame_->resize(client.width(), client.height() + menuHeight);
  if (layout_.border != Border::Sizable) frame_->setFixedSize(frame_->size());
  frame_->takeFrameToCome();
}

// Where the layout leaves the font to the toolkit, a larger desktop font must not cut a
// caption the loader put in; a font of the layout's own stays as it is.
void Window::keepCaptionsWhole() {
  if (!frame_ || !layout_.fontName.isEmpty() || layout_.fontSize > 0) return;
  for (Control *control : controls_)
    if (control->font() == font_) control->keepTextInside();
}

void Window::startPosition() {
  switch (layout_.startPosition) {
    case StartPosition::Manual:
      placement_.askClientAt(QPoint(twipsToPixels(layout_.left), twipsToPixels(layout_.top)));
      break;
    case StartPosition::CenterScreen:
      placement_.askCentredIn(QGuiApplication::primaryScreen()->availableGeometry());
      break;
    case StartPosition::SystemDefault: return;
  }
  place(placement_.apply(measure()));
}

void Window::finishLayout() {
  std::vector<Control *> order = controls_;
  std::stable_sort(order.begin(), order.end(), [](Control *a, Control *b) { return a->tabIndex() < b->tabIndex(); });
  // Each control with the widgets the Tab key visits for it; none for a control without focus.
  std::vector<QList<QWidget *>> stops;
  for (Control *control : order) stops.push_back(control->takesFocus() ? control->focusWidgets() : QList<QWidget *>());
  // A control with an access key of its own (a label) hands it to the next one in tab order
  // that takes the focus.
  const auto isStop = [](const QList<QWidget *> &widgets) { return !widgets.isEmpty(); };
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto next = std::find_if(stops.begin() + std::ptrdiff_t(i + 1), stops.end(), isStop);
    if (next != stops.end()) order[i]->handAccessKeyTo(next->constFirst());
  }
  QWidget *first = nullptr, *previous = nullptr;
  tabStops_.clear();
  for (const QList<QWidget *> &widgets : stops)
    for (QWidget *widget : widgets) {
      if (previous) QWidget::setTabOrder(previous, widget);
      previous = widget;
      if (!first) first = widget;
      tabStops_.emplace_back(widget);
    }
  if (first) first->setFocus(Qt::OtherFocusReason);
}

void Window::forget(Control *control) { std::erase(controls_, control); }

// Right behind Qt's own state hint, before the window manager reads it.
void Window::mapFrame() {
  const bool mapping = !frame_->isVisible();
  frame_->show();
  if (mapping && !layout_.showInTaskbar) x11::setSkipTaskbar(frame_);
}

void Window::show() {
  load();
  if (!frame_) return;
  mapFrame();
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
  mapFrame();
  frame_->activateWindow();
  firstShowDone_ = true;
  QEventLoop loop;
  connect(this, &Window::hiddenOrUnloaded, &loop, &QEventLoop::quit);
  if (frame_ && frame_->isVisible() && !Program::hasEnded()) loop.exec(QEventLoop::DialogExec);
}

void Window::hide() {
  if (frame_) frame_->hide();
}

bool Window::unload() {
  if (!frame_ || Program::hasEnded()) return false;
  std::int16_t cancel = 0;
  Form_Unload(cancel);
  if (cancel != 0 || !frame_) return false;
  Program::forget(this);
  destroyFrame();
  // The next load starts from the layout again.
  caption_ = layout_.caption;
  tag_ = layout_.tag;
  Q_EMIT hiddenOrUnloaded();
  if (deleteWhenUnloaded_) deleteLater();
  Program::windowUnloaded();
  return true;
}

void Window::vanish() {
  // Nothing may run any more: not a timer tick, not a page's signal.
  for (Control *control : controls_) {
    control->blockSignals(true);
    if (QWidget *widget = control->widget()) widget->blockSignals(true);
  }
  destroyFrame();
  Q_EMIT hiddenOrUnloaded();
  if (deleteWhenUnloaded_) deleteLater();
}

void Window::destroyFrame() {
  if (!frame_) return;
  QWidget *frame = frame_;
  frame_ = nullptr;
  client_ = nullptr;
  menuBar_ = nullptr;
  controls_.clear();
  tabStops_.clear();
  frame->hide();
  // A handler of one of its controls may still be on the stack.
  frame->deleteLater();
}

bool Window::frameCloseRequested() {
  if (Program::hasEnded()) return true;
  // From the window system: a failure of either handler keeps the window as it is.
  runHandler(caption_, [this] {
    std::int16_t cancel = 0;
    Form_QueryUnload(cancel);
    if (cancel == 0) unload();
  });
  return false;
}

void Window::frameHidden(const QWidget *frame) {
  // Unloading reports itself; this is for a plain hide.
  if (frame == frame_) Q_EMIT hiddenOrUnloaded();
}

void Window::frameMeasured(bool newNativeWindow) {
  // Framed means managed: now the window manager takes state requests. A native window
  // made anew has lost them, so ask per window.
  if (newNativeWindow && !layout_.showInTaskbar) x11::requestSkipTaskbar(frame_);
  if (placement_.hasKnownMargins()) return;
  if (const auto again = placement_.marginsKnown(measure())) place(*again);
}

void Window::clientResized() {
  if (frame_ && !Program::hasEnded()) runHandler(caption_, [this] { Form_Resize(); });
}

Placement::Frame Window::measure() const {
  const QMargins margins = frame_->margins();
  QPoint pos = frame_->pos();
  if (frame_->isVisible())
    if (const auto inside = x11::insideOrigin(frame_)) pos = *inside - QPoint(margins.left(), margins.top());
  return {.pos = pos,
          .inner = frame_->size(),
          .margins = margins,
          .menuHeight = menuBar_ ? menuBar_->height() : 0,
          .posKnown = platformTellsPositions()};
}

void Window::place(const Placement::Geometry &geometry) {
  if (geometry.inner) {
    if (layout_.border == Border::Sizable) frame_->resize(*geometry.inner);
    else frame_->setFixedSize(*geometry.inner);
  }
  if (!geometry.pos) return;
  // Once shown, Qt moves the window's inside by the frame it heard of with the last move or
  // resize, which may be older than the frame the window manager has told since; the inside
  // is placed here by the frame as it stands.
  if (frame_->isVisible() && platformTellsPositions()) {
    const QMargins margins = frame_->margins();
    frame_->setGeometry(QRect(*geometry.pos + QPoint(margins.left(), margins.top()), frame_->size()));
  } else {
    frame_->move(*geometry.pos);
  }
}

double Window::outer(Placement::Edge edge) {
  load();
  return frame_ ? placement_.twips(edge, measure()) : 0;
}

void Window::setOuter(Placement::Edge edge, double twips) {
  // A value no window can take fails before the window loads.
  Placement::check(edge, twips);
  load();
  if (!frame_) return;
  place(placement_.set(edge, twips, measure()));
}

void Window::keepTitleBarReachable() {
  load();
  if (!frame_ || !platformTellsPositions()) return;
  // Until the window manager has told its frame, a title bar of the usual height.
  constexpr int UsualTitleHeight = 20;
  const Placement::Frame now = measure();
  const QRect outer = placement_.outer(now);
  QList<QRect> areas;
  for (const QScreen *screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  const QRect reachable =
      Placement::reachable(outer, now.margins.top() > 0 ? now.margins.top() : UsualTitleHeight, areas);
  if (reachable == outer) return;
  setOuter(Placement::Edge::Width, pixelsToTwips(reachable.width()));
  setOuter(Placement::Edge::Height, pixelsToTwips(reachable.height()));
  setOuter(Placement::Edge::Left, pixelsToTwips(reachable.x()));
  setOuter(Placement::Edge::Top, pixelsToTwips(reachable.y()));
}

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

}  // namespace toolkit
