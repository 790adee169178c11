#include "toolkit/controls/Control.h"

#include "toolkit/controls/Font.h"
#include "toolkit/Failure.h"
#include "toolkit/Twips.h"
#include "toolkit/window/Window.h"

#include <QFont>
#include <QWidget>

namespace toolkit {

QString Item::get(Prop prop) const {
  if (prop != Prop::Tag) noSuchProperty();
  return tag_;
}

void Item::set(Prop prop, const QString &value) {
  if (prop != Prop::Tag) noSuchProperty();
  tag_ = value;
}

void Item::noSuchProperty() {
  throw Failure(err::NoSuchProperty, QStringLiteral(u"この項目にはそのプロパティがありません"));
}

Control::Control(Window &window, const Row &row)
    : QObject(window.frame()),
      window_(&window),
      name_(row.name),
      index_(row.index),
      tabIndex_(row.tabIndex),
      tag_(row.tag) {
  setObjectName(index_ < 0 ? name_ : QStringLiteral("%1(%2)").arg(name_).arg(index_));
}

Window &Control::window() const { return *window_; }

Control::~Control() {
  if (window_) window_->forget(this);
}

void Control::noSuchProperty() {
  throw Failure(err::NoSuchProperty, QStringLiteral(u"このコントロールにはそのプロパティがありません"));
}

QWidget *Control::requireWidget() const {
  QWidget *w = widget();
  if (!w) noSuchProperty();
  return w;
}

QString Control::get(Prop prop) const {
  switch (prop) {
    case Prop::Tag: return tag_;
    case Prop::ToolTipText: return requireWidget()->toolTip();
    default: noSuchProperty();
  }
}

void Control::set(Prop prop, const QString &value) {
  switch (prop) {
    case Prop::Tag: tag_ = value; return;
    case Prop::ToolTipText: requireWidget()->setToolTip(value); return;
    default: noSuchProperty();
  }
}

void Control::setFont(const FontPtr &font) {
  requireWidget();
  if (!font) throw Failure(err::InvalidPropertyValue, QStringLiteral(u"フォントが指定されていません"));
  disconnect(fontConnection_);
  font_ = font;
  fontConnection_ = connect(font_.get(), &Font::changed, this, &Control::applyFont);
  applyFont();
}

bool Control::textFits(const QFont &) const { return true; }

void Control::keepTextInside() {
  QWidget *w = widget();
  if (!w) return;
  // Below this no text reads; the layouts were drawn for 9.
  constexpr double Smallest = 6;
  QFont font = w->font();
  if (font.pointSizeF() <= 0 || textFits(font)) return;
  while (font.pointSizeF() - 0.5 >= Smallest && !textFits(font)) font.setPointSizeF(font.pointSizeF() - 0.5);
  w->setFont(font);
}

void Control::applyFont() {
  if (QWidget *w = widget(); w && font_) w->setFont(font_->toQFont());
}

QList<Item *> Control::items(Collection) { noSuchProperty(); }

double Control::left() const { return pixelsToTwips(requireWidget()->x()); }
double Control::top() const { return pixelsToTwips(requireWidget()->y()); }
double Control::width() const { return pixelsToTwips(requireWidget()->width()); }
double Control::height() const { return pixelsToTwips(requireWidget()->height()); }

namespace {
int sizeInPixels(double twips) {
  if (!(twips >= 0)) throw Failure(err::InvalidPropertyValue, QStringLiteral(u"大きさに負の値は指定できません"));
  if (twips > double(QWIDGETSIZE_MAX) * TwipsPerPixel)
    throw Failure(err::Overflow, QStringLiteral(u"大きさが範囲外です"));
  return twipsToPixels(twips);
}
int positionInPixels(double twips) {
  if (!(std::abs(twips) <= double(QWIDGETSIZE_MAX) * TwipsPerPixel))
    throw Failure(err::Overflow, QStringLiteral(u"位置が範囲外です"));
  return twipsToPixels(twips);
}
}  // namespace

void Control::move(double left, double top) {
  QWidget *w = requireWidget();
  w->move(positionInPixels(left), positionInPixels(top));
}

void Control::move(double left, double top, double width, double height) {
  QWidget *w = requireWidget();
  const int pw = sizeInPixels(width), ph = sizeInPixels(height);
  w->setGeometry(positionInPixels(left), positionInPixels(top), pw, ph);
}

void Control::setWidth(double width) {
  QWidget *w = requireWidget();
  w->resize(sizeInPixels(width), w->height());
}

void Control::setHeight(double height) {
  QWidget *w = requireWidget();
  w->resize(w->width(), sizeInPixels(height));
}

void Control::setAlign(Align align) { align_ = align; }

QList<QWidget *> Control::focusWidgets() const {
  if (QWidget *w = widget(); w && takesFocus()) return {w};
  return {};
}

void Control::setFocus() { requireWidget()->setFocus(Qt::OtherFocusReason); }

void Control::setAccessibleName(const QString &name, const QString &description) {
  // A control that hands its focus to an inner widget (the web view) names that one too.
  for (QWidget *w : {requireWidget(), requireWidget()->focusProxy()}) {
    if (!w) continue;
    w->setAccessibleName(name);
    if (!description.isEmpty()) w->setAccessibleDescription(description);
  }
}

void Control::place(const Row &row) {
  QWidget *w = widget();
  if (!w) return;
  w->setObjectName(objectName());
  w->setGeometry(twipsToPixels(row.left), twipsToPixels(row.top), twipsToPixels(row.width),
                 twipsToPixels(row.height));
  w->setToolTip(QString());
}

}  // namespace toolkit
