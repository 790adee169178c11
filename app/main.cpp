#include "app/Module1.h"
#include "toolkit/Program.h"

#include <QApplication>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  Module1::Prepare();
  Module1::Main();
  const int code = toolkit::Program::runEventLoop();
  Module1::Shutdown();
  return code;
}
