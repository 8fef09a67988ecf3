// The kvmake program: command line, loading KVMakefile, the configuration loop and run mode.
//
//   kvmake [config] [--release] [--run] [--help]
#pragma once

#include <string>
#include <vector>

namespace kvmake {

// Runs kvmake with `args`, the words after the program name, in the current directory. Prints
// every message on standard output and returns the exit status: 0, or 1 when KVMakefile is
// missing or a configuration fails to build.
int runKvmake(const std::vector<std::string>& args);

}  // namespace kvmake
