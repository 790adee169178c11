// The picture viewer, driven through its menu bar as a user would, with the file dialogs
// answered by a scripted chooser (and once by a person's keys in Qt's real dialog).

#include "config/Config.h"
#include "forms/Form3.h"
#include "forms/frmMain.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScriptedChooser.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "toolkit/controls/CommonDialog.h"
#include "toolkit/picture/Picture.h"
#include "toolkit/running/QuitRequests.h"
#include "toolkit/window/Program.h"
#include "toolkit/window/Window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QtEndian>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace testsupport;
using toolkit::FileChooser;

namespace {

// The caption before a picture is opened. Opening one replaces it with a space and the file's
// path, but the title of a failure message stays this text.
const QString LayoutCaption = u"確認用びゅわ！"_s;

// Both images are brought to one format first, so an indexed GIF or a 24-bit bitmap can equal the
// 32-bit pattern it was made from. A null first image counts as different, so two failed reads do
// not pass as a match.
bool samePixels(const QImage &a, const QImage &b) {
  return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// What a bitmap file holds, read by its content and not by its name.
QImage readBitmap(const QString &path, QByteArray *format) {
  QImageReader reader(path);
  // Without this the reader may go by the extension. A bitmap saved as shot.jpg must be reported
  // as "bmp" here, not as a JPEG with a wrong name.
  reader.setDecideFormatFromContent(true);
  *format = reader.format();
  return reader.read();
}

// The entries sit on the bar itself without submenus, so one click in the middle of an entry's
// rectangle runs its command. The click returns only when the command is done, dialogs and message
// boxes included, so whatever is to answer them must be set up before the call.
void clickMenu(Form3 &viewer, toolkit::Menu *entry) {
  QMenuBar *bar = viewer.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(entry->action()).center());
}

// Should the viewer wait on a named pipe for a writer, one comes after a while, so that the
// test fails instead of hanging.
class PipeWatchdog {
 public:
  // The thread sleeps until the destructor reports the end or ten seconds pass. After that it
  // opens the writing end of the pipe, which releases a reader blocked in its own open. O_NONBLOCK
  // makes that open fail at once when nobody is reading, so the watchdog cannot hang in turn. The
  // name is encoded before the thread starts.
  explicit PipeWatchdog(const QString &pipe)
      : thread_([this, name = QFile::encodeName(pipe)] {
          std::unique_lock lock(mutex_);
          if (done_.wait_for(lock, std::chrono::seconds(10), [this] { return finished_; })) return;
          released = true;
          const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
          if (fd >= 0) ::close(fd);
        }) {}
  // The flag is set under the mutex so that the thread cannot miss it between testing the
  // condition and going to sleep. The join then takes a moment rather than the rest of the ten
  // seconds, and the members outlive the thread that uses them.
  ~PipeWatchdog() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }
  // Written by the watchdog's thread and read by the test while that thread may still be running,
  // hence atomic.
  std::atomic<bool> released = false;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  // Must stay the last member: members are built in the order of declaration, and the thread uses
  // the mutex, the condition and both flags as soon as it starts.
  std::thread thread_;
};

// A menu command the dialog answers: a path, or nothing for a cancel.
using Command = std::function<void(Form3 &viewer, const std::optional<QString> &answer)>;
// Makes what a failing command is given (a file, a folder or nothing) and names it.
using Target = std::function<QString()>;
// Makes the bytes of a picture file.
using Bytes = std::function<QByteArray()>;
using Close = std::function<void(Form3 &viewer)>;

}  // namespace

// The test tables keep their cells as Qt meta-types, so the function types used as columns are
// declared to that system.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Close)

class tst_PictureViewer : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();
  void firstShowShowsTheLayout();
  void cancelChangesNothing_data();
  void cancelChangesNothing();
  void openShowsThePictureAndItsPath_data();
  void openShowsThePictureAndItsPath();
  void photoWithOrientationTagShowsUpright();
  void dialogsOfferTheRightNames();
  void saveWritesABitmap_data();
  void saveWritesABitmap();
  void failuresTellWhyAndKeepTheViewer_data();
  void failuresTellWhyAndKeepTheViewer();
  void saveOnAFullDiskKeepsTheOldFile_data();
  void saveOnAFullDiskKeepsTheOldFile();
  void saveWhereTheFolderForbidsNewFiles_data();
  void saveWhereTheFolderForbidsNewFiles();
  void pictureNamedForAScreenIsDrawnAtItsOwnSize();
  void largePicturesWithinTheLimitOpen_data();
  void largePicturesWithinTheLimitOpen();
  void qtsOwnGuardIsRaisedForALoadAndPutBack();
  void pictureIsCutOffAndTheBoxFillsTheClientArea();
  void quittingDoesNotWaitForADecoding();
  void reopenedViewerStartsFresh_data();
  void reopenedViewerStartsFresh();
  void realDialogOpensAndSaves();

 private:
  QString path(const QString &name) const { return QDir(dir_->path()).filePath(name); }
  // Writes the bytes under the given name in the test's folder and returns the full path, ready to
  // be used as a dialog's answer.
  QString fixture(const QString &name, const QByteArray &bytes) const {
    writeFile(path(name), bytes);
    return path(name);
  }
  void openThroughMenu(Form3 &viewer, const std::optional<QString> &answer);
  void saveThroughMenu(Form3 &viewer, const std::optional<QString> &answer);
  // The two commands as table entries.
  Command open() {
    return [this](Form3 &viewer, const std::optional<QString> &answer) { openThroughMenu(viewer, answer); };
  }
  Command save() {
    return [this](Form3 &viewer, const std::optional<QString> &answer) { saveThroughMenu(viewer, answer); };
  }

  QTranslator qtTexts_;
  std::optional<testsupport::ProgramRun> run_;
  std::unique_ptr<testsupport::ScratchHome> home_;
  std::unique_ptr<QTemporaryDir> dir_;
  DialogScript script_;
  std::optional<testsupport::ScopedFileChooser> chooser_;
  std::unique_ptr<Form3> viewer_;
};

