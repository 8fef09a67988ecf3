// The example game played headless: the example is built as scripts/example builds it (pixbake
// packs the sprites into res/grr, the star-field library is compiled, kvmake builds every
// configuration), in debug and in release form, and the demo runs in the emulator with key
// scripts. Each run's last picture is compared pixel for pixel with one the test draws itself
// from the PNGs in images/ and the cells the game's rules give, and the run's last line names the
// score and the best score, which the record store carries from one run to the next.
//
// The game moves by pixels per frame and ends every move on a cell, so a picture taken once the
// moves are over does not depend on how fast the machine runs the frames.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e.h"
#include "png_reader.h"
#include "png_writer.h"

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;
using e2e::Result;

constexpr std::chrono::milliseconds TIME_LIMIT{240000};

// The level every run plays, written over the example's own first level: walls on both sides,
// two rocks, the ship in the bottom row.
const char* const LEVEL =
    "#......#\n"
    "#.o..o.#\n"
    "#......#\n"
    "#......#\n"
    "#......#\n"
    "#..S...#\n";
constexpr int COLUMNS = 8;
constexpr int ROWS = 6;
constexpr int START_COLUMN = 3;
constexpr int CELL = 16;
// A screen larger than the field on both sides, so that the centring shows.
constexpr int SCREEN_W = 160;
constexpr int SCREEN_H = 128;

// The sprites by their ids in tiles.txt, read from the example's own images.
const std::pair<int, const char*> SPRITES[] = {
    {1, "space.png"}, {2, "wall.png"}, {10, "ship.png"}, {11, "rock.png"}, {12, "shot.png"}};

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

// What a player does in one run and what the screen and the score must show when it ends.
struct Play {
  std::string name;
  std::string keys;   // the key script
  std::string limit;  // how the run ends
  std::string rms;    // record store directory: runs naming the same one share the best score
  int shipColumn;     // where the ship stands at the end, in the ship's row
  std::set<std::pair<int, int>> broken;  // the rocks shot, as (column, row)
  std::string summary;                   // the line about the level at the start
  std::string last;                      // the last line, from destroyApp
};

const Play PLAYS[] = {
    {"FirstFrame",
     "",
     "-Xframes:1",
     "fresh",
     START_COLUMN,
     {},
     "level 1: 8x6, 2 rocks, best score 0",
     "score 0, best 0"},
    {"RightTapMovesOneCell",
     "700 press RIGHT\n750 release RIGHT\n",
     "-Xtime:3",
     "fresh",
     START_COLUMN + 1,
     {},
     "level 1: 8x6, 2 rocks, best score 0",
     "score 0, best 0"},
    {"TwoLeftTapsMoveTwoCells",
     "700 press LEFT\n750 release LEFT\n1300 press LEFT\n1350 release LEFT\n",
     "-Xtime:3",
     "fresh",
     START_COLUMN - 2,
     {},
     "level 1: 8x6, 2 rocks, best score 0",
     "score 0, best 0"},
    {"HeldRightStopsAtTheWall",
     "700 press RIGHT\n2200 release RIGHT\n",
     "-Xtime:3",
     "fresh",
     COLUMNS - 2,
     {},
     "level 1: 8x6, 2 rocks, best score 0",
     "score 0, best 0"},
    {"HeldLeftCannotEnterTheWall",
     "700 press LEFT\n2200 release LEFT\n",
     "-Xtime:3",
     "fresh",
     1,
     {},
     "level 1: 8x6, 2 rocks, best score 0",
     "score 0, best 0"},
    {"ShotIntoEmptySpaceLeavesTheField",
     "700 press FIRE\n750 release FIRE\n",
     "-Xtime:3",
     "fresh",
     START_COLUMN,
     {},
     "level 1: 8x6, 2 rocks, best score 0",
     "score 0, best 0"},
    {"ShotBreaksTheRockAbove",
     "700 press LEFT\n750 release LEFT\n1300 press FIRE\n1350 release FIRE\n",
     "-Xtime:3",
     "played",
     START_COLUMN - 1,
     {{2, 1}},
     "level 1: 8x6, 2 rocks, best score 0",
     "score 10, best 10"},
    // The same record store as the run before: its best score is read back, not beaten.
    {"BestScoreOutlastsTheRun",
     "",
     "-Xtime:2",
     "played",
     START_COLUMN,
     {},
     "level 1: 8x6, 2 rocks, best score 10",
     "score 0, best 10"},
    // FIRE pressed as the ship starts to move waits until it stands on the next cell.
    {"FireWhileMovingShootsFromTheNextCell",
     "700 press LEFT\n710 press FIRE\n760 release LEFT\n770 release FIRE\n",
     "-Xtime:3",
     "moving",
     START_COLUMN - 1,
     {{2, 1}},
     "level 1: 8x6, 2 rocks, best score 0",
     "score 10, best 10"},
};

