// qorjp_bench: how fast qorjp turns .kvp sources into Java, against programs that do a similar
// or smaller job, all measured in the same run on the same files.
//
//   qorjp_bench [--mb N] [--runs N] [--startup-runs N] [--quick] [--keep] [QORJP]
//
// 1. Throughput: one large generated source through qorjp, GNU cpp and sed (leading white space
//    removed), best of several runs each, plus qorjp's peak memory as the source grows.
// 2. Start-up: a typical 200-line source through qorjp many times, against cat copying it.
//
// Every program is started by fork/exec without a shell and with its output going to a real
// file, so all contenders pay the same process and file costs; in the throughput runs that file is
// new each time, as it is in a build. The figures are printed with a
// verdict for each goal; the exit status does not depend on the verdicts.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

namespace fs = std::filesystem;
using bench::Command;
using bench::fileSize;
using bench::findProgram;
using bench::printGoal;
using bench::printUnmeasured;
using bench::readFile;
using bench::Rng;
using bench::runOnce;
using bench::RunResult;
using bench::section;
using bench::TempDir;
using bench::writeText;

constexpr double MIB = 1024.0 * 1024.0;
constexpr int DEFINE_COUNT = 30;

// Goals of qorjp.
constexpr double CPP_SPEEDUP_GOAL = 15.0;     // cpp time / qorjp time at least this
constexpr double SED_RATIO_GOAL = 1.0;        // qorjp time / sed time at most this
constexpr double STARTUP_RATIO_GOAL = 1.5;    // qorjp time / cat time at most this
constexpr double RSS_GROWTH_SLACK = 0.10;     // peak memory may grow this much with 4x the input...
constexpr double RSS_GROWTH_FLOOR_KB = 1024;  // ...or this many KiB, whichever is more

// A contender that is slow stops being repeated once its runs have taken this long.
constexpr double RUN_BUDGET_SECONDS = 60.0;

// ---------------------------------------------------------------------------------------------
// Command line

struct Options {
  std::string qorjp = KV_QORJP_PATH;
  long mb = 100;
  int runs = 3;
  int startupRuns = 500;
  bool keep = false;
};

bool setMb(Options& o, const char* v) { return bench::parseCount(v, 1, LONG_MAX, o.mb); }
bool setQuick(Options& o, const char*) {
  o.mb = 4;
  o.runs = 1;
  o.startupRuns = 20;
  return true;
}
void setQorjp(Options& o, const char* v) { o.qorjp = v; }

const bench::OptionWord<Options> optionWords[] = {
    {"--mb", true, setMb, "size of the throughput input in MiB (default 100)"},
    {"--runs", true, bench::setCount<Options, &Options::runs, 1, 1000>,
     "throughput runs per program, the best counts (default 3)"},
    {"--startup-runs", true, bench::setCount<Options, &Options::startupRuns, 1, 1000000>,
     "start-up runs per program (default 500)"},
    {"--quick", false, setQuick, "smoke check: 4 MiB, 1 run, 20 start-up runs"},
    {"--keep", false, bench::setKeep<Options>, "keep the temporary directory and print its path"},
};

void printUsage() {
  std::printf("usage: qorjp_bench [options] [QORJP]\n");
  std::printf("QORJP defaults to %s\n\noptions:\n", KV_QORJP_PATH);
  bench::printOptionHelp(optionWords, 16);
}

// ---------------------------------------------------------------------------------------------
// Running programs

struct Measurement {
  double bestSeconds = 0;
  long peakRssKb = 0;
  int runs = 0;
  int failedStatus = 0;  // exit status of the first failed run, 0 when all succeeded
};

// Best of up to `maxRuns` runs; fewer when the runs so far have used up the time budget.
Measurement measureBest(const Command& cmd, int maxRuns) {
  Measurement m;
  double spent = 0;
  while (m.runs < maxRuns && (m.runs == 0 || spent + m.bestSeconds <= RUN_BUDGET_SECONDS)) {
    RunResult r = runOnce(cmd);
    ++m.runs;
    if (r.exitStatus != 0) {
      m.failedStatus = r.exitStatus;
      return m;
    }
    spent += r.seconds;
    m.bestSeconds = m.runs == 1 ? r.seconds : std::min(m.bestSeconds, r.seconds);
    m.peakRssKb = std::max(m.peakRssKb, r.maxRssKb);
  }
  return m;
}

