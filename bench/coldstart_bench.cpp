// coldstart_bench: what the class archives and the start flags of the project's Java tools
// gain, against the plain start of the same scripts (KVTOOLS_PLAIN_JVM=1), measured in the same
// run.
//
//   coldstart_bench [--runs N] [--frames N] [--quick] [--keep]
//
// 1. The preverifier of this tree on a small input, twice: the classes of the archives' own
//    training suite, and spritearchive.jar (classes the training never saw).
// 2. The emulator starting the training suite and ending after its first frame.
// 3. The emulator's pace: the training suite's flat-out loop for a few frames and for --frames
//    more; the difference of the two runs' times leaves out the start and the end. Besides the
//    plain start and the archive, the archive with the JIT's quick compiler alone (through
//    JAVA_TOOL_OPTIONS), which is what a long game run would pay for a quicker start.
//
// Every figure is the best and the worst of N runs (wall clock and user + system CPU time),
// the runs of the starts compared interleaved. Every run must exit 0, or the figure is not
// trusted. The exit status does not depend on the figures.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

using bench::Command;
using bench::runOnce;
using bench::RunResult;
using bench::section;
using bench::TempDir;

constexpr int SHORT_FRAMES = 10;  // the pace's short run: the start, the JIT's first work, the end

// ---------------------------------------------------------------------------------------------
// Command line

struct Options {
  int runs = 7;
  int frames = 20000;
  bool keep = false;
};

bool setQuick(Options& o, const char*) {
  o.runs = 1;
  o.frames = 1000;
  return true;
}
const bench::OptionWord<Options> optionWords[] = {
    {"--runs", true, bench::setCount<Options, &Options::runs, 1, 100>,
     "runs of every figure, the best and the worst are shown (default 7)"},
    {"--frames", true, bench::setCount<Options, &Options::frames, 10, 1000000>,
     "frames of the long emulator run beyond the short one (default 20000)"},
    {"--quick", false, setQuick, "smoke check: 1 run, 1000 frames"},
    {"--keep", false, bench::setKeep<Options>, "keep the temporary directory and print its path"},
};

void printUsage() {
  std::printf("usage: coldstart_bench [options]\n\noptions:\n");
  bench::printOptionHelp(optionWords, 10);
}

// ---------------------------------------------------------------------------------------------
// Runs

struct Series {
  std::vector<double> values;
  void add(double v) { values.push_back(v); }
  double best() const { return *std::min_element(values.begin(), values.end()); }
  double worst() const { return *std::max_element(values.begin(), values.end()); }
};

// One way of starting a tool, and what its runs measured.
struct Contender {
  std::string label;
  Command cmd;
  Series wall, cpu;
  int failedStatus = 0;
};

// How a tool is started: the plain start, the chosen one (the scripts as they are), and the
// chosen one with the quick compiler alone.
enum class Start { Plain, Chosen, QuickCompiler };

const char* startLabel(Start s) {
  switch (s) {
    case Start::Plain: return "plain start";
    case Start::Chosen: return "chosen start";
    case Start::QuickCompiler: return "chosen + quick compiler only";
  }
  return "";
}

Contender contender(Start s, const std::string& what, std::vector<std::string> argv,
                    const TempDir& tmp, std::vector<std::string> outputs = {}) {
  Contender c;
  c.label = startLabel(s);
  std::string log = what + "-" + std::to_string(static_cast<int>(s)) + ".log";
  c.cmd = bench::loggedCommand(std::move(argv), tmp.file(""), tmp.file(log));
  if (s == Start::Plain) c.cmd.env.push_back("KVTOOLS_PLAIN_JVM=1");
  if (s == Start::QuickCompiler) c.cmd.env.push_back("JAVA_TOOL_OPTIONS=-XX:TieredStopAtLevel=1");
  c.cmd.outputs = std::move(outputs);
  return c;
}

void runOne(Contender& c) {
  if (c.failedStatus != 0) return;
  RunResult r = runOnce(c.cmd);
  if (r.exitStatus != 0) {
    c.failedStatus = r.exitStatus;
    std::printf("FAILED: %s exited with %d; its output:\n%s", c.label.c_str(), r.exitStatus,
                bench::readFile(c.cmd.stdoutPath).c_str());
    return;
  }
  c.wall.add(r.seconds);
  c.cpu.add(r.cpuSeconds);
}

// Runs every contender `runs` times, interleaved; false when one of them failed.
bool runAll(std::vector<Contender>& contenders, int runs) {
  for (int i = 0; i < runs; ++i)
    for (Contender& c : contenders) runOne(c);
  for (const Contender& c : contenders)
    if (c.failedStatus != 0) return false;
  return true;
}

