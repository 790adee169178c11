#pragma once
// Pictures from files and to files: whatever Qt's image plugins read, turned upright by a
// photo's orientation tag; written as Windows bitmaps, atomically.

#include <QImage>
#include <QString>

namespace toolkit {

// The most memory a decoded picture may take. Larger pictures are refused from their header,
// before any pixel is decoded.
constexpr qint64 PictureMemoryLimit = qint64(1024) * 1024 * 1024;

// Fails with 53 (no such file), 7 (too large for memory) or 481 (not a picture, or damaged);
// the description names the file and the reason.
QImage LoadPicture(const QString &path);

// Writes a Windows bitmap whatever the name's extension, replacing a file of that name.
// Fails with 481 when there is no picture and 75 when the file cannot be written; an
// existing file then stays as it was and no partial file is left behind.
void SavePicture(const QImage &picture, const QString &path);

}  // namespace toolkit
