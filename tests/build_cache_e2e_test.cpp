// kvmake's build cache as developers meet it: a project built twice with the cache on, with and
// without a change in between, in a fresh directory with recording stand-ins of the Java tools
// first on PATH. Each stand-in notes its run in tools.log; the jar tool writes a JAR that holds
// the moment it was made, so that a restored JAR is told apart from a rebuilt one.
#include "e2e.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;
using e2e::caseName;
using e2e::PrintTo;
using e2e::Result;

const char* const TOOLS[] = {"javac", "preverify", "jar", "java"};

// The work each stand-in does for the build: the compiler and the preverifier fill their -d
// directory, the jar tool writes its JAR (a new one every time), ProGuard fills its output.
// The log is found from the script's own place: a file named by absolute path in a tool's script
// counts as one of its inputs.
std::string toolScript(const std::string& name) {
  std::string script = "#!/bin/sh\necho \"" + name + " $*\" >> \"${0%/*}/../tools.log\"\n";
  if (name == "javac" || name == "preverify") {
    script += "while [ $# -gt 1 ]; do [ \"$1\" = -d ] && : > \"$2/Game.class\"; shift; done\n";
  } else if (name == "jar") {
    script += "date +%s%N > \"$2\"\n";
  } else {
    script += ": > kvbuild/obfuscated/Game.class\n";
  }
  return script;
}

std::string makefile(const std::string& commonExtra = "  cache = yes\n",
                     const std::string& configExtra = "") {
  return "common {\n"
         "  win32_javac = javac\n"
         "  win32_preverify = preverify\n"
         "  win32_emulator = emu\n"
         "  win32_proguard = tools/proguard.jar\n"
         "  win32_bootclasses = lib\n"
         "  bootjars { jar = cldcapi.jar jar = midpapi.jar }\n"
         "  cldc = 1.1\n"
         "  midp = 2.0\n"
         "  sources = src\n"
         "  compile = all\n" +
         commonExtra +
         "}\n"
         "config = demo {\n"
         "  mainclass = com.example.Game\n"
         "  jar = game.jar\n" +
         configExtra + "}\n";
}

class BuildCache : public e2e::DirTest {
 protected:
  void SetUp() override {
    e2e::DirTest::SetUp();
    for (const char* tool : TOOLS) installTool(tool, toolScript(tool));
    installTool("emu", "#!/bin/sh\necho \"emu $*\"\n");
    write("lib/cldcapi.jar", "cldc");
    write("lib/midpapi.jar", "midp");
    write("tools/proguard.jar", "proguard");
    write("src/com/example/Game.java.kvp", "class Game { String t = \"$TARGET$\"; }\n");
    write("src/com/example/Board.java", "class Board {}\n");
    write("res/level.txt", "###\n");
    write("KVMakefile", makefile());
  }

  void installTool(const std::string& name, const std::string& script) const {
    write("bin/" + name, script);
    fs::permissions(at("bin/" + name), fs::perms::owner_all, fs::perm_options::add);
  }

  Result kvmake(const Args& args) const {
    const char* inherited = std::getenv("PATH");
    const e2e::Env env = {{"PATH", at("bin").string() + ":" +
                                       fs::path(QORJP_PATH).parent_path().string() + ":" +
                                       (inherited != nullptr ? inherited : "/usr/bin:/bin")}};
    Result r = e2e::runIn(dir(), KVMAKE_PATH, args, e2e::DEFAULT_TIMEOUT, env);
    EXPECT_EQ("", r.err);
    return r;
  }

  std::string log() const { return exists("tools.log") ? read("tools.log") : ""; }

  // The suite in deploy/demo.
  std::string suite() const { return read("deploy/demo/game.jar") + read("deploy/demo/game.jad"); }
};

std::string upToDate(const std::string& name = "demo") {
  return "Building configuration '" + name + "' in 'deploy/" + name +
         "':\n"
         "    Up to date.\n"
         "    Done. JAR is 20 bytes (1 KB) long.\n";
}

std::string built(bool obfuscated = false) {
  return std::string(
             "Building configuration 'demo' in 'deploy/demo':\n"
             "    1. Preprocessing\n"
             "    2. Compiling\n") +
         (obfuscated ? "       2b. Obfuscating\n" : "") +
         "    3. Preverifying\n"
         "    4. Creating manifest\n"
         "    5. Creating JAR\n"
         "    6. Creating JAD\n"
         "    Done. JAR is 20 bytes (1 KB) long.\n";
}

TEST_F(BuildCache, UnchangedConfigurationIsRestored) {
  ASSERT_EQ(built(), kvmake({"demo"}).out);
  const std::string first = suite();
  const std::string tools = log();
  fs::remove_all(at("deploy"));
  const Result again = kvmake({"demo"});
  EXPECT_EQ(0, again.status);
  EXPECT_EQ(upToDate(), again.out);
  EXPECT_EQ(tools, log()) << "a tool ran";
  EXPECT_EQ(first, suite());
}

