#include "tests/support/TestSupport.h"

#include "toolkit/window/Program.h"
#include "toolkit/window/Window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sodium.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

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

void answerNextMessageBox(BoxSeen &seen, QMessageBox::StandardButton answer) {
  auto *poll = new QTimer(qApp);
  seen.watcher = poll;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, answer] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // A page's boxes hold only their own window: they are not modal.
    for (QWidget *window : QApplication::topLevelWidgets())
      if (auto *shown = qobject_cast<QMessageBox *>(window); !box && shown && shown->isVisible()) box = shown;
    if (!box || !box->isVisible()) return;
    seen.shown = true;
    seen.text = box->text();
    seen.title = box->windowTitle();
    poll->deleteLater();
    box->button(answer)->click();
  });
  poll->start();
}

QList<Unreadable> unreadableEntries() {
  return {
      {QStringLiteral("a file the user may not read"),
       [](const QString &path) {
         writeFile(path, "[SignIn]\n");
         QFile::setPermissions(path, {});
       },
       QStringLiteral(u"許可されていません")},
      {QStringLiteral("a folder in its place"), [](const QString &path) { QDir().mkpath(path); },
       QStringLiteral(u"フォルダーです")},
      {QStringLiteral("a link to itself"), [](const QString &path) { QFile::link(path, path); },
       QStringLiteral(u"シンボリックリンクが循環しています")},
      {QStringLiteral("a link to nothing"), [](const QString &path) { QFile::link(path + QLatin1String(".gone"), path); },
       QStringLiteral(u"シンボリックリンクの指す先がありません")},
  };
}

void addUnreadableRows() {
  QTest::addColumn<Unreadable>("entry");
  for (const Unreadable &entry : unreadableEntries()) QTest::newRow(qPrintable(entry.name)) << entry;
}

void letOthersIn(const QStringList &folders) {
  for (const QString &folder : folders)
    QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadOther | QFile::ExeOther);
}

void unloadAllWindows() {
  const QList<toolkit::Window *> loaded = toolkit::Forms();
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) (*it)->unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

FileSizeLimit::FileSizeLimit(quint64 bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  old_ = limit.rlim_cur;
  // Past the limit the kernel would end the process with SIGXFSZ; the write is to fail instead.
  std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = rlim_t(bytes);
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = rlim_t(old_);
  setrlimit(RLIMIT_FSIZE, &limit);
}

void FileSizeLimit::applyInChild(quint64 bytes) {
  // Between fork and exec: only async-signal-safe calls. An ignored signal stays ignored.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = rlim_t(bytes);
  setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::FullDisk() {
  if (geteuid() != 0) {
    why_ = QStringLiteral("mounting a full disk needs root");
    return;
  }
  if (::mount("none", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
    why_ = QStringLiteral("cannot mount a tmpfs here: %1").arg(qt_error_string(errno));
    return;
  }
  mounted_ = true;
  QDir(dir_.path()).mkdir(QStringLiteral("files"));
}

void FullDisk::fill(quint64 room) const {
  // To the last byte, then what is to stay free is given back.
  const QString filler = dir_.filePath(QStringLiteral("filler"));
  QFile fill(filler);
  if (!fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) qFatal("cannot fill the disk");
  const QByteArray block(4096, 'x');
  while (fill.write(block) == block.size()) {
  }
  fill.close();
  QFile::resize(filler, QFileInfo(filler).size() - qint64(room));
}

FullDisk::~FullDisk() {
  if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

AsOrdinaryUser::AsOrdinaryUser() {
  if (geteuid() != 0) return;
  groups_.resize(std::size_t(std::max(getgroups(0, nullptr), 0)));
  groups_.resize(std::size_t(std::max(getgroups(int(groups_.size()), groups_.data()), 0)));
  const passwd *nobody = getpwnam("nobody");
  // Groups first: root's group would let it in by the group's bits.
  switched_ = setgroups(0, nullptr) == 0 && setegid(nobody ? nobody->pw_gid : 65534) == 0 &&
              seteuid(nobody ? nobody->pw_uid : 65534) == 0;
  if (!switched_) qFatal("cannot act as the user nobody");
}

AsOrdinaryUser::~AsOrdinaryUser() {
  if (switched_ && (seteuid(0) != 0 || setegid(0) != 0 || setgroups(groups_.size(), groups_.data()) != 0))
    qFatal("cannot act as root again");
}

}  // namespace testsupport
