// qorjp_bench: how fast qorjp turns .kvp sources into Java, against programs that do a similar
// or smaller job, all measured in the same run on the same files.
//
//   qorjp_bench [--mb N] [--runs N] [--startup-runs N] [--quick] [--keep] [QORJP]
//
// 1. Throughput: one large generated source through qorjp, GNU cpp and sed (leading white space
//    removed), round-robin, best of several runs each, plus qorjp's peak memory as the source
//    grows. Before the timing, each output is compared line by line with what the generator
//    knows it must be: qorjp's exactly, sed's exactly, cpp's text lines with comments gone and
//    white space squeezed.
// 2. Start-up: a typical 200-line source through qorjp many times, against cat copying it,
//    interleaved; qorjp's output is compared with the expected text first.
//
// Every program runs in the C locale (LC_ALL=C), whatever the user's: sed's pattern matching is
// several times slower in a UTF-8 locale, and that is no property of the job. Every program is
// started by fork/exec without a shell and with its output going to a real file, so all
// contenders pay the same process and file costs; in the throughput runs that file is new each
// time, as it is in a build. Wall clock and CPU time (user + system) are printed, with a verdict
// for each goal. The exit status does not depend on the verdicts: it is 1 only when qorjp's
// output is wrong.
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
#include <string_view>
#include <vector>

#include "bench_util.h"

namespace {

namespace fs = std::filesystem;
using bench::Command;
using bench::Contender;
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

// The rounds of the throughput runs stop once they have taken this long: a slow contender is
// not repeated for ever.
constexpr double RUN_BUDGET_SECONDS = 180.0;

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
// Files

std::string firstLine(const std::string& path) {
  std::string text = readFile(path);
  return text.substr(0, text.find('\n'));
}

// ---------------------------------------------------------------------------------------------
// Generated sources

// `prefix` followed by `n` in decimal: define names, their values, numbered identifiers.
std::string numbered(const char* prefix, long n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

// One generated line: the input, and what each contender must make of it. qorjp writes one
// line per input line; sed strips the indentation; cpp writes the text lines of the branches
// that hold, which are compared with their comments gone and their white space squeezed, blank
// lines left out ("" for a line cpp leaves nothing of).
struct GeneratedLine {
  std::string input, qorjp, sed, cpp;
};

// What is compared of a text line of cpp's output: without its comment, its white space
// squeezed to single blanks and trimmed.
std::string squeezed(std::string_view line) {
  const std::size_t comment = line.find("//");
  if (comment != std::string_view::npos) line = line.substr(0, comment);
  std::string out;
  bool blank = false;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// Lines of a made-up Java source that both qorjp and cpp accept: no quotes, no '/' that could
// open a comment, no directive other than ifdef/else/endif, every conditional closed, and
// lower-case identifiers, so that cpp expands no macro outside the markers' names. The
// generator follows the conditionals, so it knows what each contender must write.
class BigSourceGenerator {
 public:
  explicit BigSourceGenerator(std::uint64_t seed) : rng_(seed) {}

  // The next line: 70% code, 10% markers, 4% directives, the rest blank.
  const GeneratedLine& next() {
    unsigned roll = rng_.below(100);
    line_.input.clear();
    if (roll < 70) {
      codeLine(line_.input);
    } else if (roll < 80) {
      markerLine(line_.input);
    } else if (roll < 84) {
      directiveLine(line_.input);
      return finishDirective();
    } else {
      blankLine(line_.input);
    }
    return finishText();
  }

  bool anyOpen() const { return !open_.empty(); }

  // An #endif line for the innermost conditional still open.
  const GeneratedLine& close() {
    line_.input = "#endif";
    open_.pop_back();
    return finishDirective();
  }

 private:
  static constexpr std::size_t MAX_NESTING = 6;

  struct Conditional {
    bool holds;     // whether the #ifdef's name is defined
    bool elseSeen;  // in the #else branch
    bool branchHolds() const { return holds != elseSeen; }
  };

  // The nesting depth of branches that do not hold, as qorjp counts it: from the outermost
  // such branch in.
  std::size_t skipDepth() const {
    for (std::size_t i = 0; i < open_.size(); ++i)
      if (!open_[i].branchHolds()) return open_.size() - i;
    return 0;
  }

  static std::string_view trimmed(std::string_view line) {
    std::size_t from = line.find_first_not_of(" \t");
    return from == std::string_view::npos ? std::string_view() : line.substr(from);
  }

  // Each $NAMEn$ becomes vn: every marker names a defined name.
  static std::string substituted(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
      if (line.compare(i, 5, "$NAME") == 0) {
        std::size_t end = line.find('$', i + 5);
        out += 'v';
        out += line.substr(i + 5, end - i - 5);
        i = end + 1;
      } else {
        out += line[i++];
      }
    }
    return out;
  }

  const GeneratedLine& finishText() {
    const std::string_view text = trimmed(line_.input);
    line_.sed = std::string(text);
    const std::size_t skip = skipDepth();
    if (text.empty()) {
      line_.qorjp.clear();
    } else if (skip > 0) {
      char prefix[32];
      std::snprintf(prefix, sizeof prefix, "// SKIP-%04zu: ", skip);
      line_.qorjp = prefix + std::string(text);
    } else {
      line_.qorjp = substituted(text);
    }
    line_.cpp = skip > 0 ? std::string() : squeezed(text);
    return line_;
  }

  const GeneratedLine& finishDirective() {
    const std::string_view text = trimmed(line_.input);
    line_.sed = std::string(text);
    line_.qorjp = "// DIRECTIVE: " + std::string(text);
    line_.cpp.clear();
    return line_;
  }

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
      const bool defined = rng_.below(2) == 0;
      out += "#ifdef ";
      out += numbered(defined ? "NAME" : "OFF", rng_.below(DEFINE_COUNT));
      open_.push_back({defined, false});
    } else if (!open_.back().elseSeen && roll < 60) {
      out += "#else";
      open_.back().elseSeen = true;
    } else {
      out += "#endif";
      open_.pop_back();
    }
  }

