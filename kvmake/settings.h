// The settings of the configuration being built, filled from the KVMakefile tree.
//
// processConfig's first phase: find the configuration's `config` entry, apply the `common`
// entry and then the configuration's own entry key by key, collect boot jars and defines,
// validate the required settings in a fixed order and supply the one default.
#pragma once

#include <string>
#include <vector>

namespace config {
struct QorCFGNode;
}

namespace kvmake {

// Every setting is a copy of a tree value, so it outlives the tree. Empty means unset.
struct Settings {
  std::string javac;          // "win32_javac": the compiler command
  std::string preverify;      // "win32_preverify": the preverifier command
  std::string emulator;       // "win32_emulator": the emulator command (run mode)
  std::string proguard;       // "win32_proguard": the ProGuard jar; empty means no obfuscation
  std::string bootclasses;    // "win32_bootclasses": the directory of the boot jars
  std::string mainclass;      // "mainclass": the MIDlet class, dotted
  std::string mainclassFile;  // its source file below the staging directory (com/example/A.java)
  std::string resources;      // "resources": the directory packed into the JAR root
  std::string jar;            // "jar": the JAR's file name
  std::string cldc;           // "cldc": the CLDC version
  std::string midp;           // "midp": the MIDP version
  std::string icon;           // the MIDlet-1 icon field; no key sets it
  int useJARInEmulator = 0;   // "useJARInEmulator" = yes: the emulator gets the JAR, not the JAD
  int release = 0;            // set by --release
};

// The settings of the current configuration (module state, zeroed at start).
Settings& settings();

// The loaded KVMakefile tree (not owned here); processConfig reads it.
extern config::QorCFGNode* kvmf;

// The boot jars, newest first.
const std::vector<std::string>& bootjars();
// Empties the boot jars.
void freeBootjars();

// The first phase of building `name`: reset, look up, apply common then the configuration,
// validate, default. Returns the configuration's entry. Throws BuildFailure with the message when
// the entry is missing or a required setting is unset or invalid.
const config::QorCFGNode* prepareConfig(const std::string& name);

}  // namespace kvmake
