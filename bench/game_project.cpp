/*
 * Generates a benchmark game project on disk: Java sources spread over five packages, resource
 * files, copies of the API jars, a KVMakefile and, when asked, a fixed-point library jar compiled
 * from embedded source. listSources decides each source's package, class name and whether it is a
 * .kvp file, and the path helpers and source generators all read that one list. writeProject
 * drives the run in order: directories, sources, API jars into lib/, resources, KVMakefile, then
 * the library, adding counts and sizes into the Project it is given. The config helpers turn a
 * configuration index into the names the KVMakefile and a benchmark share.
 */
#include "game_project.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "bench_util.h"

namespace bench::game {

namespace fs = std::filesystem;

namespace {

// A Source's package field indexes the packages table, so the table's order fixes which package,
// and which class-name stem, each source gets.
struct Package {
  const char* name;
  const char* stem;  // class names are the stem and the source's number
};

const Package packages[] = {
    {"com.example", "Piece"},      {"com.example.world", "Actor"}, {"com.example.ui", "Panel"},
    {"com.example.logic", "Rule"}, {"com.example.util", "Table"},
};

// Gives the name used for cross-package calls, e.g. a source in package 1 named Actor6 gives
// com.example.world.Actor6.
std::string qualified(const Source& s) {
  return std::string(packages[s.package].name) + "." + s.name;
}

// One method of int arithmetic; in a .kvp file some of them depend on the build's defines.
void appendUpdate(std::string& out, int index, bool kvp, bool library, Rng& rng) {
  // The emitted method is named update<index> and writes the frames field and reads x and y, so it
  // only compiles inside the class classSource builds around it.
  std::string n = std::to_string(index);
  out += "    public int update" + n + "(int a, int b) {\n";
  out += "        int c = a * " + std::to_string(3 + rng.below(40)) + " + b;\n";
  out += "        int d = (c >> " + std::to_string(1 + rng.below(4)) + ") ^ " +
         std::to_string(rng.below(1000)) + ";\n";
  out += "        if (d > " + std::to_string(500 + rng.below(1000)) + ") {\n";
  out += "            d = d % " + std::to_string(100 + rng.below(900)) + ";\n        }\n";
  out += "        for (int i = 0; i < " + std::to_string(2 + rng.below(10)) + "; i++) {\n";
  out += "            d = d + i * c - " + std::to_string(rng.below(50)) + ";\n        }\n";
  // In a .kvp file, even-numbered methods get a //#ifdef on the user define and odd ones an
  // indented #ifdef RELEASE block, so both directive spellings appear in the preprocessed sources.
  if (kvp && index % 2 == 0) {
    out += "//#ifdef " + std::string(USER_DEFINE) +
           "\n        frames += " + std::to_string(1 + rng.below(9)) +
           ";\n//#else\n        frames -= 1;\n//#endif\n";
  } else if (kvp) {
    out +=
        "        #ifdef RELEASE\n        d = d & 255;\n        #else\n        d = d & 1023;\n"
        "        #endif\n";
  }
  // Only update0 of a class chosen for the library calls Fixed.mul, so each such class references
  // the library exactly once.
  if (library && index == 0) out += "        d = org.example.fixed.Fixed.mul(d, c);\n";
  out += "        frames += d & 255;\n        return d + x - y;\n    }\n\n";
}

// A class with fields, a constructor, int arithmetic and String concatenation, whose run()
// calls into the class listed before it, in another package.
std::string classSource(const std::vector<Source>& list, std::size_t index, bool library,
                        Rng& rng) {
  const Source& s = list[index];
  // The method count is drawn once and reused by the loop that emits the methods and the loop that
  // emits the calls in run(), so every updateN that run() calls exists.
  const int updates = 6 + static_cast<int>(rng.below(6));
  // The MIDlet at position 0 never comes through here, so the first class that uses the library is
  // the one at position 7.
  const bool usesLibrary = library && index % 7 == 0;
  std::string out = std::string("package ") + packages[s.package].name + ";\n\n";
  out += "/** " + s.name + ": one object of the game, stepped once per frame. */\n";
  out += "public class " + s.name + " {\n";
  out += "    public static final String NAME = \"" + s.name + "\";\n";
  // Only .kvp sources carry the $TARGET$ placeholder and the DEBUG-switched TRACE flag; describe()
  // and run() below add their matching uses under the same test.
  if (s.preprocessed) {
    out +=
        "    public static final String TARGET = \"$TARGET$\";\n"
        "//#ifdef DEBUG\n    private static final boolean TRACE = true;\n"
        "//#else\n    private static final boolean TRACE = false;\n//#endif\n";
  }
  out +=
      "    private int x;\n    private int y;\n    private int speed;\n    private int frames;\n"
      "    private String label;\n\n";
  out += "    public " + s.name +
         "(int start) {\n        x = start % 176;\n"
         "        y = (start * 7) % 208;\n        speed = (start & 7) + 1;\n"
         "        label = NAME + \"#\" + start;\n    }\n\n";
  for (int i = 0; i < updates; ++i) appendUpdate(out, i, s.preprocessed, usesLibrary, rng);
  out += "    public String describe() {\n        return label + \"" +
         (s.preprocessed ? std::string(" on $TARGET$") : std::string()) +
         " at \" + x + \",\" + y + \" after \" + frames + \" frames\";\n    }\n\n";
  out += "    public static int run(int seed) {\n        " + s.name + " o = new " + s.name +
         "(seed);\n        int total = 0;\n";
  for (int i = 0; i < updates; ++i)
    out += "        total += o.update" + std::to_string(i) + "(seed, " + std::to_string(i) + ");\n";
  out += "        total += o.describe().length();\n";
  if (s.preprocessed)
    out += "        if (TRACE) {\n            System.out.println(o.describe());\n        }\n";
  // Each class from position 2 on calls the run() of the class just before it, and position 1 ends
  // the chain because position 0 is the MIDlet.
  if (index > 1) out += "        total += " + qualified(list[index - 1]) + ".run(seed + 1);\n";
  out += "        return total;\n    }\n}\n";
  return out;
}

// The MIDlet: it calls every other class, since the compiler is given only this one and finds
// the rest through the source path.
std::string gameSource(const std::vector<Source>& list) {
  // The MIDlet always contains $TARGET$ and //#ifdef DEBUG, matching listSources, which marks
  // source 0 as preprocessed.
  std::string out =
      "package com.example;\n\nimport javax.microedition.midlet.MIDlet;\n\n"
      "/** The suite's MIDlet: steps every part of the game once. */\n"
      "public class Game extends MIDlet {\n    static final String TARGET = \"$TARGET$\";\n"
      "//#ifdef DEBUG\n    static final boolean TRACE = true;\n//#else\n"
      "    static final boolean TRACE = false;\n//#endif\n\n"
      "    protected void startApp() {\n        int total = runAll(1);\n"
      "        if (TRACE) {\n            System.out.println(\"$TARGET$ build: \" + total);\n"
      "        }\n    }\n\n    protected void pauseApp() {\n    }\n\n"
      "    protected void destroyApp(boolean unconditional) {\n    }\n\n"
      "    static int runAll(int seed) {\n        int total = 0;\n";
  // Starts at 1 so the MIDlet does not call itself.
  for (std::size_t i = 1; i < list.size(); ++i)
    out += "        total += " + qualified(list[i]) + ".run(seed);\n";
  out += "        return total;\n    }\n}\n";
  return out;
}

// The studio's fixed-point library, built as a library project of its own would be.
const char* const LIBRARY_SOURCE = R"(package org.example.fixed;

/** 16.16 fixed-point arithmetic for phones without floating point. */
public final class Fixed {
    public static final int ONE = 1 << 16;