// The plain and the chosen start of one command, and the starts in `more`, compared.
void compareStarts(const char* title, const std::vector<std::string>& argv, const std::string& what,
                   const TempDir& tmp, int runs, const std::vector<std::string>& outputs,
                   const std::vector<Start>& more = {}) {
  section(title);
  std::vector<Contender> cs = {contender(Start::Plain, what, argv, tmp, outputs),
                               contender(Start::Chosen, what, argv, tmp, outputs)};
  for (Start s : more) cs.push_back(contender(s, what, argv, tmp, outputs));
  if (!runAll(cs, runs)) return;
  std::printf("interleaved, %d runs each\n\n%-30s %9s %9s %9s %9s\n", runs, "", "wall best",
              "worst", "CPU best", "worst");
  for (const Contender& c : cs)
    std::printf("%-30s %9.3f %9.3f %9.3f %9.3f s\n", c.label.c_str(), c.wall.best(), c.wall.worst(),
                c.cpu.best(), c.cpu.worst());
  std::printf("\nplain over chosen (best against best): %.2fx the wall time, %.2fx the CPU time\n",
              cs[0].wall.best() / cs[1].wall.best(), cs[0].cpu.best() / cs[1].cpu.best());
}

void pace(const std::string& trainingJar, const TempDir& tmp, int runs, int frames) {
  section("Emulator: frame rate of a flat-out GameCanvas loop");
  const int longFrames = SHORT_FRAMES + frames;
  std::vector<Contender> all;
  for (Start s : {Start::Plain, Start::Chosen, Start::QuickCompiler}) {
    for (int n : {SHORT_FRAMES, longFrames})
      all.push_back(contender(s, "pace" + std::to_string(n),
                              {KV_EMULATOR_PATH, "-Xframes:" + std::to_string(n), trainingJar},
                              tmp));
  }
  if (!runAll(all, runs)) return;
  std::printf("-Xframes:%d and -Xframes:%d, interleaved, %d runs each\n\n%-30s %12s %12s\n",
              SHORT_FRAMES, longFrames, runs, "", "frames/s", "CPU ms/frame");
  for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
    const Contender& shortRun = all[i];
    const Contender& longRun = all[i + 1];
    const double seconds = longRun.wall.best() - shortRun.wall.best();
    const double cpu = longRun.cpu.best() - shortRun.cpu.best();
    if (seconds <= 0) {
      std::printf("%-30s %12s\n", shortRun.label.c_str(), "unmeasured (long run not longer)");
      continue;
    }
    std::printf("%-30s %12.0f %12.3f\n", shortRun.label.c_str(), frames / seconds,
                cpu * 1000 / frames);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Options opts;
  if (!bench::parseOptions(argc, argv, optionWords, opts)) {
    printUsage();
    return 2;
  }
  std::printf(
      "cold start benchmark of the Java tools (times are wall clock, monotonic; CPU is user + "
      "system)\nplain start: KVTOOLS_PLAIN_JVM=1; chosen start: the scripts as they are\n");
  const std::string lib = KV_LIB_DIR;
  const std::string api = lib + "/midpapi.jar:" + lib + "/cldcapi.jar";
  const std::string needed[] = {
      KV_PREVERIFY_PATH,          KV_EMULATOR_PATH,      KV_TRAINING_JAR,       KV_TRAINING_CLASSES,
      lib + "/spritearchive.jar", lib + "/emulator.jsa", lib + "/preverify.jsa"};
  for (const std::string& path : needed) {
    if (access(path.c_str(), R_OK) != 0) {
      std::printf("missing: %s (build the tree first)\nskipped\n", path.c_str());
      return 0;
    }
  }
  TempDir tmp("coldstart-bench", opts.keep);
  if (!tmp.ok()) {
    std::printf("cannot create a temporary directory\n");
    return 0;
  }
  // The preverifier writes a jar, which goes before every run: ProGuard does nothing at all
  // when its output is newer than its input.
  compareStarts(
      "Preverifier: the classes of the archives' training suite",
      {KV_PREVERIFY_PATH, "-d", tmp.file("out1.jar"), "-classpath", api, KV_TRAINING_CLASSES},
      "preverify1", tmp, opts.runs, {tmp.file("out1.jar")});
  compareStarts("Preverifier: spritearchive.jar (classes the training never saw)",
                {KV_PREVERIFY_PATH, "-d", tmp.file("out2.jar"), "-classpath", api,
                 lib + "/spritearchive.jar"},
                "preverify2", tmp, opts.runs, {tmp.file("out2.jar")});
  compareStarts("Emulator: start to the first frame and end (-Xframes:1)",
                {KV_EMULATOR_PATH, "-Xframes:1", KV_TRAINING_JAR}, "emulator", tmp, opts.runs, {},
                {Start::QuickCompiler});
  pace(KV_TRAINING_JAR, tmp, opts.runs, opts.frames);
  return 0;
}
