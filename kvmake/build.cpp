#include "kvmake/build.h"

#include "config/config.h"
#include "defines/defines.h"
#include "kvmake/cache.h"
#include "kvmake/command.h"
#include "kvmake/descriptor.h"
#include "kvmake/failure.h"
#include "kvmake/jarfile.h"
#include "kvmake/settings.h"
#include "kvmake/staging.h"
#include "util/util.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace kvmake {
namespace {

using config::getQorCFGNode;
using config::getQorCFGValue;
using config::QorCFGNode;
using util::say;
namespace fs = std::filesystem;

const char* const PROGUARD_SCRIPT = "kvbuild.proguardscript.pro";

// Runs an examined command: a failing tool ends the build, its own output being the message.
void runExamined(const std::string& command) {
  if (commandFailed(runCommand(command))) throw BuildFailure();
}

// Writes `text` to `path` as a whole, through a temporary file that replaces `path` only when
// it is complete, so that a full disk or Ctrl-C leaves what was there. Returns false when the
// file could not be written; `path` is then as it was.
bool writeWhole(const std::string& path, const std::string& text) {
  util::OutputFile out(path);
  return out.write(text) && out.commit();
}

// writeWhole, or fails the build with "error: cannot create".
void writeFile(const std::string& path, const std::string& text) {
  if (!writeWhole(path, text)) throw BuildFailure("error: cannot create '" + path + "'");
}

std::string profileLines(const Settings& s) {
  return "MicroEdition-Configuration: CLDC-" + s.cldc + "\n" + "MicroEdition-Profile: MIDP-" +
         s.midp + "\n";
}

// Makes the directory `path` unless it is one already. Returns whether it is one now.
bool makeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  struct stat st;
  return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void clean() {
  runCommand("rm -fr kvbuild");
  for (const char* dir :
       {"kvbuild", "kvbuild/src", "kvbuild/build", "kvbuild/preverify", "kvbuild/lines"}) {
    ::mkdir(dir, 0777);
  }
}

void stage(Build& build, const QorCFGNode* entry) {
  say("    1. Preprocessing");
  const QorCFGNode* common = getQorCFGNode(build.kvmf, "common");
  for (const QorCFGNode* node : {common, entry}) {
    if (!node) continue;
    if (const char* sources = getQorCFGValue(node, "sources", nullptr)) {
      copySources(sources, "kvbuild/src", build.defines, &build.origins);
    }
  }
}

// Every staged .java file, as "kvbuild/src/<path>", sorted byte-wise so that the compiler sees
// them in the same order on every machine.
std::vector<std::string> stagedJavaFiles() {
  std::vector<std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator("kvbuild/src", error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string path = it->path().generic_string();
    if (path.ends_with(".java") && it->is_regular_file(error)) files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The compiler names the staged copies; its messages reach the user naming the files and lines
// they came from, which is where a fix has to go.
void compile(Build& build) {
  say("    2. Compiling");
  std::string libraryPath;
  for (const std::string& library : build.settings.libraries) libraryPath += ":" + library;
  std::string sources;
  if (build.settings.compileAll) {
    for (const std::string& file : stagedJavaFiles()) sources += " " + shellWord(file);
  } else {
    sources = " kvbuild/src/" + build.settings.mainclassFile;
  }
  const std::string command = build.settings.javac + " -bootclasspath " + bootClassPath(build) +
                              (build.release ? " -g:none" : " -g:source,lines,vars") +
                              " -sourcepath kvbuild/src -classpath kvbuild/src" + libraryPath +
                              "  -d kvbuild/build" + sources;
  const int status =
      runFiltered(command, [&build](std::string_view line) { return build.origins.rewrite(line); });
  if (commandFailed(status)) throw BuildFailure();
}

// Unpacks the libraries' classes among the application's, so that ProGuard (which then shrinks
// and obfuscates them with it), the preverifier and the jar tool take them without a setting
// of their own. Their manifests are dropped: the suite has its own.
void unpackLibraries(const Build& build) {
  const std::vector<std::string>& libraries = build.settings.libraries;
  if (libraries.empty()) return;
  say("       2a. Unpacking libraries");
  for (const std::string& library : libraries) {
    // The jar tool unpacks into its working directory, two levels below the project.
    runExamined(std::string("cd kvbuild/build && jar xf ") +
                (library.starts_with('/') ? "" : "../../") + library);
  }
  std::error_code error;
  fs::remove_all("kvbuild/build/META-INF", error);
}

// The compiler is given only the main class and finds the rest through it, so a class reached
// only by name at run time, or a file with an error that nothing uses, would pass unseen. A
// file counts as compiled when the class of its own name is there; one that holds only classes
// named otherwise is reported too.
void warnUncompiled() {
  const std::string staged = "kvbuild/src/";
  for (const std::string& file : stagedJavaFiles()) {
    const std::string stem = file.substr(staged.size(), file.size() - staged.size() - 5);
    if (!fs::exists("kvbuild/build/" + stem + ".class")) {
      say("warning: not compiled (nothing refers to it): %s\n", file);
    }
  }
}

// Returns whether ProGuard ran, which decides where the preverifier reads the classes.
bool obfuscate(const Build& build) {
  const Settings& s = build.settings;
  if (!build.release || s.proguard.empty()) return false;
  say("       2b. Obfuscating");
  ::mkdir("kvbuild/obfuscated", 0777);
  std::string script = "-injars kvbuild/build\n-outjars kvbuild/obfuscated\n";
  for (const std::string& jar : bootJarPaths(build)) script += "-libraryjars " + jar + "\n";
  script +=
      "-defaultpackage ''\n-overloadaggressively\n-allowaccessmodification\n"
      "-keep public class ** extends javax.microedition.midlet.MIDlet { public *; }\n";
  for (const std::string& option : s.proguardOptions) script += option + "\n";
  writeFile(PROGUARD_SCRIPT, script);
  // Examined like the compiler: a failed run leaves kvbuild/obfuscated empty or stale, and a
  // preverifier content with that would have a suite packed without its classes.
  const int status = runCommand("java -jar " + s.proguard + " @" + PROGUARD_SCRIPT);
  ::unlink(PROGUARD_SCRIPT);
  if (commandFailed(status)) throw BuildFailure();
  return true;
}

void preverify(const Build& build, bool obfuscated) {
  say("    3. Preverifying");
  runExamined(build.settings.preverify + " -d kvbuild/preverify -classpath " +
              bootClassPath(build) + (obfuscated ? " kvbuild/obfuscated" : " kvbuild/build"));
}

long long fileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    throw BuildFailure("error: cannot open '" + path + "'");
  }
  return static_cast<long long>(st.st_size);
}

// Fails the build when the JAR at `jarPath`, `size` bytes long, is over `maxjarsize` (an empty
// value is no limit). The message names the ten entries that take the most room, so that one
// sees what to shrink; the JAR and the JAD stay for the same reason.
void checkJarSize(const std::string& jarPath, long long size, const std::string& maxjarsize) {
  if (maxjarsize.empty() || size <= std::stoll(maxjarsize)) return;
  std::string message = "error: " + jarPath + " is " + std::to_string(size) +
                        " bytes, over the limit of " + maxjarsize;
  std::vector<JarEntry> entries = readJarEntries(jarPath).value_or(std::vector<JarEntry>{});
  std::stable_sort(entries.begin(), entries.end(), [](const JarEntry& a, const JarEntry& b) {
    return a.compressedSize > b.compressedSize;
  });
  if (entries.size() > 10) entries.resize(10);
  for (const JarEntry& e : entries) {
    message += "\n  " + std::to_string(e.compressedSize) + "  " + e.name;
  }
  throw BuildFailure(message);
}

// The jar tool's words that pack the resource directory `resources` into the JAR's root: none
// when `none` says there is no such directory. A directory holding version control data, thumbnails
// or backups is copied without them into kvbuild/res, which is packed instead; any other is packed
// where it is.
std::string resourceWords(const std::string& resources, bool none) {
  if (none) return "";
  if (!holdsPackingJunk(resources)) return " -C " + resources + " .";
  const std::string copy = "kvbuild/res";
  ::mkdir(copy.c_str(), 0777);
  copyResources(resources, copy);
  return " -C " + copy + " .";
}

void printDone(long long size) {
  std::printf("    Done. JAR is %lld bytes (%lld KB) long.\n", size, size / 1024 + 1);
}

std::string jadPathOf(const std::string& jarPath) {
  std::string jadPath = jarPath;
  jadPath.back() = 'd';
  return jadPath;
}

void package(const Build& build, const QorCFGNode* entry) {
  const Settings& s = build.settings;
  say("    4. Creating manifest");
  const Descriptor descriptor = describe(build, entry);
  warnAboutLengths(descriptor);
  const std::string head = midletLines(descriptor);
  // The project's attributes end both files with the same values: a device refuses a suite
  // whose manifest and JAD disagree on one.
  const std::string tail = attributeLines(descriptor);
  writeFile("kvbuild/MANIFEST.MF", head + profileLines(s) + tail);

  say("    5. Creating JAR");
  const std::string jarPath = "deploy/" + build.name + "/" + s.jar;
  runExamined("jar cfm " + jarPath + " kvbuild/MANIFEST.MF -C kvbuild/preverify ." +
              resourceWords(s.resources, s.noResources));

  say("    6. Creating JAD");
  const long long size = fileSize(jarPath);
  const std::string jadPath = jadPathOf(jarPath);
  if (!writeWhole(jadPath, head + "MIDlet-Jar-URL: " + s.jar + "\n" + "MIDlet-Jar-Size: " +
                               std::to_string(size) + "\n" + profileLines(s) + tail)) {
    // The JAD there describes the JAR that the jar tool has just replaced: gone, it cannot
    // send a phone to a JAR of another size.
    ::unlink(jadPath.c_str());
    throw BuildFailure("error: cannot create '" + jadPath + "'");
  }
  checkJarHoldsMidlets(descriptor, jarPath);
  checkJarSize(jarPath, size, s.maxjarsize);
  printDone(size);
}

// With the cache on: restores the suite of an unchanged configuration and returns true, or
// returns false with `key` set to what a successful build is stored under (left empty, after a
// line saying why, when the configuration cannot be cached). Restored, the suite's files are
// those its last build wrote; the steps and their messages (the compiler's warnings among
// them) are not repeated, but kvmake's own warnings about the descriptor are.
bool restoreFromCache(Build& build, const QorCFGNode* entry, std::string& key) {
  const CacheKey found = build.cache->keyOf(build, entry);
  if (found.key.empty()) {
    say("    Not cached: " + found.reason);
    return false;
  }
  key = found.key;
  const std::string jarPath = "deploy/" + build.name + "/" + build.settings.jar;
  const std::optional<long long> size = build.cache->restore(key, jarPath, jadPathOf(jarPath));
  if (!size) return false;
  say("    Up to date.");
  warnAboutLengths(describe(build, entry));
  printDone(*size);
  return true;
}

}  // namespace

