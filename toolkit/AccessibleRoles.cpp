#include "toolkit/AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace toolkit {

namespace {

constexpr char RoleProperty[] = "brenlowAccessibleRole";

// Asked before Qt's own factory, for every class of an object's from the most derived up.
QAccessibleInterface *withGivenRole(const QString &, QObject *object) {
  auto *widget = qobject_cast<QWidget *>(object);
  if (!widget) return nullptr;
  const QVariant role = widget->property(RoleProperty);
  return role.isValid() ? new QAccessibleWidget(widget, QAccessible::Role(role.toInt())) : nullptr;
}

}  // namespace

void setAccessibleRole(QWidget *widget, QAccessible::Role role) {
  [[maybe_unused]] static const bool installed = [] {
    QAccessible::installFactory(withGivenRole);
    return true;
  }();
  widget->setProperty(RoleProperty, int(role));
}

}  // namespace toolkit
