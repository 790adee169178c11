#pragma once
// What a picture file's header says about the memory its decoding takes, for the formats
// where Qt's reader cannot say it, or says less than the decoder will take: a bitmap's size
// (beyond what Qt reads), a GIF's whole screen, a JPEG's buffers for a picture sent in
// several scans, the sides of netpbm, XPM, icon and Targa pictures (whose readers refuse
// large ones without a word why). Reads headers only; decodes nothing; knows nothing of windows.

#include <QSize>
#include <QtGlobal>
#include <limits>
#include <optional>

class QIODevice;

namespace toolkit {

struct PictureDemand {
  QSize size;                // of the picture as decoded (for a GIF, its screen)
  int bitsPerPixel = 32;     // of the decoded picture
  qint64 workingBytes = 0;   // what the decoder holds beside the picture
  // A JPEG in several scans: how many, and the 8 x 8 blocks they go through in all (each
  // scan goes through every block of its components, however little it holds).
  int scans = 1;
  qint64 scanBlocks = 0;
  // The least a file of these sides holds, where the decoder would go through every pixel of
  // a file cut short (Targa); 0 where it stops at the end.
  qint64 leastFileBytes = 0;

  // Rows of whole 32-bit words, as QImage keeps them.
  qint64 bytesPerLine() const { return (qint64(size.width()) * bitsPerPixel + 31) / 32 * 4; }
  // Both stop at the largest qint64: a header may claim sides of two thousand million.
  qint64 pictureBytes() const {
    const qint64 line = bytesPerLine();
    return size.height() > 0 && line > std::numeric_limits<qint64>::max() / size.height()
               ? std::numeric_limits<qint64>::max()
               : line * size.height();
  }
  qint64 totalBytes() const {
    const qint64 picture = pictureBytes();
    return workingBytes > std::numeric_limits<qint64>::max() - picture ? std::numeric_limits<qint64>::max()
                                                                        : picture + workingBytes;
  }
  // The whole demand in MB (2^20 bytes), rounded up: right where the bytes would not fit.
  qint64 totalMegabytes() const {
    constexpr qint64 MiB = qint64(1) << 20;
    const qint64 line = bytesPerLine(), height = size.height();  // each below 2^35
    // line * height = (lineHigh * 2^20 + lineLow) * height
    const qint64 lineHigh = line / MiB, lineLow = line % MiB;
    const qint64 low = lineLow * (height % MiB), mid = lineLow * (height / MiB);  // below 2^55
    const qint64 rest = low % MiB + workingBytes % MiB;
    return lineHigh * height + mid + low / MiB + workingBytes / MiB + (rest + MiB - 1) / MiB;
  }
};

// From the header at the device's start (its position is kept); nothing for other formats,
// or a header that does not say.
std::optional<PictureDemand> headerDemand(QIODevice &device);

}  // namespace toolkit
