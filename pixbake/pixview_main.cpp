/*
 * Passes the words after the program name to runPixview and returns its status, with standard
 * output line-buffered and running out of memory reported as status 1.
 */
#include "pixbake/pixview.h"
#include "util/util.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

// pixview [ARCHIVE] [--sheet FILE.png] [--each DIR] [--scale N]
int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  util::removeTemporariesOnSignals();
  try {
    return pixbake::runPixview(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    util::say("Error: out of memory");
    return 1;
  }
}
