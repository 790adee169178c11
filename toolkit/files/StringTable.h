#pragma once
// The program's numbered texts. The shipped table is a data file compiled into the
// program; a test may put another table in its place.

#include <QHash>
#include <QString>

namespace toolkit {

class StringTable {
 public:
  StringTable() = default;
  explicit StringTable(QHash<int, QString> entries) : entries_(std::move(entries)) {}

  // Reads "number<TAB>text" lines (UTF-8; "\t" and "\n" escapes in the text); a number
  // outside 1..32767 is a bad line.
  static StringTable fromFile(const QString &path);

  // The text for a number; fails when the table has no such entry, and for every number
  // outside 1..32767.
  QString text(int number) const;
  int size() const { return int(entries_.size()); }

  // The table the program reads from: the shipped one unless replaced.
  static const StringTable &current();
  static void setCurrent(StringTable table);

 private:
  QHash<int, QString> entries_;
};

}  // namespace toolkit
