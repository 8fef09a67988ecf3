#include "qorjp/cli.h"
#include "util/util.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  // kvmake and scripts read the messages through a pipe: each line reaches it as it is printed.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Ctrl-C or a kill while the output is being written leaves the old output and no stray file.
  util::removeTemporariesOnSignals();
  try {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return qorjp::runQorjp(args);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside the processing of the input: say so in one line, like every failure.
    std::printf("error: out of memory\n");
    return 1;
  }
}
