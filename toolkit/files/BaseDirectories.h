#pragma once
// The user's base folders as the XDG base-directory rules have them, before anything reads
// them: a relative or empty XDG_CONFIG_HOME (and its data, cache and state siblings) is no
// setting, and a HOME that is unset, empty or relative gives way to the home folder of the
// password database. Qt 6.4 takes a relative XDG_CONFIG_HOME as it is (files then land
// under the current folder) and an unset HOME as "/" (as root: "//.config").

namespace toolkit {

// Puts the environment right for this process and the programs it starts. Call first in main.
void settleBaseDirectories();

}  // namespace toolkit
