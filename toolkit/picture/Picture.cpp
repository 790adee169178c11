#include "toolkit/picture/Picture.h"

#include "toolkit/Failure.h"
#include "toolkit/files/Files.h"
#include "toolkit/picture/PictureHeader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QThread>

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {

constexpr qint64 MiB = 1024 * 1024;

QString describe(const QString &path, const QString &reason) {
  return u"ファイル: %1\n理由: %2"_s.arg(QDir::toNativeSeparators(path), reason);
}

// The file as the decoders read it: every read fails once the work is to stop, which ends a
// decoder at its next one (the JPEG reader then finishes with what it has, which is dropped).
class StoppableFile : public QIODevice {
 public:
  StoppableFile(QFile &file, const std::atomic<bool> *stop) : file_(file), stop_(stop) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return false; }
  qint64 size() const override { return file_.size(); }
  bool seek(qint64 position) override { return QIODevice::seek(position) && file_.seek(position); }
  bool stopped() const { return stop_ && *stop_; }

 protected:
  qint64 readData(char *data, qint64 most) override { return stopped() ? -1 : file_.read(data, most); }
  qint64 writeData(const char *, qint64) override { return -1; }

 private:
  QFile &file_;
  const std::atomic<bool> *stop_;
};

int numberFor(QImageReader::ImageReaderError error) {
  switch (error) {
    case QImageReader::FileNotFoundError: return err::FileNotFound;
    default: return err::InvalidPicture;
  }
}

// What decoding will take: the header's word where it says more than Qt's reader (a GIF's
// screen, a JPEG's scans), else the reader's size and pixel layout; 32 bits a pixel when the
// layout is not told.
std::optional<PictureDemand> demandOf(QIODevice &file, QImageReader &reader) {
  std::optional<PictureDemand> demand = headerDemand(file);
  const QSize size = reader.size();
  if (!size.isValid()) return demand;
  const QImage::Format format = reader.imageFormat();
  const int bits = format == QImage::Format_Invalid ? 32 : int(QImage::toPixelFormat(format).bitsPerPixel());
  const PictureDemand told{size, std::max(1, bits), 0};
  if (!demand || demand->totalBytes() < told.totalBytes()) return told;
  return demand;
}

// The file's name gives the format a first guess; its content decides otherwise. By hand: a
// file opened from its descriptor has no name for the reader to guess from (a Targa picture,
// which has no mark of its own, was taken for an icon), and a format given is not checked.
QByteArray formatByName(QIODevice &file, const QString &path) {
  QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
  if (!format.isEmpty() && !QImageReader(&file, format).canRead()) format.clear();
  file.seek(0);
  return format;
}

// Qt's own guard for the decoder's picture, raised for one load and put back afterwards. It is
// one number for the whole process, read by every decoder on whatever thread it runs: it is
// set on the UI thread only, and a load on another thread waits until it is. (The program
// decodes one picture at a time.)
class AllocationLimit {
 public:
  explicit AllocationLimit(int megabytes) : previous_(exchange(megabytes)) {}
  ~AllocationLimit() { exchange(previous_); }
  AllocationLimit(const AllocationLimit &) = delete;
  AllocationLimit &operator=(const AllocationLimit &) = delete;

 private:
  static int exchange(int megabytes) {
    int previous = 0;
    const auto set = [&previous, megabytes] {
      previous = QImageReader::allocationLimit();
      QImageReader::setAllocationLimit(megabytes);
    };
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->thread() == QThread::currentThread()) set();
    else QMetaObject::invokeMethod(app, set, Qt::BlockingQueuedConnection);
    return previous;
  }
  int previous_;
};

[[noreturn]] void tooLarge(const QString &path, const PictureDemand &demand) {
  throw Failure(err::OutOfMemory,
                describe(path, u"画像が大きすぎます（%1 × %2 ピクセル、展開に %3 MB 必要、上限は %4 MB）"_s
                                   .arg(demand.size.width())
                                   .arg(demand.size.height())
                                   .arg(demand.totalMegabytes())
                                   .arg(PictureMemoryLimit / MiB)));
}

[[noreturn]] void tooManyScans(const QString &path, const PictureDemand &demand) {
  const qint64 blocksAScan = std::max<qint64>(1, demand.scanBlocks / std::max(1, demand.scans));
  throw Failure(err::OutOfMemory,
                describe(path, u"JPEG のスキャンが多すぎます（%1 個。%2 × %3 ピクセルの画像では %4 個まで）"_s
                                   .arg(demand.scans)
                                   .arg(demand.size.width())
                                   .arg(demand.size.height())
                                   .arg(JpegScanBlockLimit / blocksAScan)));
}

}  // namespace

QImage LoadPicture(const QString &path, const std::atomic<bool> *stop) {
  std::unique_ptr<QFile> opened;
  try {
    opened = openForReading(path);
  } catch (const Failure &failure) {
    throw Failure(failure.number(), describe(path, failure.description()));
  }
  StoppableFile file(*opened, stop);
  QImageReader reader(&file, formatByName(file, path));
  reader.setAutoTransform(true);
  const std::optional<PictureDemand> demand = demandOf(file, reader);
  if (demand && demand->totalBytes() > PictureMemoryLimit) tooLarge(path, *demand);
  if (demand && demand->scanBlocks > JpegScanBlockLimit) tooManyScans(path, *demand);
  if (demand && file.size() < demand->leastFileBytes)
    throw Failure(err::InvalidPicture,
                  describe(path, u"ファイルが短すぎます（%1 × %2 ピクセルの画像には %3 バイト以上必要、ファイルは %4 バイト）"_s
                                     .arg(demand->size.width())
                                     .arg(demand->size.height())
                                     .arg(demand->leastFileBytes)
                                     .arg(file.size())));
  // Qt's own guard reckons some pictures at more than they take (a grey JPEG at four bytes a
  // pixel): it may let through what ours did. Where the size is unknown it is the only guard.
  const qint64 guard = demand ? std::max(PictureMemoryLimit, qint64(demand->size.width()) * demand->size.height() * 4)
                              : PictureMemoryLimit;
  QImage picture;
  {
    const AllocationLimit limit(int((guard + MiB - 1) / MiB));
    picture = reader.read();
  }
  if (file.stopped()) throw Failure(err::Stopped, describe(path, u"中断されました"_s));
  if (picture.isNull()) throw Failure(numberFor(reader.error()), describe(path, reader.errorString()));
  // Drawn at its own size: Qt would halve one named "name@2x.png".
  picture.setDevicePixelRatio(1);
  return picture;
}

void SavePicture(const QImage &picture, const QString &path) {
  if (picture.isNull()) throw Failure(err::InvalidPicture, describe(path, u"保存する画像がありません"_s));
  try {
    replaceFile(path, [&picture](QIODevice &device) {
      QImageWriter writer(&device, "bmp");
      return writer.write(picture) ? QString() : writer.errorString();
    });
  } catch (const Failure &failure) {
    throw Failure(failure.number(), describe(path, failure.description()));
  }
}

}  // namespace toolkit
