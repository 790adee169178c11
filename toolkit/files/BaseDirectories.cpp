#include "toolkit/files/BaseDirectories.h"

#include <cstdlib>
#include <initializer_list>
#include <pwd.h>
#include <unistd.h>

namespace toolkit {

namespace {
bool absolute(const char *path) { return path && path[0] == '/'; }
}  // namespace

void settleBaseDirectories() {
  for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    if (const char *value = std::getenv(name); value && !absolute(value)) ::unsetenv(name);
  if (absolute(std::getenv("HOME"))) return;
  if (const passwd *user = ::getpwuid(::getuid()); user && absolute(user->pw_dir)) ::setenv("HOME", user->pw_dir, 1);
}

}  // namespace toolkit
