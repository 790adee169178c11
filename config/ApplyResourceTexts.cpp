#include "config/ApplyResourceTexts.h"

#include "config/NumberReading.h"
#include "toolkit/controls/Control.h"

#include "toolkit/controls/Font.h"
#include "toolkit/Failure.h"
#include "toolkit/files/StringTable.h"
#include "toolkit/StepTolerant.h"
#include "toolkit/window/Window.h"

namespace Module1 {

namespace {

using toolkit::Collection;
using toolkit::Prop;

std::int16_t strict(const QString &text) {
  const auto number = texts::readStrict(text);
  if (!number) throw toolkit::Failure(toolkit::err::TypeMismatch, QStringLiteral(u"数値ではありません"));
  return *number;
}

QString entry(int number) { return toolkit::StringTable::current().text(number); }

// Reads an item's number from one property and writes the entry's text to another.
void loadItemText(toolkit::Item &item, Prop from, Prop to) { item.set(to, entry(strict(item.get(from)))); }

}  // namespace

void ApplyResourceTexts(toolkit::Window &window) {
  toolkit::StepTolerant step;
  step([&] { window.setCaption(entry(strict(window.tag()))); });
  const toolkit::FontPtr font = window.font();
  step([&] { font->setName(entry(20)); });
  step([&] { font->setSize(strict(entry(21))); });

  // A copy: a step may not add or remove controls, but the list must not move under us.
  const std::vector<toolkit::Control *> controls = window.controls();
  for (toolkit::Control *control : controls) {
    step([&] { control->setFont(font); });
    const QString kind = control->kindName();
    if (kind == QLatin1String("Label")) {
      step([&] { control->set(Prop::Caption, entry(strict(control->get(Prop::Tag)))); });
    } else if (kind == QLatin1String("Menu")) {
      step([&] { control->set(Prop::Caption, entry(strict(control->get(Prop::Caption)))); });
    } else if (kind == QLatin1String("TabStrip")) {
      QList<toolkit::Item *> tabs;
      step([&] { tabs = control->items(Collection::Tabs); });
      for (toolkit::Item *tab : tabs) {
        step([&] { loadItemText(*tab, Prop::Tag, Prop::Caption); });
        step([&] { loadItemText(*tab, Prop::ToolTipText, Prop::ToolTipText); });
      }
    } else if (kind == QLatin1String("Toolbar")) {
      QList<toolkit::Item *> buttons;
      step([&] { buttons = control->items(Collection::Buttons); });
      for (toolkit::Item *button : buttons)
        step([&] { loadItemText(*button, Prop::ToolTipText, Prop::ToolTipText); });
    } else if (kind == QLatin1String("ListView")) {
      QList<toolkit::Item *> headers;
      step([&] { headers = control->items(Collection::ColumnHeaders); });
      for (toolkit::Item *header : headers)
        step([&] { loadItemText(*header, Prop::Tag, Prop::Text); });
    } else {
      // The number is reset before each reading, so none carries over.
      std::int16_t number = 0;
      step([&] { number = texts::readLenient(control->get(Prop::Tag)).value_or(0); });
      if (number > 0) step([&] { control->set(Prop::Caption, entry(number)); });
      number = 0;
      step([&] { number = texts::readLenient(control->get(Prop::ToolTipText)).value_or(0); });
      if (number > 0) step([&] { control->set(Prop::ToolTipText, entry(number)); });
    }
  }
}

}  // namespace Module1
