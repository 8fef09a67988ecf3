// The class archives of the installed tools: `cmake --install` into the test's directory makes
// one for the preverifier, one for the emulator and one for kvmake's Java tool host beside their
// jars; the installed scripts and kvmake start the JVM from them. An archive that is missing,
// damaged, made for other jars or moved with the whole installation must change nothing the
// tools or a warm build print, write or return: each case runs the same work as a plain start
// (KVTOOLS_PLAIN_JVM=1) and compares everything.
#include "e2e.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using e2e::Result;

// Installing runs both tools' training runs, and every case starts the JVM a dozen times.
constexpr std::chrono::milliseconds TIME_LIMIT{240000};

// A game that prints as it starts and paints, and loops (so that the preverifier has branches
// to describe).
const char* const GAME = R"(package t;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.midlet.MIDlet;

public class Game extends MIDlet {
    protected void startApp() {
        System.out.println("started");
        Display.getDisplay(this).setCurrent(new Board());
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
        System.out.println("destroyed");
    }
}

class Board extends Canvas {
    private int paints;

    protected void paint(Graphics g) {
        for (int i = 0; i < 4; i++) {
            g.setColor(0x204080 * (i + 1));
            g.fillRect(i * 10, i * 10, 30, 30);
        }
        g.drawString("paint " + paints, 2, 60, Graphics.TOP | Graphics.LEFT);
        System.out.println("paint " + paints++);
    }
}
)";

const char* const MANIFEST =
    "MIDlet-1: Game, , t.Game\nMIDlet-Name: Game\nMIDlet-Vendor: tests\nMIDlet-Version: 1.0\n"
    "MicroEdition-Configuration: CLDC-1.1\nMicroEdition-Profile: MIDP-2.0\n";

// A project that kvmake builds with its tool host: compiled, preverified, packed.
const char* const KVMAKEFILE_HEAD =
    "midlet { title = Game vendor = tests version = 1.0 }\n"
    "common {\n"
    "  win32_javac = \"ecj -source 1.3 -target cldc1.1 -nowarn\"\n"
    "  win32_preverify = preverify\n";
const char* const KVMAKEFILE_TAIL =
    "  bootjars { jar = cldcapi.jar jar = midpapi.jar }\n"
    "  cldc = 1.1\n  midp = 2.0\n  sources = src\n"
    "}\n"
    "config = demo { mainclass = t.Game jar = game.jar }\n";

// Everything the tools left of one round of work: their results and the files they wrote.
struct Round {
  Result preverified, refused, played, missingJar, built;
  std::string classFile, screenshot, builtJar;
  bool hostArchived = false;  // the tool host's JVM mapped toolhost.jsa
};

void expectSameResult(const Result& got, const Result& want, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(got.status, want.status);
  EXPECT_EQ(got.signal, 0);
  EXPECT_EQ(got.out, want.out);
  EXPECT_EQ(got.err, want.err);
}

class Installed : public e2e::DirTest {
 protected:
  void SetUp() override {
    DirTest::SetUp();
    Result installed = e2e::runIn(dir(), CMAKE_PATH,
                                  {"--install", KV_BUILD_DIR, "--prefix", "prefix"}, TIME_LIMIT);
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    // The game, compiled for the phone against the installed API jars and packed with its
    // manifest; a class file that is not one, for the preverifier to refuse.
    write("src/t/Game.java", GAME);
    write("MANIFEST.MF", MANIFEST);
    write("broken/Bad.class", "not a class\n");
    Result compiled = e2e::runIn(dir(), ECJ_PATH,
                                 {"-source", "1.3", "-target", "cldc1.1", "-nowarn",
                                  "-bootclasspath", api(lib()), "-d", "classes", "src/t/Game.java"},
                                 TIME_LIMIT);
    ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
    Result packed = e2e::runIn(
        dir(), JAR_PATH, {"cfm", "game.jar", "MANIFEST.MF", "-C", "classes", "."}, TIME_LIMIT);
    ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
  }

  void TearDown() override {
    if (!run_.empty()) {
      for (const char* prefix : {"prefix", "moved"}) {
        if (fs::exists(at(prefix) / "bin/kvmake"))
          e2e::runIn(dir(), (at(prefix) / "bin/kvmake").string(), {"--stop-tools"}, TIME_LIMIT,
                     {{"XDG_RUNTIME_DIR", run_.string()}});
      }
      std::error_code ignored;
      fs::remove_all(run_, ignored);
    }
    DirTest::TearDown();
  }

