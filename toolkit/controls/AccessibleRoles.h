#pragma once
// What a screen reader is told a widget is, where its Qt class tells nothing of the kind: a
// plain widget that is a window reads as a filler, a frame that is a status bar or a picture
// as a frame. A window with such a role that is shown modally reads as a modal dialog.

#include <QAccessible>

class QString;
class QWidget;

namespace toolkit {

void setAccessibleRole(QWidget *widget, QAccessible::Role role);

// What a screen reader says for a caption: without the ideographic spaces (U+3000) that pad
// it out to its button ("終　　了" is 終了), and without the access key's marker.
QString spokenCaption(const QString &caption);

}  // namespace toolkit