std::vector<std::string> bootJarPaths(const Build& build) {
  std::vector<std::string> paths;
  for (const std::string& jar : build.bootjars)
    paths.push_back(build.settings.bootclasses + "/" + jar);
  return paths;
}

std::string bootClassPath(const Build& build) {
  std::string path;
  for (const std::string& jar : bootJarPaths(build)) {
    if (!path.empty()) path += ':';  // ';' would end the command for the POSIX shell
    path += jar;
  }
  return path;
}

void processConfig(Build& build) {
  const QorCFGNode* entry = prepareConfig(build);
  const std::string& name = build.name;

  // Before kvbuild is emptied: a build whose JAR has nowhere to go does not start.
  makeDirectory("deploy");
  const std::string deployDir = "deploy/" + name;
  if (!makeDirectory(deployDir)) throw BuildFailure("error: cannot create '" + deployDir + "'");
  std::printf("Building configuration '%s' in 'deploy/%s':\n", name.c_str(), name.c_str());
  // After the entries' defines, so that they win over a user define of the same name.
  build.defines.setDefine("TARGET", name);
  if (build.release) {
    build.defines.setDefine("RELEASE", "RELEASE");
  } else {
    build.defines.setDefine("DEBUG", "DEBUG");
  }
  std::string key;
  if (build.cache && (build.cacheOption || build.settings.cache) &&
      restoreFromCache(build, entry, key)) {
    // A restored configuration leaves kvbuild/ as it was: nothing was staged or compiled.
    build.defines.freeDefines();
    build.bootjars.clear();
    return;
  }
  clean();
  stage(build, entry);
  compile(build);
  if (!build.settings.compileAll) warnUncompiled();
  unpackLibraries(build);
  const bool obfuscated = obfuscate(build);
  preverify(build, obfuscated);
  package(build, entry);
  if (!key.empty() && !build.cache->store(key, "deploy/" + name + "/" + build.settings.jar,
                                          jadPathOf("deploy/" + name + "/" + build.settings.jar))) {
    say("warning: cannot store configuration '%s' in the cache\n", name);
  }
  // Only the settings outlive a successful build: run mode reads them.
  build.defines.freeDefines();
  build.bootjars.clear();
}

}  // namespace kvmake