TEST_F(BuildCache, AllConfigurationsAndReleaseOfAll) {
  write("KVMakefile",
        makefile() + "config = lite { mainclass = com.example.Game jar = lite.jar }\n");
  ASSERT_EQ(0, kvmake({"--release"}).status);
  const std::string jar = read("deploy/lite/lite.jar");
  // Release of all empties deploy/ first; both come back from the cache.
  const Result again = kvmake({"--release"});
  EXPECT_EQ("== Building for ALL configurations ==\n\n" + upToDate() + "\n" + upToDate("lite") +
                "\nDone.",
            again.out);
  EXPECT_EQ(jar, read("deploy/lite/lite.jar"));
}

TEST_F(BuildCache, RunModeStartsTheRestoredSuite) {
  ASSERT_EQ(0, kvmake({"demo"}).status);
  const Result r = kvmake({"--run", "demo"});
  EXPECT_EQ(upToDate() + "\n\nRunning 'demo'\n\nemu -Xdescriptor:game.jad\n", r.out);
}

// What a second run does after a change in the project directory: build again, or restore.
struct ChangeCase {
  std::string name;
  std::function<void(const fs::path& project)> change;
  Args args = {"demo"};
  bool rebuilt = true;
  bool obfuscated = false;
};

class BuildCacheChange : public BuildCache, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(BuildCacheChange, RebuildsExactlyWhenAnInputChanged) {
  const ChangeCase& c = GetParam();
  ASSERT_EQ(0, kvmake({"demo"}).status);
  const std::string first = suite();
  c.change(dir());
  const Result r = kvmake(c.args);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(c.rebuilt ? built(c.obfuscated) : upToDate(), r.out);
  EXPECT_EQ(c.rebuilt, first != suite());
}

// Writes `text` to `rel` in the project, keeping the file's permissions.
std::function<void(const fs::path&)> rewrite(const std::string& rel, const std::string& text) {
  return [rel, text](const fs::path& project) {
    std::ofstream(project / rel, std::ios::trunc) << text;
  };
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BuildCacheChange,
    ::testing::Values(
        ChangeCase{"Nothing", [](const fs::path&) {}, {"demo"}, false},
        ChangeCase{"SourceTouched",
                   [](const fs::path& project) {
                     const fs::path file = project / "src/com/example/Board.java";
                     fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
                   },
                   {"demo"},
                   false},
        ChangeCase{"SourceContent", rewrite("src/com/example/Board.java", "class Board { }\n")},
        ChangeCase{"KvpSource", rewrite("src/com/example/Game.java.kvp", "class Game {}\n")},
        ChangeCase{"Resource", rewrite("res/level.txt", "#.#\n")},
        ChangeCase{"Define",
                   rewrite("KVMakefile", makefile("  cache = yes\n  define { name = SCREEN }\n"))},
        ChangeCase{"ReleaseFlag", [](const fs::path&) {}, {"demo", "--release"}, true, true},
        ChangeCase{"ToolScript",
                   [](const fs::path& project) {
                     std::ofstream(project / "bin/preverify", std::ios::app) << "# 2\n";
                   }}),
    caseName<ChangeCase>);

// Without `cache = yes` or --cache a build is what it always was: every step, and no cache.
TEST_F(BuildCache, OffUnlessAsked) {
  write("KVMakefile", makefile(""));
  ASSERT_EQ(built(), kvmake({"demo"}).out);
  EXPECT_EQ(built(), kvmake({"demo"}).out);
  EXPECT_FALSE(exists(".kvcache"));
  // The option turns it on for one run.
  ASSERT_EQ(built(), kvmake({"demo", "--cache"}).out);
  EXPECT_EQ(upToDate(), kvmake({"demo", "--cache"}).out);
  EXPECT_EQ(built(), kvmake({"demo"}).out);
}

TEST_F(BuildCache, DamagedEntryRebuilds) {
  ASSERT_EQ(0, kvmake({"demo"}).status);
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(at(".kvcache"))) {
    if (e.path().extension() == ".entry") entries.push_back(e.path());
  }
  ASSERT_EQ(1u, entries.size());
  std::string text = e2e::readFile(entries[0]);
  text[text.size() / 2] ^= 1;
  e2e::writeFile(entries[0], text);
  EXPECT_EQ(built(), kvmake({"demo"}).out);
  // The rebuild stored a sound entry again.
  EXPECT_EQ(upToDate(), kvmake({"demo"}).out);
}

// Only a build that succeeded is stored: one whose JAR is over the limit builds again.
TEST_F(BuildCache, FailedBuildStoresNothing) {
  write("KVMakefile", makefile("  cache = yes\n  maxjarsize = 10\n"));
  const Result r = kvmake({"demo"});
  EXPECT_EQ(1, r.status);
  const Result again = kvmake({"demo"});
  EXPECT_EQ(r.out, again.out);
}

TEST_F(BuildCache, CommandThatCannotBePinnedDownBuilds) {
  write("KVMakefile", makefile("  cache = yes\n  win32_javac = \"javac $JFLAGS\"\n"));
  const std::string notCached =
      "Building configuration 'demo' in 'deploy/demo':\n"
      "    Not cached: shell syntax in 'javac $JFLAGS'\n";
  const std::string expected = notCached + built().substr(built().find('\n') + 1);
  EXPECT_EQ(expected, kvmake({"demo"}).out);
  EXPECT_EQ(expected, kvmake({"demo"}).out);
}

}  // namespace