// The colour a sprite pixel has in the game: 6 bits a channel in the archive, widened again by
// repeating the top bits; the key colour (magenta) is no pixel at all.
bool transparent(const Rgba& p) { return p.r > 235 && p.g <= 15 && p.b > 235; }
std::uint8_t widened(std::uint8_t v) {
  const int six = v >> 2;
  return static_cast<std::uint8_t>((six << 2) | (six >> 4));
}

void blit(Picture& screen, const Picture& sprite, int left, int top) {
  for (int y = 0; y < sprite.height; ++y) {
    for (int x = 0; x < sprite.width; ++x) {
      const Rgba& p = sprite.at(x, y);
      const int sx = left + x;
      const int sy = top + y;
      if (transparent(p) || sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) {
        continue;
      }
      screen.at(sx, sy) = Rgba{widened(p.r), widened(p.g), widened(p.b), 255};
    }
  }
}

// Lines of text, without their line ends.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> found;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    found.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) found.push_back(text.substr(start));
  return found;
}

struct Form {
  std::string name;
  Args args;
};

const Form FORMS[] = {{"Debug", {}}, {"Release", {"--release"}}};

using e2e::PrintTo;

class ExampleGame : public e2e::DirParamTest<Form> {
 protected:
  void SetUp() override {
    e2e::DirParamTest<Form>::SetUp();
    ecj_ = onPath("ecj");
    jar_ = onPath("jar");
    if (ecj_.empty() || jar_.empty() || onPath("java").empty() || !fs::exists(PROGUARD_JAR)) {
      GTEST_SKIP() << "the example needs ecj, the JDK's jar and java, and ProGuard at "
                   << PROGUARD_JAR << " (scripts/setup installs them)";
    }
    for (const auto& [id, file] : SPRITES) {
      const std::string why =
          readPng(fs::path(KV_SOURCE_DIR) / "examples/demo/images" / file, sprites_[id]);
      ASSERT_EQ("", why) << file;
    }
  }

  Result run(const fs::path& cwd, const std::string& program, const Args& args) const {
    const char* inherited = std::getenv("PATH");
    const e2e::Env env = {{"PATH", std::string(KVTOOLS_BIN) + ":" +
                                       fs::path(QORJP_PATH).parent_path().string() + ":" +
                                       (inherited != nullptr ? inherited : "/usr/bin:/bin")}};
    Result r = e2e::runIn(cwd, program, args, TIME_LIMIT, env);
    EXPECT_FALSE(r.timedOut) << program << " did not finish within the time limit";
    return r;
  }

  // The example copied and built as scripts/example builds it, with the test's level.
  void buildExample(const Args& kvmakeArgs) const {
    const fs::path project = at("demo");
    fs::copy(fs::path(KV_SOURCE_DIR) / "examples/demo", project, fs::copy_options::recursive);
    fs::remove_all(project / "deploy");
    fs::remove_all(project / "kvbuild");
    fs::create_directories(project / "lib");
    for (const char* jar : {"cldcapi.jar", "midpapi.jar", "spritearchive.jar"}) {
      fs::copy_file(fs::path(KVTOOLS_LIB) / jar, project / "lib" / jar);
    }
    e2e::writeFile(project / "res/level1.txt", LEVEL);

    // pixbake's fixed tree, its archive copied into the game's resources.
    const fs::path tree = at("pixbake");
    fs::create_directories(tree / "art/tools/pixbake");
    fs::create_directories(tree / "Zubrin/res");
    fs::create_directories(tree / "vivevoziv");
    fs::copy(project / "images", tree / "art/images", fs::copy_options::recursive);
    fs::copy_file(project / "tiles.txt", tree / "vivevoziv/tiles.txt");
    const Result packed = run(tree / "art/tools/pixbake", PIXBAKE_PATH, {});
    ASSERT_EQ(0, packed.status) << packed.out << packed.err;
    fs::copy_file(tree / "Zubrin/res/grr", project / "res/grr");

    const Result lib = run(project, ecj_,
                           {"-source", "1.3", "-target", "cldc1.1", "-nowarn", "-bootclasspath",
                            "lib/cldcapi.jar", "-d", "lib-build", "lib-src"});
    ASSERT_EQ(0, lib.status) << lib.out << lib.err;
    const Result jarred = run(project, jar_, {"cf", "lib/stars.jar", "-C", "lib-build", "."});
    ASSERT_EQ(0, jarred.status) << jarred.err;

    std::string makefile = e2e::readFile(project / "KVMakefile");
    const std::string key = "win32_proguard = /usr/share/java/proguard.jar";
    const std::size_t at = makefile.find(key);
    ASSERT_NE(std::string::npos, at) << makefile;
    makefile.replace(at, key.size(), "win32_proguard = '" PROGUARD_JAR "'");
    e2e::writeFile(project / "KVMakefile", makefile);

    const Result built = run(project, KVMAKE_PATH, kvmakeArgs);
    ASSERT_EQ(0, built.status) << built.out << built.err;
  }

