// kvmake as developers run it: a KVMakefile and a source tree written into a fresh directory, the
// program started there, and its output lines, exit status, build files and tool command lines
// checked.
//
// Most tests put recording stand-ins first on PATH (javac, preverify, jar, java and an emulator):
// each appends its command line to tools.log, prints "(name)" so that its place among kvmake's
// progress lines shows, does the little the build expects of the real tool and ends as the test
// chooses. The last group builds a tiny MIDlet with the real compiler, ProGuard and the project's
// preverifier and emulator.
#include "e2e.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;
using Files = std::map<std::string, std::string>;
using e2e::Result;

// A build with the stand-ins takes well under a second; one this long is hanging.
constexpr std::chrono::milliseconds TIME_LIMIT{60000};

std::string joinLines(const Lines& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

Lines splitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t p = 0; (p = text.find(from, p)) != std::string::npos; p += to.size()) {
    text.replace(p, from.size(), to);
  }
}

// Found by argument-dependent lookup through these declarations.
using e2e::caseName;
using e2e::PrintTo;

// ---------------------------------------------------------------------------------------------
// Recording stand-ins

// How a stand-in ends, and what it does besides its usual work.
struct Tool {
  int status = 0;
  std::string signal = {};  // "KILL", "INT", ...: ended by this signal instead of exiting
  std::string extra = {};   // shell lines run after its usual work
};

// Every stand-in records its words, one line per run; a word that is empty or holds a blank is
// shown quoted, so that an argument the command interpreter did not split stands out.
const std::string TOOL_HEAD = R"(#!/bin/bash
{
  printf '%s' "${0##*/}"
  for a in "$@"; do
    case $a in
      '' | *' '*) printf " '%s'" "$a" ;;
      *) printf ' %s' "$a" ;;
    esac
  done
  printf '\n'
} >> '@DIR@/tools.log'
opt() {
  local want=$1
  shift
  while (($# > 1)); do
    [[ $1 == "$want" ]] && { printf '%s' "$2"; return; }
    shift
  done
}
)";

// What the build relies on from each tool: the compiler and the preverifier fill their -d
// directory, the jar tool writes the JAR it is given, ProGuard (started through java) fills
// kvbuild/obfuscated and here also keeps a copy of its script, and the emulator notes where it
// was started. None of them creates a directory: kvmake makes those it hands over.
const std::map<std::string, std::string> TOOL_WORK = {
    {"javac", ": > \"$(opt -d \"$@\")/Game.class\"\n"},
    {"preverify", ": > \"$(opt -d \"$@\")/Game.class\"\n"},
    {"jar", "head -c @JAR_BYTES@ /dev/zero > \"$2\"\n"},
    {"java",
     "for a in \"$@\"; do [[ $a == @* ]] && cp \"${a#@}\" '@DIR@/proguard.seen'; done\n"
     ": > kvbuild/obfuscated/Game.class\n"},
    {"emu", "pwd -P > '@DIR@/emu.cwd'\n"},
};

// A command interpreter between kvmake and the tool would turn the signal into an exit status
// of its own; the interpreter is ended by the same signal, so kvmake sees a command killed.
const std::string SIGNAL_ENDING = R"(case $(cat /proc/$PPID/comm 2>/dev/null) in
  sh | dash | bash) kill -@SIG@ $PPID ;;
esac
kill -@SIG@ $$
sleep 5
exit 0
)";

// A project directory in which the freshly built kvmake runs with bin/ and the built qorjp's
// directory first on PATH.
class KvmakeProject : public e2e::DirTest {
 protected:
  void installScript(const std::string& rel, const std::string& script) const {
    write(rel, script);
    fs::permissions(at(rel), fs::perms::owner_all, fs::perm_options::add);
  }

  // PATH with bin/ and qorjp's directory first.
  e2e::Env toolPath() const {
    const char* inherited = std::getenv("PATH");
    return {{"PATH", at("bin").string() + ":" + fs::path(QORJP_PATH).parent_path().string() + ":" +
                         (inherited != nullptr ? inherited : "/usr/bin:/bin")}};
  }

  Result run(const Args& args, std::chrono::milliseconds limit) const {
    Result r = e2e::runIn(dir(), KVMAKE_PATH, args, limit, toolPath());
    EXPECT_FALSE(r.timedOut) << "kvmake did not finish within the time limit";
    EXPECT_EQ(0, r.signal) << "kvmake was ended by a signal";
    return r;
  }

  // The command lines the stand-ins recorded, in the order they ran.
  Lines log() const { return exists("tools.log") ? splitLines(read("tools.log")) : Lines{}; }
};

// The recorded builds: every stand-in in bin/.
class Kvmake : public KvmakeProject {
 protected:
  void SetUp() override {
    KvmakeProject::SetUp();
    installTools();
    // The boot jars and ProGuard the projects name: kvmake looks for them before building.
    for (const char* jar :
         {"cldcapi.jar", "midpapi.jar", "a.jar", "b.jar", "c.jar", "d.jar", "extra.jar"}) {
      write(std::string("lib/") + jar, "");
      write(std::string("cfg/") + jar, "");
    }
    write("tools/proguard.jar", "");
    // The default resource directory, packed only when it is there, and the one that tests
    // name with `resources = art`, which must be there.
    fs::create_directories(at("res"));
    fs::create_directories(at("art"));
  }

  // (Re)writes the stand-ins; those named in `changed` end and act as given there. The jar tool
  // writes a JAR of `jarBytes` zero bytes, or none when it is negative.
  void installTools(const std::map<std::string, Tool>& changed = {}, long jarBytes = 100) const {
    for (const auto& [name, work] : TOOL_WORK) {
      const auto it = changed.find(name);
      const Tool tool = it == changed.end() ? Tool{} : it->second;
      std::string script = TOOL_HEAD;
      if (name != "jar" || jarBytes >= 0) script += work;
      script += tool.extra;
      script += "echo '(" + name + ")'\n";
      if (tool.signal.empty()) {
        script += "exit " + std::to_string(tool.status) + "\n";
      } else {
        script += SIGNAL_ENDING;
        replaceAll(script, "@SIG@", tool.signal);
      }
      replaceAll(script, "@DIR@", dir().string());
      replaceAll(script, "@JAR_BYTES@", std::to_string(jarBytes));
      installScript("bin/" + name, script);
    }
  }

  // Runs kvmake. All of its messages are lines on standard output, and the stand-ins write
  // nothing to standard error.
  Result kvmake(const Args& args) const {
    Result r = run(args, TIME_LIMIT);
    EXPECT_EQ("", r.err) << "something wrote to standard error";
    return r;
  }

  // Every directory (with a trailing '/') and file below `rel`, with the files' contents.
  Files tree(const fs::path& rel) const {
    Files found;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(at(rel))) {
      const std::string name = fs::relative(e.path(), at(rel)).string();
      if (e.is_directory()) {
        found[name + "/"] = "";
      } else {
        found[name] = e2e::readFile(e.path());
      }
    }
    return found;
  }
};

// ---------------------------------------------------------------------------------------------
// Projects and what their builds print

// The tools of every recorded build, as a `common` entry gives them.
const std::string TOOLS =
    "  win32_javac = javac\n"
    "  win32_preverify = preverify\n"
    "  win32_bootclasses = lib\n"
    "  cldc = 1.1\n"
    "  midp = 2.0\n";
const std::string BOOTJARS = "  bootjars { jar = cldcapi.jar jar = midpapi.jar }\n";
const std::string MAINCLASS = "  mainclass = com.example.Game\n";
const std::string DEMO = MAINCLASS + "  jar = game.jar\n";

// `head`, then a `common` entry and the configuration demo with the given bodies.
std::string makefile(const std::string& common, const std::string& config,
                     const std::string& head = "") {
  return head + "common {\n" + common + "}\nconfig = demo {\n" + config + "}\n";
}

// The usual project: the tools and boot jars in `common`, the MIDlet com.example.Game in
// game.jar in demo, each followed by the extra settings given.
std::string demoMakefile(const std::string& commonExtra = "", const std::string& configExtra = "",
                         const std::string& head = "") {
  return makefile(TOOLS + BOOTJARS + commonExtra, DEMO + configExtra, head);
}

// What a successful build of `name` prints with the stand-ins and their 100-byte JAR.
Lines buildLines(const std::string& name, bool obfuscated = false) {
  Lines lines = {"Building configuration '" + name + "' in 'deploy/" + name + "':",
                 "    1. Preprocessing", "    2. Compiling", "(javac)"};
  if (obfuscated) {
    lines.insert(lines.end(), {"       2b. Obfuscating", "(java)"});
  }
  lines.insert(lines.end(), {"    3. Preverifying", "(preverify)", "    4. Creating manifest",
                             "    5. Creating JAR", "(jar)", "    6. Creating JAD",
                             "    Done. JAR is 100 bytes (1 KB) long."});
  return lines;
}

std::string built(const std::string& name, bool obfuscated = false) {
  return joinLines(buildLines(name, obfuscated));
}

// The first lines of that output, up to and including `last`.
std::string builtUpTo(const std::string& name, const std::string& last, bool obfuscated = false) {
  Lines lines = buildLines(name, obfuscated);
  Lines head;
  for (const std::string& l : lines) {
    head.push_back(l);
    if (l == last) return joinLines(head);
  }
  ADD_FAILURE() << "no line '" << last << "' in a build";
  return joinLines(head);
}

// The output of a build that a tool ended after `last`: kvmake names the configuration.
std::string failedAfter(const std::string& name, const std::string& last, bool obfuscated = false) {
  return builtUpTo(name, last, obfuscated) + "error: configuration '" + name + "' failed\n";
}

const std::string ALL_BANNER = "== Building for ALL configurations ==\n";

// The three examined commands of a debug build of demo in the usual project. The log shows the
// words as the command interpreter split them, one blank apart.
const std::string JAVAC =
    "javac -bootclasspath lib/midpapi.jar:lib/cldcapi.jar -g:source,lines,vars "
    "-sourcepath kvbuild/src -classpath kvbuild/src -d kvbuild/build "
    "kvbuild/src/com/example/Game.java";
const std::string PREVERIFY =
    "preverify -d kvbuild/preverify -classpath lib/midpapi.jar:lib/cldcapi.jar kvbuild/build";
const std::string JAR =
    "jar cfm deploy/demo/game.jar kvbuild/MANIFEST.MF -C kvbuild/preverify . -C res .";

// ---------------------------------------------------------------------------------------------
// Command lines and progress of a build, in debug and release form

struct FormCase {
  std::string name;
  Args args;
  std::string common;  // extra settings of `common`
  std::string config;  // extra settings of demo
  Lines log;
  bool obfuscated = false;
};

class KvmakeBuildForm : public Kvmake, public ::testing::WithParamInterface<FormCase> {};

TEST_P(KvmakeBuildForm, RunsTheToolsInOrder) {
  const FormCase& c = GetParam();
  write("KVMakefile", demoMakefile(c.common, c.config));
  Result r = kvmake(c.args);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(built("demo", c.obfuscated), r.out);
  EXPECT_EQ(c.log, log());
  EXPECT_TRUE(exists("kvbuild/build/Game.class"));
  EXPECT_TRUE(exists("kvbuild/preverify/Game.class"));
  EXPECT_TRUE(exists("deploy/demo/game.jad"));
  // The script exists only while ProGuard runs.
  EXPECT_FALSE(exists("kvbuild.proguardscript.pro"));
  EXPECT_EQ(c.obfuscated, exists("proguard.seen"));
  EXPECT_EQ(c.obfuscated, exists("kvbuild/obfuscated"));
}

const std::string PROGUARD = "  win32_proguard = tools/proguard.jar\n";
const std::string JAVAC_RELEASE =
    "javac -bootclasspath lib/midpapi.jar:lib/cldcapi.jar -g:none -sourcepath kvbuild/src "
    "-classpath kvbuild/src -d kvbuild/build kvbuild/src/com/example/Game.java";

