#include "plugins/webengine/Downloads.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineView>
#include <climits>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// As long as a click lets a page act on its behalf in browsers (transient activation).
constexpr qint64 GestureMilliseconds = 5000;

std::vector<DownloadWindow *> &liveDownloads() {
  static std::vector<DownloadWindow *> windows;
  return windows;
}

// Why a download stopped, in the user's words.
QString reasonText(int reason) {
  using R = QWebEngineDownloadRequest;
  switch (reason) {
    case R::FileNoSpace: return u"ディスクの空き容量が足りません。"_s;
    case R::FileAccessDenied: return u"保存先のフォルダーに書き込む許可がありません。"_s;
    case R::FileNameTooLong: return u"ファイル名が長すぎます。"_s;
    case R::FileTooLarge: return u"ファイルが大きすぎて、保存先に置けません。"_s;
    case R::FileVirusInfected:
    case R::FileBlocked:
    case R::FileSecurityCheckFailed: return u"このファイルの保存は止められました。"_s;
    case R::FileTooShort: return u"ファイルが途中までしか届きませんでした。"_s;
    case R::FileFailed:
    case R::FileTransientError:
    case R::FileHashMismatch: return u"ファイルに書き込めませんでした。"_s;
    case R::NetworkTimeout: return u"サーバーからの応答がなくなりました。"_s;
    case R::NetworkDisconnected: return u"ネットワークの接続が切れました。"_s;
    case R::NetworkServerDown: return u"サーバーに接続できません。"_s;
    case R::NetworkFailed:
    case R::NetworkInvalidRequest: return u"ネットワークのエラーで受信が止まりました。"_s;
    case R::ServerBadContent: return u"サーバーにファイルがありません。"_s;
    case R::ServerUnauthorized:
    case R::ServerForbidden:
    case R::ServerCertProblem:
    case R::ServerUnreachable:
    case R::ServerFailed: return u"サーバーがファイルを渡しませんでした。"_s;
    default: return u"受信が途中で止まりました。"_s;
  }
}

QString byteText(qint64 bytes) {
  return QLocale(QLocale::Japanese).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

}  // namespace

UserGestures &UserGestures::instance() {
  static UserGestures *gestures = new UserGestures;
  return *gestures;
}

UserGestures::UserGestures() : QObject(qApp) { qApp->installEventFilter(this); }

void UserGestures::grant(const QWidget *view) { last_[view].start(); }

bool UserGestures::take(const QWidget *view) {
  if (!pending(view)) return false;
  last_[view].invalidate();
  return true;
}

bool UserGestures::pending(const QWidget *view) const {
  const auto found = last_.constFind(view);
  return found != last_.cend() && found->isValid() && found->elapsed() <= GestureMilliseconds;
}

// A press or key in the page reaches the widget the view puts inside itself.
bool UserGestures::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && watched->isWidgetType() &&
      event->spontaneous())
    for (QWidget *widget = static_cast<QWidget *>(watched); widget; widget = widget->parentWidget())
      if (auto *view = qobject_cast<QWebEngineView *>(widget)) {
        grant(view);
        break;
      }
  return QObject::eventFilter(watched, event);
}

DownloadWindow::DownloadWindow(QWebEngineDownloadRequest *request, QWidget *owner)
    : QWidget(owner, Qt::Dialog), request_(request) {
  target_ = QDir(request->downloadDirectory()).filePath(request->downloadFileName());
  // The engine receives into "<name>.download" beside the file and renames it at the end.
  if (!QFileInfo::exists(target_ + u".download"_s)) partial_ = target_ + u".download"_s;
  setObjectName(u"downloadWindow"_s);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(u"ダウンロード - %1"_s.arg(request->downloadFileName()));
  auto *column = new QVBoxLayout(this);
  file_ = new QLabel(u"ファイル: %1"_s.arg(request->downloadFileName()));
  where_ = new QLabel(u"保存先: %1"_s.arg(QDir::toNativeSeparators(request->downloadDirectory())));
  progress_ = new QProgressBar;
  state_ = new QLabel;
  button_ = new QPushButton(u"中止"_s);
  for (QLabel *label : {file_, where_, state_}) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  file_->setObjectName(u"file"_s);
  where_->setObjectName(u"where"_s);
  state_->setObjectName(u"state"_s);
  button_->setObjectName(u"button"_s);
  column->addWidget(file_);
  column->addWidget(where_);
  column->addWidget(progress_);
  column->addWidget(state_);
  column->addWidget(button_, 0, Qt::AlignRight);
  setMinimumWidth(440);
  connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, &DownloadWindow::showProgress);
  connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, &DownloadWindow::showProgress);
  connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, &DownloadWindow::showEnd);
  // An interruption the engine could resume (a full disk) is no finish to it.
  connect(request, &QWebEngineDownloadRequest::stateChanged, this, &DownloadWindow::showEnd);
  connect(button_, &QPushButton::clicked, this, &DownloadWindow::cancelOrClose);
  liveDownloads().push_back(this);
  showProgress();
  show();
}

DownloadWindow::~DownloadWindow() {
  std::erase(liveDownloads(), this);
  if (request_ && !request_->isFinished()) {
    QObject::disconnect(request_, nullptr, this, nullptr);
    request_->cancel();
  }
  if (!request_ || request_->state() != QWebEngineDownloadRequest::DownloadCompleted) removePartial();
}

void DownloadWindow::cancelAll() {
  const std::vector<DownloadWindow *> windows = liveDownloads();
  for (DownloadWindow *window : windows)
    if (window->request_ && !window->request_->isFinished()) {
      window->request_->cancel();
      window->removePartial();
    }
}

void DownloadWindow::showProgress() {
  if (!request_ || ended_) return;
  const qint64 received = request_->receivedBytes(), total = request_->totalBytes();
  if (total > 0) {
    // In kilobytes: a progress bar counts in int.
    progress_->setRange(0, int(std::min<qint64>(total / 1024 + 1, INT_MAX)));
    progress_->setValue(int(std::min<qint64>(received / 1024, progress_->maximum())));
    state_->setText(u"受信しています: %1 / %2"_s.arg(byteText(received), byteText(total)));
  } else {
    progress_->setRange(0, 0);
    state_->setText(u"受信しています: %1"_s.arg(byteText(received)));
  }
}

void DownloadWindow::showEnd() {
  if (!request_ || !(request_->isFinished() || request_->state() == QWebEngineDownloadRequest::DownloadInterrupted) ||
      std::exchange(ended_, true))
    return;
  progress_->setRange(0, 1);
  button_->setText(u"閉じる"_s);
  switch (request_->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
      progress_->setValue(1);
      state_->setText(u"保存しました: %1"_s.arg(QDir::toNativeSeparators(target_)));
      return;
    case QWebEngineDownloadRequest::DownloadCancelled:
      progress_->hide();
      state_->setText(u"中止しました。ファイルは保存していません。"_s);
      break;
    default:
      progress_->hide();
      state_->setText(u"ダウンロードできませんでした。ファイルは保存していません。\n理由: %1"_s.arg(
          reasonText(request_->interruptReason())));
      // Stopped for good: the engine would keep the partial file to go on later.
      request_->cancel();
      break;
  }
  removePartial();
}

void DownloadWindow::cancelOrClose() {
  if (request_ && !ended_) return request_->cancel();
  close();
}

void DownloadWindow::removePartial() {
  if (!partial_.isEmpty()) QFile::remove(partial_);
}
