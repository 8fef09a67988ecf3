#include "kvmake/kvmake.h"
#include "kvmake/build.h"
#include "kvmake/command.h"
#include "kvmake/context.h"
#include "kvmake/failure.h"
#include "kvmake/settings.h"
#include "kvmake/staging.h"
#include "kvmake/zip_fixture.h"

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
// kept, and the jar tool's command leaves a JAR where the build expects it: `jarContent`, or
// `jarBytes` bytes when that is empty.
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
    fs::create_directories("res");  // the default resource directory, packed when it is there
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
        std::ofstream(path, std::ios::binary)
            << (jarContent.empty() ? std::string(jarBytes, 'j') : jarContent);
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
  std::string jarContent;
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
  EXPECT_TRUE(printed.ends_with(
      "    2. Compiling\n       2b. Obfuscating\nerror: configuration 'demo' failed\n"))
      << printed;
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

// A device loads the MIDlet by its dotted name; anything else is refused before the build.
TEST_F(KvmakeTest, MainclassMustBeADottedJavaName) {
  struct Case {
    std::string mainclass;
    bool valid;
  };
  const Case cases[] = {
      {"Game", true},          {"com.example.Game", true},  {"_a.$b.C9", true},
      {"caf\xc3\xa9.A", true}, {"com/example/Game", false}, {"com.example.", false},
      {".Game", false},        {"com..Game", false},        {"9Game", false},
      {"com.9x.Game", false},  {"'My Game'", false},        {"Game.java", true},
  };
  for (const Case& c : cases) {
    commands.clear();
    const std::string text =
        std::string(DEMO) + "config = m { mainclass = " + c.mainclass + " jar = m.jar }\n";
    if (c.valid) {
      EXPECT_EQ(0, run(text, {"m"})) << c.mainclass << printed;
    } else {
      EXPECT_EQ(1, run(text, {"m"})) << c.mainclass;
      const std::string value = c.mainclass.front() == '\'' ? "My Game" : c.mainclass;
      EXPECT_EQ("error: mainclass '" + value + "' is not a Java class name\n", printed);
      EXPECT_TRUE(commands.empty()) << c.mainclass;
    }
  }
}

// Unknown keys and options are still ignored, but each is named once, before anything is built;
// the keys that other steps read are no strangers.
TEST_F(KvmakeTest, UnknownKeysAndOptionsAreNamed) {
  const std::string text =
      "common { win32_javac = javac win32_preverify = preverify win32_bootclasses = lib "
      "cldc = 1.1 midp = 2.0 sources = src midlet { title = T } midlets attributes "
      "win32_javac_old = x }\n"
      "config = demo { mainclass = A jar = a.jar Jar = b.jar }\n";
  ASSERT_EQ(0, run(text, {"--relase", "demo", "-x", "--release"}));
  EXPECT_TRUE(
      printed.starts_with("warning: unknown option '--relase'\nwarning: unknown option '-x'\n"
                          "warning: unknown key 'win32_javac_old' in 'common'\n"
                          "warning: unknown key 'Jar' in 'demo'\n"
                          "Building configuration 'demo' in 'deploy/demo':\n"))
      << printed;
  EXPECT_EQ(0u, commands.back().rfind("jar cfm deploy/demo/a.jar ", 0)) << commands.back();
}

