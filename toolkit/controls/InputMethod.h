#pragma once
// Switches the desktop's input method on for the text box that has just taken the focus, as
// a Japanese text box asks: Qt has no call for it, so the input method's own interface on the
// session bus is asked (fcitx5's controller). Nothing happens where none answers; nothing
// waits for an answer.

class QWidget;

namespace toolkit {

void switchInputMethodOn(QWidget *box);

}  // namespace toolkit
