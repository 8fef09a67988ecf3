// pixview as an artist runs it: pixbake packs PNG files the test writes in the tree it expects,
// then pixview, from the same working directory, lists the archive and draws it. Its pictures
// are read back and compared pixel for pixel with the source images as the game shows them.
// Hand-made archives give what pixbake does not write: shared records and damage.
//
//   <dir>/game/tools/pixbake/   working directory of both programs
//   <dir>/game/images/          ../../images
//   <dir>/vivevoziv/tiles.txt   ../../../vivevoziv/tiles.txt
//   <dir>/Zubrin/res/grr        ../../../Zubrin/res/grr
#include "e2e.h"
#include "png_reader.h"
#include "png_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

using e2e::Result;

const Rgba KEY{255, 0, 255};
const Rgba RED{255, 0, 0};
const Rgba GREEN{0, 255, 0};
const Rgba BLUE{0, 0, 255};

Picture picture(int width, int height, std::vector<Rgba> pixels) {
  return Picture{width, height, std::move(pixels)};
}
Picture filled(int width, int height, Rgba fill) {
  return picture(width, height, std::vector<Rgba>(static_cast<std::size_t>(width) * height, fill));
}

// The encoder's worked examples: their records are 17 and 22 bytes.
const Picture PIC_A = picture(3, 2, {KEY, RED, KEY, KEY, GREEN, BLUE});
const Picture PIC_B = filled(8, 4, Rgba{10, 20, 30});

// Transparent margins, a key colour inside a run, colours whose lowest bits pixbake drops, and a
// column without a visible pixel between visible ones.
Picture detailed() {
  Picture p = filled(6, 5, KEY);
  p.at(1, 1) = Rgba{201, 102, 3};
  p.at(1, 2) = Rgba{253, 2, 252};  // a key colour, transparent in the game
  p.at(1, 3) = Rgba{17, 130, 255};
  p.at(3, 0) = Rgba{64, 65, 66};
  p.at(3, 4) = Rgba{255, 255, 255};
  return p;
}

std::string bytes(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 3) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

const std::string RECORD_A = bytes("32 20 f8 07 fe 1f 00 80 1f 00 80 3f 10 80 90 21 18");

bool isKey(const Rgba& c) { return c.r > 235 && c.g <= 15 && c.b > 235; }

// A channel as the game shows it: 6 bits kept, widened again with its top bits repeated.
std::uint8_t shown(std::uint8_t v) {
  const int six = v >> 2;
  return static_cast<std::uint8_t>(six << 2 | six >> 4);
}

// Where `got` (read back from pixview's PNG, enlarged `scale` times) differs from `source` as the
// game shows it, or "": key colours transparent, every other pixel its colour at 6 bits, opaque.
std::string compare(const Picture& source, const Picture& got, int scale) {
  if (got.width != source.width * scale || got.height != source.height * scale) {
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height);
  }
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      const Rgba& s = source.at(x / scale, y / scale);
      const Rgba& g = got.at(x, y);
      const bool same =
          isKey(s) ? g.a == 0
                   : g.a == 255 && g.r == shown(s.r) && g.g == shown(s.g) && g.b == shown(s.b);
      if (!same) return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
    }
  }
  return "";
}

const std::string HEADER = "  id  position  size     columns  colours  bits  bytes";
const std::string USAGE = "usage: pixview [ARCHIVE] [--sheet FILE.png] [--each DIR] [--scale N]";

std::string lines(const std::vector<std::string>& ls) {
  std::string text;
  for (const std::string& l : ls) text += l + "\n";
  return text;
}

class Pixview : public e2e::DirTest {
 protected:
  static constexpr const char* WORK = "game/tools/pixbake";
  static constexpr const char* ARCHIVE = "Zubrin/res/grr";

  void SetUp() override {
    DirTest::SetUp();
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("DISPLAY");
    fs::create_directories(at(WORK));
    fs::create_directories(at("game/images"));
    fs::create_directories(at("Zubrin/res"));
  }

  // Packs `images` (name, id, picture) with pixbake and returns the ids in head order.
  std::vector<int> pack(const std::vector<std::tuple<std::string, int, Picture>>& images) const {
    std::string tiles;
    for (const auto& [name, id, p] : images) {
      EXPECT_TRUE(writePng(at("game/images/" + name).string(), p.width, p.height, p.pixels));
      tiles += "gfx " + std::to_string(id) + " " + name + "\n";
    }
    write("vivevoziv/tiles.txt", tiles);
    const Result r = e2e::runIn(at(WORK), PIXBAKE_PATH, {});
    EXPECT_EQ(0, r.status) << r.out;
    const std::string archive = read(ARCHIVE);
    std::vector<int> ids;
    for (std::size_t e = 0; e < static_cast<unsigned char>(archive.at(0)); ++e) {
      ids.push_back(static_cast<unsigned char>(archive.at(1 + 3 * e)));
    }
    return ids;
  }

