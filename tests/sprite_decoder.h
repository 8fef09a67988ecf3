// Reads pixbake's sprite records back, for tests: the record format read field by field as the
// game reads it, independently of the encoder.
//
// Record, each field least significant bit first (N colours, W = index width):
//   W 4 | width 8 | height 7 | N-1 in W | palette: r g b 6 bits each, N times
//   | first column 6 | last column 6 | per column from first to last:
//     start row 5 | run length 6 | run length indices of W bits
//   | zero padding to a byte (1..8 bits)
//
// A field keeps only the lowest bits of its value, so a record alone cannot tell a start row of
// 8 from one of 40. Records of images within the fields' limits read as written; for the others
// the caller supplies the full values (`SpriteGeometry`), and the decoder checks that the written
// bits are theirs.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// A palette colour as stored: 6 bits per channel.
struct Rgb6 {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb6&) const = default;
};

struct SpriteColumn {
  int startField = 0;  // as written
  int runField = 0;
  int startRow = 0;  // the full values the indices were read with
  int runLength = 0;
  std::vector<int> indices;  // runLength palette indices, from startRow down
};

struct Sprite {
  int indexBits = 0;
  int widthField = 0;  // as written
  int heightField = 0;
  int firstField = 0;
  int lastField = 0;
  int width = 0;  // full values
  int height = 0;
  int firstColumn = 0;
  int lastColumn = 0;
  std::vector<Rgb6> palette;
  std::vector<SpriteColumn> columns;  // firstColumn to lastColumn
  std::size_t size = 0;               // bytes, padding included
};

// The full values of a record's fields. startRow and runLength have one value per column from
// firstColumn to lastColumn.
struct SpriteGeometry {
  int width = 0;
  int height = 0;
  int firstColumn = 0;
  int lastColumn = 0;
  std::vector<int> startRow;
  std::vector<int> runLength;
};

// Whether the game draws nothing for the 8-bit colour (r, g, b): strong red and blue, almost no
// green.
bool isKeyColour(int r, int g, int b);

// What a record must describe for a width x height image whose pixel (x, y) is drawn exactly
// when `visible(x, y)`: the first to last column with a drawn pixel (column 0 alone when there is
// none) and per column the rows from its first to its last drawn pixel (the whole column when it
// has none).
SpriteGeometry geometryOf(int width, int height, const std::function<bool(int, int)>& visible);

// Reads the record that starts at byte `pos` of `bytes`, its fields taken as written (a width or
// height of 0 meaning 256 or 128), or with the full values of `full` after checking that the
// written bits are their lowest. Throws std::runtime_error, naming the field, when the record
// runs past the end, a field does not fit its full value, an index is outside the palette, the
// index width is not the smallest for the palette, or the padding is not zero.
Sprite decodeSprite(std::string_view bytes, std::size_t pos, const SpriteGeometry* full = nullptr);

// The colour the record stores for pixel (x, y), or nothing where it stores none.
std::optional<Rgb6> storedPixel(const Sprite& sprite, int x, int y);