  fs::path lib(const char* prefix = "prefix") const { return at(prefix) / "lib/kvtools"; }

  // The tool host's sockets live here: a short path, as a socket's must be.
  fs::path run_;

  // The ProGuard jar the installed table names.
  std::string proguardJar(const char* prefix) const {
    for (const std::string& line : lines(read(lib(prefix) / "toolhost.table")))
      if (line.starts_with("proguard ")) return line.substr(line.rfind(' ') + 1);
    return "";
  }

  // The process id of the tool host serving this test, or 0.
  pid_t hostPid() const {
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
      const std::string name = e.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream in(e.path() / "cmdline", std::ios::binary);
      const std::string cmdline{std::istreambuf_iterator<char>(in), {}};
      if (cmdline.find("kvtools.toolhost.ToolHost") != std::string::npos &&
          cmdline.find(run_.string()) != std::string::npos)
        return static_cast<pid_t>(std::stol(name));
    }
    return 0;
  }

  // Builds the game with the kvmake installed under `prefix` in a project of its own, its host
  // living on until asked whether it mapped its archive, then stopped.
  void build(Round& r, const std::string& label, const char* prefix, const e2e::Env& given) {
    if (run_.empty()) {
      std::string run = "/tmp/kvcds-XXXXXX";
      ASSERT_NE(nullptr, ::mkdtemp(run.data()));
      run_ = run;
    }
    const std::string project = label + "-project";
    write(project + "/src/t/Game.java", GAME);
    write(project + "/KVMakefile", std::string(KVMAKEFILE_HEAD) + "  win32_proguard = '" +
                                       proguardJar(prefix) + "'\n  win32_bootclasses = '" +
                                       lib(prefix).string() + "'\n" + KVMAKEFILE_TAIL);
    const char* path = std::getenv("PATH");
    e2e::Env env = given;
    env["PATH"] = (at(prefix) / "bin").string() + ":" + (path ? path : "");
    env["XDG_RUNTIME_DIR"] = run_.string();
    env["KVMAKE_TOOLS_IDLE"] = "60";
    const std::string kvmake = (at(prefix) / "bin/kvmake").string();
    r.built = e2e::runIn(at(project), kvmake, {"demo"}, TIME_LIMIT, env);
    if (fs::exists(at(project + "/deploy/demo/game.jar")))
      r.builtJar = jarEntries(project + "/deploy/demo/game.jar");
    if (const pid_t host = hostPid()) {
      r.hostArchived =
          read(fs::path("/proc") / std::to_string(host) / "maps").find("/toolhost.jsa") !=
          std::string::npos;
    }
    const Result stopped = e2e::runIn(at(project), kvmake, {"--stop-tools"}, TIME_LIMIT, env);
    EXPECT_EQ(stopped.out, "Stopped 1 Java tool host(s).\n");
  }

  // A jar's entries, by name and content, as the jar tool lists and extracts them.
  std::string jarEntries(const std::string& jar) {
    const std::string into = jar + ".entries";
    fs::create_directories(at(into));
    e2e::runIn(at(into), JAR_PATH, {"xf", at(jar).string()}, TIME_LIMIT);
    std::string entries;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(at(into)))
      if (e.is_regular_file())
        entries += fs::relative(e.path(), at(into)).string() + "\n" + e2e::readFile(e.path());
    return entries;
  }

  static std::string api(const fs::path& lib) {
    return (lib / "midpapi.jar").string() + ":" + (lib / "cldcapi.jar").string();
  }

  // Preverifies the game and the broken class and plays the game for a frame and without its
  // jar, with the tools installed under `prefix`; `label` names the output files.
  Round work(const std::string& label, const char* prefix = "prefix", const e2e::Env& env = {}) {
    const std::string bin = at(prefix) / "bin";
    Round r;
    r.preverified = e2e::runIn(
        dir(), bin + "/preverify",
        {"-d", label + "-preverified", "-classpath", api(lib(prefix)), "classes"}, TIME_LIMIT, env);
    r.refused = e2e::runIn(dir(), bin + "/preverify",
                           {"-d", label + "-refused", "-classpath", api(lib(prefix)), "broken"},
                           TIME_LIMIT, env);
    r.played =
        e2e::runIn(dir(), bin + "/emulator",
                   {"-Xframes:1", "-Xscreenshot:" + label + ".png", "game.jar"}, TIME_LIMIT, env);
    r.missingJar =
        e2e::runIn(dir(), bin + "/emulator", {"-Xframes:1", "none.jar"}, TIME_LIMIT, env);
    if (fs::exists(at(label + "-preverified/t/Board.class")))
      r.classFile = read(label + "-preverified/t/Board.class");
    if (fs::exists(at(label + ".png"))) r.screenshot = read(label + ".png");
    build(r, label, prefix, env);
    return r;
  }

  // The round of a plain start, which every other round must repeat exactly.
  Round plain(const char* prefix = "prefix") {
    return work("plain", prefix, {{"KVTOOLS_PLAIN_JVM", "1"}});
  }

  static void expectSameRound(const Round& got, const Round& want) {
    expectSameResult(got.preverified, want.preverified, "preverify");
    expectSameResult(got.refused, want.refused, "preverify a broken class");
    expectSameResult(got.played, want.played, "emulator");
    expectSameResult(got.missingJar, want.missingJar, "emulator without its jar");
    EXPECT_EQ(got.classFile, want.classFile) << "the preverified class differs";
    EXPECT_EQ(got.screenshot, want.screenshot) << "the screenshot differs";
    expectSameResult(got.built, want.built, "kvmake");
    EXPECT_EQ(got.builtJar, want.builtJar) << "the built jar differs";
  }

  // The classes that a run loaded from a class archive, from the JVM's class loading log.
  std::string sharedClasses(const std::string& log) const {
    std::string shared;
    for (const std::string& line : lines(read(log)))
      if (line.ends_with("source: shared objects file")) shared += line + "\n";
    return shared;
  }

  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      out.push_back(text.substr(start, end - start));
    return out;
  }
};

