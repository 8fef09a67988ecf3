#include "kvmake/kvmake.h"
#include "kvmake/build.h"
#include "kvmake/command.h"
#include "kvmake/context.h"
#include "kvmake/failure.h"
#include "kvmake/settings.h"
#include "kvmake/staging.h"

#include "config/config.h"
#include "defines/defines.h"
#include "e2e.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace kvmake {
namespace {

struct TreeDeleter {
  void operator()(config::QorCFGNode* node) const { config::destroyQorCFGNode(node); }
};

// Runs kvmake in a fresh directory with a recorder in place of the shell: every command line is
// kept, and the jar tool's command leaves a JAR of `jarBytes` bytes where the build expects it.
class KvmakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    fs::current_path(dir_);
    // The jars and ProGuard the projects name: kvmake looks for them before building.
    fs::create_directories("lib");
    fs::create_directories("tools");
    for (const char* file :
         {"lib/cldcapi.jar", "lib/midpapi.jar", "lib/extra.jar", "tools/proguard.jar", "pg.jar"}) {
      std::ofstream{file};
    }
    setCommandRunner([this](const std::string& command) {
      commands.push_back(command);
      if (command.rfind("javac ", 0) == 0) {
        for (const std::string& made : classesMade) {
          fs::create_directories(fs::path(made).parent_path());
          std::ofstream{made};
        }
      }
      if (command.ends_with(" @kvbuild.proguardscript.pro")) {
        proguardScript = read("kvbuild.proguardscript.pro");
      }
      if (command.rfind("jar cfm ", 0) == 0) {
        const std::string path = command.substr(8, command.find(' ', 8) - 8);
        std::ofstream(path, std::ios::binary) << std::string(jarBytes, 'j');
      }
      return failOn.empty() || command.find(failOn) == std::string::npos ? 0 : failStatus;
    });
  }
  void TearDown() override {
    setCommandRunner(nullptr);
    fs::current_path(old_);
  }

  int run(const std::string& kvmakefile, const std::vector<std::string>& args) {
    std::ofstream("KVMakefile") << kvmakefile;
    ::testing::internal::CaptureStdout();
    const int status = runKvmake(args);
    printed = ::testing::internal::GetCapturedStdout();
    return status;
  }

  // A debug build of the configuration `name` of `kvmakefile`, whose tree lives as long as the
  // test.
  Build makeBuild(const std::string& kvmakefile, const std::string& name) {
    trees_.emplace_back(config::parseQorCFGCode(kvmakefile));
    return Build{.kvmf = trees_.back().get(), .name = name};
  }

  // processConfig with its output kept in `printed`.
  void process(Build& build) {
    ::testing::internal::CaptureStdout();
    try {
      processConfig(build);
    } catch (...) {
      printed = ::testing::internal::GetCapturedStdout();
      throw;
    }
    printed = ::testing::internal::GetCapturedStdout();
  }

  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::vector<std::string> commands;
  std::string proguardScript;            // the script as ProGuard was started with it
  std::vector<std::string> classesMade;  // the files the compiler's command leaves
  std::string printed;
  std::string failOn;
  int failStatus = 1 << 8;  // what a command containing `failOn` returns
  std::size_t jarBytes = 2048;
  e2e::TestDir tmp_;
  fs::path dir_ = tmp_.path();
  fs::path old_;
  std::vector<std::unique_ptr<config::QorCFGNode, TreeDeleter>> trees_;
};

const char* const DEMO =
    "common {\n"
    "  win32_javac = javac\n"
    "  win32_preverify = preverify\n"
    "  win32_bootclasses = lib\n"
    "  bootjars { jar = cldcapi.jar jar = midpapi.jar }\n"
    "  cldc = 1.1\n"
    "  midp = 2.0\n"
    "}\n"
    "config = demo {\n"
    "  mainclass = com.example.Game\n"
    "  jar = game.jar\n"
    "  win32_proguard = tools/proguard.jar\n"
    "}\n";

// DEMO with the given entries added at the end of `common` and of demo.
std::string demoWith(const std::string& common, const std::string& config) {
  std::string text = DEMO;
  text.insert(text.size() - 2, config + "\n");
  text.insert(text.find("}\nconfig = demo"), common + "\n");
  return text;
}

