// Whole games built against the platform's own API jars: the example game and three games under
// tests/games that between them use most of the phone API (the high-level screens, the game
// canvas with its layers, record stores, sound and HTTP). Each project is copied into a fresh
// directory and built by the freshly built kvmake with the real compiler, ProGuard and the
// project's preverifier, every configuration in debug and in release form. The compiler runs
// with its warnings on: a class, member or signature that the jars lack or get wrong shows up as
// an error or a warning in kvmake's output, and the build must print neither.
#include "e2e.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;
using e2e::Result;

// The compiler and ProGuard start a JVM several times per configuration; a slow machine needs
// the room.
constexpr std::chrono::milliseconds TIME_LIMIT{240000};

// Without -nowarn: the games are written to compile without a single warning, so whatever the
// compiler says is about the API jars.
const std::string COMPILER = "ecj -source 1.3 -target cldc1.1";

Lines splitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The program `name` as found on PATH, or "" when it is not there.
std::string onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

// The lines kvmake's output holds between each "2. Compiling" and the step after it: what the
// compiler printed, and kvmake's own word on sources it did not compile.
Lines linesAfterCompiling(const std::string& out) {
  Lines found;
  bool compiling = false;
  for (const std::string& line : splitLines(out)) {
    if (line == "    2. Compiling") {
      compiling = true;
    } else if (line == "       2a. Unpacking libraries" || line == "       2b. Obfuscating" ||
               line == "    3. Preverifying") {
      compiling = false;
    } else if (compiling) {
      found.push_back(line);
    }
  }
  return found;
}

// Gives every line of `makefile` that sets `key` the value `value`; returns how many it changed.
int setToolKey(std::string& makefile, const std::string& key, const std::string& value) {
  std::string changed;
  int count = 0;
  for (const std::string& line : splitLines(makefile)) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent != std::string::npos && line.compare(indent, key.size() + 2, key + " =") == 0) {
      changed += line.substr(0, indent) + key + " = " + value + "\n";
      ++count;
    } else {
      changed += line + "\n";
    }
  }
  makefile = changed;
  return count;
}

// A game project as it lies in the source tree.
struct Project {
  std::string name;
  std::string dir;  // relative to the source tree
  Lines suites;     // the JARs a build writes, one per configuration: "deploy/<config>/x.jar"
  std::string libSrc = {};  // a library of the studio's own, built into libJar before the game
  std::string libJar = {};
};

const Project PROJECTS[] = {
    {"Demo",
     "examples/demo",
     {"deploy/demo/demo.jar", "deploy/full/full.jar"},
     "lib-src",
     "lib/stars.jar"},
    {"Quiz", "tests/games/quiz", {"deploy/quiz/quiz.jar", "deploy/kids/quizkids.jar"}},
    {"Runner", "tests/games/runner", {"deploy/small/runner.jar", "deploy/large/runner.jar"}},
    {"Scores", "tests/games/scores", {"deploy/scores/scores.jar", "deploy/offline/scores.jar"}},
};

struct Form {
  std::string name;
  Args args;
};

const Form FORMS[] = {{"Debug", {}}, {"Release", {"--release"}}};

using GameCase = std::tuple<Project, Form>;

std::string gameCaseName(const ::testing::TestParamInfo<GameCase>& info) {
  return std::get<0>(info.param).name + std::get<1>(info.param).name;
}

using e2e::PrintTo;

class GameBuild : public e2e::DirParamTest<GameCase> {
 protected:
  void SetUp() override {
    e2e::DirParamTest<GameCase>::SetUp();
    ecj_ = onPath("ecj");
    jar_ = onPath("jar");
    if (ecj_.empty() || jar_.empty() || !fs::exists(PROGUARD_JAR)) {
      GTEST_SKIP() << "the game builds need ecj, the JDK's jar and java, and ProGuard at "
                   << PROGUARD_JAR << " (scripts/setup installs them)";
    }
    ASSERT_TRUE(fs::exists(KVTOOLS_BIN "/preverify")) << "the tool stand-ins are not built";
  }

