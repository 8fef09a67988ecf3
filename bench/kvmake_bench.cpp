// kvmake_bench: how much time kvmake adds to a MIDlet build on top of the tools it starts,
// measured on a generated game project in the same run.
//
//   kvmake_bench [--runs N] [--quick] [--keep]
//
// The project: 300 Java sources (60 of them .kvp) in five packages, one MIDlet that reaches
// every class, a few resource files, the API jars in lib/ and a KVMakefile with one
// configuration, built in debug form.
//
// 1. The whole build: `kvmake demo`, with qorjp's directory first on PATH.
// 2. The floor: a /bin/sh script with the very commands kvmake runs for that build (cp for each
//    plain source, qorjp for each .kvp, the compiler, the preverifier, printf for the manifest
//    and the JAD, jar), made from the same listing of the project. kvmake's overhead is
//    (build - floor) / build. Since kvmake copies plain sources without starting cp, the
//    overhead over the floor less its cp commands is shown beside it.
// 3. Where the floor's time goes: each of its commands on its own, grouped by step.
//
// The build and the floor are interleaved, best of N runs each, so that drift in the machine's
// load hits both alike. Before any figure is trusted, one run of each must exit 0 and leave a
// JAR with the same entries. The exit status does not depend on the figures.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

namespace fs = std::filesystem;
using bench::Command;
using bench::fileSize;
using bench::findProgram;
using bench::readFile;
using bench::readLines;
using bench::Rng;
using bench::runOnce;
using bench::RunResult;
using bench::section;
using bench::TempDir;
using bench::writeText;

constexpr double OVERHEAD_GOAL_PERCENT = 5.0;  // (build - floor) / build at most this

// ---------------------------------------------------------------------------------------------
// Command line

struct Options {
  int runs = 3;
  int sources = 300;
  bool keep = false;
};

bool setQuick(Options& o, const char*) {
  o.sources = 50;
  o.runs = 1;
  return true;
}
const bench::OptionWord<Options> optionWords[] = {
    {"--runs", true, bench::setCount<Options, &Options::runs, 1, 100>,
     "runs of the build and of the floor, the best counts (default 3)"},
    {"--quick", false, setQuick, "smoke check: 50 sources (10 .kvp), 1 run"},
    {"--keep", false, bench::setKeep<Options>, "keep the temporary directory and print its path"},
};

void printUsage() {
  std::printf("usage: kvmake_bench [options]\n\noptions:\n");
  bench::printOptionHelp(optionWords, 8);
}

// ---------------------------------------------------------------------------------------------
// The build: what the KVMakefile says, kept here too, so that the floor script runs the commands
// that kvmake derives from it.

const char* const CONFIG = "demo";
const char* const JAR = "game.jar";
const char* const MAINCLASS = "com.example.Game";
const char* const COMPILER = "ecj -source 1.3 -target cldc1.1 -nowarn";
const char* const CLDC = "1.1";
const char* const MIDP = "2.0";
const char* const TITLE = "Bench Game";
const char* const VENDOR = "Example Games";
const char* const VERSION = "1.2.0";
const char* const USER_DEFINE = "SOUND";  // defined without a value, so its value is its name

// The boot jars in the order of the KVMakefile; kvmake puts the newest first on class paths.
const char* const BOOTJARS[] = {"cldcapi.jar", "midpapi.jar"};

std::string bootClassPath() {
  std::string path;
  for (std::size_t i = std::size(BOOTJARS); i-- > 0;) {
    if (!path.empty()) path += ':';
    path += std::string("lib/") + BOOTJARS[i];
  }
  return path;
}

// The defines qorjp is handed, newest first: the settings' (cldc, midp, then the user's) come
// before the build's (TARGET, then DEBUG) and every one is pushed in front of the others.
std::vector<std::pair<std::string, std::string>> buildDefines() {
  return {{"DEBUG", "DEBUG"},
          {"TARGET", CONFIG},
          {USER_DEFINE, USER_DEFINE},
          {"TARGET_MIDP", MIDP},
          {"TARGET_CLDC", CLDC}};
}