// The load has to succeed, because later tests compare Japanese reasons and button texts that come
// from Qt's own catalogue.
void tst_PictureViewer::initTestCase() {
  // As the program does: Qt's own texts (dialogs, reasons) in Japanese.
  QVERIFY(qtTexts_.load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
  QApplication::installTranslator(&qtTexts_);
}

void tst_PictureViewer::init() {
  run_.emplace();
  home_ = std::make_unique<testsupport::ScratchHome>();
  dir_ = std::make_unique<QTemporaryDir>();
  script_ = DialogScript{};
  chooser_.emplace(script_);
  viewer_ = std::make_unique<Form3>();
}

void tst_PictureViewer::cleanup() {
  run_.reset();
  viewer_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  chooser_.reset();
  dir_.reset();
  home_.reset();
  // Last: a failed check returns at once.
  QCOMPARE(script_.unexpected, 0);
  QVERIFY(script_.answers.empty());
}

// The answer is queued before the click, since the click runs the whole command and the dialog
// asks for its answer inside it. An empty optional stands for a cancel.
void tst_PictureViewer::openThroughMenu(Form3 &viewer, const std::optional<QString> &answer) {
  script_.answers.push_back(answer);
  clickMenu(viewer, viewer.mnuFile);
}

void tst_PictureViewer::saveThroughMenu(Form3 &viewer, const std::optional<QString> &answer) {
  script_.answers.push_back(answer);
  clickMenu(viewer, viewer.mnuFileSaveAs);
}

void tst_PictureViewer::firstShowShowsTheLayout() {
  viewer_->show();
  QWidget *frame = viewer_->frame();
  QVERIFY(QTest::qWaitForWindowExposed(frame));
  QCOMPARE(frame->windowTitle(), LayoutCaption);
  QCOMPARE(viewer_->clientWidth(), 4680.0);
  QCOMPARE(viewer_->clientHeight(), 3195.0);
  // The window can be resized: it has both buttons, and its smallest and largest sizes differ.
  QVERIFY(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
  QVERIFY(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
  QVERIFY(frame->minimumSize() != frame->maximumSize());

  QMenuBar *bar = viewer_->menuBar();
  QStringList entries;
  for (QAction *action : bar->actions()) {
    entries << action->text();
    // An entry with a submenu would only open it on a click, and clickMenu() relies on the click
    // running the command.
    QVERIFY(!action->menu());
  }
  QCOMPARE(entries, (QStringList{u"終了"_s, u"名前を付けて保存"_s, u"開く"_s}));
  QVERIFY(viewer_->client()->geometry().top() >= bar->geometry().bottom());

  QWidget *box = viewer_->picImage->widget();
  QCOMPARE(box->geometry(), viewer_->client()->rect());  // never at its layout place
  QVERIFY(viewer_->picImage->picture().isNull());
  QCOMPARE(box->palette().color(QPalette::Window), QColor(Qt::white));
  // The palette only says what colour is meant. Grabbing the box and reading its middle pixel
  // shows what is really painted.
  QCOMPARE(box->grab().toImage().pixelColor(box->width() / 2, box->height() / 2), QColor(Qt::white));
  QCOMPARE(viewer_->comdlgFile->kindName(), u"CommonDialog"_s);
  QVERIFY(!viewer_->comdlgFile->widget());
}

void tst_PictureViewer::cancelChangesNothing_data() {
  QTest::addColumn<bool>("pictureFirst");
  QTest::addColumn<Command>("command");
  QTest::newRow("first open cancelled") << false << open();
  QTest::newRow("open after a picture cancelled") << true << open();
  QTest::newRow("save cancelled") << true << save();
}

// Notes the caption, the picture and the folder's contents, cancels one dialog and compares them
// again. The fixture is written in every row, even where it is not opened, and before the folder
// is listed.
void tst_PictureViewer::cancelChangesNothing() {
  QFETCH(bool, pictureFirst);
  QFETCH(Command, command);
  const QString shown = fixture(u"shown.bmp"_s, encoded(pattern(30, 20), "bmp"));
  viewer_->show();
  if (pictureFirst) openThroughMenu(*viewer_, shown);
  const QString caption = viewer_->frame()->windowTitle();
  const QImage picture = viewer_->picImage->picture();
  // Hidden entries are listed too, so that a temporary file left behind by a cancelled save would
  // be noticed.
  const QStringList files = QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

  command(*viewer_, std::nullopt);

  // Comparing with the earlier caption alone would also pass if the first open had failed to set
  // it, so the expected text is checked as well.
  QCOMPARE(viewer_->frame()->windowTitle(), pictureFirst ? u" "_s + shown : LayoutCaption);
  QCOMPARE(viewer_->frame()->windowTitle(), caption);
  QCOMPARE(viewer_->picImage->picture(), picture);
  QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), files);
  QVERIFY(!QApplication::activeModalWidget());
}

void tst_PictureViewer::openShowsThePictureAndItsPath_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QImage>("expected");  // null: as Qt decodes the file itself
  const QImage rgb = pattern(48, 32);
  const QImage indexed = indexedPattern(40, 30);
  QTest::newRow("bitmap") << "a.bmp" << encoded(rgb, "bmp") << rgb;
  QTest::newRow("JPEG") << "a.jpg" << encoded(rgb, "jpg") << QImage();
  QTest::newRow("GIF") << "a.gif" << gifOf(indexed) << indexed;
  QTest::newRow("PNG, beyond the three") << "a.png" << encoded(rgb, "png") << rgb;
  QTest::newRow("TIFF, from the format plugins") << "a.tif" << encoded(rgb, "tiff") << rgb;
  QTest::newRow("progressive JPEG") << "p.jpg" << [&rgb] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setProgressiveScanWrite(true);
    writer.write(rgb);
    return bytes;
  }() << QImage();
  QTest::newRow("PPM") << "a.ppm" << encoded(rgb, "ppm") << rgb;
  QTest::newRow("XPM") << "a.xpm" << encoded(indexed, "xpm") << indexed;
  QTest::newRow("icon") << "a.ico" << encoded(rgb, "ico") << rgb;
  QTest::newRow("Targa") << "a.tga" << targaOf(rgb) << rgb;
  QTest::newRow("JPEG named .bmp, read by its content") << "photo.bmp" << encoded(rgb, "jpg") << QImage();
  QTest::newRow("Japanese name with spaces") << u"写真 その1.bmp"_s << encoded(rgb, "bmp") << rgb;
}

void tst_PictureViewer::openShowsThePictureAndItsPath() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(QImage, expected);
  const QString file = fixture(name, bytes);
  // The format is named because photo.bmp holds a JPEG, and its extension would point to the wrong
  // decoder. It is decoded before the viewer opens it, from the same file.
  if (expected.isNull()) expected = QImage(file, "jpg");
  viewer_->show();
  openThroughMenu(*viewer_, file);
  QCOMPARE(viewer_->frame()->windowTitle(), u" "_s + file);
  QCOMPARE(viewer_->caption(), u" "_s + file);
  QVERIFY(samePixels(viewer_->picImage->picture(), expected));
}

