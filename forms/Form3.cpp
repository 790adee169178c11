#include "forms/Form3.h"

using namespace Qt::StringLiterals;

Form3::Form3() : Window({.caption = u"確認用びゅわ！"_s}) {}