    private Fixed() {
    }

    public static int mul(int a, int b) {
        return (int) (((long) a * (long) b) >> 16);
    }

    public static int div(int a, int b) {
        return b == 0 ? 0 : (int) (((long) a << 16) / b);
    }

    public static int sqrt(int a) {
        int r = a;
        for (int i = 0; i < 16 && r > 0; i++) {
            r = (r + div(a, r)) >> 1;
        }
        return r;
    }
}
)";

// Compiles LIBRARY_SOURCE from lib-src into lib-build, then packs lib-build's contents at the jar
// root as LIBRARY_JAR; both commands run in root and append to one log, which is printed when a
// step fails. The jar goes into lib/, which writeProject creates before calling this.
bool buildLibrary(const std::string& root, const ProjectTools& tools) {
  std::error_code ec;
  // Errors here land in ec and are not checked; a directory that could not be made shows up as
  // writeText failing.
  fs::create_directories(root + "/lib-src/org/example/fixed", ec);
  fs::create_directories(root + "/lib-build", ec);
  if (!writeText(root + "/lib-src/org/example/fixed/Fixed.java", LIBRARY_SOURCE)) return false;
  const std::string log = root + "/lib-build.log";
  const Command steps[] = {
      loggedCommand({tools.ecj, "-source", "1.3", "-target", "cldc1.1", "-nowarn", "-bootclasspath",
                     tools.cldcJar, "-d", "lib-build", "lib-src"},
                    root, log),
      loggedCommand({tools.jar, "cf", LIBRARY_JAR, "-C", "lib-build", "."}, root, log),
  };
  for (const Command& c : steps) {
    // Stops at the first nonzero exit, so jar never runs after a failed compile.
    if (runOnce(c).exitStatus != 0) {
      std::printf("cannot build the library: %s failed:\n%s", c.argv[0].c_str(),
                  readFile(log).c_str());
      return false;
    }
  }
  return true;
}

// Resource files of made-up bytes, one of them in a subdirectory as level data would be.
const std::pair<const char*, unsigned> resourceFiles[] = {
    {"title.png", 6000},         {"font.png", 2500},          {"strings.txt", 1200},
    {"levels/level1.dat", 4000}, {"levels/level2.dat", 4000},
};

bool writeResources(const std::string& root, Project& project) {
  // A separate generator with its own constant seed, so the resource bytes do not depend on how
  // many draws the sources used.
  Rng rng(7);
  for (const auto& [name, size] : resourceFiles) {
    std::string path = root + "/res/" + name;
    // Creates the parent of each file, so levels/level1.dat gets its levels directory.
    fs::create_directories(fs::path(path).parent_path());
    std::string bytes;
    for (unsigned i = 0; i < size; ++i) bytes += static_cast<char>(rng.below(256));
    if (!writeText(path, bytes)) return false;
    ++project.resources;
    project.resourceBytes += size;
  }
  return true;
}

}  // namespace

