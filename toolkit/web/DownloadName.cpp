#include "toolkit/web/DownloadName.h"

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {

// Linux file systems take names of up to 255 bytes.
constexpr qsizetype MaxNameBytes = 255;

bool dropsAtStart(QChar c) { return c == u'.' || c == u'~' || c.isSpace(); }
bool dropsAtEnd(QChar c) { return c == u'.' || c.isSpace(); }

// Cuts whole characters (never half a surrogate pair) off the stem until the name fits.
QString fitted(const QString &name) {
  if (name.toUtf8().size() <= MaxNameBytes) return name;
  const qsizetype dot = name.lastIndexOf(u'.');
  QString extension = dot > 0 ? name.mid(dot) : QString();
  if (extension.toUtf8().size() > MaxNameBytes / 2) extension.clear();
  QString stem = name.left(name.size() - extension.size());
  while (!stem.isEmpty() && (stem + extension).toUtf8().size() > MaxNameBytes)
    stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
  return stem + extension;
}

}  // namespace

QString bareDownloadName(const QString &suggested) {
  QString name = suggested.mid(std::max(suggested.lastIndexOf(u'/'), suggested.lastIndexOf(u'\\')) + 1);
  name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Format; });
  while (!name.isEmpty() && dropsAtStart(name.front())) name.remove(0, 1);
  while (!name.isEmpty() && dropsAtEnd(name.back())) name.chop(1);
  name = fitted(name);
  return name.isEmpty() ? u"download"_s : name;
}

}  // namespace toolkit
