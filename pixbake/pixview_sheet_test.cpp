#include "pixbake/pixview_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pixbake {
namespace {

// A readable sprite of width x height, every stored pixel `colour` in one full column `x`.
DecodedSprite columnSprite(int width, int height, int x, Colour6 colour) {
  DecodedSprite s;
  s.indexBits = 1;
  s.width = width;
  s.height = height;
  s.colours = 1;
  s.palette = {colour};
  s.firstColumn = x;
  s.lastColumn = x;
  s.columns = {DecodedColumn{0, height, std::vector<std::uint16_t>(height, 0)}};
  return s;
}

// The rows of a label as text, '#' for ink, one string per sheet row.
std::vector<std::string> labelRows(const std::string& text) {
  Canvas c(labelWidth(text), DIGIT_HEIGHT * FONT_SCALE, BACKGROUND);
  drawLabel(c, 0, 0, text, INK);
  std::vector<std::string> rows;
  for (int y = 0; y < c.height; y += FONT_SCALE) {
    std::string row;
    for (int x = 0; x < c.width; x += FONT_SCALE) row += c.at(x, y) == INK ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(Sheet, LabelsAreDigitsAFontPixelApart) {
  EXPECT_EQ(0, labelWidth(""));
  EXPECT_EQ(6, labelWidth("7"));
  EXPECT_EQ(3 * 6 + 2 * 2, labelWidth("255"));
  EXPECT_EQ((std::vector<std::string>{"###..#.", "..#.##.", "###..#.", "#....#.", "###.###"}),
            labelRows("21"));
}

struct LayoutCase {
  std::string name;
  int count;  // sprites of 16 x 16
  int scale;
  int columns, rows, width, height;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, MakesTheSheetAboutSquare) {
  const LayoutCase& c = GetParam();
  const DecodedSprite s = columnSprite(16, 16, 0, {1, 2, 3});
  const std::vector<SheetItem> items(static_cast<std::size_t>(c.count), SheetItem{"12", &s});
  const SheetLayout l = sheetLayout(items, c.scale);
  EXPECT_EQ(c.columns, l.columns);
  EXPECT_EQ(c.rows, l.rows);
  EXPECT_EQ(c.width, l.width);
  EXPECT_EQ(c.height, l.height);
}

// A cell is 16 x scale wide and 16 x scale + 4 + 10 high; 8 pixels around and between cells.
INSTANTIATE_TEST_SUITE_P(
    Sheet, Layout,
    ::testing::Values(LayoutCase{"None", 0, 2, 0, 0, 8, 8},
                      LayoutCase{"One", 1, 2, 1, 1, 8 + 40, 8 + 54},
                      LayoutCase{"FiveInTwoRows", 5, 2, 3, 2, 8 + 3 * 40, 8 + 2 * 54},
                      LayoutCase{"NineInThreeRows", 9, 1, 4, 3, 8 + 4 * 24, 8 + 3 * 38},
                      LayoutCase{"Large", 255, 16, 17, 15, 8 + 17 * 264, 8 + 15 * 278}),
    [](const auto& p) { return p.param.name; });

TEST(Sheet, LabelsWiderThanTheSpritesWidenTheCells) {
  const DecodedSprite s = columnSprite(2, 2, 0, {1, 2, 3});
  const SheetLayout l = sheetLayout({{"255", &s}, {"3", nullptr}}, 1);
  EXPECT_EQ(labelWidth("255"), l.cellWidth);
  EXPECT_EQ(2 + LABEL_GAP + 10, l.cellHeight);
}

TEST(Sheet, DrawsSpritesOnACheckerboardWithTheirIds) {
  // Column 9 of a 12 x 10 picture is red; the rest is transparent.
  const DecodedSprite red = columnSprite(12, 10, 9, {63, 0, 0});
  const std::vector<SheetItem> items = {{"1", &red}, {"2", nullptr}};
  const SheetLayout l = sheetLayout(items, 1);
  ASSERT_EQ(2, l.columns);
  const Canvas sheet = drawSheet(items, l, 1);
  ASSERT_EQ(l.width, sheet.width);
  const int x = cellX(l, 0);
  const int y = cellY(l, 0);
  EXPECT_EQ(MARGIN, x);
  EXPECT_EQ(BACKGROUND, sheet.at(0, 0));
  EXPECT_EQ(CHECKER_LIGHT, sheet.at(x, y));
  EXPECT_EQ(CHECKER_DARK, sheet.at(x + CHECKER, y));
  EXPECT_EQ(CHECKER_LIGHT, sheet.at(x + CHECKER, y + CHECKER));
  EXPECT_EQ((Pixel{255, 0, 0, 255}), sheet.at(x + 9, y));
  EXPECT_EQ((Pixel{255, 0, 0, 255}), sheet.at(x + 9, y + 9));
  // "1" starts with its top middle pixel; the label sits under the sprite.
  const int labelY = y + 10 + LABEL_GAP;
  EXPECT_EQ(BACKGROUND, sheet.at(x, labelY));
  EXPECT_EQ(INK, sheet.at(x + FONT_SCALE, labelY));
  // The unreadable sprite's cell is empty but for its label.
  const int x2 = cellX(l, 1);
  EXPECT_EQ(MARGIN + l.cellWidth + MARGIN, x2);
  EXPECT_EQ(BACKGROUND, sheet.at(x2, y));
  EXPECT_EQ(INK, sheet.at(x2, labelY));
}

TEST(Sheet, EnlargesEveryPixel) {
  const DecodedSprite s = columnSprite(2, 1, 1, {0, 63, 0});
  const Canvas c = enlarged(s, 3);
  ASSERT_EQ(6, c.width);
  ASSERT_EQ(3, c.height);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(x < 3 ? Pixel{} : (Pixel{0, 255, 0, 255}), c.at(x, y)) << x << "," << y;
    }
  }
}

TEST(Sheet, EncodesAPngFile) {
  const std::string png = encodePng(Canvas(3, 2, INK), true);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), png.substr(0, 8));
}

}  // namespace
}  // namespace pixbake
