/*
 * Answers Qt's translation lookups from a table in memory instead of a loaded .qm file. A lookup
 * joins context and source text into one key and searches a hash that is built on the first call
 * and only read afterwards. The lookup and the table's builder each put the key together
 * themselves, so its form must change in both at once. A pair missing from the table yields a null
 * string, which makes Qt ask the next installed translator.
 */
#pragma once
// The web engine's own widget texts in Japanese: the page's context menu and the few words of
// its dialogs. Qt ships no Japanese translation of them; the program speaks Japanese
// throughout. Texts not listed here are left to the other translators.

#include <QHash>
#include <QString>
#include <QTranslator>

class EngineTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  // QTranslator counts as empty until a catalogue is loaded, and none is here; for an empty one
  // installTranslator() returns false and sends no LanguageChange event.
  bool isEmpty() const override { return false; }

  // Disambiguation and plural count are ignored. The source is decoded as UTF-8 here but as
  // Latin-1 in table(); the two agree for ASCII, so the sources listed below must stay ASCII.
  QString translate(const char *context, const char *sourceText, const char *, int) const override {
    return table().value(QString::fromLatin1(context) + u'\x1f' + QString::fromUtf8(sourceText));
  }

 private:
  static const QHash<QString, QString> &table() {
    static const QHash<QString, QString> texts = [] {
      struct Entry {
        const char *context;
        const char *source;
        const char16_t *text;
      };
      // Context and source must match what the engine passes letter for letter, capitals included,
      // or the entry is not found.
      static const Entry entries[] = {
          {"RenderViewContextMenuQt", "Back", u"戻る"},
          {"RenderViewContextMenuQt", "Forward", u"進む"},
          {"RenderViewContextMenuQt", "Reload", u"再表示"},
          {"RenderViewContextMenuQt", "Cut", u"切り取り"},
          {"RenderViewContextMenuQt", "Copy", u"コピー"},
          {"RenderViewContextMenuQt", "Paste", u"貼り付け"},
          {"RenderViewContextMenuQt", "Paste and match style", u"書式なしで貼り付け"},
          {"RenderViewContextMenuQt", "Undo", u"元に戻す"},
          {"RenderViewContextMenuQt", "Redo", u"やり直し"},
          {"RenderViewContextMenuQt", "Select all", u"すべて選択"},
          {"RenderViewContextMenuQt", "Open link in new tab", u"リンクを新しいウィンドウで開く"},
          {"RenderViewContextMenuQt", "Open link in new window", u"リンクを新しいウィンドウで開く"},
          {"RenderViewContextMenuQt", "Copy link address", u"リンクのアドレスをコピー"},
          {"RenderViewContextMenuQt", "Save link", u"リンク先を保存"},
          {"RenderViewContextMenuQt", "Copy image", u"画像をコピー"},
          {"RenderViewContextMenuQt", "Copy image address", u"画像のアドレスをコピー"},
          {"RenderViewContextMenuQt", "Save image", u"画像を保存"},
          {"RenderViewContextMenuQt", "Copy media address", u"メディアのアドレスをコピー"},
          {"RenderViewContextMenuQt", "Save media", u"メディアを保存"},
          {"RenderViewContextMenuQt", "Show controls", u"コントロールを表示"},
          {"RenderViewContextMenuQt", "Loop", u"繰り返し再生"},
          {"RenderViewContextMenuQt", "Exit full screen", u"全画面表示を終了"},
          {"RenderViewContextMenuQt", "Save page", u"ページを保存"},
          {"RenderViewContextMenuQt", "View page source", u"ページのソースを表示"},
          {"RenderViewContextMenuQt", "Inspect", u"検証"},
          {"QWebEnginePage", "Stop", u"中止"},
          {"QWebEnginePage", "Reload and Bypass Cache", u"キャッシュを使わずに再表示"},
          {"QWebEnginePage", "Open link in this window", u"リンクをこのウィンドウで開く"},
          {"QWebEnginePage", "Open link in new background tab", u"リンクを新しいウィンドウで開く"},
          {"QWebEnginePage", "Unselect", u"選択を解除"},
          {"QWebEnginePage", "Toggle Mute", u"消音の切り替え"},
          {"QWebEnginePage", "Toggle Play/Pause", u"再生と一時停止の切り替え"},
          {"QWebEnginePage", "Close Page", u"ページを閉じる"},
          {"QWebEnginePage",
           "Are you sure you want to leave this page? Changes that you made may not be saved.",
           u"このページから移動しますか？ 行った変更は保存されない可能性があります。"},
          {"QWebEngineView", "Select folder to upload", u"アップロードするフォルダーを選択"},
      };
      QHash<QString, QString> map;
      // The separator keeps the halves apart: without it "ab" + "c" and "a" + "bc" would share a
      // key. Of two entries with the same pair, the later one wins.
      for (const Entry &entry : entries)
        map.insert(QString::fromLatin1(entry.context) + u'\x1f' + QString::fromLatin1(entry.source),
                   QString::fromUtf16(entry.text));
      return map;
    }();
    return texts;
  }
};
