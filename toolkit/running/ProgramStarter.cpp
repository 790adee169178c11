#include "toolkit/running/ProgramStarter.h"

#include "toolkit/Failure.h"

#include <QProcess>
#include <QStandardPaths>
#include <utility>

namespace toolkit {

namespace {

class DetachedStarter final : public ProgramStarter {
 public:
  void start(const QString &program, const QStringList &arguments) override {
    // Found on PATH, never through a shell: the arguments reach the program as they are.
    if (program.isEmpty() || QStandardPaths::findExecutable(program).isEmpty())
      throw Failure(err::FileNotFound, QStringLiteral(u"プログラムが見つかりません: %1").arg(program));
    if (!QProcess::startDetached(program, arguments))
      throw Failure(err::FileNotFound, QStringLiteral(u"プログラムを起動できません: %1").arg(program));
  }
};

std::unique_ptr<ProgramStarter> &slot() {
  static std::unique_ptr<ProgramStarter> starter = std::make_unique<DetachedStarter>();
  return starter;
}

}  // namespace

ProgramStarter &ProgramStarter::current() { return *slot(); }

std::unique_ptr<ProgramStarter> ProgramStarter::setCurrent(std::unique_ptr<ProgramStarter> starter) {
  return std::exchange(slot(), starter ? std::move(starter) : std::make_unique<DetachedStarter>());
}

void Shell(const QString &program, const QStringList &arguments) {
  ProgramStarter::current().start(program, arguments);
}

}  // namespace toolkit
