// The game's sprite loader (spritearchive.jar) against the sprite decoder: pixbake packs PNG
// files the test writes, the decoder reads the archive as the format says, and the loader, run
// on the JDK by tests/SpriteArchiveDump.java, must give every sprite's geometry and every pixel
// alike. Damaged archives, cut or made by hand, must give an IOException and nothing else.
#include "e2e.h"
#include "png_writer.h"
#include "sprite_decoder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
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
  Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

const Rgba KEY{255, 0, 255};

std::string bytes(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 3) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

// A 3 x 2 picture's record, as pixbake writes it (17 bytes, the last bit of it padding).
const std::string RECORD = bytes("32 20 f8 07 fe 1f 00 80 1f 00 80 3f 10 80 90 21 18");

// An 8-bit channel as the game widens a stored 6-bit one: its top bits repeated below.
int widen(int v) { return v << 2 | v >> 4; }

bool transparent(const Rgb6& c) { return isKeyColour(c.r << 2, c.g << 2, c.b << 2); }

// What SpriteArchiveDump prints for `archive`, read with the sprite decoder: the ids in order,
// each trimmed to its stored columns and to the rows of the runs of the columns that show a
// pixel (of all runs when none does).
std::string expectedDump(const std::string& path, const std::string& archive) {
  const std::size_t count = static_cast<unsigned char>(archive.at(0));
  std::map<int, std::size_t> starts;
  for (std::size_t e = 0; e < count; ++e) {
    const auto byte = [&](std::size_t k) {
      return static_cast<std::size_t>(static_cast<unsigned char>(archive.at(1 + 3 * e + k)));
    };
    starts.emplace(static_cast<int>(byte(0)), 1 + 3 * count + byte(1) + 256 * byte(2));
  }
  std::string out = path + ": " + std::to_string(count) + " sprites\n";
  for (const auto& [id, pos] : starts) {
    const Sprite s = decodeSprite(archive, pos);
    int top = s.height, bottom = 0, shownTop = s.height, shownBottom = 0;
    for (int x = s.firstColumn; x <= s.lastColumn; ++x) {
      const SpriteColumn& c = s.columns[static_cast<std::size_t>(x - s.firstColumn)];
      bool shown = false;
      for (int y = c.startRow; y < c.startRow + c.runLength; ++y) {
        shown = shown || !transparent(*storedPixel(s, x, y));
      }
      top = std::min(top, c.startRow);
      bottom = std::max(bottom, c.startRow + c.runLength);
      if (shown) {
        shownTop = std::min(shownTop, c.startRow);
        shownBottom = std::max(shownBottom, c.startRow + c.runLength);
      }
    }
    if (shownTop < shownBottom) top = shownTop, bottom = shownBottom;
    const int columns = s.lastColumn - s.firstColumn + 1;
    out += "sprite " + std::to_string(id) + " " + std::to_string(s.width) + "x" +
           std::to_string(s.height) + " at " + std::to_string(s.firstColumn) + "," +
           std::to_string(top) + ": " + std::to_string(columns) + "x" +
           std::to_string(bottom - top) + "\n";
    for (int y = top; y < bottom; ++y) {
      for (int x = s.firstColumn; x <= s.lastColumn; ++x) {
        const std::optional<Rgb6> c = storedPixel(s, x, y);
        char argb[10];
        std::snprintf(argb, sizeof argb, "%08x",
                      !c || transparent(*c)
                          ? 0u
                          : 0xFF000000u | static_cast<unsigned>(widen(c->r) << 16 |
                                                                widen(c->g) << 8 | widen(c->b)));
        out += (x == s.firstColumn ? "" : " ") + std::string(argb);
      }
      out += "\n";
    }
  }
  return out;
}

// A record made field by field, least significant bit first, for the damaged ones pixbake never
// writes.
class Fields {
 public:
  Fields& put(unsigned value, int bits) {
    for (int i = 0; i < bits; ++i, ++bit_) {
      if (bit_ % 8 == 0) bytes_ += '\0';
      if (value >> i & 1) bytes_.back() = static_cast<char>(bytes_.back() | 1 << (bit_ % 8));
    }
    return *this;
  }
  std::string bytes() const { return bytes_ + '\0'; }

 private:
  std::string bytes_;
  int bit_ = 0;
};

// A record of a `width` x `height` picture with three colours (W = 2; the third is the key colour),
// columns `first` to `last` each holding the run `start`, `run` of colour `index`.
std::string record(unsigned width, unsigned height, unsigned first, unsigned last, unsigned start,
                   unsigned run, unsigned index) {
  Fields f;
  f.put(2, 4).put(width, 8).put(height, 7).put(2, 2);
  f.put(63, 6).put(0, 6).put(0, 6);   // red
  f.put(0, 6).put(0, 6).put(63, 6);   // blue
  f.put(63, 6).put(0, 6).put(63, 6);  // the key colour
  f.put(first, 6).put(last, 6);
  for (unsigned x = first; x <= last; ++x) {
    f.put(start, 5).put(run, 6);
    for (unsigned y = 0; y < run; ++y) f.put(index, 2);
  }
  return f.bytes();
}

