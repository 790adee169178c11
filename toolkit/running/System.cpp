#include "toolkit/running/System.h"

#include <QApplication>
#include <QMessageBox>
#include <pwd.h>
#include <unistd.h>
#include <vector>
#include <utility>

namespace toolkit {

namespace {
std::function<QString()> &logonNameSource() {
  static std::function<QString()> source;
  return source;
}
}  // namespace

std::function<QString()> setLogonNameSource(std::function<QString()> source) {
  return std::exchange(logonNameSource(), std::move(source));
}

QString logonName() {
  if (logonNameSource()) return logonNameSource()();
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> scratch(size > 0 ? std::size_t(size) : 16384);
  passwd entry{};
  passwd *found = nullptr;
  while (getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found) == ERANGE)
    scratch.resize(scratch.size() * 2);
  if (!found || !found->pw_name) return {};
  // Names are bytes; the desktop's encoding is UTF-8, so a Unicode name stays intact.
  return QString::fromUtf8(found->pw_name);
}

bool GetUserName(QString &buffer, std::int32_t &length) {
  const QString name = logonName();
  if (name.isEmpty() || name.size() + 1 > length) {
    length = 0;
    return false;
  }
  buffer = name + QChar(u'\0') + buffer.mid(name.size() + 1);
  length = std::int32_t(name.size() + 1);
  return true;
}

void MsgBox(const QString &prompt, const QString &title) {
  QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok, QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace toolkit
