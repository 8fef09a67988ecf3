#include "pixbake/palette.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace pixbake {
namespace {

PalettePtr newPalette() { return PalettePtr(createPalette()); }

std::vector<std::vector<int>> colours(const Palette* pal) {
  std::vector<std::vector<int>> out;
  for (const PalEntry& e : paletteEntries(pal)) out.push_back({e.r, e.g, e.b});
  return out;
}

TEST(PaletteTest, QuantisedColoursShareOneEntry) {
  const PalettePtr pal = newPalette();
  EXPECT_EQ(-1, findColor(pal.get(), 0, 0, 0));
  EXPECT_EQ(0, setColor(pal.get(), 253, 2, 252));
  EXPECT_EQ(0, findColor(pal.get(), 255, 1, 254));
  EXPECT_EQ(0, setColor(pal.get(), 252, 3, 255));
  EXPECT_EQ(1, setColor(pal.get(), 3, 3, 3));
  EXPECT_EQ(1, setColor(pal.get(), 0, 0, 0));
  EXPECT_EQ(2, setColor(pal.get(), 4, 0, 0));
  EXPECT_EQ(3, setColor(pal.get(), 0, 0, 4));
  EXPECT_EQ(-1, findColor(pal.get(), 0, 4, 0));
  EXPECT_EQ((std::vector<std::vector<int>>{{252, 0, 252}, {0, 0, 0}, {4, 0, 0}, {0, 0, 4}}),
            colours(pal.get()));
}

TEST(PaletteTest, ChannelsOutsideAByteAreNotFoldedIntoIt) {
  // Not from an image, but still the linear scan's answer: 256 is not 0, -1 quantises to -4.
  const PalettePtr pal = newPalette();
  EXPECT_EQ(0, setColor(pal.get(), 0, 0, 0));
  EXPECT_EQ(-1, findColor(pal.get(), 256, 0, 0));
  EXPECT_EQ(1, setColor(pal.get(), 257, 0, 0));
  EXPECT_EQ(1, findColor(pal.get(), 256, 0, 0));
  EXPECT_EQ(2, setColor(pal.get(), 0, -1, 0));
  EXPECT_EQ(2, findColor(pal.get(), 0, -3, 0));
  EXPECT_EQ(-1, findColor(pal.get(), 0, 252, 0));
  EXPECT_EQ(3, setColor(pal.get(), 0, 252, 0));
  EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 0}, {256, 0, 0}, {0, -4, 0}, {0, 252, 0}}),
            colours(pal.get()));
}

TEST(PaletteTest, PalettesDoNotSeeEachOthersColours) {
  // The second and third palettes are made after others are gone, from whatever they left.
  PalettePtr a = newPalette();
  PalettePtr b = newPalette();
  setColor(a.get(), 10, 20, 30);
  setColor(a.get(), 40, 50, 60);
  EXPECT_EQ(-1, findColor(b.get(), 10, 20, 30));
  EXPECT_EQ(0, setColor(b.get(), 40, 50, 60));
  EXPECT_EQ(1, findColor(a.get(), 40, 50, 60));
  a.reset();
  b.reset();
  for (int round = 0; round < 8; ++round) {
    const PalettePtr c = newPalette();
    EXPECT_EQ(-1, findColor(c.get(), 10, 20, 30));
    EXPECT_EQ(-1, findColor(c.get(), 40, 50, 60));
    EXPECT_EQ(0, setColor(c.get(), 1, 2, 3 + round * 4));
    EXPECT_EQ(-1, findColor(c.get(), 1, 2, 3 + (round - 1) * 4));
  }
}

TEST(PaletteTest, AgreesWithALinearScan) {
  std::mt19937 rng(4711);
  std::uniform_int_distribution<int> channel(0, 255);
  const PalettePtr pal = newPalette();
  std::vector<PalEntry> reference;
  auto scan = [&](int r, int g, int b) {
    for (std::size_t i = 0; i < reference.size(); ++i) {
      const PalEntry& e = reference[i];
      if (e.r == (r & ~3) && e.g == (g & ~3) && e.b == (b & ~3)) return static_cast<int>(i);
    }
    return -1;
  };
  // Few values per channel, so colours repeat often and the palette passes 2048 entries.
  for (int i = 0; i < 20000; ++i) {
    const int r = channel(rng) & 0xF3;
    const int g = channel(rng) & 0xC3;
    const int b = channel(rng);
    const int want = scan(r, g, b);
    ASSERT_EQ(want, findColor(pal.get(), r, g, b)) << r << "," << g << "," << b;
    if (want < 0) reference.push_back(PalEntry{r & ~3, g & ~3, b & ~3});
    ASSERT_EQ(want < 0 ? static_cast<int>(reference.size()) - 1 : want,
              setColor(pal.get(), r, g, b));
  }
  EXPECT_GT(reference.size(), 2048u);
  EXPECT_EQ(reference.size(), paletteEntries(pal.get()).size());
}

}  // namespace
}  // namespace pixbake
