#include "forms/Form1.h"

#include "toolkit/controls/Colors.h"
#include "toolkit/controls/Font.h"
#include "toolkit/controls/Layout.h"

#include <QImage>
#include <memory>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

const QString JapaneseUiFace = u"ＭＳ Ｐゴシック"_s;
const QString CondensedFace = u"Abadi MT Condensed Light"_s;
const QString Emblem = u":/brenlowtool/art/emblem.gif"_s;

// Each label owns its font, so changing one never shows on another.
FontPtr makeFont(const QString &face, double points, bool italic, int weight) {
  auto font = std::make_shared<Font>();
  font->setName(face);
  font->setSize(points);
  font->setItalic(italic);
  font->setWeight(weight);
  return font;
}

}  // namespace

Form1::Form1()
    : Window({.caption = u"バージョン情報"_s,
              .clientWidth = 5730,
              .clientHeight = 1170,
              .border = Border::Sizable,
              .minButton = false,
              .maxButton = false,
              .showInTaskbar = true,
              .startPosition = StartPosition::Manual,
              .left = 1680,
              .top = 1575,
              .backColor = SystemColor::WindowBackground,
              .fontName = JapaneseUiFace,
              .fontSize = 9}) {}

void Form1::createControls(Layout &layout) {
  //         member    name          idx left  top  width height caption                                  tag tab
  layout.add(Command1, {u"Command1"_s, -1, 4800, 720, 855,  375, u"閉じる"_s,                             {}, 0});
  layout.add(Label1,   {u"Label1"_s,   -1, 1320, 120, 2895, 255, u"BrenlowTool   バージョン-0.1β版"_s,        {}, 1});
  layout.add(Label2,   {u"Label2"_s,   -1, 1080, 480, 3615, 255, u"Copyright (C) 2026 Brenlow"_s,       {}, 2});
  layout.add(Label3,   {u"Label3"_s,   -1, 1320, 840, 3015, 375, u"Windows95/98  マルチツールテスト版"_s, {}, 3});
  layout.add(Image1,   {u"Image1"_s,   -1, 120,  120, 480,  480});
  Image1->setAccessibleName(u"Brenlow のエンブレム"_s);

  Image1->setPicture(QImage(Emblem));
  for (Label *label : {Label1.data(), Label2.data(), Label3.data()})
    label->setBackColor(SystemColor::ActiveTitleBarText);
  Label1->setFont(makeFont(JapaneseUiFace, 9.75, true, 400));
  Label2->setFont(makeFont(CondensedFace, 9.75, true, 300));
  Command1->setFont(makeFont(JapaneseUiFace, 9, false, 700));
  Command1->setBackColor(rgb(255, 224, 192));  // &H00C0E0FF&
  connectHandler(Command1, &CommandButton::Click, &Form1::Command1_Click);
}

void Form1::Command1_Click() { unload(); }
