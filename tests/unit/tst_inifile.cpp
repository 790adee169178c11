// The one INI grammar of the configuration: what a hand-edited file reads as, and what
// setting one value leaves of it; a value set reads back as set.

#include "toolkit/files/IniFile.h"

#include <QTest>

using toolkit::IniFile;
using namespace Qt::StringLiterals;

class tst_IniFile : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void reading_data();
  void reading();
  void settingOneValueKeepsTheRestOfTheFile_data();
  void settingOneValueKeepsTheRestOfTheFile();
  void everyByteOfTheOtherLinesStays_data();
  void everyByteOfTheOtherLinesStays();
  void quotesOnlyAsNeededReadBackAsSet_data();
  void quotesOnlyAsNeededReadBackAsSet();
};

void tst_IniFile::reading_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<std::optional<QString>>("value");  // of [SignIn] PasswordHash
  using V = std::optional<QString>;
  QTest::newRow("plain") << u"[SignIn]\nPasswordHash=h\n"_s << V(u"h"_s);
  QTest::newRow("names in any case, blanks around") << u"[ signin ]\n  passwordhash =  h  \n"_s << V(u"h"_s);
  QTest::newRow("Windows line ends") << u"[SignIn]\r\nPasswordHash=h\r\n"_s << V(u"h"_s);
  QTest::newRow("quotes around the whole value go") << u"[SignIn]\nPasswordHash=\"a, b; c\"\n"_s << V(u"a, b; c"_s);
  QTest::newRow("quotes inside stay") << u"[SignIn]\nPasswordHash=x \"a\" \"b\"\n"_s << V(u"x \"a\" \"b\""_s);
  QTest::newRow("the last line of a key counts") << u"[SignIn]\nPasswordHash=1\nPasswordHash=2\n"_s << V(u"2"_s);
  QTest::newRow("a section met twice is one") << u"[SignIn]\nA=1\n[B]\n[SignIn]\nPasswordHash=h\n"_s << V(u"h"_s);
  QTest::newRow("an empty value is a value") << u"[SignIn]\nPasswordHash=\n"_s << V(u""_s);
  QTest::newRow("comments are no keys") << u"[SignIn]\n;PasswordHash=h\n# PasswordHash=h\n"_s << V();
  QTest::newRow("another section's key is not it") << u"[Other]\nPasswordHash=h\n"_s << V();
  QTest::newRow("no section is no section") << u"PasswordHash=h\n"_s << V();
  QTest::newRow("a line without = is skipped") << u"[SignIn]\nPasswordHash\n=h\n"_s << V();
  QTest::newRow("a byte-order mark before the first section") << u"\uFEFF[SignIn]\nPasswordHash=h\n"_s << V(u"h"_s);
  QTest::newRow("ideographic spaces are blanks too") << u"[SignIn]\n\u3000PasswordHash\u3000=\u3000h\u3000\n"_s << V(u"h"_s);
  QTest::newRow("a Japanese value") << u"[SignIn]\nPasswordHash=\"ﾛｸﾞｵﾝ, 設定\"\n"_s << V(u"ﾛｸﾞｵﾝ, 設定"_s);
  QTest::newRow("no end on the last line") << u"[SignIn]\nPasswordHash=h"_s << V(u"h"_s);
}

void tst_IniFile::reading() {
  QFETCH(QString, text);
  QFETCH(std::optional<QString>, value);
  QCOMPARE(IniFile(text.toUtf8()).value(u"SignIn"_s, u"PasswordHash"_s), value);
}

void tst_IniFile::settingOneValueKeepsTheRestOfTheFile_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");
  QTest::newRow("replaces the key in its section")
      << "; mine\n[SignIn]\nPasswordHash=old\n[Launcher]\nHomePage=x\n"
      << "; mine\n[SignIn]\nPasswordHash=\"new\"\n[Launcher]\nHomePage=x\n";
  QTest::newRow("adds the key to an existing section")
      << "[SignIn]\nOther=1\n[Launcher]\nHomePage=x\n"
      << "[SignIn]\nOther=1\nPasswordHash=\"new\"\n[Launcher]\nHomePage=x\n";
  QTest::newRow("same key in another section stays") << "[Other]\nPasswordHash=keep\n"
                                                     << "[Other]\nPasswordHash=keep\n\n[SignIn]\nPasswordHash=\"new\"\n";
  QTest::newRow("empty file") << "" << "[SignIn]\nPasswordHash=\"new\"\n";
  QTest::newRow("a key in another case is the same key, replaced once")
      << "[signin]\npasswordhash = old\n" << "[signin]\nPasswordHash=\"new\"\n";
  QTest::newRow("of two lines, the one that counts is replaced")
      << "[SignIn]\nPasswordHash=1\nPasswordHash=2\n" << "[SignIn]\nPasswordHash=1\nPasswordHash=\"new\"\n";
  QTest::newRow("added behind the section's last line, not its trailing blank")
      << "[SignIn]\nOther=1\n\n[Launcher]\n" << "[SignIn]\nOther=1\nPasswordHash=\"new\"\n\n[Launcher]\n";
  QTest::newRow("a commented-out key stays a comment")
      << "[SignIn]\n;PasswordHash=old\n" << "[SignIn]\n;PasswordHash=old\nPasswordHash=\"new\"\n";
}

