#include "toolkit/Picture.h"

#include "toolkit/Failure.h"

#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {

constexpr qint64 MiB = 1024 * 1024;

QString describe(const QString &path, const QString &reason) {
  return u"ファイル: %1\n理由: %2"_s.arg(QDir::toNativeSeparators(path), reason);
}

int numberFor(QImageReader::ImageReaderError error) {
  switch (error) {
    case QImageReader::FileNotFoundError: return err::FileNotFound;
    default: return err::InvalidPicture;
  }
}

// What the decoded picture will take: the header tells its size and, for most formats, its
// pixel layout; 32 bits a pixel when it does not say.
qint64 decodedBytes(QImageReader &reader, QSize size) {
  const QImage::Format format = reader.imageFormat();
  const int bits = format == QImage::Format_Invalid ? 32 : int(QImage::toPixelFormat(format).bitsPerPixel());
  const qint64 bytesPerLine = (qint64(size.width()) * bits + 31) / 32 * 4;
  return bytesPerLine * size.height();
}

}  // namespace

QImage LoadPicture(const QString &path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  if (const QSize size = reader.size(); size.isValid()) {
    const qint64 bytes = decodedBytes(reader, size);
    if (bytes > PictureMemoryLimit)
      throw Failure(err::OutOfMemory,
                    describe(path, u"画像が大きすぎます（%1 × %2 ピクセル、展開に %3 MB 必要、上限は %4 MB）"_s
                                       .arg(size.width())
                                       .arg(size.height())
                                       .arg((bytes + MiB - 1) / MiB)
                                       .arg(PictureMemoryLimit / MiB)));
  }
  // Qt's own guard (128 MB by default) would refuse pictures our limit lets through, with
  // a vaguer reason; it stays on for formats whose header gives no size.
  QImageReader::setAllocationLimit(int(PictureMemoryLimit / MiB));
  QImage picture = reader.read();
  if (picture.isNull()) throw Failure(numberFor(reader.error()), describe(path, reader.errorString()));
  return picture;
}

void SavePicture(const QImage &picture, const QString &path) {
  if (picture.isNull()) throw Failure(err::InvalidPicture, describe(path, u"保存する画像がありません"_s));
  // The picture goes to a temporary file beside the target, which replaces the target only
  // once it is complete.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw Failure(err::PathAccess, describe(path, file.errorString()));
  QImageWriter writer(&file, "bmp");
  if (!writer.write(picture)) {
    // The file gives its own reason (a full disk, say) only once it pushes out what it buffers.
    file.flush();
    const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
    file.cancelWriting();
    throw Failure(err::PathAccess, describe(path, reason));
  }
  if (!file.commit()) throw Failure(err::PathAccess, describe(path, file.errorString()));
}

}  // namespace toolkit
