#pragma once
// Whole files where disks fill up, folders are read-only and a name may stand for a pipe:
// reading only regular files, never waiting on one; replacing a file whole or not at all.
// Failures carry the system's reason, in Japanese.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QFile;
class QIODevice;

namespace toolkit {

// The system's words for an error number (errno), in Japanese.
QString systemErrorText(int errorNumber);

// Opens a regular file for reading. A named pipe, a device or a folder is refused without
// being opened, so nothing waits for a writer. Fails with 53 (nothing there), 70 (not
// allowed) or 75 (not a regular file, a loop of links, ...); the description is the reason.
std::unique_ptr<QFile> openForReading(const QString &path);

// The whole file; nothing when no entry at all stands at path. Anything else that cannot be
// read (a folder, a dangling or looping link, a file not ours to read) fails as above.
std::optional<QByteArray> readWholeFile(const QString &path);

struct ReplaceOptions {
  // The most the file may let others do: a new file gets these permissions, an existing
  // one keeps its own where they are stricter.
  std::optional<QFileDevice::Permissions> permissionsAtMost{};
};

// Writes a file's new contents: `write` puts them into the device and returns an empty text,
// or the reason it could not. Whole or not at all: they go to a new file beside the old one,
// which replaces it only once every byte is on the disk; owner, group and permissions stay
// the old file's where the system lets them. In a folder that forbids new files an existing
// file is not replaced at all. Fails with 75 and the reason; the old file then stays as it
// was, and nothing is left behind.
void replaceFile(const QString &path, const std::function<QString(QIODevice &device)> &write,
                 const ReplaceOptions &options = {});
void replaceFile(const QString &path, const QByteArray &contents, const ReplaceOptions &options = {});

}  // namespace toolkit
