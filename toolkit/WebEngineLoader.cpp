#include "toolkit/WebEngineLoader.h"

#include "toolkit/IdleWatch.h"
#include "toolkit/Program.h"
#include "toolkit/WebBrowserEngine.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QPointer>
#include <QThread>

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

// The worker's part: the dynamic loader maps the web engine's libraries and relocates them
// (most of the plugin's loading time). The plugin object itself is made on the
// user-interface thread, where it has to live.
void mapLibrary(const QString &file) {
  QPluginLoader loader(file);
  loader.setLoadHints(QLibrary::PreventUnloadHint);
  loader.load();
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

// The engine's start holds this thread for a tenth of a second or more, hence only now.
void startWhenIdle() {
  State &s = state();
  if (s.watch) s.watch->deleteLater();
  if (Program::hasEnded()) return;
  if (WebEngine *engine = WebEngineLoader::engine()) {
    engine->warmUp();
    s.stage = WebEngineLoader::Stage::Warm;
  }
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
    QObject *root = loader->instance();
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

void WebEngineLoader::warmUpWhenIdle(std::chrono::milliseconds quiet) {
  State &s = state();
  if (s.stage != Stage::Cold || s.watch) return;
  s.watch = new IdleWatch(quiet);
  // Quitting before the engine started: the worker and the watch go before the application.
  [[maybe_unused]] static const bool cleanUp = (qAddPostRoutine(&WebEngineLoader::stopWarming), true);
  s.stage = Stage::Loaded;
  if (!s.replacement) {
    for (const QString &candidate : pluginCandidates()) {
      // The loader finds the file as it would (with the suffix), or names none.
      const QString file = QPluginLoader(candidate).fileName();
      if (file.isEmpty()) continue;
      s.stage = Stage::Loading;
      s.mapping = QThread::create(mapLibrary, file);
      s.mapping->setObjectName(u"WebEngineLoad"_s);
      QObject::connect(s.mapping, &QThread::finished, s.watch.data(), [] {
        finishMapping();
        if (state().watch) state().watch->whenIdle(&startWhenIdle);
      });
      s.mapping->start();
      return;
    }
  }
  s.watch->whenIdle(&startWhenIdle);
}

void WebEngineLoader::setReplacement(WebEngine *engine) {
  stopWarming();
  State &s = state();
  s.replacement = engine;
  if (!s.plugin) s.stage = Stage::Cold;
}

void WebEngineLoader::setPluginFile(const QString &path) {
  stopWarming();
  State &s = state();
  s.pluginFile = path;
  if (!s.plugin) {
    s.stage = Stage::Cold;
    s.failedFile.clear();
    s.failure.clear();
  }
}

}  // namespace toolkit
