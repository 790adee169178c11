#include "forms/Form2.h"

using namespace Qt::StringLiterals;

Form2::Form2() : Window({.caption = u"簡単なメモ・控えなどにどうぞ・・・"_s}) {}
