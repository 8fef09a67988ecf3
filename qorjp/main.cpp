#include "qorjp/cli.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return qorjp::runQorjp(args);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside the processing of the input: say so in one line, like every failure.
    std::printf("error: out of memory\n");
    return 1;
  }
}
