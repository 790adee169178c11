#include "toolkit/files/StringTable.h"

#include "toolkit/Failure.h"

#include <QFile>
#include <optional>

namespace toolkit {

namespace {
// Numbers are 16-bit and 0 names nothing: only these reach an entry.
constexpr int FirstNumber = 1, LastNumber = 32767;

bool reachable(int number) { return number >= FirstNumber && number <= LastNumber; }

std::optional<StringTable> &replaced() {
  static std::optional<StringTable> table;
  return table;
}
}  // namespace

StringTable StringTable::fromFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw Failure(err::FileNotFound, QStringLiteral(u"文字列テーブル %1 を読み込めません").arg(path));
  QHash<int, QString> entries;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  for (const QString &raw : lines) {
    const QString line = raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    bool ok = false;
    const int number = tab > 0 ? line.left(tab).toInt(&ok) : 0;
    if (!ok || !reachable(number))
      throw Failure(err::TypeMismatch, QStringLiteral(u"文字列テーブル %1 に読めない行があります: %2").arg(path, line));
    QString text = line.mid(tab + 1);
    text.replace(QLatin1String("\\t"), QLatin1String("\t")).replace(QLatin1String("\\n"), QLatin1String("\n"));
    entries.insert(number, text);
  }
  return StringTable(std::move(entries));
}

QString StringTable::text(int number) const {
  const auto it = reachable(number) ? entries_.constFind(number) : entries_.constEnd();
  if (it == entries_.constEnd())
    throw Failure(err::ResourceNotFound, QStringLiteral(u"文字列テーブルに番号 %1 の項目がありません").arg(number));
  return *it;
}

const StringTable &StringTable::current() {
  if (!replaced()) replaced() = fromFile(QStringLiteral(":/brenlowtool/strings.tsv"));
  return *replaced();
}

void StringTable::setCurrent(StringTable table) { replaced() = std::move(table); }

}  // namespace toolkit
