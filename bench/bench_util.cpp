/*
 * Implements the helpers declared in bench_util.h. runOnce forks and execs a Command with standard
 * input from /dev/null and its output sent to files or, when a mark line is set, through a pipe
 * that copyWatching drains into the log while timing the mark. The parent then reaps the child
 * with wait4 to get its wall time, peak RSS and CPU time. runContender records one such run in a
 * Contender and stops running it after its first failure; runInterleaved rotates through
 * contenders round by round under an optional time budget. The remaining functions cover option
 * parsing, PATH lookup, files, the temporary directory and report lines.
 */
#include "bench_util.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// Read by mergedEnvironment to list the benchmark's own environment.
extern char** environ;

namespace bench {

namespace fs = std::filesystem;

bool parseCount(const char* text, long low, long high, long& out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  // errno is cleared first because strtol sets it only on overflow. end == text rejects an empty
  // or non-numeric string, and *end != '\0' rejects trailing text such as "12x". With range
  // 1..100, "250" fails and `out` keeps its old value.
  if (errno != 0 || end == text || *end != '\0' || v < low || v > high) return false;
  out = v;
  return true;
}

Command loggedCommand(std::vector<std::string> argv, std::string cwd, std::string logPath) {
  Command c;
  c.argv = std::move(argv);
  c.cwd = std::move(cwd);
  c.stdoutPath = std::move(logPath);
  c.stderrToStdout = true;
  return c;
}

namespace {

using Clock = std::chrono::steady_clock;

// In the child only: async-signal-safe calls, nothing that allocates.
void redirectOrDie(int fd, const char* path, int flags) {
  int f = open(path, flags, 0644);
  // 126 marks a failed setup in the child, so it can be told apart from 127, a failed exec.
  if (f < 0 || dup2(f, fd) < 0) _exit(126);
  close(f);
}

// The benchmark's environment with `extra` laid over it, built before the fork since the child
// may not allocate.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
  // Entries from `extra` come first, and an inherited entry is dropped when an extra entry has its
  // name. Matching on "NAME=" keeps "PATH" from matching "PATHX=". An inherited entry with no '='
  // is compared by its whole text.
  std::vector<std::string> env(extra);
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& x : extra)
      if (x.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  return env;
}

// Copies the child's output from `fd` to `path` until it ends, and returns when the line `mark`
// first arrived, in seconds from `start`, or -1 when it never did.
double copyWatching(int fd, const std::string& path, const std::string& mark,
                    Clock::time_point start) {
  std::ofstream out(path, std::ios::binary);
  double markSeconds = -1;
  std::string line;
  char buffer[4096];
  // Reads until EOF or an error, and keeps copying after the mark, so the child never blocks on a
  // full pipe.
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    Clock::time_point now = Clock::now();
    out.write(buffer, n);
    // `line` carries a partial line across reads. Scanning stops once the mark is found, but the
    // rest is still written.
    for (ssize_t i = 0; i < n && markSeconds < 0; ++i) {
      if (buffer[i] != '\n') {
        line += buffer[i];
        continue;
      }
      if (line == mark) markSeconds = std::chrono::duration<double>(now - start).count();
      line.clear();
    }
  }
  ::close(fd);
  return markSeconds;
}

}  // namespace

