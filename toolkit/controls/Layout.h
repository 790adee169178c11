#pragma once
// Makes a window's controls from its layout table: add() makes one control from its row and
// binds it to the window's member.

#include "toolkit/controls/Control.h"
#include "toolkit/window/Window.h"

#include <QPointer>

namespace toolkit {

class Layout {
 public:
  explicit Layout(Window &window) : window_(window) {}

  template <class T>
  T *add(QPointer<T> &member, const Row &row, Control *container = nullptr) {
    T *control = new T(window_, row, parentFor(container));
    window_.registerControl(control);
    member = control;
    return control;
  }

 private:
  QWidget *parentFor(Control *container) const;
  Window &window_;
};

}  // namespace toolkit
