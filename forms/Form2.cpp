#include "forms/Form2.h"

#include "toolkit/controls/Colors.h"
#include "toolkit/controls/Layout.h"

#include <cstdint>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {
// The usual Japanese user-interface face, so the hint lines fit their labels.
const QString JapaneseUiFace = u"ＭＳ Ｐゴシック"_s;
constexpr std::uint32_t Paper = rgb(255, 224, 192);  // &H00C0E0FF&
}  // namespace

Form2::Form2()
    : Window({.caption = u"簡単なメモ・控えなどにどうぞ・・・"_s,
              .clientWidth = 4680,
              .clientHeight = 4680,
              .border = Border::FixedSingle,
              .minButton = false,
              .maxButton = false,
              .showInTaskbar = true,
              .startPosition = StartPosition::Manual,
              .left = 7155,
              .top = 480,
              .backColor = Paper,
              .fontName = JapaneseUiFace,
              .fontSize = 9}) {}

void Form2::createControls(Layout &layout) {
  //         member    name          idx left  top  width height caption                                  tag tab
  layout.add(Text1,    {u"Text1"_s,    -1, 120,  840, 4455, 3615, {},                                       {}, 0});
  layout.add(Command1, {u"Command1"_s, -1, 3360, 240, 1215, 375,  u"終　　了"_s,                            {}, 1});
  layout.add(Label1,   {u"Label1"_s,   -1, 120,  120, 3015, 255,  u"IME対応です。マウスの「右クリック」を"_s, {}, 2});
  layout.add(Label2,   {u"Label2"_s,   -1, 120,  360, 1935, 255,  u"上手く使って下さい(^^;;;"_s,              {}, 3});
  // The hint lines stand above the box but name no field; a screen reader gets both.
  Text1->setAccessibleName(u"メモ"_s, Label1->caption() + Label2->caption());

  // Japanese notes are the point of the pad: the input method composes here, and is on as the
  // box takes the focus.
  Text1->setImeEnabled(true);
  Text1->setImeOnAtFocus(true);
  Label1->setBackColor(Paper);
  Label2->setBackColor(Paper);
  connectHandler(Command1, &CommandButton::Click, &Form2::Command1_Click);
}

void Form2::Command1_Click() { unload(); }
