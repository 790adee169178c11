#include "tests/support/ImageFixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <utility>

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
  // Red equals the index, so no two entries are alike; entry 10 is (10, 245, 114).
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
  // Reads all 256 entries, so the image needs a full colour table, as indexedPattern() gives it.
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
  // Packs codes from the lowest bit up and carries the rest over. Code 256 on an empty buffer
  // writes 0x00 and leaves one bit set; code 5 then makes 1 | 5 << 1 = 11, writes 0x0B and leaves
  // two bits.
  auto code = [&](quint32 value) {
    bits |= value << count;
    for (count += 9; count >= 8; count -= 8, bits >>= 8) data.append(char(bits & 0xFF));
  };
  code(256);
  int sinceClear = 0;
  for (int y = 0; y < indexed.height(); ++y)
    for (int x = 0; x < indexed.width(); ++x) {
      // A decoder adds a table entry for each code after the first since a clear, from 258 on, and
      // widens its codes to 10 bits once 512 is reached. 250 pixels get it to 506 at most, so the
      // clear comes in time. The counter restarts at 1 because the current pixel follows at once.
      if (sinceClear++ == 250) {
        code(256);
        sinceClear = 1;
      }
      code(indexed.pixelIndex(x, y));
    }
  code(257);
  if (count > 0) data.append(char(bits & 0xFF));
  // GIF data comes in blocks of at most 255 bytes, each after its length: 600 bytes become 255,
  // 255 and 90. A block of length zero ends them.
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    out.append(char(block.size())).append(block);
  }
  out.append('\0').append(';');
  return out;
}

// Alters the logical screen's size, right after the 6-byte signature; the image inside still says
// 4 by 4.
QByteArray gifWithScreen(quint16 width, quint16 height) {
  QByteArray gif = gifOf(indexedPattern(4, 4));
  qToLittleEndian(width, gif.data() + 6);
  qToLittleEndian(height, gif.data() + 8);
  return gif;
}

namespace {
// The length counts its own two bytes but not the marker: a payload of 65 bytes gives 67. The
// payload may be 65533 bytes at most.
QByteArray segment(quint8 marker, const QByteArray &payload) {
  QByteArray out;
  out.append(char(0xFF)).append(char(marker));
  const quint16 length = quint16(payload.size() + 2);
  out.append(char(length >> 8)).append(char(length & 0xFF));
  return out + payload;
}

QByteArray bigEndian16(quint16 value) { return QByteArray().append(char(value >> 8)).append(char(value & 0xFF)); }

// Frame header: 8 bits, the size, then each component as (id, sampling, table 0).
QByteArray frame(quint8 marker, quint16 width, quint16 height, bool colour) {
  // JPEG puts the height before the width.
  QByteArray sof = QByteArray(1, char(8)) + bigEndian16(height) + bigEndian16(width);
  if (colour) sof.append(char(3)).append("\x01\x22\x00\x02\x11\x00\x03\x11\x00", 9);
  else sof.append(char(1)).append("\x01\x11\x00", 3);
  return segment(marker, sof);
}
}  // namespace

QByteArray flatGreyJpeg(quint16 width, quint16 height) {
  QByteArray out("\xFF\xD8", 2);
  out += segment(0xDB, QByteArray(1, '\0') + QByteArray(64, char(1)));
  out += frame(0xC0, width, height, false);
  // One code of one bit in each table: DC difference 0, and end of block.
  QByteArray oneCode(16, '\0');
  oneCode[0] = 1;
  out += segment(0xC4, QByteArray(1, char(0x00)) + oneCode + QByteArray(1, '\0'));
  out += segment(0xC4, QByteArray(1, char(0x10)) + oneCode + QByteArray(1, '\0'));
  out += segment(0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6));
  // Every block "0" then "0"; the last byte is padded with ones.
  const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
  // Example: 20 x 10 pixels are 3 * 2 = 6 blocks or 12 bits, so one zero byte and then 0xFF >> 4 =
  // 0x0F. The last byte is 0x3F at most, so no 0xFF arises that would need a stuffed zero after
  // it.
  const qint64 bits = blocks * 2;
  out += QByteArray(qsizetype(bits / 8), '\0');
  if (bits % 8) out.append(char(0xFF >> (bits % 8)));
  return out + QByteArray("\xFF\xD9", 2);
}

