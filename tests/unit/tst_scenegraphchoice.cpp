// When the plugin sets Qt Quick's software back end: only where OpenGL would render in
// software anyway, never where a GPU serves the display, and never over the user's choice.

#include "plugins/webengine/SceneGraphChoice.h"

#include <QTest>

using scenegraph::Facts;

Q_DECLARE_METATYPE(Facts)

class tst_SceneGraphChoice : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void softwareOnlyWhereOpenGLIsSoftware_data();
  void softwareOnlyWhereOpenGLIsSoftware();
};

void tst_SceneGraphChoice::softwareOnlyWhereOpenGLIsSoftware_data() {
  QTest::addColumn<Facts>("facts");
  QTest::addColumn<bool>("software");
  //                                                                   user   forced device x11    gpu on X
  QTest::newRow("Xvfb on a machine without a GPU")                << Facts{false, false, false, true,  false} << true;
  QTest::newRow("Xvfb on a machine with a GPU: it hands none out") << Facts{false, false, true,  true,  false} << true;
  QTest::newRow("an X desktop on a GPU (DRI3)")                   << Facts{false, false, true,  true,  true}  << false;
  QTest::newRow("a GPU, but LIBGL_ALWAYS_SOFTWARE says yes")     << Facts{false, true,  true,  true,  true}  << true;
  QTest::newRow("an X server that offers DRI3, no device here")   << Facts{false, false, false, true,  true}  << true;
  QTest::newRow("Wayland on a GPU")                               << Facts{false, false, true,  false, false} << false;
  QTest::newRow("Wayland without a render node")                  << Facts{false, false, false, false, false} << true;
  QTest::newRow("the user chose a back end, no GPU")              << Facts{true,  false, false, true,  false} << false;
  QTest::newRow("the user chose a back end, software forced")     << Facts{true,  true,  true,  true,  true}  << false;
}

void tst_SceneGraphChoice::softwareOnlyWhereOpenGLIsSoftware() {
  QFETCH(Facts, facts);
  QFETCH(bool, software);
  QCOMPARE(scenegraph::chooseSoftware(facts), software);
}

QTEST_GUILESS_MAIN(tst_SceneGraphChoice)
#include "tst_scenegraphchoice.moc"