std::string kvmakefile(const std::string& preverifier) {
  std::string jars;
  for (const char* jar : BOOTJARS) jars += std::string(" jar = ") + jar;
  return std::string("# Generated for the kvmake benchmark: one debug configuration.\n") +
         "midlet {\n  title = \"" + TITLE + "\"\n  vendor = \"" + VENDOR +
         "\"\n  version = " + VERSION + "\n}\n\ncommon {\n  win32_javac = \"" + COMPILER +
         "\"\n  win32_preverify = \"" + preverifier +
         "\"\n  win32_bootclasses = lib\n  bootjars {" + jars + " }\n  mainclass = " + MAINCLASS +
         "\n  cldc = " + CLDC + "\n  midp = " + MIDP +
         "\n  sources = src\n}\n\nconfig = " + CONFIG + " {\n  jar = " + JAR +
         "\n  define { name = " + USER_DEFINE + " }\n}\n";
}

// ---------------------------------------------------------------------------------------------
// The generated project

struct Package {
  const char* name;
  const char* stem;  // class names are the stem and the source's number
};

const Package packages[] = {
    {"com.example", "Part"},       {"com.example.world", "Actor"}, {"com.example.ui", "Panel"},
    {"com.example.logic", "Rule"}, {"com.example.util", "Table"},
};

struct Source {
  std::size_t package;
  std::string name;   // the class name
  bool preprocessed;  // a .kvp file
};

std::string packageDir(std::size_t package) {
  std::string dir = packages[package].name;
  std::replace(dir.begin(), dir.end(), '.', '/');
  return dir;
}

std::string qualified(const Source& s) {
  return std::string(packages[s.package].name) + "." + s.name;
}

// The path below src/ and below kvbuild/src/ where the source is staged.
std::string stagedPath(const Source& s) { return packageDir(s.package) + "/" + s.name + ".java"; }
std::string sourcePath(const Source& s) { return stagedPath(s) + (s.preprocessed ? ".kvp" : ""); }

// Source 0 is the MIDlet; the others go round the packages, and one in five is a .kvp file,
// spread so that every package has its share.
std::vector<Source> listSources(int count) {
  std::vector<Source> list;
  list.push_back({0, "Game", true});
  for (int i = 1; i < count; ++i) {
    std::size_t package = static_cast<std::size_t>(i) % std::size(packages);
    bool kvp = static_cast<std::size_t>(i / 5) % std::size(packages) == package;
    list.push_back({package, packages[package].stem + std::to_string(i), kvp});
  }
  return list;
}

// One method of int arithmetic; in a .kvp file some of them depend on the build's defines.
void appendUpdate(std::string& out, int index, bool kvp, Rng& rng) {
  std::string n = std::to_string(index);
  out += "    public int update" + n + "(int a, int b) {\n";
  out += "        int c = a * " + std::to_string(3 + rng.below(40)) + " + b;\n";
  out += "        int d = (c >> " + std::to_string(1 + rng.below(4)) + ") ^ " +
         std::to_string(rng.below(1000)) + ";\n";
  out += "        if (d > " + std::to_string(500 + rng.below(1000)) + ") {\n";
  out += "            d = d % " + std::to_string(100 + rng.below(900)) + ";\n        }\n";
  out += "        for (int i = 0; i < " + std::to_string(2 + rng.below(10)) + "; i++) {\n";
  out += "            d = d + i * c - " + std::to_string(rng.below(50)) + ";\n        }\n";
  if (kvp && index % 2 == 0) {
    out += "//#ifdef " + std::string(USER_DEFINE) +
           "\n        frames += " + std::to_string(1 + rng.below(9)) +
           ";\n//#else\n        frames -= 1;\n//#endif\n";
  } else if (kvp) {
    out +=
        "        #ifdef RELEASE\n        d = d & 255;\n        #else\n        d = d & 1023;\n"
        "        #endif\n";
  }
  out += "        frames += d & 255;\n        return d + x - y;\n    }\n\n";
}

