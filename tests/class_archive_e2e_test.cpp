// The class archives of the installed tools: `cmake --install` into the test's directory makes
// one for the preverifier and one for the emulator beside their jars, and the installed scripts
// start the JVM from them. An archive that is missing, damaged, made for other jars or moved
// with the whole installation must change nothing the tools print, write or return: each case
// runs the same work as a plain start (KVTOOLS_PLAIN_JVM=1) and compares everything.
#include "e2e.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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

// Everything the tools left of one round of work: their results and the files they wrote.
struct Round {
  Result preverified, refused, played, missingJar;
  std::string classFile, screenshot;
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

  fs::path lib(const char* prefix = "prefix") const { return at(prefix) / "lib/kvtools"; }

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
  for (const char* name : {"emulator.jsa", "preverify.jsa"}) {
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
  expectSameRound(work("archived"), plainRound);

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
};

void forEachArchive(const fs::path& lib, void (*change)(const fs::path& archive)) {
  for (const char* name : {"emulator.jsa", "preverify.jsa"}) change(lib / name);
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
    // Each tool's archive (with its check file) in place of the other's: whole archives of the
    // right size and place, made for another class path, which the JVM refuses.
    {"swapped",
     [](const fs::path& lib) {
       for (const char* ending : {".jsa", ".jsa.ok"}) {
         fs::rename(lib / (std::string("emulator") + ending), lib / "swap");
         fs::rename(lib / (std::string("preverify") + ending),
                    lib / (std::string("emulator") + ending));
         fs::rename(lib / "swap", lib / (std::string("preverify") + ending));
       }
     },
     false},
    // A jar rebuilt after the archive was made.
    {"jar_touched",
     [](const fs::path& lib) {
       fs::last_write_time(lib / "midpapi.jar",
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
  expectSameRound(work(damage.name, damage.prefix), want);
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