void tst_PictureViewer::photoWithOrientationTagShowsUpright() {
  // Red on the left, blue on the right; turned clockwise, red comes out on top.
  QImage sideways(40, 20, QImage::Format_RGB32);
  sideways.fill(Qt::blue);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) sideways.setPixel(x, y, qRgb(255, 0, 0));
  // Turning the 40 x 20 picture clockwise moves pixel (x, y) to (19 - y, x), giving 20 x 40. The
  // shown pixel (10, 5) comes from (5, 9) in the red half, and (10, 35) from (35, 9) in the blue
  // half.
  const QString file = fixture(u"photo.jpg"_s, withOrientation6(encoded(sideways, "jpg")));
  viewer_->show();
  openThroughMenu(*viewer_, file);
  const QImage shown = viewer_->picImage->picture();
  QCOMPARE(shown.size(), QSize(20, 40));
  // JPEG shifts colours a little, so the channels are compared with generous bounds and not with
  // pure red and blue.
  QVERIFY(qRed(shown.pixel(10, 5)) > 200 && qBlue(shown.pixel(10, 5)) < 60);
  QVERIFY(qBlue(shown.pixel(10, 35)) > 200 && qRed(shown.pixel(10, 35)) < 60);
}

// Runs five dialogs in a row, open, open, save, open, save, and only then examines the recorded
// requests. The order matters: each request is expected to reflect the choices made before it, and
// a cancelled dialog in between must not change what is offered.
void tst_PictureViewer::dialogsOfferTheRightNames() {
  const QString first = fixture(u"first.bmp"_s, encoded(pattern(8, 8), "bmp"));
  viewer_->show();
  openThroughMenu(*viewer_, first);                  // offers nothing the first time
  openThroughMenu(*viewer_, std::nullopt);           // offers the opened file
  saveThroughMenu(*viewer_, path(u"saved.bmp"_s));   // always starts empty
  openThroughMenu(*viewer_, std::nullopt);           // offers the saved file
  saveThroughMenu(*viewer_, std::nullopt);           // empty again

  const QList<FileChooser::Request> &asked = script_.requests;
  QCOMPARE(asked.size(), 5);
  QStringList offered, modes;
  for (const FileChooser::Request &request : asked) {
    offered << request.fileName;
    modes << (request.mode == FileChooser::Mode::Open ? u"open"_s : u"save"_s);
    // Each dialog belongs to the viewer's window.
    QCOMPARE(request.owner, viewer_->frame());
  }
  QCOMPARE(modes, (QStringList{u"open"_s, u"open"_s, u"save"_s, u"open"_s, u"save"_s}));
  QCOMPARE(offered, (QStringList{QString(), first, QString(), path(u"saved.bmp"_s), QString()}));
  // The save dialog starts where the last choice was made.
  QCOMPARE(asked.at(2).folder, dir_->path());

  QStringList openTypes, saveTypes;
  // Description and patterns are joined into one string, so that a whole list can be compared at
  // once. The last open type reads *.* to the user but filters by a plain *, which also lets
  // through names without a dot.
  for (const toolkit::FileType &type : asked.at(0).types) openTypes << type.description + u'|' + type.patterns.join(u';');
  for (const toolkit::FileType &type : asked.at(2).types) saveTypes << type.description + u'|' + type.patterns.join(u';');
  QCOMPARE(openTypes, (QStringList{u"ビットマップ(*.bmp)|*.bmp"_s, u"JPEG(*.jpg)|*.jpg"_s, u"GIF(*.gif)|*.gif"_s,
                                   u"すべてのファイル(*.*)|*"_s}));
  QCOMPARE(saveTypes, (QStringList{u"ビットマップ(*.bmp)|*.bmp"_s}));
  // The component keeps its settings from the last dialog.
  QCOMPARE(viewer_->comdlgFile->filter(), u"ビットマップ(*.bmp)|*.bmp"_s);
  // The last of the five dialogs was a save, so its single type and its extension are the ones
  // left in the component.
  QCOMPARE(viewer_->comdlgFile->defaultExt(), u"bmp"_s);
  // The fourth dialog is an open that follows a save. It must set its four types anew instead of
  // inheriting the save dialog's single one.
  QCOMPARE(asked.at(3).types.size(), 4);
}

// "typed" is what the chooser answers and "written" is the file that must result, both relative to
// the test's folder. An extension is added only when the last part of the path has none: "shot"
// becomes "shot.bmp", "shot.jpg" stays, and the dot in "my.pics/shot" does not count.
void tst_PictureViewer::saveWritesABitmap_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<QByteArray>("sourceBytes");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("written");
  const QByteArray jpeg = encoded(pattern(48, 32), "jpg"), gif = gifOf(indexedPattern(40, 30));
  QTest::newRow("JPEG, name without extension gets .bmp") << "in.jpg" << jpeg << "shot" << "shot.bmp";
  QTest::newRow("GIF, name without extension gets .bmp") << "in.gif" << gif << "shot" << "shot.bmp";
  QTest::newRow("JPEG, another extension kept, bitmap inside") << "in.jpg" << jpeg << "shot.jpg" << "shot.jpg";
  QTest::newRow("GIF, name with .bmp used as it is") << "in.gif" << gif << "shot.bmp" << "shot.bmp";
  QTest::newRow("dot in the folder only, .bmp appended") << "in.jpg" << jpeg << "my.pics/shot" << "my.pics/shot.bmp";
  QTest::newRow("existing file replaced without asking") << "in.gif" << gif << "old.bmp" << "old.bmp";
}

