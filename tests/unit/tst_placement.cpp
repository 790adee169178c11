// A window's outer placement without any window: twips read back as set, requests worked out
// again once the window manager has framed the window (real margins, a window pulled
// elsewhere at map time, centring), refused values.

#include "toolkit/Failure.h"
#include "toolkit/window/Placement.h"

#include <QTest>
#include <cmath>
#include <functional>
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

// Where a Wayland client's window reads itself: a pretend origin less its drawn title bar.
Placement::Frame unplaceable(QSize inner = {400, 300}) {
  Placement::Frame frame = frameWith(QMargins(3, 30, 3, 3), {-3, -30}, inner);
  frame.posKnown = false;
  return frame;
}

const QMargins Guess(4, 20, 4, 4);
const QMargins Real(2, 24, 2, 2);

// What a window asks for before it is framed, with the margins guessed then.
using Ask = std::function<void(Placement &, const Placement::Frame &guessed)>;

}  // namespace

Q_DECLARE_METATYPE(Ask)

class tst_Placement : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void readsBackWhatWasSetWhileTheWindowStaysThere_data();
  void readsBackWhatWasSetWhileTheWindowStaysThere();
  void framedWindowIsAskedAgainWhereItDoesNotStandAsAsked_data();
  void framedWindowIsAskedAgainWhereItDoesNotStandAsAsked();
  void onceFramedARequestAppliesAtOnce();
  void refusedValues_data();
  void refusedValues();
  void titleBarOutOfReachComesOntoTheNearestScreen_data();
  void titleBarOutOfReachComesOntoTheNearestScreen();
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
  QTest::newRow("left where the platform cannot tell reads as set") << Edge::Left << -1500.0 << unplaceable() << -1500.0;
  QTest::newRow("top where the platform cannot tell reads as set") << Edge::Top << 12000.0 << unplaceable() << 12000.0;
  QTest::newRow("width where the platform cannot tell the position still reads the frame")
      << Edge::Width << 6500.0 << unplaceable({500, 300}) << 506.0 * 15;
}

void tst_Placement::readsBackWhatWasSetWhileTheWindowStaysThere() {
  QFETCH(Edge, edge);
  QFETCH(double, set);
  QFETCH(Placement::Frame, after);
  QFETCH(double, read);
  Placement placement;
  placement.set(edge, set, frameWith(Real));
  placement.marginsKnown(frameWith(Real));  // framed; then moved or resized to where it stands
  QCOMPARE(placement.twips(edge, after), read);
}

void tst_Placement::framedWindowIsAskedAgainWhereItDoesNotStandAsAsked_data() {
  QTest::addColumn<Ask>("ask");
  QTest::addColumn<QMargins>("guess");
  QTest::addColumn<Geometry>("withGuess");
  QTest::addColumn<Placement::Frame>("framed");  // the window as the window manager framed it
  QTest::addColumn<std::optional<Geometry>>("again");
  const auto set = [](Edge edge, double twips) {
    return Ask([edge, twips](Placement &p, const Placement::Frame &guessed) { p.set(edge, twips, guessed); });
  };
  // 6000 twips: 400 pixels.
  QTest::newRow("a size with other margins is set again")
      << set(Edge::Width, 6000) << Guess << Geometry{QSize(392, 300), std::nullopt}
      << frameWith(Real, {100, 50}, {392, 300}) << std::optional<Geometry>(Geometry{QSize(396, 298), std::nullopt});
  QTest::newRow("a size with the guessed margins stays")
      << set(Edge::Height, 6000) << Guess << Geometry{QSize(400, 376), std::nullopt}
      << frameWith(Guess, {100, 50}, {400, 376}) << std::optional<Geometry>();
  QTest::newRow("a position where the window manager left it stays")
      << set(Edge::Left, 6000) << Guess << Geometry{std::nullopt, QPoint(400, 50)}
      << frameWith(Real, {400, 50}) << std::optional<Geometry>();
  // -1500, 12000 twips: -100, 800 pixels, partly off a 1280 x 1024 screen.
  const Ask offScreen = [](Placement &p, const Placement::Frame &guessed) {
    p.set(Edge::Left, -1500, guessed);
    p.set(Edge::Top, 12000, guessed);
  };
  QTest::newRow("a position the window manager pulled onto the screen is asked again")
      << offScreen << Guess << Geometry{std::nullopt, QPoint(-100, 800)} << frameWith(Guess, {0, 666})
      << std::optional<Geometry>(Geometry{std::nullopt, QPoint(-100, 800)});
  QTest::newRow("a position the platform cannot tell is not asked again")
      << offScreen << Guess << Geometry{std::nullopt, QPoint(-100, 800)} << unplaceable() << std::optional<Geometry>();
  // A 250 x 106 window centred in a 1280 x 999 work area, first with no frame known at all.
  const Ask centred = [](Placement &p, const Placement::Frame &) { p.askCentredIn(QRect(0, 0, 1280, 999)); };
  QTest::newRow("centred again with the real frame")
      << centred << QMargins() << Geometry{std::nullopt, QPoint(515, 446)}
      << frameWith(QMargins(4, 27, 4, 4), {515, 446}, {250, 106})
      << std::optional<Geometry>(Geometry{std::nullopt, QPoint(511, 431)});
  QTest::newRow("centred with the right guess stays")
      << centred << QMargins(4, 27, 4, 4) << Geometry{std::nullopt, QPoint(511, 431)}
      << frameWith(QMargins(4, 27, 4, 4), {511, 431}, {250, 106}) << std::optional<Geometry>();
  // The client area's corner at 182, 33: the frame and a 21-pixel menu bar stand above it.
  const Ask client = [](Placement &p, const Placement::Frame &) { p.askClientAt({182, 33}); };
  Placement::Frame withMenu = frameWith(Real, {178, -8});
  withMenu.menuHeight = 21;
  QTest::newRow("a client position leaves room for the real frame and the menu bar")
      << client << Guess << Geometry{std::nullopt, QPoint(178, -8)} << withMenu
      << std::optional<Geometry>(Geometry{std::nullopt, QPoint(180, -12)});
}

