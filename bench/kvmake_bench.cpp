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
// 2. The floor: a /bin/sh script that does what kvmake must do for that build and nothing more:
//    qorjp for each .kvp (with its line map), one cp for all plain sources (kvmake copies them
//    itself, starting no process for them), the compiler, the preverifier, printf for the
//    manifest and the JAD, jar; made from the same listing of the project. kvmake's overhead
//    is (build - floor) / build.
// 3. Where the floor's time goes: each of its commands on its own, grouped by step.
//
// The build and the floor are interleaved, best of N runs each, so that drift in the machine's
// load hits both alike; wall clock and CPU time (user + system of every process they waited
// for). Before any figure is trusted, one run of each must exit 0 and leave the same JAR, entry
// by entry and byte by byte. The exit status does not depend on the figures.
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
#include "game_project.h"
#include "jar_contents.h"

namespace {

namespace fs = std::filesystem;
using bench::Command;
using bench::fileSize;
using bench::findProgram;
using bench::readLines;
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

using bench::game::bootClassPath;
using bench::game::buildDefines;
using bench::game::CLDC;
using bench::game::COMPILER;
using bench::game::CONFIG;
using bench::game::JAR;
using bench::game::MAINCLASS;
using bench::game::MIDP;
using bench::game::packageDir;
using bench::game::Source;
using bench::game::sourcePath;
using bench::game::stagedPath;
using bench::game::TITLE;
using bench::game::VENDOR;
using bench::game::VERSION;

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

// kvmake hands every .kvp file a line map of its own, numbered in the order it stages them.
std::string qorjpLine(const Source& s, int lineMap) {
  std::string line = "qorjp src/" + sourcePath(s) + " -o kvbuild/src/" + stagedPath(s) +
                     " --line-map kvbuild/lines/" + std::to_string(lineMap);
  for (const auto& [name, value] : buildDefines()) line += " -s " + name + " " + value;
  return line;
}

// The commands of one build, in kvmake's order. The compiler, the preverifier and jar end the
// script when they fail, as they end kvmake's build. kvmake copies the plain sources itself,
// without a process for each; the floor copies them all with one cp.
std::vector<FloorCommand> floorCommands(const std::vector<Source>& list,
                                        const std::string& preverifier) {
  std::vector<FloorCommand> cmds;
  std::string dirs =
      "mkdir -p kvbuild/build kvbuild/preverify kvbuild/lines deploy/" + std::string(CONFIG);
  for (std::size_t p = 0; p < bench::game::packageCount(); ++p)
    dirs += " kvbuild/src/" + packageDir(p);
  cmds.push_back({CLEAN, "rm -fr kvbuild"});
  cmds.push_back({CLEAN, dirs});
  std::string copies;
  int lineMaps = 0;
  for (const Source& s : list) {
    if (s.preprocessed)
      cmds.push_back({PREPROCESS, qorjpLine(s, ++lineMaps)});
    else
      copies += " " + sourcePath(s);
  }
  if (!copies.empty())
    cmds.push_back({COPY, "cd src && { cp --parents" + copies + " ../kvbuild/src; cd ..; }"});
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

using bench::Contender;

long countClasses(const std::vector<bench::JarItem>& items) {
  return std::count_if(items.begin(), items.end(),
                       [](const bench::JarItem& e) { return e.name.ends_with(".class"); });
}

// One run of `c` that must exit 0 and leave a JAR, whose JAR and JAD are then kept as
// `keptJar` and `keptJad` for comparing.
bool checkRun(const Contender& c, const std::string& project, const std::string& keptJar,
              const std::string& keptJad) {
  std::string jar = project + "/deploy/" + CONFIG + "/" + JAR;
  std::string jad = jar;
  jad.back() = 'd';
  // What the other one left must not pass for this one's work.
  fs::remove(jar);
  fs::remove(jad);
  RunResult r = runOnce(c.cmd);
  std::printf("%-14s exit %d in %.3f s (CPU %.3f s)", c.label.c_str(), r.exitStatus, r.seconds,
              r.cpuSeconds);
  std::string error;
  const auto items = bench::readJarItems(jar, error);
  if (r.exitStatus != 0 || !items) {
    std::printf(", %s\n", r.exitStatus != 0 ? "FAILED" : error.c_str());
    printTail(c.cmd.stdoutPath);
    return false;
  }
  std::printf(", JAR of %lld bytes, %zu entries, %ld classes\n", fileSize(jar), items->size(),
              countClasses(*items));
  std::error_code ec;
  fs::copy_file(jar, keptJar, fs::copy_options::overwrite_existing, ec);
  fs::copy_file(jad, keptJad, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

// Both must succeed with the same JAR, entry by entry and byte by byte, or the times compare
// different work.
bool checkBoth(const Contender& build, const Contender& floor, const std::string& project,
               const TempDir& tmp, std::size_t sources) {
  section("Check");
  if (!checkRun(build, project, tmp.file("kvmake.jar"), tmp.file("kvmake.jad")) ||
      !checkRun(floor, project, tmp.file("floor.jar"), tmp.file("floor.jad")))
    return false;
  const std::string jars = bench::compareJars(tmp.file("kvmake.jar"), tmp.file("floor.jar"));
  const std::string jads = bench::compareFiles(tmp.file("kvmake.jad"), tmp.file("floor.jad"));
  std::printf("JARs, entry by entry: %s\n",
              jars.empty() ? "the same" : ("DIFFERENT: " + jars).c_str());
  std::printf("JADs: %s\n", jads.empty() ? "the same" : ("DIFFERENT: " + jads).c_str());
  std::string error;
  const auto items = bench::readJarItems(tmp.file("kvmake.jar"), error);
  const long classes = items ? countClasses(*items) : 0;
  if (static_cast<std::size_t>(classes) != sources)
    std::printf("WARNING: %ld classes for %zu sources: the compiler did not reach them all\n",
                classes, sources);
  return jars.empty();
}

// The best wall clock times of kvmake and the floor, 0 when a run failed.
struct BuildTimes {
  double build = 0;
  double floor = 0;
};

BuildTimes runWholeBuilds(Contender& build, Contender& floor, int runs) {
  section("Whole build");
  if (!bench::runInterleaved({&build, &floor}, runs)) return {};
  std::printf("interleaved, %d runs each; CPU is user + system of all the processes\n\n", runs);
  bench::printTimesHeading(22);
  bench::printTimes(build, 22);
  bench::printTimes(floor, 22);
  std::printf("%-22s %5s %9.3f %9s %9.3f\n\n", "difference", "",
              build.wall.best() - floor.wall.best(), "", build.cpu.best() - floor.cpu.best());
  bench::printPercentGoal("kvmake overhead",
                          (build.wall.best() - floor.wall.best()) / build.wall.best() * 100.0,
                          OVERHEAD_GOAL_PERCENT);
  std::printf("%-22s %7.2f %%   (in CPU time)\n", "",
              (build.cpu.best() - floor.cpu.best()) / build.cpu.best() * 100.0);
  return {build.wall.best(), floor.wall.best()};
}

// Each command of the floor on its own through /bin/sh; per step, the best pass counts.
void runSteps(const std::vector<FloorCommand>& cmds, const Tools& tools, const std::string& project,
              const TempDir& tmp, int runs, double floorSeconds) {
  section("Where the floor's time goes");
  std::vector<double> best(STEPS, 0), bestCpu(STEPS, 0);
  std::vector<int> count(STEPS, 0);
  for (const FloorCommand& c : cmds) ++count[c.step];
  for (int pass = 0; pass < runs; ++pass) {
    std::vector<double> sum(STEPS, 0), cpu(STEPS, 0);
    for (const FloorCommand& c : cmds) {
      RunResult r =
          runOnce(bench::loggedCommand({tools.sh, "-c", c.line}, project, tmp.file("step.log")));
      if (r.exitStatus != 0) {
        std::printf("FAILED with exit %d: %s\n", r.exitStatus, c.line.c_str());
        printTail(tmp.file("step.log"));
        return;
      }
      sum[c.step] += r.seconds;
      cpu[c.step] += r.cpuSeconds;
    }
    for (int s = 0; s < STEPS; ++s) {
      best[s] = pass == 0 ? sum[s] : std::min(best[s], sum[s]);
      bestCpu[s] = pass == 0 ? cpu[s] : std::min(bestCpu[s], cpu[s]);
    }
  }
  std::printf(
      "each command started alone by /bin/sh -c (one more process each than in the "
      "script); per step the best of %d passes\n\n",
      runs);
  std::printf("%-12s %8s %9s %9s %9s\n", "step", "commands", "best s", "CPU s", "of floor");
  double total = 0;
  for (int s = 0; s < STEPS; ++s) {
    total += best[s];
    std::printf("%-12s %8d %9.3f %9.3f %8.1f %%\n", stepNames[s], count[s], best[s], bestCpu[s],
                best[s] / floorSeconds * 100.0);
  }
  std::printf("%-12s %8zu %9.3f %9s %8.1f %%   (the floor in one script: %.3f s)\n", "all steps",
              cmds.size(), total, "", total / floorSeconds * 100.0, floorSeconds);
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
  const bench::game::ProjectTools projectTools{KV_CLDCAPI_JAR, KV_MIDPAPI_JAR, tools.preverifier,
                                               tools.compiler, tools.jar};
  bench::game::Project game;
  if (!bench::game::writeProject(project, opts.sources, false, projectTools, game)) return 0;
  const std::vector<Source>& list = game.sources;
  const std::vector<FloorCommand> cmds = floorCommands(list, tools.preverifier);
  writeText(tmp.file("floor.sh"), floorScript(cmds));

  section("Project");
  std::printf(
      "%zu sources (%d .kvp) in %zu packages, %lld lines, %.1f KiB; %d resource files, "
      "%.1f KiB\n",
      list.size(), game.kvp, bench::game::packageCount(), game.sourceLines,
      static_cast<double>(game.sourceBytes) / 1024.0, game.resources,
      static_cast<double>(game.resourceBytes) / 1024.0);
  std::printf("floor script: %zu commands\n", cmds.size());

  Contender build{"kvmake demo",
                  bench::loggedCommand({tools.kvmake, CONFIG}, project, tmp.file("kvmake.log"))};
  Contender floor{"floor (sh script)", bench::loggedCommand({tools.sh, tmp.file("floor.sh")},
                                                            project, tmp.file("floor.log"))};
  if (!checkBoth(build, floor, project, tmp, list.size())) {
    std::printf("\nnot measured: the two builds must both succeed with the same JAR\n");
    return 0;
  }
  BuildTimes times = runWholeBuilds(build, floor, opts.runs);
  if (times.build <= 0) return 0;
  runSteps(cmds, tools, project, tmp, opts.runs, times.floor);
  return 0;
}
