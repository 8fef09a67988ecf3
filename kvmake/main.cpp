#include "kvmake/kvmake.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return kvmake::runKvmake(args);
  } catch (const std::bad_alloc&) {
    std::printf("error: out of memory\n");
    return 1;
  }
}