INSTANTIATE_TEST_SUITE_P(
    Forms, KvmakeBuildForm,
    ::testing::Values(
        FormCase{"Debug", {"demo"}, "", "", {JAVAC, PREVERIFY, JAR}},
        FormCase{"DebugNeverObfuscates", {"demo"}, PROGUARD, "", {JAVAC, PREVERIFY, JAR}},
        FormCase{"ReleaseWithoutProguard",
                 {"demo", "--release"},
                 "",
                 "",
                 {JAVAC_RELEASE, PREVERIFY, JAR}},
        FormCase{"ReleaseWithProguard",
                 {"demo", "--release"},
                 PROGUARD,
                 "",
                 {JAVAC_RELEASE, "java -jar tools/proguard.jar @kvbuild.proguardscript.pro",
                  "preverify -d kvbuild/preverify -classpath lib/midpapi.jar:lib/cldcapi.jar "
                  "kvbuild/obfuscated",
                  JAR},
                 true}),
    caseName<FormCase>);

INSTANTIATE_TEST_SUITE_P(
    Settings, KvmakeBuildForm,
    ::testing::Values(
        FormCase{"ConfigurationOverridesCommon",
                 {"demo"},
                 "",
                 "  win32_bootclasses = cfg\n",
                 {"javac -bootclasspath cfg/midpapi.jar:cfg/cldcapi.jar -g:source,lines,vars "
                  "-sourcepath kvbuild/src -classpath kvbuild/src -d kvbuild/build "
                  "kvbuild/src/com/example/Game.java",
                  "preverify -d kvbuild/preverify -classpath cfg/midpapi.jar:cfg/cldcapi.jar "
                  "kvbuild/build",
                  JAR}},
        // A tool setting may carry options; the command interpreter splits it into words.
        FormCase{"ToolSettingsAreNotQuoted",
                 {"demo"},
                 "  win32_javac = \"javac -source 1.3 -target cldc1.1\"\n"
                 "  win32_preverify = 'preverify -nonative'\n",
                 "",
                 {"javac -source 1.3 -target cldc1.1 "
                  "-bootclasspath lib/midpapi.jar:lib/cldcapi.jar "
                  "-g:source,lines,vars -sourcepath kvbuild/src -classpath kvbuild/src "
                  "-d kvbuild/build kvbuild/src/com/example/Game.java",
                  "preverify -nonative -d kvbuild/preverify -classpath "
                  "lib/midpapi.jar:lib/cldcapi.jar kvbuild/build",
                  JAR}},
        FormCase{"MainclassWithoutPackage",
                 {"demo"},
                 "",
                 "  mainclass = Game\n",
                 {"javac -bootclasspath lib/midpapi.jar:lib/cldcapi.jar -g:source,lines,vars "
                  "-sourcepath kvbuild/src -classpath kvbuild/src -d kvbuild/build "
                  "kvbuild/src/Game.java",
                  PREVERIFY, JAR}},
        FormCase{"ResourcesDirectory",
                 {"demo"},
                 "",
                 "  resources = art\n",
                 {JAVAC, PREVERIFY,
                  "jar cfm deploy/demo/game.jar kvbuild/MANIFEST.MF -C kvbuild/preverify . "
                  "-C art ."}}),
    caseName<FormCase>);

TEST_F(Kvmake, ReleaseWritesProguardScript) {
  write("KVMakefile", demoMakefile(PROGUARD));
  ASSERT_EQ(0, kvmake({"demo", "--release"}).status);
  EXPECT_EQ(
      "-injars kvbuild/build\n"
      "-outjars kvbuild/obfuscated\n"
      "-libraryjars lib/midpapi.jar\n"
      "-libraryjars lib/cldcapi.jar\n"
      "-defaultpackage ''\n"
      "-overloadaggressively\n"
      "-allowaccessmodification\n"
      "-keep public class ** extends javax.microedition.midlet.MIDlet { public *; }\n",
      read("proguard.seen"));
}

// ---------------------------------------------------------------------------------------------
// Boot class path: newest jar first, the configuration's before the common ones. A release
// build with ProGuard shows all three places that use it.

struct BootCase {
  std::string name;
  std::string common;             // bootjars entries of `common`
  std::string config;             // bootjars entries of demo
  std::vector<std::string> jars;  // as the class path lists them
};

class KvmakeBootjars : public Kvmake, public ::testing::WithParamInterface<BootCase> {};

TEST_P(KvmakeBootjars, ListsJarsNewestFirst) {
  const BootCase& c = GetParam();
  write("KVMakefile", makefile(TOOLS + PROGUARD + c.common, DEMO + c.config));
  ASSERT_EQ(0, kvmake({"demo", "--release"}).status);

  std::string classPath;
  std::string libraryJars;
  for (const std::string& jar : c.jars) {
    classPath += (classPath.empty() ? "lib/" : ":lib/") + jar;
    libraryJars += "-libraryjars lib/" + jar + "\n";
  }
  // Without boot jars the option is directly followed by the next word.
  const std::string cp = classPath.empty() ? "" : classPath + " ";
  EXPECT_EQ((Lines{"javac -bootclasspath " + cp +
                       "-g:none -sourcepath kvbuild/src -classpath kvbuild/src -d kvbuild/build "
                       "kvbuild/src/com/example/Game.java",
                   "java -jar tools/proguard.jar @kvbuild.proguardscript.pro",
                   "preverify -d kvbuild/preverify -classpath " + cp + "kvbuild/obfuscated", JAR}),
            log());
  EXPECT_EQ("-injars kvbuild/build\n-outjars kvbuild/obfuscated\n" + libraryJars +
                "-defaultpackage ''\n-overloadaggressively\n-allowaccessmodification\n"
                "-keep public class ** extends javax.microedition.midlet.MIDlet { public *; }\n",
            read("proguard.seen"));
}

INSTANTIATE_TEST_SUITE_P(
    Order, KvmakeBootjars,
    ::testing::Values(BootCase{"None", "", "", {}},
                      BootCase{"CommonOnly", BOOTJARS, "", {"midpapi.jar", "cldcapi.jar"}},
                      BootCase{"ConfigurationFirst",
                               "  bootjars { jar = a.jar jar = b.jar }\n",
                               "  bootjars { jar = c.jar jar = d.jar }\n",
                               {"d.jar", "c.jar", "b.jar", "a.jar"}},
                      BootCase{"EveryBootjarsEntryAdds",
                               "",
                               "  bootjars { jar = a.jar }\n  bootjars { jar = b.jar }\n",
                               {"b.jar", "a.jar"}},
                      BootCase{"OnlyJarChildrenWithValues",
                               "",
                               "  bootjars = own.jar { jar = a.jar jar lib = z.jar jar = b.jar }\n",
                               {"b.jar", "a.jar"}}),
    caseName<BootCase>);

// ---------------------------------------------------------------------------------------------
// Manifest and JAD

struct DescriptorCase {
  std::string name;
  std::string head;    // top-level entries before `common`
  std::string config;  // extra settings of demo
  std::string jad;     // where the JAD is written
  std::string manifest;
  std::string jadText;
  std::string common = {};  // extra settings of common
};

class KvmakeDescriptor : public Kvmake, public ::testing::WithParamInterface<DescriptorCase> {};

TEST_P(KvmakeDescriptor, WritesManifestAndJad) {
  const DescriptorCase& c = GetParam();
  write("KVMakefile", demoMakefile(c.common, c.config, c.head));
  ASSERT_EQ(0, kvmake({"demo"}).status);
  EXPECT_EQ(c.manifest, read("kvbuild/MANIFEST.MF"));
  EXPECT_EQ(c.jadText, read(c.jad));
}

const std::string DEFAULT_MANIFEST =
    "MIDlet-1: Untitled MIDlet, , com.example.Game\n"
    "MIDlet-Name: Untitled MIDlet\n"
    "MIDlet-Vendor: Unspecified Vendor\n"
    "MIDlet-Version: 1.0\n"
    "MicroEdition-Configuration: CLDC-1.1\n"
    "MicroEdition-Profile: MIDP-2.0\n";
const std::string DEFAULT_JAD =
    "MIDlet-1: Untitled MIDlet, , com.example.Game\n"
    "MIDlet-Name: Untitled MIDlet\n"
    "MIDlet-Vendor: Unspecified Vendor\n"
    "MIDlet-Version: 1.0\n"
    "MIDlet-Jar-URL: game.jar\n"
    "MIDlet-Jar-Size: 100\n"
    "MicroEdition-Configuration: CLDC-1.1\n"
    "MicroEdition-Profile: MIDP-2.0\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, KvmakeDescriptor,
    ::testing::Values(
        DescriptorCase{"Defaults", "", "", "deploy/demo/game.jad", DEFAULT_MANIFEST, DEFAULT_JAD},
        DescriptorCase{"MidletEntry",
                       "midlet {\n  title = \"Space Game\"\n  vendor = 'Q \"Games\"'\n"
                       "  version = 2.1\n}\n",
                       "", "deploy/demo/game.jad",
                       "MIDlet-1: Space Game, , com.example.Game\n"
                       "MIDlet-Name: Space Game\n"
                       "MIDlet-Vendor: Q \"Games\"\n"
                       "MIDlet-Version: 2.1\n"
                       "MicroEdition-Configuration: CLDC-1.1\n"
                       "MicroEdition-Profile: MIDP-2.0\n",
                       "MIDlet-1: Space Game, , com.example.Game\n"
                       "MIDlet-Name: Space Game\n"
                       "MIDlet-Vendor: Q \"Games\"\n"
                       "MIDlet-Version: 2.1\n"
                       "MIDlet-Jar-URL: game.jar\n"
                       "MIDlet-Jar-Size: 100\n"
                       "MicroEdition-Configuration: CLDC-1.1\n"
                       "MicroEdition-Profile: MIDP-2.0\n"},
        // A configuration's own midlet entry wins key by key over the file's: an edition of
        // the game may have its own name and keep the rest.
        DescriptorCase{"MidletInsideConfigurationOverridesKeyByKey",
                       "midlet { title = Game vendor = V version = 2 }\n",
                       "  midlet { title = \"Game Lite\" version = 9 }\n", "deploy/demo/game.jad",
                       "MIDlet-1: Game Lite, , com.example.Game\n"
                       "MIDlet-Name: Game Lite\n"
                       "MIDlet-Vendor: V\n"
                       "MIDlet-Version: 9\n"
                       "MicroEdition-Configuration: CLDC-1.1\n"
                       "MicroEdition-Profile: MIDP-2.0\n",
                       "MIDlet-1: Game Lite, , com.example.Game\n"
                       "MIDlet-Name: Game Lite\n"
                       "MIDlet-Vendor: V\n"
                       "MIDlet-Version: 9\n"
                       "MIDlet-Jar-URL: game.jar\n"
                       "MIDlet-Jar-Size: 100\n"
                       "MicroEdition-Configuration: CLDC-1.1\n"
                       "MicroEdition-Profile: MIDP-2.0\n"},
        // Icon, further MIDlets (common's first) and attributes (common's, then the
        // configuration's, a repeated name keeping its place and its last value) after
        // today's lines, the same in both files.
        DescriptorCase{"IconMidletsAndAttributes", "midlet { title = Game }\n",
                       "  icon = /i.png\n"
                       "  midlets { midlet = \"Editor, /e.png, com.example.Editor\" }\n"
                       "  attributes { \"MIDlet-Description\" = \"Lite, 1 level\" X_1 = b }\n",
                       "deploy/demo/game.jad",
                       "MIDlet-1: Game, /i.png, com.example.Game\n"
                       "MIDlet-2: Help, , com.example.Help\n"
                       "MIDlet-3: Editor, /e.png, com.example.Editor\n"
                       "MIDlet-Name: Game\n"
                       "MIDlet-Vendor: Unspecified Vendor\n"
                       "MIDlet-Version: 1.0\n"
                       "MicroEdition-Configuration: CLDC-1.1\n"
                       "MicroEdition-Profile: MIDP-2.0\n"
                       "MIDlet-Description: Lite, 1 level\n"
                       "MIDlet-Permissions: javax.microedition.io.Connector.http\n"
                       "X_1: b\n",
                       "MIDlet-1: Game, /i.png, com.example.Game\n"
                       "MIDlet-2: Help, , com.example.Help\n"
                       "MIDlet-3: Editor, /e.png, com.example.Editor\n"
                       "MIDlet-Name: Game\n"
                       "MIDlet-Vendor: Unspecified Vendor\n"
                       "MIDlet-Version: 1.0\n"
                       "MIDlet-Jar-URL: game.jar\n"
                       "MIDlet-Jar-Size: 100\n"
                       "MicroEdition-Configuration: CLDC-1.1\n"
                       "MicroEdition-Profile: MIDP-2.0\n"
                       "MIDlet-Description: Lite, 1 level\n"
                       "MIDlet-Permissions: javax.microedition.io.Connector.http\n"
                       "X_1: b\n",
                       "  midlets { midlet = \" Help ,, com.example.Help \" }\n"
                       "  attributes { MIDlet-Description = full MIDlet-Permissions = "
                       "\"javax.microedition.io.Connector.http\" }\n"},
        DescriptorCase{"JadNameReplacesLastCharacter", "", "  jar = game.jar.zip\n",
                       "deploy/demo/game.jar.zid", DEFAULT_MANIFEST,
                       "MIDlet-1: Untitled MIDlet, , com.example.Game\n"
                       "MIDlet-Name: Untitled MIDlet\n"
                       "MIDlet-Vendor: Unspecified Vendor\n"
                       "MIDlet-Version: 1.0\n"
                       "MIDlet-Jar-URL: game.jar.zip\n"
                       "MIDlet-Jar-Size: 100\n"
                       "MicroEdition-Configuration: CLDC-1.1\n"
                       "MicroEdition-Profile: MIDP-2.0\n"}),
    caseName<DescriptorCase>);

