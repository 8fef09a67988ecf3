// Helpers shared by the benchmark programs: their command lines, starting and timing the
// programs they measure, finding programs on PATH, their temporary directories, small file
// helpers and the lines of their reports.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// ---------------------------------------------------------------------------------------------
// Command line

// Whether `text` is a whole decimal number in [low, high]; it is stored in `out` only then.
bool parseCount(const char* text, long low, long high, long& out);

// One option of a benchmark: its word, whether the next argument is its value, what it does to
// the benchmark's options (false for a bad value) and its line of help.
template <typename Options>
struct OptionWord {
  const char* word;
  bool takesValue;
  bool (*apply)(Options&, const char*);
  const char* help;
};

// The --keep option of every benchmark: its temporary directory stays and its path is printed.
template <typename Options>
bool setKeep(Options& o, const char*) {
  o.keep = true;
  return true;
}

// A whole-number option stored into the int member `Field`, accepted from `Low` to `High`.
template <typename Options, int Options::*Field, long Low, long High>
bool setCount(Options& o, const char* v) {
  long n = 0;
  if (!parseCount(v, Low, High, n)) return false;
  o.*Field = static_cast<int>(n);
  return true;
}

// The option lines of the usage text, the words padded to `wordWidth`.
template <typename Options, std::size_t N>
void printOptionHelp(const OptionWord<Options> (&words)[N], int wordWidth) {
  for (const OptionWord<Options>& o : words) std::printf("  %-*s %s\n", wordWidth, o.word, o.help);
}

// Applies the arguments to `opts`; returns false after printing what was wrong. When
// `positional` is given, an argument that does not start with '-' is handed to it, and any
// other unknown word is an unknown option; without it every unknown word is an unknown argument.
template <typename Options, std::size_t N>
bool parseOptions(int argc, char** argv, const OptionWord<Options> (&words)[N], Options& opts,
                  void (*positional)(Options&, const char*) = nullptr) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (positional != nullptr && arg[0] != '-') {
      positional(opts, arg);
      continue;
    }
    const OptionWord<Options>* found = nullptr;
    for (const OptionWord<Options>& o : words)
      if (std::strcmp(o.word, arg) == 0) found = &o;
    if (found == nullptr) {
      std::printf("unknown %s %s\n", positional != nullptr ? "option" : "argument", arg);
      return false;
    }
    const char* value = nullptr;
    if (found->takesValue) {
      if (i + 1 >= argc) {
        std::printf("%s needs a value\n", arg);
        return false;
      }
      value = argv[++i];
    }
    if (!found->apply(opts, value)) {
      std::printf("bad value for %s: %s\n", arg, value);
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Generated inputs

// splitmix64: the same seed gives the same inputs on every machine.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number in [0, n) of the type of n, which must be positive.
  template <typename T>
  T below(T n) {
    return static_cast<T>(next() % static_cast<std::uint64_t>(n));
  }
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(N)];
  }

 private:
  std::uint64_t state_;
};

// ---------------------------------------------------------------------------------------------
// Running programs

struct Command {
  std::vector<std::string> argv;  // argv[0] is a full path: no PATH search inside the timing
  std::string cwd = "";           // "" to run in the benchmark's own working directory
  std::string stdoutPath = "/dev/null";
  std::string stderrPath = "/dev/null";  // ignored when standard error joins standard output
  bool stderrToStdout = false;
  // "NAME=value" entries added to (or replacing those of) the benchmark's own environment.
  std::vector<std::string> env = {};
  // Removed before every run, outside the timing, so that no program is timed cutting off or
  // finding what an earlier run wrote.
  std::vector<std::string> outputs = {};
  // When set, standard output reaches the benchmark through a pipe on its way to `stdoutPath`,
  // and the moment a line equal to it first arrives is noted: how a program that prints such a
  // line at a point of interest is timed to that point from outside.
  std::string markLine = "";
};

