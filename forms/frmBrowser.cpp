#include "forms/frmBrowser.h"

using namespace Qt::StringLiterals;

frmBrowser::frmBrowser() : Window({.caption = u"トップページは「Brenlow」でｍ（．＿．）ｍ　ゴメン"_s}) {}