// For example, 1.25 s user plus 0.5 s system gives 1.75.
double cpuSeconds(const struct rusage& usage) {
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

RunResult runOnce(const Command& cmd) {
  // Outputs are unlinked before the sync, so that sync also flushes their removal outside the
  // timing.
  if (!cmd.outputs.empty()) {
    for (const std::string& o : cmd.outputs) ::unlink(o.c_str());
    // The previous run's output is still being written back to the disk; let that finish
    // outside the timing, so it does not slow down whichever program runs next.
    ::sync();
  }
  // argv and envp are built before the fork, since the child must not allocate. Their pointers
  // stay valid because `cmd` outlives the run.
  std::vector<char*> argv;
  for (const std::string& a : cmd.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  std::vector<char*> envp;
  // When envp is left empty, execv passes on the benchmark's environment unchanged.
  if (!cmd.env.empty()) {
    envStrings = mergedEnvironment(cmd.env);
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
  }

  RunResult r;
  int pipeFds[2] = {-1, -1};
  const bool watched = !cmd.markLine.empty();
  // A failed pipe returns a default result, whose exitStatus of -1 reads as a failed start.
  if (watched && ::pipe(pipeFds) != 0) return r;
  // Taken before the fork, so the cost of the fork is part of the wall time.
  Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (!cmd.cwd.empty() && chdir(cmd.cwd.c_str()) != 0) _exit(126);
    redirectOrDie(0, "/dev/null", O_RDONLY);
    if (watched) {
      // The child closes both pipe ends after the dup, so only its fd 1 holds the write end. EOF
      // then arrives when the child exits.
      if (dup2(pipeFds[1], 1) < 0) _exit(126);
      close(pipeFds[0]);
      close(pipeFds[1]);
    } else {
      redirectOrDie(1, cmd.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    }
    if (cmd.stderrToStdout) {
      // Done after stdout is set up, so standard error follows it into the pipe or the log.
      if (dup2(1, 2) < 0) _exit(126);
    } else {
      redirectOrDie(2, cmd.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    }
    if (envp.empty())
      execv(argv[0], argv.data());
    else
      execve(argv[0], argv.data(), envp.data());
    // Reached only when exec failed.
    _exit(127);
  }
  // The parent must close its write end, or copyWatching would never see EOF. Draining the pipe
  // before wait4 keeps the child from blocking on a full pipe.
  if (watched) {
    ::close(pipeFds[1]);
    if (pid < 0) {
      ::close(pipeFds[0]);
      return r;
    }
    r.markSeconds = copyWatching(pipeFds[0], cmd.stdoutPath, cmd.markLine, start);
  }
  if (pid < 0) return r;
  int status = 0;
  struct rusage usage {};
  // wait4 is retried when a signal interrupts it.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // ru_maxrss is reported in kilobytes on Linux.
  r.maxRssKb = usage.ru_maxrss;
  r.cpuSeconds = cpuSeconds(usage);
  // A child killed by a signal keeps exitStatus -1 and gets `signal` set instead.
  if (WIFEXITED(status)) r.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  return r;
}

// The lowest figure counts as best. Each of these requires a non-empty series.
double Series::best() const { return *std::min_element(values.begin(), values.end()); }
double Series::worst() const { return *std::max_element(values.begin(), values.end()); }
double Series::total() const {
  double sum = 0;
  for (double v : values) sum += v;
  return sum;
}

bool runContender(Contender& c) {
  if (c.failed()) return false;
  if (c.before) c.before();
  RunResult r = runOnce(c.cmd);
  c.last = r;
  // A killed child has exitStatus -1, so failedStatus becomes -1 and failed() turns true.
  if (r.exitStatus != 0) {
    c.failedStatus = r.exitStatus;
    if (r.signal != 0)
      std::printf("FAILED: %s was killed by signal %d\n", c.label.c_str(), r.signal);
    else
      std::printf("FAILED: %s exited with %d\n", c.label.c_str(), r.exitStatus);
    return false;
  }
  c.wall.add(r.seconds);
  c.cpu.add(r.cpuSeconds);
  c.peakRssKb = std::max(c.peakRssKb, r.maxRssKb);
  return true;
}

bool runInterleaved(const std::vector<Contender*>& contenders, int runs, double budgetSeconds) {
  bool ok = true;
  double spent = 0;
  for (int i = 0; i < runs && ok; ++i) {
    // The budget is checked only between rounds, so round 0 always runs. With a 10 s budget and 4
    // s rounds, three rounds run (4, 8, 12 s) before the check stops the loop.
    if (i > 0 && budgetSeconds > 0 && spent >= budgetSeconds) break;
    for (Contender* c : contenders) {
      // runContender is called first, so every contender of the round still runs after an earlier
      // failure.
      ok = runContender(*c) && ok;
      spent += c->last.seconds;
    }
  }
  return ok;
}

void printTimesHeading(int labelWidth) {
  // These column widths match the ones printTimes uses.
  std::printf("%-*s %5s %9s %9s %9s\n", labelWidth, "", "runs", "best s", "worst s", "CPU s");
}

void printTimes(const Contender& c, int labelWidth) {
  // An empty wall series means no run succeeded.
  if (c.wall.empty()) {
    std::printf("%-*s %5s %9s\n", labelWidth, c.label.c_str(), "-", "failed");
    return;
  }
  // The CPU time of the run with the best wall clock time would favour no one; the best of the
  // CPU times is as steady a figure and the one that is compared.
  std::printf("%-*s %5zu %9.3f %9.3f %9.3f\n", labelWidth, c.label.c_str(), c.wall.values.size(),
              c.wall.best(), c.wall.worst(), c.cpu.best());
}

void useCLocale() {
  ::setenv("LC_ALL", "C", 1);
  ::setenv("LANG", "C", 1);
  ::unsetenv("LANGUAGE");
}

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  // The `<=` lets a trailing empty entry be tried. An empty entry means the current directory, so
  // "/usr/bin:" tries /usr/bin/name and then ./name.
  while (from <= dirs.size()) {
    std::size_t colon = dirs.find(':', from);
    if (colon == std::string::npos) colon = dirs.size();
    std::string dir = dirs.substr(from, colon - from);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    from = colon + 1;
  }
  return "";
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Returns false when the file could not be opened or written.
  return static_cast<bool>(out);
}

long long fileSize(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<long long>(size);
}

bool copyTree(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  return !ec;
}

TempDir::TempDir(const std::string& prefix, bool keep) : keep_(keep) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, so it needs a mutable, NUL-terminated buffer. When it
  // fails, path_ stays empty and ok() is false.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) != nullptr) path_ = name.data();
}

TempDir::~TempDir() {
  // An empty path means no directory was created, so there is nothing to keep or remove.
  if (path_.empty()) return;
  if (keep_) {
    std::printf("\nkept %s\n", path_.c_str());
    return;
  }
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void section(const char* title) { std::printf("\n== %s\n", title); }

void printGoal(const char* what, double value, bool atLeast, double goal) {
  // The miss factor is goal over value when the goal is a minimum: a value of 1.6 against a goal
  // of >= 2 is missed by a factor of 1.25.
  bool met = atLeast ? value >= goal : value <= goal;
  std::printf("%-22s %8.2f   goal %s %-5g ", what, value, atLeast ? ">=" : "<=", goal);
  if (met)
    std::printf("met\n");
  else
    std::printf("MISSED by a factor of %.2f\n", atLeast ? goal / value : value / goal);
}

void printPercentGoal(const char* what, double percent, double goal) {
  std::printf("%-22s %7.2f %%   goal <= %g %%   ", what, percent, goal);
  // A percentage of 3.5 against a goal of 2 is missed by 1.50 points.
  if (percent <= goal)
    std::printf("met\n");
  else
    std::printf("MISSED by %.2f points\n", percent - goal);
}

void printUnmeasured(const char* what, const char* why) {
  std::printf("%-22s %8s   not measured: %s\n", what, "-", why);
}

}  // namespace bench
