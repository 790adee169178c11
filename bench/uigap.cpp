// How long the windows stand still during the actions that take long: the longest gap of a
// 1 ms heartbeat timer on the UI thread while the sign-in checks a password, while the viewer
// opens and saves a large picture, and while 10 MB are pasted into the memo, each beside how
// long the action itself took (what the gap is when it runs on the UI thread).
//
//   bench_uigap ROUNDS PICTURE.jpg [PICTURE.jpg ...]
//
// Prints one row per action: the medians of the longest gap and of the action's time.

#include "config/Config.h"
#include "forms/Form2.h"
#include "forms/Form3.h"
#include "forms/frmLogin.h"
#include "toolkit/controls/CommonDialog.h"
#include "toolkit/controls/Controls.h"
#include "toolkit/window/Program.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Gap {
  double longestMs = 0;
  double actionMs = 0;
};

// Runs the action (it returns when done), then lets the event loop settle for a moment, so that
// work the action leaves behind (layout, painting) counts too.
Gap measure(const std::function<void()> &action) {
  QElapsedTimer clock;
  QTimer beat;
  beat.setTimerType(Qt::PreciseTimer);
  beat.setInterval(1);
  qint64 last = 0, longest = 0;
  QObject::connect(&beat, &QTimer::timeout, &beat, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  clock.start();
  beat.start();
  action();
  const qint64 acted = clock.nsecsElapsed();
  QEventLoop settle;
  QTimer::singleShot(300, &settle, &QEventLoop::quit);
  settle.exec();
  longest = std::max(longest, clock.nsecsElapsed() - last);
  return {double(longest) / 1e6, double(acted) / 1e6};
}

// Lets a window that was just shown map and paint first: that is no part of the action.
void settle(const toolkit::Window &window) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (window.frame()->windowHandle() && window.frame()->windowHandle()->isExposed()) loop.quit();
  });
  poll.start(1);
  loop.exec();
  QTimer::singleShot(200, &loop, &QEventLoop::quit);
  loop.exec();
}

// Answers the viewer's dialogs with the next path.
class Chooser : public toolkit::FileChooser {
 public:
  std::optional<QString> choose(const Request &) override { return answer; }
  QString answer;
};

Gap signIn() {
  frmLogin login;
  Gap gap;
  QTimer::singleShot(0, &login, [&] {
    login.txtPassword->setText(u"opensesame"_s);
    settle(login);
    gap = measure([&] { login.cmdOK->press(); });
  });
  login.showModal();
  if (login.OK != -1) std::fprintf(stderr, "uigap: the shipped password was refused\n");
  login.unload();
  return gap;
}

Gap openPicture(Chooser &chooser, const QString &file) {
  Form3 viewer;
  viewer.show();
  settle(viewer);
  chooser.answer = file;
  const Gap gap = measure([&] { viewer.mnuFile->action()->trigger(); });
  if (viewer.picImage->picture().isNull()) std::fprintf(stderr, "uigap: %s did not open\n", qPrintable(file));
  viewer.unload();
  return gap;
}

Gap savePicture(Chooser &chooser, const QString &file, const QString &out) {
  Form3 viewer;
  viewer.show();
  chooser.answer = file;
  viewer.mnuFile->action()->trigger();
  settle(viewer);
  chooser.answer = out;
  const Gap gap = measure([&] { viewer.mnuFileSaveAs->action()->trigger(); });
  if (!QFileInfo::exists(out)) std::fprintf(stderr, "uigap: %s was not written\n", qPrintable(out));
  viewer.unload();
  return gap;
}

Gap pasteIntoMemo(const QString &text) {
  Form2 memo;
  memo.show();
  settle(memo);
  auto *edit = qobject_cast<QPlainTextEdit *>(memo.Text1->widget());
  edit->setFocus();
  QApplication::clipboard()->setText(text);
  const Gap gap = measure([&] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(edit, &press);
  });
  if (edit->document()->characterCount() < text.size()) std::fprintf(stderr, "uigap: the paste did not arrive\n");
  memo.unload();
  return gap;
}

void report(const char *name, std::vector<Gap> gaps) {
  const auto median = [&gaps](double Gap::*field) {
    std::vector<double> values;
    for (const Gap &gap : gaps) values.push_back(gap.*field);
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  const double gap = median(&Gap::longestMs), acted = median(&Gap::actionMs);
  std::printf("%-34s %8.0f ms %8.0f ms %7.2fx %8s\n", name, gap, acted, gap / acted, "<=50ms");
}

}  // namespace

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_uigap ROUNDS PICTURE.jpg [PICTURE.jpg ...]\n");
    return 2;
  }
  const int rounds = std::max(1, std::atoi(argv[1]));
  toolkit::Program::begin();
  texts::Config::setCurrent(texts::Config::load());
  auto chooser = std::make_unique<Chooser>();
  Chooser &answers = *chooser;
  toolkit::FileChooser::setCurrent(std::move(chooser));
  QTemporaryDir out;

  std::printf("%-34s %11s %11s %8s %8s\n", "longest UI gap during", "gap", "action", "ratio", "target");
  std::vector<Gap> gaps;
  for (int i = 0; i < rounds; ++i) gaps.push_back(signIn());
  report("sign-in password check", gaps);
  for (int arg = 2; arg < argc; ++arg) {
    const QString picture = QString::fromLocal8Bit(argv[arg]);
    const QSize size = QImageReader(picture).size();
    const QString label = u"%1 MP"_s.arg(qRound(size.width() * double(size.height()) / 1e6));
    gaps.clear();
    for (int i = 0; i < rounds; ++i) gaps.push_back(openPicture(answers, picture));
    report(qPrintable(u"viewer: open a "_s + label + u" JPEG"_s), gaps);
    gaps.clear();
    for (int i = 0; i < rounds; ++i) gaps.push_back(savePicture(answers, picture, out.filePath(u"out.bmp"_s)));
    report(qPrintable(u"viewer: save a "_s + label + u" bitmap"_s), gaps);
  }
  QString text;
  const QString line = QString(79, u'x') + u'\n';
  text.reserve(10 * 1024 * 1024);
  while (text.size() < 10 * 1024 * 1024) text += line;
  gaps.clear();
  for (int i = 0; i < rounds; ++i) gaps.push_back(pasteIntoMemo(text));
  report("memo: paste 10 MB of text", gaps);
  toolkit::FileChooser::setCurrent(nullptr);
  toolkit::End();
  return 0;
}
