#pragma once
// What a screen reader learns of a password box: Qt's line edit reads its text to assistive
// technology as masks, yet sends each typed character, and on a deletion the old text, in its
// text-change events. While a guarded box lives, every text event of it goes on with one mask
// for each character instead.

#include <QChar>

class QLineEdit;

namespace toolkit {

void maskTextEvents(QLineEdit *box, QChar mask);

}  // namespace toolkit
