#pragma once
// A web server on 127.0.0.1 for the tests, one request to a connection: the handler gets each
// request's target (its path; the whole address when the engine asks it as a proxy) and
// answers with reply(), at once or later. Given a TLS configuration it serves HTTPS.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace testsupport {

class HttpServer : public QObject {
 public:
  using Handler = std::function<void(QTcpSocket *connection, const QString &target)>;

  explicit HttpServer(Handler handler);
  HttpServer(Handler handler, const QSslConfiguration &tls);
  ~HttpServer() override;

  quint16 port() const;
  // TLS handshakes begun (HTTPS only).
  int handshakes() const { return handshakes_; }

  static inline const QByteArray HtmlHeaders = "Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n";
  // A whole answer, its length told; the connection then closes.
  static void reply(QTcpSocket *connection, const QByteArray &body, const QByteArray &headers = HtmlHeaders,
                    const QByteArray &status = "200 OK");

 private:
  HttpServer(Handler handler, std::unique_ptr<QTcpServer> listener);
  void take();

  Handler handler_;
  std::unique_ptr<QTcpServer> listener_;
  QHash<QTcpSocket *, QByteArray> buffers_;
  int handshakes_ = 0;
};

}  // namespace testsupport