// ---------------------------------------------------------------------------------------------
// Files

std::string firstLine(const std::string& path) {
  std::string text = readFile(path);
  return text.substr(0, text.find('\n'));
}

// Number of line feeds in the file, -1 when it cannot be read.
long long countLines(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  std::vector<char> chunk(1 << 20);
  long long lines = 0;
  ssize_t n = 0;
  while ((n = read(fd, chunk.data(), chunk.size())) > 0)
    lines += std::count(chunk.begin(), chunk.begin() + n, '\n');
  close(fd);
  return n < 0 ? -1 : lines;
}

// ---------------------------------------------------------------------------------------------
// Generated sources

// `prefix` followed by `n` in decimal: define names, their values, numbered identifiers.
std::string numbered(const char* prefix, long n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

// Lines of a made-up Java source that both qorjp and cpp accept: no quotes, no '/' that could
// open a comment, no directive other than ifdef/else/endif, every conditional closed, and
// lower-case identifiers, so that cpp expands no macro outside the markers' names.
class BigSourceGenerator {
 public:
  explicit BigSourceGenerator(std::uint64_t seed) : rng_(seed) {}

  // Appends one line with its line feed: 70% code, 10% markers, 4% directives, the rest blank.
  void appendLine(std::string& out) {
    unsigned roll = rng_.below(100);
    if (roll < 70)
      codeLine(out);
    else if (roll < 80)
      markerLine(out);
    else if (roll < 84)
      directiveLine(out);
    else
      blankLine(out);
    out += '\n';
  }

  // Appends an #endif line for every conditional still open.
  void closeAll(std::string& out) {
    for (; !open_.empty(); open_.pop_back()) out += "#endif\n";
  }

 private:
  static constexpr std::size_t MAX_NESTING = 6;

  void indent(std::string& out) {
    unsigned levels = 1 + rng_.below(5);
    const char* unit = rng_.below(3) == 0 ? "    " : "\t";
    for (unsigned i = 0; i < levels; ++i) out += unit;
  }

  void word(std::string& out) {
    static const char* const words[] = {"count",  "index",  "width", "height", "offset", "frame",
                                        "speed",  "score",  "level", "delta",  "tile",   "sprite",
                                        "buffer", "cursor", "limit", "state"};
    out += rng_.pick(words);
  }

  void number(std::string& out) { out += std::to_string(rng_.below(1000)); }

  void codeLine(std::string& out) {
    static const char* const types[] = {"int", "long", "boolean", "byte", "short", "char"};
    static const char* const ops[] = {" + ", " - ", " * ", " & ", " | ", " ^ ", " << "};
    static const char* const calls[] = {"get", "update", "paint", "draw", "load", "reset"};
    indent(out);
    switch (rng_.below(7)) {
      case 0:
        out += rng_.pick(types), out += ' ', word(out), number(out), out += " = ", word(out);
        out += rng_.pick(ops), number(out), out += ';';
        break;
      case 1:
        word(out), out += " = ", word(out), out += '.', out += rng_.pick(calls), out += '(';
        word(out), out += ", ", number(out), out += ");";
        break;
      case 2: out += "if (", word(out), out += " < ", word(out), out += ") {"; break;
      case 3: out += '}'; break;
      case 4: out += "for (int i = 0; i < ", word(out), out += "; i++) {"; break;
      case 5: out += "return ", word(out), out += rng_.pick(ops), word(out), out += ';'; break;
      default:
        word(out), out += '[', number(out), out += "] = ", word(out);
        out += "; // keep the ", word(out), out += " in step";
        break;
    }
  }

  void markerLine(std::string& out) {
    indent(out);
    word(out);
    out += " = $" + numbered("NAME", rng_.below(DEFINE_COUNT)) + "$";
    if (rng_.below(2) == 0) out += " + $" + numbered("NAME", rng_.below(DEFINE_COUNT)) + "$";
    out += ';';
  }

  // Half of the names tested are defined on the command line (NAMEn), half are not (OFFn).
  void directiveLine(std::string& out) {
    if (rng_.below(4) == 0) out += "  ";
    unsigned roll = rng_.below(100);
    bool canOpen = open_.size() < MAX_NESTING;
    if (open_.empty() || (canOpen && roll < 35)) {
      out += "#ifdef ";
      out += numbered(rng_.below(2) == 0 ? "NAME" : "OFF", rng_.below(DEFINE_COUNT));
      open_.push_back(false);
    } else if (!open_.back() && roll < 60) {
      out += "#else";
      open_.back() = true;
    } else {
      out += "#endif";
      open_.pop_back();
    }
  }

  void blankLine(std::string& out) {
    if (rng_.below(4) == 0) out += rng_.below(2) == 0 ? "   " : "\t \t";
  }

  Rng rng_;
  std::vector<bool> open_;  // one entry per open conditional: whether its #else was seen
};

struct SourceStats {
  long long bytes = 0;
  long long lines = 0;
};

// Writes a generated source of at least `bytes` bytes (it ends after closing every conditional).
SourceStats writeBigSource(const std::string& path, long long bytes) {
  SourceStats stats;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) return stats;
  BigSourceGenerator gen(20240611);
  std::string chunk;
  auto flush = [&] {
    stats.bytes += static_cast<long long>(chunk.size());
    stats.lines += std::count(chunk.begin(), chunk.end(), '\n');
    std::fwrite(chunk.data(), 1, chunk.size(), f.get());
    chunk.clear();
  };
  while (stats.bytes + static_cast<long long>(chunk.size()) < bytes) {
    gen.appendLine(chunk);
    if (chunk.size() >= (1u << 20)) flush();
  }
  gen.closeAll(chunk);
  flush();
  return stats;
}

