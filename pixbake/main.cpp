#include "pixbake/pixbake.h"
#include "util/util.h"

#include <cstdio>
#include <new>

// pixbake takes no arguments; it works on fixed paths around the working directory.
int main() {
  // Each progress line reaches a pipe as it is printed, so that the log of a run that was killed
  // shows how far it got.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  try {
    return pixbake::runPixbake();
  } catch (const std::bad_alloc&) {
    util::say("Error: out of memory");
    return 1;
  }
}