TEST_F(KvmakeTest, DebugBuildRunsTheToolsAndWritesManifestAndJad) {
  ASSERT_EQ(0, run(DEMO, {"demo"}));
  EXPECT_EQ((std::vector<std::string>{
                "rm -fr kvbuild",
                "javac -bootclasspath lib/midpapi.jar:lib/cldcapi.jar -g:source,lines,vars "
                "-sourcepath kvbuild/src -classpath kvbuild/src  -d kvbuild/build "
                "kvbuild/src/com/example/Game.java",
                "preverify -d kvbuild/preverify -classpath lib/midpapi.jar:lib/cldcapi.jar "
                "kvbuild/build",
                "jar cfm deploy/demo/game.jar kvbuild/MANIFEST.MF -C kvbuild/preverify . -C res .",
            }),
            commands);
  EXPECT_EQ(
      "Building configuration 'demo' in 'deploy/demo':\n    1. Preprocessing\n"
      "    2. Compiling\n    3. Preverifying\n    4. Creating manifest\n    5. Creating JAR\n"
      "    6. Creating JAD\n    Done. JAR is 2048 bytes (3 KB) long.\n",
      printed);
  EXPECT_EQ(
      "MIDlet-1: Untitled MIDlet, , com.example.Game\nMIDlet-Name: Untitled MIDlet\n"
      "MIDlet-Vendor: Unspecified Vendor\nMIDlet-Version: 1.0\n"
      "MicroEdition-Configuration: CLDC-1.1\nMicroEdition-Profile: MIDP-2.0\n",
      read("kvbuild/MANIFEST.MF"));
  EXPECT_EQ(
      "MIDlet-1: Untitled MIDlet, , com.example.Game\nMIDlet-Name: Untitled MIDlet\n"
      "MIDlet-Vendor: Unspecified Vendor\nMIDlet-Version: 1.0\nMIDlet-Jar-URL: game.jar\n"
      "MIDlet-Jar-Size: 2048\nMicroEdition-Configuration: CLDC-1.1\n"
      "MicroEdition-Profile: MIDP-2.0\n",
      read("deploy/demo/game.jad"));

  Build build = makeBuild(DEMO, "demo");
  process(build);
  EXPECT_EQ(nullptr, build.defines.firstDefine());
  EXPECT_TRUE(build.bootjars.empty());
}

TEST_F(KvmakeTest, ReleaseBuildObfuscatesWithItsScript) {
  ASSERT_EQ(0, run(std::string(DEMO) + "midlet { title = Game vendor = 'Q Games' version = 2 }",
                   {"--release", "demo"}));
  ASSERT_EQ(5u, commands.size());
  EXPECT_NE(std::string::npos, commands[1].find(" -g:none "));
  EXPECT_EQ("java -jar tools/proguard.jar @kvbuild.proguardscript.pro", commands[2]);
  EXPECT_EQ(
      "preverify -d kvbuild/preverify -classpath lib/midpapi.jar:lib/cldcapi.jar "
      "kvbuild/obfuscated",
      commands[3]);
  EXPECT_FALSE(fs::exists("kvbuild.proguardscript.pro"));
  EXPECT_NE(std::string::npos, printed.find("    2. Compiling\n       2b. Obfuscating\n"));
  EXPECT_EQ(
      "MIDlet-1: Game, , com.example.Game\nMIDlet-Name: Game\nMIDlet-Vendor: Q Games\n"
      "MIDlet-Version: 2\nMicroEdition-Configuration: CLDC-1.1\n"
      "MicroEdition-Profile: MIDP-2.0\n",
      read("kvbuild/MANIFEST.MF"));
}

