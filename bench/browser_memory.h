#pragma once
// Memory of a process and of the helper processes it started (the web engine runs pages in
// processes of its own), read from /proc in kilobytes.

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <unistd.h>

namespace bench {

inline long statusKb(qint64 pid, const char *field) {
  QFile file(QStringLiteral("/proc/%1/status").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : file.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
  return 0;
}

inline qint64 parentOf(qint64 pid) {
  QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray stat = file.readAll();
  // The command name may hold blanks; the fields after its closing parenthesis do not.
  return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

// A process (this one unless told) and all it started, directly or not.
inline QList<qint64> processTree(qint64 root = getpid()) {
  QList<qint64> tree{root};
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
  for (bool grew = true; grew;) {
    grew = false;
    for (const QString &entry : entries) {
      bool number = false;
      const qint64 pid = entry.toLongLong(&number);
      if (number && !tree.contains(pid) && tree.contains(parentOf(pid))) {
        tree << pid;
        grew = true;
      }
    }
  }
  return tree;
}

// The highest resident size this process reached.
inline long peakKb() { return statusKb(getpid(), "VmHWM:"); }

// The resident size of this process and its helpers now (shared pages counted in each).
inline long treeKb() {
  long total = 0;
  for (qint64 pid : processTree()) total += statusKb(pid, "VmRSS:");
  return total;
}

// What this process and its helpers take together now: the proportional set size (each
// shared page divided among the processes that map it, those of other programs included)
// and the private part, which no other process shares.
struct Footprint {
  long pssKb = 0;
  long privateKb = 0;
};

inline Footprint treeFootprint(qint64 root = getpid()) {
  Footprint total;
  for (qint64 pid : processTree(root)) {
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray &line : file.readAll().split('\n')) {
      const long kb = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLong();
      if (line.startsWith("Pss:")) total.pssKb += kb;
      if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:")) total.privateKb += kb;
    }
  }
  return total;
}

}  // namespace bench