TEST_F(Installed, ToolsStartFromTheirOwnArchives) {
  for (const char* name : {"emulator.jsa", "preverify.jsa", "toolhost.jsa"}) {
    ASSERT_TRUE(fs::is_regular_file(lib() / name)) << name << " was not installed";
    // The second line of the check file names the directory the archive was made for.
    const std::vector<std::string> ok = lines(read(lib() / (std::string(name) + ".ok")));
    ASSERT_EQ(ok.size(), 2u);
    EXPECT_EQ(ok[0].substr(0, ok[0].find(' ')), std::to_string(fs::file_size(lib() / name)));
    EXPECT_EQ(ok[1], fs::canonical(lib()).string());
  }
  const Round plainRound = plain();
  ASSERT_EQ(plainRound.preverified.status, 0) << plainRound.preverified.err;
  ASSERT_EQ(plainRound.played.status, 0) << plainRound.played.err;
  EXPECT_EQ(plainRound.played.out, "started\npaint 0\ndestroyed\n");
  ASSERT_FALSE(plainRound.classFile.empty());
  ASSERT_FALSE(plainRound.screenshot.empty());
  ASSERT_EQ(plainRound.built.status, 0) << plainRound.built.out << plainRound.built.err;
  EXPECT_NE(plainRound.builtJar.find("t/Board.class"), std::string::npos);
  EXPECT_FALSE(plainRound.hostArchived);
  const Round archivedRound = work("archived");
  expectSameRound(archivedRound, plainRound);
  EXPECT_TRUE(archivedRound.hostArchived) << "the tool host did not start from its archive";

  // Where the classes came from, with the archives and with the plain start.
  for (const bool archived : {true, false}) {
    SCOPED_TRACE(archived ? "archived" : "plain");
    e2e::Env env = {{"JAVA_TOOL_OPTIONS", "-Xlog:class+load:file=" + at("preverify.log").string()}};
    if (!archived) env["KVTOOLS_PLAIN_JVM"] = "1";
    e2e::runIn(dir(), at("prefix/bin/preverify").string(),
               {"-d", "logged", "-classpath", api(lib()), "classes"}, TIME_LIMIT, env);
    env["JAVA_TOOL_OPTIONS"] = "-Xlog:class+load:file=" + at("emulator.log").string();
    e2e::runIn(dir(), at("prefix/bin/emulator").string(), {"-Xframes:1", "game.jar"}, TIME_LIMIT,
               env);
    const std::string preverifier = sharedClasses("preverify.log");
    const std::string emulator = sharedClasses("emulator.log");
    EXPECT_EQ(preverifier.find("proguard.ProGuard source") != std::string::npos, archived);
    EXPECT_EQ(emulator.find("kvtools.emulator.Emulator source") != std::string::npos, archived);
    EXPECT_EQ(emulator.find("javax.microedition.lcdui.Canvas source") != std::string::npos,
              archived);
  }
}