// The compiler gets the main class's source, or with `compile = all` every staged .java file in
// byte order, each one shell word. Without it, a staged file that left no class of its own name
// is named after compiling; with it, nothing is.
TEST_F(KvmakeTest, CompileAllGivesEverySourceAndOtherwiseUncompiledOnesAreNamed) {
  for (const char* file : {"com/example/Game.java", "com/example/Plugin.java", "Z.java",
                           "two words.java", "util/Text.java", "notes.txt", "B.java.txt"}) {
    fs::create_directories((fs::path("src") / file).parent_path());
    std::ofstream("src/" + std::string(file)) << "class X {}\n";
  }
  classesMade = {"kvbuild/build/com/example/Game.class", "kvbuild/build/util/Text.class"};
  const std::string javac =
      "javac -bootclasspath lib/midpapi.jar:lib/cldcapi.jar -g:source,lines,vars -sourcepath "
      "kvbuild/src -classpath kvbuild/src  -d kvbuild/build ";
  struct Case {
    std::string entry;  // added to demo's
    std::string sources;
    std::string warnings;
  };
  const Case cases[] = {
      {"", "kvbuild/src/com/example/Game.java",
       "warning: not compiled (nothing refers to it): kvbuild/src/Z.java\n"
       "warning: not compiled (nothing refers to it): kvbuild/src/com/example/Plugin.java\n"
       "warning: not compiled (nothing refers to it): kvbuild/src/two words.java\n"},
      {"compile = all",
       "kvbuild/src/Z.java kvbuild/src/com/example/Game.java "
       "kvbuild/src/com/example/Plugin.java 'kvbuild/src/two words.java' "
       "kvbuild/src/util/Text.java",
       ""},
      {"compile = some", "kvbuild/src/com/example/Game.java", "ignored"},
  };
  for (const Case& c : cases) {
    commands.clear();
    ASSERT_EQ(0, run(demoWith("sources = src", c.entry), {"demo"})) << printed;
    EXPECT_EQ(javac + c.sources, commands[1]) << c.entry;
    if (c.warnings == "ignored") continue;
    EXPECT_NE(std::string::npos,
              printed.find("    2. Compiling\n" + c.warnings + "    3. Preverifying\n"))
        << printed;
  }
}

// Libraries, common's first, go on the compiler's class path and are unpacked among the
// compiled classes, which the later steps take as they always have.
TEST_F(KvmakeTest, LibrariesAreCompiledAgainstAndUnpackedIntoTheBuild) {
  const std::string absolute = (dir_ / "pg.jar").string();
  ASSERT_EQ(
      0, run(demoWith("libraries { jar = lib/extra.jar }", "libraries { jar = " + absolute + " }"),
             {"--release", "demo"}))
      << printed;
  EXPECT_EQ((std::vector<std::string>{
                "rm -fr kvbuild",
                "javac -bootclasspath lib/midpapi.jar:lib/cldcapi.jar -g:none "
                "-sourcepath kvbuild/src -classpath kvbuild/src:lib/extra.jar:" +
                    absolute + "  -d kvbuild/build kvbuild/src/com/example/Game.java",
                "cd kvbuild/build && jar xf ../../lib/extra.jar",
                "cd kvbuild/build && jar xf " + absolute,
                "java -jar tools/proguard.jar @kvbuild.proguardscript.pro",
                "preverify -d kvbuild/preverify -classpath lib/midpapi.jar:lib/cldcapi.jar "
                "kvbuild/obfuscated",
                "jar cfm deploy/demo/game.jar kvbuild/MANIFEST.MF -C kvbuild/preverify . -C res .",
            }),
            commands);
  EXPECT_EQ(0u, proguardScript.find("-injars kvbuild/build\n-outjars kvbuild/obfuscated\n"));
  EXPECT_NE(std::string::npos, printed.find("    2. Compiling\n       2a. Unpacking libraries\n"
                                            "       2b. Obfuscating\n"));

  failOn = "jar xf";  // a library that cannot be unpacked ends the build
  EXPECT_EQ(1, run(demoWith("libraries { jar = lib/extra.jar }", ""), {"demo"}));
  EXPECT_EQ("cd kvbuild/build && jar xf ../../lib/extra.jar", commands.back());
}

// Options of `common` come first, then the configuration's, after kvmake's own seven lines.
TEST_F(KvmakeTest, ProguardOptionsFollowTheScript) {
  ASSERT_EQ(0, run(demoWith("proguard { option = '-keep class com.example.Plugin' }",
                            "proguard { option = -dontnote option }"),
                   {"--release", "demo"}))
      << printed;
  EXPECT_EQ(
      "-injars kvbuild/build\n-outjars kvbuild/obfuscated\n-libraryjars lib/midpapi.jar\n"
      "-libraryjars lib/cldcapi.jar\n-defaultpackage ''\n-overloadaggressively\n"
      "-allowaccessmodification\n"
      "-keep public class ** extends javax.microedition.midlet.MIDlet { public *; }\n"
      "-keep class com.example.Plugin\n-dontnote\n",
      proguardScript);
}

