#include "tests/support/HttpServer.h"

#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <utility>

namespace testsupport {

HttpServer::HttpServer(Handler handler) : HttpServer(std::move(handler), std::make_unique<QTcpServer>()) {}

HttpServer::HttpServer(Handler handler, const QSslConfiguration &tls)
    : HttpServer(std::move(handler), [&] {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(tls);
        return server;
      }()) {
  connect(static_cast<QSslServer *>(listener_.get()), &QSslServer::startedEncryptionHandshake, this,
          [this] { ++handshakes_; });
}

HttpServer::HttpServer(Handler handler, std::unique_ptr<QTcpServer> listener)
    : handler_(std::move(handler)), listener_(std::move(listener)) {
  listener_->listen(QHostAddress::LocalHost);
  connect(listener_.get(), &QTcpServer::pendingConnectionAvailable, this, &HttpServer::take);
}

HttpServer::~HttpServer() = default;

quint16 HttpServer::port() const { return listener_->serverPort(); }

void HttpServer::take() {
  while (QTcpSocket *socket = listener_->nextPendingConnection()) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { buffers_.remove(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
      QByteArray &buffer = buffers_[socket];
      buffer += socket->readAll();
      if (!buffer.contains("\r\n\r\n")) return;
      // "GET /path HTTP/1.1": the target is the second word.
      const QString target = QString::fromLatin1(buffers_.take(socket).split(' ').value(1));
      handler_(socket, target);
    });
  }
}

void HttpServer::reply(QTcpSocket *connection, const QByteArray &body, const QByteArray &headers,
                       const QByteArray &status) {
  connection->write("HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body);
  connection->disconnectFromHost();
}

}  // namespace testsupport