std::string bootClassPath() {
  std::string path;
  // Walks BOOTJARS from last to first, giving lib/midpapi.jar:lib/cldcapi.jar; the i-- > 0 test
  // also ends cleanly on an empty array.
  for (std::size_t i = std::size(BOOTJARS); i-- > 0;) {
    if (!path.empty()) path += ':';
    path += std::string("lib/") + BOOTJARS[i];
  }
  return path;
}

// TARGET maps to the configuration name, and the user define maps to its own name, as a define
// without a value does.
std::vector<std::pair<std::string, std::string>> buildDefines() {
  return {{"DEBUG", "DEBUG"},
          {"TARGET", CONFIG},
          {USER_DEFINE, USER_DEFINE},
          {"TARGET_MIDP", MIDP},
          {"TARGET_CLDC", CLDC}};
}

std::size_t packageCount() { return std::size(packages); }

// For example, package 2 gives com/example/ui.
std::string packageDir(std::size_t package) {
  std::string dir = packages[package].name;
  std::replace(dir.begin(), dir.end(), '.', '/');
  return dir;
}

std::string stagedPath(const Source& s) { return packageDir(s.package) + "/" + s.name + ".java"; }
// A preprocessed Actor6 gives com/example/world/Actor6.java.kvp, while its staged path drops the
// .kvp.
std::string sourcePath(const Source& s) { return stagedPath(s) + (s.preprocessed ? ".kvp" : ""); }

std::vector<Source> listSources(int count) {
  std::vector<Source> list;
  // The MIDlet counts toward count and is always preprocessed in package 0, so count 1 yields only
  // Game.
  list.push_back({0, "Game", true});
  for (int i = 1; i < count; ++i) {
    std::size_t package = static_cast<std::size_t>(i) % std::size(packages);
    // Within each run of five consecutive indexes exactly one has i % 5 equal to (i / 5) % 5: i =
    // 6 gives package 1 against 1, so Actor6 is a .kvp file, while i = 7 gives 2 against 1 and is
    // not.
    bool kvp = static_cast<std::size_t>(i / 5) % std::size(packages) == package;
    list.push_back({package, packages[package].stem + std::to_string(i), kvp});
  }
  return list;
}

