#include "toolkit/web/ReadableAddress.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {

// UTS #39's highly restrictive level: one script, or one of these sets.
bool highlyRestrictive(const QSet<QChar::Script> &scripts) {
  if (scripts.size() <= 1) return true;
  static const std::initializer_list<QSet<QChar::Script>> Allowed = {
      {QChar::Script_Latin, QChar::Script_Han, QChar::Script_Hiragana, QChar::Script_Katakana},
      {QChar::Script_Latin, QChar::Script_Han, QChar::Script_Bopomofo},
      {QChar::Script_Latin, QChar::Script_Han, QChar::Script_Hangul},
  };
  return std::any_of(Allowed.begin(), Allowed.end(), [&](const QSet<QChar::Script> &set) { return set.contains(scripts); });
}

bool labelReadable(const QString &label) {
  QSet<QChar::Script> scripts;
  for (const char32_t code : label.toUcs4()) {
    const QChar::Script script = QChar::script(code);
    if (script == QChar::Script_Unknown) return false;
    if (script != QChar::Script_Common && script != QChar::Script_Inherited) scripts.insert(script);
  }
  return highlyRestrictive(scripts);
}

}  // namespace

QString readableAddress(const QUrl &url) {
  const QString ace = url.host(QUrl::FullyEncoded);
  if (!ace.contains(u"xn--"_s, Qt::CaseInsensitive)) return url.toString();
  // Qt decides by its own list of top-level domains: a one-word host has none and stays
  // encoded, a mixed one under .com is decoded. The labels decide here.
  const QString decoded = QUrl::fromAce(ace.toLatin1(), QUrl::IgnoreIDNWhitelist);
  const QList<QString> labels = decoded.split(u'.');
  const bool readable = std::all_of(labels.begin(), labels.end(), labelReadable);
  QString address = url.scheme() + u"://"_s;
  if (!url.userInfo().isEmpty()) address += url.userInfo() + u'@';
  address += readable ? decoded : ace;
  if (url.port() >= 0) address += u':' + QString::number(url.port());
  return address + url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
}

}  // namespace toolkit
