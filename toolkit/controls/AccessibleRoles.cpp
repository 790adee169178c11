#include "toolkit/controls/AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace toolkit {

namespace {

constexpr char RoleProperty[] = "brenlowAccessibleRole";

// The role as last given, read each time: a picture box that comes to hold controls turns
// from a picture into a panel.
class GivenRole : public QAccessibleWidget {
 public:
  explicit GivenRole(QWidget *widget) : QAccessibleWidget(widget) {}

  QAccessible::Role role() const override {
    if (modalWindow()) return QAccessible::Dialog;
    return QAccessible::Role(widget()->property(RoleProperty).toInt());
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.modal = modalWindow();
    return state;
  }

 private:
  bool modalWindow() const { return widget()->isWindow() && widget()->windowModality() != Qt::NonModal; }
};

// Asked before Qt's own factory, for every class of an object's from the most derived up.
QAccessibleInterface *withGivenRole(const QString &, QObject *object) {
  auto *widget = qobject_cast<QWidget *>(object);
  if (!widget || !widget->property(RoleProperty).isValid()) return nullptr;
  return new GivenRole(widget);
}

}  // namespace

void setAccessibleRole(QWidget *widget, QAccessible::Role role) {
  [[maybe_unused]] static const bool installed = [] {
    QAccessible::installFactory(withGivenRole);
    return true;
  }();
  widget->setProperty(RoleProperty, int(role));
}

QString spokenCaption(const QString &caption) {
  QString spoken;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar c = caption[i];
    if (c == QChar(0x3000)) continue;
    // "&&" shows one "&"; a lone "&" marks the access key.
    if (c == u'&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != QChar(0x3000)) spoken += caption[i];
      continue;
    }
    spoken += c;
  }
  return spoken;
}

}  // namespace toolkit
