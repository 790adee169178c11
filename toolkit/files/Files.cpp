#include "toolkit/files/Files.h"

#include "toolkit/Failure.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace toolkit {

QString systemErrorText(int errorNumber) {
  // Ours, not Qt's or the C library's: those speak Japanese only with their translations
  // loaded and a Japanese locale installed.
  switch (errorNumber) {
    case ENOENT: return u"そのようなファイルやディレクトリはありません"_s;
    case EACCES: return u"許可されていません"_s;
    case ENOSPC: return u"デバイスに空き容量がありません"_s;
    case EMFILE: return u"開かれたファイルが多すぎます"_s;
    case EPERM: return u"操作が許可されていません"_s;
    case ENOTDIR: return u"パスの途中がフォルダーではありません"_s;
    case EISDIR: return u"フォルダーです（ファイルではありません）"_s;
    case ELOOP: return u"シンボリックリンクが循環しています"_s;
    case EDQUOT: return u"ディスクの使用量の上限を超えています"_s;
    case EFBIG: return u"ファイルが大きすぎます"_s;
    case EROFS: return u"読み込み専用のファイルシステムです"_s;
    case ENAMETOOLONG: return u"ファイル名が長すぎます"_s;
    case EIO: return u"入出力エラーが起きました"_s;
    case ENFILE: return u"システム全体で開かれたファイルが多すぎます"_s;
    case ETXTBSY: return u"使用中のプログラムのファイルです"_s;
    case EBUSY: return u"使用中です"_s;
    case ENXIO: return u"そのようなデバイスはありません"_s;
    default: return qt_error_string(errorNumber);
  }
}

namespace {

int failureNumber(int errorNumber) {
  switch (errorNumber) {
    case ENOENT: return err::FileNotFound;
    case EACCES:
    case EPERM: return err::PermissionDenied;
    default: return err::PathAccess;
  }
}

// What stands at the name when it is no regular file.
QString kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return u"フォルダーです（ファイルではありません）"_s;
  if (S_ISFIFO(mode)) return u"名前付きパイプです（通常のファイルではありません）"_s;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return u"デバイスです（通常のファイルではありません）"_s;
  if (S_ISSOCK(mode)) return u"ソケットです（通常のファイルではありません）"_s;
  return u"通常のファイルではありません"_s;
}

bool isLink(const QByteArray &name) {
  struct stat entry {};
  return ::lstat(name.constData(), &entry) == 0 && S_ISLNK(entry.st_mode);
}

[[noreturn]] void failWith(const QByteArray &name, int errorNumber) {
  if (errorNumber == ENOENT && isLink(name))
    throw Failure(err::PathAccess, u"シンボリックリンクの指す先がありません"_s);
  throw Failure(failureNumber(errorNumber), systemErrorText(errorNumber));
}

}  // namespace

// By hand: Qt's open waits on a named pipe until a writer comes (on the UI thread, the whole
// program), and reports a file it may not read as one it cannot find.
std::unique_ptr<QFile> openForReading(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0) failWith(name, errno);
  if (!S_ISREG(info.st_mode)) throw Failure(err::PathAccess, kindOf(info.st_mode));
  // Without waiting, should the name have become a pipe since.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) failWith(name, errno);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw Failure(err::PathAccess, kindOf(info.st_mode));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Named as well, for readers that take a hint from the name (Qt's picture reader).
  auto file = std::make_unique<QFile>(path);
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw Failure(err::PathAccess, file->errorString());
  }
  return file;
}

