#pragma once
// Starts another program without a shell and without waiting for it. Tests put a
// recording starter in place of the real one.

#include <QString>
#include <QStringList>
#include <memory>

namespace toolkit {

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts program with arguments, its window normal and focused; fails (error 53) when
  // the program cannot be started.
  virtual void start(const QString &program, const QStringList &arguments) = 0;

  static ProgramStarter &current();
  // Replaces the starter and gives back the one it replaced; nullptr puts the real one back.
  static std::unique_ptr<ProgramStarter> setCurrent(std::unique_ptr<ProgramStarter> starter);
};

// Starts a program through the current starter.
void Shell(const QString &program, const QStringList &arguments = {});

}  // namespace toolkit
