// Fuzzes the picture viewer's whole open-and-save path: a file under a name of each format
// opened as the viewer opens it, saved as it saves it, and the saved bitmap opened again.
// Nothing may crash or hang; what fails, fails with a reason; a picture that opens saves,
// and reads back at its own size.
#include "toolkit/Failure.h"
#include "toolkit/picture/Picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {
QTemporaryDir *folder = nullptr;
// The first byte picks the name, which gives the reader its first guess.
const char *const Names[] = {"p.bmp", "p.jpg", "p.gif", "p.png", "p.ppm", "p.pbm", "p.pgm", "p.tga",
                             "p.xpm", "p.ico", "p.cur", "p.tif", "p.webp", "p.xbm", "p.wbmp", "p"};
// Larger pictures are opened but not saved: writing one of a gigabyte takes long.
constexpr qint64 SavedPixelsAtMost = qint64(4096) * 4096;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  static QCoreApplication app(*argc, *argv);
  folder = new QTemporaryDir;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  const QString path = folder->filePath(QString::fromLatin1(Names[data[0] % std::size(Names)]));
  const QString saved = folder->filePath(QStringLiteral("saved.bmp"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
  }
  QImage picture;
  try {
    picture = toolkit::LoadPicture(path);
  } catch (const toolkit::Failure &failure) {
    if (failure.description().isEmpty()) std::abort();
  }
  if (!picture.isNull() && qint64(picture.width()) * picture.height() <= SavedPixelsAtMost) {
    try {
      toolkit::SavePicture(picture, saved);
      if (toolkit::LoadPicture(saved).size() != picture.size()) std::abort();
    } catch (const toolkit::Failure &) {
      std::abort();  // a picture that opened must save and open again
    }
  }
  QFile::remove(path);
  QFile::remove(saved);
  return 0;
}
