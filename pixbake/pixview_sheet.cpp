/*
 * Draws pixview's pictures and encodes them as PNG: sprites enlarged by repeating pixels, digit
 * labels in a built-in bitmap font, and the contact sheet. sheetLayout sizes cells from the widest
 * and highest readable sprite and the widest label, then picks a near-square number of columns.
 * cellX and cellY place item i from that layout. drawSheet must get the scale the layout was made
 * with, because Canvas::at checks no bounds and only fill clips.
 */
#include "pixbake/pixview_sheet.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pixbake {
namespace {

// encodePng passes canvas.pixels to libpng directly when writing RGBA.
static_assert(sizeof(Pixel) == 4, "libpng reads the canvas as RGBA bytes");

// The digits 0 to 9, DIGIT_HEIGHT rows of DIGIT_WIDTH bits each, the leftmost pixel highest.
constexpr std::uint8_t FONT[10][DIGIT_HEIGHT] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// The label height in sheet pixels: 5 rows times 2, so 10.
constexpr int LABEL_HEIGHT = DIGIT_HEIGHT * FONT_SCALE;

void fill(Canvas& canvas, int x, int y, int w, int h, Pixel p) {
  // Clips the rectangle to the canvas: a part off the edge is skipped, and a rectangle wholly off
  // draws nothing.
  for (int row = std::max(y, 0); row < std::min(y + h, canvas.height); ++row) {
    for (int col = std::max(x, 0); col < std::min(x + w, canvas.width); ++col) {
      canvas.at(col, row) = p;
    }
  }
}

// The sprite on its checkerboard with its top left corner at (x, y).
void drawSprite(Canvas& sheet, int x, int y, const DecodedSprite& sprite, int scale) {
  const Canvas picture = enlarged(sprite, scale);
  for (int dy = 0; dy < picture.height; ++dy) {
    for (int dx = 0; dx < picture.width; ++dx) {
      const Pixel& p = picture.at(dx, dy);
      // Squares are counted in enlarged pixels: with CHECKER 8, (9, 3) is in square (1, 0), an odd
      // sum, so dark. Only alpha 0 shows the checkerboard; any other alpha is copied as is, not
      // blended.
      const bool light = (dx / CHECKER + dy / CHECKER) % 2 == 0;
      sheet.at(x + dx, y + dy) = p.a != 0 ? p : light ? CHECKER_LIGHT : CHECKER_DARK;
    }
  }
}

}  // namespace

int labelWidth(const std::string& text) {
  if (text.empty()) return 0;
  const int n = static_cast<int>(text.size());
  // n digits of 3x2 sheet pixels each, plus one 2-pixel gap between neighbours: "12" is 2*6 + 1*2
  // = 14.
  return n * DIGIT_WIDTH * FONT_SCALE + (n - 1) * FONT_SCALE;
}

void drawLabel(Canvas& canvas, int x, int y, const std::string& text, Pixel ink) {
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      for (int row = 0; row < DIGIT_HEIGHT; ++row) {
        for (int col = 0; col < DIGIT_WIDTH; ++col) {
          // Column 0 reads the row's highest bit (bit DIGIT_WIDTH-1), so each row's bits run left
          // to right.
          if (FONT[c - '0'][row] >> (DIGIT_WIDTH - 1 - col) & 1) {
            fill(canvas, x + col * FONT_SCALE, y + row * FONT_SCALE, FONT_SCALE, FONT_SCALE, ink);
          }
        }
      }
    }
    // Every character advances by a digit and a gap, 8 sheet pixels, including non-digits left
    // blank.
    x += (DIGIT_WIDTH + 1) * FONT_SCALE;
  }
}

Canvas enlarged(const DecodedSprite& sprite, int scale) {
  const std::vector<Pixel> picture = spritePicture(sprite);
  Canvas out(sprite.width * scale, sprite.height * scale, Pixel{});
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // Nearest pixel: at scale 3, output (7, 4) takes source pixel (2, 1).
      out.at(x, y) = picture[static_cast<std::size_t>(y / scale) * sprite.width + x / scale];
    }
  }
  return out;
}