// A failed ProGuard run leaves nothing worth preverifying: the build stops there.
TEST_F(KvmakeTest, AFailingProguardEndsTheBuild) {
  failOn = "java -jar";
  EXPECT_EQ(1, run(DEMO, {"--release", "demo"}));
  EXPECT_EQ(0u, commands.back().rfind("java -jar ", 0));
  EXPECT_TRUE(printed.ends_with("    2. Compiling\n       2b. Obfuscating\n")) << printed;
  EXPECT_FALSE(fs::exists("kvbuild.proguardscript.pro"));
}

// A file the tools would be handed by name but is not there stops the build before anything
// runs; ProGuard is looked for only where it would run.
TEST_F(KvmakeTest, MissingFilesAreReportedBeforeBuilding) {
  struct Case {
    std::string entry;  // added to demo's
    std::vector<std::string> args;
    std::string message;  // empty: the build succeeds
  };
  const Case cases[] = {
      {"bootjars { jar = midp20.jar }", {"demo"}, "error: cannot find boot jar 'lib/midp20.jar'\n"},
      {"win32_bootclasses = api", {"demo"}, "error: cannot find boot jar 'api/midpapi.jar'\n"},
      {"win32_proguard = tools/pg.jar",
       {"--release", "demo"},
       "error: cannot find ProGuard at 'tools/pg.jar'\n"},
      {"win32_proguard = tools/pg.jar", {"demo"}, ""},
      {"libraries { jar = lib/extra.jar jar = lib/gson.jar }",
       {"demo"},
       "error: cannot find library 'lib/gson.jar'\n"},
  };
  for (const Case& c : cases) {
    commands.clear();
    const int status = run(demoWith("", c.entry), c.args);
    if (c.message.empty()) {
      EXPECT_EQ(0, status) << c.entry << printed;
      continue;
    }
    EXPECT_EQ(1, status) << c.entry;
    EXPECT_EQ(c.message, printed) << c.entry;
    EXPECT_TRUE(commands.empty()) << c.entry;
  }
}

TEST_F(KvmakeTest, ValidationReportsTheFirstMissingSetting) {
  struct Case {
    std::string entry;
    std::string message;
  };
  const std::string tools =
      "win32_javac = j win32_preverify = p win32_bootclasses = lib cldc = 1.1 midp = 2.0 ";
  const Case cases[] = {
      {"", "error: jar not set!\n"},
      {"jar = game.zip", "error: 'game.zip' does not have a '.jar' extension!\n"},
      {"jar = game.jar", "error: mainclass not set!\n"},
      {"jar = game.jar.old mainclass = A win32_javac", "error: javac not set!\n"},
      {"jar = g.jar mainclass = A win32_javac = j", "error: preverify not set!\n"},
      {"jar = g.jar mainclass = A win32_javac = j win32_preverify = p",
       "error: bootclasses not set!\n"},
      {"jar = g.jar mainclass = A win32_javac = j win32_preverify = p win32_bootclasses = l",
       "error: cldc not set!\n"},
      {tools + "jar = g.jar mainclass = A midp", "error: midp not set!\n"},
  };
  for (const Case& c : cases) {
    commands.clear();
    EXPECT_EQ(1, run("config = x { " + c.entry + " }", {"x"})) << c.entry;
    EXPECT_EQ(c.message, printed) << c.entry;
    EXPECT_TRUE(commands.empty()) << c.entry;
  }
}

TEST_F(KvmakeTest, AFailingToolEndsTheBuild) {
  for (const char* tool : {"javac", "preverify", "jar cfm"}) {
    commands.clear();
    failOn = tool;
    EXPECT_EQ(1, run(DEMO, {"demo"})) << tool;
    EXPECT_NE(std::string::npos, commands.back().find(tool)) << tool;
  }
}