void tst_IniFile::settingOneValueKeepsTheRestOfTheFile() {
  QFETCH(QString, before);
  QFETCH(QString, after);
  IniFile ini(before.toUtf8());
  ini.setValue(u"SignIn"_s, u"PasswordHash"_s, u"new"_s);
  QCOMPARE(QString::fromUtf8(ini.bytes()), after);
  // What was written is what the reader now takes.
  QCOMPARE(IniFile(ini.bytes()).value(u"SignIn"_s, u"PasswordHash"_s), std::optional<QString>(u"new"_s));
}

void tst_IniFile::everyByteOfTheOtherLinesStays_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QByteArray>("after");
  const QByteArray shiftJis = "; \x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x52\x83\x81\x83\x93\x83\x67\n";
  QTest::newRow("a comment in Shift_JIS")
      << shiftJis + "[SignIn]\nPasswordHash=old\n" << shiftJis + "[SignIn]\nPasswordHash=\"new\"\n";
  QTest::newRow("another key's value that is no UTF-8")
      << QByteArray("[Launcher]\nTitle=caf\xE9\n[SignIn]\nPasswordHash=old\n")
      << QByteArray("[Launcher]\nTitle=caf\xE9\n[SignIn]\nPasswordHash=\"new\"\n");
  QTest::newRow("a byte-order mark") << QByteArray("\xEF\xBB\xBF[SignIn]\nPasswordHash=old\n")
                                     << QByteArray("\xEF\xBB\xBF[SignIn]\nPasswordHash=\"new\"\n");
  QTest::newRow("a byte-order mark alone") << QByteArray("\xEF\xBB\xBF")
                                           << QByteArray("\xEF\xBB\xBF[SignIn]\nPasswordHash=\"new\"\n");
  QTest::newRow("CR LF lines, the key replaced")
      << QByteArray("[SignIn]\r\nPasswordHash=old\r\n[Launcher]\r\nHomePage=x\r\n")
      << QByteArray("[SignIn]\r\nPasswordHash=\"new\"\r\n[Launcher]\r\nHomePage=x\r\n");
  QTest::newRow("CR LF lines, the key added") << QByteArray("[SignIn]\r\nOther=1\r\n[B]\r\n")
                                              << QByteArray("[SignIn]\r\nOther=1\r\nPasswordHash=\"new\"\r\n[B]\r\n");
  QTest::newRow("CR LF lines, the section added") << QByteArray("[Other]\r\nA=1\r\n")
                                                  << QByteArray("[Other]\r\nA=1\r\n\r\n[SignIn]\r\nPasswordHash=\"new\"\r\n");
  QTest::newRow("mixed line ends stay as they were")
      << QByteArray("; a\n[SignIn]\r\nPasswordHash=old\n; b\r\n")
      << QByteArray("; a\n[SignIn]\r\nPasswordHash=\"new\"\n; b\r\n");
  QTest::newRow("no end on the last line, the key replaced") << QByteArray("[SignIn]\nPasswordHash=old")
                                                             << QByteArray("[SignIn]\nPasswordHash=\"new\"");
  QTest::newRow("no end on the last line, the key added") << QByteArray("[SignIn]\r\nOther=1")
                                                          << QByteArray("[SignIn]\r\nOther=1\r\nPasswordHash=\"new\"\r\n");
  QTest::newRow("a lone CR inside a comment") << QByteArray("; a\rb\n[SignIn]\n")
                                              << QByteArray("; a\rb\n[SignIn]\nPasswordHash=\"new\"\n");
}

void tst_IniFile::everyByteOfTheOtherLinesStays() {
  QFETCH(QByteArray, before);
  QFETCH(QByteArray, after);
  IniFile ini(before);
  ini.setValue(u"SignIn"_s, u"PasswordHash"_s, u"new"_s);
  QCOMPARE(ini.bytes(), after);
  QCOMPARE(IniFile(ini.bytes()).value(u"SignIn"_s, u"PasswordHash"_s), std::optional<QString>(u"new"_s));
}

void tst_IniFile::quotesOnlyAsNeededReadBackAsSet_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("line");
  QTest::newRow("a number as it is") << u"-1845.5"_s << u"MainLeft=-1845.5"_s;
  QTest::newRow("commas and semicolons as they are") << u"a, b; c"_s << u"MainLeft=a, b; c"_s;
  QTest::newRow("blanks around kept by quotes") << u" a "_s << u"MainLeft=\" a \""_s;
  QTest::newRow("empty") << QString() << u"MainLeft="_s;
}

void tst_IniFile::quotesOnlyAsNeededReadBackAsSet() {
  QFETCH(QString, value);
  QFETCH(QString, line);
  IniFile ini;
  ini.setValue(u"Settings"_s, u"MainLeft"_s, value, IniFile::Quotes::AsNeeded);
  QCOMPARE(QString::fromUtf8(ini.bytes()), u"[Settings]\n"_s + line + u'\n');
  QCOMPARE(IniFile(ini.bytes()).value(u"Settings"_s, u"MainLeft"_s), std::optional<QString>(value));
}

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_inifile.moc"
