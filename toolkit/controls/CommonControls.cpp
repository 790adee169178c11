#include "toolkit/controls/CommonControls.h"

#include "toolkit/controls/AccessibleRoles.h"
#include "toolkit/Failure.h"
#include "toolkit/Twips.h"
#include "toolkit/window/Window.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace toolkit {

namespace {

[[noreturn]] void badIndex() {
  throw Failure(err::InvalidPropertyValue, QStringLiteral(u"番号が範囲外です"));
}

// A kind's one item collection, reached by name; any other name fails.
template <class T>
QList<Item *> collection(Collection asked, Collection held, const std::vector<std::unique_ptr<T>> &items) {
  if (asked != held) throw Failure(err::NoSuchProperty, QStringLiteral(u"このコントロールにはその一覧がありません"));
  QList<Item *> list;
  for (const auto &item : items) list.append(item.get());
  return list;
}

}  // namespace

// ImageList -----------------------------------------------------------------------------

ImageList::ImageList(Window &window, const Row &row, QWidget *) : Control(window, row) {}

void ImageList::add(const QImage &image) {
  QPixmap pixmap = QPixmap::fromImage(image);
  if (useMask_) {
    pixmap.setMask(pixmap.createMaskFromColor(QColor::fromRgb(maskColor_), Qt::MaskInColor));
  }
  images_.push_back(pixmap);
}

QPixmap ImageList::picture(int number) const {
  if (number < 1 || number > count()) badIndex();
  return images_[std::size_t(number - 1)];
}

// Toolbar -------------------------------------------------------------------------------

ToolbarButton::ToolbarButton(QToolButton *button, QString key)
    : button_(button), key_(std::move(key)) {}

QString ToolbarButton::get(Prop prop) const {
  switch (prop) {
    case Prop::ToolTipText: return button_->toolTip();
    case Prop::Caption: return button_->text();
    default: return Item::get(prop);
  }
}

void ToolbarButton::set(Prop prop, const QString &value) {
  switch (prop) {
    case Prop::ToolTipText: button_->setToolTip(value); button_->setAccessibleName(value); return;
    case Prop::Caption: button_->setText(value); return;
    default: Item::set(prop, value);
  }
}

Toolbar::Toolbar(Window &window, const Row &row, QWidget *parent)
    : Control(window, row), bar_(new QToolBar(parent)) {
  bar_->setMovable(false);
  bar_->setFloatable(false);
  bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  place(row);
  setAlign(Align::Top);
}

Toolbar::~Toolbar() = default;

QWidget *Toolbar::widget() const { return bar_; }

ToolbarButton &Toolbar::addButton(const QString &key, const QString &toolTip, int image, QSize pixels) {
  auto *button = new QToolButton(bar_);
  button->setAutoRaise(true);
  button->setFixedSize(pixels);
  // Reached by the keyboard, not taken by a click: the mouse leaves the focus where it was.
  button->setFocusPolicy(Qt::TabFocus);
  button->installEventFilter(this);
  if (images_) {
    const QPixmap pixmap = images_->picture(image);
    button->setIcon(QIcon(pixmap));
    button->setIconSize(pixmap.size());
  }
  bar_->addWidget(button);
  buttons_.push_back(std::make_unique<ToolbarButton>(button, key));
  ToolbarButton *item = buttons_.back().get();
  item->set(Prop::ToolTipText, toolTip);
  connect(button, &QToolButton::clicked, this, [this, item] { Q_EMIT ButtonClick(*item); });
  return *item;
}

ToolbarButton &Toolbar::button(int index) const {
  if (index < 1 || index > buttonCount()) badIndex();
  return *buttons_[std::size_t(index - 1)];
}

QList<QWidget *> Toolbar::focusWidgets() const {
  QList<QWidget *> widgets;
  for (const auto &button : buttons_) widgets.append(button->button());
  return widgets;
}

QList<Item *> Toolbar::items(Collection asked) { return collection(asked, Collection::Buttons, buttons_); }

void Toolbar::refresh() { bar_->repaint(); }

