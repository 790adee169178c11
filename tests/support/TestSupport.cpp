#include "tests/support/TestSupport.h"

#include "toolkit/Program.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sodium.h>

namespace testsupport {

ScratchHome::ScratchHome()
    : oldConfig_(qgetenv("XDG_CONFIG_HOME")), oldRuntime_(qgetenv("XDG_RUNTIME_DIR")) {
  qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
  QFile::setPermissions(runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
}

ScratchHome::~ScratchHome() {
  qputenv("XDG_CONFIG_HOME", oldConfig_);
  qputenv("XDG_RUNTIME_DIR", oldRuntime_);
}

void ScratchHome::writeConfig(const QString &text) const {
  QDir().mkpath(config_.path() + QLatin1String("/brenlowtool"));
  QFile file(config_.path() + QLatin1String("/brenlowtool/config.ini"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write test config");
  file.write(text.toUtf8());
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

QByteArray readFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString hashOf(const QString &password) {
  if (sodium_init() < 0) qFatal("libsodium");
  const QByteArray bytes = password.toUtf8();
  char hash[crypto_pwhash_STRBYTES];
  // The smallest limits: tests check the comparison, not the cost.
  if (crypto_pwhash_str(hash, bytes.constData(), std::size_t(bytes.size()), crypto_pwhash_OPSLIMIT_MIN,
                        crypto_pwhash_MEMLIMIT_MIN) != 0)
    qFatal("crypto_pwhash_str");
  return QString::fromLatin1(hash);
}

QWidget *waitForWindow(const QString &title, int timeoutMs) {
  QWidget *found = nullptr;
  (void)QTest::qWaitFor(
      [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
          if (widget->isVisible() && widget->windowTitle() == title) found = widget;
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

void answerNextMessageBox(BoxSeen &seen) {
  auto *poll = new QTimer(qApp);
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    seen.shown = true;
    seen.text = box->text();
    seen.title = box->windowTitle();
    poll->deleteLater();
    box->button(QMessageBox::Ok)->click();
  });
  poll->start();
}

void unloadAllWindows() {
  const QList<toolkit::Window *> loaded = toolkit::Forms();
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) (*it)->unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace testsupport
