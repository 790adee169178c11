#include "forms/Form3.h"

#include "toolkit/controls/Colors.h"
#include "toolkit/controls/Layout.h"
#include "toolkit/Failure.h"
#include "toolkit/picture/Picture.h"
#include "toolkit/running/Busy.h"
#include "toolkit/running/System.h"
#include "toolkit/StepTolerant.h"

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {
const QString LayoutCaption = u"確認用びゅわ！"_s;
// Descriptions and patterns alternate between the bars, so a new file type needs both halves. This
// text holds four pairs, the last one matching any file.
const QString OpenFilter = u"ビットマップ(*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg|GIF(*.gif)|*.gif|すべてのファイル(*.*)|*.*"_s;
const QString SaveFilter = u"ビットマップ(*.bmp)|*.bmp"_s;
const QString OpenFailed = u"画像を開けませんでした。"_s;
const QString SaveFailed = u"画像を保存できませんでした。"_s;
}  // namespace

Form3::Form3()
    : Window({.caption = LayoutCaption,
              .clientWidth = 4680,
              .clientHeight = 3195,
              .border = Border::Sizable,
              .minButton = true,
              .maxButton = true,
              .showInTaskbar = true,
              .startPosition = StartPosition::SystemDefault}) {}

void Form3::createControls(Layout &layout) {
  //         member          name                idx left top  width height caption                tag tab
  layout.add(mnuFileExit,   {u"mnuFileExit"_s,   -1, 0,   0,   0,    0,    u"終了"_s,             {}, -1});
  layout.add(mnuFileSaveAs, {u"mnuFileSaveAs"_s, -1, 0,   0,   0,    0,    u"名前を付けて保存"_s, {}, -1});
  layout.add(mnuFile,       {u"mnuFile"_s,       -1, 0,   0,   0,    0,    u"開く"_s,             {}, -1});
  layout.add(picImage,      {u"picImage"_s,      -1, 120, 120, 4335, 2055, {},                    {}, 0});
  layout.add(comdlgFile,    {u"comdlgFile"_s,    -1, 0,   0,   0,    0,    {},                    {}, -1});
  picImage->setAccessibleName(u"画像"_s);

  picImage->setBackColor(SystemColor::ActiveTitleBarText);
  picImage->setBorder(true);

  connectHandler(mnuFileExit, &Menu::Click, &Form3::mnuFileExit_Click);
  connectHandler(mnuFileSaveAs, &Menu::Click, &Form3::mnuFileSaveAs_Click);
  connectHandler(mnuFile, &Menu::Click, &Form3::mnuFile_Click);
}

void Form3::mnuFile_Click() {
  comdlgFile->setFilter(OpenFilter);
  StepTolerant step;
  step([&] { comdlgFile->ShowOpen(); });
  const int number = step.lastError();
  if (number == err::DialogCancelled) return;
  // A file that is no usable picture leaves the shown picture and the caption as they were.
  // Decoding a large one takes a while: the windows keep painting meanwhile.
  const QString file = comdlgFile->fileName();
  std::atomic<bool> stop = false;
  try {
    picImage->setPicture(runAside([&file, &stop] { return LoadPicture(file, &stop); }, stop));
  } catch (const Failure &failure) {
    // Stopped for a request to quit: the program ends, with nothing to say.
    if (failure.number() == err::Stopped) return;
    return reportFailure(OpenFailed, failure);
  }
  setCaption(u" "_s + comdlgFile->fileName());
}

void Form3::mnuFileSaveAs_Click() {
  comdlgFile->setFilter(SaveFilter);
  // The dialog still holds the name from an earlier open, perhaps a .jpg, so it is cleared before
  // a bitmap is saved.
  comdlgFile->setFileName(QString());
  comdlgFile->setDefaultExt(u"bmp"_s);
  StepTolerant step;
  step([&] { comdlgFile->ShowSave(); });
  const int number = step.lastError();
  if (number == err::DialogCancelled) return;
  // A copy of its own, so the save works on the picture as it was at this moment, even if the box
  // is given another one while the windows keep painting.
  const QImage picture = picImage->picture();
  const QString file = comdlgFile->fileName();
  try {
    runAside([&picture, &file] { SavePicture(picture, file); });
  } catch (const Failure &failure) {
    reportFailure(SaveFailed, failure);
  }
}

void Form3::mnuFileExit_Click() { unload(); }

void Form3::Form_Resize() { picImage->move(0, 0, clientWidth(), clientHeight()); }

// Shows the general sentence, a blank line and then the failure's own description. The title is
// the fixed LayoutCaption because the window's current caption may be a file name.
void Form3::reportFailure(const QString &what, const Failure &failure) {
  MsgBox(what + u"\n\n"_s + failure.description(), LayoutCaption);
}