bool Toolbar::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto *key = static_cast<QKeyEvent *>(event);
  int step = 0;
  if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up) step = -1;
  if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down) step = 1;
  if (step == 0 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const auto at = std::find_if(buttons_.begin(), buttons_.end(),
                               [watched](const auto &button) { return button->button() == watched; });
  if (at == buttons_.end()) return false;
  const auto count = std::ptrdiff_t(buttons_.size());
  for (std::ptrdiff_t i = 1; i < count; ++i) {
    QToolButton *next = buttons_[std::size_t(((at - buttons_.begin() + step * i) % count + count) % count)]->button();
    if (next->isVisible() && next->isEnabled()) {
      next->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
  return true;
}

// StatusBar -----------------------------------------------------------------------------

class StatusBar::Bar : public QFrame {
 public:
  explicit Bar(QWidget *parent) : QFrame(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
  }
};

StatusBar::StatusBar(Window &window, const Row &row, QWidget *parent)
    : Control(window, row), bar_(new Bar(parent)), clock_(new QTimer(this)) {
  setAccessibleRole(bar_, QAccessible::StatusBar);
  clock_->setSingleShot(true);
  connect(clock_, &QTimer::timeout, this, &StatusBar::refresh);
  place(row);
  setAlign(Align::Bottom);
}

QWidget *StatusBar::widget() const { return bar_; }

void StatusBar::addPanel(const Panel &panel) {
  panels_.push_back(panel);
  auto *label = new QLabel(bar_);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setMinimumWidth(twipsToPixels(panel.minWidth));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setSizePolicy(panel.spring ? QSizePolicy::Expanding : QSizePolicy::Minimum,
                       QSizePolicy::Preferred);
  static_cast<QHBoxLayout *>(bar_->layout())->addWidget(label, panel.spring ? 1 : 0);
  labels_.push_back(label);
  refresh();
}

// The panels' texts stand centred in the bar's fixed height, inside their frames: their ink
// must stay inside (a panel grows with its text).
bool StatusBar::textFits(const QFont &font) const {
  // The panels have their heights from the bar's layout, which runs as the window shows.
  if (bar_->layout()) bar_->layout()->activate();
  const QFontMetrics metrics(font);
  for (const QLabel *label : labels_)
    if (metrics.tightBoundingRect(label->text()).height() > label->contentsRect().height()) return false;
  return true;
}

QString StatusBar::panelText(int number) const {
  if (number < 1 || number > panelCount()) badIndex();
  return labels_[std::size_t(number - 1)]->text();
}

void StatusBar::refresh() {
  const QDateTime now = QDateTime::currentDateTime();
  const QLocale locale = QLocale::system();
  bool clocked = false;
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    switch (panels_[i].style) {
      case PanelStyle::Text: labels_[i]->setText(panels_[i].text); break;
      case PanelStyle::Date:
        labels_[i]->setText(locale.toString(now.date(), QLocale::ShortFormat));
        clocked = true;
        break;
      case PanelStyle::Time:
        labels_[i]->setText(locale.toString(now.time(), QLocale::ShortFormat));
        clocked = true;
        break;
    }
  }
  if (clocked) scheduleNextChange();
}

int msUntilNextChange(QTime now, bool showsSeconds) {
  const int period = showsSeconds ? 1000 : 60000;
  const int into = showsSeconds ? now.msec() : now.second() * 1000 + now.msec();
  return period - into + 20;
}

// Wakes just after the shown text next changes. No polling in between.
void StatusBar::scheduleNextChange() {
  const bool seconds = QLocale::system().timeFormat(QLocale::ShortFormat).contains(QLatin1Char('s'));
  clock_->start(msUntilNextChange(QTime::currentTime(), seconds));
}

// TabStrip ------------------------------------------------------------------------------

class TabStrip::Tab : public Item {
 public:
  Tab(QTabBar *bar, int index) : bar_(bar), index_(index) {}
  QString get(Prop prop) const override {
    switch (prop) {
      case Prop::Caption: return bar_->tabText(index_);
      case Prop::ToolTipText: return bar_->tabToolTip(index_);
      default: return Item::get(prop);
    }
  }
  void set(Prop prop, const QString &value) override {
    switch (prop) {
      case Prop::Caption: bar_->setTabText(index_, value); return;
      case Prop::ToolTipText: bar_->setTabToolTip(index_, value); return;
      default: Item::set(prop, value);
    }
  }

 private:
  QTabBar *bar_;
  int index_;
};

TabStrip::TabStrip(Window &window, const Row &row, QWidget *parent)
    : Control(window, row), bar_(new QTabBar(parent)) {
  place(row);
}

TabStrip::~TabStrip() = default;

QWidget *TabStrip::widget() const { return bar_; }

Item &TabStrip::addTab(const QString &caption, const QString &tag, const QString &toolTip) {
  const int index = bar_->addTab(caption);
  tabs_.push_back(std::make_unique<Tab>(bar_, index));
  tabs_.back()->set(Prop::Tag, tag);
  tabs_.back()->set(Prop::ToolTipText, toolTip);
  return *tabs_.back();
}

QList<Item *> TabStrip::items(Collection asked) { return collection(asked, Collection::Tabs, tabs_); }

// ListView ------------------------------------------------------------------------------

class ListView::ColumnHeader : public Item {
 public:
  ColumnHeader(QTreeWidget *view, int column) : view_(view), column_(column) {}
  QString get(Prop prop) const override {
    if (prop == Prop::Text) return view_->headerItem()->text(column_);
    return Item::get(prop);
  }
  void set(Prop prop, const QString &value) override {
    if (prop == Prop::Text) return view_->headerItem()->setText(column_, value);
    Item::set(prop, value);
  }

 private:
  QTreeWidget *view_;
  int column_;
};

ListView::ListView(Window &window, const Row &row, QWidget *parent)
    : Control(window, row), view_(new QTreeWidget(parent)) {
  view_->setRootIsDecorated(false);
  view_->setColumnCount(0);
  place(row);
}

ListView::~ListView() = default;

QWidget *ListView::widget() const { return view_; }

Item &ListView::addColumnHeader(const QString &text, const QString &tag) {
  const int column = int(headers_.size());
  view_->setColumnCount(column + 1);
  headers_.push_back(std::make_unique<ColumnHeader>(view_, column));
  headers_.back()->set(Prop::Text, text);
  headers_.back()->set(Prop::Tag, tag);
  return *headers_.back();
}

QList<Item *> ListView::items(Collection asked) { return collection(asked, Collection::ColumnHeaders, headers_); }

}  // namespace toolkit