// A failure's message is printed once, after the lines of the build that failed, and nothing
// follows it; a failing tool's own output is its message, so kvmake adds nothing then.
TEST_F(KvmakeTest, AFailureIsPrintedOnceAtTheEnd) {
  struct Case {
    std::vector<std::string> args;
    std::string failOn;
    std::string printed;
  };
  const std::string upToPreverify =
      "Building configuration 'demo' in 'deploy/demo':\n    1. Preprocessing\n"
      "    2. Compiling\n    3. Preverifying\n";
  const std::string manifestBlocked =
      upToPreverify + "    4. Creating manifest\nerror: cannot create 'kvbuild/MANIFEST.MF'\n";
  const std::string all = "== Building for ALL configurations ==\n\n";
  const Case cases[] = {
      {{"demo"}, "", manifestBlocked},
      {{}, "", all + manifestBlocked},
      {{"demo"}, "preverify", upToPreverify},
      {{}, "preverify", all + upToPreverify},
  };
  fs::create_directories("kvbuild/MANIFEST.MF");  // in the manifest's way
  for (const Case& c : cases) {
    failOn = c.failOn;
    EXPECT_EQ(1, run(DEMO, c.args)) << c.args.size() << " " << c.failOn;
    EXPECT_EQ(c.printed, printed);
  }
}

TEST_F(KvmakeTest, SignalsCountAsFailures) {
  EXPECT_TRUE(commandFailed(-1));
  EXPECT_TRUE(commandFailed(1 << 8));
  EXPECT_TRUE(commandFailed(SIGKILL));  // ended by a signal: no exit status at all
  EXPECT_FALSE(commandFailed(0));
}

TEST_F(KvmakeTest, CtrlCInAnIgnoredCommandStopsTheBuild) {
  fs::create_directories("src");
  std::ofstream("src/A.java.kvp") << "x";
  setCommandRunner([this](const std::string& command) {
    commands.push_back(command);
    return command.rfind("qorjp ", 0) == 0 ? SIGINT : 0;
  });
  EXPECT_EQ(
      1, run(std::string(DEMO) + "config = s { sources = src jar = s.jar mainclass = A }", {"s"}));
  EXPECT_EQ(0u, commands.back().rfind("qorjp ", 0));  // nothing ran after it
}

// Ctrl-C is how one leaves the emulator: after a good build, run mode still ends with status 0
// and adds nothing to the output.
TEST_F(KvmakeTest, CtrlCInTheEmulatorIsNoFailure) {
  const std::string text =
      std::string(DEMO) + "config = play { mainclass = A jar = play.jar win32_emulator = emu }\n";
  failOn = "emu ";
  for (const int signal : {SIGINT, SIGQUIT}) {
    fs::current_path(dir_);  // run mode left the last run in deploy/play
    commands.clear();
    failStatus = signal;
    EXPECT_EQ(0, run(text, {"--run", "play"})) << signal;
    EXPECT_TRUE(
        printed.ends_with("    Done. JAR is 2048 bytes (3 KB) long.\n\n\nRunning 'play'\n\n"))
        << printed;
    EXPECT_EQ("emu -Xdescriptor:play.jad", commands.back());
  }
}

TEST_F(KvmakeTest, SettingsCommonThenConfiguration) {
  const std::string text =
      "common { win32_javac = j win32_preverify = p win32_bootclasses = l jar = common.jar "
      "bootjars { jar = a.jar jar = b.jar jar } define { name = D } "
      "define { value = ignored } useJARInEmulator = yes }\n"
      "config = x { jar = own.jar bootjars { jar = c.jar } define { name = E value = e } "
      "mainclass = Top cldc midp = 2.0 }\n";
  ASSERT_EQ(1, run(text, {"x"}));  // cldc without a value leaves it unset
  EXPECT_EQ("error: cldc not set!\n", printed);

  Build build = makeBuild(text, "x");
  EXPECT_THROW(prepareConfig(build), BuildFailure);
  EXPECT_EQ("own.jar", build.settings.jar);
  EXPECT_EQ("Top.java", build.settings.mainclassFile);
  EXPECT_EQ(1, build.settings.useJARInEmulator);
  EXPECT_EQ((std::vector<std::string>{"c.jar", "b.jar", "a.jar"}), build.bootjars);
  EXPECT_EQ("D", build.defines.getValue("D"));
  EXPECT_EQ("e", build.defines.getValue("E"));
  EXPECT_EQ(1, build.defines.isDefined("TARGET_CLDC"));
  EXPECT_EQ("", build.defines.getValue("TARGET_CLDC"));
}

