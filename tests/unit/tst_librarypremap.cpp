// Reading a library's dependencies ahead of loading it: the names as the dynamic loader reads
// them, nothing (and no crash) from a file that is not a whole ELF object, and loading them
// leaves the library itself for later.

#include "toolkit/web/LibraryPremap.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

using namespace Qt::StringLiterals;
namespace premap = toolkit::LibraryPremap;

namespace {

// The plugin beside the test programs: an ELF object of this machine that needs Qt.
QString plugin() { return QCoreApplication::applicationDirPath() + u"/brenlowtool-webengine.so"_s; }

bool isLoaded(const QString &name) {
  void *handle = dlopen(QFile::encodeName(name).constData(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

}  // namespace

class tst_LibraryPremap : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void namesOfARealLibrary();
  void notAWholeElfObjectGivesNothing_data();
  void notAWholeElfObjectGivesNothing();
  void deferredLibrariesAreNotLoaded();
};

void tst_LibraryPremap::namesOfARealLibrary() {
  const QStringList names = premap::neededLibraries(plugin());
  QVERIFY2(names.contains(u"libQt6WebEngineWidgets.so.6"_s), qPrintable(names.join(u' ')));
  QVERIFY(names.contains(u"libQt6Core.so.6"_s));
}

void tst_LibraryPremap::notAWholeElfObjectGivesNothing_data() {
  QFile real(plugin());
  QVERIFY(real.open(QIODevice::ReadOnly));
  const QByteArray whole = real.readAll();
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("text") << "#!/bin/sh\necho hello\n"_ba;
  QTest::newRow("the header alone") << whole.left(64);
  QTest::newRow("cut before its section table") << whole.left(whole.size() / 2);
  QByteArray otherClass = whole;
  otherClass[4] = char(otherClass[4] == 2 ? 1 : 2);  // EI_CLASS: 32 against 64 bits
  QTest::newRow("another machine's word size") << otherClass;
}

void tst_LibraryPremap::notAWholeElfObjectGivesNothing() {
  QFETCH(QByteArray, bytes);
  QTemporaryDir dir;
  QFile file(dir.filePath(u"lib.so"_s));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  QCOMPARE(premap::neededLibraries(file.fileName()), QStringList());
  QCOMPARE(premap::neededLibraries(dir.filePath(u"missing.so"_s)), QStringList());
}

void tst_LibraryPremap::deferredLibrariesAreNotLoaded() {
  QVERIFY(!isLoaded(u"libQt6Quick.so.6"_s));
  QStringList deferred;
  premap::loadDependencies(plugin(), [&deferred](const QString &name) {
    const bool defer = name.startsWith(u"libQt6WebEngine"_s);
    if (defer) deferred << name;
    return premap::Dependency{name, defer};
  });
  // The engine's core comes in through the widgets library, Qt Quick through both.
  QVERIFY(deferred.contains(u"libQt6WebEngineCore.so.6"_s));
  QVERIFY(!isLoaded(u"libQt6WebEngineWidgets.so.6"_s));
  QVERIFY(!isLoaded(u"libQt6WebEngineCore.so.6"_s));
  QVERIFY(isLoaded(u"libQt6Quick.so.6"_s));
}

QTEST_GUILESS_MAIN(tst_LibraryPremap)
#include "tst_librarypremap.moc"
