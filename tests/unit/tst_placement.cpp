// A window's outer placement without any window: twips read back as set, requests worked out
// again once the window manager's real margins are known, refused values.

#include "toolkit/Failure.h"
#include "toolkit/Placement.h"

#include <QTest>
#include <cmath>
#include <limits>

using toolkit::Placement;
using Edge = Placement::Edge;
using Geometry = Placement::Geometry;

Q_DECLARE_METATYPE(Edge)
Q_DECLARE_METATYPE(Geometry)
Q_DECLARE_METATYPE(std::optional<Geometry>)
Q_DECLARE_METATYPE(Placement::Frame)

namespace {

// A window at 100, 50 whose inside is 400 x 300 pixels.
Placement::Frame frameWith(QMargins margins, QPoint pos = {100, 50}, QSize inner = {400, 300}) {
  return {.pos = pos, .inner = inner, .margins = margins, .menuHeight = 0};
}

const QMargins Guess(4, 20, 4, 4);
const QMargins Real(2, 24, 2, 2);

}  // namespace

class tst_Placement : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void readsBackWhatWasSetWhileTheWindowStaysThere_data();
  void readsBackWhatWasSetWhileTheWindowStaysThere();
  void requestsAreWorkedOutAgainWithTheRealMargins_data();
  void requestsAreWorkedOutAgainWithTheRealMargins();
  void refusedValues_data();
  void refusedValues();
  void clientStartPositionLeavesRoomForTheFrameAndMenu();
};

void tst_Placement::readsBackWhatWasSetWhileTheWindowStaysThere_data() {
  QTest::addColumn<Edge>("edge");
  QTest::addColumn<double>("set");
  QTest::addColumn<Placement::Frame>("after");  // where the window stands when read
  QTest::addColumn<double>("read");
  // 1234 twips round to 82 pixels.
  QTest::newRow("left on its pixel reads as set") << Edge::Left << 1234.0 << frameWith(Real, {82, 50}) << 1234.0;
  QTest::newRow("left moved a pixel reads the pixel") << Edge::Left << 1234.0 << frameWith(Real, {83, 50}) << 1245.0;
  QTest::newRow("top on its pixel reads as set") << Edge::Top << 1234.5 << frameWith(Real, {100, 82}) << 1234.5;
  // 6500 twips: 433 pixels outside, 429 inside the real margins.
  QTest::newRow("width on its pixel reads as set")
      << Edge::Width << 6500.0 << frameWith(Real, {100, 50}, {429, 300}) << 6500.0;
  QTest::newRow("width resized by the user reads the frame")
      << Edge::Width << 6500.0 << frameWith(Real, {100, 50}, {500, 300}) << 504.0 * 15;
}

void tst_Placement::readsBackWhatWasSetWhileTheWindowStaysThere() {
  QFETCH(Edge, edge);
  QFETCH(double, set);
  QFETCH(Placement::Frame, after);
  QFETCH(double, read);
  Placement placement;
  placement.set(edge, set, frameWith(Real));
  QVERIFY(!placement.marginsKnown(after));  // the guess was right: nothing to redo
  QCOMPARE(placement.twips(edge, after), read);
}

void tst_Placement::requestsAreWorkedOutAgainWithTheRealMargins_data() {
  QTest::addColumn<Edge>("edge");
  QTest::addColumn<double>("twips");
  QTest::addColumn<Geometry>("withGuess");
  QTest::addColumn<QMargins>("real");
  QTest::addColumn<std::optional<Geometry>>("again");
  // 6000 twips: 400 pixels.
  QTest::newRow("a size with other margins is set again")
      << Edge::Width << 6000.0 << Geometry{QSize(392, 300), std::nullopt} << Real
      << std::optional<Geometry>(Geometry{QSize(396, 298), std::nullopt});
  QTest::newRow("a size with the guessed margins stays")
      << Edge::Height << 6000.0 << Geometry{QSize(400, 376), std::nullopt} << Guess << std::optional<Geometry>();
  QTest::newRow("a position is moved to again")
      << Edge::Left << 6000.0 << Geometry{std::nullopt, QPoint(400, 50)} << Real
      << std::optional<Geometry>(Geometry{std::nullopt, QPoint(400, 50)});
}

void tst_Placement::requestsAreWorkedOutAgainWithTheRealMargins() {
  QFETCH(Edge, edge);
  QFETCH(double, twips);
  QFETCH(Geometry, withGuess);
  QFETCH(QMargins, real);
  QFETCH(std::optional<Geometry>, again);
  Placement placement;
  QCOMPARE(placement.set(edge, twips, frameWith(Guess)), withGuess);
  // Until the window manager tells, the request is what reads back.
  QCOMPARE(placement.twips(edge, frameWith(Guess, {0, 0}, {10, 10})), twips);
  QCOMPARE(placement.marginsKnown(frameWith(real)), again);
  QVERIFY(placement.hasKnownMargins());
  QVERIFY(!placement.marginsKnown(frameWith(QMargins(9, 9, 9, 9))));  // once only
  // Now the frame tells: a set after this applies at once and leaves nothing pending.
  QCOMPARE(placement.set(Edge::Top, 150, frameWith(real)), (Geometry{std::nullopt, QPoint(100, 10)}));
  QCOMPARE(placement.twips(Edge::Top, frameWith(real, {100, 11})), 165.0);
}

void tst_Placement::refusedValues_data() {
  QTest::addColumn<Edge>("edge");
  QTest::addColumn<double>("twips");
  QTest::addColumn<int>("error");
  QTest::newRow("negative width") << Edge::Width << -15.0 << toolkit::err::InvalidPropertyValue;
  QTest::newRow("height smaller than the frame") << Edge::Height << 15.0 * 20 << toolkit::err::InvalidPropertyValue;
  QTest::newRow("width beyond any window") << Edge::Width << 15.0 * (1 << 24) << toolkit::err::InvalidPropertyValue;
  QTest::newRow("left beyond any coordinate") << Edge::Left << -3e9 << toolkit::err::Overflow;
  QTest::newRow("not a number") << Edge::Top << std::nan("") << toolkit::err::Overflow;
  QTest::newRow("infinite") << Edge::Left << std::numeric_limits<double>::infinity() << toolkit::err::Overflow;
}

void tst_Placement::refusedValues() {
  QFETCH(Edge, edge);
  QFETCH(double, twips);
  QFETCH(int, error);
  Placement placement;
  const Placement::Frame frame = frameWith(Guess);
  try {
    placement.set(edge, twips, frame);
    QFAIL("accepted");
  } catch (const toolkit::Failure &failure) {
    QCOMPARE(failure.number(), error);
  }
  // Nothing was taken: the frame still tells where the window is.
  QCOMPARE(placement.twips(edge, frame), edge == Edge::Width    ? 408.0 * 15
                                         : edge == Edge::Height ? 324.0 * 15
                                         : edge == Edge::Left   ? 100.0 * 15
                                                                : 50.0 * 15);
}

void tst_Placement::clientStartPositionLeavesRoomForTheFrameAndMenu() {
  Placement placement;
  placement.askClientAt({182, 33});
  Placement::Frame now = frameWith(Guess);
  now.menuHeight = 21;
  QCOMPARE(placement.apply(now), (Geometry{std::nullopt, QPoint(178, -8)}));
  now.margins = Real;
  QCOMPARE(placement.marginsKnown(now), std::optional<Geometry>(Geometry{std::nullopt, QPoint(180, -12)}));
}

QTEST_GUILESS_MAIN(tst_Placement)
#include "tst_placement.moc"