// In an all-configurations build nothing that the first configuration set reaches the second:
// whatever `a` adds, `b` runs the same commands.
TEST_F(KvmakeTest, EachConfigurationStartsFromScratch) {
  struct Case {
    std::string entry;  // added to a's entry
    std::string inA;    // what shows in a's commands, so that the entry did take effect there
  };
  const Case cases[] = {
      {"resources = art", " -C art ."},
      {"win32_proguard = pg.jar", "java -jar pg.jar "},
      {"bootjars { jar = extra.jar }", "lib/extra.jar:"},
      {"define { name = ONLY_A }", " -s ONLY_A ONLY_A "},
  };
  const std::vector<std::string> commandsOfB = {
      "rm -fr kvbuild",
      "qorjp src/Main.java.kvp -o kvbuild/src/Main.java -s RELEASE RELEASE -s TARGET b "
      "-s TARGET_MIDP 2.0 -s TARGET_CLDC 1.1",
      "javac -bootclasspath lib/midpapi.jar:lib/cldcapi.jar -g:none -sourcepath kvbuild/src "
      "-classpath kvbuild/src  -d kvbuild/build kvbuild/src/B.java",
      "preverify -d kvbuild/preverify -classpath lib/midpapi.jar:lib/cldcapi.jar kvbuild/build",
      "jar cfm deploy/b/b.jar kvbuild/MANIFEST.MF -C kvbuild/preverify . -C res .",
  };
  const std::string common =
      "common { win32_javac = javac win32_preverify = preverify win32_bootclasses = lib "
      "bootjars { jar = cldcapi.jar jar = midpapi.jar } cldc = 1.1 midp = 2.0 sources = src }\n";
  fs::create_directories("src");
  std::ofstream("src/Main.java.kvp") << "x";
  for (const Case& c : cases) {
    commands.clear();
    ASSERT_EQ(0, run(common + "config = a { mainclass = A jar = a.jar " + c.entry + " }\n" +
                         "config = b { mainclass = B jar = b.jar }\n",
                     {"--release"}))
        << printed;
    // b's build begins with the last cleaning of kvbuild.
    const auto b = std::find(commands.rbegin(), commands.rend(), "rm -fr kvbuild").base() - 1;
    EXPECT_TRUE(std::any_of(commands.begin(), b, [&](const std::string& command) {
      return command.find(c.inA) != std::string::npos;
    })) << c.entry;
    EXPECT_EQ(commandsOfB, std::vector<std::string>(b, commands.end())) << c.entry;
  }
}

TEST_F(KvmakeTest, StagingCopiesAndPreprocesses) {
  fs::create_directories("src/game/old~");
  std::ofstream("src/game/Main.java.kvp") << "x";
  std::ofstream("src/game/Plain.java") << std::string(70000, 'p');
  std::ofstream("src/game/Plain.java~") << "backup";
  std::ofstream("src/game/old~/Inner.java") << "no";
  fs::create_directories("kvbuild/src");
  defines::DefineTable table;
  table.setDefine("TARGET_CLDC", "1.1");
  table.setDefine("TARGET_MIDP", "2.0");
  table.setDefine("TARGET", "demo");
  table.setDefine("DEBUG", "DEBUG");
  copySources("src", "kvbuild/src", table);
  EXPECT_EQ((std::vector<std::string>{
                "qorjp src/game/Main.java.kvp -o kvbuild/src/game/Main.java -s DEBUG DEBUG "
                "-s TARGET demo -s TARGET_MIDP 2.0 -s TARGET_CLDC 1.1"}),
            commands);
  EXPECT_EQ(std::string(70000, 'p'), read("kvbuild/src/game/Plain.java"));
  EXPECT_FALSE(fs::exists("kvbuild/src/game/Plain.java~"));
  EXPECT_FALSE(fs::exists("kvbuild/src/game/old~"));
}

