#pragma once
// The pages the view shows in place of a page that could not be shown: a certificate the
// program refused, a page whose process ended. In Japanese, as plain static documents (no
// script), shown under the page's own address so that the history and a reload stay on it.

#include <QString>
#include <QUrl>

class QWebEngineCertificateError;

namespace notice {

// The certificate's fault in the user's words, and that the page was not opened.
QString certificate(const QUrl &address, const QWebEngineCertificateError &error);
// The page's process ended (killed: by a signal); Refresh or the page's link loads it again.
QString stopped(const QUrl &address, bool killed);

}  // namespace notice