// A source as a MIDlet project would have it: one class, a few conditionals on the build's
// defines, markers for the target, tab-indented code. Exactly 200 lines.
std::string typicalSource() {
  std::vector<std::string> lines = {
      "package game;",
      "",
      "import javax.microedition.lcdui.Canvas;",
      "import javax.microedition.lcdui.Graphics;",
      "//#ifeq TARGET_MIDP 2.0",
      "import javax.microedition.lcdui.game.GameCanvas;",
      "//#endif",
      "",
      "public class GameScreen extends Canvas implements Runnable {",
      "\tstatic final String TARGET = \"$TARGET$\";",
      "\tstatic final String VERSION = \"$QORJP$\";",
      "\tprivate int position;",
      "\tprivate int limit = 240;",
      "",
  };
  for (int i = 0; lines.size() + 12 < 200; ++i) {
    std::string n = std::to_string(i);
    lines.push_back("\tpublic void update" + n + "(int dt) {");
    lines.push_back(numbered("\t\tint step = dt * ", i + 2) + ";");
    if (i % 2 == 0) {
      lines.push_back("#ifdef DEBUG");
      lines.push_back("\t\tSystem.out.println(\"update" + n + " on $TARGET$: \" + step);");
      lines.push_back("#else");
      lines.push_back("\t\tstep = step & 0xff;");
      lines.push_back("#endif");
    } else {
      lines.push_back("\t\tif (step > limit) {");
      lines.push_back("\t\t\tstep = limit;");
      lines.push_back("\t\t}");
      lines.push_back("\t\t// moves by the step of the current frame");
    }
    lines.push_back("\t\tposition += step;");
    lines.push_back("\t}");
    lines.push_back("");
  }
  while (lines.size() < 199) lines.push_back("");
  lines.push_back("}");
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// ---------------------------------------------------------------------------------------------
// The contenders

struct Tools {
  std::string qorjp, cpp, sed, cat;
};

Command qorjpCommand(const Tools& t, const std::string& in, const std::string& out) {
  Command c{{t.qorjp, in, "-o", out}};
  for (int i = 0; i < DEFINE_COUNT; ++i) {
    c.argv.push_back("-s");
    c.argv.push_back(numbered("NAME", i));
    c.argv.push_back(numbered("v", i));
  }
  return c;
}

Command cppCommand(const Tools& t, const std::string& in, const std::string& out) {
  Command c{{t.cpp, "-P", "-undef"}};
  for (int i = 0; i < DEFINE_COUNT; ++i)
    c.argv.push_back(numbered("-DNAME", i) + numbered("=v", i));
  c.argv.push_back(in);
  c.stdoutPath = out;
  return c;
}

Command sedCommand(const Tools& t, const std::string& in, const std::string& out) {
  Command c{{t.sed, "s/^[[:space:]]*//", in}};
  c.stdoutPath = out;
  return c;
}

struct Contender {
  const char* label;
  std::string Tools::*program;
  Command (*make)(const Tools&, const std::string& in, const std::string& out);
};

const Contender contenders[] = {
    {"qorjp", &Tools::qorjp, qorjpCommand},
    {"cpp", &Tools::cpp, cppCommand},
    {"sed", &Tools::sed, sedCommand},
};

// ---------------------------------------------------------------------------------------------
// Report

// cpp must take the generated source without complaint, or comparing with it means nothing.
void checkCppAcceptsSource(const Tools& tools, const TempDir& tmp) {
  std::string sample = tmp.file("sample.kvp");
  SourceStats stats = writeBigSource(sample, 1 << 20);
  Command c = cppCommand(tools, sample, tmp.file("sample.i"));
  c.stderrPath = tmp.file("sample.err");
  RunResult r = runOnce(c);
  long long errBytes = fileSize(c.stderrPath);
  std::printf("cpp on a %.1f MiB sample of the same kind: ",
              static_cast<double>(stats.bytes) / MIB);
  if (r.exitStatus == 0 && errBytes == 0)
    std::printf("accepted (exit 0, nothing on stderr)\n");
  else
    std::printf("NOT ACCEPTED (exit %d, %lld bytes on stderr, first: %s)\n", r.exitStatus, errBytes,
                firstLine(c.stderrPath).c_str());
}

// qorjp writes one line per input line when nothing is included; anything else means the
// figures are for a qorjp that does not do the job.
void checkQorjpOutput(const std::string& out, const std::string& messages, long long inputLines) {
  long long lines = countLines(out);
  long long messageBytes = fileSize(messages);
  if (lines == inputLines && messageBytes == 0) {
    std::printf("qorjp output: %lld lines for %lld input lines, no messages\n", lines, inputLines);
    return;
  }
  std::printf("WARNING: qorjp output has %lld lines for %lld input lines, %lld bytes of messages",
              lines, inputLines, messageBytes);
  if (messageBytes > 0) std::printf(" (first: %s)", firstLine(messages).c_str());
  std::printf("\n");
}

struct ThroughputResult {
  long long inputBytes = 0;
  Measurement m[std::size(contenders)];
  bool measured[std::size(contenders)] = {};
};

// Measures one contender on `input`, prints its row, and says whether it ran to success.
bool measureContender(std::size_t index, const Options& opts, const Tools& tools,
                      const TempDir& tmp, const SourceStats& input, Measurement& m) {
  const Contender& c = contenders[index];
  if ((tools.*c.program).empty()) {
    std::printf("%-8s not found on PATH\n", c.label);
    return false;
  }
  std::string out = tmp.file(std::string("out-") + c.label);
  Command cmd = c.make(tools, tmp.file("big.kvp"), out);
  cmd.outputs = {out};
  // A program that writes its own output file may still print messages: keep them.
  if (cmd.stdoutPath == "/dev/null") cmd.stdoutPath = tmp.file("messages");
  m = measureBest(cmd, opts.runs);
  if (m.failedStatus != 0) {
    std::printf("%-8s FAILED with exit status %d\n", c.label, m.failedStatus);
  } else {
    std::printf("%-8s %5d %10.3f %10.1f %8.1f MiB\n", c.label, m.runs, m.bestSeconds,
                static_cast<double>(input.bytes) / MIB / m.bestSeconds,
                static_cast<double>(m.peakRssKb) / 1024.0);
  }
  if (c.program == &Tools::qorjp) checkQorjpOutput(out, tmp.file("messages"), input.lines);
  fs::remove(out);  // three outputs of the full size need not sit on the disk at once
  return m.failedStatus == 0;
}

void printThroughputGoals(const ThroughputResult& res) {
  std::printf("\n");
  const Measurement& q = res.m[0];
  if (res.measured[0] && res.measured[1])
    printGoal("cpp / qorjp time", res.m[1].bestSeconds / q.bestSeconds, true, CPP_SPEEDUP_GOAL);
  else
    printUnmeasured("cpp / qorjp time", "a program did not run");
  if (res.measured[0] && res.measured[2])
    printGoal("qorjp / sed time", q.bestSeconds / res.m[2].bestSeconds, false, SED_RATIO_GOAL);
  else
    printUnmeasured("qorjp / sed time", "a program did not run");
}

ThroughputResult runThroughput(const Options& opts, const Tools& tools, const TempDir& tmp) {
  section("Throughput");
  SourceStats stats = writeBigSource(tmp.file("big.kvp"), opts.mb * (1ll << 20));
  std::printf(
      "input: %.1f MiB, %lld lines (about 70%% code, 10%% markers among %d defines, "
      "ifdef/else/endif on half defined names, the rest blank)\n",
      static_cast<double>(stats.bytes) / MIB, stats.lines, DEFINE_COUNT);
  if (!tools.cpp.empty()) checkCppAcceptsSource(tools, tmp);

  ThroughputResult res;
  res.inputBytes = stats.bytes;
  std::printf("\n%-8s %5s %10s %10s %12s\n", "program", "runs", "best s", "MiB/s", "peak RSS");
  for (std::size_t i = 0; i < std::size(contenders); ++i)
    res.measured[i] = measureContender(i, opts, tools, tmp, stats, res.m[i]);
  fs::remove(tmp.file("big.kvp"));
  printThroughputGoals(res);
  return res;
}

// qorjp works line by line, so its peak memory must not follow the size of the source.
void runMemoryGrowth(const Options& opts, const Tools& tools, const TempDir& tmp,
                     const ThroughputResult& full) {
  section("Peak memory of qorjp as the input grows");
  std::vector<std::pair<long long, long>> points;  // input bytes, peak RSS in KiB
  for (long divisor : {4L, 2L}) {
    std::string input = tmp.file("grow.kvp");
    SourceStats stats = writeBigSource(input, opts.mb * (1ll << 20) / divisor);
    Command cmd = qorjpCommand(tools, input, tmp.file("grow.java"));
    RunResult r = runOnce(cmd);
    fs::remove(input);
    fs::remove(tmp.file("grow.java"));
    if (r.exitStatus != 0) {
      std::printf("qorjp FAILED with exit status %d on %.1f MiB\n", r.exitStatus,
                  static_cast<double>(stats.bytes) / MIB);
      return;
    }
    points.emplace_back(stats.bytes, r.maxRssKb);
  }
  points.emplace_back(full.inputBytes, full.m[0].peakRssKb);
  for (const auto& [bytes, rss] : points)
    std::printf("%8.1f MiB input: peak RSS %8.1f MiB\n", static_cast<double>(bytes) / MIB,
                static_cast<double>(rss) / 1024.0);

  double first = static_cast<double>(points.front().second);
  double growth = static_cast<double>(points.back().second) - first;
  double allowed = std::max(RSS_GROWTH_FLOOR_KB, first * RSS_GROWTH_SLACK);
  std::printf("\ngrowth from smallest to largest: %+.1f MiB (flat means within %.1f MiB): %s\n",
              growth / 1024.0, allowed / 1024.0,
              growth <= allowed ? "flat, met" : "NOT FLAT, missed");
}

struct StartupTotals {
  std::vector<double> seconds;
  long peakRssKb = 0;
  int failedStatus = 0;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void printStartupRow(const char* label, const StartupTotals& t) {
  double total = 0;
  for (double s : t.seconds) total += s;
  std::printf("%-8s %10.3f %12.3f %12.3f %8.1f MiB\n", label, total,
              total / static_cast<double>(t.seconds.size()) * 1e3, median(t.seconds) * 1e3,
              static_cast<double>(t.peakRssKb) / 1024.0);
}

void runStartup(const Options& opts, const Tools& tools, const TempDir& tmp) {
  section("Start-up");
  std::string input = tmp.file("GameScreen.java.kvp");
  writeText(input, typicalSource());
  // The defines a debug build of a configuration named demo hands to qorjp.
  Command qorjp{{tools.qorjp, input, "-o", tmp.file("GameScreen.java"), "-s", "TARGET_MIDP", "2.0",
                 "-s", "TARGET_CLDC", "1.1", "-s", "TARGET", "demo", "-s", "DEBUG", "DEBUG"}};
  Command cat{{tools.cat, input}};
  cat.stdoutPath = tmp.file("GameScreen.copy");

  // One run with its messages kept, to know that the timed runs do real work.
  qorjp.stdoutPath = tmp.file("messages");
  RunResult check = runOnce(qorjp);
  std::printf("input: 200 lines, %lld bytes; qorjp exit %d, ", fileSize(input), check.exitStatus);
  checkQorjpOutput(tmp.file("GameScreen.java"), qorjp.stdoutPath, 200);
  qorjp.stdoutPath = "/dev/null";

  // Interleaved, so that drift in the machine's load hits both programs alike.
  StartupTotals q, c;
  runOnce(cat);
  for (int i = 0; i < opts.startupRuns && q.failedStatus == 0 && c.failedStatus == 0; ++i) {
    for (auto [cmd, totals] : {std::pair{&cat, &c}, std::pair{&qorjp, &q}}) {
      RunResult r = runOnce(*cmd);
      if (r.exitStatus != 0) totals->failedStatus = r.exitStatus;
      totals->seconds.push_back(r.seconds);
      totals->peakRssKb = std::max(totals->peakRssKb, r.maxRssKb);
    }
  }
  if (q.failedStatus != 0 || c.failedStatus != 0) {
    std::printf("FAILED: qorjp exit %d, cat exit %d\n", q.failedStatus, c.failedStatus);
    printUnmeasured("qorjp / cat time", "a program failed");
    return;
  }
  std::printf("\n%d runs each, fork/exec without a shell, output to a file\n", opts.startupRuns);
  std::printf("%-8s %10s %12s %12s %12s\n", "program", "total s", "mean ms", "median ms",
              "peak RSS");
  printStartupRow("cat", c);
  printStartupRow("qorjp", q);
  double qt = 0, ct = 0;
  for (double s : q.seconds) qt += s;
  for (double s : c.seconds) ct += s;
  std::printf("\n");
  printGoal("qorjp / cat time", qt / ct, false, STARTUP_RATIO_GOAL);
}

void printTools(const Tools& tools, const TempDir& tmp) {
  std::printf("qorjp: %s\n", tools.qorjp.c_str());
  if (!tools.cpp.empty()) {
    Command version{{tools.cpp, "--version"}};
    version.stdoutPath = tmp.file("cpp-version");
    runOnce(version);
    std::printf("cpp:   %s (%s)\n", tools.cpp.c_str(), firstLine(version.stdoutPath).c_str());
  }
  std::printf("sed:   %s\ncat:   %s\n", tools.sed.c_str(), tools.cat.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Flushed line by line, so that a long run shows its progress as it goes, also into a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // A child's peak RSS includes what it inherited by fork before its exec. A fixed mmap
  // threshold hands the generator's big buffers back to the system when they are freed, so
  // this process stays small and the children's figures are theirs.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  Options opts;
  if (!bench::parseOptions(argc, argv, optionWords, opts, setQorjp)) {
    printUsage();
    return 2;
  }
  if (access(opts.qorjp.c_str(), X_OK) != 0) {
    std::printf("qorjp not found or not executable: %s\n", opts.qorjp.c_str());
    return 1;
  }
  TempDir tmp("qorjp-bench", opts.keep);
  if (!tmp.ok()) {
    std::printf("cannot create a temporary directory\n");
    return 1;
  }

  Tools tools{fs::absolute(opts.qorjp).lexically_normal().string(), findProgram("cpp"),
              findProgram("sed"), findProgram("cat")};
  std::printf("qorjp benchmark (MiB = 2^20 bytes; times are wall clock, monotonic)\n");
  printTools(tools, tmp);

  ThroughputResult tp = runThroughput(opts, tools, tmp);
  if (tp.measured[0]) runMemoryGrowth(opts, tools, tmp, tp);
  if (!tools.cat.empty()) runStartup(opts, tools, tmp);
  return 0;
}
