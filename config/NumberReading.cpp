#include "config/NumberReading.h"

#include <charconv>
#include <cmath>

namespace texts {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Scans [sign] digits [. digits] [e [sign] digits] from position i; returns the end of
// the longest number found there (i itself when there is none).
qsizetype scanNumber(const QString &s, qsizetype i) {
  const qsizetype start = i;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
  qsizetype digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == u'.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return start;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    qsizetype j = i + 1;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
    const qsizetype expStart = j;
    while (j < s.size() && isDigit(s[j])) ++j;
    if (j > expStart) i = j;  // an exponent without digits is not part of the number
  }
  return i;
}

std::optional<std::int16_t> toInt16(const QString &number) {
  // from_chars ignores the locale's decimal point and takes no plus sign.
  const QByteArray bytes = number.toLatin1();
  const char *begin = bytes.constData() + (bytes.startsWith('+') ? 1 : 0);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(begin, bytes.constData() + bytes.size(), value);
  if (ec == std::errc::result_out_of_range && number.contains(QLatin1String("e-"), Qt::CaseInsensitive))
    value = 0;  // too small for a double: rounds to 0 all the same
  else if (ec != std::errc() || !std::isfinite(value))
    return std::nullopt;
  // nearbyint in the default rounding mode rounds a half to the even neighbour.
  const double whole = std::nearbyint(value);
  if (whole < -32768.0 || whole > 32767.0) return std::nullopt;
  return std::int16_t(whole);
}

}  // namespace

std::optional<std::int16_t> readStrict(const QString &text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  const QString core = text.mid(begin, end - begin);
  if (core.isEmpty() || scanNumber(core, 0) != core.size()) return std::nullopt;
  return toInt16(core);
}

std::optional<std::int16_t> readLenient(const QString &text) {
  QString compact;
  compact.reserve(text.size());
  for (QChar c : text)
    if (!isBlank(c) && c != u'\r' && c != u'\n') compact.append(c);
  const qsizetype end = scanNumber(compact, 0);
  if (end == 0) return std::int16_t(0);
  return toInt16(compact.left(end));
}

}  // namespace texts
