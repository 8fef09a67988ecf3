#include "kvmake/kvmake.h"

#include "config/config.h"
#include "kvmake/build.h"
#include "kvmake/cache.h"
#include "kvmake/command.h"
#include "kvmake/context.h"
#include "kvmake/failure.h"
#include "kvmake/settings.h"
#include "kvmake/warm.h"
#include "util/util.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace kvmake {
namespace {

using config::QorCFGNode;

constexpr const char* USAGE[] = {
    "usage: kvmake [config]",
    "  or   kvmake [config] --release",
    "  or   kvmake --run <config>",
};

// What the command line asks for.
struct CommandLine {
  std::string config;      // empty: every configuration
  bool release = false;    // release builds; with no name, deploy is emptied first
  bool run = false;        // start the emulator on the configuration after building it
  bool help = false;       // print the usage lines and nothing else
  bool cold = false;       // every Java tool through the shell, none on the warm tool host
  bool stopTools = false;  // stop this user's tool hosts and nothing else
  bool cache = false;      // restore unchanged configurations from the build cache
};

struct Option {
  std::string_view word;  // matched exactly, case included
  void (*apply)(CommandLine&);
  bool last;  // the words after it are not looked at
};

constexpr Option OPTIONS[] = {
    {"--help", [](CommandLine& line) { line.help = true; }, true},
    {"--release", [](CommandLine& line) { line.release = true; }, false},
    {"--run", [](CommandLine& line) { line.run = true; }, false},
    {"--cache", [](CommandLine& line) { line.cache = true; }, false},
    {"--cold", [](CommandLine& line) { line.cold = true; }, false},
    {"--stop-tools", [](CommandLine& line) { line.stopTools = true; }, true},
};

const Option* findOption(const std::string& word) {
  for (const Option& option : OPTIONS) {
    if (option.word == word) return &option;
  }
  return nullptr;
}

CommandLine readArguments(const std::vector<std::string>& args) {
  CommandLine line;
  for (const std::string& arg : args) {
    if (const Option* option = findOption(arg)) {
      option->apply(line);
      if (option->last) break;
    } else if (arg.empty() || arg[0] != '-') {
      line.config = arg;  // a later name replaces an earlier one; "" clears it
    } else {
      // Still ignored, as it always was, but a misspelt --release would otherwise build a debug
      // suite without a word.
      util::say("warning: unknown option '" + arg + "'");
    }
  }
  return line;
}

// Builds one configuration in a Build of its own. `previous` are the settings of the
// configuration built before it in this run (or none); returns this one's, for run mode.
Settings buildConfiguration(const QorCFGNode* kvmf, const std::string& name,
                            const CommandLine& line, BuildCache& cache, const Settings& previous) {
  Build build{.kvmf = kvmf,
              .name = name,
              .release = line.release,
              .settings = carriedOver(previous),
              .cache = &cache,
              .cacheOption = line.cache};
  try {
    processConfig(build);
  } catch (const BuildFailure& failure) {
    // A tool's own output ends with its own words, and in a build of many configurations the
    // user would have to scroll up to learn which one broke.
    if (failure.interrupted || *failure.what() != '\0') throw;
    throw BuildFailure("error: configuration '" + name + "' failed");
  }
  return std::move(build.settings);
}

// Builds what the command line asks for. Returns the settings of the configuration built last.
Settings buildConfigurations(const QorCFGNode* kvmf, const CommandLine& line) {
  if (line.release && line.config.empty()) runCommand("rm -fr deploy");
  ::mkdir("deploy", 0777);
  // Shared by the run's configurations; made on first use, so a run without it adds no file.
  BuildCache cache;
  if (!line.config.empty()) return buildConfiguration(kvmf, line.config, line, cache, {});
  util::say("== Building for ALL configurations ==");
  Settings last;
  for (const QorCFGNode* c = kvmf->firstChild; c; c = c->nextSibling) {
    if (c->name != "config") continue;
    util::say("");
    // An entry without a value stands for the configuration with the empty name.
    last = buildConfiguration(kvmf, c->value ? *c->value : std::string(), line, cache, last);
  }
  std::printf("\nDone.");
  return last;
}

// Starts the emulator in deploy/<config> on the JAD, or on the JAR with useJARInEmulator. Its
// status is not looked at: however the emulator ends, the build it runs has succeeded.
void runEmulator(const std::string& config, const Settings& settings) {
  util::say("\n\nRunning '%s'\n\n", config);
  if (::chdir("deploy") != 0 || ::chdir(config.c_str()) != 0) {
    util::say("error: cannot enter 'deploy/%s'\n", config);
    return;
  }
  if (settings.useJARInEmulator) {
    runCommand(settings.emulator + " " + settings.jar);
  } else {
    std::string jad = settings.jar;
    jad.back() = 'd';
    runCommand(settings.emulator + " -Xdescriptor:" + jad);
  }
}

struct TreeDeleter {
  void operator()(QorCFGNode* node) const { config::destroyQorCFGNode(node); }
};

// Waits until no other kvmake works in this directory, then keeps the others waiting while
// `kvmakefile` stays open: two runs would share kvbuild/ and deploy/. The lock is on the
// KVMakefile itself, so that no file is added to the project.
void lockProject(const util::Fd& kvmakefile) {
  if (::flock(kvmakefile.get(), LOCK_EX | LOCK_NB) == 0) return;
  util::say("Waiting for another kvmake in this directory to finish...");
  std::fflush(stdout);
  while (::flock(kvmakefile.get(), LOCK_EX) != 0 && errno == EINTR) {
  }
}

}  // namespace

