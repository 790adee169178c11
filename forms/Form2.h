#pragma once
// The memo pad. (Placeholder until its own work lands.)

#include "toolkit/Window.h"

class Form2 : public toolkit::Window {
  Q_OBJECT
 public:
  Form2();

 protected:
  void createControls(toolkit::Layout &) override {}
};