  Result view(const std::vector<std::string>& args) const {
    Result r = e2e::runIn(at(WORK), PIXVIEW_PATH, args);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(0, r.signal);
    EXPECT_EQ("", r.err);
    return r;
  }

  Picture png(const std::string& rel) const {
    Picture p;
    const std::string why = readPng(at(rel).string(), p);
    EXPECT_EQ("", why) << rel;
    return p;
  }
};

// ---------------------------------------------------------------------------------------------
// The listing

TEST_F(Pixview, ListsPixbakesArchiveByDefault) {
  const std::vector<int> ids = pack({{"a.png", 3, PIC_A}, {"b.png", 7, PIC_B}});
  const Result r = view({});
  EXPECT_EQ(0, r.status);
  const std::string a0 = "   3         0  3x2      1-2            4     2     17";
  const std::string b0 = "   7         0  8x4      0-7            1     1     22";
  const std::string a17 = "   3        22  3x2      1-2            4     2     17";
  const std::string b17 = "   7        17  8x4      0-7            1     1     22";
  const std::string last = "2 sprites, 2 records, 46 bytes";
  EXPECT_EQ(ids.front() == 3 ? lines({HEADER, a0, b17, last}) : lines({HEADER, b0, a17, last}),
            r.out);
}

TEST_F(Pixview, NotesSharedRecordsRepeatedIdsAndRecordsTheGameCannotRead) {
  // Ids 3 and 9 share the first record; id 3 comes again with a record of a 256-pixel wide
  // picture, which pixbake writes with its warning and the game refuses.
  const std::string wide = bytes("01 40 00") + std::string(8, '\0');
  write("grr", bytes("03 03 00 00 09 00 00 03 11 00") + RECORD_A + wide);
  const Result r = view({"../../../grr", "--each", "out"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(lines({HEADER, "   3         0  3x2      1-2            4     2     17",
                   "   9         0  3x2      1-2            4     2     17  same record as id 3",
                   "   3        17  0x4      -              -     1     11  id 3 again: the game "
                   "shows only the first; the game cannot read it: width is 0",
                   "3 sprites, 2 records, 38 bytes", "Wrote 2 pictures into out"}),
            r.out);
  // The later entry of an id is numbered; a record the game cannot read has no picture.
  EXPECT_EQ((std::vector<std::string>{"3.png", "9.png"}), [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(at(fs::path(WORK) / "out"))) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }());
}

TEST_F(Pixview, AnArchiveWithoutSpritesIsListedEmpty) {
  write("empty", std::string(1, '\0'));
  const Result r = view({"../../../empty"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(lines({HEADER, "0 sprites, 0 records, 1 byte"}), r.out);
}

// ---------------------------------------------------------------------------------------------
// Pictures

TEST_F(Pixview, EachSpriteIsItsSourceImageAsTheGameShowsIt) {
  pack({{"a.png", 3, PIC_A}, {"b.png", 7, PIC_B}, {"d.png", 12, detailed()}});
  const Result r = view({"--each", "sprites"});
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos, r.out.find("\nWrote 3 pictures into sprites\n")) << r.out;
  const std::string dir = std::string(WORK) + "/sprites/";
  EXPECT_EQ("", compare(PIC_A, png(dir + "3.png"), 1));
  EXPECT_EQ("", compare(PIC_B, png(dir + "7.png"), 1));
  EXPECT_EQ("", compare(detailed(), png(dir + "12.png"), 1));
}

TEST_F(Pixview, ScaleEnlargesEveryPixel) {
  pack({{"d.png", 12, detailed()}});
  EXPECT_EQ(0, view({"--scale", "3", "--each", "big"}).status);
  EXPECT_EQ("", compare(detailed(), png(std::string(WORK) + "/big/12.png"), 3));
}

TEST_F(Pixview, RepeatedIdsGetNumberedFiles) {
  const std::vector<int> ids = pack({{"a.png", 5, PIC_A}, {"b.png", 5, PIC_B}});
  ASSERT_EQ(2u, ids.size());
  EXPECT_EQ(0, view({"--each", "."}).status);
  // The first entry in the head keeps the plain name.
  const bool aFirst = png(std::string(WORK) + "/5.png").width == 3;
  EXPECT_EQ("", compare(aFirst ? PIC_A : PIC_B, png(std::string(WORK) + "/5.png"), 1));
  EXPECT_EQ("", compare(aFirst ? PIC_B : PIC_A, png(std::string(WORK) + "/5-2.png"), 1));
}

TEST_F(Pixview, TheSheetShowsEverySpriteOnACheckerboardWithItsId) {
  const std::vector<int> ids = pack({{"a.png", 3, PIC_A}, {"b.png", 7, PIC_B}});
  const Result r = view({"--sheet", "sheet.png"});
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos, r.out.find("\nWrote sheet.png (56x38 pixels)\n")) << r.out;
  // Scale 2: cells 16 wide (the wider sprite), 8 + 4 + 10 high, 8 pixels apart; one row.
  const Picture sheet = png(std::string(WORK) + "/sheet.png");
  ASSERT_EQ(56, sheet.width);
  ASSERT_EQ(38, sheet.height);
  const int ax = ids.front() == 3 ? 8 : 32;
  const int bx = ids.front() == 3 ? 32 : 8;
  const auto same = [](const Rgba& a, const Rgba& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  };
  const Rgba background{48, 48, 48}, light{204, 204, 204}, ink{255, 255, 255};
  EXPECT_TRUE(same(background, sheet.at(0, 0)));
  EXPECT_TRUE(same(light, sheet.at(ax, 8)));           // (0, 0) of PIC_A is transparent
  EXPECT_TRUE(same(RED, sheet.at(ax + 2, 8)));         // (1, 0) is red, two by two
  EXPECT_TRUE(same(RED, sheet.at(ax + 3, 9)));         //
  EXPECT_TRUE(same(BLUE, sheet.at(ax + 5, 11)));       // (2, 1)
  EXPECT_TRUE(same(background, sheet.at(ax + 6, 8)));  // right of the 3 x 2 picture
  EXPECT_TRUE(same(Rgba{8, 20, 28}, sheet.at(bx + 15, 15)));
  // The labels under the cells: "3" and "7" both begin with a full top row of ink.
  EXPECT_TRUE(same(ink, sheet.at(ax, 8 + 8 + 4)));
  EXPECT_TRUE(same(ink, sheet.at(bx + 5, 8 + 8 + 4)));
  EXPECT_TRUE(same(background, sheet.at(bx + 6, 8 + 8 + 4)));
}

// ---------------------------------------------------------------------------------------------
// Refusals

struct BadLineCase {
  std::string name;
  std::vector<std::string> args;
  std::string message;
};

using e2e::PrintTo;
class PixviewBadLine : public e2e::DirParamTest<BadLineCase> {};

TEST_P(PixviewBadLine, PrintsWhyAndTheUsage) {
  const Result r = e2e::runIn(dir(), PIXVIEW_PATH, GetParam().args);
  EXPECT_EQ(2, r.status);
  EXPECT_EQ(lines({GetParam().message, USAGE}), r.out);
  EXPECT_EQ((std::vector<std::string>{}), entries());
}

INSTANTIATE_TEST_SUITE_P(
    Pixview, PixviewBadLine,
    ::testing::Values(
        BadLineCase{"UnknownOption", {"--list"}, "Error: unknown option '--list'"},
        BadLineCase{"SheetWithoutFile", {"grr", "--sheet"}, "Error: --sheet needs a file name"},
        BadLineCase{"EachWithEmptyName", {"--each", ""}, "Error: --each needs a directory"},
        BadLineCase{"ScaleWithout", {"--scale"}, "Error: --scale needs a number"},
        BadLineCase{"ScaleZero",
                    {"--scale", "0"},
                    "Error: --scale must be a whole number from 1 to 16, not '0'"},
        BadLineCase{"ScaleTooLarge",
                    {"--scale", "17"},
                    "Error: --scale must be a whole number from 1 to 16, not '17'"},
        BadLineCase{"ScaleNotANumber",
                    {"--scale", "2x"},
                    "Error: --scale must be a whole number from 1 to 16, not '2x'"},
        BadLineCase{"TwoArchives", {"a", "b"}, "Error: more than one archive: 'a' and 'b'"},
        BadLineCase{
            "SheetTwice", {"--sheet", "a.png", "--sheet", "b.png"}, "Error: --sheet given twice"}),
    e2e::caseName<BadLineCase>);

TEST_F(Pixview, HelpPrintsTheUsage) {
  const Result r = view({"--help"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(lines({USAGE}), r.out);
}

struct FailureCase {
  std::string name;
  std::string archive;  // written to grr; empty: none
  std::vector<std::string> args;
  std::string message;
};

class PixviewFailure : public e2e::DirParamTest<FailureCase> {};

// Nothing is written: the sheet that was there stays as it was, no pictures appear.
TEST_P(PixviewFailure, PrintsOneLineAndWritesNothing) {
  const FailureCase& c = GetParam();
  if (!c.archive.empty()) write("grr", c.archive == "EMPTY" ? "" : c.archive);
  fs::create_directory(at("folder"));
  write("sheet.png", "old sheet");
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--sheet", "sheet.png", "--each", "pictures"});
  const Result r = e2e::runIn(dir(), PIXVIEW_PATH, args);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(c.message + "\n", r.out);
  EXPECT_EQ("old sheet", read("sheet.png"));
  EXPECT_FALSE(exists("pictures"));
}

INSTANTIATE_TEST_SUITE_P(
    Pixview, PixviewFailure,
    ::testing::Values(
        FailureCase{"NoArchive", "", {}, "Error: cannot open ../../../Zubrin/res/grr"},
        FailureCase{"MissingArchive", "", {"grr"}, "Error: cannot open grr"},
        FailureCase{"ArchiveIsADirectory", "", {"folder"}, "Error: cannot open folder"},
        FailureCase{"Empty", "EMPTY", {"grr"}, "Error: grr is damaged: it is empty"},
        FailureCase{"CutHead",
                    bytes("05 0c 00 00 02"),
                    {"grr"},
                    "Error: grr is damaged: it ends inside its head (5 entries need 16 bytes, it "
                    "has 5)"},
        FailureCase{"PositionPastTheData",
                    bytes("02 0c 00 00 02 40 00") + RECORD_A,
                    {"grr"},
                    "Error: grr is damaged: sprite 2 (entry 2) starts at 64, past the end of the "
                    "data (17 bytes)"},
        FailureCase{"CutRecord",
                    bytes("01 0c 00 00") + RECORD_A.substr(0, 12),
                    {"grr"},
                    "Error: grr is damaged: sprite 12 (entry 1): the record is cut short"},
        FailureCase{"IndexWidthZero",
                    bytes("01 0c 00 00 00 00 00 00"),
                    {"grr"},
                    "Error: grr is damaged: sprite 12 (entry 1): index width 0 is outside 1 to "
                    "11"}),
    e2e::caseName<FailureCase>);

TEST_F(Pixview, NoOutputMayBeTheArchive) {
  const std::string archive = bytes("01 03 00 00") + RECORD_A;
  write("grr", archive);
  write("3.png", archive);
  ASSERT_EQ(0, ::symlink("grr", at("link.png").c_str()));
  const Result sheet = e2e::runIn(dir(), PIXVIEW_PATH, {"grr", "--sheet", "link.png"});
  EXPECT_EQ(1, sheet.status);
  EXPECT_EQ("Error: refusing to overwrite the archive grr with link.png\n", sheet.out);
  // One of --each's pictures would be the archive itself.
  const Result each = e2e::runIn(dir(), PIXVIEW_PATH, {"3.png", "--each", "."});
  EXPECT_EQ(1, each.status);
  EXPECT_EQ("Error: refusing to overwrite the archive 3.png with ./3.png\n", each.out);
  EXPECT_EQ(archive, read("grr"));
  EXPECT_EQ(archive, read("3.png"));
}

TEST_F(Pixview, AnEachDirectoryThatIsAFileIsRefused) {
  write("grr", bytes("01 03 00 00") + RECORD_A);
  write("pictures", "a file");
  const Result r = e2e::runIn(dir(), PIXVIEW_PATH, {"grr", "--each", "pictures"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("Error: pictures is not a directory\n", r.out);
  EXPECT_EQ("a file", read("pictures"));
}

TEST_F(Pixview, AnUnwritableSheetFailsAfterTheListing) {
  write("grr", bytes("01 03 00 00") + RECORD_A);
  const Result r = e2e::runIn(dir(), PIXVIEW_PATH, {"grr", "--sheet", "missing/sheet.png"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(lines({HEADER, "   3         0  3x2      1-2            4     2     17",
                   "1 sprite, 1 record, 21 bytes", "Error: cannot write missing/sheet.png"}),
            r.out);
  EXPECT_FALSE(exists("missing"));
}

TEST_F(Pixview, ASheetTooLargeToDrawIsRefusedBeforeTheListing) {
  // 255 entries sharing one record of the largest picture the game reads: 255 x 127, one column.
  std::string archive(1, static_cast<char>(255));
  for (int e = 0; e < 255; ++e) archive += bytes("01 00 00");
  // W 1, width 255, height 127, one colour (0, 0, 0), column 0 alone: row 0, 63 rows.
  archive += bytes("f1 ff 07 00 00 00 80 1f 00 00 00 00 00 00 00 00");
  write("big", archive);
  const Result r = e2e::runIn(dir(), PIXVIEW_PATH, {"big", "--scale", "16", "--sheet", "s.png"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("Error: the sheet would be 49064x45196 pixels, too large; choose a smaller --scale\n",
            r.out);
  EXPECT_FALSE(exists("s.png"));
}

}  // namespace