void tst_PictureViewer::saveWritesABitmap() {
  QFETCH(QString, source);
  QFETCH(QByteArray, sourceBytes);
  QFETCH(QString, typed);
  QFETCH(QString, written);
  const QString sourceFile = fixture(source, sourceBytes);
  // The folder and the older file are made for every row, needed or not, so the final listing can
  // be predicted from the row alone.
  QDir(dir_->path()).mkdir(u"my.pics"_s);
  fixture(u"old.bmp"_s, "an older file");
  viewer_->show();
  openThroughMenu(*viewer_, sourceFile);
  const QString caption = viewer_->frame()->windowTitle();
  saveThroughMenu(*viewer_, path(typed));

  // The component must report the completed name, with the added extension, and not what was
  // typed.
  QCOMPARE(viewer_->comdlgFile->fileName(), path(written));
  const QByteArray bytes = readFile(path(written));
  QVERIFY(bytes.startsWith("BM"));
  // A bitmap stores its own length as a little-endian 32-bit number at byte 2. Comparing it with
  // the real length finds a file that was cut short or has something appended.
  QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 2), quint32(bytes.size()));
  QByteArray format;
  const QImage readBack = readBitmap(path(written), &format);
  QCOMPARE(format, QByteArray("bmp"));
  QVERIFY(samePixels(readBack, viewer_->picImage->picture()));
  // The comparison with the viewer's picture shows that the save is faithful. This one, with Qt's
  // own reading of the source, shows that the viewer had the right picture to begin with.
  QVERIFY(samePixels(readBack, QImage(sourceFile)));
  QCOMPARE(viewer_->frame()->windowTitle(), caption);
  // Nothing but the source, the older file, the folder and the written file.
  QStringList expected{source, u"old.bmp"_s, u"my.pics"_s, written.section(u'/', 0, 0)};
  // Names can coincide: when old.bmp is replaced it is both the older file and the written one,
  // and for "my.pics/shot.bmp" the first path section is the folder already listed.
  expected.removeDuplicates();
  expected.sort();
  QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
           expected);
  // The listing above does not look inside the folder. One file at most may be there, the saved
  // picture, so a leftover temporary file shows up.
  QVERIFY(QDir(path(u"my.pics"_s)).entryList(QDir::Files | QDir::Hidden).size() <= 1);
}

void tst_PictureViewer::failuresTellWhyAndKeepTheViewer_data() {
  QTest::addColumn<Command>("command");
  QTest::addColumn<bool>("withPicture");  // a picture is shown first
  QTest::addColumn<Target>("makeTarget");
  QTest::addColumn<QString>("heading");
  QTest::addColumn<QString>("reason");
  const QString openFailed = u"画像を開けませんでした。"_s, saveFailed = u"画像を保存できませんでした。"_s;
  const QByteArray older = "an older file that must survive";
  const Command saveOnAFullDisk = [this](Form3 &viewer, const std::optional<QString> &answer) {
    const FileSizeLimit limit(4096);  // the bitmap takes 180 000 bytes
    saveThroughMenu(viewer, answer);
  };
  const Command openAPipe = [this](Form3 &viewer, const std::optional<QString> &answer) {
    const PipeWatchdog watchdog(*answer);
    openThroughMenu(viewer, answer);
    QVERIFY2(!watchdog.released, "the viewer waited for a writer on the pipe");
  };
  const Command openAsAUser = [this](Form3 &viewer, const std::optional<QString> &answer) {
    letOthersIn({dir_->path()});
    const AsOrdinaryUser user;
    openThroughMenu(viewer, answer);
  };
  QTest::newRow("open: no such file") << open() << true << Target([this] { return path(u"absent.bmp"_s); })
                                      << openFailed << u"そのようなファイルやディレクトリはありません"_s;
  for (const Unreadable &entry : unreadableEntries())
    QTest::addRow("open: %s", qPrintable(entry.name))
        << openAsAUser << true << Target([this, entry] {
             entry.put(path(u"picture.bmp"_s));
             return path(u"picture.bmp"_s);
           })
        << openFailed << entry.reason;
  QTest::newRow("open: a named pipe, without waiting for a writer")
      << openAPipe << true << Target([this] {
           ::mkfifo(QFile::encodeName(path(u"pipe.bmp"_s)).constData(), 0600);
           return path(u"pipe.bmp"_s);
         })
      << openFailed << u"名前付きパイプです"_s;
  QTest::newRow("open: a device") << open() << true << Target([] { return u"/dev/zero"_s; }) << openFailed
                                  << u"デバイスです"_s;
  QTest::newRow("open: not a picture")
      << open() << true << Target([this] { return fixture(u"notes.jpg"_s, "just some text, no picture"); })
      << openFailed << u"サポートされていない画像形式です"_s;
  QTest::newRow("open: bitmap cut short")
      << open() << true << Target([this] { return fixture(u"short.bmp"_s, bitmapHeaderOnly(100, 100)); })
      << openFailed << u"画像データを読み込めません"_s;
  QTest::newRow("open: too large, refused from its header")
      << open() << true << Target([this] { return fixture(u"huge.png"_s, pngHeaderOnly(20000, 15000)); })
      << openFailed << u"画像が大きすぎます"_s;
  QTest::newRow("open: a bitmap of 60000 x 60000 is too large")
      << open() << true << Target([this] { return fixture(u"huge.bmp"_s, bitmapHeaderOnly(60000, 60000)); })
      << openFailed << u"画像が大きすぎます（60000 × 60000 ピクセル"_s;
  // 2^64 bytes and more: the figure is reckoned without overflow.
  QTest::newRow("open: a bitmap claiming the largest sides says what it would take")
      << open() << true << Target([this] { return fixture(u"largest.bmp"_s, bitmapHeaderOnly(INT_MAX, INT_MAX)); })
      << openFailed << u"画像が大きすぎます（2147483647 × 2147483647 ピクセル、展開に 17592186028033 MB 必要、上限は 1024 MB）"_s;
  QTest::newRow("open: a wide bitmap cut short is damaged, not too large")
      << open() << true << Target([this] { return fixture(u"wide.bmp"_s, bitmapHeaderOnly(20000, 10)); })
      << openFailed << u"画像データを読み込めません"_s;
  QTest::newRow("open: a small GIF on a screen of 60000 x 60000 is too large")
      << open() << true << Target([this] { return fixture(u"screen.gif"_s, gifWithScreen(60000, 60000)); })
      << openFailed << u"画像が大きすぎます（60000 × 60000 ピクセル"_s;
  QTest::newRow("open: a progressive JPEG whose scans need too much is too large")
      << open() << true
      << Target([this] { return fixture(u"scans.jpg"_s, jpegHeaderOnly(14000, 14000, true, true)); }) << openFailed
      << u"画像が大きすぎます（14000 × 14000 ピクセル"_s;
  // About 40 s of decoding for a file of 1.3 MB.
  QTest::newRow("open: a JPEG of 10000 scans that hold nothing is too much work")
      << open() << true << Target([this] { return fixture(u"scans.jpg"_s, manyScanJpeg(8000, 8000, 10000)); })
      << openFailed << u"JPEG のスキャンが多すぎます（10000 個。8000 × 8000 ピクセルの画像では 268 個まで）"_s;
  // Qt's reader would go through every one of its 49 million pixels, a byte at a time.
  QTest::newRow("open: a Targa of far more pixels than its file holds is damaged")
      << open() << true << Target([this] { return fixture(u"short.tga"_s, targaHeaderOnly(771, 63490)); })
      << openFailed << u"ファイルが短すぎます（771 × 63490 ピクセルの画像には 146852414 バイト以上必要、ファイルは 44 バイト）"_s;
  // The readers of these refuse large sides themselves, without saying why.
  const struct {
    const char *name;
    Bytes bytes;
    const char *sides;
  } claimingLarge[] = {
      {"huge.ppm", [] { return netpbmHeaderOnly('6', 60000, 60000); }, "60000 × 60000"},
      {"huge.pbm", [] { return netpbmHeaderOnly('4', 100000, 100000); }, "100000 × 100000"},
      {"huge.pgm", [] { return netpbmHeaderOnly('2', 60000, 60000); }, "60000 × 60000"},
      {"huge.tga", [] { return targaHeaderOnly(65535, 65535); }, "65535 × 65535"},
      {"huge.xpm", [] { return xpmHeaderOnly(60000, 60000, 1); }, "60000 × 60000"},
      {"bitmap.ico", [] { return iconOf(bitmapHeaderOnly(60000, 120000).mid(14)); }, "60000 × 60000"},
      {"png.ico", [] { return iconOf(pngHeaderOnly(60000, 60000)); }, "60000 × 60000"},
  };
  for (const auto &row : claimingLarge)
    QTest::addRow("open: %s claiming %s pixels is too large", row.name, row.sides)
        << open() << true
        << Target([this, name = row.name, bytes = row.bytes] { return fixture(QString::fromLatin1(name), bytes()); })
        << openFailed << u"画像が大きすぎます（%1 ピクセル"_s.arg(QString::fromUtf8(row.sides));
  QTest::newRow("save: folder does not exist") << save() << true << Target([this] { return path(u"none/shot.bmp"_s); })
                                               << saveFailed << u"そのようなファイルやディレクトリはありません"_s;
  QTest::newRow("save: the name is a folder") << save() << true << Target([this] {
    QDir(dir_->path()).mkdir(path(u"taken.bmp"_s));
    return path(u"taken.bmp"_s);
  }) << saveFailed << u"ディレクトリ"_s;
  QTest::newRow("save: disk full part-way, old file kept")
      << saveOnAFullDisk << true << Target([this, older] { return fixture(u"old.bmp"_s, older); }) << saveFailed
      << u"ファイルが大きすぎます"_s;
  QTest::newRow("save: no picture shown") << save() << false
                                          << Target([this, older] { return fixture(u"old.bmp"_s, older); })
                                          << saveFailed << u"保存する画像がありません"_s;
}

