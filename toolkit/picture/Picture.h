#pragma once
// Pictures from files and to files: whatever Qt's image plugins read, turned upright by a
// photo's orientation tag and drawn at their own size; written as Windows bitmaps, whole or
// not at all. Both take long for large pictures: callers keep them off the UI thread.

#include <QImage>
#include <QString>
#include <atomic>

namespace toolkit {

// The most memory decoding a picture may take, the decoder's own buffers included. Larger
// pictures are refused from their header, before any pixel is decoded.
constexpr qint64 PictureMemoryLimit = qint64(1024) * 1024 * 1024;

// The most 8 x 8 blocks that the scans of a JPEG may go through in all: a picture sent in
// many scans is decoded once a scan, about 4 ns a block each (a second for the limit here).
// A photo of 100 MP in ten scans goes through about 25 million.
constexpr qint64 JpegScanBlockLimit = qint64(256) * 1024 * 1024;

// Reads regular files only (never waiting on a pipe). Fails with 53 (no such file), 70 (not
// allowed), 75 (a folder, pipe, device, ...), 7 (too large, or too much work) or 481 (not a picture, or
// damaged); the description names the file and the reason.
// Where *stop becomes true meanwhile, the decoding ends at its next read of the file and
// fails with 18.
QImage LoadPicture(const QString &path, const std::atomic<bool> *stop = nullptr);

// Writes a Windows bitmap whatever the name's extension, replacing a file of that name by a
// new file renamed over it (never in place: in a folder that forbids new files it is not
// replaced). Fails with 481 when there is no picture and 75 when the file cannot be written;
// an existing file then stays as it was and no partial file is left behind.
void SavePicture(const QImage &picture, const QString &path);

}  // namespace toolkit
