#pragma once
// Does the dynamic loader's slow part of loading a shared library ahead of time, on the
// calling thread: its dependencies are loaded (read, mapped, relocated, started), and those
// that must not start there are read into the page cache instead, so that the load proper
// only maps and starts them. Knows nothing of what the library is for.

#include <QString>
#include <QStringList>
#include <functional>

namespace toolkit::LibraryPremap {

// The names of a shared object's DT_NEEDED entries, in order; empty when the file cannot be
// read or is no ELF object of this machine's kind.
QStringList neededLibraries(const QString &file);

struct Dependency {
  QString file;           // a path, or a bare name for the dynamic loader's own search
  bool deferred = false;  // only read ahead: its own dependencies are loaded in its place
};
using Resolver = std::function<Dependency(const QString &name)>;

// Loads every library file needs, directly or through others, each for the rest of the run,
// as resolve says. What cannot be read or loaded is left to the load proper, which reports it.
void loadDependencies(const QString &file, const Resolver &resolve);

}  // namespace toolkit::LibraryPremap
