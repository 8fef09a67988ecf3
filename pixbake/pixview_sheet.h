// The pictures pixview draws: a sprite's picture enlarged, the contact sheet of a whole archive,
// and PNG files of them (libpng's simplified writer).
//
// Sheet layout, all sizes in sheet pixels, s the scale:
//   MARGIN around the sheet and between cells; cells in rows of `columns` (head order, left to
//   right, top to bottom). A cell is as wide as the widest sprite x s (or its label, if wider)
//   and as high as the highest sprite x s, then LABEL_GAP, then the label: the id in digits
//   DIGIT_WIDTH x DIGIT_HEIGHT font pixels, each FONT_SCALE x FONT_SCALE, a font pixel apart.
//   A sprite stands at its cell's top left corner, its whole picture on a checkerboard of
//   CHECKER x CHECKER squares (CHECKER_LIGHT at the picture's top left, then CHECKER_DARK), its
//   pixels drawn at their offsets. Everything else is BACKGROUND; the digits are INK.
#pragma once

#include "pixbake/archive.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pixbake {

// A picture being drawn: width x height pixels, row by row from the top left.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Canvas() = default;
  // A width x height canvas filled with `fill`. Throws std::bad_alloc when memory runs out.
  Canvas(int w, int h, Pixel fill)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline constexpr int MARGIN = 8;
inline constexpr int LABEL_GAP = 4;
inline constexpr int DIGIT_WIDTH = 3;
inline constexpr int DIGIT_HEIGHT = 5;
inline constexpr int FONT_SCALE = 2;
inline constexpr int CHECKER = 8;
inline constexpr Pixel BACKGROUND{48, 48, 48, 255};
inline constexpr Pixel INK{255, 255, 255, 255};
inline constexpr Pixel CHECKER_LIGHT{204, 204, 204, 255};
inline constexpr Pixel CHECKER_DARK{153, 153, 153, 255};

// The most pixels a sheet may have (256 MiB of pixels while it is drawn).
inline constexpr long long MAX_SHEET_PIXELS = 1LL << 26;

// The width in sheet pixels of `text` (decimal digits) drawn in the label font.
int labelWidth(const std::string& text);

// Draws the decimal digits of `text` with their top left corner at (x, y) in `ink`; other
// characters leave a blank digit's room. Pixels off the canvas are skipped.
void drawLabel(Canvas& canvas, int x, int y, const std::string& text, Pixel ink);

// The picture of `sprite` (readable) enlarged `scale` times: width x scale by height x scale.
Canvas enlarged(const DecodedSprite& sprite, int scale);

// One sprite of a sheet: its label and the sprite (nullptr leaves the cell empty but for the
// label: a sprite the game cannot read).
struct SheetItem {
  std::string label;
  const DecodedSprite* sprite = nullptr;
};

// Where the cells of a sheet go.
struct SheetLayout {
  int columns = 0;
  int rows = 0;
  int cellWidth = 0;
  int cellHeight = 0;  // the label included
  long long width = 0;
  long long height = 0;
};

// The layout of a sheet of `items` at `scale`: about as wide as high, at least one column. Never
// allocates the sheet; its width and height may pass MAX_SHEET_PIXELS.
SheetLayout sheetLayout(const std::vector<SheetItem>& items, int scale);

// The cell's top left corner for item `index`.
int cellX(const SheetLayout& layout, std::size_t index);
int cellY(const SheetLayout& layout, std::size_t index);

// Draws the sheet of `items` laid out by `layout` (within MAX_SHEET_PIXELS).
Canvas drawSheet(const std::vector<SheetItem>& items, const SheetLayout& layout, int scale);

// The PNG file of `canvas`, RGBA when `alpha`, else RGB; "" when libpng fails.
std::string encodePng(const Canvas& canvas, bool alpha);

}  // namespace pixbake