// A staged path reaches qorjp as one shell word whatever its bytes; plain ones stand as they are.
TEST_F(KvmakeTest, QorjpCommandQuotesPathsThatAreNotPlain) {
  struct Case {
    std::string name;   // below src/
    std::string words;  // the source and output words of the command
  };
  const Case cases[] = {
      {"A.java.kvp", "src/A.java.kvp -o kvbuild/src/A.java"},
      {"a-b_c+d,e:f@g%h=i.kvp", "src/a-b_c+d,e:f@g%h=i.kvp -o kvbuild/src/a-b_c+d,e:f@g%h=i"},
      {"$(id>PWNED).kvp", "'src/$(id>PWNED).kvp' -o 'kvbuild/src/$(id>PWNED)'"},
      {"a;touch X;.java.kvp", "'src/a;touch X;.java.kvp' -o 'kvbuild/src/a;touch X;.java'"},
      {"`touch X`.kvp", "'src/`touch X`.kvp' -o 'kvbuild/src/`touch X`'"},
      {"a\ntouch X\n.kvp", "'src/a\ntouch X\n.kvp' -o 'kvbuild/src/a\ntouch X\n'"},
      {"two words.kvp", "'src/two words.kvp' -o 'kvbuild/src/two words'"},
      {"it's.kvp", "'src/it'\\''s.kvp' -o 'kvbuild/src/it'\\''s'"},
      {"say \"hi\".kvp", "'src/say \"hi\".kvp' -o 'kvbuild/src/say \"hi\"'"},
      {"-o.kvp", "src/-o.kvp -o kvbuild/src/-o"},
      {"caf\xc3\xa9.kvp", "'src/caf\xc3\xa9.kvp' -o 'kvbuild/src/caf\xc3\xa9'"},
      {"a\\b*?[x]~{y}!#&|<>.kvp",
       "'src/a\\b*?[x]~{y}!#&|<>.kvp' -o 'kvbuild/src/a\\b*?[x]~{y}!#&|<>'"},
  };
  defines::DefineTable table;
  table.setDefine("V", "a b");  // from KVMakefile: as it stands
  for (const Case& c : cases) {
    EXPECT_EQ("qorjp " + c.words + " -s V a b",
              qorjpCommand("src/" + c.name, "kvbuild/src/" + c.name, table))
        << c.name;
  }
}

// Staging starts qorjp with those commands and copies other files under their own names.
TEST_F(KvmakeTest, StagingKeepsEveryNameWhole) {
  fs::create_directories("src");
  fs::create_directories("kvbuild/src");
  const std::string names[] = {"$(id>PWNED).txt", "a;touch X;.txt", "two words.txt",
                               "it's.txt",        "-o.txt",         "\xff\n.txt"};
  for (const std::string& name : names) std::ofstream("src/" + name) << name;
  std::ofstream("src/it's.kvp") << "x";
  copySources("src", "kvbuild/src", defines::DefineTable());
  EXPECT_EQ((std::vector<std::string>{"qorjp 'src/it'\\''s.kvp' -o 'kvbuild/src/it'\\''s'"}),
            commands);
  for (const std::string& name : names) EXPECT_EQ(name, read("kvbuild/src/" + name)) << name;
}

// The shell gets the whole command as one argument: one that could not be passed is not started.
TEST_F(KvmakeTest, ACommandTooLongForOneArgumentIsNotStarted) {
  const std::size_t limit = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) * 32;
  const std::string longest(limit - 1, 'x');  // with its NUL, just fits
  EXPECT_EQ(0, runCommand(longest));
  EXPECT_EQ((std::vector<std::string>{longest}), commands);
  try {
    runCommand(longest + "x");
    ADD_FAILURE() << "no failure";
  } catch (const BuildFailure& failure) {
    EXPECT_EQ("error: command line too long (" + std::to_string(limit) + " bytes)",
              std::string(failure.what()));
  }
  EXPECT_EQ(1u, commands.size());
}

// A deploy directory that cannot be made stops the build before kvbuild is touched.
TEST_F(KvmakeTest, DeployThatCannotBeMadeStopsBeforeBuilding) {
  std::ofstream("deploy") << "a file";
  fs::create_directories("kvbuild/src");
  EXPECT_EQ(1, run(DEMO, {"demo"}));
  EXPECT_EQ("error: cannot create 'deploy/demo'\n", printed);
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(fs::exists("kvbuild/src"));
}

}  // namespace
}  // namespace kvmake
