#include "toolkit/Font.h"

#include "toolkit/Failure.h"

#include <QFontDatabase>

namespace toolkit {

namespace {

// Faces the layouts name that Linux desktops rarely have, and what stands in for them.
// Fontconfig lists a Japanese face under its Japanese name in a Japanese locale and under
// its Latin name otherwise, so both spellings are tried.
struct Substitute {
  const char16_t *face;
  QStringList candidates;
};

QString installedFallback(const QString &face) {
  static const Substitute table[] = {
      {u"ＭＳ Ｐゴシック", {QStringLiteral("IPAPGothic"), QStringLiteral(u"IPA Pゴシック"),
                          QStringLiteral("IPAGothic"), QStringLiteral(u"IPAゴシック"),
                          QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                          QStringLiteral(u"VL Pゴシック")}},
      {u"Abadi MT Condensed Light", {QStringLiteral("DejaVu Sans Condensed"),
                                     QStringLiteral("Liberation Sans Narrow"),
                                     QStringLiteral("Nimbus Sans Narrow")}},
  };
  const QStringList installed = QFontDatabase::families();
  for (const auto &row : table) {
    if (face != QString::fromUtf16(row.face)) continue;
    for (const auto &candidate : row.candidates)
      if (installed.contains(candidate)) return candidate;
  }
  return {};
}

}  // namespace

Font::Font(const QFont &font) : font_(font) {}

void Font::setName(const QString &name) {
  font_.setFamily(name);
  named_ = true;
  Q_EMIT changed();
}

void Font::setSize(double points) {
  if (!(points > 0)) throw Failure(err::InvalidPropertyValue, QStringLiteral("invalid font size"));
  font_.setPointSizeF(points);
  Q_EMIT changed();
}

void Font::setBold(bool bold) {
  font_.setBold(bold);
  Q_EMIT changed();
}

void Font::setItalic(bool italic) {
  font_.setItalic(italic);
  Q_EMIT changed();
}

void Font::setWeight(int weight) {
  font_.setWeight(QFont::Weight(qBound(100, weight, 900)));
  Q_EMIT changed();
}

QFont Font::toQFont() const {
  QFont font = font_;
  // Only a face named by a layout can be missing; asking the font database is not free.
  if (named_ && !QFontDatabase::families().contains(font.family())) {
    const QString fallback = installedFallback(font.family());
    if (!fallback.isEmpty()) font.setFamilies({fallback});
    if (font.family().contains(QLatin1String("Condensed"))) font.setStretch(QFont::Condensed);
  }
  return font;
}

}  // namespace toolkit