// For reading headers, not for decoding: there are no quantisation or Huffman tables, and the end
// marker follows the scan header directly.
QByteArray jpegHeaderOnly(quint16 width, quint16 height, bool colour, bool progressive) {
  QByteArray out("\xFF\xD8", 2);
  out += frame(progressive ? 0xC2 : 0xC0, width, height, colour);
  // The first scan: every component at once, or (progressive) the DC of the first.
  if (colour && !progressive) out += segment(0xDA, QByteArray("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10));
  else out += segment(0xDA, QByteArray("\x01\x01\x00\x00\x00\x00", 6));
  return out + QByteArray("\xFF\xD9", 2);
}

namespace {
// Bits into bytes the way a JPEG's scan data holds them: 0xFF followed by 0x00.
class ScanBits {
 public:
  void put(quint32 bits, int count) {
    for (int i = count - 1; i >= 0; --i) {
      byte_ = (byte_ << 1) | ((bits >> i) & 1);
      if (++filled_ == 8) flushByte();
    }
  }
  QByteArray finish() {
    while (filled_ != 0) put(1, 1);  // padded with ones
    return std::exchange(out_, {});
  }

 private:
  void flushByte() {
    out_.append(char(byte_));
    if (byte_ == 0xFF) out_.append('\0');
    byte_ = 0;
    filled_ = 0;
  }
  QByteArray out_;
  quint32 byte_ = 0;
  int filled_ = 0;
};
}  // namespace

QByteArray manyScanJpeg(quint16 width, quint16 height, int scans) {
  const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
  QByteArray out("\xFF\xD8", 2);
  out += segment(0xDB, QByteArray(1, '\0') + QByteArray(64, 1));
  out += segment(0xC2, QByteArray(1, 8) + bigEndian16(height) + bigEndian16(width) + QByteArray("\x01\x01\x11\x00", 4));
  // DC: one code, "0", for a difference of nothing. AC: "end of band" runs of 2^n blocks
  // and more (n = 0 .. 14), each a four-bit code n.
  QByteArray dc(1, '\0');
  dc += QByteArray(16, '\0');
  dc[1] = 1;
  dc.append('\0');
  out += segment(0xC4, dc);
  QByteArray ac(1, 0x10);
  ac += QByteArray(16, '\0');
  ac[4] = 15;
  for (int n = 0; n < 15; ++n) ac.append(char(n << 4));
  out += segment(0xC4, ac);
  {
    out += segment(0xDA, QByteArray("\x01\x01\x00\x00\x00\x00", 6));
    ScanBits bits;
    for (qint64 i = 0; i < blocks; ++i) bits.put(0, 1);
    out += bits.finish();
  }
  ScanBits band;
  for (qint64 left = blocks; left > 0;) {
    const qint64 run = std::min<qint64>(left, 32767);
    int n = 0;
    while ((qint64(2) << n) <= run) ++n;
    band.put(quint32(n), 4);
    band.put(quint32(run - (qint64(1) << n)), n);
    left -= run;
  }
  const QByteArray bandData = band.finish();
  for (int i = 1; i < scans; ++i) out += segment(0xDA, QByteArray("\x01\x01\x00\x01\x3F\x00", 6)) + bandData;
  return out + QByteArray("\xFF\xD9", 2);
}

QByteArray bitmapHeaderOnly(qint32 width, qint32 height) {
  QByteArray out("BM");
  auto u32 = [&out](quint32 value) {
    for (int i = 0; i < 4; ++i) out.append(char((value >> (8 * i)) & 0xFF));
  };
  auto u16 = [&out](quint16 value) { out.append(char(value & 0xFF)).append(char(value >> 8)); };
  // 54 is the 14-byte file header plus the 40-byte info header. It serves as file size and as
  // pixel offset, so the file ends where its pixels would begin.
  u32(54);
  u32(0);
  u32(54);
  u32(40);
  u32(quint32(width));
  // A negative height, BMP's sign for rows stored top down, keeps its two's complement bits.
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
    // Written raw, since << on a QByteArray would put another length in front.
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
  // qCompress() puts a 4-byte length before the zlib stream, which PNG does not have; mid(4) drops
  // it. The data is 64 zero bytes whatever size the header states.
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(QByteArray(64, 0)).mid(4)) +
         chunk("IEND", {});
}

QByteArray netpbmHeaderOnly(char kind, quint32 width, quint32 height, int largest) {
  QByteArray out = QByteArray("P") + kind + "\n# made by the tests\n" + QByteArray::number(width) + ' ' +
                   QByteArray::number(height) + '\n';
  if (kind != '1' && kind != '4') out += QByteArray::number(largest) + '\n';
  return out;
}

QByteArray xpmHeaderOnly(quint32 width, quint32 height, int colours) {
  return "/* XPM */\nstatic const char *picture[] = {\n\"" + QByteArray::number(width) + ' ' + QByteArray::number(height) +
         ' ' + QByteArray::number(colours) + " 2\",\n\"aa c #000000\",\n";
}

QByteArray iconOf(const QByteArray &picture) {
  QByteArray out;
  QDataStream stream(&out, QIODevice::WriteOnly);
  stream.setByteOrder(QDataStream::LittleEndian);
  // One entry, its sides said as 0 (256), its picture right behind the directory.
  stream << quint16(0) << quint16(1) << quint16(1) << quint8(0) << quint8(0) << quint8(0) << quint8(0) << quint16(1)
         << quint16(32) << quint32(picture.size()) << quint32(22);
  return out + picture;
}

namespace {
// Version 2.0's footer (no extension or developer area), without which Qt reads no Targa.
QByteArray targaFooter() { return QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.\0", 18); }
}  // namespace

QByteArray targaHeaderOnly(quint16 width, quint16 height) {
  QByteArray out(18, '\0');
  out[2] = 2;  // true colour, not compressed
  qToLittleEndian<quint16>(width, out.data() + 12);
  qToLittleEndian<quint16>(height, out.data() + 14);
  out[16] = 24;
  out[17] = 0x20;  // the top row first
  return out + targaFooter();
}

QByteArray targaOf(const QImage &picture) {
  QByteArray out = targaHeaderOnly(quint16(picture.width()), quint16(picture.height())).chopped(26);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      out.append(char(qBlue(pixel))).append(char(qGreen(pixel))).append(char(qRed(pixel)));
    }
  return out + targaFooter();
}

QByteArray withOrientation6(const QByteArray &jpeg) {
  const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" "0001" "011200030000000100060000" "00000000");
  QByteArray app1 = QByteArray::fromHex("ffe1");
  // Two bytes for the length itself and six for the Exif mark: 2 + 6 + 26 = 34. The segment goes
  // in behind the first two bytes, so the input must begin with its start marker.
  const int length = 2 + 6 + int(tiff.size());
  app1.append(char(length >> 8)).append(char(length & 0xFF)).append("Exif\0\0", 6).append(tiff);
  return jpeg.left(2) + app1 + jpeg.mid(2);
}

QByteArray encoded(const QImage &image, const char *format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // qFatal() ends the whole test program, so no test goes on with a broken fixture.
  if (!writer.write(image)) qFatal("cannot write a %s fixture: %s", format, qPrintable(writer.errorString()));
  return bytes;
}

}  // namespace testsupport
