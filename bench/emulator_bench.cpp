// emulator_bench: how soon the emulator shows a game's first frame, how fast it runs a game
// loop and what a sleeping game costs, against the JVM's own start-up, measured in the same run.
//
//   emulator_bench [--runs N] [--frames N] [--quick] [--keep]
//
// The suite is built at run time with ecj against the API jars of this tree and packed with jar:
// one JAR and a JAD for each of its three MIDlets (the JAD's MIDlet-1 picks the one that runs).
// - Shapes: a Canvas that paints a few shapes and a line of text, and prints a line the first
//   time its paint() ends.
// - FlatOut: a GameCanvas loop that draws and flushes as fast as it can.
// - Sleepy: the same loop with a 50 ms sleep after each flush.
//
// 1. The floor: the JVM starting an empty main class with the emulator's flags and class path.
// 2. The first frame: the whole run of Shapes with -Xframes:1, and the moment its paint line
//    reaches the benchmark through a pipe, which is when the frame is handed to the screen.
// 3. The pace: FlatOut at 240x320 for a few frames and for --frames more; the difference of the
//    two runs' times leaves out the start and the end, which both share.
// 4. No busy waiting: Sleepy for 1 s and for 3 s of -Xtime; the difference of their CPU times
//    over the 2 s between them, against the ideal of a game that is asleep except while it
//    draws: what an idle JVM (the floor class sleeping 1 s and 3 s) costs per second, plus its
//    frames at the CPU cost of one FlatOut frame.
//
// Every figure is the best and the worst of N runs; the runs of one figure are interleaved
// with those of its yardstick. Every run must exit 0, or the figure is not trusted. The exit
// status does not depend on the figures.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

namespace fs = std::filesystem;
using bench::Command;
using bench::findProgram;
using bench::readLines;
using bench::runOnce;
using bench::RunResult;
using bench::section;
using bench::Series;
using bench::TempDir;
using bench::writeText;

constexpr double FIRST_FRAME_GOAL_SECONDS = 0.5;
constexpr int SLEEP_MILLIS = 50;  // Sleepy's pause after each frame
constexpr int SHORT_FRAMES = 10;  // FlatOut's short run: the start, the JIT's first work, the end
constexpr long SHORT_MILLIS = 1000;  // Sleepy's short run
constexpr long LONG_MILLIS = 3000;   // Sleepy's long run
const char* const SCREEN = "240x320";
const char* const PAINTED = "kvbench: painted";  // Shapes' line when its first paint ends
const char* const FRAMES = "kvbench: frames ";   // a loop's line in destroyApp, with its count

// ---------------------------------------------------------------------------------------------
// Command line

struct Options {
  int runs = 5;
  int frames = 50000;
  bool keep = false;
};

bool setQuick(Options& o, const char*) {
  o.runs = 1;
  o.frames = 2000;
  return true;
}
const bench::OptionWord<Options> optionWords[] = {
    {"--runs", true, bench::setCount<Options, &Options::runs, 1, 100>,
     "runs of every figure, the best and the worst are shown (default 5)"},
    {"--frames", true, bench::setCount<Options, &Options::frames, 10, 1000000>,
     "frames of the long flat-out run beyond the short one (default 50000)"},
    {"--quick", false, setQuick, "smoke check: 1 run, 2000 frames"},
    {"--keep", false, bench::setKeep<Options>, "keep the temporary directory and print its path"},
};

void printUsage() {
  std::printf("usage: emulator_bench [options]\n\noptions:\n");
  bench::printOptionHelp(optionWords, 10);
}

// ---------------------------------------------------------------------------------------------
// The suite

const char* const SHAPES_SOURCE = R"(package bench;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.midlet.MIDlet;

/** One screen of shapes and text; says when it was first painted. */
public class Shapes extends MIDlet {
    protected void startApp() {
        Display.getDisplay(this).setCurrent(new Board());
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}

class Board extends Canvas {
    private boolean painted;

