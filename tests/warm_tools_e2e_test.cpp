// kvmake's warm Java tools with the real tools: suites built on the tool host are the ones the
// shell's tools build, its messages are theirs, a host outlives its run only when asked to,
// leaves nothing for a reader of kvmake's output to wait for, and a host that dies mid-run costs
// a warning line and nothing else. Every test stops the hosts it started (their sockets live in
// the test's own directory).
#include "e2e.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::PrintTo;
using e2e::Result;

constexpr std::chrono::milliseconds LIMIT{240000};

const char* const GAME =
    "package com.example;\n"
    "import javax.microedition.midlet.MIDlet;\n"
    "import org.extra.Stars;\n"
    "public class Game extends MIDlet {\n"
    "  protected void startApp() { if (Stars.count() > 1) { notifyDestroyed(); } }\n"
    "  protected void pauseApp() {}\n"
    "  protected void destroyApp(boolean unconditional) {}\n"
    "}\n";

const char* const STARS =
    "package org.extra;\n"
    "public class Stars { public static int count() { return 3; } }\n";

class WarmTools : public e2e::DirTest {
 protected:
  void SetUp() override {
    e2e::DirTest::SetUp();
    if (!fs::exists(PROGUARD_JAR) || !fs::exists(KVTOOLS_LIB "/toolhost.table")) {
      GTEST_SKIP() << "the warm tools need ProGuard and the built tool host";
    }
    // The hosts' sockets: a short path, as a socket's must be.
    std::string run = "/tmp/kvwarm-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(run.data()));
    run_ = run;
    write("src/com/example/Game.java", GAME);
    write("res/readme.txt", "stars\n");
    // The library the KVMakefile packs in: classes and a directory entry, unpacked on the host.
    write("libsrc/org/extra/Stars.java", STARS);
    ASSERT_EQ(0, tool("ecj", {"-source", "1.3", "-target", "cldc1.1", "-nowarn", "-bootclasspath",
                              KVTOOLS_LIB "/cldcapi.jar", "-d", "libclasses", "libsrc"}));
    fs::create_directories(at("lib"));
    ASSERT_EQ(0, tool("jar", {"cf", "lib/extra.jar", "-C", "libclasses", "."}));
    write("KVMakefile", makefile(""));
  }

  void TearDown() override {
    if (!run_.empty()) {
      kvmake({"--stop-tools"});
      std::error_code ignored;
      fs::remove_all(run_, ignored);
    }
    e2e::DirTest::TearDown();
  }

  fs::path run_;

  int tool(const std::string& name, const std::vector<std::string>& args) {
    const Result r = e2e::runIn(
        dir(), "/usr/bin/env",
        [&] {
          std::vector<std::string> words = {name};
          words.insert(words.end(), args.begin(), args.end());
          return words;
        }(),
        LIMIT);
    EXPECT_EQ("", r.err);
    return r.status;
  }

  static std::string makefile(const std::string& extra) {
    return "midlet { title = Stars vendor = Example version = 1.0 }\n"
           "common {\n"
           "  win32_javac = \"ecj -source 1.3 -target cldc1.1 -nowarn\"\n"
           "  win32_preverify = preverify\n"
           "  win32_proguard = '" PROGUARD_JAR
           "'\n"
           "  win32_bootclasses = '" KVTOOLS_LIB
           "'\n"
           "  bootjars { jar = cldcapi.jar jar = midpapi.jar }\n"
           "  libraries { jar = lib/extra.jar }\n"
           "  cldc = 1.1\n  midp = 2.0\n  sources = src\n  resources = res\n" +
           extra +
           "}\n"
           "config = demo { mainclass = com.example.Game jar = game.jar }\n";
  }

  e2e::Env env(const std::string& idle = "0") const {
    const char* path = std::getenv("PATH");
    return {{"PATH", std::string(KVTOOLS_BIN) + ":" + fs::path(QORJP_PATH).parent_path().string() +
                         ":" + (path ? path : "")},
            {"XDG_RUNTIME_DIR", run_.string()},
            {"KVMAKE_TOOLS_IDLE", idle}};
  }

  Result kvmake(const std::vector<std::string>& args, const std::string& idle = "0") const {
    return e2e::runIn(dir(), KVMAKE_PATH, args, LIMIT, env(idle));
  }

  // The sockets of the hosts alive or dead in the test's runtime directory.
  std::vector<fs::path> sockets() const {
    std::vector<fs::path> found;
    if (!fs::exists(run_ / "kvtools")) return found;
    for (const fs::directory_entry& e : fs::directory_iterator(run_ / "kvtools")) {
      if (e.path().extension() == ".sock") found.push_back(e.path());
    }
    return found;
  }

