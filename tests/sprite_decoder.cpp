/*
 * Decodes a bit-packed sprite record: a 4-bit index width, truncated width and height, a palette
 * of 6-bit RGB entries, a column range, then one vertical run of palette indices per column,
 * closed by zero padding. BitReader takes bits from each byte least significant first and keeps
 * one running bit position for the whole record. When a SpriteGeometry built by geometryOf is
 * passed in, each truncated field is swapped for its full value once its low bits are checked.
 * storedPixel then reads colours back out of the decoded columns.
 */
#include "sprite_decoder.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace {

class BitReader {
 public:
  BitReader(std::string_view bytes, std::size_t pos) : bytes_(bytes), bit_(pos * 8) {}

  // Bit i of the field comes from the next stream bit, least significant first. For example,
  // reading 3 bits from the start of byte 0x06 gives 6. Running out of bytes throws an error that
  // names the field.
  int read(int bits, const char* field) {
    int value = 0;
    for (int i = 0; i < bits; ++i, ++bit_) {
      if (bit_ / 8 >= bytes_.size()) {
        throw std::runtime_error(std::string("record ends inside ") + field);
      }
      if ((static_cast<unsigned char>(bytes_[bit_ / 8]) >> (bit_ % 8)) & 1) value |= 1 << i;
    }
    return value;
  }

  // Skips the padding: the rest of a partial byte, or a whole byte on a boundary.
  std::size_t endOfPadding() {
    // At bit 13 this reads 3 bits to reach bit 16; at bit 16 it reads a whole byte of 8. The
    // return value is the byte offset just past the padding.
    const int bits = bit_ % 8 == 0 ? 8 : static_cast<int>(8 - bit_ % 8);
    if (read(bits, "padding") != 0) throw std::runtime_error("padding is not zero");
    return bit_ / 8;
  }

 private:
  std::string_view bytes_;
  std::size_t bit_;
};

// The full value of a field that holds `bits` bits: `full` when the caller knows it (after
// checking that the written bits are its lowest), else the written value.
int widen(int written, int bits, const int* full, const char* field) {
  if (!full) return written;
  // With full 300 and 8 bits, 300 & 255 is 44, so the written value must be 44.
  if ((*full & ((1 << bits) - 1)) != written) {
    throw std::runtime_error(std::string(field) + " is " + std::to_string(written) +
                             ", not the lowest bits of " + std::to_string(*full));
  }
  return *full;
}

// This is the fewest bits, never below 1, that can index every colour: 5 colours need 3 bits, and
// 1 colour needs 1.
int smallestIndexWidth(int colours) {
  int bits = 1;
  while ((1 << bits) < colours) ++bits;
  return bits;
}

}  // namespace

bool isKeyColour(int r, int g, int b) { return r > 235 && g <= 15 && b > 235; }

// Each column is scanned for its top and bottom visible rows. Columns inside the used range with
// nothing visible get start 0 and a full-height run. A sprite with no visible pixel gets the range
// 0 to 0.
SpriteGeometry geometryOf(int width, int height, const std::function<bool(int, int)>& visible) {
  SpriteGeometry g{width, height, -1, -1, {}, {}};
  std::vector<int> top(width, -1), bottom(width, -1);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (!visible(x, y)) continue;
      if (top[x] < 0) top[x] = y;
      bottom[x] = y;
    }
    if (top[x] < 0) continue;
    if (g.firstColumn < 0) g.firstColumn = x;
    g.lastColumn = x;
  }
  if (g.firstColumn < 0) g.firstColumn = g.lastColumn = 0;
  for (int x = g.firstColumn; x <= g.lastColumn; ++x) {
    g.startRow.push_back(top[x] < 0 ? 0 : top[x]);
    g.runLength.push_back(top[x] < 0 ? height : bottom[x] - top[x] + 1);
  }
  return g;
}