// Shared by all the failing commands. The files and the target are made first, then the folder is
// listed, and after the command the message, the caption, the picture, the target and the folder
// are compared with what was there before.
void tst_PictureViewer::failuresTellWhyAndKeepTheViewer() {
  QFETCH(Command, command);
  QFETCH(bool, withPicture);
  QFETCH(Target, makeTarget);
  QFETCH(QString, heading);
  QFETCH(QString, reason);
  const QString good = fixture(u"good.bmp"_s, encoded(pattern(300, 200), "bmp"));
  const QString next = fixture(u"next.jpg"_s, encoded(pattern(20, 10), "jpg"));
  const QString target = makeTarget();
  // Only a file is read back: a pipe or a device would never end.
  const auto contents = [](const QString &file) { return QFileInfo(file).isFile() ? readFile(file) : QByteArray(); };
  // A target that is missing or is no plain file gives empty bytes both times, so the later
  // comparison holds for it as well.
  const QByteArray targetBytes = contents(target);
  const QStringList filesBefore = QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

  viewer_->show();
  if (withPicture) openThroughMenu(*viewer_, good);
  const QString caption = viewer_->frame()->windowTitle();
  const QImage picture = viewer_->picImage->picture();

  testsupport::BoxSeen seen;
  // Set up before the command, because the message box blocks the command until somebody answers
  // it.
  testsupport::answerNextMessageBox(seen);
  command(*viewer_, target);

  QVERIFY(seen.shown);
  QCOMPARE(seen.title, LayoutCaption);
  // The message is checked line by line: the heading comes first, the file is on the third line
  // and the reason on the fourth.
  const QStringList lines = seen.text.split(u'\n');
  QCOMPARE(lines.value(0), heading);
  QCOMPARE(lines.value(2), u"ファイル: "_s + target);
  // The label before the reason is four characters long, space included, so a longer line means
  // that some reason was really given.
  QVERIFY2(lines.value(3).startsWith(u"理由: "_s) && lines.value(3).size() > 4, qPrintable(seen.text));
  QVERIFY2(lines.value(3).contains(reason), qPrintable(seen.text));
  QCOMPARE(viewer_->frame()->windowTitle(), caption);
  QCOMPARE(viewer_->picImage->picture(), picture);
  QCOMPARE(contents(target), targetBytes);  // an older file survives
  QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), filesBefore);

  // Still usable: the next picture opens.
  openThroughMenu(*viewer_, next);
  QCOMPARE(viewer_->frame()->windowTitle(), u" "_s + next);
  // This size differs from the 300 x 200 of the first picture, so a viewer that kept the old one
  // is found out.
  QCOMPARE(viewer_->picImage->picture().size(), QSize(20, 10));
}

void tst_PictureViewer::saveOnAFullDiskKeepsTheOldFile_data() {
  QTest::addColumn<bool>("realDisk");  // a full tmpfs; else a limit on the size of files
  QTest::addColumn<quint64>("room");
  QTest::addColumn<QSize>("size");     // of the picture saved
  QTest::addColumn<QString>("reason");
  const QString full = u"デバイスに空き容量がありません"_s, limit = u"ファイルが大きすぎます"_s;
  // Bitmaps this small stay in the file's buffer until it is committed.
  QTest::newRow("no room at all, a small bitmap") << false << quint64(0) << QSize(20, 20) << limit;
  // 20 x 20 pixels take 20 rows of 60 bytes and a header of 54, together 1254 bytes, so 600 bytes
  // are used up part-way.
  QTest::newRow("room for part of a small bitmap") << false << quint64(600) << QSize(20, 20) << limit;
  QTest::newRow("a full disk, 0 KB free") << true << quint64(0) << QSize(20, 20) << full;
  // 40 x 60 pixels take 60 rows of 120 bytes and the header, 7254 bytes in all. A first block of
  // 4096 bytes fits and the rest does not.
  QTest::newRow("a full disk, 4 KB free for an 8 KB bitmap") << true << quint64(4096) << QSize(40, 60) << full;
}

