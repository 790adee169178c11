#include "toolkit/PictureHeader.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <vector>

namespace toolkit {

namespace {

// A JPEG's headers lie in its first few dozen segments; a file that hides them further is
// not searched.
constexpr int JpegSegmentsSearched = 10000;

std::optional<PictureDemand> bitmap(const QByteArray &head) {
  if (head.size() < 30) return std::nullopt;
  const char *d = head.constData();
  const quint32 infoSize = qFromLittleEndian<quint32>(d + 14);
  qint64 width, height;
  int bits;
  if (infoSize == 12) {  // the old core header: 16-bit sides
    width = qFromLittleEndian<quint16>(d + 18);
    height = qFromLittleEndian<quint16>(d + 20);
    bits = qFromLittleEndian<quint16>(d + 24);
  } else if (infoSize >= 40) {
    width = qFromLittleEndian<qint32>(d + 18);
    height = qAbs(qint64(qFromLittleEndian<qint32>(d + 22)));  // negative: rows top-down
    bits = qFromLittleEndian<quint16>(d + 28);
  } else {
    return std::nullopt;
  }
  if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return std::nullopt;
  // Up to 256 colours stay indexed, one byte a pixel; the rest take four.
  return PictureDemand{QSize(int(width), int(height)), bits <= 8 ? 1 : 4, 0};
}

std::optional<PictureDemand> gif(const QByteArray &head) {
  if (head.size() < 10) return std::nullopt;
  // Qt decodes every frame onto a picture of the whole logical screen.
  const QSize screen(qFromLittleEndian<quint16>(head.constData() + 6), qFromLittleEndian<quint16>(head.constData() + 8));
  if (screen.isEmpty()) return std::nullopt;
  return PictureDemand{screen, 4, 0};
}

// The frame header (SOFn) and the first scan (SOS), found by stepping from segment to segment.
std::optional<PictureDemand> jpeg(QIODevice &device) {
  struct Component {
    int h, v;
  };
  std::vector<Component> components;
  QSize size;
  bool progressive = false;
  qint64 at = 2;
  for (int step = 0; step < JpegSegmentsSearched && device.seek(at); ++step) {
    const QByteArray marker = device.read(4);
    if (marker.size() < 2 || quint8(marker[0]) != 0xFF) return std::nullopt;
    const quint8 kind = quint8(marker[1]);
    if (kind == 0xFF) {  // fill byte
      at += 1;
      continue;
    }
    if (kind == 0x01 || (kind >= 0xD0 && kind <= 0xD8)) {  // no length follows
      at += 2;
      continue;
    }
    if (marker.size() < 4 || kind == 0xD9) return std::nullopt;
    const quint16 length = qFromBigEndian<quint16>(marker.constData() + 2);
    if (length < 2) return std::nullopt;
    const bool frame = kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
    if (frame) {
      const QByteArray sof = device.read(length - 2);
      if (sof.size() < 6) return std::nullopt;
      size = QSize(qFromBigEndian<quint16>(sof.constData() + 3), qFromBigEndian<quint16>(sof.constData() + 1));
      const int count = quint8(sof[5]);
      if (size.isEmpty() || count == 0 || sof.size() < 6 + 3 * count) return std::nullopt;
      components.clear();
      for (int i = 0; i < count; ++i) {
        const quint8 sampling = quint8(sof[6 + 3 * i + 1]);
        components.push_back({std::max(1, sampling >> 4), std::max(1, sampling & 0x0F)});
      }
      progressive = kind == 0xC2 || kind == 0xC6 || kind == 0xCA || kind == 0xCE;
    } else if (kind == 0xDA) {
      if (components.empty()) return std::nullopt;
      const QByteArray sos = device.read(1);
      if (sos.isEmpty()) return std::nullopt;
      PictureDemand demand{size, components.size() == 1 ? 1 : 4, 0};
      // Several scans: the decoder keeps every coefficient (64 of 2 bytes an 8 x 8 block)
      // until the last one; a single scan of every component streams through.
      if (progressive || quint8(sos[0]) < components.size()) {
        int hMax = 1, vMax = 1;
        for (const Component &c : components) {
          hMax = std::max(hMax, c.h);
          vMax = std::max(vMax, c.v);
        }
        const qint64 mcuColumns = (qint64(size.width()) + 8 * hMax - 1) / (8 * hMax);
        const qint64 mcuRows = (qint64(size.height()) + 8 * vMax - 1) / (8 * vMax);
        for (const Component &c : components) demand.workingBytes += mcuColumns * c.h * mcuRows * c.v * 128;
      }
      return demand;
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureDemand> headerDemand(QIODevice &device) {
  const qint64 start = device.pos();
  const QByteArray head = device.peek(64);
  std::optional<PictureDemand> demand;
  if (head.startsWith("BM")) demand = bitmap(head);
  else if (head.startsWith("GIF8")) demand = gif(head);
  else if (head.startsWith("\xFF\xD8")) demand = jpeg(device);
  device.seek(start);
  return demand;
}

}  // namespace toolkit
