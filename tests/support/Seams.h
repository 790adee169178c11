#pragma once
// Guards for the program's process-wide holders: each puts a test's stand-in in place for as
// long as it lives and what it replaced back when it goes, so that a test that stops early (a
// failed QVERIFY returns) leaves the next test what it found. Nested guards restore in turn.

#include "config/Config.h"
#include "toolkit/controls/CommonDialog.h"
#include "toolkit/files/StringTable.h"
#include "toolkit/running/ProgramStarter.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace toolkit {
class WebEngine;
}

namespace testsupport {

struct DialogScript;

// The configuration: by default as read now (from the ScratchHome made before), else the one given.
class ScopedConfig {
 public:
  explicit ScopedConfig(const texts::Config &config = texts::Config::load());
  ~ScopedConfig();
  Q_DISABLE_COPY_MOVE(ScopedConfig)

 private:
  texts::Config previous_;
};

// The numbered texts.
class ScopedStringTable {
 public:
  explicit ScopedStringTable(toolkit::StringTable table);
  ~ScopedStringTable();
  Q_DISABLE_COPY_MOVE(ScopedStringTable)

 private:
  toolkit::StringTable previous_;
};

// What answers the file dialogs: the chooser given (nullptr: Qt's real dialogs), or one that
// answers from the script.
class ScopedFileChooser {
 public:
  explicit ScopedFileChooser(std::unique_ptr<toolkit::FileChooser> chooser);
  explicit ScopedFileChooser(DialogScript &script);
  ~ScopedFileChooser();
  Q_DISABLE_COPY_MOVE(ScopedFileChooser)

 private:
  std::unique_ptr<toolkit::FileChooser> previous_;
};

// What starts other programs.
class ScopedProgramStarter {
 public:
  explicit ScopedProgramStarter(std::unique_ptr<toolkit::ProgramStarter> starter);
  ~ScopedProgramStarter();
  Q_DISABLE_COPY_MOVE(ScopedProgramStarter)

 private:
  std::unique_ptr<toolkit::ProgramStarter> previous_;
};

// The logon name the program sees (empty: a user with no name).
class ScopedLogonName {
 public:
  explicit ScopedLogonName(const QString &name);
  ~ScopedLogonName();
  Q_DISABLE_COPY_MOVE(ScopedLogonName)

 private:
  std::function<QString()> previous_;
};

// The web engine browser controls use (nullptr: the plugin's). Putting one in place starts
// the loader over, unless a plugin has already loaded.
class ScopedWebEngine {
 public:
  explicit ScopedWebEngine(toolkit::WebEngine *engine);
  ~ScopedWebEngine();
  Q_DISABLE_COPY_MOVE(ScopedWebEngine)

 private:
  toolkit::WebEngine *previous_;
};

// Where the web-engine plugin is looked for (empty: the usual places).
class ScopedPluginFile {
 public:
  explicit ScopedPluginFile(const QString &path);
  ~ScopedPluginFile();
  Q_DISABLE_COPY_MOVE(ScopedPluginFile)

 private:
  QString previous_;
};

// A run of the program: begun here (windows may load, though an earlier run ended), ended
// when the guard goes (every window vanishes, no handler runs), and then marked ended or not
// as it was found.
class ProgramRun {
 public:
  ProgramRun();
  ~ProgramRun();
  Q_DISABLE_COPY_MOVE(ProgramRun)

 private:
  bool endedBefore_;
};

}  // namespace testsupport