// Over the budget, the build fails after the JAR and the JAD are written, naming the ten largest
// entries, largest first; at the budget exactly, or without one, it succeeds.
TEST_F(KvmakeTest, MaxjarsizeFailsALargerJarAndNamesItsLargestEntries) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 1; i <= 12; ++i) {
    files.emplace_back("e" + std::to_string(i), std::string(static_cast<std::size_t>(i * 10), 'x'));
  }
  files.emplace_back("tie", std::string(100, 'y'));  // as large as e10, listed after it
  files.emplace_back("A.class", "");                 // the MIDlet, which must be there
  jarContent = testing::makeZip(files);
  const std::string size = std::to_string(jarContent.size());
  const std::string below = std::to_string(jarContent.size() - 1);

  EXPECT_EQ(0, run(std::string(DEMO) +
                       "config = at { mainclass = A jar = a.jar maxjarsize = " + size + " }",
                   {"at"}))
      << printed;
  EXPECT_EQ(1, run(std::string(DEMO) +
                       "config = over { mainclass = A jar = game.jar maxjarsize = " + below + " }",
                   {"over"}));
  EXPECT_TRUE(printed.ends_with(
      "    6. Creating JAD\n"
      "error: deploy/over/game.jar is " +
      size + " bytes, over the limit of " + below +
      "\n"
      "  120  e12\n  110  e11\n  100  e10\n  100  tie\n  90  e9\n  80  e8\n  70  e7\n"
      "  60  e6\n  50  e5\n  40  e4\n"))
      << printed;
  EXPECT_EQ(jarContent, read("deploy/over/game.jar"));
  EXPECT_TRUE(fs::exists("deploy/over/game.jad"));
}

TEST_F(KvmakeTest, MaxjarsizeMustBeANumberOfBytes) {
  for (const std::string value : {"64K", "-1", "1e5", "0x10000", "99999999999999999999"}) {
    commands.clear();
    EXPECT_EQ(1, run(std::string(DEMO) + "config = m { mainclass = A jar = m.jar maxjarsize = \"" +
                         value + "\" }",
                     {"m"}));
    EXPECT_EQ("error: maxjarsize '" + value + "' is not a number of bytes\n", printed);
    EXPECT_TRUE(commands.empty()) << value;
  }
}

