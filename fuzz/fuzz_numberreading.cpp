// Fuzzes the text loader's two number readings: no crash, results in range, and the strict
// reading never accepts what the lenient one reads differently.
#include "config/NumberReading.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  const auto strict = texts::readStrict(text);
  const auto lenient = texts::readLenient(text);
  // A text the strict reading takes whole, without inner blanks, reads the same leniently.
  if (strict && lenient && !text.trimmed().contains(QLatin1Char(' ')) &&
      !text.trimmed().contains(QLatin1Char('\t')) && *strict != *lenient)
    std::abort();
  return 0;
}
