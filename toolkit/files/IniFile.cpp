#include "toolkit/files/IniFile.h"

#include <QByteArrayView>
#include <cstring>

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {
constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

bool isAscii(QByteArrayView bytes) {
  // Eight bytes at a time: a store may be large.
  const char *at = bytes.data(), *end = at + bytes.size();
  for (; end - at >= 8; at += 8) {
    quint64 word;
    std::memcpy(&word, at, 8);
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; at < end; ++at)
    if (uchar(*at) >= 0x80) return false;
  return true;
}
}  // namespace

// A line of ASCII is read in place, without a copy (a store may hold millions of them);
// another is decoded, and its blanks are Unicode's (an ideographic space among them).
struct IniFile::Parsed {
  enum class Kind { Other, Section, Entry } kind = Kind::Other;
  bool blank = false;
  bool wide = false;
  QByteArrayView name, value;   // of an ASCII line
  QString wideName, wideValue;  // of another; the name lowercased

  bool named(const QString &lowered) const {
    if (wide) return wideName == lowered;
    if (name.size() != lowered.size()) return false;
    for (qsizetype i = 0; i < name.size(); ++i)
      if (char16_t(QChar::toLower(uchar(name[i]))) != lowered[i].unicode()) return false;
    return true;
  }
  QString text() const { return wide ? wideValue : QString::fromLatin1(value); }
};

IniFile::IniFile(const QByteArray &bytes) : bytes_(bytes) {}

template <class Visit>
void IniFile::forEachLine(Visit &&visit) const {
  qsizetype at = bytes_.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
  while (at < bytes_.size()) {
    const qsizetype lf = bytes_.indexOf('\n', at);
    const qsizetype next = lf < 0 ? bytes_.size() : lf + 1;
    qsizetype end = lf < 0 ? bytes_.size() : lf;
    if (lf >= 0 && end > at && bytes_[end - 1] == '\r') --end;
    visit(QByteArrayView(bytes_).sliced(at, end - at), at, next);
    at = next;
  }
}

namespace {
// Whether a line may be a section's header: outside the section looked for, no other line
// needs reading.
bool maybeSection(QByteArrayView raw) {
  qsizetype first = 0;
  while (first < raw.size() && (raw[first] == ' ' || (raw[first] >= '\t' && raw[first] <= '\r'))) ++first;
  return first < raw.size() && (raw[first] == '[' || uchar(raw[first]) >= 0x80);
}
}  // namespace