  void blankLine(std::string& out) {
    if (rng_.below(4) == 0) out += rng_.below(2) == 0 ? "   " : "\t \t";
  }

  Rng rng_;
  std::vector<Conditional> open_;
  GeneratedLine line_;
};

constexpr std::uint64_t SOURCE_SEED = 20240611;

// Every line of the source of at least `bytes` bytes, in order, handed to `take`: lines until
// the size is reached, then an #endif for every conditional still open.
template <typename Take>
void generateSource(long long bytes, Take take) {
  BigSourceGenerator gen(SOURCE_SEED);
  long long written = 0;
  while (written < bytes) {
    const GeneratedLine& line = gen.next();
    written += static_cast<long long>(line.input.size()) + 1;
    take(line);
  }
  while (gen.anyOpen()) take(gen.close());
}

struct SourceStats {
  long long bytes = 0;
  long long lines = 0;
};

// Writes the generated source of at least `bytes` bytes.
SourceStats writeBigSource(const std::string& path, long long bytes) {
  SourceStats stats;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) return stats;
  std::string chunk;
  auto flush = [&] {
    stats.bytes += static_cast<long long>(chunk.size());
    std::fwrite(chunk.data(), 1, chunk.size(), f.get());
    chunk.clear();
  };
  generateSource(bytes, [&](const GeneratedLine& line) {
    chunk += line.input;
    chunk += '\n';
    ++stats.lines;
    if (chunk.size() >= (1u << 20)) flush();
  });
  flush();
  return stats;
}

// Which of a generated line's expectations an output is compared with.
enum class Expect { QORJP, SED, CPP };

// Compares the output file `path` with what the generated source of `bytes` bytes must give;
// "" when they agree, else where they first differ. cpp's output is compared line by line with
// its blank lines left out and its text squeezed as the expectation is.
std::string compareWithExpected(const std::string& path, long long bytes, Expect kind) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + path;
  std::string actual, difference;
  long long expectedLine = 0, actualLine = 0;
  // The next line of the output that is compared; false at its end.
  auto nextActual = [&] {
    while (std::getline(in, actual)) {
      ++actualLine;
      if (kind != Expect::CPP) return true;
      actual = squeezed(actual);
      if (!actual.empty()) return true;
    }
    return false;
  };
  generateSource(bytes, [&](const GeneratedLine& line) {
    if (!difference.empty()) return;
    ++expectedLine;
    const std::string& expected = kind == Expect::QORJP ? line.qorjp
                                  : kind == Expect::SED ? line.sed
                                                        : line.cpp;
    if (kind == Expect::CPP && expected.empty()) return;
    if (!nextActual())
      difference = "the output ends at line " + std::to_string(actualLine) +
                   ", before the line for input line " + std::to_string(expectedLine);
    else if (actual != expected)
      difference = "output line " + std::to_string(actualLine) + " (for input line " +
                   std::to_string(expectedLine) + ") is '" + actual.substr(0, 60) +
                   "', expected '" + expected.substr(0, 60) + "'";
  });
  if (difference.empty() && nextActual())
    difference = "the output goes on after the expected end, at line " + std::to_string(actualLine);
  return difference;
}

