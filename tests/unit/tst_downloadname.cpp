// The name a download is offered under: a bare file name whatever the page suggests, since
// the save dialog would follow a path in it.

#include "toolkit/web/DownloadName.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_DownloadName : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void bareName_data();
  void bareName();
};

void tst_DownloadName::bareName_data() {
  QTest::addColumn<QString>("suggested");
  QTest::addColumn<QString>("offered");
  QTest::newRow("a plain name stays") << u"report 2027.pdf"_s << u"report 2027.pdf"_s;
  QTest::newRow("japanese stays") << u"報告書.txt"_s << u"報告書.txt"_s;
  QTest::newRow("up a folder") << u"../.bash_aliases"_s << u"bash_aliases"_s;
  QTest::newRow("the home folder") << u"~/.bash_aliases"_s << u"bash_aliases"_s;
  QTest::newRow("a bare tilde name") << u"~.bashrc"_s << u"bashrc"_s;
  QTest::newRow("an absolute path") << u"/etc/cron.daily/job"_s << u"job"_s;
  QTest::newRow("backslashes") << u"..\\..\\start.sh"_s << u"start.sh"_s;
  QTest::newRow("a hidden name") << u".profile"_s << u"profile"_s;
  QTest::newRow("control characters") << u"a\nb\tc\x7f.txt"_s << u"abc.txt"_s;
  QTest::newRow("a right-to-left override") << u"gpj\u202E.exe"_s << u"gpj.exe"_s;
  QTest::newRow("trailing dots and blanks") << u"name.txt. . "_s << u"name.txt"_s;
  QTest::newRow("only dots") << u".."_s << u"download"_s;
  QTest::newRow("a folder only") << u"folder/"_s << u"download"_s;
  QTest::newRow("empty") << QString() << u"download"_s;
  QTest::newRow("too long keeps its extension") << QString(300, u'a') + u".zip"_s << QString(251, u'a') + u".zip"_s;
  // Three bytes each in UTF-8: 84 of them fit beside ".txt".
  QTest::newRow("too long in japanese") << QString(100, u'名') + u".txt"_s << QString(83, u'名') + u".txt"_s;
}

void tst_DownloadName::bareName() {
  QFETCH(QString, suggested);
  QFETCH(QString, offered);
  const QString name = toolkit::bareDownloadName(suggested);
  QCOMPARE(name, offered);
  QVERIFY(name.toUtf8().size() <= 255);
}

QTEST_GUILESS_MAIN(tst_DownloadName)
#include "tst_downloadname.moc"