  // The process id of the host serving this test's directory, or 0.
  pid_t hostPid() const {
    const std::string mark = (run_ / "kvtools").string();
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
      const std::string name = e.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream in(e.path() / "cmdline", std::ios::binary);
      const std::string cmdline{std::istreambuf_iterator<char>(in), {}};
      if (cmdline.find("kvtools.toolhost.ToolHost") != std::string::npos &&
          cmdline.find(mark) != std::string::npos) {
        return static_cast<pid_t>(std::stol(name));
      }
    }
    return 0;
  }

  // Every file below `rel`, by path, with its content and its time.
  std::map<std::string, std::string> tree(const std::string& rel) const {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(at(rel))) {
      struct stat st;
      ::stat(e.path().c_str(), &st);
      const std::string key = fs::relative(e.path(), at(rel)).string();
      files[key] = std::to_string(st.st_mtime) + ":" +
                   (e.is_regular_file() ? e2e::readFile(e.path()) : std::string("<dir>"));
    }
    return files;
  }

  // The entries of the built JAR, unpacked, by name and content.
  std::map<std::string, std::string> jarEntries(const std::string& into) {
    fs::create_directories(at(into));
    EXPECT_EQ(0,
              e2e::runIn(at(into), "/usr/bin/env", {"jar", "xf", at("deploy/demo/game.jar")}, LIMIT)
                  .status);
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(at(into))) {
      if (e.is_regular_file()) {
        entries[fs::relative(e.path(), at(into)).string()] = e2e::readFile(e.path());
      }
    }
    return entries;
  }
};

struct Form {
  std::string name;
  std::vector<std::string> args;
};

class WarmAndCold : public WarmTools, public ::testing::WithParamInterface<Form> {};

