#include "toolkit/picture/PictureHeader.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>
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
  return PictureDemand{QSize(int(width), int(height)), bits <= 8 ? 8 : 32, 0};
}

std::optional<PictureDemand> gif(const QByteArray &head) {
  if (head.size() < 10) return std::nullopt;
  // Qt decodes every frame onto a picture of the whole logical screen.
  const QSize screen(qFromLittleEndian<quint16>(head.constData() + 6), qFromLittleEndian<quint16>(head.constData() + 8));
  if (screen.isEmpty()) return std::nullopt;
  return PictureDemand{screen, 32, 0};
}

// A JPEG's bytes from a place on, in pieces: its scans' data is read through to the end.
class ByteStream {
 public:
  explicit ByteStream(QIODevice &device) : device_(device) {}
  int next() { return refill() ? uchar(piece_[at_++]) : -1; }
  // Past the next 0xFF; false at the end.
  bool skipPastFF() {
    while (refill()) {
      const void *found = std::memchr(piece_.constData() + at_, 0xFF, std::size_t(piece_.size() - at_));
      if (found) {
        at_ = static_cast<const char *>(found) - piece_.constData() + 1;
        return true;
      }
      at_ = piece_.size();
    }
    return false;
  }
  bool skip(qint64 count) {
    while (count > 0 && refill()) {
      const qint64 step = std::min<qint64>(count, piece_.size() - at_);
      at_ += step;
      count -= step;
    }
    return count == 0;
  }

 private:
  bool refill() {
    if (at_ < piece_.size()) return true;
    piece_ = device_.read(1 << 16);
    at_ = 0;
    return !piece_.isEmpty();
  }
  QIODevice &device_;
  QByteArray piece_;
  qsizetype at_ = 0;
};

// Every scan from the one at the stream's start on, and the blocks each goes through. In a
// scan's data a 0xFF is followed by 0x00 or a restart marker; anything else is a marker.
template <class Components>
void countScans(ByteStream &stream, const Components &components, PictureDemand &demand) {
  for (;;) {
    int marker = 0xFF;
    while (marker == 0xFF) marker = stream.next();
    if (marker < 0 || marker == 0xD9) return;
    if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      if (!stream.skipPastFF()) return;
      continue;
    }
    const int high = stream.next(), low = stream.next();
    if (low < 0 || ((high << 8) | low) < 2) return;
    qint64 rest = ((high << 8) | low) - 2;
    if (marker == 0xDA) {
      const int count = stream.next();
      rest -= 1;
      ++demand.scans;
      for (int i = 0; i < count && rest >= 2; ++i, rest -= 2) {
        const int id = stream.next();
        stream.next();
        for (const auto &c : components)
          if (c.id == id && demand.scanBlocks <= std::numeric_limits<qint64>::max() - c.blocks)
            demand.scanBlocks += c.blocks;
      }
    }
    if (rest < 0 || !stream.skip(rest)) return;
    // The scan's data, up to the marker that ends it.
    if (marker == 0xDA && !stream.skipPastFF()) return;
    if (marker != 0xDA) {
      const int next = stream.next();
      if (next != 0xFF) return;  // segments follow each other directly
    }
  }
}

struct JpegComponent {
  int id, h, v;
  qint64 blocks = 0;
};

// What the frame header (SOFn) says: the picture's sides and its components.
struct JpegFrame {
  QSize size;
  std::vector<JpegComponent> components;
  bool progressive = false;
};

// The length of a marker that no segment follows (a fill byte, a restart, the image's start);
// 0 for one with a segment.
int bareMarkerLength(quint8 kind) {
  if (kind == 0xFF) return 1;
  if (kind == 0x01 || (kind >= 0xD0 && kind <= 0xD8)) return 2;
  return 0;
}

bool isFrameMarker(quint8 kind) {
  return kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
}

// The frame header of the given length, from the device's position (past its length).
std::optional<JpegFrame> readFrame(QIODevice &device, quint8 kind, quint16 length) {
  const QByteArray sof = device.read(length - 2);
  if (sof.size() < 6) return std::nullopt;
  JpegFrame frame;
  frame.size = QSize(qFromBigEndian<quint16>(sof.constData() + 3), qFromBigEndian<quint16>(sof.constData() + 1));
  const int count = quint8(sof[5]);
  if (frame.size.isEmpty() || count == 0 || sof.size() < 6 + 3 * count) return std::nullopt;
  for (int i = 0; i < count; ++i) {
    const quint8 sampling = quint8(sof[6 + 3 * i + 1]);
    frame.components.push_back({quint8(sof[6 + 3 * i]), std::max(1, sampling >> 4), std::max(1, sampling & 0x0F)});
  }
  frame.progressive = kind == 0xC2 || kind == 0xC6 || kind == 0xCA || kind == 0xCE;
  return frame;
}

