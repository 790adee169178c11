#pragma once
// An address as a person reads it: a host of international letters in those letters, not in
// the xn-- form the engine reports (IDN). Only where each label keeps to one script, or to
// a mix Unicode counts as highly restrictive (UTS #39: Latin with Han and kana, with Han and
// Bopomofo, with Han and Hangul); a label that mixes scripts could pass for another name and
// stays in its xn-- form. Knows nothing of windows.

class QString;
class QUrl;

namespace toolkit {

QString readableAddress(const QUrl &url);

}  // namespace toolkit