void tst_PictureViewer::saveOnAFullDiskKeepsTheOldFile() {
  QFETCH(bool, realDisk);
  QFETCH(quint64, room);
  QFETCH(QSize, size);
  QFETCH(QString, reason);
  const FullDisk disk;
  if (realDisk && !disk.isThere()) QSKIP(qPrintable(disk.why()));
  // Even with a mere size limit the target gets a folder of its own, so that the listing at the
  // end does not contain the picture being shown.
  const QString folder = realDisk ? disk.path() : path(u"pictures"_s);
  QDir().mkpath(folder);
  const QString target = folder + u"/old.bmp"_s;
  const QByteArray older = encoded(pattern(30, 30), "bmp");
  writeFile(target, older);
  // The older file is written while there is still space; only then is the disk filled up to the
  // given room. The shown picture lies in the test's folder and not on this disk.
  if (realDisk) disk.fill(room);
  viewer_->show();
  openThroughMenu(*viewer_, fixture(u"shown.bmp"_s, encoded(pattern(size.width(), size.height()), "bmp")));
  testsupport::BoxSeen seen;
  testsupport::answerNextMessageBox(seen);
  {
    // The optional carries the limit only in the rows that need one, and the block lifts it before
    // the test goes on.
    std::optional<FileSizeLimit> limit;
    if (!realDisk) limit.emplace(room);
    saveThroughMenu(*viewer_, target);
  }
  QVERIFY(seen.shown);
  QVERIFY2(seen.text.startsWith(u"画像を保存できませんでした。"_s) && seen.text.contains(reason), qPrintable(seen.text));
  QCOMPARE(readFile(target), older);
  // The old file must be alone in its folder: a half-written new file may not stay beside it.
  QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"old.bmp"_s});
}

void tst_PictureViewer::saveWhereTheFolderForbidsNewFiles_data() {
  QTest::addColumn<bool>("folderWritable");
  QTest::addColumn<bool>("byRoot");   // root saves a file of the user "nobody"; else "nobody" does
  QTest::addColumn<quint64>("room");  // bytes a file may grow to; 0: no limit
  QTest::addColumn<bool>("saved");
  // Where a new file may stand, it replaces the old one whole: the picture's other names
  // (hard links) keep the old picture. Where not, the old picture stays whole: rewritten in
  // place, a kill part-way would leave the head of the new one and then zeros.
  QTest::newRow("a writable folder: a new file replaces it") << true << false << quint64(0) << true;
  QTest::newRow("a writable folder, saved by root: the new file stays the user's") << true << true << quint64(0) << true;
  QTest::newRow("a read-only folder: the file stays, and why") << false << false << quint64(0) << false;
  QTest::newRow("a read-only folder on a full disk: the file stays") << false << false << quint64(4096) << false;
}

void tst_PictureViewer::saveWhereTheFolderForbidsNewFiles() {
  QFETCH(bool, folderWritable);
  QFETCH(bool, byRoot);
  QFETCH(quint64, room);
  QFETCH(bool, saved);
  if (byRoot && geteuid() != 0) QSKIP("only root may give a file to another user");
  const QString folder = path(u"pictures"_s);
  QDir().mkpath(folder);
  const QString target = folder + u"/old.bmp"_s, otherName = folder + u"/same.bmp"_s;
  const QByteArray older = encoded(pattern(30, 30), "bmp");
  writeFile(target, older);
  QVERIFY(::link(QFile::encodeName(target).constData(), QFile::encodeName(otherName).constData()) == 0);
  // Anyone may write the file; the folder lets nobody add to it, or everybody.
  ::chmod(QFile::encodeName(target).constData(), 0666);
  if (byRoot) QVERIFY(::chown(QFile::encodeName(target).constData(), 65534, 65534) == 0);
  ::chmod(QFile::encodeName(folder).constData(), folderWritable ? 0777 : 0555);
  letOthersIn({dir_->path()});
  struct stat before {};
  ::stat(QFile::encodeName(target).constData(), &before);
  const QImage image = pattern(200, 150);  // 90 KB: more than the room
  viewer_->show();
  openThroughMenu(*viewer_, fixture(u"shown.bmp"_s, encoded(image, "bmp")));
  testsupport::BoxSeen seen;
  testsupport::answerNextMessageBox(seen);
  {
    std::optional<AsOrdinaryUser> user;
    if (!byRoot) user.emplace();
    std::optional<FileSizeLimit> limit;
    if (room) limit.emplace(room);
    saveThroughMenu(*viewer_, target);
  }
  ::chmod(QFile::encodeName(folder).constData(), 0755);
  QCOMPARE(seen.shown, !saved);
  if (!saved)
    QVERIFY2(seen.text.contains(u"理由: フォルダーに新しいファイルを作れないため、元のファイルを壊さずに置き換えられません"_s),
             qPrintable(seen.text));
  QByteArray format;
  if (saved) QVERIFY(samePixels(readBitmap(target, &format), image));
  else QCOMPARE(readFile(target), older);
  const bool replaced = saved && folderWritable;
  QCOMPARE(readFile(otherName), replaced || !saved ? older : readFile(target));
  struct stat after {};
  ::stat(QFile::encodeName(target).constData(), &after);
  QCOMPARE(after.st_ino == before.st_ino, !replaced);
  if (byRoot || !replaced) {
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
  }
  QCOMPARE(after.st_mode, before.st_mode);
  QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{u"old.bmp"_s, u"same.bmp"_s}));
}

void tst_PictureViewer::pictureNamedForAScreenIsDrawnAtItsOwnSize() {
  // Qt reads "@2x" in a name as a picture for a screen of twice the density.
  const QImage image = pattern(60, 40);
  const QString file = fixture(u"icon@2x.png"_s, encoded(image, "png"));
  viewer_->show();
  QVERIFY(QTest::qWaitForWindowExposed(viewer_->frame()));
  openThroughMenu(*viewer_, file);
  QCOMPARE(viewer_->frame()->windowTitle(), u" "_s + file);
  // With a ratio of 2, the 60 x 40 picture would be drawn as 30 x 20 and the corner checks below
  // would miss.
  QCOMPARE(viewer_->picImage->picture().devicePixelRatio(), 1.0);
  // Inside the one-pixel border, pixel (x, y) shows at (x + 1, y + 1), up to the last one.
  const QImage seen = viewer_->picImage->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (const QPoint p : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 39), QPoint(59, 39), QPoint(30, 20)})
    QCOMPARE(seen.pixel(p + QPoint(1, 1)), image.pixel(p));
}

