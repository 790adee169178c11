#include "toolkit/controls/Font.h"

#include "toolkit/Failure.h"

namespace toolkit {

namespace {

// Faces the layouts name that Linux desktops rarely have, and what stands in for them, for
// Qt's font matching to try in turn. Fontconfig lists a Japanese face under its Japanese name
// in a Japanese locale and under its Latin name otherwise, so both spellings are given.
void substituteMissingFaces() {
  static const bool done = [] {
    QFont::insertSubstitutions(QStringLiteral(u"ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral(u"IPA Pゴシック"),
                                QStringLiteral("IPAGothic"), QStringLiteral(u"IPAゴシック"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                                QStringLiteral(u"VL Pゴシック")});
    QFont::insertSubstitutions(QStringLiteral("Abadi MT Condensed Light"),
                               {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
                                QStringLiteral("Nimbus Sans Narrow")});
    return true;
  }();
  (void)done;
}

}  // namespace

Font::Font(const QFont &font) : font_(font) {}

void Font::setName(const QString &name) {
  font_.setFamily(name);
  named_ = true;
  Q_EMIT changed();
}

void Font::setSize(double points) {
  if (!(points > 0)) throw Failure(err::InvalidPropertyValue, QStringLiteral(u"フォントの大きさが正しくありません"));
  font_.setPointSizeF(points);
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
  if (named_) {
    substituteMissingFaces();
    // A condensed face asked for by name stays condensed in whatever stands in for it.
    if (font.family().contains(QLatin1String("Condensed"))) font.setStretch(QFont::Condensed);
  }
  return font;
}

}  // namespace toolkit
