// Fuzzes the reading of picture headers, which sees every file the viewer is pointed at.
// Nothing may crash or hang; the device is left where it was; what it says is a picture.
#include "toolkit/picture/PictureHeader.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const auto demand = toolkit::headerDemand(buffer);
  if (buffer.pos() != 0) std::abort();
  if (demand && (demand->size.isEmpty() || demand->totalBytes() < 0 || demand->totalMegabytes() < 0)) std::abort();
  return 0;
}