void tst_Placement::framedWindowIsAskedAgainWhereItDoesNotStandAsAsked() {
  QFETCH(Ask, ask);
  QFETCH(QMargins, guess);
  QFETCH(Geometry, withGuess);
  QFETCH(Placement::Frame, framed);
  QFETCH(std::optional<Geometry>, again);
  Placement placement;
  Placement::Frame guessed = frameWith(guess, {100, 50}, framed.inner);
  guessed.menuHeight = framed.menuHeight;
  ask(placement, guessed);
  QCOMPARE(placement.apply(guessed), withGuess);
  QCOMPARE(placement.marginsKnown(framed), again);
  QVERIFY(placement.hasKnownMargins());
  QVERIFY(!placement.marginsKnown(frameWith(QMargins(9, 9, 9, 9), {1, 1})));  // once only
}

void tst_Placement::onceFramedARequestAppliesAtOnce() {
  Placement placement;
  placement.set(Edge::Width, 6000, frameWith(Guess));
  // Until the window manager tells, the request is what reads back.
  QCOMPARE(placement.twips(Edge::Width, frameWith(Guess, {0, 0}, {10, 10})), 6000.0);
  placement.marginsKnown(frameWith(Real));
  // Now the frame tells: a set applies at once and leaves nothing pending.
  QCOMPARE(placement.set(Edge::Top, 150, frameWith(Real)), (Geometry{std::nullopt, QPoint(100, 10)}));
  QCOMPARE(placement.twips(Edge::Top, frameWith(Real, {100, 11})), 165.0);
  QCOMPARE(placement.apply(frameWith(Real)), Geometry{});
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

void tst_Placement::titleBarOutOfReachComesOntoTheNearestScreen_data() {
  // A laptop's screen with a panel along its bottom, and a second one to its right.
  const QRect laptop(0, 0, 1366, 740), second(1366, 0, 1920, 1080);
  QTest::addColumn<QRect>("outer");
  QTest::addColumn<QList<QRect>>("areas");
  QTest::addColumn<QRect>("expected");
  QTest::newRow("wholly on the screen") << QRect(100, 100, 400, 300) << QList{laptop} << QRect(100, 100, 400, 300);
  QTest::newRow("partly off, 64 pixels of the title bar on") << QRect(1302, 700, 400, 300) << QList{laptop}
                                                               << QRect(1302, 700, 400, 300);
  QTest::newRow("left of the screen, 64 pixels of the title bar on") << QRect(-336, 100, 400, 300) << QList{laptop}
                                                                      << QRect(-336, 100, 400, 300);
  QTest::newRow("half the title bar under the panel") << QRect(100, 730, 400, 300) << QList{laptop}
                                                      << QRect(100, 730, 400, 300);
  QTest::newRow("63 pixels of the title bar: moved in") << QRect(1303, 100, 400, 300) << QList{laptop}
                                                        << QRect(966, 100, 400, 300);
  QTest::newRow("title bar under the panel: moved up") << QRect(100, 731, 400, 300) << QList{laptop}
                                                       << QRect(100, 440, 400, 300);
  QTest::newRow("title bar above the top, the rest showing") << QRect(300, -350, 500, 400) << QList{laptop}
                                                             << QRect(300, 0, 500, 400);
  QTest::newRow("kept from a 4K screen") << QRect(3000, 1800, 500, 400) << QList{laptop} << QRect(866, 340, 500, 400);
  QTest::newRow("larger than the screen: cut to it") << QRect(2200, 100, 2000, 1500) << QList{laptop}
                                                    << QRect(0, 0, 1366, 740);
  QTest::newRow("on the second screen: stays") << QRect(2000, 500, 400, 300) << QList{laptop, second}
                                               << QRect(2000, 500, 400, 300);
  QTest::newRow("beyond the second screen: onto it") << QRect(3400, 200, 400, 300) << QList{laptop, second}
                                                     << QRect(2886, 200, 400, 300);
  QTest::newRow("below both: onto the nearer") << QRect(1100, 1200, 400, 300) << QList{laptop, second}
                                               << QRect(1366, 780, 400, 300);
  QTest::newRow("narrower than the grip, wholly on") << QRect(10, 10, 40, 30) << QList{laptop} << QRect(10, 10, 40, 30);
  QTest::newRow("no screen known: as it is") << QRect(5000, 5000, 400, 300) << QList<QRect>{}
                                             << QRect(5000, 5000, 400, 300);
}

void tst_Placement::titleBarOutOfReachComesOntoTheNearestScreen() {
  QFETCH(QRect, outer);
  QFETCH(QList<QRect>, areas);
  QFETCH(QRect, expected);
  QCOMPARE(Placement::reachable(outer, 20, areas), expected);
}

QTEST_GUILESS_MAIN(tst_Placement)
#include "tst_placement.moc"
