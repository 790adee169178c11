// The program's lifetime as the windows see it: the shared instance of a window class.

#include "toolkit/controls/Layout.h"
#include "toolkit/window/Program.h"
#include "toolkit/window/Window.h"

#include <QTest>

using namespace Qt::StringLiterals;
using toolkit::Program;

namespace {

class Counted : public toolkit::Window {
 public:
  Counted() : Window({.caption = u"counted"_s}) { ++made; }
  ~Counted() override { ++destroyed; }
  static inline int made = 0;
  static inline int destroyed = 0;

 protected:
  void createControls(toolkit::Layout &) override {}
};

}  // namespace

class tst_Program : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void sharedInstanceIsMadeOnceAndAfreshAfterItsDestruction();
};

void tst_Program::sharedInstanceIsMadeOnceAndAfreshAfterItsDestruction() {
  Counted &first = toolkit::SharedInstance<Counted>();
  QCOMPARE(&toolkit::SharedInstance<Counted>(), &first);
  QCOMPARE(Counted::made, 1);
  first.show();
  QVERIFY(first.unload());

  Program::destroySharedInstances();
  QCOMPARE(Counted::destroyed, 1);
  // A later use gets a live window, never the one destroyed.
  Counted &again = toolkit::SharedInstance<Counted>();
  QCOMPARE(Counted::made, 2);
  again.show();
  QVERIFY(again.isLoaded());
  QCOMPARE(again.frame()->windowTitle(), u"counted"_s);
  QVERIFY(again.unload());
  Program::destroySharedInstances();
  QCOMPARE(Counted::destroyed, 2);
}

QTEST_MAIN(tst_Program)
#include "tst_program.moc"