void tst_PictureViewer::quittingDoesNotWaitForADecoding() {
  // Within the limit on scans, and about a second of decoding.
  const QString slow = fixture(u"slow.jpg"_s, manyScanJpeg(8000, 8000, 260));
  viewer_->show();
  const QString caption = viewer_->frame()->windowTitle();
  toolkit::QuitRequests quitRequests;
  bool quitAsked = false, decodingOver = false;
  connect(&quitRequests, &toolkit::QuitRequests::requested, this, [&] { quitAsked = decodingOver; });
  testsupport::BoxSeen seen;
  testsupport::answerNextMessageBox(seen);
  // SIGTERM while the picture decodes: the handler waits on it with its event loop running.
  QTimer::singleShot(50, this, [] { ::kill(::getpid(), SIGTERM); });
  openThroughMenu(*viewer_, slow);
  decodingOver = true;
  // The decoding stopped at once: no picture, no word, and then the request to quit.
  QVERIFY(viewer_->picImage->picture().isNull());
  QCOMPARE(viewer_->frame()->windowTitle(), caption);
  QTRY_VERIFY(quitAsked);
  QVERIFY(!seen.shown);
}

void tst_PictureViewer::largePicturesWithinTheLimitOpen_data() {
  QTest::addColumn<QString>("name");
  // A function, so that the large file is made only when its row runs and not while the table is
  // being filled.
  QTest::addColumn<Bytes>("bytes");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QColor>("corner");  // the pixel at the bottom right
  // 289 megapixels of one byte each: within the limit, though Qt's own guard reckons four.
  QTest::newRow("a grey JPEG of 17000 x 17000") << u"grey.jpg"_s
      << Bytes([] { return flatGreyJpeg(17000, 17000); }) << QSize(17000, 17000)
      << QColor(128, 128, 128);
  // Sides beyond 16384 are no limit of the decoder's.
  QTest::newRow("a bitmap of 20000 x 10") << u"wide.bmp"_s
      << Bytes([] { return encoded(pattern(20000, 10), "bmp"); }) << QSize(20000, 10)
      << pattern(20000, 10).pixelColor(19999, 9);
}

void tst_PictureViewer::largePicturesWithinTheLimitOpen() {
  QFETCH(QString, name);
  QFETCH(Bytes, bytes);
  QFETCH(QSize, size);
  QFETCH(QColor, corner);
  const QString file = fixture(name, bytes());
  viewer_->show();
  testsupport::BoxSeen seen;
  // No box is expected. If one comes all the same it is answered, and its text explains the
  // failure instead of the test hanging on it.
  testsupport::answerNextMessageBox(seen);
  openThroughMenu(*viewer_, file);
  QVERIFY2(!seen.shown, qPrintable(seen.text));
  QCOMPARE(viewer_->frame()->windowTitle(), u" "_s + file);
  QCOMPARE(viewer_->picImage->picture().size(), size);
  // The last pixel is wrong if decoding stopped early, which the size alone would not reveal.
  QCOMPARE(viewer_->picImage->picture().pixelColor(size.width() - 1, size.height() - 1), corner);
}

void tst_PictureViewer::qtsOwnGuardIsRaisedForALoadAndPutBack() {
  // 81 megapixels, which Qt's guard reckons at 324 MB: beyond its default, within ours.
  const QString file = fixture(u"grey.jpg"_s, flatGreyJpeg(9000, 9000));
  const int before = QImageReader::allocationLimit();
  QVERIFY(before < 324);
  viewer_->show();
  testsupport::BoxSeen seen;
  testsupport::answerNextMessageBox(seen);
  openThroughMenu(*viewer_, file);
  QVERIFY2(!seen.shown, qPrintable(seen.text));
  QCOMPARE(viewer_->picImage->picture().size(), QSize(9000, 9000));
  QCOMPARE(QImageReader::allocationLimit(), before);
}

void tst_PictureViewer::pictureIsCutOffAndTheBoxFillsTheClientArea() {
  const QImage big = pattern(600, 400);
  const QString file = fixture(u"big.bmp"_s, encoded(big, "bmp"));
  viewer_->show();
  QVERIFY(QTest::qWaitForWindowExposed(viewer_->frame()));
  openThroughMenu(*viewer_, file);
  QWidget *box = viewer_->picImage->widget();
  // A picture larger than the box is simply cut off: there is no scroll bar in it, and the box is
  // no scroll area.
  QVERIFY(box->findChildren<QScrollBar *>().isEmpty());
  QVERIFY(!qobject_cast<QAbstractScrollArea *>(box));

  // Inside the one-pixel border, the picture's pixel (x, y) shows at (x + 1, y + 1).
  auto showsFromTopLeft = [&](QString *why) {
    const QImage seen = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The visible part is the box without its border of one pixel on each side, or the whole
    // picture if that is smaller. A box 120 wide shows 118 columns, so the last one checked is
    // picture column 117 at box column 118.
    const int w = std::min(box->width() - 2, big.width()), h = std::min(box->height() - 2, big.height());
    for (const QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w / 2, h / 3)})
      if (seen.pixel(p + QPoint(1, 1)) != big.pixel(p)) {
        *why = u"picture pixel %1,%2 not at its place"_s.arg(p.x()).arg(p.y());
        return false;
      }
    // In a box 700 wide the picture covers columns 1 to 600, and column 697, just inside the
    // border, must be white. The check is left out when the picture reaches the right edge.
    if (box->width() - 2 > big.width() && seen.pixelColor(box->width() - 3, 5) != QColor(Qt::white)) {
      *why = u"right of the picture is not the back colour"_s;
      return false;
    }
    return true;
  };
  QString why;
  QVERIFY2(showsFromTopLeft(&why), qPrintable(why));

  // One size cuts the picture off, one leaves space beside and below it, and the last is much
  // smaller, so the box has to follow the window both ways.
  for (const QSize size : {QSize(500, 350), QSize(700, 500), QSize(120, 90)}) {
    viewer_->frame()->resize(size);
    // Resizing reaches the client area and the box through events, so these comparisons are
    // repeated until they hold or time runs out.
    QTRY_COMPARE(viewer_->client()->width(), size.width());
    QTRY_COMPARE(box->geometry(), viewer_->client()->rect());
    QCOMPARE(viewer_->picImage->width(), viewer_->clientWidth());
    QCOMPARE(viewer_->picImage->height(), viewer_->clientHeight());
    QVERIFY2(showsFromTopLeft(&why), qPrintable(why));
  }
  viewer_->frame()->showMaximized();
  QTRY_VERIFY(viewer_->frame()->width() > 600);  // the whole offscreen screen
  QTRY_COMPARE(box->geometry(), viewer_->client()->rect());
  QVERIFY2(showsFromTopLeft(&why), qPrintable(why));
}

