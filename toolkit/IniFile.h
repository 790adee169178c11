#pragma once
// A hand-edited INI file as it stands: "key = value" lines under "[section]" headers,
// comments on lines of their own (";" or "#"). Section and key names match whatever their
// case; the last line of a key is the one that counts. Unlike QSettings it keeps a value's
// quotes, commas and semicolons, which commands and hashes need; a value wholly in double
// quotes loses just those two. Setting a value changes that one line and keeps every other
// line as it was, comments included.

#include <QString>
#include <QStringList>
#include <optional>

namespace texts {

class IniFile {
 public:
  explicit IniFile(const QString &text = {});

  std::optional<QString> value(const QString &section, const QString &key) const;
  // Written in double quotes, so that the value's commas and semicolons stay one value.
  void setValue(const QString &section, const QString &key, const QString &value);
  QString text() const;

 private:
  struct Line {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    QString name;   // the section's or the key's, lowercased
    QString value;  // an entry's, as read
  };
  static Line parse(const QString &line);

  QStringList lines_;
};

}  // namespace texts