    protected void paint(Graphics g) {
        int w = getWidth();
        int h = getHeight();
        g.setColor(0x203040);
        g.fillRect(0, 0, w, h);
        g.setColor(0xffcc00);
        g.fillArc(w / 2 - 40, 30, 80, 80, 0, 360);
        g.setColor(0x40c040);
        g.fillTriangle(20, h - 60, w / 2, h / 2, w - 20, h - 60);
        g.setColor(0xffffff);
        g.drawRect(10, 10, w - 21, h - 21);
        g.drawLine(10, h / 2, w - 11, h / 2);
        g.setFont(Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_MEDIUM));
        g.drawString("Ready", w / 2, h - 20, Graphics.HCENTER | Graphics.BOTTOM);
        if (!painted) {
            painted = true;
            System.out.println("kvbench: painted");
            System.out.flush();
        }
    }
}
)";

const char* const LOOP_SOURCE = R"(package bench;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.game.GameCanvas;

/** A game loop: draws a frame, flushes it, then sleeps for its pause, if any. */
class Loop extends GameCanvas implements Runnable {
    private final int pause;
    private volatile boolean running = true;
    private int frames;

    Loop(int pause) {
        super(true);
        this.pause = pause;
        setFullScreenMode(true);
    }

    public void run() {
        Graphics g = getGraphics();
        int w = getWidth();
        int h = getHeight();
        while (running) {
            g.setColor(0x102030);
            g.fillRect(0, 0, w, h);
            for (int i = 0; i < 8; i++) {
                g.setColor(0x3060c0 + i * 0x101000);
                g.fillRect((frames * (i + 1) + i * 29) % w, (i * 41) % h, 24, 24);
            }
            g.setColor(0xffffff);
            g.drawString("frame " + frames, 4, 4, Graphics.TOP | Graphics.LEFT);
            flushGraphics();
            synchronized (this) {
                frames++;
            }
            if (pause > 0) {
                try {
                    Thread.sleep(pause);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }
    }

    void stop() {
        running = false;
        synchronized (this) {
            System.out.println("kvbench: frames " + frames);
            System.out.flush();
        }
    }
}
)";

// A MIDlet that runs a Loop with the given pause.
std::string loopMidlet(const std::string& name, int pause) {
  return "package bench;\n\nimport javax.microedition.lcdui.Display;\n"
         "import javax.microedition.midlet.MIDlet;\n\n/** Runs the game loop with a pause of " +
         std::to_string(pause) + " ms. */\npublic class " + name +
         " extends MIDlet {\n    private Loop loop;\n\n    protected void startApp() {\n"
         "        if (loop == null) {\n            loop = new Loop(" +
         std::to_string(pause) +
         ");\n            Display.getDisplay(this).setCurrent(loop);\n"
         "            new Thread(loop).start();\n        }\n    }\n\n"
         "    protected void pauseApp() {\n    }\n\n"
         "    protected void destroyApp(boolean unconditional) {\n        loop.stop();\n    }\n}\n";
}

const char* const FLOOR_SOURCE =
    R"(/** What the JVM costs to start and end, and to sleep for the milliseconds it is given. */
public class Floor {
    public static void main(String[] args) throws InterruptedException {
        if (args.length > 0) {
            Thread.sleep(Long.parseLong(args[0]));
        }
    }
}
)";

const char* const MIDLETS[] = {"Shapes", "FlatOut", "Sleepy"};

struct Tools {
  std::string java, ecj, jar;
};

