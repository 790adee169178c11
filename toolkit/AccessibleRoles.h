#pragma once
// What a screen reader is told a widget is, where its Qt class tells nothing of the kind: a
// plain widget that is a window reads as a filler, a frame that is a status bar as a frame.

#include <QAccessible>

class QWidget;

namespace toolkit {

void setAccessibleRole(QWidget *widget, QAccessible::Role role);

}  // namespace toolkit