SheetLayout sheetLayout(const std::vector<SheetItem>& items, int scale) {
  SheetLayout l;
  int widest = 0;
  int highest = 0;
  for (const SheetItem& item : items) {
    // Label widths come from every item, but sprite sizes only from readable ones, so a cell for
    // an unreadable sprite still fits its label.
    l.cellWidth = std::max(l.cellWidth, labelWidth(item.label));
    if (item.sprite) {
      widest = std::max(widest, item.sprite->width);
      highest = std::max(highest, item.sprite->height);
    }
  }
  l.cellWidth = std::max(l.cellWidth, widest * scale);
  l.cellHeight = highest * scale + LABEL_GAP + LABEL_HEIGHT;
  const double n = static_cast<double>(items.size());
  if (!items.empty()) {
    // As many columns as make the sheet about square.
    const double across = std::sqrt(n * (l.cellHeight + MARGIN) / (l.cellWidth + MARGIN));
    // Clamped to between 1 and n. With no items, columns and rows stay 0 and the sheet is MARGIN x
    // MARGIN.
    l.columns = std::clamp(static_cast<int>(std::ceil(across)), 1, static_cast<int>(n));
    l.rows = static_cast<int>((items.size() + l.columns - 1) / l.columns);
  }
  // long long, so that a huge layout reaches view's pixel check instead of overflowing int.
  l.width = MARGIN + static_cast<long long>(l.columns) * (l.cellWidth + MARGIN);
  l.height = MARGIN + static_cast<long long>(l.rows) * (l.cellHeight + MARGIN);
  return l;
}

int cellX(const SheetLayout& l, std::size_t index) {
  // Divides by columns, which is at least 1 whenever there is an item; drawSheet calls this only
  // for existing items.
  return MARGIN + static_cast<int>(index % l.columns) * (l.cellWidth + MARGIN);
}

int cellY(const SheetLayout& l, std::size_t index) {
  return MARGIN + static_cast<int>(index / l.columns) * (l.cellHeight + MARGIN);
}

Canvas drawSheet(const std::vector<SheetItem>& items, const SheetLayout& l, int scale) {
  // Narrowing to int holds because the caller has kept the layout within MAX_SHEET_PIXELS.
  Canvas sheet(static_cast<int>(l.width), static_cast<int>(l.height), BACKGROUND);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int x = cellX(l, i);
    const int y = cellY(l, i);
    if (items[i].sprite) drawSprite(sheet, x, y, *items[i].sprite, scale);
    // The label sits at the bottom of its cell, below the sprite's LABEL_GAP.
    drawLabel(sheet, x, y + l.cellHeight - LABEL_HEIGHT, items[i].label, INK);
  }
  return sheet;
}

std::string encodePng(const Canvas& canvas, bool alpha) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width);
  image.height = static_cast<png_uint_32>(canvas.height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb;
  const void* pixels = canvas.pixels.data();
  if (!alpha) {
    rgb.reserve(canvas.pixels.size() * 3);
    // Copies to three bytes per pixel and drops alpha; the sheet is drawn fully opaque.
    for (const Pixel& p : canvas.pixels) rgb.insert(rgb.end(), {p.r, p.g, p.b});
    pixels = rgb.data();
  }
  png_alloc_size_t size = 0;
  // First call, with no buffer, only reports the size the PNG needs; the second call writes into a
  // string of that size, which is then trimmed to the size actually written. Row stride 0 means
  // the rows are packed.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) {
    // Releases what libpng holds for the image before returning the empty failure value.
    png_image_free(&image);
    return "";
  }
  std::string png(size, '\0');
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, nullptr)) {
    png_image_free(&image);
    return "";
  }
  png.resize(size);
  return png;
}

}  // namespace pixbake
