// warm_bench: how much faster kvmake builds with its Java tools kept warm and with its build
// cache, against `kvmake --cold` (every tool a fresh JVM) measured in the same run.
//
//   warm_bench [--runs N] [--quick] [--keep]
//
// 1. Ten configurations of the example game (examples/demo, prepared as scripts/example does,
//    eight more configurations beside its own two), debug: `kvmake` from stopped tool servers
//    against `kvmake --cold`.
// 2. One configuration rebuilt right after another build (the servers warm) against --cold.
// 3. A generated game of 300 sources in five packages with resources and a library of its own,
//    one configuration, the servers kept warm by the builds before it, against --cold.
// 4. An unchanged project of 50 configurations with the cache on (`kvmake --cache`, after one
//    run that fills it) against building them all.
// 5. Every JAR and JAD of every project, entry by entry and byte by byte, against those of the
//    --cold builds.
//
// Every project has a copy for each contender, so that no build finds what another left. The
// contenders of a figure run round-robin, best of N each, wall clock and CPU time (user and
// system of kvmake and the tools it waited for: tool servers are not its children, so their
// time is not in a warm build's CPU figure). The kvmake runs have a runtime and a temporary
// directory of their own, so that the tool servers they start and stop are theirs. The exit
// status is 1 for a failed build or differing outputs, never for a figure.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_util.h"
#include "game_project.h"
#include "jar_contents.h"