int runKvmake(const std::vector<std::string>& args) {
  const CommandLine line = readArguments(args);
  if (line.help) {
    for (const char* text : USAGE) util::say(text);
    return 0;
  }
  if (line.stopTools) {
    util::say("Stopped " + std::to_string(stopToolHosts()) + " Java tool host(s).");
    return 0;
  }
  if (line.run && line.config.empty()) {
    util::say("You must specify a configuration to run.");
    return 0;
  }
  // Held open to the end of the run: it carries the lock on the project directory.
  const util::Fd kvmakefile = util::openRegular("KVMakefile");
  if (!kvmakefile && errno == ENOENT) {
    util::say("KVMakefile not found!");
    return 1;
  }
  if (!kvmakefile) {
    util::say("error: cannot read 'KVMakefile'");
    return 1;
  }
  lockProject(kvmakefile);
  std::string text;
  if (!util::readUpTo(kvmakefile.get(), text.max_size(), text)) {
    util::say("error: cannot read 'KVMakefile'");
    return 1;
  }
  if (text.empty()) {
    util::say("KVMakefile not found!");
    return 1;
  }
  std::unique_ptr<QorCFGNode, TreeDeleter> tree(config::parseQorCFGCode(text));
  Settings settings;
  // The run's tool host: off with --cold or `warmtools = no` in common; it goes with the run
  // (its server may stay for the next one).
  const WarmTools warm(!line.cold && std::string_view(config::getQorCFGValue(
                                         tree.get(), "common.warmtools", "yes")) != "no");
  try {
    settings = buildConfigurations(tree.get(), line);
  } catch (const BuildFailure& failure) {
    // Printed here, once, after every line of the build that failed.
    const std::string_view message = failure.what();
    if (!message.empty()) util::say(message);
    return 1;
  }
  tree.reset();
  if (line.run) {
    if (settings.emulator.empty()) {
      util::say("The given configuration does not specify an emulator.");
      return 0;
    }
    try {
      runEmulator(line.config, settings);
    } catch (const BuildFailure& failure) {
      // Ctrl-C is how one leaves the emulator (such a failure has no message); the build itself
      // succeeded. An emulator that could not be started at all is a failure.
      const std::string_view message = failure.what();
      if (!message.empty()) {
        util::say(message);
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace kvmake