// Several scans: the decoder keeps every coefficient (64 of 2 bytes an 8 x 8 block) until the
// last one. Each component's blocks, counted in whole MCUs.
void countCoefficients(JpegFrame &frame, PictureDemand &demand) {
  int hMax = 1, vMax = 1;
  for (const JpegComponent &c : frame.components) {
    hMax = std::max(hMax, c.h);
    vMax = std::max(vMax, c.v);
  }
  const qint64 mcuColumns = (qint64(frame.size.width()) + 8 * hMax - 1) / (8 * hMax);
  const qint64 mcuRows = (qint64(frame.size.height()) + 8 * vMax - 1) / (8 * vMax);
  for (JpegComponent &c : frame.components) {
    c.blocks = mcuColumns * c.h * mcuRows * c.v;
    demand.workingBytes += c.blocks * 128;
  }
}

// The first scan (SOS), whose segment starts at `at`; for a picture in several scans, every
// scan after it too. A single scan of every component streams through.
std::optional<PictureDemand> scanDemand(QIODevice &device, qint64 at, JpegFrame &frame) {
  if (frame.components.empty()) return std::nullopt;
  const QByteArray sos = device.read(1);
  if (sos.isEmpty()) return std::nullopt;
  PictureDemand demand{frame.size, frame.components.size() == 1 ? 8 : 32, 0};
  if (!frame.progressive && quint8(sos[0]) >= frame.components.size()) return demand;
  countCoefficients(frame, demand);
  demand.scans = 0;
  if (!device.seek(at)) return demand;
  ByteStream stream(device);
  countScans(stream, frame.components, demand);
  return demand;
}

