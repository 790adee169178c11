#include "app/Module1.h"
#include "toolkit/Program.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("brenlowtool"));
  // Read as the PNG it is: left to guess, Qt loads every image plugin to ask it first.
  QImageReader icon(QStringLiteral(":/brenlowtool/art/icon.png"), "png");
  icon.setAutoDetectImageFormat(false);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
  // Qt's own texts (text-box menus, dialog buttons) in Japanese, like the rest. Loaded
  // once the first window is up: nothing on it needs them, and reading them costs time.
  QTranslator qtTexts;
  QTimer::singleShot(0, &app, [&qtTexts] {
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QApplication::installTranslator(&qtTexts);
  });

  Module1::Main();
  const int code = toolkit::Program::runEventLoop();
  Module1::Shutdown();
  return code;
}