// A source as a MIDlet project would have it, with what qorjp must make of it for a debug build
// of a configuration named demo: one class, a few conditionals on the build's defines, markers
// for the target, tab-indented code. Exactly 200 lines.
struct TypicalSource {
  std::string input, expected;
};

TypicalSource typicalSource() {
  TypicalSource src;
  auto add = [&src](const std::string& in, const std::string& out) {
    src.input += in + "\n";
    src.expected += out + "\n";
  };
  // A text line comes out without its indentation and with its markers replaced.
  auto text = [&add](const std::string& in) {
    std::string out = in.substr(std::min(in.find_first_not_of('\t'), in.size()));
    for (const auto& [marker, value] : {std::pair{"$TARGET$", "demo"}, {"$QORJP$", "0.1"}})
      for (std::size_t at; (at = out.find(marker)) != std::string::npos;)
        out.replace(at, std::strlen(marker), value);
    add(in, out);
  };
  auto directive = [&add](const std::string& in) { add(in, "// DIRECTIVE: " + in); };
  auto skipped = [&add](const std::string& in) {
    add(in, "// SKIP-0001: " + in.substr(in.find_first_not_of('\t')));
  };
  int lines = 0;
  for (const char* in : {"package game;", "", "import javax.microedition.lcdui.Canvas;",
                         "import javax.microedition.lcdui.Graphics;"})
    text(in), ++lines;
  directive("//#ifeq TARGET_MIDP 2.0");
  text("import javax.microedition.lcdui.game.GameCanvas;");
  directive("//#endif");
  lines += 3;
  for (const char* in : {"", "public class GameScreen extends Canvas implements Runnable {",
                         "\tstatic final String TARGET = \"$TARGET$\";",
                         "\tstatic final String VERSION = \"$QORJP$\";", "\tprivate int position;",
                         "\tprivate int limit = 240;", ""})
    text(in), ++lines;
  for (int i = 0; lines + 12 < 200; ++i, lines += 10) {
    std::string n = std::to_string(i);
    text("\tpublic void update" + n + "(int dt) {");
    text(numbered("\t\tint step = dt * ", i + 2) + ";");
    if (i % 2 == 0) {
      directive("#ifdef DEBUG");
      text("\t\tSystem.out.println(\"update" + n + " on $TARGET$: \" + step);");
      directive("#else");
      skipped("\t\tstep = step & 0xff;");
      directive("#endif");
    } else {
      text("\t\tif (step > limit) {");
      text("\t\t\tstep = limit;");
      text("\t\t}");
      text("\t\t// moves by the step of the current frame");
    }
    text("\t\tposition += step;");
    text("\t}");
    text("");
  }
  for (; lines < 199; ++lines) text("");
  text("}");
  return src;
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

struct ContenderKind {
  const char* label;
  std::string Tools::*program;
  Command (*make)(const Tools&, const std::string& in, const std::string& out);
  Expect expect;
};

const ContenderKind contenderKinds[] = {
    {"qorjp", &Tools::qorjp, qorjpCommand, Expect::QORJP},
    {"cpp", &Tools::cpp, cppCommand, Expect::CPP},
    {"sed", &Tools::sed, sedCommand, Expect::SED},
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

struct ThroughputResult {
  long long inputBytes = 0;
  long qorjpPeakRssKb = 0;
  bool qorjpMeasured = false;
  bool qorjpWrong = false;  // qorjp's output was not what the source must give
};

// One run of a contender whose output is then compared with what the generated source must
// give; false when it failed or, for qorjp, when its output is wrong or it printed anything.
bool checkContender(const ContenderKind& kind, Contender& c, long long requested,
                    const TempDir& tmp, ThroughputResult& res) {
  Command once = c.cmd;
  const std::string messages = tmp.file("messages");
  if (once.stdoutPath == "/dev/null") once.stdoutPath = messages;
  once.stderrPath = messages + ".err";
  RunResult r = runOnce(once);
  if (r.exitStatus != 0) {
    std::printf("%-6s FAILED with exit status %d\n", kind.label, r.exitStatus);
    return false;
  }
  const std::string out = c.cmd.outputs.front();
  std::string difference = compareWithExpected(out, requested, kind.expect);
  const long long messageBytes = fileSize(messages) + fileSize(once.stderrPath);
  if (kind.expect == Expect::QORJP && difference.empty() && messageBytes > 0)
    difference = "it printed " + std::to_string(messageBytes) + " bytes of messages";
  fs::remove(out);
  fs::remove(messages);
  fs::remove(once.stderrPath);
  std::printf("%-6s output: %s%s\n", kind.label,
              difference.empty() ? "as expected" : "NOT AS EXPECTED: ", difference.c_str());
  if (kind.expect == Expect::QORJP && !difference.empty()) res.qorjpWrong = true;
  return kind.expect != Expect::QORJP || difference.empty();
}

ThroughputResult runThroughput(const Options& opts, const Tools& tools, const TempDir& tmp) {
  section("Throughput");
  const long long requested = opts.mb * (1ll << 20);
  SourceStats stats = writeBigSource(tmp.file("big.kvp"), requested);
  std::printf(
      "input: %.1f MiB, %lld lines (about 70%% code, 10%% markers among %d defines, "
      "ifdef/else/endif on half defined names, the rest blank)\n",
      static_cast<double>(stats.bytes) / MIB, stats.lines, DEFINE_COUNT);
  if (!tools.cpp.empty()) checkCppAcceptsSource(tools, tmp);

  ThroughputResult res;
  res.inputBytes = stats.bytes;
  // Every contender's run removes all their outputs first: three of the full size need not sit
  // on the disk at once.
  std::vector<std::string> outputs;
  for (const ContenderKind& k : contenderKinds)
    outputs.push_back(tmp.file(std::string("out-") + k.label));
  std::vector<std::unique_ptr<Contender>> all;
  std::vector<Contender*> running;
  std::vector<const ContenderKind*> kinds;
  std::printf("\nthe outputs of one run each, against what the generated source must give:\n");
  for (std::size_t i = 0; i < std::size(contenderKinds); ++i) {
    const ContenderKind& k = contenderKinds[i];
    if ((tools.*k.program).empty()) {
      std::printf("%-6s not found on PATH\n", k.label);
      continue;
    }
    auto c = std::make_unique<Contender>(k.label, k.make(tools, tmp.file("big.kvp"), outputs[i]));
    c->cmd.outputs = {outputs[i]};
    if (!checkContender(k, *c, requested, tmp, res)) continue;
    c->cmd.outputs = outputs;
    running.push_back(c.get());
    kinds.push_back(&k);
    all.push_back(std::move(c));
  }
  if (running.empty()) return res;
  bench::runInterleaved(running, opts.runs, RUN_BUDGET_SECONDS);
  for (const std::string& o : outputs) fs::remove(o);
  fs::remove(tmp.file("big.kvp"));

  std::printf("\nround-robin, best of the runs; CPU is user + system\n\n");
  std::printf("%-8s %5s %9s %9s %9s %10s %12s\n", "program", "runs", "best s", "worst s", "CPU s",
              "MiB/s", "peak RSS");
  const Contender* q = nullptr;
  const Contender* cpp = nullptr;
  const Contender* sed = nullptr;
  for (std::size_t i = 0; i < running.size(); ++i) {
    const Contender& c = *running[i];
    if (c.wall.empty()) {
      std::printf("%-8s %5s   FAILED with exit status %d\n", c.label.c_str(), "-", c.failedStatus);
      continue;
    }
    std::printf("%-8s %5zu %9.3f %9.3f %9.3f %10.1f %8.1f MiB\n", c.label.c_str(),
                c.wall.values.size(), c.wall.best(), c.wall.worst(), c.cpu.best(),
                static_cast<double>(stats.bytes) / MIB / c.wall.best(),
                static_cast<double>(c.peakRssKb) / 1024.0);
    if (c.failed()) continue;
    const Expect e = kinds[i]->expect;
    (e == Expect::QORJP ? q : e == Expect::CPP ? cpp : sed) = &c;
  }
  std::printf("\n");
  if (q != nullptr && cpp != nullptr)
    printGoal("cpp / qorjp time", cpp->wall.best() / q->wall.best(), true, CPP_SPEEDUP_GOAL);
  else
    printUnmeasured("cpp / qorjp time", "a program did not run, or its output was wrong");
  if (q != nullptr && sed != nullptr)
    printGoal("qorjp / sed time", q->wall.best() / sed->wall.best(), false, SED_RATIO_GOAL);
  else
    printUnmeasured("qorjp / sed time", "a program did not run, or its output was wrong");
  if (q != nullptr) {
    res.qorjpMeasured = true;
    res.qorjpPeakRssKb = q->peakRssKb;
  }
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
  points.emplace_back(full.inputBytes, full.qorjpPeakRssKb);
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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void printStartupRow(const Contender& c) {
  const double total = c.wall.total();
  std::printf("%-8s %10.3f %12.3f %12.3f %10.3f %8.1f MiB\n", c.label.c_str(), total,
              total / static_cast<double>(c.wall.values.size()) * 1e3, median(c.wall.values) * 1e3,
              c.cpu.total(), static_cast<double>(c.peakRssKb) / 1024.0);
}

// Returns false when qorjp's output is wrong.
bool runStartup(const Options& opts, const Tools& tools, const TempDir& tmp) {
  section("Start-up");
  const std::string input = tmp.file("GameScreen.java.kvp");
  const TypicalSource source = typicalSource();
  writeText(input, source.input);
  // The defines a debug build of a configuration named demo hands to qorjp.
  Contender qorjp(
      "qorjp", {{tools.qorjp, input, "-o", tmp.file("GameScreen.java"), "-s", "TARGET_MIDP", "2.0",
                 "-s", "TARGET_CLDC", "1.1", "-s", "TARGET", "demo", "-s", "DEBUG", "DEBUG"}});
  Contender cat("cat", {{tools.cat, input}});
  cat.cmd.stdoutPath = tmp.file("GameScreen.copy");

  // One run with its messages kept, to know that the timed runs do the real work.
  Command once = qorjp.cmd;
  once.stdoutPath = tmp.file("messages");
  RunResult check = runOnce(once);
  const bool right = check.exitStatus == 0 && fileSize(once.stdoutPath) == 0 &&
                     bench::readFile(tmp.file("GameScreen.java")) == source.expected;
  std::printf("input: 200 lines, %lld bytes; qorjp exit %d, output %s\n", fileSize(input),
              check.exitStatus, right ? "as expected, no messages" : "NOT AS EXPECTED");
  if (!right) {
    printUnmeasured("qorjp / cat time", "qorjp's output is wrong");
    return false;
  }

  runOnce(cat.cmd);
  if (!bench::runInterleaved({&cat, &qorjp}, opts.startupRuns)) {
    printUnmeasured("qorjp / cat time", "a program failed");
    return true;
  }
  std::printf("\n%d runs each, interleaved, fork/exec without a shell, output to a file\n",
              opts.startupRuns);
  std::printf("%-8s %10s %12s %12s %10s %12s\n", "program", "total s", "mean ms", "median ms",
              "CPU s", "peak RSS");
  printStartupRow(cat);
  printStartupRow(qorjp);
  std::printf("\n");
  printGoal("qorjp / cat time", qorjp.wall.total() / cat.wall.total(), false, STARTUP_RATIO_GOAL);
  return true;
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

  bench::useCLocale();
  Tools tools{fs::absolute(opts.qorjp).lexically_normal().string(), findProgram("cpp"),
              findProgram("sed"), findProgram("cat")};
  std::printf(
      "qorjp benchmark (MiB = 2^20 bytes; times are wall clock, monotonic; every program runs "
      "with LC_ALL=C)\n");
  printTools(tools, tmp);

  ThroughputResult tp = runThroughput(opts, tools, tmp);
  if (tp.qorjpMeasured) runMemoryGrowth(opts, tools, tmp, tp);
  const bool startupRight = tools.cat.empty() || runStartup(opts, tools, tmp);
  // Figures never decide the status; a qorjp that writes the wrong output does.
  return tp.qorjpWrong || !startupRight ? 1 : 0;
}
