// A generated game project for the build benchmarks: Java sources in several packages, some of
// them .kvp files, one MIDlet that reaches every class, resource files, the API jars in lib/,
// optionally a library jar of its own, and a KVMakefile with one debug configuration.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bench::game {

// What the KVMakefile says, kept here too, so that a benchmark can write down the commands that
// kvmake derives from it.
inline const char* const CONFIG = "demo";
inline const char* const JAR = "game.jar";
inline const char* const MAINCLASS = "com.example.Game";
inline const char* const COMPILER = "ecj -source 1.3 -target cldc1.1 -nowarn";
inline const char* const CLDC = "1.1";
inline const char* const MIDP = "2.0";
inline const char* const TITLE = "Bench Game";
inline const char* const VENDOR = "Example Games";
inline const char* const VERSION = "1.2.0";
inline const char* const USER_DEFINE = "SOUND";  // defined without a value: its value is its name
inline const char* const LIBRARY_JAR = "lib/fixed.jar";

// The boot jars in the order of the KVMakefile; kvmake puts the newest first on class paths.
inline const char* const BOOTJARS[] = {"cldcapi.jar", "midpapi.jar"};

// "lib/midpapi.jar:lib/cldcapi.jar", as kvmake hands it to the tools.
std::string bootClassPath();

// The defines qorjp is handed, newest first: the settings' (cldc, midp, then the user's) come
// before the build's (TARGET, then DEBUG) and every one is pushed in front of the others.
std::vector<std::pair<std::string, std::string>> buildDefines();

struct Source {
  std::size_t package;
  std::string name;   // the class name
  bool preprocessed;  // a .kvp file
};

// The number of packages the sources go round, and the directory of one below src/.
std::size_t packageCount();
std::string packageDir(std::size_t package);

// The path below src/ and below kvbuild/src/ where the source is staged, and its own path
// below src/ (with .kvp for a preprocessed one).
std::string stagedPath(const Source& s);
std::string sourcePath(const Source& s);

// Source 0 is the MIDlet; the others go round the packages, and one in five is a .kvp file.
std::vector<Source> listSources(int count);

struct Project {
  std::vector<Source> sources;
  bool library = false;  // whether the game packs LIBRARY_JAR, built by writeProject
  long long sourceLines = 0;
  long long sourceBytes = 0;
  int kvp = 0;
  int resources = 0;
  long long resourceBytes = 0;
};

// The tools that writing a project may need: the API jars, and ecj and jar to build the library.
struct ProjectTools {
  std::string cldcJar, midpJar, preverifier, ecj, jar;
};

// Writes the project of `count` sources under `root` (with a library of its own when
// `library`); returns false after printing what failed.
bool writeProject(const std::string& root, int count, bool library, const ProjectTools& tools,
                  Project& project);

// The KVMakefile of such a project: `configs` configurations, the first named CONFIG and the
// others CONFIG2, CONFIG3, ..., each with a jar of its own name (CONFIG's is JAR).
std::string kvmakefile(const std::string& preverifier, bool library, int configs = 1);

// The JAR and the JAD of configuration `index` (0 for CONFIG) below the project.
std::string configName(int index);
std::string jarPath(int index);
std::string jadPath(int index);

}  // namespace bench::game
