#include "tests/support/ImageFixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageWriter>

namespace testsupport {

QImage pattern(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
  return image;
}

QImage indexedPattern(int width, int height) {
  QImage image(width, height, QImage::Format_Indexed8);
  QList<QRgb> colours;
  for (int i = 0; i < 256; ++i) colours << qRgb(i, 255 - i, (i * 37) % 256);
  image.setColorTable(colours);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, uint((x * 5 + y * 11) % 256));
  return image;
}

// Qt reads GIF but does not write it: a plain encoder whose clear codes keep every LZW code
// at 9 bits, so each pixel is one literal code.
QByteArray gifOf(const QImage &indexed) {
  QByteArray out("GIF89a");
  auto u16 = [&out](int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
  };
  u16(indexed.width());
  u16(indexed.height());
  out.append(char(0xF7)).append('\0').append('\0');  // a global table of 256 colours
  for (int i = 0; i < 256; ++i) {
    const QRgb c = indexed.color(i);
    out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
  }
  out.append(',');
  u16(0);
  u16(0);
  u16(indexed.width());
  u16(indexed.height());
  out.append('\0').append(char(8));
  QByteArray data;
  quint32 bits = 0;
  int count = 0;
  auto code = [&](quint32 value) {
    bits |= value << count;
    for (count += 9; count >= 8; count -= 8, bits >>= 8) data.append(char(bits & 0xFF));
  };
  code(256);
  int sinceClear = 0;
  for (int y = 0; y < indexed.height(); ++y)
    for (int x = 0; x < indexed.width(); ++x) {
      if (sinceClear++ == 250) {
        code(256);
        sinceClear = 1;
      }
      code(indexed.pixelIndex(x, y));
    }
  code(257);
  if (count > 0) data.append(char(bits & 0xFF));
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    out.append(char(block.size())).append(block);
  }
  out.append('\0').append(';');
  return out;
}

QByteArray bitmapHeaderOnly(qint32 width, qint32 height) {
  QByteArray out("BM");
  auto u32 = [&out](quint32 value) {
    for (int i = 0; i < 4; ++i) out.append(char((value >> (8 * i)) & 0xFF));
  };
  auto u16 = [&out](quint16 value) { out.append(char(value & 0xFF)).append(char(value >> 8)); };
  u32(54);
  u32(0);
  u32(54);
  u32(40);
  u32(quint32(width));
  u32(quint32(height));
  u16(1);
  u16(24);
  for (int i = 0; i < 6; ++i) u32(0);
  return out;
}

QByteArray pngHeaderOnly(quint32 width, quint32 height) {
  auto chunk = [](const char *type, const QByteArray &data) {
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    const QByteArray typed = QByteArray(type) + data;
    stream << quint32(data.size());
    stream.writeRawData(typed.constData(), int(typed.size()));
    quint32 crc = 0xFFFFFFFF;  // PNG's CRC-32 over type and data
    for (const char byte : typed) {
      crc ^= quint8(byte);
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    stream << ~crc;
    return out;
  };
  QByteArray header;
  QDataStream(&header, QIODevice::WriteOnly) << width << height << quint8(8) << quint8(2) << quint8(0)
                                             << quint8(0) << quint8(0);
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(QByteArray(64, 0)).mid(4)) +
         chunk("IEND", {});
}

QByteArray withOrientation6(const QByteArray &jpeg) {
  const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" "0001" "011200030000000100060000" "00000000");
  QByteArray app1 = QByteArray::fromHex("ffe1");
  const int length = 2 + 6 + int(tiff.size());
  app1.append(char(length >> 8)).append(char(length & 0xFF)).append("Exif\0\0", 6).append(tiff);
  return jpeg.left(2) + app1 + jpeg.mid(2);
}

QByteArray encoded(const QImage &image, const char *format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(image)) qFatal("cannot write a %s fixture: %s", format, qPrintable(writer.errorString()));
  return bytes;
}

}  // namespace testsupport
