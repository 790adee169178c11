#include "toolkit/web/WebEngineLoader.h"

#include "toolkit/running/IdleWatch.h"
#include "toolkit/web/LibraryPremap.h"
#include "toolkit/web/WebBrowserEngine.h"
#include "toolkit/window/Program.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QPointer>
#include <QThread>
#include <utility>

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {

const QString PluginName = u"brenlowtool-webengine"_s;

struct State {
  WebEngine *replacement = nullptr;
  QString pluginFile;
  WebEngineLoader::Stage stage = WebEngineLoader::Stage::Cold;
  WebEngine *plugin = nullptr;
  QString failedFile;
  QString failure;
  QThread *mapping = nullptr;
  QPointer<IdleWatch> watch;
};

State &state() {
  static State s;
  return s;
}

// Beside the program (the build tree), then the installed plugin folder.
QStringList pluginCandidates() {
  if (!state().pluginFile.isEmpty()) return {state().pluginFile};
  const QString dir = QCoreApplication::applicationDirPath();
  return {dir + u'/' + PluginName,
          dir + u"/../"_s + QStringLiteral(BRENLOW_PLUGIN_DIR) + u'/' + PluginName};
}

// Qt's web-engine libraries run start-up code as they are mapped that Qt 6.8 allows only on
// the user-interface thread (elsewhere it aborts the program), so the worker only reads them
// ahead. Qt's own libraries come from Qt's folder, so that no other copy can come in.
LibraryPremap::Dependency whereIs(const QString &name, const QString &qtLibraries) {
  if (!name.startsWith(u"libQt6"_s)) return {name};
  const QString path = qtLibraries + u'/' + name;
  return {QFileInfo::exists(path) ? path : name, name.startsWith(u"libQt6WebEngine"_s)};
}

// The web engine makes an OpenGL context as it loads, which first loads the graphics driver
// (tens of milliseconds). A context made and dropped ahead has done that, whichever driver
// it is: on the worker where Qt allows it, else on this thread in an idle turn of its own.
void loadGraphicsDriver() {
#if QT_CONFIG(opengl)
  QOpenGLContext context;
  context.create();
#endif
}

bool threadedOpenGL() {
#if QT_CONFIG(opengl)
  return QOpenGLContext::supportsThreadedOpenGL();
#else
  return false;
#endif
}

// On X11 Qt makes a context (and, the first time, a test context and surface) through its
// own Xlib connection, which the user-interface thread's requests share: Xlib then loses
// count of the replies ("Xlib: sequence lost") and can abort the program. There the driver
// loads on this thread.
bool driverLoadsOffThread() { return QGuiApplication::platformName() != u"xcb"_s; }

// The worker's part: the dynamic loader reads, maps and relocates what the web engine needs
// (most of the plugin's loading time). The load proper, on the user-interface thread, maps
// the web engine's own libraries and makes the plugin object, which has to live there.
void premap(const QString &file, const QString &qtLibraries, bool withDriver) {
  if (withDriver && threadedOpenGL()) loadGraphicsDriver();
  LibraryPremap::loadDependencies(file, [&qtLibraries](const QString &name) { return whereIs(name, qtLibraries); });
}

// Qt 6.8's web engine, loaded after the application object, sets the shared-contexts
// attribute itself and Qt warns that it came late. Setting it before would make an OpenGL
// context at every start, for a browser window the user may never open; so that warning,
// and only it, is dropped while the plugin loads.
QtMessageHandler passOn = nullptr;

void dropLateAttributeWarning(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type == QtWarningMsg && message.startsWith(u"Attribute Qt::AA_ShareOpenGLContexts must be set before"_s)) return;
  passOn(type, context, message);
}

QObject *loadPlugin(QPluginLoader &loader) {
  passOn = qInstallMessageHandler(&dropLateAttributeWarning);
  QObject *root = loader.instance();
  qInstallMessageHandler(passOn);
  return root;
}

// Waits for the worker, if one runs; the library then stays mapped for the rest of the run.
void finishMapping() {
  State &s = state();
  if (s.mapping) {
    s.mapping->wait();
    delete s.mapping;
    s.mapping = nullptr;
  }
  if (s.stage == WebEngineLoader::Stage::Loading) s.stage = WebEngineLoader::Stage::Loaded;
}