struct SizeCase {
  std::string name;
  long bytes;
  std::string done;
};

class KvmakeJarSize : public Kvmake, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(KvmakeJarSize, ReportsSizeAndWritesItIntoJad) {
  const SizeCase& c = GetParam();
  installTools({}, c.bytes);
  write("KVMakefile", demoMakefile());
  Result r = kvmake({"demo"});
  EXPECT_EQ(0, r.status);
  const Lines out = splitLines(r.out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(c.done, out.back());
  const std::string size = "\nMIDlet-Jar-Size: " + std::to_string(c.bytes) + "\n";
  EXPECT_NE(std::string::npos, read("deploy/demo/game.jad").find(size));
}

// The KB figure is the count of started kilobytes plus one whole one.
INSTANTIATE_TEST_SUITE_P(
    Sizes, KvmakeJarSize,
    ::testing::Values(SizeCase{"Empty", 0, "    Done. JAR is 0 bytes (1 KB) long."},
                      SizeCase{"BelowOneKilobyte", 1000,
                               "    Done. JAR is 1000 bytes (1 KB) long."},
                      SizeCase{"OneKilobyte", 1024, "    Done. JAR is 1024 bytes (2 KB) long."},
                      SizeCase{"TwoKilobytes", 2048, "    Done. JAR is 2048 bytes (3 KB) long."}),
    caseName<SizeCase>);

// A JAR over maxjarsize fails the build once it and its JAD are written, and both stay. The
// stand-in's JAR is no archive, so no entries can be named.
TEST_F(Kvmake, MaxjarsizeFailsALargerJar) {
  write("KVMakefile", demoMakefile("  maxjarsize = 100\n"));
  EXPECT_EQ(0, kvmake({"demo"}).status);
  write("KVMakefile", demoMakefile("  maxjarsize = 100\n", "  maxjarsize = 99\n"));
  Result r = kvmake({"demo"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(builtUpTo("demo", "    6. Creating JAD") +
                "error: deploy/demo/game.jar is 100 bytes, over the limit of 99\n",
            r.out);
  EXPECT_EQ(100u, fs::file_size(at("deploy/demo/game.jar")));
  EXPECT_TRUE(exists("deploy/demo/game.jad"));
}

// ---------------------------------------------------------------------------------------------
// Validation: the first missing or malformed setting, in a fixed order, stops the build before
// anything is staged or started.

struct ValidationCase {
  std::string name;
  std::string common;
  std::string config;
  std::string out;
};

class KvmakeValidation : public Kvmake, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(KvmakeValidation, StopsWithMessage) {
  const ValidationCase& c = GetParam();
  write("KVMakefile", makefile(c.common, c.config));
  Result r = kvmake({"demo"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(c.out, r.out);
  EXPECT_TRUE(log().empty());
  EXPECT_FALSE(exists("kvbuild"));
}

// The settings in the order they are checked, each with its message when it is missing.
const std::vector<std::pair<std::string, std::string>> REQUIRED = {
    {"  jar = game.jar\n", "error: jar not set!\n"},
    {"  mainclass = com.example.Game\n", "error: mainclass not set!\n"},
    {"  win32_javac = javac\n", "error: javac not set!\n"},
    {"  win32_preverify = preverify\n", "error: preverify not set!\n"},
    {"  win32_bootclasses = lib\n", "error: bootclasses not set!\n"},
    {"  cldc = 1.1\n", "error: cldc not set!\n"},
    {"  midp = 2.0\n", "error: midp not set!\n"},
};

// Leaving out the n-th setting and all after it shows that the n-th check comes first.
std::vector<ValidationCase> orderCases() {
  const std::vector<std::string> names = {"Jar",         "Mainclass", "Javac", "Preverify",
                                          "Bootclasses", "Cldc",      "Midp"};
  std::vector<ValidationCase> cases;
  for (std::size_t n = 0; n < REQUIRED.size(); ++n) {
    std::string config;
    for (std::size_t i = 0; i < n; ++i) config += REQUIRED[i].first;
    cases.push_back({"No" + names[n] + "NorLater", "", config, REQUIRED[n].second});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Order, KvmakeValidation, ::testing::ValuesIn(orderCases()),
                         caseName<ValidationCase>);

// Every required setting except the one replaced by `line`.
std::string allBut(const std::string& setting, const std::string& line) {
  std::string config;
  for (const auto& [l, message] : REQUIRED) config += l.find(setting) == 2 ? line : l;
  return config;
}

INSTANTIATE_TEST_SUITE_P(
    Values, KvmakeValidation,
    ::testing::Values(ValidationCase{"JarWithoutJarExtension", "",
                                     allBut("jar ", "  jar = game.zip\n"),
                                     "error: 'game.zip' does not have a '.jar' extension!\n"},
                      ValidationCase{"ExtensionCheckedBeforeMainclass", "", "  jar = game.zip\n",
                                     "error: 'game.zip' does not have a '.jar' extension!\n"},
                      ValidationCase{"JarKeyWithoutValue", "", allBut("jar ", "  jar\n"),
                                     "error: jar not set!\n"},
                      ValidationCase{"CldcKeyWithoutValue", "", allBut("cldc", "  cldc\n"),
                                     "error: cldc not set!\n"},
                      ValidationCase{"MidpKeyWithoutValue", "", allBut("midp", "  midp\n"),
                                     "error: midp not set!\n"},
                      ValidationCase{"KeyWithoutValueUnsetsCommon", "  win32_javac = javac\n",
                                     allBut("win32_javac", "  win32_javac\n"),
                                     "error: javac not set!\n"}),
    caseName<ValidationCase>);

// ---------------------------------------------------------------------------------------------
// Command line: which configurations are built, and in which form

const std::string TWO_CONFIGS = "common {\n" + TOOLS + BOOTJARS + PROGUARD +
                                "}\n"
                                "config = a { mainclass = com.example.Game jar = a.jar }\n"
                                "config = b { mainclass = com.example.Game jar = b.jar }\n"
                                "config = a { mainclass = com.example.Game jar = second.jar }\n";

struct CommandLineCase {
  std::string name;
  Args args;
  int status;
  std::string out;
  Lines jars = {};  // the JARs the jar tool was asked for, in order
};

class KvmakeCommandLine : public Kvmake, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(KvmakeCommandLine, BuildsTheNamedConfigurations) {
  const CommandLineCase& c = GetParam();
  write("KVMakefile", TWO_CONFIGS);
  Result r = kvmake(c.args);
  EXPECT_EQ(c.status, r.status);
  EXPECT_EQ(c.out, r.out);
  Lines jars;
  for (const std::string& line : log()) {
    if (line.starts_with("jar ")) jars.push_back(line.substr(8, line.find(' ', 8) - 8));
  }
  EXPECT_EQ(c.jars, jars);
}

INSTANTIATE_TEST_SUITE_P(
    Names, KvmakeCommandLine,
    ::testing::Values(
        CommandLineCase{"OneName", {"b"}, 0, built("b"), {"deploy/b/b.jar"}},
        CommandLineCase{"LaterNameReplacesEarlier", {"a", "b"}, 0, built("b"), {"deploy/b/b.jar"}},
        CommandLineCase{"FirstEntryOfTheName", {"a"}, 0, built("a"), {"deploy/a/a.jar"}},
        CommandLineCase{
            "NameIsCaseSensitive", {"A"}, 1, "error: cannot find configuration entry 'A'\n"},
        // Each entry is built by its name, so the first entry of a name is built once per entry.
        CommandLineCase{
            "EmptyNameBuildsAll",
            {"a", ""},
            0,
            ALL_BANNER + "\n" + built("a") + "\n" + built("b") + "\n" + built("a") + "\nDone.",
            {"deploy/a/a.jar", "deploy/b/b.jar", "deploy/a/a.jar"}}),
    caseName<CommandLineCase>);

INSTANTIATE_TEST_SUITE_P(
    Options, KvmakeCommandLine,
    ::testing::Values(
        CommandLineCase{"Release", {"--release", "a"}, 0, built("a", true), {"deploy/a/a.jar"}},
        // Ignored still, but each named before anything else, so that a misspelt --release
        // does not pass unseen.
        CommandLineCase{"UnknownOptionsIgnoredWithAWarning",
                        {"-x", "a", "--Release", "-"},
                        0,
                        "warning: unknown option '-x'\nwarning: unknown option '--Release'\n"
                        "warning: unknown option '-'\n" +
                            built("a"),
                        {"deploy/a/a.jar"}}),
    caseName<CommandLineCase>);

// Runs that build nothing: their message and status, with the project left as it was.
struct MessageCase {
  std::string name;
  Args args;
  bool hasMakefile;
  std::string makefileText;
  int status;
  std::string out;
};

class KvmakeMessage : public Kvmake, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(KvmakeMessage, PrintsAndBuildsNothing) {
  const MessageCase& c = GetParam();
  if (c.hasMakefile) write("KVMakefile", c.makefileText);
  write("deploy/old/keep.txt", "kept\n");
  const std::vector<std::string> before = entries();
  Result r = kvmake(c.args);
  EXPECT_EQ(c.status, r.status);
  EXPECT_EQ(c.out, r.out);
  EXPECT_EQ(before, entries());
  EXPECT_EQ("kept\n", read("deploy/old/keep.txt"));
  EXPECT_TRUE(log().empty());
}

const std::string USAGE =
    "usage: kvmake [config]\n"
    "  or   kvmake [config] --release\n"
    "  or   kvmake --run <config>\n"
    "  or   kvmake --stop-tools\n";

INSTANTIATE_TEST_SUITE_P(
    Messages, KvmakeMessage,
    ::testing::Values(
        MessageCase{"Help", {"--help"}, true, demoMakefile(), 0, USAGE},
        MessageCase{"HelpIgnoresTheRest", {"demo", "--help", "--run"}, false, "", 0, USAGE},
        MessageCase{"RunWithoutName",
                    {"--run"},
                    false,
                    "",
                    0,
                    "You must specify a configuration to run.\n"},
        MessageCase{"RunWithClearedName",
                    {"--run", "demo", ""},
                    true,
                    demoMakefile(),
                    0,
                    "You must specify a configuration to run.\n"},
        MessageCase{"MissingKvmakefile", {"demo"}, false, "", 1, "KVMakefile not found!\n"},
        MessageCase{"EmptyKvmakefile", {"demo"}, true, "", 1, "KVMakefile not found!\n"},
        // The file is read before deploy would be emptied.
        MessageCase{"MissingKvmakefileInReleaseOfAll",
                    {"--release"},
                    false,
                    "",
                    1,
                    "KVMakefile not found!\n"},
        // The files the tools are handed are looked for before anything is built.
        MessageCase{"MissingBootJar",
                    {"demo"},
                    true,
                    demoMakefile("", "  bootjars { jar = midp21.jar }\n"),
                    1,
                    "error: cannot find boot jar 'lib/midp21.jar'\n"},
        MessageCase{"MissingProguardInRelease",
                    {"demo", "--release"},
                    true,
                    demoMakefile("  win32_proguard = tools/proguard5.jar\n"),
                    1,
                    "error: cannot find ProGuard at 'tools/proguard5.jar'\n"},
        MessageCase{"NoConfigurationEntries",
                    {},
                    true,
                    "common {\n" + TOOLS + "}\ngroup { config = nested { " + DEMO + " } }\n",
                    0,
                    ALL_BANNER + "\nDone."}),
    caseName<MessageCase>);

// ---------------------------------------------------------------------------------------------
// All configurations

TEST_F(Kvmake, AllConfigurationsStartEachFromScratch) {
  write("KVMakefile", "common {\n" + TOOLS + BOOTJARS +
                          "  sources = shared\n"
                          "}\n"
                          "config = a {\n" +
                          MAINCLASS +
                          "  jar = a.jar\n"
                          "  resources = art\n"
                          "  bootjars { jar = extra.jar }\n"
                          "  define { name = ONLY_A }\n"
                          "}\n"
                          "group { config = nested { " +
                          DEMO +
                          " } }\n"
                          "config = b {\n" +
                          MAINCLASS + "  jar = b.jar\n}\n");
  write("shared/Show.txt.kvp", "$ONLY_A$ $TARGET$\n");

  Result r = kvmake({});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(ALL_BANNER + "\n" + built("a") + "\n" + built("b") + "\nDone.", r.out);
  // b gets neither a's boot jar nor its resources directory nor its define.
  EXPECT_EQ((Lines{"javac -bootclasspath lib/extra.jar:lib/midpapi.jar:lib/cldcapi.jar "
                   "-g:source,lines,vars -sourcepath kvbuild/src -classpath kvbuild/src "
                   "-d kvbuild/build kvbuild/src/com/example/Game.java",
                   "preverify -d kvbuild/preverify -classpath "
                   "lib/extra.jar:lib/midpapi.jar:lib/cldcapi.jar kvbuild/build",
                   "jar cfm deploy/a/a.jar kvbuild/MANIFEST.MF -C kvbuild/preverify . -C art .",
                   JAVAC, PREVERIFY,
                   "jar cfm deploy/b/b.jar kvbuild/MANIFEST.MF -C kvbuild/preverify . -C res ."}),
            log());
  EXPECT_EQ("$ONLY_A$ b\n", read("kvbuild/src/Show.txt"));
  EXPECT_TRUE(exists("deploy/a/a.jad"));
  EXPECT_TRUE(exists("deploy/b/b.jad"));
  EXPECT_FALSE(exists("deploy/nested"));
}

TEST_F(Kvmake, AllConfigurationsStopAtFirstFailure) {
  installTools({{"javac", {.status = 1}}});
  write("KVMakefile", demoMakefile("", "", "config = first { " + DEMO + " }\n"));
  Result r = kvmake({});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(ALL_BANNER + "\n" + failedAfter("first", "(javac)"), r.out);
  EXPECT_EQ(1u, log().size());
  EXPECT_FALSE(exists("deploy/demo"));
}

// A `config` entry without a value stands for the configuration with the empty name.
TEST_F(Kvmake, ConfigEntryWithoutValueNeedsEmptyName) {
  write("KVMakefile", "config\n" + demoMakefile());
  Result r = kvmake({});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(ALL_BANNER + "\nerror: cannot find configuration entry ''\n", r.out);
  EXPECT_TRUE(log().empty());
}

TEST_F(Kvmake, ConfigEntryWithoutValueBuildsEmptyName) {
  write("KVMakefile",
        "config\ncommon {\n" + TOOLS + BOOTJARS + "}\nconfig = '' {\n" + DEMO + "}\n");
  Result r = kvmake({});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(ALL_BANNER + "\n" + built("") + "\n" + built("") + "\nDone.", r.out);
  EXPECT_TRUE(exists("deploy/game.jad"));
}

struct DeployCase {
  std::string name;
  Args args;
  bool oldKept;
};

class KvmakeDeploy : public Kvmake, public ::testing::WithParamInterface<DeployCase> {};

TEST_P(KvmakeDeploy, OnlyReleaseOfAllEmptiesDeploy) {
  const DeployCase& c = GetParam();
  write("KVMakefile", demoMakefile());
  write("deploy/old/keep.txt", "kept\n");
  EXPECT_EQ(0, kvmake(c.args).status);
  EXPECT_EQ(c.oldKept, exists("deploy/old/keep.txt"));
  EXPECT_TRUE(exists("deploy/demo/game.jad"));
}

INSTANTIATE_TEST_SUITE_P(Deploy, KvmakeDeploy,
                         ::testing::Values(DeployCase{"ReleaseOfAll", {"--release"}, false},
                                           DeployCase{"ReleaseOfOne", {"demo", "--release"}, true},
                                           DeployCase{"DebugOfAll", {}, true}),
                         caseName<DeployCase>);

// ---------------------------------------------------------------------------------------------
// Failing tools: a non-zero exit status or a signal stops the program at once with status 1,
// after the tool's own output and before anything else is built.

struct FailureCase {
  std::string name;
  std::string tool;
  Tool ending;
};

class KvmakeToolFailure : public Kvmake, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(KvmakeToolFailure, StopsTheBuild) {
  const FailureCase& c = GetParam();
  installTools({{c.tool, c.ending}});
  write("KVMakefile", demoMakefile());
  Result r = kvmake({"demo"});
  EXPECT_EQ(1, r.status);
  // Ctrl-C is the user's own doing: nothing more is said then.
  EXPECT_EQ(c.ending.signal == "INT" ? builtUpTo("demo", "(" + c.tool + ")")
                                     : failedAfter("demo", "(" + c.tool + ")"),
            r.out);
  const Lines all = {JAVAC, PREVERIFY, JAR};
  Lines ran;
  for (const std::string& line : all) {
    ran.push_back(line);
    if (line.starts_with(c.tool + " ")) break;
  }
  EXPECT_EQ(ran, log());
  EXPECT_FALSE(exists("deploy/demo/game.jad"));
}

std::vector<FailureCase> failureCases() {
  std::vector<FailureCase> cases;
  const std::pair<std::string, std::string> tools[] = {
      {"Compiler", "javac"}, {"Preverifier", "preverify"}, {"JarTool", "jar"}};
  for (const auto& [name, tool] : tools) {
    cases.push_back({name + "ExitStatus1", tool, {.status = 1}});
    cases.push_back({name + "Killed", tool, {.signal = "KILL"}});
    cases.push_back({name + "Interrupted", tool, {.signal = "INT"}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Tools, KvmakeToolFailure, ::testing::ValuesIn(failureCases()),
                         caseName<FailureCase>);

// A failing ProGuard run stops the build like the other tools, before the preverifier could
// pass on what it left.
TEST_F(Kvmake, ProguardFailureStopsTheBuild) {
  for (const Tool& ending : {Tool{.status = 1}, Tool{.signal = "KILL"}}) {
    installTools({{"java", ending}});
    write("KVMakefile", demoMakefile(PROGUARD));
    Result r = kvmake({"demo", "--release"});
    EXPECT_EQ(1, r.status) << ending.signal;
    EXPECT_EQ(failedAfter("demo", "(java)", true), r.out);
    EXPECT_EQ((Lines{JAVAC_RELEASE, "java -jar tools/proguard.jar @kvbuild.proguardscript.pro"}),
              log());
    EXPECT_FALSE(exists("deploy/demo/game.jar"));
    fs::remove(at("tools.log"));
  }
}

// Build files that cannot be written, and a JAR that the jar tool did not make.
struct BlockedCase {
  std::string name;
  Args args;
  std::map<std::string, Tool> tools;
  long jarBytes;
  std::string out;
  std::size_t commands;  // how many tools ran
};

class KvmakeBlocked : public Kvmake, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(KvmakeBlocked, StopsWithMessage) {
  const BlockedCase& c = GetParam();
  installTools(c.tools, c.jarBytes);
  write("KVMakefile", demoMakefile(PROGUARD));
  // A directory in the place of the ProGuard script.
  write("kvbuild.proguardscript.pro/keep", "");
  Result r = kvmake(c.args);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(c.out, r.out);
  EXPECT_EQ(c.commands, log().size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, KvmakeBlocked,
    ::testing::Values(BlockedCase{"ProguardScript",
                                  {"demo", "--release"},
                                  {},
                                  100,
                                  builtUpTo("demo", "       2b. Obfuscating", true) +
                                      "error: cannot create 'kvbuild.proguardscript.pro'\n",
                                  1},
                      BlockedCase{"Manifest",
                                  {"demo"},
                                  {{"preverify", {.extra = "mkdir kvbuild/MANIFEST.MF\n"}}},
                                  100,
                                  builtUpTo("demo", "    4. Creating manifest") +
                                      "error: cannot create 'kvbuild/MANIFEST.MF'\n",
                                  2},
                      BlockedCase{"Jad",
                                  {"demo"},
                                  {{"jar", {.extra = "mkdir deploy/demo/game.jad\n"}}},
                                  100,
                                  builtUpTo("demo", "    6. Creating JAD") +
                                      "error: cannot create 'deploy/demo/game.jad'\n",
                                  3},
                      BlockedCase{"JarNotMade",
                                  {"demo"},
                                  {},
                                  -1,
                                  builtUpTo("demo", "    6. Creating JAD") +
                                      "error: cannot open 'deploy/demo/game.jar'\n",
                                  3}),
    caseName<BlockedCase>);

// ---------------------------------------------------------------------------------------------
// Run mode: the emulator is started in the configuration's directory after the build.

struct RunCase {
  std::string name;
  std::string common;  // extra settings of `common`, after the emulator
  std::string config;  // extra settings of demo
  Args args;
  std::string command;  // as the emulator stand-in recorded it
  bool obfuscated = false;
  int emulatorStatus = 0;
};

class KvmakeRun : public Kvmake, public ::testing::WithParamInterface<RunCase> {};

TEST_P(KvmakeRun, StartsEmulatorInDeployDirectory) {
  const RunCase& c = GetParam();
  installTools({{"emu", {.status = c.emulatorStatus}}});
  write("KVMakefile", demoMakefile("  win32_emulator = emu\n" + PROGUARD + c.common, c.config));
  Result r = kvmake(c.args);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(built("demo", c.obfuscated) + "\n\nRunning 'demo'\n\n(emu)\n", r.out);
  const Lines commands = log();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(c.command, commands.back());
  EXPECT_EQ(fs::canonical(at("deploy/demo")).string() + "\n", read("emu.cwd"));
}

INSTANTIATE_TEST_SUITE_P(
    Run, KvmakeRun,
    ::testing::Values(RunCase{"Jad", "", "", {"--run", "demo"}, "emu -Xdescriptor:game.jad"},
                      RunCase{"JarWhenUseJarIsYes",
                              "",
                              "  useJARInEmulator = yes\n",
                              {"demo", "--run"},
                              "emu game.jar"},
                      RunCase{"OnlyLowerCaseYes",
                              "",
                              "  useJARInEmulator = Yes\n",
                              {"--run", "demo"},
                              "emu -Xdescriptor:game.jad"},
                      RunCase{"KeyWithoutValueClearsCommonYes",
                              "  useJARInEmulator = yes\n",
                              "  useJARInEmulator\n",
                              {"--run", "demo"},
                              "emu -Xdescriptor:game.jad"},
                      RunCase{"EmulatorWithOptions",
                              "  win32_emulator = \"emu -Xheapsize:1M\"\n",
                              "",
                              {"--run", "demo"},
                              "emu -Xheapsize:1M -Xdescriptor:game.jad"},
                      RunCase{"ReleaseBuildFirst",
                              "",
                              "",
                              {"--run", "demo", "--release"},
                              "emu -Xdescriptor:game.jad",
                              true},
                      RunCase{"EmulatorStatusIgnored",
                              "",
                              "",
                              {"--run", "demo"},
                              "emu -Xdescriptor:game.jad",
                              false,
                              3}),
    caseName<RunCase>);

struct NoEmulatorCase {
  std::string name;
  std::string common;
  std::string config;
};

class KvmakeRunNoEmulator : public Kvmake, public ::testing::WithParamInterface<NoEmulatorCase> {};

TEST_P(KvmakeRunNoEmulator, BuildsAndSaysSo) {
  const NoEmulatorCase& c = GetParam();
  write("KVMakefile", demoMakefile(c.common, c.config));
  Result r = kvmake({"--run", "demo"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(built("demo") + "The given configuration does not specify an emulator.\n", r.out);
  EXPECT_EQ((Lines{JAVAC, PREVERIFY, JAR}), log());
}

INSTANTIATE_TEST_SUITE_P(Run, KvmakeRunNoEmulator,
                         ::testing::Values(NoEmulatorCase{"NoKey", "", ""},
                                           NoEmulatorCase{"KeyWithoutValue",
                                                          "  win32_emulator = emu\n",
                                                          "  win32_emulator\n"}),
                         caseName<NoEmulatorCase>);

// ---------------------------------------------------------------------------------------------
// Staging: the sources trees mirrored into kvbuild/src, ".kvp" files through the real qorjp.

TEST_F(Kvmake, StagesCommonThenConfigurationSources) {
  write("KVMakefile", demoMakefile("  sources = shared\n", "  sources = src\n"));
  const std::string binary("a\r\nb\0c\xff\n", 8);
  std::string big;
  for (int i = 0; i < 20000; ++i) big += static_cast<char>(i % 61 == 60 ? '\n' : 'a' + i % 26);
  write("shared/com/example/Game.java", "class Game {} // shared\n");
  write("shared/com/example/Util.java", binary);
  write("shared/com/example/Util.java~", "backup\n");
  write("shared/old~/Old.java", "class Old {}\n");
  write("shared/.hidden", "hidden\n");
  write("shared/readme.txt", "common\n");
  write("shared/empty.txt", "");
  fs::create_directories(at("shared/empty"));
  write("src/com/example/Game.java.kvp",
        "package com.example;\n"
        "//#ifdef DEBUG\n"
        "class Game { int debug; }\n"
        "//#else\n"
        "class Game {}\n"
        "//#endif\n"
        "// built for $TARGET$\n");
  write("src/readme.txt", "config\n");
  write("src/big.dat", big);
  write("src/tables.kvp/Data.txt", "$TARGET$\n");
  write("src/Foo.kvp.java", "$TARGET$\n");
  write("kvbuild/src/stale.txt", "from an earlier build\n");

  ASSERT_EQ(0, kvmake({"demo"}).status);
  Files staged = tree("kvbuild/src");
  EXPECT_TRUE(staged["big.dat"] == big) << "big.dat is not copied whole";
  staged.erase("big.dat");
  EXPECT_EQ((Files{{".hidden", "hidden\n"},
                   {"Foo.kvp", "demo\n"},
                   {"com/", ""},
                   {"com/example/", ""},
                   {"com/example/Game.java",
                    "package com.example;\n"
                    "// DIRECTIVE: //#ifdef DEBUG\n"
                    "class Game { int debug; }\n"
                    "// DIRECTIVE: //#else\n"
                    "// SKIP-0001: class Game {}\n"
                    "// DIRECTIVE: //#endif\n"
                    "// built for demo\n"},
                   {"com/example/Util.java", binary},
                   {"empty/", ""},
                   {"empty.txt", ""},
                   {"readme.txt", "config\n"},
                   {"tables.kvp/", ""},
                   {"tables.kvp/Data", "demo\n"}}),
            staged);
}

// Entries that cannot be staged are reported; the build goes on without them.
TEST_F(Kvmake, ReportsEntriesThatCannotBeStaged) {
  write("KVMakefile", demoMakefile("  sources = shared\n", "  sources = src\n"));
  fs::create_directories(at("shared"));
  fs::create_symlink("nowhere", at("shared/broken.java"));
  write("shared/x", "a file where the configuration has a directory\n");
  write("src/x/f.java", "class F {}\n");
  Result r = kvmake({"demo"});
  EXPECT_EQ(0, r.status);
  Lines expected = buildLines("demo");
  expected.insert(expected.begin() + 2,
                  {"cannot open 'shared/broken.java'", "cannot create 'kvbuild/src/x/f.java'"});
  // Staged empty, it gives no class.
  expected.insert(expected.begin() + 6,
                  "warning: not compiled (nothing refers to it): kvbuild/src/broken.java");
  EXPECT_EQ(joinLines(expected), r.out);
  EXPECT_EQ("", read("kvbuild/src/broken.java"));
}

TEST_F(Kvmake, RunModeDoesNotRunAfterFailedBuild) {
  installTools({{"javac", {.status = 1}}});
  write("KVMakefile", demoMakefile("  win32_emulator = emu\n"));
  Result r = kvmake({"--run", "demo"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(failedAfter("demo", "(javac)"), r.out);
  EXPECT_EQ((Lines{JAVAC}), log());
}

TEST_F(Kvmake, MissingSourcesDirectoryStagesNothing) {
  write("KVMakefile", demoMakefile("  sources = nowhere\n"));
  Result r = kvmake({"demo"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(built("demo"), r.out);
  EXPECT_TRUE(tree("kvbuild/src").empty());
}

// The defines reach qorjp newest first: the settings' in file order (common first, a repeated
// name keeping its place), then TARGET and DEBUG or RELEASE, which replace user defines.
struct DefinesCase {
  std::string name;
  Args args;
  std::string command;
  std::string staged;
};

class KvmakeDefines : public Kvmake, public ::testing::WithParamInterface<DefinesCase> {};

TEST_P(KvmakeDefines, PassesDefineTableToQorjp) {
  const DefinesCase& c = GetParam();
  // A recording qorjp ahead of the real one, which then does the work.
  std::string wrapper = TOOL_HEAD + "exec '" + std::string(QORJP_PATH) + "' \"$@\"\n";
  replaceAll(wrapper, "@DIR@", dir().string());
  installScript("bin/qorjp", wrapper);
  write("KVMakefile", makefile("  win32_javac = javac\n  win32_preverify = preverify\n"
                               "  win32_bootclasses = lib\n  cldc = 1.0\n  define { name = A }\n"
                               "  sources = src\n",
                               DEMO + "  cldc = 1.1\n  midp = 2.0\n"
                                      "  define { name = TARGET value = mine }\n"
                                      "  define { name = B value = b }\n"
                                      "  define { value = nameless }\n"
                                      "  define = ignored { name = DEBUG value = yes }\n"));
  write("src/Main.java.kvp", "$TARGET$ $DEBUG$ $RELEASE$ $A$ $B$ $TARGET_CLDC$\n");
  ASSERT_EQ(0, kvmake(c.args).status);
  const Lines commands = log();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(c.command, commands.front());
  EXPECT_EQ(c.staged, read("kvbuild/src/Main.java"));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, KvmakeDefines,
    ::testing::Values(
        DefinesCase{"Debug",
                    {"demo"},
                    "qorjp src/Main.java.kvp -o kvbuild/src/Main.java --line-map kvbuild/lines/1 "
                    "-s DEBUG DEBUG -s B b "
                    "-s TARGET demo -s TARGET_MIDP 2.0 -s A A -s TARGET_CLDC 1.1",
                    "demo DEBUG $RELEASE$ A b 1.1\n"},
        DefinesCase{
            "Release",
            {"demo", "--release"},
            "qorjp src/Main.java.kvp -o kvbuild/src/Main.java --line-map kvbuild/lines/1 "
            "-s RELEASE RELEASE -s DEBUG yes -s B b -s TARGET demo -s TARGET_MIDP 2.0 -s A A "
            "-s TARGET_CLDC 1.1",
            "demo yes RELEASE A b 1.1\n"}),
    caseName<DefinesCase>);

// Staged names reach qorjp as one word each, whatever their bytes: every file is staged under
// its own name and nothing in a name runs. A sources path that begins with '-' is qorjp's input.
TEST_F(Kvmake, StagesEveryNameAsItIs) {
  write("KVMakefile", demoMakefile("  sources = -lead\n", "  sources = src\n"));
  write("-lead/Lead.java.kvp", "$TARGET$\n");
  const std::string names[] = {"$(touch PWNED)",
                               "a;touch X;",
                               "`touch BQ`",
                               "n\ntouch NL\n",
                               "two  words",
                               "it's \"q\"",
                               "-o",
                               "caf\xc3\xa9\xff",
                               "*"};
  Files expected = {{"Lead.java", "demo\n"}};
  for (const std::string& name : names) {
    write("src/" + name + ".java.kvp", "$TARGET$\n");
    write("src/" + name + ".txt", name);
    expected[name + ".java"] = "demo\n";
    expected[name + ".txt"] = name;
  }
  // The stand-in compiler makes no class of theirs: each is named as it is, in byte order.
  Lines out = buildLines("demo");
  auto at = std::find(out.begin(), out.end(), "(javac)") + 1;
  for (const auto& [name, content] : expected) {
    if (!name.ends_with(".java")) continue;
    at = out.insert(at, "warning: not compiled (nothing refers to it): kvbuild/src/" + name) + 1;
  }
  Result r = kvmake({"demo"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(joinLines(out), r.out);
  EXPECT_EQ(expected, tree("kvbuild/src"));
  for (const char* ran : {"PWNED", "X", "BQ", "NL"}) EXPECT_FALSE(exists(ran)) << ran;
}

// Only regular files are read: FIFOs and devices are reported like files that cannot be opened,
// and the build goes on.
TEST_F(Kvmake, ReportsNonRegularFilesAsCannotOpen) {
  write("KVMakefile", demoMakefile("", "  sources = src\n"));
  write("src/ok.txt", "ok\n");
  for (const char* fifo : {"src/pipe.txt", "src/pipe.java.kvp"}) {
    ASSERT_EQ(0, ::mkfifo(at(fifo).c_str(), 0666));
  }
  fs::create_symlink("/dev/zero", at("src/zero.txt"));
  fs::create_symlink("/dev/zero", at("src/zero.java.kvp"));
  Result r = kvmake({"demo"});
  EXPECT_EQ(0, r.status);
  Lines out = splitLines(r.out);
  ASSERT_LE(6u, out.size());
  std::sort(out.begin() + 2, out.begin() + 6);  // in the listing's order
  Lines expected = buildLines("demo");
  expected.insert(expected.begin() + 2,
                  {"cannot open 'src/pipe.java.kvp'", "cannot open 'src/pipe.txt'",
                   "cannot open 'src/zero.java.kvp'", "cannot open 'src/zero.txt'"});
  EXPECT_EQ(expected, out);
  EXPECT_EQ("ok\n", read("kvbuild/src/ok.txt"));
  EXPECT_FALSE(exists("kvbuild/src/pipe.java"));
  EXPECT_FALSE(exists("kvbuild/src/zero.java"));
}

// Directory links are followed, but never into a directory already on the way down.
TEST_F(Kvmake, SkipsDirectoryCycles) {
  write("KVMakefile", demoMakefile("", "  sources = src\n"));
  write("src/sub/f.txt", "f\n");
  fs::create_directory_symlink(".", at("src/a"));
  fs::create_directory_symlink(".", at("src/b"));
  fs::create_directory_symlink("..", at("src/sub/back"));
  fs::create_directory_symlink("sub", at("src/link"));
  Result r = kvmake({"demo"});
  EXPECT_EQ(0, r.status);
  Lines out = splitLines(r.out);
  ASSERT_LE(6u, out.size());
  std::sort(out.begin() + 2, out.begin() + 6);
  Lines expected = buildLines("demo");
  expected.insert(
      expected.begin() + 2,
      {"skipping 'src/a': directory cycle", "skipping 'src/b': directory cycle",
       "skipping 'src/link/back': directory cycle", "skipping 'src/sub/back': directory cycle"});
  EXPECT_EQ(expected, out);
  EXPECT_EQ((Files{{"link/", ""}, {"link/f.txt", "f\n"}, {"sub/", ""}, {"sub/f.txt", "f\n"}}),
            tree("kvbuild/src"));
}

// Where the JAR cannot go, the build does not start; a KVMakefile that cannot be read says so.
TEST_F(Kvmake, DeployThatIsAFileStopsBeforeBuilding) {
  write("KVMakefile", demoMakefile());
  write("deploy", "a file\n");
  Result r = kvmake({"demo"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("error: cannot create 'deploy/demo'\n", r.out);
  EXPECT_TRUE(log().empty());
  EXPECT_FALSE(exists("kvbuild"));
}

TEST_F(Kvmake, KvmakefileThatIsADirectoryCannotBeRead) {
  fs::create_directories(at("KVMakefile"));
  Result r = kvmake({"demo"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("error: cannot read 'KVMakefile'\n", r.out);
}

// A second kvmake in the same directory waits for the first: the compiler of the first starts
// it and goes on only once it waits.
TEST_F(Kvmake, SecondRunWaitsForTheFirst) {
  const std::string d = dir().string();
  installTools({{"javac",
                 {.extra = "if [ ! -e '" + d + "/second.started' ]; then\n  : > '" + d +
                           "/second.started'\n  ( cd '" + d +
                           "' && exec '" KVMAKE_PATH "' demo > second.out 2>&1 ) &\n"
                           "  for i in $(seq 200); do grep -q Waiting '" +
                           d + "/second.out' 2>/dev/null && break; sleep 0.05; done\n  cp '" + d +
                           "/second.out' '" + d + "/second.early'\nfi\n"}}});
  write("KVMakefile", demoMakefile());
  Result r = kvmake({"demo"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(built("demo"), r.out);
  EXPECT_EQ("Waiting for another kvmake in this directory to finish...\n", read("second.early"));
  const std::string second =
      "Waiting for another kvmake in this directory to finish...\n" + built("demo");
  for (int i = 0; i < 600 && e2e::readFile(at("second.out")) != second; ++i) {
    ::usleep(50000);
  }
  EXPECT_EQ(second, read("second.out"));
  EXPECT_EQ((Lines{JAVAC, PREVERIFY, JAR, JAVAC, PREVERIFY, JAR}), log());
}

// A command too long to be one argument of the shell stops the build at once.
TEST_F(Kvmake, CommandTooLongForTheShellStopsTheBuild) {
  const std::string value(40, 'v');
  std::string defines;
  std::size_t qorjp = std::string("qorjp src/A.java.kvp -o kvbuild/src/A.java").size() +
                      std::string(" --line-map kvbuild/lines/1").size() +
                      std::string(" -s DEBUG DEBUG -s TARGET demo").size() +
                      std::string(" -s TARGET_MIDP 2.0 -s TARGET_CLDC 1.1").size();
  std::string jars;
  std::string classPath;
  for (int i = 0; i < 3000; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "%04d", i);
    defines += "define { name = D" + std::string(name) + " value = " + value + " }\n";
    qorjp += (std::string(" -s D") + name + " " + value).size();
    jars += "jar = j" + std::string(name) + value + ".jar\n";
    classPath += (i == 0 ? "lib/j" : ":lib/j") + std::string(name) + value + ".jar";
    write("lib/j" + std::string(name) + value + ".jar", "");
  }
  const std::string javac = "javac -bootclasspath " + classPath +
                            " -g:source,lines,vars -sourcepath kvbuild/src -classpath "
                            "kvbuild/src  -d kvbuild/build kvbuild/src/com/example/Game.java";
  write("src/A.java.kvp", "class A {}\n");

  write("KVMakefile", demoMakefile("", "  sources = src\n" + defines));
  Result r = kvmake({"demo"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(builtUpTo("demo", "    1. Preprocessing") + "error: command line too long (" +
                std::to_string(qorjp) + " bytes)\n",
            r.out);
  EXPECT_TRUE(log().empty());

  write("KVMakefile", makefile(TOOLS + "bootjars {\n" + jars + "}\n", DEMO));
  r = kvmake({"demo"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(builtUpTo("demo", "    2. Compiling") + "error: command line too long (" +
                std::to_string(javac.size()) + " bytes)\n",
            r.out);
  EXPECT_TRUE(log().empty());
}

// A JAD that cannot be written (the disk is full) is not left beside a JAR it does not describe.
TEST_F(Kvmake, JadThatCannotBeWrittenLeavesNoStaleJad) {
  // The JAD is larger than one 512-byte block, the manifest is not.
  write("KVMakefile", demoMakefile("", "", "midlet { title = " + std::string(160, 't') + " }\n"));
  ASSERT_EQ(0, kvmake({"demo"}).status);
  ASSERT_LT(512u, read("deploy/demo/game.jad").size());
  ASSERT_GE(512u, read("kvbuild/MANIFEST.MF").size());
  fs::remove(at("tools.log"));
  installTools({}, 200);
  Result r = e2e::runIn(dir(), "/bin/sh",
                        {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" demo", KVMAKE_PATH},
                        TIME_LIMIT, toolPath());
  EXPECT_EQ(1, r.status);
  // A name this long is also one that devices cut short.
  EXPECT_EQ(builtUpTo("demo", "    4. Creating manifest") + "warning: MIDlet-Name '" +
                std::string(160, 't') + "' is longer than 32 bytes\n" +
                "    5. Creating JAR\n(jar)\n    6. Creating JAD\n" +
                "error: cannot create 'deploy/demo/game.jad'\n",
            r.out);
  EXPECT_EQ(std::string(200, '\0'), read("deploy/demo/game.jar"));
  EXPECT_EQ((std::vector<std::string>{"game.jar"}), [&] {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(at("deploy/demo"))) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }());
}

// Progress lines reach a pipe as they are printed: a run killed while writing the manifest (here
// a FIFO that nobody reads) has shown that step.
TEST_F(Kvmake, KilledRunHasPrintedItsProgress) {
  installTools({{"preverify",
                 {.extra = "mkfifo kvbuild/MANIFEST.MF\nkv=$PPID\n"
                           "case $(cat /proc/$kv/comm) in sh | dash | bash) "
                           "kv=$(awk '{print $4}' /proc/$kv/stat) ;; esac\n"
                           "( sleep 1; kill -KILL $kv ) > /dev/null 2>&1 &\n"}}});
  write("KVMakefile", demoMakefile());
  Result r = e2e::runIn(dir(), KVMAKE_PATH, {"demo"}, TIME_LIMIT, toolPath());
  EXPECT_EQ(SIGKILL, r.signal);
  EXPECT_EQ(builtUpTo("demo", "    4. Creating manifest"), r.out);
}

// ---------------------------------------------------------------------------------------------
// The real tools: a tiny MIDlet compiled for CLDC, obfuscated in release form, preverified, packed
// and started in the emulator.

// The JVM starts several times per build; this leaves room for a slow machine.
constexpr std::chrono::milliseconds REAL_TIME_LIMIT{240000};

// The program `name` as found on PATH, or "" when it is not there.
std::string onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

// The class file format version, or -1 when `bytes` is no class file.
int majorVersion(const std::string& bytes) {
  if (bytes.size() < 8 || bytes.compare(0, 4, "\xca\xfe\xba\xbe") != 0) return -1;
  return static_cast<unsigned char>(bytes[6]) << 8 | static_cast<unsigned char>(bytes[7]);
}

// Whether the constant pool names the CLDC "StackMap" attribute (not Java 6's "StackMapTable").
bool namesStackMap(const std::string& bytes) {
  return bytes.find(std::string("\x01\x00\x08StackMap", 11)) != std::string::npos;
}

class KvmakeRealTools : public KvmakeProject {
 protected:
  void SetUp() override {
    KvmakeProject::SetUp();
    jarTool_ = onPath("jar");
    if (onPath("ecj").empty() || jarTool_.empty() || !fs::exists(PROGUARD_JAR)) {
      GTEST_SKIP() << "the real-tool builds need ecj, the JDK's jar and java, and ProGuard at "
                   << PROGUARD_JAR << " (scripts/setup installs them)";
    }
    ASSERT_TRUE(fs::exists(KVTOOLS_BIN "/preverify")) << "the tool stand-ins are not built";
  }

  // The KVMakefile of the tiny MIDlet with the compiler `javac` and the preverifier `preverify`.
  std::string midletMakefile(const std::string& javac, const std::string& preverify) const {
    return "midlet { title = \"Tiny Game\" vendor = Example version = 1.2 }\n"
           "common {\n"
           "  win32_javac = \"" +
           javac +
           "\"\n"
           "  win32_preverify = '" +
           preverify +
           "'\n"
           "  win32_emulator = '" KVTOOLS_BIN
           "/emulator'\n"
           "  win32_proguard = '" PROGUARD_JAR
           "'\n"
           "  win32_bootclasses = '" KVTOOLS_LIB
           "'\n"
           "  bootjars { jar = cldcapi.jar jar = midpapi.jar }\n"
           "  cldc = 1.1\n"
           "  midp = 2.0\n"
           "  sources = src\n"
           "  resources = res\n"
           "}\n"
           "config = demo { mainclass = com.example.Game jar = game.jar }\n";
  }

  // The entries of the built JAR, unpacked into unpacked/.
  Lines unpackJar() const {
    const std::string jarFile = at("deploy/demo/game.jar").string();
    Result list = e2e::runIn(dir(), jarTool_, {"tf", jarFile}, REAL_TIME_LIMIT);
    EXPECT_EQ(0, list.status) << list.err;
    fs::create_directories(at("unpacked"));
    Result unpack = e2e::runIn(at("unpacked"), jarTool_, {"xf", jarFile}, REAL_TIME_LIMIT);
    EXPECT_EQ(0, unpack.status) << unpack.err;
    return splitLines(list.out);
  }

  // The classes among the unpacked JAR's `entries`: in a debug build exactly `debugClasses`, in
  // JAR order; in a release build as many, the MIDlet com.example.Game under its own name and
  // the others renamed by ProGuard into the unnamed package. Every one is of class file version
  // 45, which CLDC devices load.
  void expectSuiteClasses(const Lines& entries, const std::string& form,
                          const Lines& debugClasses) const {
    Lines classes;
    for (const std::string& e : entries) {
      if (e.ends_with(".class")) classes.push_back(e);
    }
    EXPECT_NE(classes.end(), std::find(classes.begin(), classes.end(), "com/example/Game.class"));
    if (form == "debug") {
      EXPECT_EQ(debugClasses, classes);
    } else {
      EXPECT_EQ(debugClasses.size(), classes.size());
      for (const std::string& name : classes) {
        EXPECT_TRUE(name == "com/example/Game.class" || name.find('/') == std::string::npos)
            << name;
      }
    }
    for (const std::string& name : classes) {
      EXPECT_EQ(45, majorVersion(read("unpacked/" + name))) << name;
    }
  }

  // The JAD's MIDlet-Jar-Size matches the JAR that was built.
  void expectJadSize() const {
    const std::string size = std::to_string(fs::file_size(at("deploy/demo/game.jar")));
    const std::string jad = read("deploy/demo/game.jad");
    EXPECT_NE(std::string::npos, jad.find("\nMIDlet-Jar-Size: " + size + "\n")) << jad;
  }

  std::string jarTool_;
};

// Game is kept by name in release builds; Greeter, used only inside the package, is renamed.
// The string concatenation needs StringBuffer, which is all CLDC has.
const Files MIDLET_SOURCES = {
    {"src/com/example/Game.java.kvp",
     "package com.example;\n"
     "\n"
     "import javax.microedition.midlet.MIDlet;\n"
     "\n"
     "public class Game extends MIDlet {\n"
     "//#ifdef DEBUG\n"
     "    private static final String FORM = \"debug\";\n"
     "//#else\n"
     "    private static final String FORM = \"release\";\n"
     "//#endif\n"
     "    private final Greeter greeter = new Greeter(\"$TARGET$\");\n"
     "\n"
     "    protected void startApp() {\n"
     "        for (int round = 0; round < 2; round++) {\n"
     "            System.out.println(greeter.greet(round) + \" (\" + FORM + \")\");\n"
     "        }\n"
     "        notifyDestroyed();\n"
     "    }\n"
     "\n"
     "    protected void pauseApp() {}\n"
     "\n"
     "    protected void destroyApp(boolean unconditional) {}\n"
     "}\n"},
    {"src/com/example/Greeter.java",
     "package com.example;\n"
     "\n"
     "class Greeter {\n"
     "    private final String target;\n"
     "\n"
     "    Greeter(String target) {\n"
     "        this.target = target;\n"
     "    }\n"
     "\n"
     "    String greet(int round) {\n"
     "        if (round == 0) {\n"
     "            return \"Hello from \" + target;\n"
     "        }\n"
     "        return \"Round \" + round + \" of \" + target;\n"
     "    }\n"
     "}\n"},
    {"res/data.txt", "level 1\n"},
    {"res/img/logo.bin", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
};

struct RealCase {
  std::string name;
  Args args;
  std::string form;  // what the MIDlet says it was built as
};

class KvmakeRealBuild : public KvmakeRealTools, public ::testing::WithParamInterface<RealCase> {};

TEST_P(KvmakeRealBuild, BuildsAndRunsMidlet) {
  const RealCase& c = GetParam();
  write("KVMakefile",
        midletMakefile("ecj -source 1.3 -target cldc1.1 -nowarn", KVTOOLS_BIN "/preverify"));
  for (const auto& [path, content] : MIDLET_SOURCES) write(path, content);

  Result r = run(c.args, REAL_TIME_LIMIT);
  ASSERT_EQ(0, r.status) << r.out << r.err;
  EXPECT_EQ(0u, r.out.find("Building configuration 'demo' in 'deploy/demo':\n")) << r.out;
  const std::string size = std::to_string(fs::file_size(at("deploy/demo/game.jar")));
  EXPECT_NE(std::string::npos, r.out.find("\n    Done. JAR is " + size + " bytes (")) << r.out;
  // The emulator starts the MIDlet, whose first output ends kvmake's.
  const std::string form = " (" + c.form + ")\n";
  EXPECT_TRUE(
      r.out.ends_with("\n\nRunning 'demo'\n\nHello from demo" + form + "Round 1 of demo" + form))
      << r.out << r.err;
  expectJadSize();

  const Lines entries = unpackJar();
  for (const std::string resource : {"data.txt", "img/logo.bin"}) {
    EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), resource)) << resource;
    EXPECT_EQ(MIDLET_SOURCES.at("res/" + resource), read("unpacked/" + resource));
  }
  // Greeter, used only inside the package, moves in release builds.
  expectSuiteClasses(entries, c.form, {"com/example/Game.class", "com/example/Greeter.class"});
  // Methods without branches need no stack map; startApp loops.
  EXPECT_TRUE(namesStackMap(read("unpacked/com/example/Game.class")));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, KvmakeRealBuild,
    ::testing::Values(RealCase{"Debug", {"--run", "demo"}, "debug"},
                      RealCase{"Release", {"--run", "demo", "--release"}, "release"}),
    caseName<RealCase>);

// A class reached only by name at run time: the compiler never sees it unless every source is
// given, and ProGuard keeps it in release builds only when told to.
const Files PLUGIN_SOURCES = {
    {"src/com/example/Game.java",
     "package com.example;\n"
     "\n"
     "import javax.microedition.midlet.MIDlet;\n"
     "\n"
     "public class Game extends MIDlet {\n"
     "    protected void startApp() {\n"
     "        try {\n"
     "            System.out.println(Class.forName(\"com.example.Plugin\").newInstance());\n"
     "        } catch (Exception e) {\n"
     "            System.out.println(\"missing \" + e.getClass().getName());\n"
     "        }\n"
     "        notifyDestroyed();\n"
     "    }\n"
     "\n"
     "    protected void pauseApp() {}\n"
     "\n"
     "    protected void destroyApp(boolean unconditional) {}\n"
     "}\n"},
    {"src/com/example/Plugin.java",
     "package com.example;\n"
     "\n"
     "public class Plugin {\n"
     "    public String toString() {\n"
     "        return \"plugin loaded\";\n"
     "    }\n"
     "}\n"},
    {"res/data.txt", "level 1\n"},
};

struct CompileCase {
  std::string name;
  Args args;
  std::string settings;  // added to `common`
  Files extra;           // further sources
  int status;
  std::string outEnd;  // how kvmake's output ends
};

class KvmakeRealCompile : public KvmakeRealTools,
                          public ::testing::WithParamInterface<CompileCase> {};

TEST_P(KvmakeRealCompile, CompilesWhatTheSettingAsks) {
  const CompileCase& c = GetParam();
  std::string text =
      midletMakefile("ecj -source 1.3 -target cldc1.1 -nowarn", KVTOOLS_BIN "/preverify");
  text.insert(text.find("  sources = src\n"), c.settings);
  write("KVMakefile", text);
  for (const auto& [path, content] : PLUGIN_SOURCES) write(path, content);
  for (const auto& [path, content] : c.extra) write(path, content);

  Result r = run(c.args, REAL_TIME_LIMIT);
  EXPECT_EQ(c.status, r.status);
  EXPECT_TRUE(r.out.ends_with(c.outEnd)) << r.out << r.err;
  if (c.settings.empty()) {
    EXPECT_NE(std::string::npos,
              r.out.find("    2. Compiling\nwarning: not compiled (nothing refers to it): "
                         "kvbuild/src/com/example/Plugin.java\n    3. Preverifying\n"))
        << r.out;
  } else {
    EXPECT_EQ(std::string::npos, r.out.find("warning:")) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, KvmakeRealCompile,
    ::testing::Values(
        CompileCase{"MainClassOnly",
                    {"--run", "demo"},
                    "",
                    {},
                    0,
                    "\nmissing java.lang.ClassNotFoundException\n"},
        CompileCase{"All", {"--run", "demo"}, "  compile = all\n", {}, 0, "\nplugin loaded\n"},
        CompileCase{"AllInRelease",
                    {"--run", "demo", "--release"},
                    "  compile = all\n"
                    "  proguard { option = '-keep class com.example.Plugin { <init>(); }' }\n",
                    {},
                    0,
                    "\nplugin loaded\n"},
        CompileCase{"AllFindsErrorsInUnusedFiles",
                    {"demo"},
                    "  compile = all\n",
                    {{"src/com/example/Unused.java", "package com.example;\nclass Unused {\n"}},
                    1,
                    ""}),
    caseName<CompileCase>);

// A library built here as a third party would ship it: compiled for CLDC and packed by itself,
// manifest included.
class KvmakeRealLibrary : public KvmakeRealTools, public ::testing::WithParamInterface<RealCase> {
 protected:
  void buildLibrary() const {
    write("acme/src/org/acme/Tune.java",
          "package org.acme;\n"
          "\n"
          "public class Tune {\n"
          "    private final String from;\n"
          "\n"
          "    public Tune(String from) {\n"
          "        this.from = from;\n"
          "    }\n"
          "\n"
          "    public String title() {\n"
          "        return \"tune from the \" + from;\n"
          "    }\n"
          "}\n");
    Result compiled = e2e::runIn(
        dir(), onPath("ecj"),
        {"-source", "1.3", "-target", "cldc1.1", "-nowarn", "-bootclasspath",
         KVTOOLS_LIB "/cldcapi.jar", "-d", "acme/classes", "acme/src/org/acme/Tune.java"},
        REAL_TIME_LIMIT);
    ASSERT_EQ(0, compiled.status) << compiled.out << compiled.err;
    fs::create_directories(at("libs"));
    Result packed = e2e::runIn(dir(), jarTool_, {"cf", "libs/acme.jar", "-C", "acme/classes", "."},
                               REAL_TIME_LIMIT);
    ASSERT_EQ(0, packed.status) << packed.err;
  }
};

TEST_P(KvmakeRealLibrary, PacksTheLibraryIntoTheSuite) {
  const RealCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(buildLibrary());
  std::string text =
      midletMakefile("ecj -source 1.3 -target cldc1.1 -nowarn", KVTOOLS_BIN "/preverify");
  text.insert(text.find("  sources = src\n"), "  libraries { jar = libs/acme.jar }\n");
  write("KVMakefile", text);
  write("src/com/example/Game.java",
        "package com.example;\n"
        "\n"
        "import javax.microedition.midlet.MIDlet;\n"
        "import org.acme.Tune;\n"
        "\n"
        "public class Game extends MIDlet {\n"
        "    protected void startApp() {\n"
        "        System.out.println(new Tune(\"library\").title() + \" (" +
            c.form +
            ")\");\n"
            "        notifyDestroyed();\n"
            "    }\n"
            "\n"
            "    protected void pauseApp() {}\n"
            "\n"
            "    protected void destroyApp(boolean unconditional) {}\n"
            "}\n");
  write("res/data.txt", "level 1\n");

  Result r = run(c.args, REAL_TIME_LIMIT);
  ASSERT_EQ(0, r.status) << r.out << r.err;
  EXPECT_TRUE(r.out.ends_with("\n\nRunning 'demo'\n\ntune from the library (" + c.form + ")\n"))
      << r.out << r.err;
  expectJadSize();
  // The library is obfuscated with the application in release builds.
  expectSuiteClasses(unpackJar(), c.form, {"com/example/Game.class", "org/acme/Tune.class"});
}

INSTANTIATE_TEST_SUITE_P(
    Forms, KvmakeRealLibrary,
    ::testing::Values(RealCase{"Debug", {"--run", "demo"}, "debug"},
                      RealCase{"Release", {"--run", "demo", "--release"}, "release"}),
    caseName<RealCase>);

// Over the size budget, the real JAR's entries are named with their compressed sizes, largest
// first: all of them here, as the tiny MIDlet has fewer than ten.
TEST_F(KvmakeRealTools, MaxjarsizeNamesTheLargestEntries) {
  std::string text =
      midletMakefile("ecj -source 1.3 -target cldc1.1 -nowarn", KVTOOLS_BIN "/preverify");
  replaceAll(text, "jar = game.jar }", "jar = game.jar maxjarsize = 1 }");
  write("KVMakefile", text);
  for (const auto& [path, content] : MIDLET_SOURCES) write(path, content);

  Result r = run({"demo"}, REAL_TIME_LIMIT);
  EXPECT_EQ(1, r.status) << r.out << r.err;
  const std::string size = std::to_string(fs::file_size(at("deploy/demo/game.jar")));
  const std::string error =
      "error: deploy/demo/game.jar is " + size + " bytes, over the limit of 1";
  const std::size_t at = r.out.find("\n" + error + "\n");
  ASSERT_NE(std::string::npos, at) << r.out;
  const Lines listed = splitLines(r.out.substr(at + error.size() + 2));
  Lines names;
  long previous = -1;
  for (const std::string& line : listed) {
    ASSERT_TRUE(line.starts_with("  ")) << line;
    const std::size_t gap = line.find("  ", 2);
    ASSERT_NE(std::string::npos, gap) << line;
    const long bytes = std::stol(line.substr(2, gap - 2));
    EXPECT_TRUE(previous < 0 || bytes <= previous) << r.out;
    previous = bytes;
    names.push_back(line.substr(gap + 2));
  }
  Lines entries = unpackJar();
  std::sort(entries.begin(), entries.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(entries, names);
}

// What the jar tool packs from the resource directory: everything but version control data,
// thumbnails and backups; and without a `res` directory nothing, the build succeeding.
TEST_F(KvmakeRealTools, ResourcesLeaveOutJunkAndMayBeAbsent) {
  write("KVMakefile",
        midletMakefile("ecj -source 1.3 -target cldc1.1 -nowarn", KVTOOLS_BIN "/preverify"));
  for (const auto& [path, content] : MIDLET_SOURCES) write(path, content);
  for (const std::string junk : {"res/.svn/entries", "res/img/.git/HEAD", "res/Thumbs.db",
                                 "res/img/.DS_Store", "res/data.txt~"}) {
    write(junk, "junk");
  }
  Result r = run({"demo"}, REAL_TIME_LIMIT);
  ASSERT_EQ(0, r.status) << r.out << r.err;
  expectJadSize();
  Lines resources;
  for (const std::string& e : unpackJar()) {
    if (!e.starts_with("META-INF/") && !e.starts_with("com/")) resources.push_back(e);
  }
  std::sort(resources.begin(), resources.end());
  EXPECT_EQ((Lines{"data.txt", "img/", "img/logo.bin"}), resources);
  EXPECT_EQ(MIDLET_SOURCES.at("res/img/logo.bin"), read("unpacked/img/logo.bin"));

  std::string text = read("KVMakefile");
  replaceAll(text, "  resources = res\n", "");
  write("KVMakefile", text);
  fs::remove_all(at("res"));
  fs::remove_all(at("unpacked"));
  r = run({"demo"}, REAL_TIME_LIMIT);
  ASSERT_EQ(0, r.status) << r.out << r.err;
  for (const std::string& e : unpackJar()) {
    EXPECT_TRUE(e.starts_with("META-INF/") || e.starts_with("com/")) << e;
  }
}

// The attributes of a descriptor file, its folded lines (a continuation begins with a blank)
// joined again.
std::map<std::string, std::string> unfoldedAttributes(const std::string& text) {
  std::map<std::string, std::string> attributes;
  std::string last;
  for (std::string line : splitLines(text)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with(" ")) {
      attributes[last] += line.substr(1);
    } else if (const std::size_t colon = line.find(": "); colon != std::string::npos) {
      last = line.substr(0, colon);
      attributes[last] = line.substr(colon + 2);
    }
  }
  return attributes;
}

// The project's attributes reach both files with the same values; the jar tool folds the
// manifest's long lines, the JAD's stay whole.
TEST_F(KvmakeRealTools, AttributesAreTheSameInJadAndManifest) {
  const std::string description(150, 'd');
  std::string text =
      midletMakefile("ecj -source 1.3 -target cldc1.1 -nowarn", KVTOOLS_BIN "/preverify");
  replaceAll(text, "jar = game.jar }",
             "jar = game.jar icon = /img/logo.bin attributes { MIDlet-Description = " +
                 description + " Any-Key = \"1, 2\" } }");
  replaceAll(text, "  sources = src\n",
             "  sources = src\n  attributes { MIDlet-Permissions = "
             "javax.microedition.io.Connector.http Any-Key = old }\n");
  write("KVMakefile", text);
  for (const auto& [path, content] : MIDLET_SOURCES) write(path, content);

  Result r = run({"demo"}, REAL_TIME_LIMIT);
  ASSERT_EQ(0, r.status) << r.out << r.err;
  const std::string jad = read("deploy/demo/game.jad");
  for (const std::string& line : splitLines(jad)) EXPECT_FALSE(line.starts_with(" ")) << jad;
  unpackJar();
  const std::map<std::string, std::string> fromJad = unfoldedAttributes(jad);
  const std::map<std::string, std::string> fromJar =
      unfoldedAttributes(read("unpacked/META-INF/MANIFEST.MF"));
  const std::pair<std::string, std::string> expected[] = {
      {"MIDlet-1", "Tiny Game, /img/logo.bin, com.example.Game"},
      {"MIDlet-Description", description},
      {"MIDlet-Permissions", "javax.microedition.io.Connector.http"},
      {"Any-Key", "1, 2"},
  };
  for (const auto& [name, value] : expected) {
    EXPECT_EQ(value, fromJad.count(name) ? fromJad.at(name) : "(none)") << name;
    EXPECT_EQ(value, fromJar.count(name) ? fromJar.at(name) : "(none)") << name;
  }
  for (const auto& [name, value] : fromJad) {
    if (name == "MIDlet-Jar-URL" || name == "MIDlet-Jar-Size") continue;
    EXPECT_EQ(value, fromJar.count(name) ? fromJar.at(name) : "(none)") << name;
  }
}

// A MIDlet whose class or icon the real JAR lacks fails the build, after the JAR is made.
TEST_F(KvmakeRealTools, MidletClassOrIconMissingFromTheJar) {
  const std::pair<std::string, std::string> cases[] = {
      {"midlets { midlet = \"Help, , com.example.Help\" }",
       "error: MIDlet class 'com.example.Help' is not in deploy/demo/game.jar"},
      {"icon = /img/none.png", "error: icon '/img/none.png' is not in deploy/demo/game.jar"},
      {"midlets { midlet = \"Greeter, /data.txt, com.example.Greeter\" }", ""},
  };
  for (const auto& [entry, message] : cases) {
    std::string text =
        midletMakefile("ecj -source 1.3 -target cldc1.1 -nowarn", KVTOOLS_BIN "/preverify");
    replaceAll(text, "jar = game.jar }", "jar = game.jar " + entry + " }");
    write("KVMakefile", text);
    for (const auto& [path, content] : MIDLET_SOURCES) write(path, content);
    Result r = run({"demo"}, REAL_TIME_LIMIT);
    if (message.empty()) {
      EXPECT_EQ(0, r.status) << r.out << r.err;
    } else {
      EXPECT_EQ(1, r.status) << entry;
      EXPECT_TRUE(r.out.ends_with("\n" + message + "\n")) << r.out << r.err;
    }
  }
}

// The JDK's compiler works as well where no device is involved; the preverifier stand-in only
// passes the classes on.
TEST_F(KvmakeRealTools, CompilesWithJdkCompiler) {
  if (onPath("javac").empty()) GTEST_SKIP() << "no javac on PATH";
  installScript("bin/preverify",
                "#!/bin/bash\n"
                "echo \"$*\" >> '" +
                    dir().string() +
                    "/tools.log'\n"
                    "mkdir -p \"$2\" && cp -R \"${@: -1}\"/. \"$2\"\n");
  write("KVMakefile",
        midletMakefile("javac -source 8 -target 8 -nowarn -Xlint:-options", "preverify"));
  write("src/com/example/Game.java",
        "package com.example;\n"
        "\n"
        "import javax.microedition.midlet.MIDlet;\n"
        "\n"
        "public class Game extends MIDlet {\n"
        "    protected void startApp() {\n"
        "        System.out.println(\"started\");\n"
        "    }\n"
        "\n"
        "    protected void pauseApp() {}\n"
        "\n"
        "    protected void destroyApp(boolean unconditional) {}\n"
        "}\n");
  write("res/data.txt", "level 1\n");

  Result r = run({"demo"}, REAL_TIME_LIMIT);
  ASSERT_EQ(0, r.status) << r.out << r.err;
  EXPECT_EQ((Lines{"-d kvbuild/preverify -classpath " KVTOOLS_LIB "/midpapi.jar:" KVTOOLS_LIB
                   "/cldcapi.jar kvbuild/build"}),
            log());
  expectJadSize();
  const Lines entries = unpackJar();
  EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), "com/example/Game.class"));
  EXPECT_EQ(52, majorVersion(read("unpacked/com/example/Game.class")));
  EXPECT_EQ("level 1\n", read("unpacked/data.txt"));
}

// The compiler's messages name the user's own files and lines, not the staged copies that a fix
// would be lost in: a plain file, a .kvp file, a line inside an include and one after it, and a
// file that two configurations stage from different `sources` directories. Everything else of
// the compiler's output stays as it was, line for line.
struct CompilerCase {
  std::string name;
  std::string command;  // win32_javac, run through the recording wrapper
  bool absolute;        // the compiler names files by their absolute path
};

class KvmakeCompilerMessages : public KvmakeRealTools,
                               public ::testing::WithParamInterface<CompilerCase> {};

TEST_P(KvmakeCompilerMessages, NameTheUsersFilesAndLines) {
  const CompilerCase& c = GetParam();
  if (onPath(c.command.substr(0, c.command.find(' '))).empty()) GTEST_SKIP() << "no compiler";
  // Records the compiler's arguments so that the test can run it again by itself.
  installScript("bin/record", "#!/bin/bash\nprintf '%s\\n' \"$@\" > '" + dir().string() +
                                  "/compile.args'\nexec \"$@\"\n");
  write("KVMakefile",
        "common {\n"
        "  win32_javac = \"record " +
            c.command +
            "\"\n"
            "  win32_preverify = preverify\n"
            "  win32_bootclasses = '" KVTOOLS_LIB
            "'\n"
            "  bootjars { jar = cldcapi.jar jar = midpapi.jar }\n"
            "  cldc = 1.1\n  midp = 2.0\n  sources = src\n  compile = all\n"
            "  mainclass = com.example.Game\n  jar = game.jar\n"
            "}\n"
            "config = a { sources = skins/a }\n"
            "config = b { sources = skins/b }\n");
  write("src/com/example/Game.java.kvp",
        "package com.example;\n"
        "\n"
        "import javax.microedition.midlet.MIDlet;\n"
        "\n"
        "public class Game extends MIDlet {\n"
        "//#include Values.inc\n"
        "    protected void startApp() {\n"
        "        int late = \"after the include\";\n"
        "    }\n"
        "\n"
        "    protected void pauseApp() {}\n"
        "\n"
        "    protected void destroyApp(boolean unconditional) {}\n"
        "}\n");
  write("src/com/example/Values.inc",
        "    private static final int LIVES = 3;\n"
        "    private static final int SPEED = \"fast\";\n");
  write("src/com/example/Plain.java",
        "package com.example;\n\nclass Plain {\n    boolean ok = 1;\n}\n");
  write("src/com/example/Direct.java.kvp",
        "package com.example;\n"
        "//#ifdef DEBUG\n"
        "class Direct {\n"
        "//#else\n"
        "class Direct extends Object {\n"
        "//#endif\n"
        "    String version = $TARGET_CLDC$;\n"
        "}\n");
  write("skins/a/com/example/Skin.java",
        "package com.example;\nclass Skin {\n  int w = \"a\";\n}\n");
  write("skins/b/com/example/Skin.java",
        "package com.example;\n\n\nclass Skin {\n  int w = \"b\";\n}\n");

  const std::string home = c.absolute ? fs::canonical(dir()).string() + "/" : "";
  // Where each message must point: file and line as the two compilers write them.
  const auto place = [&](const std::string& file, int line) {
    return c.absolute ? "ERROR in " + home + file + " (at line " + std::to_string(line) + ")"
                      : file + ":" + std::to_string(line) + ": error: ";
  };
  for (const std::string config : {"a", "b"}) {
    Result r = run({config}, REAL_TIME_LIMIT);
    EXPECT_EQ(1, r.status);
    EXPECT_TRUE(r.out.ends_with("error: configuration '" + config + "' failed\n")) << r.out;
    const std::string said = r.out + r.err;
    const std::string expected[] = {
        place("src/com/example/Plain.java", 4),
        place("src/com/example/Direct.java.kvp", 7),
        place("src/com/example/Values.inc", 2),
        place("src/com/example/Game.java.kvp", 8),
        place("skins/" + config + "/com/example/Skin.java", config == "a" ? 3 : 5),
    };
    for (const std::string& e : expected) {
      EXPECT_NE(std::string::npos, said.find(e)) << e << "\n" << said;
    }
    EXPECT_EQ(std::string::npos, said.find("kvbuild/src")) << said;

    // The same compiler run by itself on the staged files: kvmake passes on every one of its
    // lines, in order, and changes only those that name a staged file.
    const Lines args = splitLines(read("compile.args"));
    Result alone = e2e::runIn(dir(), onPath(args.front()), Args(args.begin() + 1, args.end()),
                              REAL_TIME_LIMIT);
    EXPECT_EQ(r.out.substr(r.out.find("    2. Compiling\n") + 17),
              alone.out + "error: configuration '" + config + "' failed\n");
    const Lines raw = splitLines(alone.err);
    const Lines passed = splitLines(r.err);
    ASSERT_EQ(raw.size(), passed.size()) << alone.err << "\n" << r.err;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i].find("kvbuild/src/") == std::string::npos) {
        EXPECT_EQ(raw[i], passed[i]) << i;
      } else {
        EXPECT_NE(raw[i], passed[i]) << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Compilers, KvmakeCompilerMessages,
    ::testing::Values(CompilerCase{"Ecj", "ecj -source 1.3 -target cldc1.1 -nowarn", true},
                      CompilerCase{"Javac", "javac -source 8 -target 8 -nowarn -Xlint:-options",
                                   false}),
    caseName<CompilerCase>);

}  // namespace
