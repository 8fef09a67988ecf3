// How a build ends early: one exception type that carries its message up to runKvmake, which
// prints it once, after every line the build printed before it failed.
#pragma once

#include <stdexcept>
#include <string>

namespace kvmake {

// A failure that ends kvmake with exit status 1. what() is the one line to print; an empty
// message means that the failing tool's own output says it all and kvmake adds nothing but the
// line naming the configuration that broke. `interrupted` marks a tool that Ctrl-C ended: the
// user stopped the build and needs no message at all.
struct BuildFailure : std::runtime_error {
  explicit BuildFailure(const std::string& message = {}) : std::runtime_error(message) {}

  static BuildFailure interruption() {
    BuildFailure failure;
    failure.interrupted = true;
    return failure;
  }

  bool interrupted = false;
};

}  // namespace kvmake
