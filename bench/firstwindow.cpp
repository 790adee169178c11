// Times programs from process start to the mapping of their first window with a given
// title, and reads their peak memory. Runs each program in turn, several rounds, on the
// X server in $DISPLAY (best without a window manager, so windows map as children of root).
//
//   firstwindow ROUNDS TITLE1 -- PROGRAM1 ARGS... ::: TITLE2 -- PROGRAM2 ARGS...

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

#include "bench/x11_titles.h"

namespace {

// One program under test: the title to wait for, the command to run, and one time and one peak per
// successful round.
struct Subject {
  std::string title;
  std::vector<std::string> command;
  std::vector<double> millis;
  std::vector<long> peakKb;
};

bool runOnce(const bench::Display &display, Subject &s) {
  xcb_connection_t *c = display.c;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char *> argv;
    for (auto &a : s.command) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  bool seen = false;
  while (!seen) {
    xcb_generic_event_t *event = xcb_wait_for_event(c);
    if (!event) break;
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
      if (map->event == display.root && bench::titleOf(c, map->window, display.netName) == s.title) seen = true;
    }
    free(event);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!seen) return false;
  s.millis.push_back(ms);
  s.peakKb.push_back(usage.ru_maxrss);
  return true;
}

// Sorts its own copy, so the samples keep their order. An even count gives the upper middle: of 4
// values, index 2.
template <class T>
T median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: firstwindow ROUNDS TITLE -- PROGRAM ARGS... [::: TITLE -- PROGRAM ...]\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  std::vector<Subject> subjects;
  for (int i = 2; i < argc;) {
    Subject s;
    s.title = argv[i++];
    if (i >= argc || std::strcmp(argv[i++], "--") != 0) return 2;
    while (i < argc && std::strcmp(argv[i], ":::") != 0) s.command.push_back(argv[i++]);
    if (i < argc) ++i;
    subjects.push_back(s);
  }
  const auto display = bench::watchDisplay("firstwindow");
  if (!display) return 1;
  for (int r = 0; r < rounds; ++r)
    for (auto &s : subjects)
      if (!runOnce(*display, s)) {
        std::fprintf(stderr, "firstwindow: %s never showed \"%s\"\n", s.command[0].c_str(), s.title.c_str());
        return 1;
      }
  for (auto &s : subjects)
    std::printf("%s\t%.1f ms\t%ld MB\n", s.command[0].c_str(), median(s.millis), median(s.peakKb) / 1024);
  xcb_disconnect(display->c);
  return 0;
}