Sprite decodeSprite(std::string_view bytes, std::size_t pos, const SpriteGeometry* full) {
  BitReader in(bytes, pos);
  Sprite s;
  s.indexBits = in.read(4, "index width");
  // The 4-bit field can hold 0 to 15, but only 1 to 11 is accepted.
  if (s.indexBits < 1 || s.indexBits > 11) {
    throw std::runtime_error("index width " + std::to_string(s.indexBits));
  }
  s.widthField = in.read(8, "width");
  s.heightField = in.read(7, "height");
  s.width = widen(s.widthField, 8, full ? &full->width : nullptr, "width");
  s.height = widen(s.heightField, 7, full ? &full->height : nullptr, "height");
  // A zero field stands for the largest size, since 256 written in 8 bits reads back as 0.
  if (s.width == 0) s.width = 256;
  if (s.height == 0) s.height = 128;

  // The count is stored minus one. The width must be minimal: 3 bits with 4 colours is rejected
  // because 2 bits would do.
  const int colours = in.read(s.indexBits, "colour count") + 1;
  if (smallestIndexWidth(colours) != s.indexBits) {
    throw std::runtime_error("index width " + std::to_string(s.indexBits) + " for " +
                             std::to_string(colours) + " colours");
  }
  for (int i = 0; i < colours; ++i) {
    Rgb6 c;
    c.r = in.read(6, "palette");
    c.g = in.read(6, "palette");
    c.b = in.read(6, "palette");
    s.palette.push_back(c);
  }

  s.firstField = in.read(6, "first column");
  s.lastField = in.read(6, "last column");
  s.firstColumn = widen(s.firstField, 6, full ? &full->firstColumn : nullptr, "first column");
  s.lastColumn = widen(s.lastField, 6, full ? &full->lastColumn : nullptr, "last column");
  if (s.firstColumn > s.lastColumn || s.lastColumn >= s.width) {
    throw std::runtime_error("columns " + std::to_string(s.firstColumn) + " to " +
                             std::to_string(s.lastColumn) + " in a width of " +
                             std::to_string(s.width));
  }
  for (int x = s.firstColumn; x <= s.lastColumn; ++x) {
    const std::size_t i = static_cast<std::size_t>(x - s.firstColumn);
    SpriteColumn c;
    c.startField = in.read(5, "start row");
    c.runField = in.read(6, "run length");
    // at() throws if the full geometry has fewer columns than the written range.
    c.startRow = widen(c.startField, 5, full ? &full->startRow.at(i) : nullptr, "start row");
    c.runLength = widen(c.runField, 6, full ? &full->runLength.at(i) : nullptr, "run length");
    // The run covers rows startRow up to startRow + runLength - 1. With start 10 and run 6, a
    // height of 16 just fits.
    if (c.runLength < 1 || c.startRow + c.runLength > s.height) {
      throw std::runtime_error("column " + std::to_string(x) + " runs outside the image");
    }
    for (int y = 0; y < c.runLength; ++y) {
      const int index = in.read(s.indexBits, "colour index");
      if (index >= colours) throw std::runtime_error("index " + std::to_string(index));
      c.indices.push_back(index);
    }
    s.columns.push_back(std::move(c));
  }
  // The size counts every byte read from pos onward, padding included.
  s.size = in.endOfPadding() - pos;
  return s;
}

// Pixels outside the stored column range or outside a column's run return nullopt.
std::optional<Rgb6> storedPixel(const Sprite& sprite, int x, int y) {
  if (x < sprite.firstColumn || x > sprite.lastColumn) return std::nullopt;
  const SpriteColumn& c = sprite.columns[static_cast<std::size_t>(x - sprite.firstColumn)];
  if (y < c.startRow || y >= c.startRow + c.runLength) return std::nullopt;
  const int index = c.indices[static_cast<std::size_t>(y - c.startRow)];
  return sprite.palette[static_cast<std::size_t>(index)];
}