// The resource directory as the jar command packs it: `res` only when it is there, a named one
// only when it is there (else nothing is started), and a copy without version control data,
// thumbnails and backups when it holds any.
TEST_F(KvmakeTest, ResourcesArePackedWhenThereAndWithoutJunk) {
  struct Case {
    std::string name;
    std::string entry;               // added to the configuration
    std::vector<std::string> files;  // made below the project, a trailing '/' for a directory
    std::string words;               // what the jar command packs after the classes
    std::string message;             // the failure, if any
  };
  const Case cases[] = {
      {"DefaultThere", "", {"res/a.png"}, " -C res .", ""},
      {"DefaultMissing", "", {}, "", ""},
      {"DefaultIsAFileStillPacked", "", {"res"}, " -C res .", ""},
      {"NamedThere", "resources = art", {"art/a.png"}, " -C art .", ""},
      {"NamedMissing",
       "resources = art",
       {"res/a.png"},
       "",
       "error: cannot find resources directory 'art'\n"},
      {"CleanWithDotFiles",
       "",
       {"res/.gitignore", "res/.hidden/a", "res/git/svn"},
       " -C res .",
       ""},
      {"Junk", "", {"res/a.png", "res/Thumbs.db"}, " -C kvbuild/res .", ""},
      {"JunkDeepDown",
       "resources = art",
       {"art/a.png", "art/lvl/1.map", "art/lvl/.svn/entries"},
       " -C kvbuild/res .",
       ""},
  };
  for (const Case& c : cases) {
    fs::remove_all("res");
    fs::remove_all("art");
    for (const std::string& f : c.files) {
      if (f.ends_with('/')) {
        fs::create_directories(f);
      } else {
        if (f.find('/') != std::string::npos) fs::create_directories(fs::path(f).parent_path());
        std::ofstream(f) << f;
      }
    }
    commands.clear();
    const int status = run(
        std::string(DEMO) + "config = r { mainclass = A jar = r.jar " + c.entry + " }\n", {"r"});
    if (!c.message.empty()) {
      EXPECT_EQ(1, status) << c.name;
      EXPECT_EQ(c.message, printed) << c.name;
      EXPECT_TRUE(commands.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(0, status) << c.name << printed;
    EXPECT_EQ("jar cfm deploy/r/r.jar kvbuild/MANIFEST.MF -C kvbuild/preverify ." + c.words,
              commands.back())
        << c.name;
  }
}

// The copy that is packed instead holds everything but the junk, wherever it is.
TEST_F(KvmakeTest, ResourceCopyLeavesOutOnlyTheJunk) {
  const std::vector<std::string> kept = {"a.png",     ".gitignore",    "lvl/1.map",
                                         "lvl/.keep", "Thumbs.db.png", "svn/x"};
  const std::vector<std::string> junk = {"Thumbs.db",        ".DS_Store",     "a.png~",
                                         "lvl/.svn/entries", "lvl/.git/HEAD", ".git",
                                         "old~/b.png"};
  for (const std::string& f : kept) {
    fs::create_directories(fs::path("res/" + f).parent_path());
    std::ofstream("res/" + f) << f;
  }
  for (const std::string& f : junk) {
    fs::create_directories(fs::path("res/" + f).parent_path());
    std::ofstream("res/" + f) << f;
  }
  ASSERT_EQ(0, run(DEMO, {"demo"})) << printed;
  EXPECT_NE(std::string::npos, commands.back().find(" -C kvbuild/res ."));
  std::vector<std::string> copied;
  for (const auto& e : fs::recursive_directory_iterator("kvbuild/res")) {
    if (e.is_regular_file()) copied.push_back(fs::relative(e.path(), "kvbuild/res").string());
  }
  std::sort(copied.begin(), copied.end());
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, copied);
  for (const std::string& f : kept) EXPECT_EQ(f, read("kvbuild/res/" + f)) << f;
}

// A descriptor that a device would refuse, or that would give one attribute two values, stops
// the build before anything is started.
TEST_F(KvmakeTest, DescriptorEntriesThatCannotBeWrittenAreRefused) {
  struct Case {
    std::string entry;  // added to the configuration
    std::string message;
  };
  const Case cases[] = {
      {"attributes { \"My Key\" = v }", "error: attribute name 'My Key' is not valid"},
      {"attributes { \"Key:\" = v }", "error: attribute name 'Key:' is not valid"},
      {"attributes { -Key = v }", "error: attribute name '-Key' is not valid"},
      {"attributes { K\xc3\xa9y = v }", "error: attribute name 'K\xc3\xa9y' is not valid"},
      {"attributes { " + std::string(71, 'k') + " = v }",
       "error: attribute name '" + std::string(71, 'k') + "' is not valid"},
      {"attributes { Key = \"a\\nb\" }", "error: attribute 'Key' has a line break in its value"},
      {"attributes { Key = \"a\\rb\" }", "error: attribute 'Key' has a line break in its value"},
      {"attributes { MIDlet-Name = Other }",
       "error: attribute 'MIDlet-Name' is written by kvmake itself"},
      {"attributes { midlet-jar-size = 1 }",
       "error: attribute 'midlet-jar-size' is written by kvmake itself"},
      {"attributes { MIDlet-2 = \"A, , B\" }",
       "error: attribute 'MIDlet-2' is written by kvmake itself"},
      {"attributes { MicroEdition-Profile = MIDP-1.0 }",
       "error: attribute 'MicroEdition-Profile' is written by kvmake itself"},
      {"attributes { Manifest-Version = 2 }",
       "error: attribute 'Manifest-Version' is written by kvmake itself"},
      {"midlets { midlet = \"Editor, com.example.Editor\" }",
       "error: midlet 'Editor, com.example.Editor' is not 'name, icon, class'"},
      {"midlets { midlet = \", /i.png, com.example.Editor\" }",
       "error: midlet ', /i.png, com.example.Editor' is not 'name, icon, class'"},
  };
  for (const Case& c : cases) {
    commands.clear();
    EXPECT_EQ(1,
              run(std::string(DEMO) + "config = d { mainclass = A jar = d.jar " + c.entry + " }\n",
                  {"d"}))
        << c.entry;
    EXPECT_EQ(c.message + "\n", printed) << c.entry;
    EXPECT_TRUE(commands.empty()) << c.entry;
  }
  // What a manifest takes: letters, digits, '-' and '_', 70 bytes at most, and MIDlet-<word>.
  EXPECT_EQ(0, run(std::string(DEMO) + "config = d { mainclass = A jar = d.jar attributes { " +
                       std::string(70, 'k') + " = v 9_a-B = w MIDlet-2x = x } }\n",
                   {"d"}))
      << printed;
}

// Every MIDlet's class and icon must be in the JAR, or the device refuses the suite.
TEST_F(KvmakeTest, MidletClassesAndIconsMustBeInTheJar) {
  struct Case {
    std::vector<std::string> entries;  // of the JAR
    std::string message;               // empty: the build succeeds
  };
  const std::string entry =
      "config = d { mainclass = com.example.Game jar = d.jar icon = /img/i.png "
      "midlets { midlet = \"Help, , Help\" midlet = \"Ed, e.png, com.example.Ed\" } }\n";
  const Case cases[] = {
      {{"com/example/Game.class", "img/i.png", "Help.class", "com/example/Ed.class", "e.png"}, ""},
      {{"img/i.png", "Help.class", "com/example/Ed.class", "e.png"},
       "error: MIDlet class 'com.example.Game' is not in deploy/d/d.jar"},
      {{"com/example/Game.class", "i.png", "Help.class", "com/example/Ed.class", "e.png"},
       "error: icon '/img/i.png' is not in deploy/d/d.jar"},
      {{"com/example/Game.class", "img/i.png", "com/example/Ed.class", "e.png"},
       "error: MIDlet class 'Help' is not in deploy/d/d.jar"},
      {{"com/example/Game.class", "img/i.png", "Help.class", "com/example/Ed.class"},
       "error: icon 'e.png' is not in deploy/d/d.jar"},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& e : c.entries) files.emplace_back(e, "x");
    jarContent = testing::makeZip(files);
    const int status = run(std::string(DEMO) + entry, {"d"});
    if (c.message.empty()) {
      EXPECT_EQ(0, status) << printed;
    } else {
      EXPECT_EQ(1, status);
      EXPECT_TRUE(printed.ends_with("    6. Creating JAD\n" + c.message + "\n")) << printed;
    }
  }
}

