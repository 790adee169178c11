#include "forms/frmMain.h"

#include "app/Module1.h"
#include "toolkit/Colors.h"

using namespace toolkit;
using namespace Qt::StringLiterals;

frmMain::frmMain()
    : Window({.caption = u"brenlowtool"_s,
              .clientWidth = 3495,
              .clientHeight = 1170,
              .border = Border::Sizable,
              .minButton = true,
              .maxButton = false,
              .showInTaskbar = true,
              .startPosition = StartPosition::Manual,
              .backColor = SystemColor::Desktop}) {}

void frmMain::createControls(Layout &layout) {
  //              member       name             idx left  top  width height caption         tag tab
  layout.add(sbStatusBar, {u"sbStatusBar"_s, -1, 0,    900, 3495, 270, {},               {}, 0});
  layout.add(Command1,    {u"Command1"_s,    -1, 120,  120, 1095, 375, u"終　　了"_s,     {}, 1});
  layout.add(Command2,    {u"Command2"_s,    -1, 1320, 120, 975,  375, u"電　　卓"_s,     {}, 2});
  layout.add(Command3,    {u"Command3"_s,    -1, 2400, 120, 975,  375, u"ブラウザ"_s,     {}, 3});
  layout.add(Command4,    {u"Command4"_s,    -1, 120,  600, 1095, 375, u"簡易メモ"_s,     {}, 4});
  layout.add(Command5,    {u"Command5"_s,    -1, 1320, 600, 975,  375, u"画　　像"_s,     {}, 5});
  layout.add(Command6,    {u"Command6"_s,    -1, 2400, 600, 975,  375, u"情　　報"_s,     {}, 6});
}

void frmMain::Form_Load() { Module1::ApplyResourceTexts(*this); }