IniFile::Parsed IniFile::parse(QByteArrayView raw) {
  Parsed parsed;
  // A comment is one whatever it holds (text in another encoding, a long one) and is not
  // read further. Blanks of Unicode's that only the decoding below removes come before a
  // ";" or "#" only when the line is no pure ASCII: those lines go on to the decoding.
  qsizetype first = 0;
  while (first < raw.size() && (raw[first] == ' ' || (raw[first] >= '\t' && raw[first] <= '\r'))) ++first;
  if (first < raw.size() && (raw[first] == ';' || raw[first] == '#')) return parsed;
  if (isAscii(raw.sliced(first))) {
    const QByteArrayView line = raw.trimmed();
    parsed.blank = line.isEmpty();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) return parsed;
    if (line.startsWith('[') && line.endsWith(']')) {
      parsed.kind = Parsed::Kind::Section;
      parsed.name = line.sliced(1, line.size() - 2).trimmed();
      return parsed;
    }
    const qsizetype equals = line.indexOf('=');
    if (equals <= 0) return parsed;
    parsed.kind = Parsed::Kind::Entry;
    parsed.name = line.first(equals).trimmed();
    parsed.value = line.sliced(equals + 1).trimmed();
    if (parsed.value.size() >= 2 && parsed.value.startsWith('"') && parsed.value.endsWith('"') &&
        parsed.value.count('"') == 2)
      parsed.value = parsed.value.sliced(1, parsed.value.size() - 2);
    return parsed;
  }
  parsed.wide = true;
  const QString line = QString::fromUtf8(raw).trimmed();
  parsed.blank = line.isEmpty();
  if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) return parsed;
  if (line.startsWith(u'[') && line.endsWith(u']')) {
    parsed.kind = Parsed::Kind::Section;
    parsed.wideName = line.mid(1, line.size() - 2).trimmed().toLower();
    return parsed;
  }
  const qsizetype equals = line.indexOf(u'=');
  if (equals <= 0) return parsed;
  parsed.kind = Parsed::Kind::Entry;
  parsed.wideName = line.left(equals).trimmed().toLower();
  parsed.wideValue = line.mid(equals + 1).trimmed();
  if (parsed.wideValue.size() >= 2 && parsed.wideValue.startsWith(u'"') && parsed.wideValue.endsWith(u'"') &&
      parsed.wideValue.count(u'"') == 2)
    parsed.wideValue = parsed.wideValue.mid(1, parsed.wideValue.size() - 2);
  return parsed;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const {
  const QString wantedSection = section.toLower(), wantedKey = key.toLower();
  bool inSection = false;
  std::optional<QString> found;
  forEachLine([&](QByteArrayView raw, qsizetype, qsizetype) {
    if (!inSection && !maybeSection(raw)) return;
    const Parsed line = parse(raw);
    if (line.kind == Parsed::Kind::Section) inSection = line.named(wantedSection);
    else if (line.kind == Parsed::Kind::Entry && inSection && line.named(wantedKey)) found = line.text();
  });
  return found;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value, Quotes quotes) {
  const QString wantedSection = section.toLower(), wantedKey = key.toLower();
  const bool plain = quotes == Quotes::AsNeeded && value == value.trimmed() && !value.startsWith(u'"');
  const QByteArray entry = (plain ? key + u'=' + value : key + u"=\""_s + value + u'"').toUtf8();
  // The file's own line end for lines we add: its first line's.
  QByteArrayView newLine = "\n";
  if (const qsizetype lf = bytes_.indexOf('\n'); lf > 0 && bytes_[lf - 1] == '\r') newLine = "\r\n";
  bool inSection = false, seenSection = false, inFirstBlock = false;
  qsizetype lastFrom = -1, lastSize = 0;  // the text of the line the reader takes
  qsizetype addAt = -1;                   // behind the last line of the section's first block that is no blank
  forEachLine([&](QByteArrayView raw, qsizetype from, qsizetype next) {
    if (!inSection && !maybeSection(raw)) return;
    const Parsed line = parse(raw);
    if (line.kind == Parsed::Kind::Section) {
      inSection = line.named(wantedSection);
      inFirstBlock = inSection && !seenSection;
      if (inFirstBlock) {
        seenSection = true;
        addAt = next;
      }
      return;
    }
    if (inFirstBlock && !line.blank) addAt = next;
    if (line.kind == Parsed::Kind::Entry && inSection && line.named(wantedKey)) {
      lastFrom = from;
      lastSize = raw.size();
    }
  });
  // A last line without an end gets one before a line goes behind it.
  const auto endLastLine = [this, newLine] {
    if (!bytes_.isEmpty() && !bytes_.endsWith('\n') && bytes_ != ByteOrderMark) bytes_.append(newLine);
  };
  if (lastFrom >= 0) {
    bytes_.replace(lastFrom, lastSize, entry);
  } else if (addAt >= 0) {
    const bool atTheEnd = addAt >= bytes_.size();
    if (atTheEnd) endLastLine();
    bytes_.insert(atTheEnd ? bytes_.size() : addAt, entry + newLine.toByteArray());
  } else {
    const bool empty = bytes_.isEmpty() || bytes_ == ByteOrderMark;
    endLastLine();
    if (!empty) bytes_.append(newLine);
    bytes_.append('[' + section.toUtf8() + ']').append(newLine).append(entry).append(newLine);
  }
}

QByteArray IniFile::bytes() const { return bytes_; }

}  // namespace toolkit
