// Building one configuration into deploy/<name>: settings, clean, staging, compile, ProGuard
// (release builds with win32_proguard), preverify, manifest, JAR and JAD, each step with its
// numbered progress line.
#pragma once

#include <string>

namespace kvmake {

// Builds the configuration whose top-level `config` entry has the value `name`. Returns after
// a successful build, with the define table and the boot jars emptied and the settings kept
// for run mode. Throws BuildFailure when anything fails (with an empty message when the failing
// tool's output is the message).
void processConfig(const std::string& name);

// The boot class path: `bootclasses`/jar for every boot jar, newest first, joined with ':'.
std::string bootClassPath();

}  // namespace kvmake
