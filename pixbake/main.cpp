#include "pixbake/pixbake.h"
#include "util/util.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

// pixbake works on fixed paths around the working directory; its words only choose how.
int main(int argc, char** argv) {
  // Each progress line reaches a pipe as it is printed, so that the log of a run that was killed
  // shows how far it got.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return pixbake::runPixbake(args);
  } catch (const std::bad_alloc&) {
    util::say("Error: out of memory");
    return 1;
  }
}
