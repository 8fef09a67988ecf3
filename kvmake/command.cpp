#include "kvmake/command.h"

#include "kvmake/failure.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace kvmake {
namespace {

std::function<int(const std::string&)> runner;

// The most bytes one argument of a new program may hold, its terminating NUL included: the shell
// gets the whole command as one argument, and a longer one would never start it.
std::size_t longestArgument() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) * 32; }

}  // namespace

int runCommand(const std::string& command) {
  if (command.size() + 1 > longestArgument()) {
    throw BuildFailure("error: command line too long (" + std::to_string(command.size()) +
                       " bytes)");
  }
  std::fflush(stdout);
  const int status = runner ? runner(command) : std::system(command.c_str());
  if (status != -1 && WIFSIGNALED(status) &&
      (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGQUIT)) {
    throw BuildFailure();
  }
  return status;
}

void setCommandRunner(std::function<int(const std::string&)> r) { runner = std::move(r); }

bool commandFailed(int status) {
  // A tool killed by a signal (Ctrl-C, say) left its work unfinished: that is a failure too.
  return status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

}  // namespace kvmake
