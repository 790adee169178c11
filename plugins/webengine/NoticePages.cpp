#include "plugins/webengine/NoticePages.h"

#include <QStringList>
#include <QWebEngineCertificateError>

using namespace Qt::StringLiterals;

namespace notice {

namespace {

QString page(const QString &title, const QString &heading, const QStringList &paragraphs) {
  QString body;
  for (const QString &paragraph : paragraphs) body += u"<p>"_s + paragraph + u"</p>"_s;
  return u"<!DOCTYPE html><html lang=ja><head><meta charset=utf-8><title>%1</title>"
         u"<style>:root { color-scheme: light dark; } body { font-family: sans-serif; margin: 2em; line-height: 1.6; }"
         u" h1 { font-size: 1.3em; } .address { word-break: break-all; }</style></head>"
         u"<body><h1>%2</h1>%3</body></html>"_s.arg(title.toHtmlEscaped(), heading.toHtmlEscaped(), body);
}

// What is wrong with a certificate, in the user's words.
QString certificateReason(QWebEngineCertificateError::Type type) {
  using E = QWebEngineCertificateError;
  switch (type) {
    case E::CertificateAuthorityInvalid:
      return u"証明書の発行元が信頼されていません（自己署名の証明書など）。"_s;
    case E::CertificateCommonNameInvalid:
    case E::CertificateNonUniqueName:
      return u"証明書は、このアドレスのサイトのものではありません。"_s;
    case E::CertificateDateInvalid:
      return u"証明書の有効期限が切れているか、まだ有効になっていません。"_s;
    case E::CertificateRevoked:
      return u"証明書は、発行元によって取り消されています。"_s;
    case E::CertificateWeakSignatureAlgorithm:
    case E::CertificateWeakKey:
      return u"証明書の署名または鍵が弱く、安全ではありません。"_s;
    case E::CertificateNoRevocationMechanism:
    case E::CertificateUnableToCheckRevocation:
      return u"証明書が取り消されていないかを確かめられません。"_s;
    case E::CertificateValidityTooLong:
      return u"証明書の有効期間が長すぎます。"_s;
    case E::CertificateTransparencyRequired:
      return u"証明書が、公開の記録に載っていません。"_s;
    case E::SslPinnedKeyNotInCertificateChain:
      return u"証明書の鍵が、このサイトに決められた鍵と一致しません。"_s;
    default:
      return u"証明書が正しくありません。"_s;
  }
}

}  // namespace

QString certificate(const QUrl &address, const QWebEngineCertificateError &error) {
  return page(u"証明書のエラー"_s, u"このサイトの証明書に問題があるため、ページを開きませんでした"_s,
              {u"アドレス: <span class=address>%1</span>"_s.arg(address.toDisplayString().toHtmlEscaped()),
               u"理由: "_s + certificateReason(error.type()),
               u"このまま接続すると、別のサイトがこのサイトになりすましていたり、送る内容を第三者に読まれたりするおそれがあります。"_s});
}

QString stopped(const QUrl &address, bool killed) {
  const QString why = killed ? u"強制終了された"_s : u"異常終了した"_s;
  const QString link = address.toString(QUrl::FullyEncoded).toHtmlEscaped();
  return page(u"ページが停止しました"_s, u"このページは停止しました"_s,
              {u"ページを表示していたプロセスが%1ため、ページを表示できなくなりました。"_s.arg(why),
               u"アドレス: <span class=address>%1</span>"_s.arg(address.toDisplayString().toHtmlEscaped()),
               u"ツールバーの［再表示］ボタンを押すか、<a href=\"%1\">ここ</a>を押すと、もう一度読み込みます。"_s.arg(link)});
}

}  // namespace notice
