// The guards over the process-wide holders: what a test puts in place goes with the test, also
// when the test stops at a failed check, and the next test finds what was there before.

#include "config/Config.h"
#include "tests/support/ScriptedChooser.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "toolkit/running/System.h"
#include "toolkit/web/WebBrowserScripted.h"
#include "toolkit/web/WebEngineLoader.h"
#include "toolkit/window/Program.h"

#include <QTest>

using namespace Qt::StringLiterals;
using toolkit::WebEngineLoader;

namespace {

class IdleStarter : public toolkit::ProgramStarter {
 public:
  void start(const QString &, const QStringList &) override {}
};

QString address(const void *holder) { return QString::number(quintptr(holder), 16); }

// What each holder holds now, one line each.
QStringList holders() {
  QStringList seen{u"logon name: "_s + toolkit::logonName(),
                   u"file chooser: "_s + address(&toolkit::FileChooser::current()),
                   u"program starter: "_s + address(&toolkit::ProgramStarter::current()),
                   u"string table: %1 entries"_s.arg(toolkit::StringTable::current().size()),
                   u"home page: "_s + texts::Config::current().homePage(),
                   u"web engine: "_s + address(WebEngineLoader::engine()),
                   u"program ended: "_s + (toolkit::Program::hasEnded() ? u"yes"_s : u"no"_s)};
  // The plugin file shows only where the plugin is looked for.
  const testsupport::ScopedWebEngine plugin(nullptr);
  WebEngineLoader::engine();
  seen << u"plugin file tried: "_s + WebEngineLoader::failedFile();
  return seen;
}

// The configuration of a scratch home whose file names the home page.
texts::Config withHomePage(const testsupport::ScratchHome &home, const QString &page) {
  home.writeConfig(u"[Launcher]\nHomePage=%1\n"_s.arg(page));
  return texts::Config::load();
}

}  // namespace

class tst_Seams : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void testThatStopsAtAFailedCheck();
  void nextTestFindsWhatWasThere();

 private:
  // Stand-ins below the test's own, so that a guard that put back a default would show.
  testsupport::ScratchHome home_;
  const testsupport::ScopedConfig config_{withHomePage(home_, u"http://127.0.0.1/found"_s)};
  const testsupport::ScopedLogonName name_{u"found"_s};
  testsupport::DialogScript script_;
  const testsupport::ScopedFileChooser chooser_{script_};
  const testsupport::ScopedProgramStarter starter_{std::make_unique<IdleStarter>()};
  const testsupport::ScopedStringTable table_{toolkit::StringTable({{1, u"one"_s}, {2, u"two"_s}})};
  toolkit::ScriptedWebEngine engine_;
  const testsupport::ScopedWebEngine engineInPlace_{&engine_};
  const testsupport::ScopedPluginFile pluginFile_{u"/nonexistent/found.so"_s};
  QStringList found_;
};

void tst_Seams::initTestCase() {
  toolkit::End();
  found_ = holders();
}

void tst_Seams::testThatStopsAtAFailedCheck() {
  const testsupport::ScratchHome elsewhere;
  const testsupport::ScopedConfig config(withHomePage(elsewhere, u"http://127.0.0.1/stand-in"_s));
  const testsupport::ScopedLogonName name(u"stand-in"_s);
  testsupport::DialogScript script;
  const testsupport::ScopedFileChooser chooser(script);
  const testsupport::ScopedProgramStarter starter(std::make_unique<IdleStarter>());
  const testsupport::ScopedStringTable table(toolkit::StringTable({{1, u"one"_s}}));
  toolkit::ScriptedWebEngine standIn;
  const testsupport::ScopedWebEngine engine(&standIn);
  const testsupport::ScopedPluginFile pluginFile(u"/nonexistent/stand-in.so"_s);
  const testsupport::ProgramRun run;
  const QStringList seen = holders();
  QCOMPARE(seen.size(), found_.size());
  for (qsizetype i = 0; i < seen.size(); ++i) QVERIFY2(seen[i] != found_[i], qPrintable(seen[i]));
  QEXPECT_FAIL("", "stops here on purpose, as a failed check does", Abort);
  QVERIFY(false);
}

void tst_Seams::nextTestFindsWhatWasThere() { QCOMPARE(holders(), found_); }

QTEST_MAIN(tst_Seams)
#include "tst_seams.moc"
