#include "pixbake/tiles.h"

#include "e2e.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace pixbake {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;

class TilesTest : public ::testing::Test {
 protected:
  void SetUp() override { resetTiles(); }
  void TearDown() override { resetTiles(); }

  static Entries table() {
    Entries out;
    for (const IDEntry& e : idEntries()) out.emplace_back(e.name, e.id);
    return out;
  }

  static Entries parsed(std::string_view text) {
    resetTiles();
    parseTilesText(text);
    return table();
  }

  // getIDEntry(name), with what it printed in `printed`.
  int lookup(std::string_view name) {
    ::testing::internal::CaptureStdout();
    const int id = getIDEntry(name);
    printed = ::testing::internal::GetCapturedStdout();
    return id;
  }

  std::string printed;
};

TEST(GetTokenTest, SplitsOnTheSixWhiteSpaceBytesOnly) {
  const std::string text = " \ttile\v 1\f\r\na.png\n";
  std::size_t cursor = 0;
  EXPECT_EQ("tile", getToken(text, cursor));
  EXPECT_EQ(text.find('1'), cursor);  // on the next token, past the white space
  EXPECT_EQ("1", getToken(text, cursor));
  EXPECT_EQ("a.png", getToken(text, cursor));
  EXPECT_EQ(text.size(), cursor);
  EXPECT_EQ("", getToken(text, cursor));
  EXPECT_EQ(text.size(), cursor);
  // Control bytes other than the six, and bytes from 128 up, belong to tokens.
  const std::string odd =
      "a\x01"
      "b\xA0"
      "c\x85 d";
  cursor = 0;
  EXPECT_EQ(
      "a\x01"
      "b\xA0"
      "c\x85",
      getToken(odd, cursor));
  EXPECT_EQ("d", getToken(odd, cursor));
  std::size_t past = 99;
  EXPECT_EQ("", getToken("gfx", past));
}

TEST(GetTokenTest, KeepsLongTokensWhole) {
  const std::string name(100000, 'x');
  std::size_t cursor = 0;
  EXPECT_EQ(name, getToken(" " + name + " y", cursor));
}

TEST_F(TilesTest, KeywordsTakeTheirOperandsByPosition) {
  struct Case {
    std::string text;
    Entries want;
  };
  const Case cases[] = {
      {"", {}},
      {" \t\r\n\v\f ", {}},
      {"tile 5 a.png x gfx 7 b.png", {{"a.png", 5}, {"b.png", 7}}},
      {"tile\n5\na.png\nx\ngfx\r\n7\tb.png\n", {{"a.png", 5}, {"b.png", 7}}},
      {"directory tiles tile 1 c.png y", {{"c.png", 1}}},
      {"directory tile 1 c.png y", {}},
      {"tile 1 a.png gfx 2 b.png", {{"a.png", 1}}},  // gfx is the tile's third operand
      {"gfx gfx gfx", {{"gfx", 0}}},
      {"Tile 1 a.png GFX 2 b.png DIRECTORY gfx 3 c.png", {{"c.png", 3}}},
      {"tiles 1 a.png gfxx 2 b.png xgfx 3 c.png", {}},
      {"gfx", {{"", 0}}},
      {"gfx 4", {{"", 4}}},
      {"tile 4 d.png", {{"d.png", 4}}},
      {"directory", {}},
      {"gfx 1 a.png\0gfx 2 b.png"s, {{"a.png", 1}}},
      {"\0gfx 1 a.png"s, {}},
      {"gfx 1 \xC3\xA4.png", {{"\xC3\xA4.png", 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, parsed(c.text)) << c.text;
}

TEST_F(TilesTest, IdsFollowAtoiAndStopAtTheIntRange) {
  struct Case {
    const char* token;
    int want;
  };
  const Case cases[] = {
      {"12abc", 12},
      {"abc", 0},
      {"-3", -3},
      {"+7", 7},
      {"007", 7},
      {"1-2", 1},
      {"-", 0},
      {"+", 0},
      {"+-1", 0},
      {"--1", 0},
      {"x5", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", INT_MAX},
      {"-2147483649", INT_MIN},
      {"99999999999999999999999999", INT_MAX},
      {"-99999999999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((Entries{{"n", c.want}}), parsed("gfx "s + c.token + " n")) << c.token;
  }
}

TEST_F(TilesTest, TextsAppendInOrder) {
  parseTilesText("gfx 1 a.png");
  addIDEntry("b.png", 2);
  parseTilesText("tile 3 c.png x");
  EXPECT_EQ((Entries{{"a.png", 1}, {"b.png", 2}, {"c.png", 3}}), table());
}

TEST_F(TilesTest, LookupTakesTheFirstExactName) {
  parseTilesText("gfx 4 wall.png tile 9 wall.png x gfx 5 floor.png gfx 0 zero.png");
  EXPECT_EQ(4, lookup("wall.png"));
  EXPECT_EQ(5, lookup("floor.png"));
  EXPECT_EQ(0, lookup("zero.png"));
  EXPECT_EQ("", printed);
  EXPECT_EQ(0, lookup("wall"));
  EXPECT_EQ("Warning: no id for wall\n", printed);
  EXPECT_EQ(0, lookup("WALL.PNG"));
  EXPECT_EQ("Warning: no id for WALL.PNG\n", printed);
  EXPECT_EQ(0, lookup("wall.png "));
  EXPECT_EQ("Warning: no id for wall.png \n", printed);
}

TEST_F(TilesTest, EmptyTableWarnsOnEveryLookup) {
  parseTilesText(" \n ");
  EXPECT_EQ(0, lookup("a.png"));
  EXPECT_EQ("Warning: no id for a.png\n", printed);
  EXPECT_EQ(0, lookup(""));
  EXPECT_EQ("Warning: no id for \n", printed);
}

TEST_F(TilesTest, EmptyNameIsAnOrdinaryEntry) {
  parseTilesText("gfx 6");
  EXPECT_EQ(6, lookup(""));
  EXPECT_EQ("", printed);
}

class TilesFileTest : public TilesTest {
 protected:
  std::string file(const std::string& text) {
    const fs::path p = dir_ / "tiles.txt";
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  e2e::TestDir tmp_;
  fs::path dir_ = tmp_.path();
};

TEST_F(TilesFileTest, ReadsTheWholeFile) {
  // Longer than one read, with the last entry at the very end and no line feed after it.
  const std::string filler(200000, ' ');
  ASSERT_TRUE(parseTiles(file("directory tiles\ntile 1 a.png x\n" + filler + "gfx 2 b.png")));
  EXPECT_EQ((Entries{{"a.png", 1}, {"b.png", 2}}), table());
}

TEST_F(TilesFileTest, NulByteEndsTheFile) {
  ASSERT_TRUE(parseTiles(file("gfx 1 a.png\n\0gfx 2 b.png\n"s)));
  EXPECT_EQ((Entries{{"a.png", 1}}), table());
}

TEST_F(TilesFileTest, UnreadableFileAddsNothing) {
  addIDEntry("kept.png", 3);
  EXPECT_FALSE(parseTiles((dir_ / "missing.txt").string()));
  EXPECT_FALSE(parseTiles(dir_.string()));  // opens, but does not read
  EXPECT_EQ((Entries{{"kept.png", 3}}), table());
}

}  // namespace
}  // namespace pixbake