// Loading the plugin and starting its engine each hold this thread for a while, hence only
// when the user is quiet, and in two turns, with the user's input handled between them.
void startWhenIdle() {
  State &s = state();
  if (s.watch) s.watch->deleteLater();
  if (Program::hasEnded()) return;
  if (WebEngine *engine = WebEngineLoader::engine()) {
    engine->warmUp();
    s.stage = WebEngineLoader::Stage::Warm;
  }
}

void loadWhenIdle() {
  State &s = state();
  if (Program::hasEnded() || !WebEngineLoader::engine()) {
    if (s.watch) s.watch->deleteLater();
    return;
  }
  if (s.watch) s.watch->whenIdle(&startWhenIdle);
}

// Where the worker could not load the driver: a turn of its own before the plugin's, so that
// neither holds this thread as long as both together.
void loadDriverWhenIdle() {
  State &s = state();
  if (Program::hasEnded()) {
    if (s.watch) s.watch->deleteLater();
    return;
  }
  loadGraphicsDriver();
  if (s.watch) s.watch->whenIdle(&loadWhenIdle);
}

}  // namespace

WebEngine *WebEngineLoader::engine() {
  State &s = state();
  if (s.replacement) return s.replacement;
  finishMapping();
  if (s.stage >= Stage::Started) return s.plugin;
  s.stage = Stage::Started;
  for (const QString &file : pluginCandidates()) {
    auto *loader = new QPluginLoader(file, qApp);
    loader->setLoadHints(QLibrary::PreventUnloadHint);
    QObject *root = loadPlugin(*loader);
    if (auto *engine = qobject_cast<WebEngine *>(root)) {
      s.plugin = engine;
      return engine;
    }
    // Keep the first reason: the plugin beside the program is the one that should be there.
    if (s.failure.isEmpty()) {
      s.failedFile = file;
      s.failure = root ? u"別のプラグインです（%1 ではありません）"_s.arg(QStringLiteral(BRENLOW_WEBENGINE_IID))
                       : loader->errorString();
    }
    if (!root) delete loader;
  }
  return nullptr;
}

QString WebEngineLoader::failedFile() {
  return state().failedFile.isEmpty() ? PluginName : state().failedFile;
}

QString WebEngineLoader::failure() { return state().failure; }

WebEngineLoader::Stage WebEngineLoader::stage() { return state().stage; }

void WebEngineLoader::stopWarming() {
  finishMapping();
  delete state().watch.data();
}

void WebEngineLoader::warmUpWhenIdle(std::chrono::milliseconds quiet, std::chrono::milliseconds untouched) {
  State &s = state();
  if (s.stage != Stage::Cold || s.watch) return;
  s.watch = new IdleWatch(quiet, untouched);
  // Quitting before the engine started: the worker and the watch go before the application.
  [[maybe_unused]] static const bool cleanUp = (qAddPostRoutine(&WebEngineLoader::stopWarming), true);
  s.stage = Stage::Loaded;
  if (!s.replacement) {
    for (const QString &candidate : pluginCandidates()) {
      // The loader finds the file as it would (with the suffix), or names none.
      const QString file = QPluginLoader(candidate).fileName();
      if (file.isEmpty()) continue;
      s.stage = Stage::Loading;
      s.mapping = QThread::create(premap, file, QLibraryInfo::path(QLibraryInfo::LibrariesPath),
                                     driverLoadsOffThread());
      s.mapping->setObjectName(u"WebEngineLoad"_s);
      QObject::connect(s.mapping, &QThread::finished, s.watch.data(), [] {
        finishMapping();
        if (state().watch) state().watch->whenIdle(driverLoadsOffThread() ? &loadWhenIdle : &loadDriverWhenIdle);
      });
      s.mapping->start();
      return;
    }
  }
  s.watch->whenIdle(&loadWhenIdle);
}

WebEngine *WebEngineLoader::setReplacement(WebEngine *engine) {
  stopWarming();
  State &s = state();
  if (!s.plugin) s.stage = Stage::Cold;
  return std::exchange(s.replacement, engine);
}

QString WebEngineLoader::setPluginFile(const QString &path) {
  stopWarming();
  State &s = state();
  if (!s.plugin) {
    s.stage = Stage::Cold;
    s.failedFile.clear();
    s.failure.clear();
  }
  return std::exchange(s.pluginFile, path);
}

}  // namespace toolkit
