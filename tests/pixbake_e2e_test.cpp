// pixbake as artists run it: a game tree laid out as pixbake expects around its working
// directory, PNG files written by the test, the program started with no display and no video
// driver chosen, and its output lines, exit status, head, data and archive checked. Records are
// read back with the sprite decoder and compared with their source images.
//
//   <dir>/game/tools/pixbake/   working directory: head, data
//   <dir>/game/images/          ../../images
//   <dir>/vivevoziv/tiles.txt   ../../../vivevoziv/tiles.txt
//   <dir>/Zubrin/res/grr        ../../../Zubrin/res/grr
#include "e2e.h"
#include "png_writer.h"
#include "sprite_decoder.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using e2e::Result;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;

  Picture(int w, int h, Rgba fill)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  Picture(int w, int h, std::vector<Rgba> p) : width(w), height(h), pixels(std::move(p)) {}

  Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

const Rgba KEY{255, 0, 255};
const Rgba RED{255, 0, 0};
const Rgba GREEN{0, 255, 0};
const Rgba BLUE{0, 0, 255};

// The two pictures whose records are known byte for byte.
const Picture PIC_A(3, 2, {KEY, RED, KEY, KEY, GREEN, BLUE});
const Picture PIC_B(8, 4, Rgba{10, 20, 30});

std::string bytes(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 3) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

const std::string RECORD_A = bytes("32 20 f8 07 fe 1f 00 80 1f 00 80 3f 10 80 90 21 18");
const std::string RECORD_B =
    bytes("81 40 20 14 07 70 00 02 00 01 80 00 40 00 20 00 10 00 08 00 04 00");
const std::string REPORT_A = "  1 -> 2   4 colors = 2 bits, total 17 bytes";
const std::string REPORT_B = "  0 -> 7   1 colors = 1 bits, total 22 bytes";

std::string hex(const std::string& data) {
  std::string text;
  for (unsigned char c : data) {
    char two[4];
    std::snprintf(two, sizeof two, "%s%02x", text.empty() ? "" : " ", c);
    text += two;
  }
  return text;
}

SpriteGeometry geometryFor(const Picture& p) {
  return geometryOf(p.width, p.height, [&p](int x, int y) {
    const Rgba& c = p.at(x, y);
    return !isKeyColour(c.r, c.g, c.b);
  });
}

// Where the record of `sprite` and its source `p` disagree, or "" when every stored pixel has
// the source's colour at 6 bits per channel and every pixel left out is a key colour.
std::string compare(const Sprite& sprite, const Picture& p) {
  if (sprite.width != p.width || sprite.height != p.height) return "size differs";
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const Rgba& c = p.at(x, y);
      const std::optional<Rgb6> stored = storedPixel(sprite, x, y);
      const bool same =
          stored ? *stored == Rgb6{c.r >> 2, c.g >> 2, c.b >> 2} : isKeyColour(c.r, c.g, c.b);
      if (!same) return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
    }
  }
  return "";
}

std::string lines(const std::vector<std::string>& ls) {
  std::string text;
  for (const std::string& l : ls) text += l + "\n";
  return text;
}

// A pixbake run that the test watches while it runs: its standard output as far as it has come,
// signals sent to it, and its end. The runs these tests need wait on a FIFO in place of an output
// file, which pixbake writes in place: that holds them at a known point, after every image.
class Running {
 public:
  explicit Running(const fs::path& cwd) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(ends[1], 1);
      ::dup2(null, 2);
      if (::chdir(cwd.c_str()) == 0) ::execl(PIXBAKE_PATH, PIXBAKE_PATH, nullptr);
      ::_exit(127);
    }
    ::close(ends[1]);
    out_ = ends[0];
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  ~Running() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  bool started() const { return pid_ > 0 && out_ >= 0; }

  // Reads standard output until it holds `text`; false when `wait` passes or the output ends
  // first.
  bool readUntil(const std::string& text, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (out.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd p{out_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char block[4096];
      const ssize_t n = ::read(out_, block, sizeof block);
      if (n <= 0) return false;
      out.append(block, static_cast<std::size_t>(n));
    }
    return true;
  }

  void signal(int sig) const { ::kill(pid_, sig); }

  // The wait status once the program has ended, or nothing when it is still running after
  // `wait`.
  std::optional<int> end(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!status_) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
      } else if (std::chrono::steady_clock::now() >= until) {
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return status_;
  }

  std::string out;  // standard output read so far

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::optional<int> status_;
};

// Everything written into the FIFO at `path`, read once a writer has opened it.
std::string drainFifo(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::string text;
  char block[4096];
  for (ssize_t n; fd >= 0 && (n = ::read(fd, block, sizeof block)) > 0;) {
    text.append(block, static_cast<std::size_t>(n));
  }
  if (fd >= 0) ::close(fd);
  return text;
}

class Pixbake : public e2e::DirTest {
 protected:
  static constexpr const char* WORK = "game/tools/pixbake";
  static constexpr const char* IMAGES = "game/images";
  static constexpr const char* ARCHIVE = "Zubrin/res/grr";

  void SetUp() override {
    DirTest::SetUp();
    // As on a build machine: no display and no driver chosen, so a text-console video driver
    // would write into the output that the tests compare.
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("DISPLAY");
    fs::create_directories(at(WORK));
    fs::create_directories(at(IMAGES));
    fs::create_directories(at("Zubrin/res"));
  }

  void tiles(const std::string& text) const { write("vivevoziv/tiles.txt", text); }

