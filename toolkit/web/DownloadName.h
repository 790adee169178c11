#pragma once
// The file name a download is offered under: what the page suggests, cut to a bare name that
// the save dialog takes as it stands. The dialog resolves "../", expands "~" and moves to the
// folder of an absolute path, so a page could otherwise point it at any file of the user's.
// Knows nothing of windows.

#include <QString>

namespace toolkit {

// The last part of the suggestion after "/" or "\", without control characters, leading
// dots, tildes and blanks, or trailing dots and blanks, and at most 255 bytes long
// (the extension kept); "download" when nothing is left.
QString bareDownloadName(const QString &suggested);

}  // namespace toolkit
