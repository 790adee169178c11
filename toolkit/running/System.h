#pragma once
// What the program asks of the operating system: the logon name and a message box.

#include <QString>
#include <cstdint>
#include <functional>

namespace toolkit {

// Fills buffer with the current user's logon name followed by a terminating zero and sets
// length to the characters written, the zero included. On entry length is the buffer's
// capacity. Returns false, with length 0, when no name is known or it does not fit.
bool GetUserName(QString &buffer, std::int32_t &length);

// The logon name of the effective user from the password database; empty when none.
QString logonName();
// Where logonName() looks; a test puts its own in place (a user with no name, say), and
// nullptr puts the password database back. Gives back the source it replaced.
std::function<QString()> setLogonNameSource(std::function<QString()> source);

// A blocking box with the prompt, the title, one OK button and no icon.
void MsgBox(const QString &prompt, const QString &title);

}  // namespace toolkit