// A class with fields, a constructor, int arithmetic and String concatenation, whose run()
// calls into the class listed before it, in another package.
std::string classSource(const std::vector<Source>& list, std::size_t index, Rng& rng) {
  const Source& s = list[index];
  const int updates = 6 + static_cast<int>(rng.below(6));
  std::string out = std::string("package ") + packages[s.package].name + ";\n\n";
  out += "/** " + s.name + ": one object of the game, stepped once per frame. */\n";
  out += "public class " + s.name + " {\n";
  out += "    public static final String NAME = \"" + s.name + "\";\n";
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
  for (int i = 0; i < updates; ++i) appendUpdate(out, i, s.preprocessed, rng);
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
  if (index > 1) out += "        total += " + qualified(list[index - 1]) + ".run(seed + 1);\n";
  out += "        return total;\n    }\n}\n";
  return out;
}

// The MIDlet: it calls every other class, since the compiler is given only this one and finds
// the rest through the source path.
std::string gameSource(const std::vector<Source>& list) {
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
  for (std::size_t i = 1; i < list.size(); ++i)
    out += "        total += " + qualified(list[i]) + ".run(seed);\n";
  out += "        return total;\n    }\n}\n";
  return out;
}

struct ProjectStats {
  long long sourceLines = 0;
  long long sourceBytes = 0;
  int kvp = 0;
  int resources = 0;
  long long resourceBytes = 0;
};

// Resource files of made-up bytes, one of them in a subdirectory as level data would be.
const std::pair<const char*, unsigned> resourceFiles[] = {
    {"title.png", 6000},         {"font.png", 2500},          {"strings.txt", 1200},
    {"levels/level1.dat", 4000}, {"levels/level2.dat", 4000},
};

bool writeResources(const std::string& root, ProjectStats& stats) {
  Rng rng(7);
  for (const auto& [name, size] : resourceFiles) {
    std::string path = root + "/res/" + name;
    fs::create_directories(fs::path(path).parent_path());
    std::string bytes;
    for (unsigned i = 0; i < size; ++i) bytes += static_cast<char>(rng.below(256));
    if (!writeText(path, bytes)) return false;
    ++stats.resources;
    stats.resourceBytes += size;
  }
  return true;
}

