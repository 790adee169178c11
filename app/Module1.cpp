#include "app/Module1.h"

#include "forms/frmLogin.h"
#include "forms/frmMain.h"
#include "texts/Config.h"
#include "toolkit/Program.h"
#include "toolkit/WebEngineLoader.h"
#include "toolkit/Window.h"

#include <QCoreApplication>

namespace Module1 {

std::unique_ptr<frmMain> MainFormInstance;

void Main() {
  toolkit::Program::begin();
  {
    // One fresh sign-in window per run, released when Main returns.
    auto login = std::make_unique<frmLogin>();
    login->showModal();
    if (login->OK != -1) {
      toolkit::End();
      return;
    }
    login->unload();
  }
  MainFormInstance = std::make_unique<frmMain>();
  MainFormInstance->show();
  WarmUpWebEngine();
}

void WarmUpWebEngine() {
  if (texts::Config::current().warmUp()) toolkit::WebEngineLoader::warmUpWhenIdle();
}

void Shutdown() {
  toolkit::WebEngineLoader::stopWarming();
  MainFormInstance.reset();
  toolkit::Program::destroySharedInstances();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace Module1