// A command whose standard output and standard error go together into `logPath`.
Command loggedCommand(std::vector<std::string> argv, std::string cwd, std::string logPath);

struct RunResult {
  double seconds = 0;
  double cpuSeconds = 0;    // user and system time of the child and its waited-for children
  double markSeconds = -1;  // from the fork to the arrival of the mark line; -1 when none came
  long maxRssKb = 0;
  int exitStatus = -1;  // -1 when the program could not be started or died of a signal
  int signal = 0;       // the signal it died of, 0 when it was not killed by one
};

// Runs `cmd` to its end with standard input from /dev/null; the time spans fork to reaping on
// the monotonic clock, the memory is the child's peak RSS and the CPU time its user and system
// time (its own waited-for children included in both).
RunResult runOnce(const Command& cmd);

// The user and system time of a resource usage report, in seconds.
double cpuSeconds(const struct rusage& usage);

// ---------------------------------------------------------------------------------------------
// Timing contenders against each other

// The best and the worst of a series of figures.
struct Series {
  std::vector<double> values;
  void add(double v) { values.push_back(v); }
  bool empty() const { return values.empty(); }
  double best() const;
  double worst() const;
  double total() const;
};

// One program measured against others: its command, the wall clock and CPU times of its runs,
// and what it must do before each run, outside the timing (remove the last run's output, stop a
// server, ...). A contender whose run fails is not run again.
struct Contender {
  Contender(std::string l, Command c) : label(std::move(l)), cmd(std::move(c)) {}
  std::string label;
  Command cmd;
  std::function<void()> before = nullptr;
  Series wall, cpu;
  long peakRssKb = 0;
  int failedStatus = 0;  // the exit status of the run that failed (-1: killed), 0 while none did
  RunResult last;
  bool failed() const { return failedStatus != 0; }
};

// One run of `c`, its times added to its series. False, with a line saying so, when it failed.
bool runContender(Contender& c);

// Runs the contenders round-robin, `runs` rounds, so that drift in the machine's load hits all
// alike; a round is left out once the rounds so far took `budgetSeconds` (0: no budget), but at
// least one round runs. False when a run failed (the others of its round still run).
bool runInterleaved(const std::vector<Contender*>& contenders, int runs, double budgetSeconds = 0);

// The heading and the row of a table of contenders: runs, best and worst wall clock, best CPU
// time (user + system of the program and the children it waited for).
void printTimesHeading(int labelWidth);
void printTimes(const Contender& c, int labelWidth);

// Puts the benchmark, and so every program it starts, into the C locale whatever the user's
// settings: a program's speed must not depend on the language of whoever measures it.
void useCLocale();

// The full path of `name` found on PATH, or "" when there is none.
std::string findProgram(const std::string& name);

// ---------------------------------------------------------------------------------------------
// Files

std::string readFile(const std::string& path);
std::vector<std::string> readLines(const std::string& path);
bool writeText(const std::string& path, const std::string& text);
long long fileSize(const std::string& path);  // -1 when there is no such file

// Copies the directory tree `from` to `to` (created), following no links; false when a file
// could not be copied.
bool copyTree(const std::string& from, const std::string& to);

// A private directory named after `prefix` under TMPDIR (or /tmp), removed at the end unless it
// is to be kept, in which case its path is printed.
class TempDir {
 public:
  TempDir(const std::string& prefix, bool keep);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool ok() const { return !path_.empty(); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  bool keep_;
};

// ---------------------------------------------------------------------------------------------
// Report

void section(const char* title);

// One goal line for a ratio: the figure, the goal, and whether it is met (or by what factor it
// is missed).
void printGoal(const char* what, double value, bool atLeast, double goal);

// One goal line for a percentage at most `goal`, missed by so many points.
void printPercentGoal(const char* what, double percent, double goal);

// The goal line of a figure that could not be measured.
void printUnmeasured(const char* what, const char* why);

}  // namespace bench
