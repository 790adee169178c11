// Addresses as the address box and its list show them: international host names in their own
// letters, unless a name mixes scripts so that it could pass for another.

#include "toolkit/web/ReadableAddress.h"

#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

class tst_ReadableAddress : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void shown_data();
  void shown();
};

void tst_ReadableAddress::shown_data() {
  QTest::addColumn<QString>("reported");  // as the engine reports it
  QTest::addColumn<QString>("shown");
  QTest::newRow("a plain address stays") << u"http://127.0.0.1:8080/a?b=c#d"_s << u"http://127.0.0.1:8080/a?b=c#d"_s;
  QTest::newRow("a one-word Japanese host") << u"http://xn--f4v204b/"_s << u"http://検索/"_s;
  QTest::newRow("kanji, kana and Latin in one name") << u"http://xn--abc-nc4bzorcp1746iexrb.example/"_s
                                                     << u"http://abcの検索テスト.example/"_s;
  QTest::newRow("port, user, path, query and fragment kept")
      << u"https://user@xn--f4v204b:8443/a%20b?q=1#top"_s << u"https://user@検索:8443/a b?q=1#top"_s;
  QTest::newRow("a Japanese path is shown as Qt shows it") << u"http://xn--f4v204b/%E6%A4%9C"_s
                                                            << u"http://検索/検"_s;
  QTest::newRow("Latin with one Cyrillic letter stays encoded, under .com too") << u"http://xn--pypal-4ve.com/"_s
                                                                << u"http://xn--pypal-4ve.com/"_s;
  QTest::newRow("Greek with Latin stays encoded") << u"http://xn--bc-b9b.test/"_s << u"http://xn--bc-b9b.test/"_s;
  QTest::newRow("an all-Cyrillic name is shown") << u"http://xn--d1acpjx3f.xn--p1ai/"_s << u"http://яндекс.рф/"_s;
  QTest::newRow("a broken xn-- label stays") << u"http://xn--zz/"_s << u"http://xn--zz/"_s;
}

void tst_ReadableAddress::shown() {
  QFETCH(QString, reported);
  QFETCH(QString, shown);
  QCOMPARE(toolkit::readableAddress(QUrl(reported)), shown);
}

QTEST_GUILESS_MAIN(tst_ReadableAddress)
#include "tst_readableaddress.moc"