// The frame header and the first scan, found by stepping from segment to segment.
std::optional<PictureDemand> jpeg(QIODevice &device) {
  JpegFrame frame;
  qint64 at = 2;
  for (int step = 0; step < JpegSegmentsSearched && at < device.size() && device.seek(at); ++step) {
    const QByteArray marker = device.read(4);
    if (marker.size() < 2 || quint8(marker[0]) != 0xFF) return std::nullopt;
    const quint8 kind = quint8(marker[1]);
    if (const int bare = bareMarkerLength(kind)) {
      at += bare;
      continue;
    }
    if (marker.size() < 4 || kind == 0xD9) return std::nullopt;
    const quint16 length = qFromBigEndian<quint16>(marker.constData() + 2);
    if (length < 2) return std::nullopt;
    if (kind == 0xDA) return scanDemand(device, at, frame);
    if (isFrameMarker(kind)) {
      std::optional<JpegFrame> read = readFrame(device, kind, length);
      if (!read) return std::nullopt;
      frame = std::move(*read);
    }
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<PictureDemand> sized(qint64 width, qint64 height, int bitsPerPixel) {
  if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return std::nullopt;
  return PictureDemand{QSize(int(width), int(height)), bitsPerPixel, 0};
}

// The numbers of a text header: digits apart, each up to a little beyond what a side may be.
class Numbers {
 public:
  Numbers(const QByteArray &text, qsizetype at, bool comments) : text_(text), at_(at), comments_(comments) {}
  std::optional<qint64> next() {
    while (at_ < text_.size() && !isDigit(text_[at_])) {
      if (comments_ && text_[at_] == '#') {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else if (!isBlank(text_[at_])) {
        return std::nullopt;  // the header holds nothing else
      }
      ++at_;
    }
    if (at_ >= text_.size()) return std::nullopt;
    qint64 value = 0;
    for (; at_ < text_.size() && isDigit(text_[at_]); ++at_)
      if ((value = value * 10 + (text_[at_] - '0')) > qint64(INT_MAX) * 16) return std::nullopt;
    return value;
  }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  const QByteArray &text_;
  qsizetype at_;
  bool comments_;
};

// Netpbm: P1/P4 one bit a pixel, P2/P5 grey, P3/P6 colour (Qt's layouts; 16-bit samples
// beyond a largest value of 255).
std::optional<PictureDemand> netpbm(const QByteArray &head) {
  const char kind = head[1];
  Numbers numbers(head, 2, true);
  const auto width = numbers.next(), height = numbers.next();
  if (!width || !height) return std::nullopt;
  if (kind == '1' || kind == '4') return sized(*width, *height, 1);
  const auto largest = numbers.next();
  if (!largest) return std::nullopt;
  const bool wide = *largest > 255;
  return sized(*width, *height, kind == '2' || kind == '5' ? (wide ? 16 : 8) : (wide ? 64 : 32));
}

// XPM: the first string holds width, height and the number of colours; up to 256 stay indexed.
std::optional<PictureDemand> xpm(const QByteArray &head) {
  const qsizetype quote = head.indexOf('"', head.indexOf('{'));
  if (head.indexOf('{') < 0 || quote < 0) return std::nullopt;
  Numbers numbers(head, quote + 1, false);
  const auto width = numbers.next(), height = numbers.next(), colours = numbers.next();
  if (!width || !height || !colours) return std::nullopt;
  return sized(*width, *height, *colours <= 256 ? 8 : 32);
}

// A Windows icon or cursor: the first picture, a bitmap (whose height counts its mask too)
// or a PNG, decoded at 32 bits a pixel.
std::optional<PictureDemand> icon(QIODevice &device, const QByteArray &head) {
  if (head.size() < 22 || qFromLittleEndian<quint16>(head.constData() + 4) == 0) return std::nullopt;
  const quint32 offset = qFromLittleEndian<quint32>(head.constData() + 18);
  if (offset < 22 || offset >= device.size() || !device.seek(offset)) return std::nullopt;
  const QByteArray picture = device.read(24);
  if (picture.startsWith("\x89PNG\r\n\x1A\n") && picture.size() >= 24 && picture.mid(12, 4) == "IHDR")
    return sized(qFromBigEndian<quint32>(picture.constData() + 16), qFromBigEndian<quint32>(picture.constData() + 20), 32);
  if (picture.size() < 12 || qFromLittleEndian<quint32>(picture.constData()) < 40) return std::nullopt;
  return sized(qFromLittleEndian<qint32>(picture.constData() + 4), qFromLittleEndian<qint32>(picture.constData() + 8) / 2,
               32);
}

// Targa: Qt reads only those with the footer of version 2.0, which marks them at their end.
// Qt looks at the footer's 16 letters alone, not at the full stop and NUL after them, and
// takes a footer that overlaps the header.
std::optional<PictureDemand> targa(QIODevice &device, const QByteArray &head) {
  constexpr QByteArrayView Signature("TRUEVISION-XFILE");
  if (head.size() < 18 || device.isSequential() || device.size() < 26 || !device.seek(device.size() - 18) ||
      device.read(Signature.size()) != Signature)
    return std::nullopt;
  const quint8 mapType = quint8(head[1]), type = quint8(head[2]), bits = quint8(head[16]);
  const bool known = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
  // Qt's reader looks at no more than these (a colour-map type that says otherwise included).
  if (!known || (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32)) return std::nullopt;
  std::optional<PictureDemand> demand =
      sized(qFromLittleEndian<quint16>(head.constData() + 12), qFromLittleEndian<quint16>(head.constData() + 14), 32);
  if (!demand) return demand;
  // Qt's reader reads a file cut short to its last pixel, a byte at a time: a file of a
  // hundred bytes may ask for 268 million pixels. Stored plainly, each pixel has its bytes;
  // compressed, a packet of one byte and one pixel stands for at most 128.
  const qint64 pixels = qint64(demand->size.width()) * demand->size.height(), pixelBytes = (bits + 7) / 8;
  const qint64 map = mapType == 1 ? qint64(quint8(head[5]) | quint8(head[6]) << 8) * ((quint8(head[7]) + 7) / 8) : 0;
  const qint64 data = type >= 9 ? (pixels + 127) / 128 * (1 + pixelBytes) : pixels * pixelBytes;
  demand->leastFileBytes = 18 + quint8(head[0]) + map + data + 26;
  return demand;
}

bool isNetpbm(const QByteArray &head) {
  return head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' &&
         (head[2] == ' ' || (head[2] >= '\t' && head[2] <= '\r') || head[2] == '#');
}

bool isIcon(const QByteArray &head) {
  if (head.size() < 6) return false;
  // Byte by byte: GCC 14 takes a 16-bit read here for one past an empty array's end.
  const auto word = [&head](int at) { return quint16(quint8(head[at]) | quint8(head[at + 1]) << 8); };
  return word(0) == 0 && (word(2) == 1 || word(2) == 2);
}

}  // namespace

std::optional<PictureDemand> headerDemand(QIODevice &device) {
  const qint64 start = device.pos();
  // Enough for the text headers, comments in them included.
  const QByteArray head = device.peek(4096);
  std::optional<PictureDemand> demand;
  if (head.startsWith("BM")) demand = bitmap(head);
  else if (head.startsWith("GIF8")) demand = gif(head);
  else if (head.startsWith("\xFF\xD8")) demand = jpeg(device);
  else if (isNetpbm(head)) demand = netpbm(head);
  else if (head.startsWith("/* XPM */")) demand = xpm(head);
  else if (isIcon(head) && (demand = icon(device, head))) {
  } else {
    demand = targa(device, head);
  }
  device.seek(start);
  return demand;
}

}  // namespace toolkit