std::optional<QByteArray> readWholeFile(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat entry {};
  if (::lstat(name.constData(), &entry) != 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  const std::unique_ptr<QFile> file = openForReading(path);
  QByteArray bytes = file->readAll();
  if (file->error() != QFileDevice::NoError) throw Failure(err::PathAccess, file->errorString());
  return bytes;
}

namespace {

QFileDevice::Permissions permissionsOf(mode_t mode) {
  QFileDevice::Permissions permissions;
  const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
      {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
      {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
      {S_IXUSR, QFileDevice::ExeOwner | QFileDevice::ExeUser},
      {S_IRGRP, QFileDevice::ReadGroup},  {S_IWGRP, QFileDevice::WriteGroup}, {S_IXGRP, QFileDevice::ExeGroup},
      {S_IROTH, QFileDevice::ReadOther},  {S_IWOTH, QFileDevice::WriteOther}, {S_IXOTH, QFileDevice::ExeOther}};
  for (const auto &[bit, permission] : bits)
    if (mode & bit) permissions |= permission;
  return permissions;
}

mode_t modeOf(QFileDevice::Permissions permissions) {
  mode_t mode = 0;
  const std::pair<QFileDevice::Permission, mode_t> bits[] = {
      {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
      {QFileDevice::ReadGroup, S_IRGRP},  {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
      {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH}};
  for (const auto &[permission, bit] : bits)
    if (permissions & permission) mode |= bit;
  return mode;
}

// The reason a file device gives, in our words when the error number behind it is known.
// After a write that got part of the way, Qt knows no reason at all.
QString reasonOf(const QFileDevice &file, int errorNumber) {
  const QString given = file.errorString();
  if (errorNumber != 0 && (given == qt_error_string(errorNumber) ||
                           given == QCoreApplication::translate("QIODevice", "Unknown error")))
    return systemErrorText(errorNumber);
  return given;
}

[[noreturn]] void writeFailed(const QString &reason) { throw Failure(err::PathAccess, reason); }

bool mayWrite(const QString &path) {
  return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// The regular file that stands at path, if one does; fails where it may not be replaced whole.
std::optional<struct stat> replaceableOldFile(const QString &path) {
  struct stat old {};
  if (::stat(QFile::encodeName(path).constData(), &old) != 0 || !S_ISREG(old.st_mode)) return std::nullopt;
  // A file the user made read-only stays as it is. (QSaveFile would refuse it too, in
  // English words of its own.)
  if (!mayWrite(path)) writeFailed(systemErrorText(EACCES));
  // The new contents stand beside the old file until they are whole. Written over the old
  // file instead, a crash or a kill part-way would leave neither: refused.
  if (!mayWrite(QFileInfo(path).absolutePath()))
    writeFailed(u"フォルダーに新しいファイルを作れないため、元のファイルを壊さずに置き換えられません"_s);
  return old;
}

// The old file's owner, group and permissions for the new one, where the system lets them;
// permissions no wider than asked.
void carryOver(const QSaveFile &file, const std::optional<struct stat> &old, const ReplaceOptions &options) {
  if (old) {
    // Qt carries the permissions over; the owner and group are ours to, where we may.
    // Else the group alone; else the file stays the user's.
    [[maybe_unused]] const bool kept = ::fchown(file.handle(), old->st_uid, old->st_gid) == 0 ||
                                       ::fchown(file.handle(), uid_t(-1), old->st_gid) == 0;
  }
  if (options.permissionsAtMost) {
    const QFileDevice::Permissions allowed =
        old ? permissionsOf(old->st_mode) & *options.permissionsAtMost : *options.permissionsAtMost;
    ::fchmod(file.handle(), modeOf(allowed));
  }
}

// Writes the contents and sees them on the disk; the reason they are not, or nothing.
QString writeToDisk(QSaveFile &file, const std::function<QString(QIODevice &)> &write) {
  errno = 0;
  QString reason = write(file);
  int errorNumber = errno;
  // QSaveFile keeps small contents in its buffer, and its commit renames the new file even when
  // they found no room on the disk: push them out, and on to the disk, before it may.
  if (reason.isEmpty() && !file.flush()) {
    errorNumber = errno;
    reason = reasonOf(file, errorNumber);
  }
  if (file.error() != QFileDevice::NoError) return reasonOf(file, errorNumber);
  if (!reason.isEmpty()) return reason;
  if (::fsync(file.handle()) != 0 && errno != EINVAL) return systemErrorText(errno);
  return {};
}

}  // namespace

void replaceFile(const QString &path, const std::function<QString(QIODevice &)> &write, const ReplaceOptions &options) {
  const std::optional<struct stat> old = replaceableOldFile(path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) writeFailed(reasonOf(file, errno));
  carryOver(file, old, options);
  if (const QString reason = writeToDisk(file, write); !reason.isEmpty()) {
    file.cancelWriting();
    writeFailed(reason);
  }
  if (!file.commit()) writeFailed(reasonOf(file, errno));
}

void replaceFile(const QString &path, const QByteArray &contents, const ReplaceOptions &options) {
  replaceFile(
      path,
      [&contents](QIODevice &device) {
        return device.write(contents) == contents.size() ? QString() : device.errorString();
      },
      options);
}

}  // namespace toolkit
