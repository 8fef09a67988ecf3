// What one configuration's build needs, held in one value that is passed down explicitly: the
// tree it reads, its name and form, the settings filled from the tree, and the boot jars and
// defines it collects. runKvmake makes a new one for every configuration, so nothing of one
// configuration reaches the next unless carriedOver (settings.h) hands it on.
#pragma once

#include "defines/defines.h"
#include "kvmake/origins.h"

#include <string>
#include <vector>

namespace config {
struct QorCFGNode;
}

namespace kvmake {

class BuildCache;

// The settings of one configuration, filled from its KVMakefile entries by the key table. Each is
// a copy of a tree value, so it outlives the tree. Empty means unset.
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
  std::string icon;           // "icon": the MIDlet-1 icon field, a JAR path such as /icon.png
  std::string maxjarsize;     // "maxjarsize": the most bytes the JAR may have; empty: no limit
  bool noResources = false;   // `resources` unset and no `res` directory: nothing to pack
  int useJARInEmulator = 0;   // "useJARInEmulator" = yes: the emulator gets the JAR, not the JAD
  bool compileAll = false;    // "compile" = all: every staged .java file goes to the compiler
  bool cache = false;         // "cache" = yes: an unchanged configuration is restored, not built
  // "libraries": jars, relative to the project directory, whose classes are packed into the
  // suite; common's first.
  std::vector<std::string> libraries = {};
  // "proguard": lines appended to the ProGuard script after kvmake's own; common's first.
  std::vector<std::string> proguardOptions = {};
};

// One configuration's build. It borrows the tree, which must outlive it, and owns the rest.
struct Build {
  const config::QorCFGNode* kvmf = nullptr;  // the loaded KVMakefile
  std::string name = {};                     // the value of the configuration's `config` entry
  bool release = false;                      // --release: a release build rather than a debug one
  Settings settings = {};
  std::vector<std::string> bootjars = {};  // jar names below `bootclasses`, newest first
  defines::DefineTable defines = {};       // what qorjp is given for every ".kvp" file
  SourceOrigins origins = {};              // where each staged source came from
  // The run's build cache (none: never cached), used when --cache (`cacheOption`) or the
  // `cache` setting asks for it. Borrowed from the run.
  BuildCache* cache = nullptr;
  bool cacheOption = false;
};

}  // namespace kvmake
