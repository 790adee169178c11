#include "app/Module1.h"
#include "toolkit/files/BaseDirectories.h"
#include "toolkit/running/QuitRequests.h"
#include "toolkit/window/FailureBoundary.h"
#include "toolkit/window/Program.h"
#include "toolkit/window/WindowSystem.h"

#include <QApplication>
#include <vector>

int main(int argc, char *argv[]) {
  toolkit::settleBaseDirectories();
  // The platform is asked for on the command line Qt reads, not in the environment, which
  // the programs we start (the calculator) would inherit.
  QByteArray platform = toolkit::preferredPlatform(toolkit::Session::current(argc, argv));
  QByteArray option("-platform");
  std::vector<char *> arguments(argv, argv + argc);
  if (!platform.isEmpty() && argc > 0) arguments.insert(arguments.begin() + 1, {option.data(), platform.data()});
  int count = int(arguments.size());
  arguments.push_back(nullptr);
  QApplication app(count, arguments.data());
  Module1::Prepare();
  // Logging out, `kill` or Ctrl+C end the program as its close box does.
  toolkit::QuitRequests quitRequests;
  QObject::connect(&quitRequests, &toolkit::QuitRequests::requested, &app, &Module1::CloseProgram);
  toolkit::runHandler(QApplication::applicationName(), &Module1::Main);
  const int code = toolkit::Program::runEventLoop();
  Module1::Shutdown();
  return code;
}