// An archive of one sprite with id 7 at position 0.
std::string single(const std::string& rec) { return bytes("01 07 00 00") + rec; }

class SpriteLoader : public e2e::DirTest {
 protected:
  // Runs the loader on `archives` (paths relative to the test's directory).
  Result dump(const std::vector<std::string>& archives) const {
    std::vector<std::string> args = {"-Djava.awt.headless=true", "-cp", CLASS_PATH, DUMP_SOURCE};
    args.insert(args.end(), archives.begin(), archives.end());
    Result r = e2e::runIn(dir(), JAVA_PATH, args);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(0, r.status) << r.err;
    return r;
  }

  // Packs `pictures` with pixbake, given `args`, each under its id, and returns the archive.
  std::string pack(const std::vector<std::pair<int, Picture>>& pictures,
                   const std::vector<std::string>& args = {}) const {
    fs::create_directories(at("game/tools/pixbake"));
    fs::create_directories(at("game/images"));
    fs::create_directories(at("Zubrin/res"));
    std::string tiles;
    for (const auto& [id, p] : pictures) {
      const std::string name = "s" + std::to_string(id) + ".png";
      EXPECT_TRUE(writePng(at("game/images/" + name).string(), p.width, p.height, p.pixels));
      tiles += "gfx " + std::to_string(id) + " " + name + "\n";
    }
    write("vivevoziv/tiles.txt", tiles);
    ::unsetenv("DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    const Result r = e2e::runIn(at("game/tools/pixbake"), PIXBAKE_PATH, args);
    EXPECT_EQ(0, r.status) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("Warning")) << r.out;
    return read("Zubrin/res/grr");
  }
};

TEST_F(SpriteLoader, ReadsEverySpriteAsTheDecoderDoes) {
  // The format's most colours: 64 x 32 pixels, every one its own colour, none of them the key.
  Picture colours(64, 32, KEY);
  for (int i = 0; i < 2048; ++i) {
    colours.pixels[static_cast<std::size_t>(i)] =
        Rgba{static_cast<std::uint8_t>(4 * (i % 64) + 3), static_cast<std::uint8_t>(4 * (i / 64)),
             static_cast<std::uint8_t>(255 - i % 7)};
  }
  // The largest picture the format holds, its visible pixels reaching every field's limit: the
  // last column 63, start rows up to 31 and runs of up to 63 rows, key colours inside runs.
  Picture largest(255, 127, KEY);
  for (int x = 0; x < 64; ++x) {
    const int top = x == 63 ? 31 : x * 7 % 32;
    const int run = x == 63 ? 63 : 1 + x * 13 % 63;
    for (int y = top; y < top + run; ++y) {
      const bool edge = y == top || y == top + run - 1;
      largest.at(x, y) = !edge && (x + y) % 5 == 0 ? Rgba{240, 12, 250}
                                                   : Rgba{static_cast<std::uint8_t>(x * 4),
                                                          static_cast<std::uint8_t>(y * 2),
                                                          static_cast<std::uint8_t>(x * y % 256)};
    }
  }
  // Trimmed to columns 5 to 9 and rows 7 to 12; column 7, without a visible pixel, is stored
  // whole and still only the visible columns' rows count.
  Picture trimmed(20, 30, KEY);
  for (int y = 9; y <= 12; ++y) trimmed.at(5, y) = Rgba{0, 0, 0};
  trimmed.at(5, 10) = KEY;
  for (int y = 7; y <= 10; ++y) trimmed.at(6, y) = Rgba{255, 255, 255};
  trimmed.at(8, 8) = Rgba{100, 150, 200};
  for (int y = 11; y <= 12; ++y) trimmed.at(9, y) = Rgba{236, 16, 236};  // just not the key

  const std::string archive =
      pack({{1, colours}, {2, Picture(5, 4, Rgba{240, 3, 250})}, {3, largest}, {4, trimmed}});
  write("grr", archive);
  const Result r = dump({"grr"});
  EXPECT_EQ(expectedDump("grr", archive), r.out);
  // The geometry of the hand-made pictures, as their pixels give it.
  for (const char* line : {"sprite 1 64x32 at 0,0: 64x32\n", "sprite 2 5x4 at 0,0: 1x4\n",
                           "sprite 3 255x127 at 0,0: 64x94\n", "sprite 4 20x30 at 5,7: 5x6\n"}) {
    EXPECT_NE(std::string::npos, r.out.find(line)) << line;
  }
  // Rows 9 and 11 of the trimmed picture: black, white, the stored empty column, and the colour
  // just beside the key range, each channel widened from its 6 bits.
  EXPECT_NE(std::string::npos, r.out.find("\nff000000 ffffffff 00000000 00000000 00000000\n"));
  EXPECT_NE(std::string::npos, r.out.find("\nff000000 00000000 00000000 00000000 ffef10ef\n"));
}

