#include "kvmake/kvmake.h"

#include "config/config.h"
#include "defines/defines.h"
#include "kvmake/build.h"
#include "kvmake/command.h"
#include "kvmake/failure.h"
#include "kvmake/settings.h"
#include "util/util.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string_view>

namespace kvmake {
namespace {

using config::QorCFGNode;

struct CommandLine {
  std::string config;  // empty: every configuration
  bool run = false;
  bool help = false;
};

CommandLine readArguments(const std::vector<std::string>& args) {
  CommandLine line;
  for (const std::string& arg : args) {
    if (arg == "--help") {
      line.help = true;
      break;  // nothing after it is looked at
    } else if (arg == "--release") {
      settings().release = 1;
    } else if (arg == "--run") {
      line.run = true;
    } else if (arg.empty() || arg[0] != '-') {
      line.config = arg;  // a later name replaces an earlier one; "" clears it
    }
  }
  return line;
}

void buildAll() {
  util::say("== Building for ALL configurations ==");
  for (const QorCFGNode* c = kvmf->firstChild; c; c = c->nextSibling) {
    if (c->name != "config") continue;
    util::say("");
    // An entry without a value stands for the configuration with the empty name.
    processConfig(c->value ? *c->value : std::string());
  }
  std::printf("\nDone.");
}

void runEmulator(const std::string& config) {
  const Settings& s = settings();
  util::say("\n\nRunning '%s'\n\n", config);
  if (::chdir("deploy") != 0 || ::chdir(config.c_str()) != 0) {
    util::say("error: cannot enter 'deploy/%s'\n", config);
    return;
  }
  if (s.useJARInEmulator) {
    runCommand(s.emulator + " " + s.jar);
  } else {
    std::string jad = s.jar;
    jad.back() = 'd';
    runCommand(s.emulator + " -Xdescriptor:" + jad);
  }
}

struct TreeDeleter {
  void operator()(QorCFGNode* node) const { config::destroyQorCFGNode(node); }
};

}  // namespace

int runKvmake(const std::vector<std::string>& args) {
  const CommandLine line = readArguments(args);
  if (line.help) {
    std::printf(
        "usage: kvmake [config]\n  or   kvmake [config] --release\n"
        "  or   kvmake --run <config>\n");
    return 0;
  }
  if (line.run && line.config.empty()) {
    util::say("You must specify a configuration to run.");
    return 0;
  }
  std::unique_ptr<QorCFGNode, TreeDeleter> tree(config::loadQorCFGFile("KVMakefile"));
  if (!tree) {
    util::say("KVMakefile not found!");
    return 1;
  }
  kvmf = tree.get();
  try {
    if (settings().release && line.config.empty()) runCommand("rm -fr deploy");
    ::mkdir("deploy", 0777);
    if (!line.config.empty()) {
      processConfig(line.config);
    } else {
      buildAll();
    }
  } catch (const BuildFailure& failure) {
    kvmf = nullptr;
    // Printed here, once, after every line of the build that failed.
    const std::string_view message = failure.what();
    if (!message.empty()) util::say(message);
    return 1;
  }
  kvmf = nullptr;
  tree.reset();
  if (line.run) {
    if (settings().emulator.empty()) {
      util::say("The given configuration does not specify an emulator.");
      return 0;
    }
    try {
      runEmulator(line.config);
    } catch (const BuildFailure&) {
      // Ctrl-C is how one leaves the emulator (such a failure has no message); the build itself
      // succeeded.
    }
  }
  return 0;
}

}  // namespace kvmake