TEST_P(WarmAndCold, BuildTheSameSuiteWithTheSameLines) {
  std::vector<std::string> coldArgs = GetParam().args;
  coldArgs.push_back("--cold");
  const Result cold = kvmake(coldArgs);
  ASSERT_EQ(0, cold.status) << cold.out;
  const std::string coldJad = read("deploy/demo/game.jad");
  const std::map<std::string, std::string> coldEntries = jarEntries("cold");
  // The library as the jar tool unpacks it: files, directories and their times.
  const std::map<std::string, std::string> coldUnpacked = tree("kvbuild/build/org");
  EXPECT_TRUE(sockets().empty());

  const Result warm = kvmake(GetParam().args);
  ASSERT_EQ(0, warm.status) << warm.out;
  EXPECT_EQ(cold.out, warm.out);
  EXPECT_EQ(cold.err, warm.err);
  EXPECT_EQ(coldJad, read("deploy/demo/game.jad"));
  EXPECT_EQ(coldEntries, jarEntries("warm"));
  EXPECT_EQ(coldUnpacked, tree("kvbuild/build/org"));
  EXPECT_TRUE(fs::exists(run_ / "kvtools")) << "no host was started";
  // The host ended with the run.
  EXPECT_TRUE(sockets().empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, WarmAndCold,
                         ::testing::Values(Form{"Debug", {"demo"}},
                                           Form{"Release", {"demo", "--release"}}),
                         e2e::caseName<Form>);

TEST_F(WarmTools, CompilerMessagesAreTheSameWarmAndCold) {
  write("src/com/example/Game.java", std::string(GAME) + "class Broken { int x = \"no\"; }\n");
  const Result cold = kvmake({"demo", "--cold"});
  const Result warm = kvmake({"demo"});
  EXPECT_EQ(1, cold.status);
  EXPECT_EQ(cold.status, warm.status);
  EXPECT_EQ(cold.out, warm.out);
  EXPECT_EQ(cold.err, warm.err);
  // ecj's message names the user's file, as the origins rewrite makes it.
  EXPECT_NE(std::string::npos, warm.err.find("src/com/example/Game.java")) << warm.err;
}

TEST_F(WarmTools, ColdOptionAndKeyStartNoHost) {
  const Result option = kvmake({"demo", "--cold"}, "60");
  EXPECT_EQ(0, option.status) << option.out;
  write("KVMakefile", makefile("  warmtools = no\n"));
  const Result key = kvmake({"demo"}, "60");
  EXPECT_EQ(0, key.status) << key.out;
  EXPECT_EQ(option.out, key.out);
  EXPECT_TRUE(sockets().empty());
  EXPECT_EQ(0, hostPid());
}

// The run returns (runIn reads kvmake's output to its end) while its host lives on, detached;
// the next run finds it; --stop-tools ends it.
TEST_F(WarmTools, AHostOutlivesItsRunAndServesTheNext) {
  const Result first = kvmake({"demo"}, "60");
  ASSERT_EQ(0, first.status) << first.out;
  EXPECT_FALSE(first.timedOut);
  ASSERT_EQ(1u, sockets().size());
  const pid_t host = hostPid();
  ASSERT_NE(0, host);
  const Result second = kvmake({"demo"}, "60");
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(host, hostPid());
  // Its own session: no terminal's Ctrl-C reaches it, nor a kill of kvmake's group.
  EXPECT_EQ(host, ::getsid(host));

  const Result stop = kvmake({"--stop-tools"});
  EXPECT_EQ(0, stop.status);
  EXPECT_EQ("Stopped 1 Java tool host(s).\n", stop.out);
  EXPECT_TRUE(sockets().empty());
  EXPECT_EQ("Stopped 0 Java tool host(s).\n", kvmake({"--stop-tools"}).out);
}

// A host killed between runs leaves a dead socket, which the next run replaces; one killed
// during a run (here by the preverifier, which runs through the shell as a wrapper of the real
// one) costs one warning, and the rest of the run uses the shell's tools.
TEST_F(WarmTools, AKilledHostIsReplacedOrLeftBehind) {
  const Result first = kvmake({"demo"}, "60");
  ASSERT_EQ(0, first.status) << first.out;
  const std::map<std::string, std::string> entries = jarEntries("first");
  pid_t host = hostPid();
  ASSERT_NE(0, host);
  ::kill(host, SIGKILL);
  const Result replaced = kvmake({"demo"}, "60");
  EXPECT_EQ(first.out, replaced.out);
  host = hostPid();
  ASSERT_NE(0, host);

  write("bin/preverify", "#!/bin/sh\nkill -9 " + std::to_string(host) +
                             "\nexec '" KVTOOLS_BIN "/preverify' \"$@\"\n");
  fs::permissions(at("bin/preverify"), fs::perms::owner_all);
  const std::string wrapped = "win32_preverify = '" + at("bin/preverify").string() + "'";
  write("KVMakefile",
        makefile("").replace(makefile("").find("win32_preverify = preverify"), 27, wrapped));
  const Result lost = kvmake({"demo"}, "60");
  EXPECT_EQ(0, lost.status) << lost.out;
  EXPECT_NE(std::string::npos,
            lost.out.find("    3. Preverifying\n    4. Creating manifest\n    5. Creating JAR\n"
                          "warning: the Java tool host was lost; the Java tools run on their "
                          "own\n    6. Creating JAD\n"))
      << lost.out;
  EXPECT_EQ(entries, jarEntries("lost"));
}

// A host that runs out of memory ends itself (its heap is bounded); the build says so once and
// goes on with the shell's tools, to the same suite. An installed copy of kvmake gets a table
// whose host has almost no heap, so that the compiler's first run exhausts it.
TEST_F(WarmTools, AHostOutOfMemoryLeavesTheBuildToTheShell) {
  const Result cold = kvmake({"demo", "--cold"});
  ASSERT_EQ(0, cold.status) << cold.out;
  const std::map<std::string, std::string> entries = jarEntries("cold");

  fs::create_directories(at("inst/bin"));
  fs::create_directories(at("inst/lib/kvtools"));
  fs::copy_file(KVMAKE_PATH, at("inst/bin/kvmake"));
  fs::copy_file(KVTOOLS_LIB "/toolhost.jar", at("inst/lib/kvtools/toolhost.jar"));
  std::string table = e2e::readFile(KVTOOLS_LIB "/toolhost.table");
  const std::size_t heap = table.find(" -Xmx1g ");
  ASSERT_NE(std::string::npos, heap) << table;
  write("inst/lib/kvtools/toolhost.table", table.replace(heap, 8, " -Xmx2m "));

  const Result starved =
      e2e::runIn(dir(), at("inst/bin/kvmake").string(), {"demo"}, LIMIT, env("0"));
  EXPECT_EQ(0, starved.status) << starved.out;
  const bool lost =
      starved.out.find("warning: the Java tool host was lost; the Java tools run on their own\n") !=
      std::string::npos;
  const bool unstarted = starved.out.find(
                             "warning: the Java tool host did not start; the Java "
                             "tools run on their own\n") != std::string::npos;
  EXPECT_TRUE(lost || unstarted) << starved.out;
  EXPECT_EQ(entries, jarEntries("starved"));
  // The host's log, left behind by a host that did not end on its own terms, names the cause.
  std::string logs;
  for (const fs::directory_entry& e : fs::directory_iterator(run_ / "kvtools")) {
    if (e.path().extension() == ".log") logs += e2e::readFile(e.path());
  }
  EXPECT_NE(std::string::npos, logs.find("OutOfMemoryError")) << logs;
}

}  // namespace
