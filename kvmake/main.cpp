#include "kvmake/kvmake.h"

#include "util/util.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  // Every line reaches a pipe as it is printed, so the log of a killed run shows how far it got.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Ctrl-C while the manifest or the JAD is being written leaves the one that was there.
  util::removeTemporariesOnSignals();
  try {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return kvmake::runKvmake(args);
  } catch (const std::bad_alloc&) {
    std::printf("error: out of memory\n");
    return 1;
  }
}
