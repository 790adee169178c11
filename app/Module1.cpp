#include "app/Module1.h"

#include "config/Config.h"
#include "forms/frmLogin.h"
#include "forms/frmMain.h"
#include "toolkit/web/WebEngineLoader.h"
#include "toolkit/window/FailureBoundary.h"
#include "toolkit/window/Program.h"
#include "toolkit/window/Window.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>

namespace Module1 {

std::unique_ptr<frmMain> MainFormInstance;

void Prepare() {
  QApplication::setApplicationName(QStringLiteral("brenlowtool"));
  // Read as the PNG it is: left to guess, Qt loads every image plugin to ask it first.
  QImageReader icon(QStringLiteral(":/brenlowtool/art/icon.png"), "png");
  icon.setAutoDetectImageFormat(false);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
  // The default locale names file types (the MIME database's comments), sizes and times in
  // Qt's own widgets and the web view's menus; the system locale stays the user's.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  // Loaded once the first window is up: nothing on it needs them, and reading them costs time.
  auto *qtTexts = new QTranslator(qApp);
  QTimer::singleShot(0, qtTexts, [qtTexts] {
    if (qtTexts->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(qtTexts);
  });
}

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

void CloseProgram() {
  if (toolkit::Program::hasEnded() || toolkit::Forms().isEmpty()) return;
  // As a person would before reaching the close box; the windows close once the handlers
  // that showed those dialogs have come back.
  bool answered = false;
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) {
      dialog->reject();
      answered = true;
    }
  if (answered) return QTimer::singleShot(0, qApp, &CloseProgram);
  // Called by Qt (a request to quit, the retry above): a failing Unload handler stops here.
  toolkit::runHandler(QApplication::applicationName(), [] { toolkit::Forms().first()->unload(); });
}

void Shutdown() {
  toolkit::WebEngineLoader::stopWarming();
  MainFormInstance.reset();
  toolkit::Program::destroySharedInstances();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace Module1
