// Addresses typed in international letters, with the real web view under X: the engine asks
// for the encoded (xn--) name, and the address box and its list show the name as typed. The
// pages come through a proxy this test serves on 127.0.0.1, so that no name is looked up.

#include "config/Config.h"
#include "forms/frmBrowser.h"
#include "tests/support/BrowserDriver.h"
#include "tests/support/HttpServer.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WebEngineRun.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;
using testsupport::BrowserDriver;

namespace {

// Answers every request with a page titled after the host it was for.
class Proxy : public QObject {
 public:
  quint16 port() const { return server_.port(); }
  QStringList requests;  // the addresses asked for, as the engine wrote them

 private:
  void answer(QTcpSocket *socket, const QString &target) {
    const QUrl url(target);
    if (url.path() == u"/favicon.ico"_s) return socket->disconnectFromHost();
    requests << url.toString(QUrl::FullyEncoded);
    testsupport::HttpServer::reply(socket, "<html><head><title>" + url.host(QUrl::FullyEncoded).toLatin1() +
                                               "</title></head></html>");
  }
  testsupport::HttpServer server_{[this](QTcpSocket *socket, const QString &target) { answer(socket, target); }};
};

}  // namespace

class tst_BrowserAddress : public QObject {
  Q_OBJECT
 public:
  tst_BrowserAddress() {
    // Read when the engine starts, with the first browser window.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--disable-gpu --proxy-server=http://127.0.0.1:" + QByteArray::number(proxy_.port()));
  }

 private Q_SLOTS:
  void init() {
    home_ = std::make_unique<testsupport::ScratchHome>();
    config_.emplace();
  }
  void cleanup() {
    testsupport::unloadAllWindows();
    config_.reset();
    home_.reset();
  }
  void typedNameIsListedInItsLetters_data();
  void typedNameIsListedInItsLetters();

 private:
  Proxy proxy_;
  std::unique_ptr<testsupport::ScratchHome> home_;
  std::optional<testsupport::ScopedConfig> config_;
};

void tst_BrowserAddress::typedNameIsListedInItsLetters_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("asked");  // what the engine asks the proxy for
  QTest::addColumn<QString>("listed");
  QTest::newRow("a Japanese word") << u"検索"_s << u"http://xn--f4v204b/"_s << u"http://検索/"_s;
  QTest::newRow("a Japanese name with a path") << u"日本語.example/ページ"_s
                                               << u"http://xn--wgv71a119e.example/%E3%83%9A%E3%83%BC%E3%82%B8"_s
                                               << u"http://日本語.example/ページ"_s;
  // One Cyrillic letter among Latin ones could pass for another name: it stays encoded.
  QTest::newRow("a name that mixes scripts") << u"p\u0430ypal.com"_s << u"http://xn--pypal-4ve.com/"_s
                                             << u"http://xn--pypal-4ve.com/"_s;
}

void tst_BrowserAddress::typedNameIsListedInItsLetters() {
  QFETCH(QString, typed);
  QFETCH(QString, asked);
  QFETCH(QString, listed);
  proxy_.requests.clear();
  const BrowserDriver browser = BrowserDriver::open({});
  QVERIFY(QTest::qWaitForWindowExposed(browser->frame()));
  // As an input method hands over what was composed.
  browser.typeAddress({});
  QInputMethodEvent composed;
  composed.setCommitString(typed);
  QCoreApplication::sendEvent(browser.addressBox()->lineEdit(), &composed);
  QCOMPARE(browser.addressBox()->currentText(), typed);
  browser.pressEnter();
  const QString host = QUrl(asked).host(QUrl::FullyEncoded);
  QTRY_COMPARE_WITH_TIMEOUT(browser.caption(), host, 20000);
  QTRY_VERIFY_WITH_TIMEOUT(!browser->timTimer->enabled(), 20000);
  QCOMPARE(proxy_.requests, QStringList{asked});
  QCOMPARE(browser.addressBox()->currentText(), listed);
  QCOMPARE(browser.list(), QStringList{listed});
}

int main(int argc, char **argv) { return testsupport::execWithWebEngine<tst_BrowserAddress>(argc, argv); }

#include "tst_browseraddress.moc"
