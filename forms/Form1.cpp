#include "forms/Form1.h"

using namespace Qt::StringLiterals;

Form1::Form1() : Window({.caption = u"バージョン情報"_s}) {}