bool findTools(Tools& t) {
  t.java = findProgram("java");
  t.ecj = findProgram("ecj");
  t.jar = findProgram("jar");
  const std::pair<const char*, std::string> needed[] = {{KV_EMULATOR_PATH, KV_EMULATOR_PATH},
                                                        {KV_EMULATOR_JAR, KV_EMULATOR_JAR},
                                                        {KV_CLDCAPI_JAR, KV_CLDCAPI_JAR},
                                                        {KV_MIDPAPI_JAR, KV_MIDPAPI_JAR},
                                                        {"java on PATH", t.java},
                                                        {"ecj on PATH", t.ecj},
                                                        {"jar on PATH", t.jar}};
  bool ok = true;
  for (const auto& [what, path] : needed) {
    if (path.empty() || access(path.c_str(), R_OK) != 0) {
      std::printf("missing: %s (build it, or run scripts/setup)\n", what);
      ok = false;
    }
  }
  if (!ok) std::printf("skipped: the emulator benchmark needs all of these\n");
  return ok;
}

// Runs one step of the suite's build; false after printing its output.
bool buildStep(const std::vector<std::string>& argv, const TempDir& tmp) {
  const std::string log = tmp.file("build.log");
  RunResult r = runOnce(bench::loggedCommand(argv, tmp.file(""), log));
  if (r.exitStatus == 0) return true;
  std::printf("cannot build the suite: %s exited with %d\n%s", argv[0].c_str(), r.exitStatus,
              bench::readFile(log).c_str());
  return false;
}

std::string jad(const std::string& midlet, long long jarSize) {
  return "MIDlet-1: " + midlet + ", , bench." + midlet +
         "\nMIDlet-Jar-Size: " + std::to_string(jarSize) +
         "\nMIDlet-Jar-URL: suite.jar\nMIDlet-Name: Emulator Bench\n"
         "MIDlet-Vendor: kvtools\nMIDlet-Version: 1.0\n"
         "MicroEdition-Configuration: CLDC-1.1\nMicroEdition-Profile: MIDP-2.0\n";
}