// With --share, several head entries point at one record: the loader gives each id its sprite.
TEST_F(SpriteLoader, ReadsSharedRecordsUnderEveryId) {
  Picture frame(6, 5, KEY);
  for (int y = 1; y <= 3; ++y) frame.at(2, y) = Rgba{200, 40, 0};
  frame.at(3, 2) = Rgba{0, 0, 0};
  Picture other = frame;
  other.at(4, 4) = Rgba{255, 255, 255};

  const std::string archive =
      pack({{1, frame}, {2, other}, {3, frame}, {4, frame}, {5, other}}, {"--share"});
  // Two records for five entries.
  std::map<int, int> position;
  for (std::size_t e = 0; e < 5; ++e) {
    position[archive.at(1 + 3 * e)] = static_cast<unsigned char>(archive.at(2 + 3 * e)) +
                                      256 * static_cast<unsigned char>(archive.at(3 + 3 * e));
  }
  EXPECT_EQ(position[1], position[3]);
  EXPECT_EQ(position[1], position[4]);
  EXPECT_EQ(position[2], position[5]);
  EXPECT_NE(position[1], position[2]);
  const std::size_t dataStart = 1 + 3 * 5;
  EXPECT_EQ(archive.size(),
            dataStart + decodeSprite(archive, dataStart).size +
                decodeSprite(archive, dataStart + std::max(position[1], position[2])).size);

  write("grr", archive);
  const Result r = dump({"grr"});
  EXPECT_EQ(expectedDump("grr", archive), r.out);
  for (const char* line :
       {"sprite 1 6x5 at 2,1: 2x3\n", "sprite 3 6x5 at 2,1: 2x3\n", "sprite 4 6x5 at 2,1: 2x3\n",
        "sprite 2 6x5 at 2,1: 3x4\n", "sprite 5 6x5 at 2,1: 3x4\n"}) {
    EXPECT_NE(std::string::npos, r.out.find(line)) << line;
  }
}

struct DamageCase {
  std::string name;
  std::string archive;
  bool damaged;
};

TEST_F(SpriteLoader, DamagedArchivesGiveIOException) {
  const std::string whole = single(RECORD);
  const std::string made = record(4, 3, 1, 2, 1, 2, 1);  // 117 bits
  const std::vector<DamageCase> cases = {
      // Controls: the archives the damaged ones are made from, read whole.
      {"Whole", whole, false},
      {"Made", single(made), false},
      {"NoImages", bytes("00"), false},
      // Cut short.
      {"Empty", "", true},
      {"HeadCut", bytes("02 07 00 00 08"), true},
      {"RecordCutInItsLastByte", whole.substr(0, whole.size() - 1), true},
      {"RecordCutInItsColumns", whole.substr(0, 14), true},
      {"RecordCutInItsPalette", whole.substr(0, 6), true},
      {"RecordMissing", bytes("01 07 00 00"), true},
      // A record short of its last byte, which the next record's first byte (0x42) would
      // complete with a run of 2 and indices within the palette.
      {"RecordRunsIntoTheNext", bytes("02 07 00 00 08 0e 00") + made.substr(0, 14) + made, true},
      // The head pointing past the data.
      {"RecordPastTheEnd", bytes("01 07 11 00") + RECORD, true},
      {"SecondRecordPastTheEnd", bytes("02 07 00 00 08 00 01") + RECORD, true},
      // Fields no picture has.
      {"IndexWidthZero", single(bytes("00 00 00 00 00 00 00 00")), true},
      {"IndexWidthTwelve", single(std::string(40, '\x0c')), true},
      {"WidthZero", single(record(0, 3, 1, 2, 1, 2, 1)), true},
      {"HeightZero", single(record(4, 0, 1, 2, 1, 2, 1)), true},
      {"LastColumnOutside", single(record(4, 3, 1, 4, 1, 2, 1)), true},
      {"FirstAfterLast", single(record(4, 3, 2, 1, 1, 2, 1)), true},
      {"RunPastTheBottom", single(record(4, 3, 1, 2, 2, 2, 1)), true},
      {"EmptyRun", single(record(4, 3, 1, 2, 1, 0, 1)), true},
      {"IndexOutsideThePalette", single(record(4, 3, 1, 2, 1, 2, 3)), true},
      {"Garbage", single("not a sprite at all, just some text"), true},
  };
  std::vector<std::string> paths;
  for (const DamageCase& c : cases) {
    write(c.name, c.archive);
    paths.push_back(c.name);
  }
  const Result r = dump(paths);
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool reported = r.out.find(c.name + ": IOException\n") != std::string::npos;
    EXPECT_EQ(c.damaged, reported) << r.out;
  }
  // The controls read back as the decoder reads them.
  for (const char* control : {"Whole", "Made", "NoImages"}) {
    SCOPED_TRACE(control);
    const std::string archive = read(control);
    const std::string expected = expectedDump(control, archive);
    EXPECT_NE(std::string::npos, r.out.find(expected)) << r.out;
  }
}

}  // namespace