  // The screen as the game draws it at the end of `play`.
  Picture expected(const Play& play) const {
    Picture screen{SCREEN_W, SCREEN_H,
                   std::vector<Rgba>(static_cast<std::size_t>(SCREEN_W) * SCREEN_H, Rgba{})};
    const int left = (SCREEN_W - COLUMNS * CELL) / 2;
    const int top = (SCREEN_H - ROWS * CELL) / 2;
    const std::vector<std::string> rows = lines(LEVEL);
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < COLUMNS; ++c) {
        const int x = left + c * CELL;
        const int y = top + r * CELL;
        blit(screen, sprites_.at(1), x, y);
        const char cell = rows[r][c];
        if (cell == '#') blit(screen, sprites_.at(2), x, y);
        if (cell == 'o' && play.broken.count({c, r}) == 0) blit(screen, sprites_.at(11), x, y);
      }
    }
    blit(screen, sprites_.at(10), left + play.shipColumn * CELL, top + (ROWS - 1) * CELL);
    return screen;
  }

  // Compares two screens; on a difference, writes the expected one beside the screenshot.
  void expectSame(const Picture& want, const Picture& got, const fs::path& screenshot) const {
    ASSERT_EQ(want.width, got.width);
    ASSERT_EQ(want.height, got.height);
    int differing = 0;
    std::string first;
    for (int y = 0; y < want.height; ++y) {
      for (int x = 0; x < want.width; ++x) {
        const Rgba& w = want.at(x, y);
        const Rgba& g = got.at(x, y);
        if (w.r != g.r || w.g != g.g || w.b != g.b) {
          if (differing++ == 0) {
            first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
                    std::to_string(w.r) + "," + std::to_string(w.g) + "," + std::to_string(w.b) +
                    ", got " + std::to_string(g.r) + "," + std::to_string(g.g) + "," +
                    std::to_string(g.b);
          }
        }
      }
    }
    if (differing > 0) {
      fs::path drawn = screenshot;
      drawn.replace_extension(".expected.png");
      writePng(drawn.string(), want.width, want.height, want.pixels);
      ADD_FAILURE() << differing << " pixels differ, the first at " << first << "; see "
                    << screenshot << " and " << drawn;
    }
  }

  std::string ecj_;
  std::string jar_;
  std::map<int, Picture> sprites_;
};

TEST_P(ExampleGame, ScriptedRunsEndInTheDrawnPicture) {
  ASSERT_NO_FATAL_FAILURE(buildExample(GetParam().args));
  const fs::path suite = at("demo/deploy/demo");
  for (const Play& play : PLAYS) {
    SCOPED_TRACE(play.name);
    const fs::path keys = at(play.name + ".keys");
    const fs::path shot = at(play.name + ".png");
    e2e::writeFile(keys, play.keys);
    const Result r = run(suite, KVTOOLS_BIN "/emulator",
                         {"-Xscreen:" + std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H),
                          "-Xkeys:" + keys.string(), play.limit, "-Xscreenshot:" + shot.string(),
                          "-Xrms:" + at("rms-" + play.rms).string(), "-Xdescriptor:demo.jad"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    EXPECT_EQ("", r.err);
    const std::vector<std::string> out = lines(r.out);
    EXPECT_NE(out.end(), std::find(out.begin(), out.end(), play.summary)) << r.out;
    EXPECT_EQ(play.last, out.empty() ? "" : out.back()) << r.out;

    Picture got;
    const std::string why = readPng(shot.string(), got);
    ASSERT_EQ("", why);
    expectSame(expected(play), got, shot);
  }
}

INSTANTIATE_TEST_SUITE_P(Example, ExampleGame, ::testing::ValuesIn(FORMS), e2e::caseName<Form>);

}  // namespace