namespace {

namespace fs = std::filesystem;
using bench::Command;
using bench::Contender;
using bench::findProgram;
using bench::readLines;
using bench::runOnce;
using bench::RunResult;
using bench::section;
using bench::TempDir;
using bench::writeText;

// Goals.
constexpr double EXAMPLE_GOAL = 5.0;       // --cold / warm, ten configurations
constexpr double REBUILD_GOAL = 4.0;       // --cold / warm, one configuration after another build
constexpr double GAME_GOAL = 2.5;          // --cold / warm, the 300-source game
constexpr double CACHE_TOTAL_GOAL = 0.5;   // seconds for all configurations from the cache
constexpr double CACHE_RATIO_GOAL = 50.0;  // building them / restoring them

// The rounds of the cache figure stop once they took this long: building 50 configurations
// without the cache is slow, and a single round already says what the figure is.
constexpr double CACHE_BUDGET_SECONDS = 180.0;

const char* const UP_TO_DATE = "    Up to date.";

// ---------------------------------------------------------------------------------------------
// Command line

struct Options {
  int runs = 3;
  int exampleConfigs = 10;
  int gameSources = 300;
  int cacheConfigs = 50;
  bool keep = false;
};

bool setQuick(Options& o, const char*) {
  o.runs = 1;
  o.exampleConfigs = 2;
  o.gameSources = 30;
  o.cacheConfigs = 5;
  return true;
}

const bench::OptionWord<Options> optionWords[] = {
    {"--runs", true, bench::setCount<Options, &Options::runs, 1, 100>,
     "rounds of every figure, the best counts (default 3)"},
    {"--quick", false, setQuick,
     "smoke check: 1 round, the example's own 2 configurations, 30 sources, 5 cached "
     "configurations"},
    {"--keep", false, bench::setKeep<Options>, "keep the temporary directory and print its path"},
};

void printUsage() {
  std::printf("usage: warm_bench [options]\n\noptions:\n");
  bench::printOptionHelp(optionWords, 8);
}

// ---------------------------------------------------------------------------------------------
// kvmake and its tools

struct Tools {
  std::string kvmake, qorjp, pixbake, ecj, jar;
  std::vector<std::string> env;  // what every kvmake run gets: PATH, its runtime and temp dirs
  std::string quiet;             // an empty directory, for runs that must find no KVMakefile
  std::string logs;
  bool knowsCold = false, knowsStop = false, knowsCache = false;
};

Command kvmake(const Tools& t, const std::vector<std::string>& args, const std::string& dir,
               const std::string& log) {
  std::vector<std::string> argv = {t.kvmake};
  argv.insert(argv.end(), args.begin(), args.end());
  Command c = bench::loggedCommand(argv, dir, t.logs + "/" + log);
  c.env = t.env;
  return c;
}

// Whether kvmake takes `option`: run where there is no KVMakefile, so that nothing is built.
bool knows(const Tools& t, const std::string& option) {
  const Command c = kvmake(t, {option}, t.quiet, "option.log");
  runOnce(c);
  const std::string unknown = "warning: unknown option '" + option + "'";
  for (const std::string& line : readLines(c.stdoutPath))
    if (line == unknown) return false;
  return true;
}

void stopTools(const Tools& t) {
  if (t.knowsStop) runOnce(kvmake(t, {"--stop-tools"}, t.quiet, "stop.log"));
}

// Stops the tool servers this benchmark started, however it ends.
struct ToolServers {
  const Tools& tools;
  ~ToolServers() { stopTools(tools); }
};

// The last lines of a log, for a run that failed.
void printTail(const std::string& path) {
  std::vector<std::string> lines = readLines(path);
  std::size_t from = lines.size() > 12 ? lines.size() - 12 : 0;
  std::printf("   last lines of its output (%s):\n", path.c_str());
  for (std::size_t i = from; i < lines.size(); ++i) std::printf("   | %s\n", lines[i].c_str());
}

// One untimed run that must succeed: the check before a figure, or the run that fills a cache.
bool buildOnce(const char* what, const Command& c) {
  RunResult r = runOnce(c);
  std::printf("%-44s exit %d in %.3f s (CPU %.3f s)\n", what, r.exitStatus, r.seconds,
              r.cpuSeconds);
  if (r.exitStatus == 0) return true;
  printTail(c.stdoutPath);
  return false;
}

bool runFigure(const std::vector<Contender*>& contenders, int runs, double budget = 0) {
  const bool ok = bench::runInterleaved(contenders, runs, budget);
  for (Contender* c : contenders)
    if (c->failed()) printTail(c->cmd.stdoutPath);
  std::printf("round-robin, best of the runs\n\n");
  bench::printTimesHeading(44);
  for (Contender* c : contenders) bench::printTimes(*c, 44);
  std::printf("\n");
  return ok;
}

void printVerdict(const char* what, double value, const char* unit, bool atLeast, double goal) {
  const bool met = atLeast ? value >= goal : value < goal;
  std::printf("%-44s %9.2f%-2s goal %s %g%s: %s\n", what, value, unit, atLeast ? ">=" : "<", goal,
              unit, met ? "met" : "not met");
}

// The ratio of the slower contender's best to the faster's, wall clock against its goal and CPU
// time beside it.
void printRatios(const char* what, const Contender& slow, const Contender& fast, double goal) {
  printVerdict(what, slow.wall.best() / fast.wall.best(), "x", true, goal);
  std::printf("%-44s %9.2fx (the tool servers' own time left out)\n", "  in CPU time",
              slow.cpu.best() / fast.cpu.best());
}

// ---------------------------------------------------------------------------------------------
// Outputs

struct Suite {
  std::string jar, jad;  // below the project
};

// Compares every suite of two copies of a project; false after naming each difference.
bool sameOutputs(const char* what, const std::string& a, const std::string& b,
                 const std::vector<Suite>& suites) {
  int differing = 0;
  for (const Suite& s : suites) {
    for (const auto& [file, jar] : {std::pair{s.jar, true}, std::pair{s.jad, false}}) {
      const std::string diff = jar ? bench::compareJars(a + "/" + file, b + "/" + file)
                                   : bench::compareFiles(a + "/" + file, b + "/" + file);
      if (diff.empty()) continue;
      ++differing;
      std::printf("DIFFERENT: %s, %s: %s\n", what, file.c_str(), diff.c_str());
    }
  }
  if (differing == 0)
    std::printf("%-44s %zu JARs and %zu JADs identical to the --cold builds'\n", what,
                suites.size(), suites.size());
  return differing == 0;
}

// ---------------------------------------------------------------------------------------------
// The example game

// The example's own two configurations and, up to `count`, more of either kind: demo3 like the
// demo, full4 like the full game, and so on.
std::vector<std::string> exampleConfigs(int count) {
  std::vector<std::string> names = {"demo", "full"};
  for (int i = 2; i < count; ++i)
    names.push_back((i % 2 == 0 ? "demo" : "full") + std::to_string(i + 1));
  names.resize(static_cast<std::size_t>(count));
  return names;
}

std::string extraConfigs(const std::vector<std::string>& names) {
  std::string text = "\n# Added by the benchmark: more configurations of either kind.\n";
  for (std::size_t i = 2; i < names.size(); ++i) {
    const std::string& n = names[i];
    text += "config = " + n + " {\n    jar = " + n + ".jar\n";
    if (n.starts_with("demo"))
      text += "    midlet { title = \"Space Game Demo " + n.substr(4) +
              "\" }\n    define { name = SCREEN value = small }\n";
    else
      text +=
          "    sources = full-src\n"
          "    midlets { midlet = \"High Scores, /icon.png, com.example.Scores\" }\n";
    text += "}\n";
  }
  return text;
}

bool step(const Tools& t, const std::vector<std::string>& argv, const std::string& dir) {
  Command c = bench::loggedCommand(argv, dir, t.logs + "/prepare.log");
  if (runOnce(c).exitStatus == 0) return true;
  std::printf("cannot prepare the example: %s failed\n", argv[0].c_str());
  printTail(c.stdoutPath);
  return false;
}

// The example as scripts/example prepares it: the API jars and the sprite loader in lib/, the
// sprites packed by pixbake into res/grr (when this tree built pixbake), the star-field library
// built into lib/stars.jar; with its KVMakefile given the configurations `names`.
bool prepareExample(const Tools& t, const TempDir& tmp, const std::string& root,
                    const std::vector<std::string>& names) {
  if (!bench::copyTree(KV_EXAMPLE_DIR, root)) {
    std::printf("cannot copy %s\n", KV_EXAMPLE_DIR);
    return false;
  }
  std::error_code ec;
  fs::create_directories(root + "/lib", ec);
  for (const char* jar : {"cldcapi.jar", "midpapi.jar", "spritearchive.jar"}) {
    fs::copy_file(std::string(KV_KVTOOLS_DIR) + "/" + jar, root + "/lib/" + jar,
                  fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::printf("cannot copy %s/%s: %s\n", KV_KVTOOLS_DIR, jar, ec.message().c_str());
      return false;
    }
  }
  if (!t.pixbake.empty()) {
    const std::string base = tmp.file("pixbake");
    fs::create_directories(base + "/art/tools/pixbake", ec);
    fs::create_directories(base + "/vivevoziv", ec);
    fs::create_directories(base + "/Zubrin/res", ec);
    bench::copyTree(root + "/images", base + "/art/images");
    fs::copy_file(root + "/tiles.txt", base + "/vivevoziv/tiles.txt",
                  fs::copy_options::overwrite_existing, ec);
    if (!step(t, {t.pixbake}, base + "/art/tools/pixbake")) return false;
    fs::copy_file(base + "/Zubrin/res/grr", root + "/res/grr", fs::copy_options::overwrite_existing,
                  ec);
  }
  fs::create_directories(root + "/lib-build", ec);
  if (!step(t,
            {t.ecj, "-source", "1.3", "-target", "cldc1.1", "-nowarn", "-bootclasspath",
             "lib/cldcapi.jar", "-d", "lib-build", "lib-src"},
            root) ||
      !step(t, {t.jar, "cf", "lib/stars.jar", "-C", "lib-build", "."}, root))
    return false;
  std::string kvmakefile = bench::readFile(root + "/KVMakefile") + extraConfigs(names);
  return writeText(root + "/KVMakefile", kvmakefile);
}

std::vector<Suite> exampleSuites(const std::vector<std::string>& names) {
  std::vector<Suite> suites;
  for (const std::string& n : names)
    suites.push_back({"deploy/" + n + "/" + n + ".jar", "deploy/" + n + "/" + n + ".jad"});
  return suites;
}

std::vector<Suite> gameSuites(int configs) {
  std::vector<Suite> suites;
  for (int i = 0; i < configs; ++i)
    suites.push_back({bench::game::jarPath(i), bench::game::jadPath(i)});
  return suites;
}

// ---------------------------------------------------------------------------------------------
// The figures

struct Copies {
  std::string warm, cold;
};

// 1 and 2: the example's configurations, all of them and then one after another build.
bool exampleFigures(const Tools& t, const Copies& dirs, const std::vector<std::string>& names,
                    int runs) {
  const std::string all = std::to_string(names.size()) + " configurations";
  section(("The example, " + all + ", debug").c_str());
  Contender warm(all + ", warm from stopped servers", kvmake(t, {}, dirs.warm, "example-warm.log"));
  warm.before = [&t] { stopTools(t); };
  Contender cold(all + ", --cold", kvmake(t, {"--cold"}, dirs.cold, "example-cold.log"));
  if (!buildOnce("check: warm build", warm.cmd) || !buildOnce("check: --cold build", cold.cmd))
    return false;
  std::printf("\n");
  if (!runFigure({&warm, &cold}, runs)) return false;
  printRatios("--cold / warm", cold, warm, EXAMPLE_GOAL);

  section("The example, one configuration right after another build");
  Contender again("demo after a build, servers warm", kvmake(t, {"demo"}, dirs.warm, "again.log"));
  const Command before = kvmake(t, {"demo"}, dirs.warm, "again-before.log");
  again.before = [before] { runOnce(before); };
  Contender once("demo, --cold", kvmake(t, {"--cold", "demo"}, dirs.cold, "once.log"));
  if (!runFigure({&again, &once}, runs)) return false;
  printRatios("--cold / warm", once, again, REBUILD_GOAL);
  return true;
}

// 3: the generated game, one configuration.
bool gameFigure(const Tools& t, const Copies& dirs, const bench::game::Project& game, int runs) {
  section("A generated game, one configuration");
  std::printf(
      "%zu sources (%d .kvp) in %zu packages, %lld lines; %d resource files; a library jar\n\n",
      game.sources.size(), game.kvp, bench::game::packageCount(), game.sourceLines, game.resources);
  Contender warm("demo, servers kept warm", kvmake(t, {"demo"}, dirs.warm, "game-warm.log"));
  Contender cold("demo, --cold", kvmake(t, {"--cold", "demo"}, dirs.cold, "game-cold.log"));
  // The warm one's check also starts its servers: each warm run comes after another one.
  if (!buildOnce("check: warm build", warm.cmd) || !buildOnce("check: --cold build", cold.cmd))
    return false;
  std::printf("\n");
  if (!runFigure({&warm, &cold}, runs)) return false;
  printRatios("--cold / warm", cold, warm, GAME_GOAL);
  return true;
}

struct CacheCopies {
  std::string cached, built, cold;
};

// 4: the unchanged project of many configurations from the cache.
bool cacheFigure(const Tools& t, const CacheCopies& dirs, int configs, int runs) {
  const std::string all = std::to_string(configs) + " configurations";
  section(("An unchanged project of " + all + ", the cache on").c_str());
  Contender cached(all + " from the cache", kvmake(t, {"--cache"}, dirs.cached, "cached.log"));
  Contender built(all + " built", kvmake(t, {}, dirs.built, "built.log"));
  if (!buildOnce("filling the cache: kvmake --cache", cached.cmd) ||
      !buildOnce("check: kvmake", built.cmd) ||
      !buildOnce("the outputs to compare with: kvmake --cold",
                 kvmake(t, {"--cold"}, dirs.cold, "reference.log")))
    return false;
  std::printf("\n");
  if (!runFigure({&cached, &built}, runs, CACHE_BUDGET_SECONDS)) return false;
  int restored = 0;
  for (const std::string& line : readLines(cached.cmd.stdoutPath)) restored += line == UP_TO_DATE;
  std::printf("configurations restored from the cache in its last run: %d of %d\n\n", restored,
              configs);
  printVerdict("all of them from the cache", cached.wall.best(), "s", false, CACHE_TOTAL_GOAL);
  printRatios("building them / from the cache", built, cached, CACHE_RATIO_GOAL);
  return true;
}

// Every tool the benchmark needs, or false after saying which is missing.
bool findTools(Tools& t) {
  t.kvmake = fs::absolute(KV_KVMAKE_PATH).lexically_normal().string();
  t.qorjp = fs::absolute(KV_QORJP_PATH).lexically_normal().string();
  t.ecj = findProgram("ecj");
  t.jar = findProgram("jar");
  if (access(KV_PIXBAKE_PATH, X_OK) == 0) t.pixbake = KV_PIXBAKE_PATH;
  const std::string kvtools = KV_KVTOOLS_DIR;
  const std::pair<std::string, std::string> needed[] = {
      {"kvmake", t.kvmake},
      {"qorjp", t.qorjp},
      {"preverify", std::string(KV_STUBS_BIN) + "/preverify"},
      {"the API jars", kvtools + "/cldcapi.jar"},
      {"the sprite loader", kvtools + "/spritearchive.jar"},
      {"the example", std::string(KV_EXAMPLE_DIR) + "/KVMakefile"},
      {"ecj on PATH", t.ecj},
      {"jar on PATH", t.jar}};
  bool ok = true;
  for (const auto& [what, path] : needed) {
    if (path.empty() || access(path.c_str(), R_OK) != 0) {
      std::printf("missing: %s %s(build it, or run scripts/setup)\n", what.c_str(),
                  path.empty() ? "" : ("at " + path + " ").c_str());
      ok = false;
    }
  }
  return ok;
}

void printOptionsKnown(const Tools& t) {
  auto say = [](const char* option, bool known, const char* otherwise) {
    std::printf("kvmake %-13s %s\n", option, known ? "known" : otherwise);
  };
  say("--cold", t.knowsCold, "UNKNOWN: kvmake ignores it, warm and cold builds are the same");
  say("--cache", t.knowsCache, "UNKNOWN: kvmake ignores it and builds every configuration");
  say("--stop-tools", t.knowsStop, "unknown: no tool servers to stop");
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
  std::printf("build-speed benchmark (times are wall clock, monotonic; CPU is user + system)\n");
  Tools tools;
  if (!findTools(tools)) return 0;
  TempDir tmp("warm-bench", opts.keep);
  if (!tmp.ok()) {
    std::printf("cannot create a temporary directory\n");
    return 0;
  }
  std::error_code ec;
  tools.quiet = tmp.file("empty");
  tools.logs = tmp.file("logs");
  for (const char* d : {"empty", "logs", "runtime", "tmp"}) fs::create_directories(tmp.file(d), ec);
  fs::permissions(tmp.file("runtime"), fs::perms::owner_all, ec);
  // kvmake starts qorjp, preverify and the emulator by their bare names: this tree's come first.
  const char* path = std::getenv("PATH");
  tools.env = {"PATH=" + fs::path(tools.qorjp).parent_path().string() + ":" + KV_STUBS_BIN + ":" +
                   (path != nullptr ? path : "/usr/bin:/bin"),
               "XDG_RUNTIME_DIR=" + tmp.file("runtime"), "TMPDIR=" + tmp.file("tmp")};
  tools.knowsCold = knows(tools, "--cold");
  tools.knowsCache = knows(tools, "--cache");
  tools.knowsStop = knows(tools, "--stop-tools");
  std::printf("kvmake:   %s\nqorjp:    %s\npixbake:  %s\n", tools.kvmake.c_str(),
              tools.qorjp.c_str(),
              tools.pixbake.empty() ? "(not built: no res/grr)" : tools.pixbake.c_str());
  printOptionsKnown(tools);
  ToolServers servers{tools};
  stopTools(tools);

  section("Projects");
  const std::vector<std::string> names = exampleConfigs(opts.exampleConfigs);
  const Copies example{tmp.file("example-warm"), tmp.file("example-cold")};
  if (!prepareExample(tools, tmp, tmp.file("example"), names) ||
      !bench::copyTree(tmp.file("example"), example.warm) ||
      !bench::copyTree(tmp.file("example"), example.cold))
    return 1;
  std::printf("the example: %zu configurations\n", names.size());

  const bench::game::ProjectTools projectTools{
      std::string(KV_KVTOOLS_DIR) + "/cldcapi.jar", std::string(KV_KVTOOLS_DIR) + "/midpapi.jar",
      std::string(KV_STUBS_BIN) + "/preverify", tools.ecj, tools.jar};
  bench::game::Project game;
  const Copies gameDirs{tmp.file("game-warm"), tmp.file("game-cold")};
  if (!bench::game::writeProject(tmp.file("game"), opts.gameSources, true, projectTools, game) ||
      !bench::copyTree(tmp.file("game"), gameDirs.warm) ||
      !bench::copyTree(tmp.file("game"), gameDirs.cold))
    return 1;
  std::printf("the game: %zu sources and a library\n", game.sources.size());

  // The many configurations are of a small game: the cache, not the compiler, is measured.
  bench::game::Project small;
  const CacheCopies cacheDirs{tmp.file("many-cached"), tmp.file("many-built"),
                              tmp.file("many-cold")};
  if (!bench::game::writeProject(tmp.file("many"), 12, false, projectTools, small) ||
      !writeText(tmp.file("many/KVMakefile"),
                 bench::game::kvmakefile(projectTools.preverifier, false, opts.cacheConfigs)) ||
      !bench::copyTree(tmp.file("many"), cacheDirs.cached) ||
      !bench::copyTree(tmp.file("many"), cacheDirs.built) ||
      !bench::copyTree(tmp.file("many"), cacheDirs.cold))
    return 1;
  std::printf("the project of many configurations: %d configurations of %zu sources\n",
              opts.cacheConfigs, small.sources.size());

  if (!exampleFigures(tools, example, names, opts.runs) ||
      !gameFigure(tools, gameDirs, game, opts.runs) ||
      !cacheFigure(tools, cacheDirs, opts.cacheConfigs, opts.runs))
    return 1;

  section("Outputs");
  const std::vector<Suite> many = gameSuites(opts.cacheConfigs);
  bool same = sameOutputs("the example, warm", example.warm, example.cold, exampleSuites(names));
  same = sameOutputs("the game, warm", gameDirs.warm, gameDirs.cold, gameSuites(1)) && same;
  same = sameOutputs("many configurations, cached", cacheDirs.cached, cacheDirs.cold, many) && same;
  same = sameOutputs("many configurations, built", cacheDirs.built, cacheDirs.cold, many) && same;
  return same ? 0 : 1;
}
