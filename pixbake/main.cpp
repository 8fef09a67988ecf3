#include "pixbake/pixbake.h"

#include <cstdio>
#include <new>

// pixbake takes no arguments; it works on fixed paths around the working directory.
int main() {
  try {
    return runPixbake();
  } catch (const std::bad_alloc&) {
    std::printf("Error: out of memory\n");
    return 1;
  }
}
