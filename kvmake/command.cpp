#include "kvmake/command.h"

#include "kvmake/failure.h"

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kvmake {
namespace {

std::function<int(const std::string&)> runner;

}  // namespace

int runCommand(const std::string& command) {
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
