/*
 * Keeps the file as a list of raw lines and parses them afresh for each lookup or change, so
 * untouched lines go back out as they came in. Both value and setValue walk the lines while
 * tracking the current section, and both settle on the last matching entry.
 */
#include "toolkit/IniFile.h"

using namespace Qt::StringLiterals;

namespace toolkit {

IniFile::IniFile(const QString &text) : lines_((text.startsWith(u'\uFEFF') ? text.mid(1) : text).split(u'\n')) {
  // A final newline leaves an empty last piece: "a=1\n" splits into "a=1" and "". It is dropped
  // here, and text() puts the newline back.
  if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
}

IniFile::Line IniFile::parse(const QString &raw) {
  const QString line = raw.trimmed();
  if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) return {};
  if (line.startsWith(u'[') && line.endsWith(u']'))
    return {Line::Kind::Section, line.mid(1, line.size() - 2).trimmed().toLower(), {}};
  const qsizetype equals = line.indexOf(u'=');
  if (equals <= 0) return {};
  QString value = line.mid(equals + 1).trimmed();
  // Needs exactly two quotes, so a command such as "a" "b" keeps all four.
  if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"') && value.count(u'"') == 2)
    value = value.mid(1, value.size() - 2);
  return {Line::Kind::Entry, line.left(equals).trimmed().toLower(), value};
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const {
  const QString wantedSection = section.toLower(), wantedKey = key.toLower();
  QString current;
  std::optional<QString> found;
  for (const QString &raw : lines_) {
    const Line line = parse(raw);
    if (line.kind == Line::Kind::Section) current = line.name;
    else if (line.kind == Line::Kind::Entry && current == wantedSection && line.name == wantedKey) found = line.value;
  }
  return found;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value, Quotes quotes) {
  const QString wantedSection = section.toLower(), wantedKey = key.toLower();
  // parse trims values, so one with blanks at either end is quoted even under AsNeeded.
  const bool plain = quotes == Quotes::AsNeeded && value == value.trimmed() && !value.startsWith(u'"');
  const QString entry = plain ? key + u'=' + value : key + u"=\""_s + value + u'"';
  QString current;
  qsizetype lastEntry = -1;  // the line the reader takes
  qsizetype addAt = -1;      // behind the last line of the section's first block that is no blank
  bool inFirstBlock = false;
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    const Line line = parse(lines_[i]);
    if (line.kind == Line::Kind::Section) {
      current = line.name;
      inFirstBlock = current == wantedSection && addAt < 0;
      if (inFirstBlock) addAt = i + 1;
      continue;
    }
    // Trailing blank lines stay below the new entry: for [s], a=1, a blank line and [t], addAt
    // ends at 2, just before the blank.
    if (inFirstBlock && !lines_[i].trimmed().isEmpty()) addAt = i + 1;
    if (line.kind == Line::Kind::Entry && current == wantedSection && line.name == wantedKey) lastEntry = i;
  }
  if (lastEntry >= 0) {
    lines_[lastEntry] = entry;
  } else if (addAt >= 0) {
    lines_.insert(addAt, entry);
  } else {
    if (!lines_.isEmpty()) lines_.append(QString());
    lines_.append(u'[' + section + u']');
    lines_.append(entry);
  }
}

QString IniFile::text() const { return lines_.isEmpty() ? QString() : lines_.join(u'\n') + u'\n'; }

}  // namespace toolkit
