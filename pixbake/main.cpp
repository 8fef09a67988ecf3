#include "pixbake/pixbake.h"
#include "util/util.h"

#include <new>

// pixbake takes no arguments; it works on fixed paths around the working directory.
int main() {
  try {
    return pixbake::runPixbake();
  } catch (const std::bad_alloc&) {
    util::say("Error: out of memory");
    return 1;
  }
}