  void image(const std::string& name, const Picture& p, bool alpha = false) const {
    ASSERT_TRUE(writePng(at(IMAGES).string() + "/" + name, p.width, p.height, p.pixels, alpha));
  }

  // The names pixbake will see, in the order the directory lists them.
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(at(IMAGES).c_str()), ::closedir);
    while (const dirent* e = ::readdir(d.get())) {
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    return names;
  }

  Result run(const std::vector<std::string>& args = {}) const {
    Result r = e2e::runIn(at(WORK), PIXBAKE_PATH, args);
    EXPECT_FALSE(r.timedOut) << "pixbake did not finish";
    EXPECT_EQ(0, r.signal) << "pixbake was ended by a signal";
    EXPECT_EQ("", r.err) << "something wrote to standard error";
    return r;
  }

  std::string work(const std::string& name) const { return read(fs::path(WORK) / name); }

  // Head, data and archive as an earlier run left them, for the runs that must not replace them.
  void oldOutputs() const {
    write(fs::path(WORK) / "head", "old head");
    write(fs::path(WORK) / "data", "old data");
    write(ARCHIVE, "old archive");
  }

  // What is in the directories of the output files besides what belongs there: temporary files
  // that a run left behind.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> found;
    for (const char* d : {WORK, "Zubrin/res"}) {
      if (!fs::is_directory(at(d))) continue;
      for (const auto& e : fs::directory_iterator(at(d))) {
        const std::string name = e.path().filename().string();
        if (name != "head" && name != "data" && name != "grr") found.push_back(name);
      }
    }
    return found;
  }
};

// ---------------------------------------------------------------------------------------------
// The archive

TEST_F(Pixbake, TwoImagesMakeTheArchive) {
  tiles("gfx 3 a.png\ngfx 7 b.png\n");
  image("a.png", PIC_A);
  image("b.png", PIC_B);
  const Result r = run();
  EXPECT_EQ(0, r.status);

  // The directory's order decides the archive's; both orders are written out in full.
  const bool aFirst = listing().front() == "a.png";
  const std::string head = aFirst ? bytes("03 00 00 07 11 00") : bytes("07 00 00 03 16 00");
  const std::string data = aFirst ? RECORD_A + RECORD_B : RECORD_B + RECORD_A;
  const std::string lineA = "Processing a.png:  " + REPORT_A;
  const std::string lineB = "Processing b.png:  " + REPORT_B;
  EXPECT_EQ(aFirst ? lines({lineA, lineB}) : lines({lineB, lineA}), r.out);
  EXPECT_EQ(hex(head), hex(work("head")));
  EXPECT_EQ(hex(data), hex(work("data")));
  EXPECT_EQ(hex("\x02" + head + data), hex(read(ARCHIVE)));
  EXPECT_EQ(46u, read(ARCHIVE).size());
}

TEST_F(Pixbake, AnEmptyImagesDirectoryMakesAOneByteArchive) {
  tiles("");
  const Result r = run();
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("", work("head"));
  EXPECT_EQ("", work("data"));
  EXPECT_EQ(std::string(1, '\0'), read(ARCHIVE));
}

TEST_F(Pixbake, HiddenEntriesAreSkippedSilently) {
  tiles("gfx 7 b.png\n");
  image(".thumbs", PIC_A);
  image(".a.png", PIC_A);
  fs::create_directory(at(IMAGES) / ".svn");
  image("b.png", PIC_B);
  const Result r = run();
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(lines({"Processing b.png:  " + REPORT_B}), r.out);
  EXPECT_EQ(hex("\x01" + bytes("07 00 00") + RECORD_B), hex(read(ARCHIVE)));
}

// One entry in the images directory, and what pixbake makes of it.
struct EntryCase {
  std::string name;
  enum Kind { PNG, TEXT, DIRECTORY, FIFO, BYTES } kind;
  Picture picture;
  std::string line;  // after "Processing <name>:  "
  bool encoded;
  std::string content = "";  // the file's bytes, for BYTES
};

// A file that starts as a PNG of `width` x `height` pixels and goes on with no valid chunk: only
// its header can tell its size.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (const std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(v >> shift & 0xFF);
  }
  return png + std::string("\x08\x02\0\0\0\0\0\0\0", 9) + "no pixels follow";
}

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class PixbakeEntry : public Pixbake, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(PixbakeEntry, IsEncodedOrReportedWithoutAHeadEntry) {
  const EntryCase& c = GetParam();
  tiles("gfx 9 " + c.name + "\n");
  switch (c.kind) {
    case EntryCase::PNG: image(c.name, c.picture); break;
    case EntryCase::TEXT: write(fs::path(IMAGES) / c.name, "not an image\n"); break;
    case EntryCase::DIRECTORY: fs::create_directory(at(IMAGES) / c.name); break;
    case EntryCase::FIFO:
      ASSERT_EQ(0, ::mkfifo(at(fs::path(IMAGES) / c.name).c_str(), 0644));
      break;
    case EntryCase::BYTES: write(fs::path(IMAGES) / c.name, c.content); break;
  }
  const Result r = run();
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("Processing " + c.name + ":  " + c.line + "\n", r.out);
  const std::string archive =
      c.encoded ? "\x01" + bytes("09 00 00") + RECORD_B : std::string(1, '\0');
  EXPECT_EQ(hex(archive), hex(read(ARCHIVE)));
}

Picture colours(int count) {
  Picture p(64, 33, Rgba{0, 0, 40});
  for (int i = 0; i < count; ++i) {
    p.pixels[static_cast<std::size_t>(i)] =
        Rgba{static_cast<std::uint8_t>(4 * (i % 64)), static_cast<std::uint8_t>(4 * (i / 64)), 40};
  }
  return p;
}