  // Copies the project into the test's directory with the platform's API jars and the sprite
  // loader in lib/, as a project carries its SDK's jars, and has its KVMakefile name this
  // machine's compiler (with warnings) and ProGuard.
  void setUpProject(const Project& p) const {
    fs::copy(fs::path(KV_SOURCE_DIR) / p.dir, dir(), fs::copy_options::recursive);
    // A developer's build in the source tree would leave suites that the test must not find.
    fs::remove_all(at("deploy"));
    fs::remove_all(at("kvbuild"));
    fs::create_directories(at("lib"));
    for (const char* jar : {"cldcapi.jar", "midpapi.jar", "spritearchive.jar"}) {
      fs::copy_file(fs::path(KVTOOLS_LIB) / jar, at("lib") / jar,
                    fs::copy_options::overwrite_existing);
    }
    std::string makefile = read("KVMakefile");
    ASSERT_LE(1, setToolKey(makefile, "win32_javac", "\"" + COMPILER + "\"")) << makefile;
    ASSERT_LE(1, setToolKey(makefile, "win32_proguard", "'" PROGUARD_JAR "'")) << makefile;
    write("KVMakefile", makefile);
  }

  // Builds the project's own library as scripts/example does, with warnings on.
  void buildLibrary(const Project& p) const {
    Result compiled = e2e::runIn(dir(), ecj_,
                                 {"-source", "1.3", "-target", "cldc1.1", "-bootclasspath",
                                  "lib/cldcapi.jar:lib/midpapi.jar", "-d", "lib-build", p.libSrc},
                                 TIME_LIMIT);
    ASSERT_EQ(0, compiled.status) << compiled.out << compiled.err;
    EXPECT_EQ("", compiled.out + compiled.err);
    Result packed = e2e::runIn(dir(), jar_, {"cf", p.libJar, "-C", "lib-build", "."}, TIME_LIMIT);
    ASSERT_EQ(0, packed.status) << packed.err;
  }

  // kvmake with the tool stand-ins and the built qorjp first on PATH.
  Result runKvmake(const Args& args) const {
    const char* inherited = std::getenv("PATH");
    const e2e::Env env = {{"PATH", std::string(KVTOOLS_BIN) + ":" +
                                       fs::path(QORJP_PATH).parent_path().string() + ":" +
                                       (inherited != nullptr ? inherited : "/usr/bin:/bin")}};
    Result r = e2e::runIn(dir(), KVMAKE_PATH, args, TIME_LIMIT, env);
    EXPECT_FALSE(r.timedOut) << "kvmake did not finish within the time limit";
    return r;
  }

  std::string ecj_;
  std::string jar_;
};

TEST_P(GameBuild, BuildsEveryConfigurationWithoutACompilerMessage) {
  const auto& [project, form] = GetParam();
  ASSERT_NO_FATAL_FAILURE(setUpProject(project));
  if (!project.libSrc.empty()) {
    ASSERT_NO_FATAL_FAILURE(buildLibrary(project));
  }

  const Result r = runKvmake(form.args);
  EXPECT_EQ(0, r.status) << r.out << r.err;
  EXPECT_EQ(Lines{}, linesAfterCompiling(r.out)) << r.out;
  EXPECT_EQ("", r.err);
  for (const std::string& suite : project.suites) {
    const fs::path jar(suite);
    const std::string config = jar.parent_path().filename().string();
    EXPECT_NE(std::string::npos,
              r.out.find("Building configuration '" + config + "' in 'deploy/" + config + "':\n"))
        << r.out;
    EXPECT_TRUE(fs::is_regular_file(at(jar))) << suite;
    EXPECT_TRUE(fs::is_regular_file(at(fs::path(jar).replace_extension(".jad")))) << suite;
  }
}

INSTANTIATE_TEST_SUITE_P(Games, GameBuild,
                         ::testing::Combine(::testing::ValuesIn(PROJECTS),
                                            ::testing::ValuesIn(FORMS)),
                         gameCaseName);

}  // namespace