// Writes, compiles and packs the suite and the floor class under the temporary directory:
// suite.jar with <MIDlet>.jad beside it, and floor/Floor.class.
bool buildSuite(const Tools& t, const TempDir& tmp) {
  std::error_code ec;
  fs::create_directories(tmp.file("src/bench"), ec);
  fs::create_directories(tmp.file("classes"), ec);
  fs::create_directories(tmp.file("floor"), ec);
  const std::pair<std::string, std::string> sources[] = {
      {"src/bench/Shapes.java", SHAPES_SOURCE},
      {"src/bench/Loop.java", LOOP_SOURCE},
      {"src/bench/FlatOut.java", loopMidlet("FlatOut", 0)},
      {"src/bench/Sleepy.java", loopMidlet("Sleepy", SLEEP_MILLIS)},
      {"src/Floor.java", FLOOR_SOURCE},
  };
  for (const auto& [path, text] : sources) {
    if (!writeText(tmp.file(path), text)) {
      std::printf("cannot write %s\n", path.c_str());
      return false;
    }
  }
  const std::string boot = std::string(KV_MIDPAPI_JAR) + ":" + KV_CLDCAPI_JAR;
  std::vector<std::string> compile = {
      t.ecj,     "-source",        "1.3", "-target", "cldc1.1",
      "-nowarn", "-bootclasspath", boot,  "-d",      tmp.file("classes")};
  for (const auto& [path, text] : sources)
    if (path.starts_with("src/bench/")) compile.push_back(tmp.file(path));
  const std::string manifest =
      "MIDlet-1: Shapes, , bench.Shapes\nMIDlet-2: FlatOut, , bench.FlatOut\n"
      "MIDlet-3: Sleepy, , bench.Sleepy\nMIDlet-Name: Emulator Bench\nMIDlet-Vendor: kvtools\n"
      "MIDlet-Version: 1.0\nMicroEdition-Configuration: CLDC-1.1\n"
      "MicroEdition-Profile: MIDP-2.0\n";
  if (!buildStep(compile, tmp) ||
      !buildStep({t.ecj, "-source", "1.3", "-target", "cldc1.1", "-nowarn", "-bootclasspath", boot,
                  "-d", tmp.file("floor"), tmp.file("src/Floor.java")},
                 tmp) ||
      !writeText(tmp.file("MANIFEST.MF"), manifest) ||
      !buildStep({t.jar, "cfm", tmp.file("suite.jar"), tmp.file("MANIFEST.MF"), "-C",
                  tmp.file("classes"), "."},
                 tmp))
    return false;
  const long long size = bench::fileSize(tmp.file("suite.jar"));
  for (const char* m : MIDLETS) {
    if (!writeText(tmp.file(std::string(m) + ".jad"), jad(m, size))) {
      std::printf("cannot write %s.jad\n", m);
      return false;
    }
  }
  std::printf("suite: %lld bytes, MIDlets Shapes, FlatOut, Sleepy (%d ms sleep)\n", size,
              SLEEP_MILLIS);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Runs

// One kind of run, and what its runs measured.
struct Contender {
  Contender(const char* l, Command c) : label(l), cmd(std::move(c)) {}
  const char* label;
  Command cmd;
  Series wall, cpu, mark;
  std::vector<long> frames;  // the counts a game loop printed, one per run
  int failedStatus = 0;
};

Contender emulatorRun(const char* label, const TempDir& tmp, const std::string& midlet,
                      std::vector<std::string> limits) {
  std::vector<std::string> argv = {KV_EMULATOR_PATH, std::string("-Xscreen:") + SCREEN};
  for (std::string& l : limits) argv.push_back(std::move(l));
  argv.push_back("-Xdescriptor:" + tmp.file(midlet + ".jad"));
  return {label, bench::loggedCommand(argv, tmp.file(""), tmp.file(std::string(label) + ".log"))};
}

// The count a game loop printed when it was destroyed, or -1.
long printedFrames(const std::string& log) {
  const std::string prefix = FRAMES;
  for (const std::string& line : readLines(log))
    if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
  return -1;
}

void runOne(Contender& c) {
  if (c.failedStatus != 0) return;
  RunResult r = runOnce(c.cmd);
  if (r.exitStatus != 0 || (!c.cmd.markLine.empty() && r.markSeconds < 0)) {
    c.failedStatus = r.exitStatus != 0 ? r.exitStatus : -2;
    std::printf("FAILED: %s exited with %d%s; its output:\n%s", c.label, r.exitStatus,
                r.exitStatus == 0 ? " without its paint line" : "",
                bench::readFile(c.cmd.stdoutPath).c_str());
    return;
  }
  c.wall.add(r.seconds);
  c.cpu.add(r.cpuSeconds);
  if (r.markSeconds >= 0) c.mark.add(r.markSeconds);
  c.frames.push_back(printedFrames(c.cmd.stdoutPath));
}

// Runs every contender `runs` times, interleaved; false when one of them failed.
bool runAll(std::vector<Contender*> contenders, int runs) {
  for (int i = 0; i < runs; ++i)
    for (Contender* c : contenders) runOne(*c);
  for (Contender* c : contenders)
    if (c->failedStatus != 0) return false;
  return true;
}

void printRow(const char* what, const Series& s, double scale, const char* unit) {
  std::printf("%-30s %9.3f %9.3f %s\n", what, s.best() * scale, s.worst() * scale, unit);
}

// ---------------------------------------------------------------------------------------------
// Figures

// The JVM with the emulator's flags and class path running the floor class, which sleeps for
// `millis` when that is not "".
Contender floorRun(const char* label, const Tools& t, const TempDir& tmp,
                   const std::string& millis) {
  std::vector<std::string> argv = {t.java, "-Djava.awt.headless=true", "-cp",
                                   std::string(KV_EMULATOR_JAR) + ":" + KV_MIDPAPI_JAR + ":" +
                                       KV_CLDCAPI_JAR + ":" + tmp.file("floor"),
                                   "Floor"};
  if (!millis.empty()) argv.push_back(millis);
  return {label, bench::loggedCommand(argv, tmp.file(""), tmp.file(std::string(label) + ".log"))};
}

// The floor and the first frame; returns the floor's best time, or -1.
double startUp(const Tools& t, const TempDir& tmp, int runs) {
  section("Start-up");
  Contender floor = floorRun("floor", t, tmp, "");
  Contender shapes = emulatorRun("Shapes", tmp, "Shapes", {"-Xframes:1"});
  shapes.cmd.markLine = PAINTED;
  if (!runAll({&floor, &shapes}, runs)) return -1;
  std::printf("interleaved, %d runs each\n\n%-30s %9s %9s\n", runs, "", "best", "worst");
  printRow("JVM floor (empty main class)", floor.wall, 1, "s");
  printRow("first frame painted", shapes.mark, 1, "s");
  printRow("whole run with -Xframes:1", shapes.wall, 1, "s");
  printRow("CPU of the whole run", shapes.cpu, 1, "s");
  std::printf("%-30s %9.3f %9s s\n\n", "first frame over the floor",
              shapes.mark.best() - floor.wall.best(), "");
  const bool met = shapes.mark.best() <= FIRST_FRAME_GOAL_SECONDS;
  std::printf("first frame within %.1f s: %s (best %.3f s, worst %.3f s)\n",
              FIRST_FRAME_GOAL_SECONDS, met ? "met" : "not met", shapes.mark.best(),
              shapes.mark.worst());
  return floor.wall.best();
}

// Returns the CPU seconds of one flat-out frame, or -1.
double pace(const TempDir& tmp, int runs, int frames) {
  section("Flat-out GameCanvas loop");
  const int longFrames = SHORT_FRAMES + frames;
  Contender shortRun =
      emulatorRun("FlatOut-short", tmp, "FlatOut", {"-Xframes:" + std::to_string(SHORT_FRAMES)});
  Contender longRun =
      emulatorRun("FlatOut-long", tmp, "FlatOut", {"-Xframes:" + std::to_string(longFrames)});
  if (!runAll({&shortRun, &longRun}, runs)) return -1;
  std::printf("%s, -Xframes:%d and -Xframes:%d, interleaved, %d runs each\n\n%-30s %9s %9s\n",
              SCREEN, SHORT_FRAMES, longFrames, runs, "", "best", "worst");
  printRow("short run", shortRun.wall, 1, "s");
  printRow("long run", longRun.wall, 1, "s");
  const double seconds = longRun.wall.best() - shortRun.wall.best();
  const double cpu = longRun.cpu.best() - shortRun.cpu.best();
  if (seconds <= 0) {
    bench::printUnmeasured("frames per second", "the long run was not the longer one");
    return -1;
  }
  Series fps;
  for (double w : longRun.wall.values) fps.add(longFrames / w);
  std::printf("%-30s %9.1f %9.1f fps (start and end included)\n", "whole long run", fps.worst(),
              fps.best());
  std::printf("\n%d frames in %.3f s beyond the short run: %.1f frames per second, %.3f ms each\n",
              frames, seconds, frames / seconds, seconds * 1000 / frames);
  std::printf("CPU per frame: %.3f ms (all of the JVM's threads)\n", cpu * 1000 / frames);
  return cpu > 0 ? cpu / frames : -1;
}

void sleeping(const Tools& t, const TempDir& tmp, int runs, double cpuPerFrame) {
  section("Sleeping GameCanvas loop");
  const std::string shortTime = std::to_string(SHORT_MILLIS),
                    longTime = std::to_string(LONG_MILLIS);
  Contender shortRun =
      emulatorRun("Sleepy-short", tmp, "Sleepy", {"-Xtime:" + std::to_string(SHORT_MILLIS / 1000)});
  Contender longRun =
      emulatorRun("Sleepy-long", tmp, "Sleepy", {"-Xtime:" + std::to_string(LONG_MILLIS / 1000)});
  Contender shortIdle = floorRun("Idle-short", t, tmp, shortTime);
  Contender longIdle = floorRun("Idle-long", t, tmp, longTime);
  if (!runAll({&shortRun, &longRun, &shortIdle, &longIdle}, runs)) return;
  std::printf(
      "%d ms sleep per frame, -Xtime:%ld and -Xtime:%ld; the idle JVM sleeps as long in its main "
      "class;\ninterleaved, %d runs each\n\n%-30s %9s %9s\n",
      SLEEP_MILLIS, SHORT_MILLIS / 1000, LONG_MILLIS / 1000, runs, "", "best", "worst");
  printRow("CPU of the short run", shortRun.cpu, 1, "s");
  printRow("CPU of the long run", longRun.cpu, 1, "s");
  printRow("CPU of the short idle JVM", shortIdle.cpu, 1, "s");
  printRow("CPU of the long idle JVM", longIdle.cpu, 1, "s");
  const double seconds = longRun.wall.best() - shortRun.wall.best();
  const double cpuPerSecond = (longRun.cpu.best() - shortRun.cpu.best()) / seconds;
  const double idlePerSecond =
      (longIdle.cpu.best() - shortIdle.cpu.best()) / (longIdle.wall.best() - shortIdle.wall.best());
  const long framesBetween = *std::max_element(longRun.frames.begin(), longRun.frames.end()) -
                             *std::max_element(shortRun.frames.begin(), shortRun.frames.end());
  const double framesPerSecond = framesBetween > 0 ? framesBetween / seconds : 0;
  std::printf(
      "\nbetween the runs: %.2f s, %ld frames (%.1f per second; the sleep alone allows %.1f)\n",
      seconds, framesBetween, framesPerSecond, 1000.0 / SLEEP_MILLIS);
  std::printf("CPU per second of run: %.4f s (%.2f %% of one core; busy waiting would be 100 %%)\n",
              cpuPerSecond, cpuPerSecond * 100);
  if (cpuPerFrame <= 0 || framesPerSecond <= 0) {
    bench::printUnmeasured("sleep-bound ideal", "no CPU time per frame from the flat-out loop");
    return;
  }
  // A game that only draws and sleeps costs its frames' drawing and what an idle JVM costs
  // anyway (its compiler and collector threads); anything above that is the platform waking up
  // for nothing.
  const double ideal = idlePerSecond + framesPerSecond * cpuPerFrame;
  std::printf(
      "sleep-bound ideal: idle JVM %.4f s + %.1f frames x %.3f ms = %.4f s per second of run\n",
      idlePerSecond, framesPerSecond, cpuPerFrame * 1000, ideal);
  std::printf("above the ideal: %.4f s per second of run (%.2f %% of one core)\n",
              cpuPerSecond - ideal, (cpuPerSecond - ideal) * 100);
}

}  // namespace

int main(int argc, char** argv) {
  // Flushed line by line, so that a long run shows its progress as it goes, also into a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Options opts;
  if (!bench::parseOptions(argc, argv, optionWords, opts)) {
    printUsage();
    return 2;
  }
  std::printf("emulator benchmark (times are wall clock, monotonic; CPU is user + system)\n");
  Tools tools;
  if (!findTools(tools)) return 0;
  std::printf("emulator: %s\njava:     %s\n", KV_EMULATOR_PATH, tools.java.c_str());

  TempDir tmp("emulator-bench", opts.keep);
  if (!tmp.ok()) {
    std::printf("cannot create a temporary directory\n");
    return 0;
  }
  if (!buildSuite(tools, tmp)) return 0;
  if (startUp(tools, tmp, opts.runs) < 0) return 0;
  const double cpuPerFrame = pace(tmp, opts.runs, opts.frames);
  sleeping(tools, tmp, opts.runs, cpuPerFrame);
  return 0;
}
