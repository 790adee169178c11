#pragma once
// The picture viewer. (Placeholder until its own work lands.)

#include "toolkit/Window.h"

class Form3 : public toolkit::Window {
  Q_OBJECT
 public:
  Form3();

 protected:
  void createControls(toolkit::Layout &) override {}
};
