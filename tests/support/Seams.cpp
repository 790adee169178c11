#include "tests/support/Seams.h"

#include "tests/support/ScriptedChooser.h"
#include "toolkit/running/System.h"
#include "toolkit/web/WebEngineLoader.h"
#include "toolkit/window/Program.h"

namespace testsupport {

ScopedConfig::ScopedConfig(const texts::Config &config) : previous_(texts::Config::current()) {
  texts::Config::setCurrent(config);
}
ScopedConfig::~ScopedConfig() { texts::Config::setCurrent(previous_); }

ScopedStringTable::ScopedStringTable(toolkit::StringTable table) : previous_(toolkit::StringTable::current()) {
  toolkit::StringTable::setCurrent(std::move(table));
}
ScopedStringTable::~ScopedStringTable() { toolkit::StringTable::setCurrent(std::move(previous_)); }

ScopedFileChooser::ScopedFileChooser(std::unique_ptr<toolkit::FileChooser> chooser)
    : previous_(toolkit::FileChooser::setCurrent(std::move(chooser))) {}
ScopedFileChooser::ScopedFileChooser(DialogScript &script)
    : ScopedFileChooser(std::make_unique<ScriptedChooser>(script)) {}
ScopedFileChooser::~ScopedFileChooser() { toolkit::FileChooser::setCurrent(std::move(previous_)); }

ScopedProgramStarter::ScopedProgramStarter(std::unique_ptr<toolkit::ProgramStarter> starter)
    : previous_(toolkit::ProgramStarter::setCurrent(std::move(starter))) {}
ScopedProgramStarter::~ScopedProgramStarter() { toolkit::ProgramStarter::setCurrent(std::move(previous_)); }

ScopedLogonName::ScopedLogonName(const QString &name)
    : previous_(toolkit::setLogonNameSource([name] { return name; })) {}
ScopedLogonName::~ScopedLogonName() { toolkit::setLogonNameSource(std::move(previous_)); }

ScopedWebEngine::ScopedWebEngine(toolkit::WebEngine *engine)
    : previous_(toolkit::WebEngineLoader::setReplacement(engine)) {}
ScopedWebEngine::~ScopedWebEngine() { toolkit::WebEngineLoader::setReplacement(previous_); }

ScopedPluginFile::ScopedPluginFile(const QString &path) : previous_(toolkit::WebEngineLoader::setPluginFile(path)) {}
ScopedPluginFile::~ScopedPluginFile() { toolkit::WebEngineLoader::setPluginFile(previous_); }

ProgramRun::ProgramRun() : endedBefore_(toolkit::Program::hasEnded()) { toolkit::Program::begin(); }
ProgramRun::~ProgramRun() {
  toolkit::Program::end();
  if (!endedBefore_) toolkit::Program::begin();
}

}  // namespace testsupport