void tst_PictureViewer::reopenedViewerStartsFresh_data() {
  QTest::addColumn<Close>("close");
  QTest::newRow("closed by its exit entry") << Close([](Form3 &viewer) { clickMenu(viewer, viewer.mnuFileExit); });
  QTest::newRow("closed by the close box") << Close([](Form3 &viewer) { viewer.frame()->close(); });
}

void tst_PictureViewer::reopenedViewerStartsFresh() {
  QFETCH(Close, close);
  const testsupport::ScopedConfig asWritten;
  frmMain launcher;
  launcher.show();
  const QString file = fixture(u"a.gif"_s, gifOf(indexedPattern(16, 16)));
  auto *picture = launcher.frame()->findChild<QPushButton *>(u"Command5"_s);

  struct Seen {
    QString caption;
    bool hadPicture = true;
    QString offered, extension;
  };
  QList<Seen> seen;
  for (int press = 0; press < 2; ++press) {
    QTimer::singleShot(0, this, [&] {
      Form3 &viewer = toolkit::SharedInstance<Form3>();
      seen.append({viewer.frame()->windowTitle(), !viewer.picImage->picture().isNull(),
                   viewer.comdlgFile->fileName(), viewer.comdlgFile->defaultExt()});
      openThroughMenu(viewer, file);
      saveThroughMenu(viewer, path(u"b.bmp"_s));
      close(viewer);
    });
    picture->click();  // returns once the viewer is closed
    QVERIFY(!toolkit::SharedInstance<Form3>().isLoaded());
  }
  QCOMPARE(seen.size(), 2);
  for (const Seen &opening : seen) {
    QCOMPARE(opening.caption, LayoutCaption);
    QVERIFY(!opening.hadPicture);
    QCOMPARE(opening.offered, QString());
    QCOMPARE(opening.extension, QString());
  }
  QVERIFY(QFile::exists(path(u"b.bmp"_s)));
  // Each opening's first dialog offered nothing.
  QCOMPARE(script_.requests.size(), 4);
  QCOMPARE(script_.requests.at(2).fileName, QString());
}

void tst_PictureViewer::realDialogOpensAndSaves() {
  const testsupport::ScopedFileChooser realDialogs(nullptr);
  // The first dialog starts in the home folder.
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", dir_->path().toLocal8Bit());
  const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
  const QImage image = pattern(64, 40);
  const QString first = fixture(u"one.bmp"_s, encoded(image, "bmp"));
  viewer_->show();
  QVERIFY(QTest::qWaitForWindowExposed(viewer_->frame()));

  struct DialogSeen {
    bool shown = false;
    QString title, acceptText, offered;
    QStringList types;
    bool native = true, confirmsOverwrite = true, stuck = false;
  };
  // Waits for Qt's file dialog, notes what it shows, then types `typed` and presses the
  // accept button (or Esc when typed is empty).
  auto answer = [this](DialogSeen &seen, const QString &typed) {
    QTimer::singleShot(0, this, [&seen, typed] {
      QFileDialog *dialog = nullptr;
      if (!QTest::qWaitFor([&] { return (dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())); }))
        return;
      seen.shown = true;
      seen.title = dialog->windowTitle();
      seen.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
      seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
      auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_s);
      for (int i = 0; i < types->count(); ++i) seen.types << types->itemText(i);
      if (types->currentIndex() != 0) seen.types << u"not the first selected"_s;
      auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
      seen.offered = name->text();
      auto *buttons = dialog->findChild<QDialogButtonBox *>(u"buttonBox"_s);
      QAbstractButton *accept = buttons->button(dialog->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                                                : QDialogButtonBox::Save);
      seen.acceptText = accept->text();
      if (typed.isEmpty()) {
        QTest::keyClick(name, Qt::Key_Escape);
      } else {
        name->selectAll();
        QTest::keyClicks(name, typed);
        // A completion list may have opened under the name box; a click would only close it.
        if (QCompleter *completer = name->completer()) completer->popup()->hide();
        QTest::mouseClick(accept, Qt::LeftButton);
      }
      if (!QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000)) {
        seen.stuck = true;
        dialog->reject();
      }
    });
  };

  DialogSeen open1, save, open2;
  answer(open1, u"one.bmp"_s);
  clickMenu(*viewer_, viewer_->mnuFile);
  QVERIFY(open1.shown);
  QVERIFY(!open1.stuck);
  QVERIFY(!open1.native);
  QCOMPARE(open1.types, (QStringList{u"ビットマップ(*.bmp)"_s, u"JPEG(*.jpg)"_s, u"GIF(*.gif)"_s,
                                     u"すべてのファイル(*.*)"_s}));
  QCOMPARE(open1.offered, QString());
  QCOMPARE(open1.acceptText, u"開く(&O)"_s);
  QCOMPARE(viewer_->frame()->windowTitle(), u" "_s + first);
  QVERIFY(samePixels(viewer_->picImage->picture(), image));

  answer(save, u"shot"_s);
  clickMenu(*viewer_, viewer_->mnuFileSaveAs);
  QVERIFY(save.shown);
  QVERIFY(!save.stuck);
  QVERIFY(!save.confirmsOverwrite);
  QCOMPARE(save.types, QStringList{u"ビットマップ(*.bmp)"_s});
  QCOMPARE(save.offered, QString());
  QCOMPARE(save.acceptText, u"保存(&S)"_s);
  QByteArray format;
  QVERIFY(samePixels(readBitmap(path(u"shot.bmp"_s), &format), image));
  QCOMPARE(format, QByteArray("bmp"));

  answer(open2, QString());
  clickMenu(*viewer_, viewer_->mnuFile);
  QVERIFY(open2.shown);
  QVERIFY(!open2.stuck);
  QCOMPARE(open2.offered, u"shot.bmp"_s);
  QCOMPARE(viewer_->frame()->windowTitle(), u" "_s + first);  // cancelled: nothing changed
  QVERIFY(!QApplication::activeModalWidget());
}

// The test class is declared in a source file and not in a header, so the code that moc generates
// for it is included below.
QTEST_MAIN(tst_PictureViewer)
#include "tst_pictureviewer.moc"
