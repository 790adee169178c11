// The memory of a running program and all the processes it started, as the other
// benchmarks read their own: PSS and private kilobytes.
//
//   bench_treememory PID
// Prints: pss_kb private_kb processes

#include "bench/browser_memory.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_treememory PID\n");
    return 2;
  }
  const qint64 root = std::atoll(argv[1]);
  const bench::Footprint footprint = bench::treeFootprint(root);
  std::printf("%ld %ld %lld\n", footprint.pssKb, footprint.privateKb, static_cast<long long>(bench::processTree(root).size()));
  return footprint.pssKb > 0 ? 0 : 1;
}