// Writes the project under `root`; returns false after printing what failed.
bool writeProject(const std::string& root, const std::vector<Source>& list,
                  const std::string& preverifier, ProjectStats& stats) {
  std::error_code ec;
  for (std::size_t p = 0; p < std::size(packages); ++p)
    fs::create_directories(root + "/src/" + packageDir(p), ec);
  fs::create_directories(root + "/lib", ec);
  Rng rng(20240611);
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string text = i == 0 ? gameSource(list) : classSource(list, i, rng);
    if (!writeText(root + "/src/" + sourcePath(list[i]), text)) {
      std::printf("cannot write %s\n", sourcePath(list[i]).c_str());
      return false;
    }
    stats.sourceLines += std::count(text.begin(), text.end(), '\n');
    stats.sourceBytes += static_cast<long long>(text.size());
    stats.kvp += list[i].preprocessed ? 1 : 0;
  }
  const char* const jars[] = {KV_CLDCAPI_JAR, KV_MIDPAPI_JAR};
  for (const char* jar : jars) {
    fs::copy_file(jar, root + "/lib/" + fs::path(jar).filename().string(),
                  fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::printf("cannot copy %s: %s\n", jar, ec.message().c_str());
      return false;
    }
  }
  if (!writeResources(root, stats) || !writeText(root + "/KVMakefile", kvmakefile(preverifier))) {
    std::printf("cannot write the project's files\n");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The floor script

enum Step { CLEAN, COPY, PREPROCESS, COMPILE, PREVERIFY, MANIFEST, ARCHIVE, DESCRIPTOR, STEPS };

const char* const stepNames[STEPS] = {"clean",       "copy",     "qorjp", "compiler",
                                      "preverifier", "manifest", "jar",   "JAD"};

struct FloorCommand {
  Step step;
  std::string line;
};

std::string shellQuote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string midletHead() {
  std::string title = TITLE, mainclass = MAINCLASS;
  return " " + shellQuote("MIDlet-1: " + title + ", , " + mainclass) + " " +
         shellQuote("MIDlet-Name: " + title) + " " +
         shellQuote(std::string("MIDlet-Vendor: ") + VENDOR) + " " +
         shellQuote(std::string("MIDlet-Version: ") + VERSION);
}

std::string profileLines() {
  return " " + shellQuote(std::string("MicroEdition-Configuration: CLDC-") + CLDC) + " " +
         shellQuote(std::string("MicroEdition-Profile: MIDP-") + MIDP);
}

std::string qorjpLine(const Source& s) {
  std::string line = "qorjp src/" + sourcePath(s) + " -o kvbuild/src/" + stagedPath(s);
  for (const auto& [name, value] : buildDefines()) line += " -s " + name + " " + value;
  return line;
}

// The commands of one build, in kvmake's order. The compiler, the preverifier and jar end the
// script when they fail, as they end kvmake's build.
std::vector<FloorCommand> floorCommands(const std::vector<Source>& list,
                                        const std::string& preverifier) {
  std::vector<FloorCommand> cmds;
  std::string dirs = "mkdir -p kvbuild/build kvbuild/preverify deploy/" + std::string(CONFIG);
  for (std::size_t p = 0; p < std::size(packages); ++p) dirs += " kvbuild/src/" + packageDir(p);
  cmds.push_back({CLEAN, "rm -fr kvbuild"});
  cmds.push_back({CLEAN, dirs});
  for (const Source& s : list) {
    if (s.preprocessed)
      cmds.push_back({PREPROCESS, qorjpLine(s)});
    else
      cmds.push_back({COPY, "cp src/" + sourcePath(s) + " kvbuild/src/" + sourcePath(s)});
  }
  std::string mainFile = MAINCLASS;
  std::replace(mainFile.begin(), mainFile.end(), '.', '/');
  cmds.push_back({COMPILE, std::string(COMPILER) + " -bootclasspath " + bootClassPath() +
                               " -g:source,lines,vars -sourcepath kvbuild/src -classpath "
                               "kvbuild/src  -d kvbuild/build kvbuild/src/" +
                               mainFile + ".java || exit 1"});
  cmds.push_back({PREVERIFY, preverifier + " -d kvbuild/preverify -classpath " + bootClassPath() +
                                 " kvbuild/build || exit 1"});
  cmds.push_back(
      {MANIFEST, "printf '%s\\n'" + midletHead() + profileLines() + " > kvbuild/MANIFEST.MF"});
  std::string jar = "deploy/" + std::string(CONFIG) + "/" + JAR;
  cmds.push_back({ARCHIVE, "jar cfm " + jar +
                               " kvbuild/MANIFEST.MF -C kvbuild/preverify . -C res . || exit 1"});
  std::string jad = jar;
  jad.back() = 'd';
  cmds.push_back({DESCRIPTOR, "printf '%s\\n'" + midletHead() + " " +
                                  shellQuote(std::string("MIDlet-Jar-URL: ") + JAR) +
                                  " \"MIDlet-Jar-Size: $(wc -c < " + jar + ")\"" + profileLines() +
                                  " > " + jad});
  return cmds;
}

std::string floorScript(const std::vector<FloorCommand>& cmds) {
  std::string text = "# The commands that `kvmake demo` runs on this project, without kvmake.\n";
  for (const FloorCommand& c : cmds) text += c.line + "\n";
  return text;
}

// ---------------------------------------------------------------------------------------------
// Report

struct Tools {
  std::string kvmake, qorjp, preverifier, sh, jar, compiler;
};

// The last lines of a log, for a run that failed.
void printTail(const std::string& path) {
  std::vector<std::string> lines = readLines(path);
  std::size_t from = lines.size() > 12 ? lines.size() - 12 : 0;
  std::printf("   last lines of its output (%s):\n", path.c_str());
  for (std::size_t i = from; i < lines.size(); ++i) std::printf("   | %s\n", lines[i].c_str());
}

struct Contender {
  const char* label;
  Command cmd;
};

long countClasses(const std::vector<std::string>& entries) {
  return std::count_if(entries.begin(), entries.end(), [](const std::string& e) {
    return e.size() > 6 && e.compare(e.size() - 6, 6, ".class") == 0;
  });
}

struct CheckResult {
  bool ok = false;
  std::vector<std::string> entries;  // the JAR's entries, sorted
  std::string manifest, jad;
};

// One run of `c` that must exit 0 and leave a JAR; takes what it left for comparing.
CheckResult checkRun(const Contender& c, const Tools& tools, const std::string& project,
                     const TempDir& tmp) {
  CheckResult res;
  std::string jar = project + "/deploy/" + CONFIG + "/" + JAR;
  std::string jad = jar;
  jad.back() = 'd';
  // What the other one left must not pass for this one's work.
  fs::remove(jar);
  fs::remove(jad);
  RunResult r = runOnce(c.cmd);
  std::printf("%-14s exit %d in %.3f s", c.label, r.exitStatus, r.seconds);
  if (r.exitStatus != 0 || fileSize(jar) < 0) {
    std::printf(", %s\n", r.exitStatus != 0 ? "FAILED" : "NO JAR");
    printTail(c.cmd.stdoutPath);
    return res;
  }
  Command list = bench::loggedCommand({tools.jar, "tf", jar}, project, tmp.file("entries"));
  if (runOnce(list).exitStatus != 0) {
    std::printf(", jar tf FAILED on its JAR\n");
    return res;
  }
  res.entries = readLines(list.stdoutPath);
  std::sort(res.entries.begin(), res.entries.end());
  long classes = countClasses(res.entries);
  std::printf(", JAR of %lld bytes, %zu entries, %ld classes\n", fileSize(jar), res.entries.size(),
              classes);
  res.manifest = readFile(project + "/kvbuild/MANIFEST.MF");
  res.jad = readFile(jad);
  res.ok = true;
  return res;
}

// Both must succeed with the same entries, or the times compare different work.
bool checkBoth(const Contender& build, const Contender& floor, const Tools& tools,
               const std::string& project, const TempDir& tmp, std::size_t sources) {
  section("Check");
  CheckResult a = checkRun(build, tools, project, tmp);
  CheckResult b = checkRun(floor, tools, project, tmp);
  if (!a.ok || !b.ok) return false;
  bool same = a.entries == b.entries;
  std::printf("JAR entry lists: %s\n", same ? "the same" : "DIFFERENT");
  std::printf("manifest: %s; JAD: %s\n", a.manifest == b.manifest ? "the same" : "DIFFERENT",
              a.jad == b.jad ? "the same" : "DIFFERENT");
  long classes = countClasses(a.entries);
  if (static_cast<std::size_t>(classes) != sources)
    std::printf("WARNING: %ld classes for %zu sources: the compiler did not reach them all\n",
                classes, sources);
  return same;
}

struct Timing {
  std::vector<double> seconds;
  int failedStatus = 0;  // exit status of the first failed run, 0 when all succeeded
  double best() const { return *std::min_element(seconds.begin(), seconds.end()); }
  double worst() const { return *std::max_element(seconds.begin(), seconds.end()); }
};

struct BuildTimes {
  double build = 0;  // kvmake's best, 0 when a run failed
  double floor = 0;  // the floor script's best
};

BuildTimes runWholeBuilds(const Contender& build, const Contender& floor, int runs) {
  section("Whole build");
  Timing a, b;
  for (int i = 0; i < runs && a.failedStatus == 0 && b.failedStatus == 0; ++i) {
    for (auto [c, t] : {std::pair{&build, &a}, std::pair{&floor, &b}}) {
      RunResult r = runOnce(c->cmd);
      if (r.exitStatus != 0) t->failedStatus = r.exitStatus;
      t->seconds.push_back(r.seconds);
    }
  }
  if (a.failedStatus != 0 || b.failedStatus != 0) {
    std::printf("FAILED: kvmake exit %d, floor exit %d\n", a.failedStatus, b.failedStatus);
    return {};
  }
  std::printf("interleaved, %d runs each\n\n", runs);
  std::printf("%-22s %9s %9s\n", "", "best s", "worst s");
  std::printf("%-22s %9.3f %9.3f\n", "kvmake demo", a.best(), a.worst());
  std::printf("%-22s %9.3f %9.3f\n", "floor (sh script)", b.best(), b.worst());
  std::printf("%-22s %9.3f\n\n", "difference", a.best() - b.best());
  bench::printPercentGoal("kvmake overhead", (a.best() - b.best()) / a.best() * 100.0,
                          OVERHEAD_GOAL_PERCENT);
  return {a.best(), b.best()};
}

// Best of `runs` runs of `script` by /bin/sh in the project, or -1 when a run failed.
double timeScript(const std::string& script, const Tools& tools, const std::string& project,
                  const TempDir& tmp, int runs) {
  double best = -1;
  for (int i = 0; i < runs; ++i) {
    RunResult r =
        runOnce(bench::loggedCommand({tools.sh, script}, project, tmp.file("script.log")));
    if (r.exitStatus != 0) return -1;
    best = best < 0 ? r.seconds : std::min(best, r.seconds);
  }
  return best;
}

// The floor starts a cp for every plain source, where kvmake copies them itself; what the rest
// of the floor costs is kvmake's fairer yardstick, so it is shown beside the goal.
void printWithoutCopies(const std::vector<FloorCommand>& cmds, const Tools& tools,
                        const std::string& project, const TempDir& tmp, int runs,
                        const BuildTimes& times) {
  std::string script;
  int copies = 0;
  for (const FloorCommand& c : cmds) {
    if (c.step != COPY) continue;
    script += c.line + "\n";
    ++copies;
  }
  writeText(tmp.file("copies.sh"), script);
  double seconds = timeScript(tmp.file("copies.sh"), tools, project, tmp, runs);
  if (seconds < 0) {
    std::printf("\nthe floor's copies alone FAILED\n");
    return;
  }
  double rest = times.floor - seconds;
  std::printf("\nthe floor's %d cp commands, in a script of their own: %.3f s\n", copies, seconds);
  std::printf("the floor without them: %.3f s; kvmake's overhead over that: %.2f %%\n", rest,
              (times.build - rest) / times.build * 100.0);
}

// Each command of the floor on its own through /bin/sh; per step, the best pass counts.
void runSteps(const std::vector<FloorCommand>& cmds, const Tools& tools, const std::string& project,
              const TempDir& tmp, int runs, double floorSeconds) {
  section("Where the floor's time goes");
  std::vector<double> best(STEPS, 0);
  std::vector<int> count(STEPS, 0);
  for (const FloorCommand& c : cmds) ++count[c.step];
  for (int pass = 0; pass < runs; ++pass) {
    std::vector<double> sum(STEPS, 0);
    for (const FloorCommand& c : cmds) {
      RunResult r =
          runOnce(bench::loggedCommand({tools.sh, "-c", c.line}, project, tmp.file("step.log")));
      if (r.exitStatus != 0) {
        std::printf("FAILED with exit %d: %s\n", r.exitStatus, c.line.c_str());
        printTail(tmp.file("step.log"));
        return;
      }
      sum[c.step] += r.seconds;
    }
    for (int s = 0; s < STEPS; ++s) best[s] = pass == 0 ? sum[s] : std::min(best[s], sum[s]);
  }
  std::printf(
      "each command started alone by /bin/sh -c (one more process each than in the "
      "script); per step the best of %d passes\n\n",
      runs);
  std::printf("%-12s %8s %9s %9s\n", "step", "commands", "best s", "of floor");
  double total = 0;
  for (int s = 0; s < STEPS; ++s) {
    total += best[s];
    std::printf("%-12s %8d %9.3f %8.1f %%\n", stepNames[s], count[s], best[s],
                best[s] / floorSeconds * 100.0);
  }
  std::printf("%-12s %8zu %9.3f %8.1f %%   (the floor in one script: %.3f s)\n", "all steps",
              cmds.size(), total, total / floorSeconds * 100.0, floorSeconds);
  double java = best[COMPILE] + best[PREVERIFY] + best[ARCHIVE];
  std::printf("\ncompiler, preverifier and jar together: %.3f s, %.1f %% of the floor\n", java,
              java / floorSeconds * 100.0);
}

// Every tool the build needs, or false after saying which is missing.
bool findTools(Tools& t) {
  t.sh = "/bin/sh";
  t.jar = findProgram("jar");
  t.compiler = findProgram("ecj");
  const std::pair<const char*, std::string> needed[] = {
      {KV_KVMAKE_PATH, t.kvmake},         {KV_QORJP_PATH, t.qorjp},
      {KV_PREVERIFY_PATH, t.preverifier}, {KV_CLDCAPI_JAR, KV_CLDCAPI_JAR},
      {KV_MIDPAPI_JAR, KV_MIDPAPI_JAR},   {"jar on PATH", t.jar},
      {"ecj on PATH", t.compiler}};
  bool ok = true;
  for (const auto& [what, path] : needed) {
    if (path.empty() || access(path.c_str(), R_OK) != 0) {
      std::printf("missing: %s (build it, or run scripts/setup)\n", what);
      ok = false;
    }
  }
  return ok;
}

void printTools(const Tools& t) {
  std::printf("kvmake:      %s\n", t.kvmake.c_str());
  std::printf("qorjp:       %s (its directory first on PATH)\n", t.qorjp.c_str());
  std::printf("compiler:    %s (%s)\n", COMPILER, t.compiler.c_str());
  std::printf("preverifier: %s\n", t.preverifier.c_str());
  std::printf("jar:         %s\n", t.jar.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Flushed line by line, so that a long run shows its progress as it goes, also into a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Options opts;
  if (!bench::parseOptions(argc, argv, optionWords, opts)) {
    printUsage();
    return 2;
  }
  std::printf("kvmake benchmark (times are wall clock, monotonic)\n");
  Tools tools;
  tools.kvmake = fs::absolute(KV_KVMAKE_PATH).lexically_normal().string();
  tools.qorjp = fs::absolute(KV_QORJP_PATH).lexically_normal().string();
  tools.preverifier = fs::absolute(KV_PREVERIFY_PATH).lexically_normal().string();
  // kvmake starts qorjp by its bare name: the one this tree built must be the one found.
  const char* path = std::getenv("PATH");
  std::string searchPath = fs::path(tools.qorjp).parent_path().string() + ":" +
                           (path != nullptr ? path : "/usr/bin:/bin");
  setenv("PATH", searchPath.c_str(), 1);
  if (!findTools(tools)) return 0;
  printTools(tools);

  TempDir tmp("kvmake-bench", opts.keep);
  if (!tmp.ok()) {
    std::printf("cannot create a temporary directory\n");
    return 0;
  }
  const std::string project = tmp.file("project");
  const std::vector<Source> list = listSources(opts.sources);
  ProjectStats stats;
  if (!writeProject(project, list, tools.preverifier, stats)) return 0;
  const std::vector<FloorCommand> cmds = floorCommands(list, tools.preverifier);
  writeText(tmp.file("floor.sh"), floorScript(cmds));

  section("Project");
  std::printf(
      "%zu sources (%d .kvp) in %zu packages, %lld lines, %.1f KiB; %d resource files, "
      "%.1f KiB\n",
      list.size(), stats.kvp, std::size(packages), stats.sourceLines,
      static_cast<double>(stats.sourceBytes) / 1024.0, stats.resources,
      static_cast<double>(stats.resourceBytes) / 1024.0);
  std::printf("floor script: %zu commands\n", cmds.size());

  Contender build{"kvmake demo",
                  bench::loggedCommand({tools.kvmake, CONFIG}, project, tmp.file("kvmake.log"))};
  Contender floor{"floor script", bench::loggedCommand({tools.sh, tmp.file("floor.sh")}, project,
                                                       tmp.file("floor.log"))};
  if (!checkBoth(build, floor, tools, project, tmp, list.size())) {
    std::printf("\nnot measured: the two builds must both succeed with the same JAR entries\n");
    return 0;
  }
  BuildTimes times = runWholeBuilds(build, floor, opts.runs);
  if (times.build <= 0) return 0;
  printWithoutCopies(cmds, tools, project, tmp, opts.runs, times);
  runSteps(cmds, tools, project, tmp, opts.runs, times.floor);
  return 0;
}
