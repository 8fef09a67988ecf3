// Building one configuration into deploy/<name>: settings, clean, staging, compile, ProGuard
// (release builds with win32_proguard), preverify, manifest, JAR and JAD, each step with its
// numbered progress line.
#pragma once

#include "kvmake/context.h"

namespace kvmake {

// Builds the configuration build.name of build.kvmf, in release form when build.release is set.
// Returns after a successful build, with build.defines and build.bootjars emptied and
// build.settings kept for run mode. Throws BuildFailure when anything fails (with an empty
// message when the failing tool's output is the message).
void processConfig(Build& build);

}  // namespace kvmake
