#include "toolkit/controls/MaskedText.h"

#include <QAccessible>
#include <QLineEdit>
#include <QList>
#include <QPointer>

namespace toolkit {

namespace {

struct Guarded {
  // Matched by address alone: the box's destroyed signal, and events, may name an object that
  // is no longer wholly a QLineEdit, which QPointer<QLineEdit> would cast to one.
  const QObject *object = nullptr;
  QPointer<QLineEdit> box;
  QChar mask;
};

// The handler stands only while a guarded box lives: it sees every event of the program.
QList<Guarded> g_guarded;
QAccessible::UpdateHandler g_previous = nullptr;
bool g_installed = false;

void onEvent(QAccessibleEvent *event);

// On to whoever got the events before: a handler installed earlier, or Qt's own way to the
// platform, which runs only while no handler is installed.
void passOn(QAccessibleEvent *event) {
  if (g_previous) return g_previous(event);
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(onEvent);
}

const Guarded *guardOf(const QObject *object) {
  for (const Guarded &guarded : g_guarded)
    if (guarded.object == object && !guarded.box.isNull() && guarded.box->echoMode() != QLineEdit::Normal)
      return &guarded;
  return nullptr;
}

QString masks(const QString &text, QChar mask) { return QString(text.size(), mask); }

void onEvent(QAccessibleEvent *event) {
  // Qt has brought a table's cache up to date before the handler; going through Qt again would
  // do it twice and point cells at the wrong rows. Emptied, the cache is built anew on demand.
  if (event->type() == QAccessible::TableModelChanged) {
    if (QAccessibleInterface *face = event->accessibleInterface(); face && face->tableInterface()) {
      QAccessibleTableModelChangeEvent reset(face, QAccessibleTableModelChangeEvent::ModelReset);
      face->tableInterface()->modelChange(&reset);
    }
    return passOn(event);
  }
  const Guarded *guarded = guardOf(event->object());
  if (!guarded) return passOn(event);
  const QChar mask = guarded->mask;
  switch (event->type()) {
    case QAccessible::TextInserted: {
      const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
      QAccessibleTextInsertEvent masked(event->object(), inserted->changePosition(),
                                        masks(inserted->textInserted(), mask));
      masked.setCursorPosition(inserted->cursorPosition());
      return passOn(&masked);
    }
    case QAccessible::TextRemoved: {
      const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
      QAccessibleTextRemoveEvent masked(event->object(), removed->changePosition(),
                                        masks(removed->textRemoved(), mask));
      masked.setCursorPosition(removed->cursorPosition());
      return passOn(&masked);
    }
    case QAccessible::TextUpdated: {
      const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
      QAccessibleTextUpdateEvent masked(event->object(), updated->changePosition(),
                                        masks(updated->textRemoved(), mask), masks(updated->textInserted(), mask));
      masked.setCursorPosition(updated->cursorPosition());
      return passOn(&masked);
    }
    default: return passOn(event);
  }
}

void forget(const QObject *gone) {
  g_guarded.removeIf([gone](const Guarded &guarded) { return guarded.object == gone || guarded.box.isNull(); });
  if (!g_guarded.isEmpty() || !g_installed) return;
  QAccessible::installUpdateHandler(g_previous);
  g_previous = nullptr;
  g_installed = false;
}

}  // namespace

void maskTextEvents(QLineEdit *box, QChar mask) {
  for (Guarded &guarded : g_guarded)
    if (guarded.object == box) return void(guarded.mask = mask);
  g_guarded.append({box, box, mask});
  // Outlives every box, so that the last one gone takes the handler with it.
  static QObject keeper;
  QObject::connect(box, &QObject::destroyed, &keeper, &forget);
  if (!g_installed) {
    g_previous = QAccessible::installUpdateHandler(onEvent);
    g_installed = true;
  }
}

}  // namespace toolkit