const std::string TOO_LARGE = "Image too large. Must be at most 256x128!";

INSTANTIATE_TEST_SUITE_P(
    Names, PixbakeEntry,
    ::testing::Values(EntryCase{"tree.PNG", EntryCase::PNG, PIC_B, REPORT_B, true},
                      EntryCase{"a.png.bak", EntryCase::PNG, PIC_B, REPORT_B, true},
                      EntryCase{"tree.Png", EntryCase::PNG, PIC_B, "Not a PNG", false},
                      EntryCase{"notes.txt", EntryCase::TEXT, PIC_B, "Not a PNG", false},
                      EntryCase{"folder", EntryCase::DIRECTORY, PIC_B, "Not a PNG", false}),
    [](const auto& p) { return e2e::testName(p.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Failures, PixbakeEntry,
    ::testing::Values(
        EntryCase{"broken.png", EntryCase::TEXT, PIC_B, "Cannot open file!", false},
        EntryCase{"folder.png", EntryCase::DIRECTORY, PIC_B, "Cannot open file!", false},
        EntryCase{"wide.png", EntryCase::PNG, Picture(257, 10, RED), TOO_LARGE, false},
        EntryCase{"tall.png", EntryCase::PNG, Picture(10, 129, RED), TOO_LARGE, false},
        EntryCase{"many.png", EntryCase::PNG, colours(2049),
                  "Too many colors: 2049 (must be at most 2048)", false},
        // Never opened for reading: that would wait for a writer for ever.
        EntryCase{"pipe.png", EntryCase::FIFO, PIC_B, "Cannot open file!", false},
        // Refused by their headers without decoding: the bodies are not even valid.
        EntryCase{"huge.png", EntryCase::BYTES, PIC_B, TOO_LARGE, false, pngClaiming(16000, 16000)},
        EntryCase{"huger.png", EntryCase::BYTES, PIC_B, TOO_LARGE, false,
                  pngClaiming(60000, 60000)},
        EntryCase{"line.png", EntryCase::BYTES, PIC_B, TOO_LARGE, false, pngClaiming(65535, 1)},
        EntryCase{"high.png", EntryCase::BYTES, PIC_B, TOO_LARGE, false, pngClaiming(1, 129)},
        EntryCase{"zero.png", EntryCase::BYTES, PIC_B, "Cannot open file!", false,
                  pngClaiming(0, 5)}),
    [](const auto& p) { return e2e::testName(p.param.name); });

TEST_F(Pixbake, IdsKeepTheirLowestEightBits) {
  tiles("gfx 300 big.png\ntile -1 neg.png x\n");
  const Picture dot(1, 1, RED);  // an 8-byte record
  for (const char* name : {"big.png", "neg.png", "none.png"}) image(name, dot);
  const Result r = run();
  EXPECT_EQ(0, r.status);

  std::vector<std::string> out;
  std::string head;
  int pos = 0;
  for (const std::string& name : listing()) {
    out.push_back("Processing " + name + ":    0 -> 0   1 colors = 1 bits, total 8 bytes");
    if (name == "none.png") out.push_back("Warning: no id for none.png");
    const int id = name == "big.png" ? 44 : name == "neg.png" ? 255 : 0;
    head += {static_cast<char>(id), static_cast<char>(pos), 0};
    pos += 8;
  }
  EXPECT_EQ(lines(out), r.out);
  EXPECT_EQ(hex(head), hex(work("head")));
}

TEST_F(Pixbake, TwoHundredFiftyFiveImagesFitAndOneMoreDoesNot) {
  tiles("");
  const Picture dot(1, 1, RED);
  for (int i = 0; i < 255; ++i) image("i" + std::to_string(i) + ".png", dot);
  Result r = run();
  ASSERT_EQ(0, r.status);
  const std::string archive = read(ARCHIVE);
  const std::string data = work("data");
  EXPECT_EQ(255 * 8u, data.size());
  ASSERT_EQ(1 + 255 * 3 + data.size(), archive.size());
  EXPECT_EQ('\xff', archive[0]);

  image("i255.png", dot);
  r = run();
  EXPECT_EQ(1, r.status);
  const std::string last = "Error: more than 255 images!\n";
  ASSERT_GE(r.out.size(), last.size());
  EXPECT_EQ(last, r.out.substr(r.out.size() - last.size()));
  EXPECT_EQ(255 * 3u, work("head").size());  // all three stay from the last run
  EXPECT_EQ(data, work("data"));
  EXPECT_EQ(archive, read(ARCHIVE));
  EXPECT_EQ(std::vector<std::string>{}, leftovers());
}

// ---------------------------------------------------------------------------------------------
// The surroundings

TEST_F(Pixbake, AMissingTileTableLeavesEveryIdAtZero) {
  image("a.png", PIC_A);
  const Result r = run();
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(lines({"Warning: cannot read ../../../vivevoziv/tiles.txt",
                   "Processing a.png:  " + REPORT_A, "Warning: no id for a.png"}),
            r.out);
  EXPECT_EQ(hex("\x01" + bytes("00 00 00") + RECORD_A), hex(read(ARCHIVE)));
}

TEST_F(Pixbake, AMissingImagesDirectoryEndsTheRunAndKeepsTheOldFiles) {
  tiles("");
  fs::remove(at(IMAGES));
  oldOutputs();
  const Result r = run();
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("Error: cannot open directory ../../images\n", r.out);
  EXPECT_EQ("old head", work("head"));
  EXPECT_EQ("old data", work("data"));
  EXPECT_EQ("old archive", read(ARCHIVE));
  EXPECT_EQ(std::vector<std::string>{}, leftovers());
}

struct WriteCase {
  std::string name;
  std::string blocked;
  enum How { DIRECTORY, REMOVED, FULL } how;  // made a directory, removed, or a link to a full disk
  std::string out;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class PixbakeWrite : public Pixbake, public ::testing::WithParamInterface<WriteCase> {};

// The files that were not blocked keep what an earlier run wrote: none is replaced unless all can
// be.
TEST_P(PixbakeWrite, AFileThatCannotBeWrittenEndsTheRunAndReplacesNone) {
  const WriteCase& c = GetParam();
  if (c.how == WriteCase::FULL && !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  tiles("gfx 3 a.png\n");
  image("a.png", PIC_A);
  oldOutputs();
  switch (c.how) {
    case WriteCase::DIRECTORY:
      fs::remove(at(c.blocked));
      fs::create_directory(at(c.blocked));
      break;
    case WriteCase::REMOVED: fs::remove_all(at(c.blocked)); break;
    case WriteCase::FULL:
      fs::remove(at(c.blocked));
      fs::create_symlink("/dev/full", at(c.blocked));
      break;
  }
  const Result r = run();
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(c.out, r.out);
  const std::pair<std::string, std::string> outputs[] = {{"game/tools/pixbake/head", "old head"},
                                                         {"game/tools/pixbake/data", "old data"},
                                                         {ARCHIVE, "old archive"}};
  for (const auto& [path, old] : outputs) {
    if (path.starts_with(c.blocked)) continue;
    EXPECT_EQ(old, read(path)) << path;
  }
  EXPECT_EQ(std::vector<std::string>{}, leftovers());
}

const std::string WROTE_A = "Processing a.png:  " + REPORT_A;

INSTANTIATE_TEST_SUITE_P(
    Files, PixbakeWrite,
    ::testing::Values(WriteCase{"Head", "game/tools/pixbake/head", WriteCase::DIRECTORY,
                                "Error: cannot write head\n"},
                      WriteCase{"Data", "game/tools/pixbake/data", WriteCase::DIRECTORY,
                                lines({WROTE_A, "Error: cannot write data"})},
                      WriteCase{"ArchiveDirectory", "Zubrin/res", WriteCase::REMOVED,
                                lines({WROTE_A, "Error: cannot write ../../../Zubrin/res/grr"})},
                      WriteCase{"HeadOnAFullDisk", "game/tools/pixbake/head", WriteCase::FULL,
                                lines({WROTE_A, "Error: cannot write head"})},
                      WriteCase{"DataOnAFullDisk", "game/tools/pixbake/data", WriteCase::FULL,
                                lines({WROTE_A, "Error: cannot write data"})},
                      WriteCase{"ArchiveOnAFullDisk", "Zubrin/res/grr", WriteCase::FULL,
                                lines({WROTE_A, "Error: cannot write ../../../Zubrin/res/grr"})}),
    [](const auto& p) { return p.param.name; });

// ---------------------------------------------------------------------------------------------
// Interruptions

constexpr std::chrono::seconds PATIENCE{20};

// The archive is a FIFO, so the run waits at its end until the test reads the archive: every
// progress line must be in the pipe by then, not in a buffer that is written when the run ends.
TEST_F(Pixbake, ProgressLinesReachAPipeAsTheyArePrinted) {
  tiles("gfx 3 a.png\n");
  image("a.png", PIC_A);
  ASSERT_EQ(0, ::mkfifo(at(ARCHIVE).c_str(), 0644));
  Running p(at(WORK));
  ASSERT_TRUE(p.started());
  EXPECT_TRUE(p.readUntil("Processing a.png:  " + REPORT_A + "\n", PATIENCE)) << p.out;
  if (HasFailure()) return;  // the run is killed: it may never open the FIFO
  EXPECT_EQ(hex("\x01" + bytes("03 00 00") + RECORD_A), hex(drainFifo(at(ARCHIVE))));
  const std::optional<int> status = p.end(PATIENCE);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

struct SignalCase {
  std::string name;
  int sig;
  std::string fifo;  // the output file the run waits on when the signal comes
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class PixbakeSignal : public Pixbake, public ::testing::WithParamInterface<SignalCase> {};

// A signal after the last image ends the run by that signal, while the completed files wait as
// temporary files: they are removed, and the files of the last run stay.
TEST_P(PixbakeSignal, EndsTheRunAndLeavesTheOldFiles) {
  const SignalCase& c = GetParam();
  tiles("gfx 3 a.png\n");
  image("a.png", PIC_A);
  oldOutputs();
  fs::remove(at(c.fifo));
  ASSERT_EQ(0, ::mkfifo(at(c.fifo).c_str(), 0644));
  Running p(at(WORK));
  ASSERT_TRUE(p.started());
  ASSERT_TRUE(p.readUntil("Processing a.png:  " + REPORT_A + "\n", PATIENCE)) << p.out;
  p.signal(c.sig);
  const std::optional<int> status = p.end(PATIENCE);
  ASSERT_TRUE(status) << "pixbake went on after the signal";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.sig) << *status;
  const std::pair<std::string, std::string> outputs[] = {{"game/tools/pixbake/head", "old head"},
                                                         {"game/tools/pixbake/data", "old data"},
                                                         {ARCHIVE, "old archive"}};
  for (const auto& [path, old] : outputs) {
    if (path != c.fifo) {
      EXPECT_EQ(old, read(path)) << path;
    }
  }
  EXPECT_EQ(std::vector<std::string>{}, leftovers());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, PixbakeSignal,
    ::testing::Values(SignalCase{"InterruptBeforeTheData", SIGINT, "game/tools/pixbake/data"},
                      SignalCase{"TerminateBeforeTheArchive", SIGTERM, "Zubrin/res/grr"}),
    [](const auto& p) { return p.param.name; });

// ---------------------------------------------------------------------------------------------
// The command line

// The words pixbake is given: --help stops before anything is read or written; an unknown word
// is warned about and the run goes on as without it.
struct ArgsCase {
  std::string name;
  std::vector<std::string> args;
  std::string before;  // the lines printed before the run's own, or its whole output with --help
  bool packs;
};

void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.name; }

class PixbakeArgs : public Pixbake, public ::testing::WithParamInterface<ArgsCase> {};

TEST_P(PixbakeArgs, ArePackedAsWithoutThemOrOnlyHelp) {
  const ArgsCase& c = GetParam();
  tiles("gfx 3 a.png\n");
  image("a.png", PIC_A);
  oldOutputs();
  const Result r = run(c.args);
  EXPECT_EQ(0, r.status);
  if (c.packs) {
    EXPECT_EQ(c.before + lines({"Processing a.png:  " + REPORT_A}), r.out);
    EXPECT_EQ(hex("\x01" + bytes("03 00 00") + RECORD_A), hex(read(ARCHIVE)));
  } else {
    EXPECT_EQ(c.before, r.out);
    EXPECT_EQ("old head", work("head"));
    EXPECT_EQ("old data", work("data"));
    EXPECT_EQ("old archive", read(ARCHIVE));
  }
  EXPECT_EQ(std::vector<std::string>{}, leftovers());
}

const std::string USAGE = "usage: pixbake [--share]\n";

INSTANTIATE_TEST_SUITE_P(
    Words, PixbakeArgs,
    ::testing::Values(
        ArgsCase{"Help", {"--help"}, USAGE, false},
        ArgsCase{"HelpAfterAnUnknownWord",
                 {"-h", "--help"},
                 "Warning: unknown option '-h' ignored\n" + USAGE,
                 false},
        // The words after --help are not looked at.
        ArgsCase{"HelpBeforeAnUnknownWord", {"--help", "--shrae"}, USAGE, false},
        ArgsCase{"MisspeltShare", {"--shrae"}, "Warning: unknown option '--shrae' ignored\n", true},
        ArgsCase{"EveryUnknownWord",
                 {"images", "", "-SHARE"},
                 "Warning: unknown option 'images' ignored\nWarning: unknown option '' ignored\n"
                 "Warning: unknown option '-SHARE' ignored\n",
                 true}),
    [](const auto& p) { return p.param.name; });

// ---------------------------------------------------------------------------------------------
// Sharing identical records

// Images packed with --share, and which of them must share one record: those with the same
// label. The run without --share is the reference: the images of a label must have identical
// records there, and the shared archive is that archive with the records of each label's later
// images (in listing order) dropped and their head entries pointing at the first one's.
struct ShareCase {
  std::string name;
  std::vector<std::pair<std::string, Picture>> images;
  std::vector<std::string> labels;  // one per image
};

void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class PixbakeShare : public Pixbake, public ::testing::WithParamInterface<ShareCase> {};

// The report of one image: what follows "Processing NAME:  " up to the byte count.
std::string reportPrefix(const std::string& line) { return line.substr(0, line.rfind("total ")); }

TEST_P(PixbakeShare, IdenticalRecordsAreStoredOnce) {
  const ShareCase& c = GetParam();
  std::string table;
  std::map<std::string, std::string> labelOf;
  for (std::size_t i = 0; i < c.images.size(); ++i) {
    image(c.images[i].first, c.images[i].second);
    table += "gfx " + std::to_string(20 + i) + " " + c.images[i].first + "\n";
    labelOf[c.images[i].first] = c.labels[i];
  }
  tiles(table);

  // Without --share: every record appended, one after the other.
  const Result plain = run();
  ASSERT_EQ(0, plain.status) << plain.out;
  EXPECT_EQ(std::string::npos, plain.out.find("shared")) << plain.out;
  EXPECT_EQ(std::string::npos, plain.out.find("Shared")) << plain.out;
  const std::string plainHead = work("head");
  const std::string plainData = work("data");
  const std::vector<std::string> names = listing();
  ASSERT_EQ(3 * names.size(), plainHead.size());
  std::map<std::string, std::string> recordOf;
  std::size_t offset = 0;
  for (std::size_t e = 0; e < names.size(); ++e) {
    EXPECT_EQ(offset, static_cast<unsigned char>(plainHead[3 * e + 1]) +
                          256u * static_cast<unsigned char>(plainHead[3 * e + 2]));
    Sprite s;
    ASSERT_NO_THROW(s = decodeSprite(plainData, offset)) << names[e];
    recordOf[names[e]] = plainData.substr(offset, s.size);
    offset += s.size;
  }
  ASSERT_EQ(plainData.size(), offset);

  // With --share: the expected archive and lines, from the plain run and the labels.
  const std::vector<std::string> plainLines = [&plain] {
    std::vector<std::string> ls;
    for (std::size_t from = 0; from < plain.out.size();) {
      const std::size_t end = plain.out.find('\n', from);
      ls.push_back(plain.out.substr(from, end - from));
      from = end + 1;
    }
    return ls;
  }();
  ASSERT_EQ(names.size(), plainLines.size()) << plain.out;
  std::map<std::string, std::size_t> positionOf;  // of each label's record
  std::string head, data;
  std::vector<std::string> out;
  int shared = 0;
  std::size_t saved = 0;
  for (std::size_t e = 0; e < names.size(); ++e) {
    const std::string& label = labelOf[names[e]];
    const std::string& record = recordOf[names[e]];
    const auto [at, first] = positionOf.try_emplace(label, data.size());
    if (first) {
      data += record;
      out.push_back(plainLines[e]);
    } else {
      // The label's images must be one record, or the case itself is wrong.
      EXPECT_EQ(hex(data.substr(at->second, record.size())), hex(record)) << names[e];
      ++shared;
      saved += record.size();
      out.push_back(reportPrefix(plainLines[e]) + "total 0 bytes (shared)");
    }
    head += plainHead.substr(3 * e, 1);
    head += static_cast<char>(at->second & 0xFF);
    head += static_cast<char>(at->second >> 8);
  }
  out.push_back("Shared " + std::to_string(shared) + " identical records, saved " +
                std::to_string(saved) + " bytes");

  const Result r = run({"--share"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(lines(out), r.out);
  EXPECT_EQ(hex(head), hex(work("head")));
  EXPECT_EQ(hex(data), hex(work("data")));
  EXPECT_EQ(hex(static_cast<char>(names.size()) + head + data), hex(read(ARCHIVE)));
  // Every head entry leads to its own image.
  for (std::size_t e = 0; e < names.size(); ++e) {
    SCOPED_TRACE(names[e]);
    const Picture& p = std::find_if(c.images.begin(), c.images.end(), [&](const auto& i) {
                         return i.first == names[e];
                       })->second;
    const SpriteGeometry full = geometryFor(p);
    Sprite s;
    ASSERT_NO_THROW(s = decodeSprite(data, positionOf[labelOf[names[e]]], &full));
    EXPECT_EQ("", compare(s, p));
  }
}

// A picture of `width` x 3 pixels showing one red pixel at (1, 1), the others of two key colours:
// the second at (x, y), the first everywhere else.
Picture dotIn(int x, int y, int width = 3) {
  Picture p(width, 3, KEY);
  p.at(1, 1) = RED;
  p.at(x, y) = Rgba{240, 12, 250};
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Records, PixbakeShare,
    ::testing::Values(
        // Under other names and ids, also more than once and between others.
        ShareCase{"Copies",
                  {{"a.png", PIC_A},
                   {"b.png", PIC_B},
                   {"c.png", PIC_A},
                   {"d.png", PIC_A},
                   {"e.png", PIC_B},
                   {"f.png", Picture(2, 2, GREEN)}},
                  {"A", "B", "A", "A", "B", "F"}},
        ShareCase{"NothingAlike", {{"a.png", PIC_A}, {"b.png", PIC_B}}, {"A", "B"}},
        // Colours alike in their top six bits are stored alike.
        ShareCase{
            "LowBitsOfColours",
            {{"a.png", Picture(8, 4, Rgba{8, 20, 28})}, {"b.png", Picture(8, 4, Rgba{11, 23, 31})}},
            {"X", "X"}},
        // The second key colour above the visible run is in neither record's columns, and comes
        // second in both palettes.
        ShareCase{"KeyColoursOutsideTheRuns",
                  {{"a.png", dotIn(2, 0)}, {"b.png", dotIn(1, 0)}},
                  {"X", "X"}},
        // The same visible pixel, but another width, or the key colours in another order in the
        // palette: the records differ.
        ShareCase{"AWiderMargin", {{"a.png", dotIn(2, 0)}, {"b.png", dotIn(2, 0, 4)}}, {"A", "B"}},
        ShareCase{"KeyColoursInAnotherOrder",
                  {{"a.png", dotIn(2, 0)}, {"b.png", dotIn(0, 0)}},
                  {"A", "B"}}),
    [](const auto& p) { return p.param.name; });

// Sharing only takes records away, so images whose records would pass the last position a head
// can hold fit with --share when they repeat.
TEST_F(Pixbake, SharedRecordsStayWithinThePositionLimit) {
  // About 24 KB each: the third record would start past byte 48000, the fourth past 65535.
  Picture rich(120, 120, KEY);
  for (std::size_t i = 0; i < rich.pixels.size(); ++i) {
    const int c = static_cast<int>(i * 7 % 2048);
    rich.pixels[i] = Rgba{static_cast<std::uint8_t>(4 * (c % 64)),
                          static_cast<std::uint8_t>(4 * (c / 64) + 16), 0};
  }
  tiles("gfx 1 r1.png\ngfx 2 r2.png\ngfx 3 r3.png\ngfx 4 r4.png\n");
  for (const char* name : {"r1.png", "r2.png", "r3.png", "r4.png"}) image(name, rich);
  oldOutputs();
  Result r = run();
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find("Error: sprite data passes 65535 bytes at ")) << r.out;
  EXPECT_EQ("old archive", read(ARCHIVE));

  r = run({"--share"});
  EXPECT_EQ(0, r.status) << r.out;
  const std::string data = work("data");
  const SpriteGeometry full = geometryFor(rich);
  Sprite s;
  ASSERT_NO_THROW(s = decodeSprite(data, 0, &full));
  EXPECT_GT(s.size, 22000u);
  EXPECT_EQ(s.size, data.size());
  // Every image under its own id, at position 0.
  const std::string head = work("head");
  ASSERT_EQ(12u, head.size());
  std::string ids;
  for (std::size_t e = 0; e < head.size(); e += 3) {
    ids += head[e];
    EXPECT_EQ(hex(bytes("00 00")), hex(head.substr(e + 1, 2)));
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(hex(bytes("01 02 03 04")), hex(ids));
  EXPECT_NE(std::string::npos, r.out.find("Shared 3 identical records, saved " +
                                          std::to_string(3 * s.size) + " bytes\n"))
      << r.out;
}

// ---------------------------------------------------------------------------------------------
// Round trips

// Every record of the archive read back, at the position its head entry gives, and compared with
// its source: pictures beyond the fields' limits, key colours inside runs, and enough colours
// that positions need both of their bytes.
TEST_F(Pixbake, EveryRecordReadsBackAsItsImage) {
  std::mt19937 random(5);
  auto colour = [&random] {
    return Rgba{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                static_cast<std::uint8_t>(random())};
  };
  std::vector<std::pair<std::string, Picture>> pictures;

  Picture noise(40, 30, KEY);
  for (Rgba& c : noise.pixels) c = random() % 3 == 0 ? Rgba{240, 12, 250} : colour();
  pictures.emplace_back("noise.png", noise);

  Picture wide(256, 128, KEY);                              // width and height written 0
  for (int y = 40; y < 46; ++y) wide.at(10, y) = RED;       // start row 40 written 8
  for (int y = 5; y < 105; ++y) wide.at(20, y) = colour();  // run of 100 written 36
  for (int y = 0; y < 128; ++y) wide.at(100, y) = BLUE;     // run of 128 written 0
  wide.at(200, 127) = GREEN;                                // last column 200 written 8
  pictures.emplace_back("wide.png", wide);

  Picture right(200, 20, KEY);  // first column 70 written 6
  for (int x = 70; x <= 130; x += 3) right.at(x, x % 20) = colour();
  pictures.emplace_back("right.png", right);

  Picture single(9, 7, KEY);  // one column, a key pixel inside its run
  single.at(4, 1) = RED;
  single.at(4, 5) = Rgba{3, 250, 1};
  pictures.emplace_back("single.png", single);

  pictures.emplace_back("empty.png", Picture(5, 5, Rgba{239, 3, 255}));

  for (int n = 0; n < 2; ++n) {  // about 25000 bytes each
    Picture rich(128, 128, KEY);
    for (std::size_t i = 0; i < rich.pixels.size(); ++i) {
      const int c = static_cast<int>((i * 7 + static_cast<std::size_t>(n)) % 2048);
      rich.pixels[i] = Rgba{static_cast<std::uint8_t>(4 * (c % 64)),
                            static_cast<std::uint8_t>(4 * (c / 64) + 16), 0};
    }
    pictures.emplace_back("rich" + std::to_string(n) + ".png", rich);
  }

  std::string table;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    image(pictures[i].first, pictures[i].second);
    table += "gfx " + std::to_string(i + 1) + " " + pictures[i].first + "\n";
  }
  tiles(table);
  const Result r = run();
  ASSERT_EQ(0, r.status) << r.out;

  const std::string archive = read(ARCHIVE);
  const std::vector<std::string> names = listing();
  ASSERT_EQ(pictures.size(), static_cast<unsigned char>(archive[0]));
  const std::string data = archive.substr(1 + 3 * names.size());
  EXPECT_GT(data.size(), 50000u);
  std::size_t offset = 0;
  for (std::size_t e = 0; e < names.size(); ++e) {
    SCOPED_TRACE(names[e]);
    std::size_t i = 0;
    while (pictures[i].first != names[e]) ++i;
    const auto byte = [&](std::size_t k) {
      return static_cast<unsigned char>(archive[1 + 3 * e + k]);
    };
    EXPECT_EQ(i + 1, byte(0));
    EXPECT_EQ(offset, byte(1) + 256u * byte(2));

    const Picture& p = pictures[i].second;
    const SpriteGeometry full = geometryFor(p);
    Sprite s;
    ASSERT_NO_THROW(s = decodeSprite(data, offset, &full));
    EXPECT_EQ("", compare(s, p));
    offset += s.size;
  }
  EXPECT_EQ(data.size(), offset);
}

// The record's fields keep only their lowest bits. A picture whose values pass them is written
// all the same, byte for byte, and read back with its full values; the run warns that the game
// cannot decode it. Each case sits right on one limit or just past it.
struct FitCase {
  std::string name;
  Picture picture;
  bool fits;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class PixbakeFit : public Pixbake, public ::testing::WithParamInterface<FitCase> {};

// A picture of key colour with the pixels (x, y) for y from `top` to `bottom` visible.
Picture withRun(Picture p, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y) p.at(x, y) = RED;
  return p;
}

TEST_P(PixbakeFit, IsWrittenAndWarnedAboutWhenTheGameCannotReadIt) {
  const FitCase& c = GetParam();
  const std::string name = c.name + ".png";
  tiles("gfx 5 " + name + "\n");
  image(name, c.picture);
  const Result r = run();
  EXPECT_EQ(0, r.status);
  const std::string warning =
      "Warning: " + name + " does not fit the sprite format; the game cannot decode it\n";
  const std::size_t end = r.out.find('\n') + 1;
  EXPECT_EQ("Processing " + name + ":  ", r.out.substr(0, r.out.find(':') + 3));
  EXPECT_EQ(c.fits ? "" : warning, r.out.substr(end));

  const std::string archive = read(ARCHIVE);
  ASSERT_EQ(hex(bytes("01 05 00 00")), hex(archive.substr(0, 4)));
  const SpriteGeometry full = geometryFor(c.picture);
  Sprite s;
  ASSERT_NO_THROW(s = decodeSprite(archive, 4, &full));
  EXPECT_EQ("", compare(s, c.picture));
  EXPECT_EQ(archive.size(), 4 + s.size);
  if (c.fits) {
    // Read as written, the fields give the picture itself.
    ASSERT_NO_THROW(s = decodeSprite(archive, 4));
    EXPECT_EQ("", compare(s, c.picture));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PixbakeFit,
    ::testing::Values(
        FitCase{"Largest", withRun(Picture(255, 127, KEY), 63, 31, 93), true},
        FitCase{"Width256", withRun(Picture(256, 10, KEY), 0, 0, 0), false},
        FitCase{"Height128", withRun(Picture(10, 128, KEY), 0, 0, 0), false},
        FitCase{"Column63", withRun(Picture(70, 10, KEY), 63, 0, 0), true},
        FitCase{"Column64", withRun(Picture(70, 10, KEY), 64, 0, 0), false},
        FitCase{"StartRow31", withRun(Picture(4, 40, KEY), 1, 31, 31), true},
        FitCase{"StartRow32", withRun(Picture(4, 40, KEY), 1, 32, 32), false},
        FitCase{"Run63", withRun(Picture(4, 70, KEY), 1, 0, 62), true},
        FitCase{"Run64", withRun(Picture(4, 70, KEY), 1, 0, 63), false},
        // A column without a visible pixel between two with one is stored whole: its run is
        // the picture's height.
        FitCase{"GapIn63Rows", withRun(withRun(Picture(3, 63, KEY), 0, 0, 0), 2, 0, 0), true},
        FitCase{"GapIn64Rows", withRun(withRun(Picture(3, 64, KEY), 0, 0, 0), 2, 0, 0), false}),
    [](const auto& p) { return p.param.name; });

// Head positions have 16 bits: a record may start at 65535 at the latest. Every image of a case
// has one record size, so whatever the listing order, the record of image k starts at k * size.
struct LimitCase {
  std::string name;
  int images;
  Picture picture;
  std::string report;  // after "Processing <name>:  "
  int stop;            // the listed image the run stops at, or -1 for a complete run
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class PixbakeLimit : public Pixbake, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(PixbakeLimit, NoRecordStartsPastByte65535) {
  const LimitCase& c = GetParam();
  tiles("");
  for (int i = 0; i < c.images; ++i) image("s" + std::to_string(i) + ".png", c.picture);
  oldOutputs();
  const Result r = run();
  const std::vector<std::string> names = listing();
  std::vector<std::string> out;
  for (int i = 0; i < c.images && (c.stop < 0 || i <= c.stop); ++i) {
    out.push_back("Processing " + names[static_cast<std::size_t>(i)] + ":  " + c.report);
    // Records this large pass the fields' limits: written all the same, with a warning.
    out.push_back("Warning: " + names[static_cast<std::size_t>(i)] +
                  " does not fit the sprite format; the game cannot decode it");
    out.push_back("Warning: no id for " + names[static_cast<std::size_t>(i)]);
  }
  if (c.stop >= 0) {
    out.back() = "Error: sprite data passes 65535 bytes at " +
                 names[static_cast<std::size_t>(c.stop)] + "; split the images into more archives";
  }
  EXPECT_EQ(lines(out), r.out);
  if (c.stop < 0) {
    EXPECT_EQ(0, r.status);
    const std::string head = work("head");
    ASSERT_EQ(3u * c.images, head.size());
    const std::size_t last = head.size() - 3;
    EXPECT_EQ(65535, static_cast<unsigned char>(head[last + 1]) +
                         256 * static_cast<unsigned char>(head[last + 2]));
  } else {
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("old head", work("head"));
    EXPECT_EQ("old data", work("data"));
    EXPECT_EQ("old archive", read(ARCHIVE));
    EXPECT_EQ(std::vector<std::string>{}, leftovers());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PixbakeLimit,
    ::testing::Values(
        // 3855-byte records: the 18th starts at 17 x 3855 = 65535.
        LimitCase{"LastAt65535", 18, Picture(235, 120, RED),
                  "  0 -> 234   1 colors = 1 bits, total 3855 bytes", -1},
        // 2048-byte records: the 33rd would start at 65536; the 34th is never reached.
        LimitCase{"StopAt65536", 34, Picture(142, 104, RED),
                  "  0 -> 141   1 colors = 1 bits, total 2048 bytes", 32}),
    [](const auto& p) { return p.param.name; });

// SDL blends an image with an alpha channel over the converted surface, whose pixels start out
// as zero: what the record holds is the colour over black. A key colour with alpha 0 turns
// black and is drawn; the key colour itself decides transparency, alpha never does.
TEST_F(Pixbake, AlphaIsBlendedOverBlack) {
  tiles("gfx 1 alpha.png\n");
  image("alpha.png",
        Picture(4, 1,
                {Rgba{255, 0, 255, 0}, Rgba{10, 200, 30, 255}, Rgba{200, 100, 40, 128},
                 Rgba{255, 0, 255, 255}}),
        true);
  const Result r = run();
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("Processing alpha.png:    0 -> 2   4 colors = 2 bits, total 19 bytes\n", r.out);
  const Picture seen(4, 1, {Rgba{0, 0, 0}, Rgba{10, 200, 30}, Rgba{100, 50, 20}, KEY});
  const SpriteGeometry full = geometryFor(seen);
  Sprite s;
  ASSERT_NO_THROW(s = decodeSprite(work("data"), 0, &full));
  EXPECT_EQ("", compare(s, seen));
}

}  // namespace