TEST_F(KvmakeTest, NamesAndVendorsLongerThanDevicesShowAreWarnedAbout) {
  const std::string name32(32, 'n');
  const std::string vendor33(33, 'v');
  ASSERT_EQ(0, run(std::string(DEMO) + "midlet { title = " + name32 + " vendor = " + vendor33 +
                       " }\nconfig = d { mainclass = A jar = d.jar midlet { title = " + name32 +
                       "x } }\n",
                   {"d"}));
  EXPECT_NE(std::string::npos,
            printed.find("    4. Creating manifest\nwarning: MIDlet-Name '" + name32 +
                         "x' is longer than 32 bytes\nwarning: MIDlet-Vendor '" + vendor33 +
                         "' is longer than 32 bytes\n    5. Creating JAR\n"))
      << printed;
  ASSERT_EQ(0,
            run(std::string(DEMO) + "midlet { title = " + name32 + " vendor = " + name32 + " }\n",
                {"demo"}));
  EXPECT_EQ(std::string::npos, printed.find("warning")) << printed;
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
// follows it; after a failing tool's own output kvmake only names the configuration that broke.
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
      {{"demo"}, "preverify", upToPreverify + "error: configuration 'demo' failed\n"},
      {{}, "preverify", all + upToPreverify + "error: configuration 'demo' failed\n"},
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
      "qorjp src/Main.java.kvp -o kvbuild/src/Main.java --line-map kvbuild/lines/1 "
      "-s RELEASE RELEASE -s TARGET b "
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
  fs::create_directories("art");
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
