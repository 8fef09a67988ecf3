#include "kvmake/command.h"

#include "kvmake/failure.h"
#include "kvmake/warm.h"
#include "util/util.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

extern char** environ;

namespace kvmake {
namespace {

std::function<int(const std::string&)> runner;

// The most bytes one argument of a new program may hold, its terminating NUL included: the shell
// gets the whole command as one argument, and a longer one would never start it.
std::size_t longestArgument() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) * 32; }

void checkLength(const std::string& command) {
  if (command.size() + 1 > longestArgument()) {
    throw BuildFailure("error: command line too long (" + std::to_string(command.size()) +
                       " bytes)");
  }
}

// Ends the build when Ctrl-C ended the command: the shell call keeps the signal from kvmake.
int checkInterrupted(int status) {
  if (status != -1 && WIFSIGNALED(status) &&
      (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGQUIT)) {
    throw BuildFailure::interruption();
  }
  return status;
}

bool sameFile(int a, int b) {
  struct stat sa;
  struct stat sb;
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// While a command runs, Ctrl-C and Ctrl-\ reach it and not kvmake, as with system(): the
// command decides what they mean, and its status tells kvmake afterwards.
class SignalsToChild {
 public:
  SignalsToChild() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &int_);
    ::sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~SignalsToChild() {
    ::sigaction(SIGINT, &int_, nullptr);
    ::sigaction(SIGQUIT, &quit_, nullptr);
  }
  SignalsToChild(const SignalsToChild&) = delete;
  SignalsToChild& operator=(const SignalsToChild&) = delete;

 private:
  struct sigaction int_ = {};
  struct sigaction quit_ = {};
};

// One output stream of the command: what has come of it that is not a whole line yet, and where
// its filtered lines go.
struct Stream {
  util::Fd from;
  int to;
  std::string pending;
};

void pass(Stream& s, const LineFilter& filter, std::string_view line, bool feed) {
  std::string out = filter(line);
  if (feed) out += '\n';
  // A reader that went away does not stop the command: the rest is read and dropped, and the
  // command's status still decides.
  util::writeAll(s.to, out.data(), out.size());
}

// Passes on the last line, which has no line feed.
void endStream(Stream& s, const LineFilter& filter) {
  if (!s.pending.empty()) pass(s, filter, s.pending, false);
  s.pending.clear();
}

// Passes on the whole lines that `bytes` completes.
void feedStream(Stream& s, const LineFilter& filter, std::string_view bytes) {
  s.pending.append(bytes);
  std::size_t start = 0;
  for (std::size_t nl; (nl = s.pending.find('\n', start)) != std::string::npos; start = nl + 1) {
    pass(s, filter, std::string_view(s.pending).substr(start, nl - start), true);
  }
  s.pending.erase(0, start);
}

// Reads what is there; returns false at the end of the stream.
bool readStream(Stream& s, const LineFilter& filter) {
  char block[1 << 14];
  const ssize_t n = util::readSome(s.from.get(), block, sizeof block);
  if (n <= 0) {
    endStream(s, filter);
    return false;
  }
  feedStream(s, filter, std::string_view(block, static_cast<std::size_t>(n)));
  return true;
}

// A recognised Java tool run by the warm tool host, its output filtered as the shell's would be.
// std::nullopt: the command is to run through the shell.
std::optional<int> warmFiltered(const std::string& command, const LineFilter& filter) {
  std::fflush(stderr);
  const bool merged = sameFile(STDOUT_FILENO, STDERR_FILENO);
  Stream streams[2] = {{util::Fd(), STDOUT_FILENO, {}}, {util::Fd(), STDERR_FILENO, {}}};
  const std::optional<int> status = runWarm(command, [&](int stream, std::string_view bytes) {
    feedStream(streams[merged || stream == 1 ? 0 : 1], filter, bytes);
  });
  for (Stream& s : streams) endStream(s, filter);
  return status;
}

// A recognised Java tool run by the warm tool host, its output passed on as it comes.
std::optional<int> warmDirect(const std::string& command) {
  std::fflush(stderr);
  return runWarm(command, [](int stream, std::string_view bytes) {
    util::writeAll(stream == 1 ? STDOUT_FILENO : STDERR_FILENO, bytes.data(), bytes.size());
  });
}

// Standard output is flushed by the caller, as for every command.
int spawnFiltered(const std::string& command, const LineFilter& filter) {
  std::fflush(stderr);
  const bool merged = sameFile(STDOUT_FILENO, STDERR_FILENO);
  int out[2];
  int err[2] = {-1, -1};
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  util::Fd outRead(out[0]);
  util::Fd outWrite(out[1]);
  util::Fd errRead;
  util::Fd errWrite;
  if (!merged) {
    if (::pipe2(err, O_CLOEXEC) != 0) return -1;
    errRead = util::Fd(err[0]);
    errWrite = util::Fd(err[1]);
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&actions, outWrite.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, merged ? outWrite.get() : errWrite.get(),
                                   STDERR_FILENO);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  const SignalsToChild signals;
  std::string shell = "sh";
  std::string dashC = "-c";
  std::string text = command;
  char* argv[] = {shell.data(), dashC.data(), text.data(), nullptr};
  pid_t pid;
  const int spawned = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return -1;
  // Only the command writes into the pipes now, so each read ends when it does.
  outWrite = util::Fd();
  errWrite = util::Fd();

  Stream streams[2] = {{std::move(outRead), STDOUT_FILENO, {}},
                       {std::move(errRead), STDERR_FILENO, {}}};
  for (;;) {
    pollfd polled[2];
    Stream* of[2];
    nfds_t count = 0;
    for (Stream& s : streams) {
      if (!s.from) continue;
      polled[count] = {s.from.get(), POLLIN, 0};
      of[count++] = &s;
    }
    if (count == 0) break;
    if (::poll(polled, count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (polled[i].revents == 0) continue;
      if (!readStream(*of[i], filter)) of[i]->from = util::Fd();
    }
  }
  int status;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

int runCommand(const std::string& command) {
  checkLength(command);
  std::fflush(stdout);
  if (runner) return checkInterrupted(runner(command));
  if (const std::optional<int> status = warmDirect(command)) return *status;
  return checkInterrupted(std::system(command.c_str()));
}

int runFiltered(const std::string& command, const LineFilter& filter) {
  checkLength(command);
  std::fflush(stdout);
  if (runner) return checkInterrupted(runner(command));
  if (const std::optional<int> status = warmFiltered(command, filter)) return *status;
  return checkInterrupted(spawnFiltered(command, filter));
}

void setCommandRunner(std::function<int(const std::string&)> r) { runner = std::move(r); }

bool commandFailed(int status) {
  // A tool killed by a signal (Ctrl-C, say) left its work unfinished: that is a failure too.
  return status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

}  // namespace kvmake