// What is done to the installed archives before the tools run again.
struct Damage {
  std::string name;
  void (*apply)(const fs::path& lib);
  // Whether the scripts see the damage themselves and leave the archive out, so that the JDK's
  // own classes still come from the JDK's archive (an archive the JVM refuses takes that too).
  bool seenByScripts;
  const char* prefix = "prefix";  // where the tools then run from
  bool hostArchived = false;      // whether the tool host still starts from its archive
};

void forEachArchive(const fs::path& lib, void (*change)(const fs::path& archive)) {
  for (const char* name : {"emulator.jsa", "preverify.jsa", "toolhost.jsa"}) change(lib / name);
}

// Replaces the archive's bytes with `bytes`, keeping its check file.
void overwrite(const fs::path& archive, const std::string& bytes) {
  fs::remove(archive);
  e2e::writeFile(archive, bytes);
}

const Damage DAMAGES[] = {
    {"missing",
     [](const fs::path& lib) { forEachArchive(lib, [](const fs::path& a) { fs::remove(a); }); },
     true},
    {"check_file_missing",
     [](const fs::path& lib) {
       forEachArchive(lib, [](const fs::path& a) { fs::remove(a.string() + ".ok"); });
     },
     true},
    // Cut short, as by a full disk: the JVM would crash on it, so its size gives it away.
    {"truncated",
     [](const fs::path& lib) {
       forEachArchive(lib,
                      [](const fs::path& a) { overwrite(a, e2e::readFile(a).substr(0, 65536)); });
     },
     true},
    // Of the recorded size, but not an archive: the JVM refuses its header.
    {"garbage",
     [](const fs::path& lib) {
       forEachArchive(
           lib, [](const fs::path& a) { overwrite(a, std::string(fs::file_size(a), '\x5a')); });
     },
     false},
    // Each script tool's archive (with its check file) in place of the other's, and the tool
    // host's in place of the preverifier's: whole archives of the right size and place, made
    // for another class path, which the JVM refuses. The host's own stays and serves.
    {"swapped",
     [](const fs::path& lib) {
       for (const char* ending : {".jsa", ".jsa.ok"}) {
         fs::rename(lib / (std::string("emulator") + ending), lib / "swap");
         fs::rename(lib / (std::string("preverify") + ending),
                    lib / (std::string("emulator") + ending));
         fs::copy_file(lib / (std::string("toolhost") + ending),
                       lib / (std::string("preverify") + ending));
         fs::remove(lib / "swap");
       }
     },
     false, "prefix", true},
    // Jars rebuilt after the archives were made.
    {"jar_touched",
     [](const fs::path& lib) {
       for (const char* jar : {"midpapi.jar", "toolhost.jar"})
         fs::last_write_time(lib / jar,
                             fs::last_write_time(lib / "emulator.jsa") + std::chrono::seconds(10));
     },
     true},
    // The whole installation moved elsewhere (times kept): the archives name the old jars.
    {"installation_moved",
     [](const fs::path& lib) {
       const fs::path prefix = lib.parent_path().parent_path();
       Result moved = e2e::runIn(prefix.parent_path(), "/bin/mv", {"prefix", "moved"}, TIME_LIMIT);
       ASSERT_EQ(moved.status, 0) << moved.err;
     },
     true, "moved"},
};

class DamagedArchives : public Installed, public ::testing::WithParamInterface<Damage> {};
using e2e::PrintTo;

TEST_P(DamagedArchives, ChangeNothingTheToolsDo) {
  const Damage& damage = GetParam();
  damage.apply(lib());
  const Round want = plain(damage.prefix);
  ASSERT_EQ(want.played.status, 0) << want.played.err;
  ASSERT_EQ(want.built.status, 0) << want.built.out << want.built.err;
  const Round got = work(damage.name, damage.prefix);
  expectSameRound(got, want);
  EXPECT_EQ(got.hostArchived, damage.hostArchived);
  if (damage.seenByScripts) {
    const std::string log = at("emulator.log").string();
    e2e::runIn(dir(), at(damage.prefix).string() + "/bin/emulator", {"-Xframes:1", "game.jar"},
               TIME_LIMIT, {{"JAVA_TOOL_OPTIONS", "-Xlog:class+load:file=" + log}});
    EXPECT_NE(sharedClasses("emulator.log").find("java.lang.Object source"), std::string::npos)
        << "the JDK's own class archive was not used";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedArchives, ::testing::ValuesIn(DAMAGES),
                         e2e::caseName<Damage>);

}  // namespace