std::string configName(int index) {
  // Index 0 gives demo, index 1 gives demo2.
  return index == 0 ? std::string(CONFIG) : CONFIG + std::to_string(index + 1);
}

std::string jarPath(int index) {
  const std::string name = configName(index);
  // Index 0 gives deploy/demo/game.jar, index 2 gives deploy/demo3/demo3.jar.
  return "deploy/" + name + "/" + (index == 0 ? std::string(JAR) : name + ".jar");
}

std::string jadPath(int index) {
  std::string jad = jarPath(index);
  // Turns the final r of .jar into d, so deploy/demo/game.jar becomes deploy/demo/game.jad; this
  // depends on every jar path ending in .jar.
  jad.back() = 'd';
  return jad;
}

std::string kvmakefile(const std::string& preverifier, bool library, int configs) {
  std::string jars;
  // Produces " jar = cldcapi.jar jar = midpapi.jar" in BOOTJARS order, the reverse of
  // bootClassPath.
  for (const char* jar : BOOTJARS) jars += std::string(" jar = ") + jar;
  std::string text =
      std::string("# Generated for the build benchmarks: debug configurations of one game.\n") +
      "midlet {\n  title = \"" + TITLE + "\"\n  vendor = \"" + VENDOR +
      "\"\n  version = " + VERSION + "\n}\n\ncommon {\n  win32_javac = \"" + COMPILER +
      "\"\n  win32_preverify = \"" + preverifier + "\"\n  win32_bootclasses = lib\n  bootjars {" +
      jars + " }\n  mainclass = " + MAINCLASS + "\n  cldc = " + CLDC + "\n  midp = " + MIDP +
      "\n  sources = src\n" +
      (library ? std::string("  libraries { jar = ") + LIBRARY_JAR + " }\n" : std::string()) +
      "}\n";
  for (int i = 0; i < configs; ++i) {
    // Keeps only the file name of jarPath, so configuration 0 lists game.jar and configuration 1
    // lists demo2.jar.
    const std::string jar = fs::path(jarPath(i)).filename().string();
    text += "\nconfig = " + configName(i) + " {\n  jar = " + jar +
            "\n  define { name = " + USER_DEFINE + " }\n}\n";
  }
  return text;
}

bool writeProject(const std::string& root, int count, bool library, const ProjectTools& tools,
                  Project& project) {
  // The full list is stored first because classSource reads the entry before the one it writes and
  // gameSource reads them all.
  project.sources = listSources(count);
  project.library = library;
  std::error_code ec;
  for (std::size_t p = 0; p < std::size(packages); ++p)
    fs::create_directories(root + "/src/" + packageDir(p), ec);
  fs::create_directories(root + "/lib", ec);
  // One constant seed with classes drawn in list order; the library flag consumes no draws, so it
  // changes only the library lines.
  Rng rng(20240611);
  const std::vector<Source>& list = project.sources;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string text = i == 0 ? gameSource(list) : classSource(list, i, library, rng);
    if (!writeText(root + "/src/" + sourcePath(list[i]), text)) {
      std::printf("cannot write %s\n", sourcePath(list[i]).c_str());
      return false;
    }
    // Lines are counted as newline characters.
    project.sourceLines += std::count(text.begin(), text.end(), '\n');
    project.sourceBytes += static_cast<long long>(text.size());
    project.kvp += list[i].preprocessed ? 1 : 0;
  }
  // Copies the CLDC and MIDP jars into lib/ under their own file names, replacing earlier copies;
  // unlike the directory errors, a copy error stops the run.
  for (const std::string& jar : {tools.cldcJar, tools.midpJar}) {
    fs::copy_file(jar, root + "/lib/" + fs::path(jar).filename().string(),
                  fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::printf("cannot copy %s: %s\n", jar.c_str(), ec.message().c_str());
      return false;
    }
  }
  if (!writeResources(root, project) ||
      !writeText(root + "/KVMakefile", kvmakefile(tools.preverifier, library))) {
    std::printf("cannot write the project's files\n");
    return false;
  }
  // The library is built last and only when asked; its result becomes the return value.
  return !library || buildLibrary(root, tools);
}

}  // namespace bench::game
