// Building one configuration into deploy/<name>: settings, clean, staging, compile (then the
// names of staged sources that gave no class), unpacking the libraries, ProGuard (release builds
// with win32_proguard), preverify, manifest, JAR and JAD, each step with its numbered progress
// line.
#pragma once

#include "kvmake/context.h"

#include <string>
#include <vector>

namespace kvmake {

// The paths of a prepared `build`'s boot jars, "<bootclasses>/<jar>", newest first.
std::vector<std::string> bootJarPaths(const Build& build);

// The boot class path of a prepared `build`: "<bootclasses>/<jar>" for every boot jar, newest
// first, joined with ':'; empty when there are none. Nothing is quoted.
std::string bootClassPath(const Build& build);

// Builds the configuration build.name of build.kvmf, in release form when build.release is set.
// Returns after a successful build, with build.defines and build.bootjars emptied and
// build.settings kept for run mode. deploy/<name> is made (or found a directory) before kvbuild
// is emptied. The manifest, JAD and ProGuard script are written whole or not at all; a JAD that
// cannot be written after a new JAR is removed. Throws BuildFailure when anything fails (with an
// empty message when the failing tool's output is the message).
void processConfig(Build& build);

}  // namespace kvmake
