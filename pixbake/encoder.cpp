#include "pixbake/encoder.h"

#include "pixbake/bitwriter.h"
#include "pixbake/palette.h"
#include "util/util.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace pixbake {

namespace {

// The game's renderer only knows the record's limits: 8 bits of width and 7 of height, where a
// written 0 stands for the full 256 or 128.
constexpr int MAX_WIDTH = 256;
constexpr int MAX_HEIGHT = 128;
constexpr int MAX_COLORS = 2048;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

int red(std::uint32_t p) { return static_cast<int>(p & 0xFF); }
int green(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int blue(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }

// The key colour range: strong red and blue with almost no green. 236 and 16 are multiples of 4,
// so a pixel and its palette colour always agree.
bool isTransparent(std::uint32_t p) { return red(p) > 235 && green(p) <= 15 && blue(p) > 235; }

bool isPng(const std::string& name) {
  return name.find(".png") != std::string::npos || name.find(".PNG") != std::string::npos;
}

// The topmost and bottommost visible rows of a column, or {-1, -1} when it has none.
struct Rows {
  int top = -1;
  int bottom = -1;
};

// A record's bits, packed least significant bit first into bytes as putNumber would write them
// field by field, and handed to the stream in one putBits call: a record is thousands of small
// fields, and a call per field costs more than the packing itself.
class BitPacker {
 public:
  // Room for `bits` bits; every byte handed on is written first.
  explicit BitPacker(std::size_t bits)
      : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(bits / 8 + 8)), to_(bytes_.get()) {}

  // Appends the lowest `count` bits of `value` (count 1 to 32).
  void put(std::uint32_t value, int count) {
    if (count < 32) value &= (std::uint32_t{1} << count) - 1;
    acc_ |= static_cast<std::uint64_t>(value) << held_;
    held_ += count;
    bits_ += static_cast<std::size_t>(count);
    if (held_ >= 32) {
      for (int i = 0; i < 4; ++i) *to_++ = static_cast<std::uint8_t>(acc_ >> (8 * i));
      acc_ >>= 32;
      held_ -= 32;
    }
  }

  // Puts everything packed on the bit writer's stream.
  void flushTo() {
    for (; held_ > 0; held_ -= 8, acc_ >>= 8) *to_++ = static_cast<std::uint8_t>(acc_);
    putBits(bytes_.get(), bits_);
  }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::uint8_t* to_;
  std::uint64_t acc_ = 0;
  int held_ = 0;
  std::size_t bits_ = 0;
};

// How long a column's run is: from its first to its last visible row, or the whole column when
// it has none (a column without visible pixels inside the range is stored whole, as the renderer
// expects one run per column).
int runLength(const Rows& c, int height) { return c.top < 0 ? height : c.bottom - c.top + 1; }

// The loaded image converted to 32-bit pixels with red in the lowest byte, or null when the
// converted surface cannot be made. The blit keeps SDL's alpha blending: an image with an alpha
// channel is blended over the new surface's zeroed (black) pixels, so artists mark transparency
// with the key colour, not with alpha.
Surface convert(SDL_Surface* image) {
  Surface surface(
      SDL_CreateRGBSurface(0, image->w, image->h, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000));
  if (!surface || SDL_UpperBlit(image, nullptr, surface.get(), nullptr) < 0) return nullptr;
  return surface;
}

// Encodes the converted surface: straight from its memory when its rows lie end to end, as they
// do for a new 32-bit surface, else from a copy of its rows.
std::optional<int> encodeSurface(SDL_Surface* surface) {
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return std::nullopt;
  const int width = surface->w;
  const int height = surface->h;
  const auto* bytes = static_cast<const unsigned char*>(surface->pixels);
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::optional<int> offset;
  if (surface->pitch == width * static_cast<int>(sizeof(std::uint32_t))) {
    offset = encodePixels({reinterpret_cast<const std::uint32_t*>(bytes), count}, width, height);
  } else {
    std::vector<std::uint32_t> pixels(count);
    for (int y = 0; y < height; ++y) {
      std::memcpy(&pixels[static_cast<std::size_t>(y) * width],
                  bytes + static_cast<std::size_t>(y) * surface->pitch,
                  static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    }
    offset = encodePixels(pixels, width, height);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return offset;
}

}  // namespace

std::optional<int> processImage(const std::string& filename) {
  if (!isPng(filename)) {
    util::say("Not a PNG");
    return std::nullopt;
  }
  const std::string path = std::string(IMAGES_DIR) + "/" + filename;
  Surface image(IMG_Load(path.c_str()));
  // A decoder that yields no pixels at all has nothing the record could describe.
  if (!image || image->w < 1 || image->h < 1) {
    util::say("Cannot open file!");
    return std::nullopt;
  }
  if (image->w > MAX_WIDTH || image->h > MAX_HEIGHT) {
    util::say("Image too large. Must be at most 256x128!");
    return std::nullopt;
  }
  const Surface converted = convert(image.get());
  image.reset();
  if (!converted) {
    util::say("Cannot convert image!");
    return std::nullopt;
  }
  return encodeSurface(converted.get());
}

std::optional<int> encodePixels(std::span<const std::uint32_t> pixels, int width, int height) {
  const int sizeBefore = dataSize();
  PalettePtr pal(createPalette());
  // One pass in memory order gives every pixel its palette index (the same that findColor would
  // give later) and every column its visible rows. Neighbouring pixels often share a colour,
  // which the previous pixel settles without asking the palette.
  // 256 x 128 pixels have fewer than 65536 colours. Every slot is written below.
  const auto indices = std::make_unique_for_overwrite<std::uint16_t[]>(pixels.size());
  std::vector<Rows> columns(static_cast<std::size_t>(width));
  std::uint32_t lastKey = ~std::uint32_t{0};
  std::uint16_t lastIndex = 0;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[row + x];
      const std::uint32_t key = quantisedRgb(p);
      if (key != lastKey) {
        lastIndex = static_cast<std::uint16_t>(setColor(pal.get(), red(p), green(p), blue(p)));
        lastKey = key;
      }
      indices[row + x] = lastIndex;
      if (isTransparent(p)) continue;
      Rows& c = columns[static_cast<std::size_t>(x)];
      if (c.top < 0) c.top = y;
      c.bottom = y;
    }
  }
  const std::vector<PalEntry>& colors = paletteEntries(pal.get());
  const int count = static_cast<int>(colors.size());
  if (count > MAX_COLORS) {
    std::printf("Too many colors: %i (must be at most 2048)\n", count);
    return std::nullopt;
  }

  const int indexBits = bitsFor(count);
  int first = -1;
  int last = -1;
  for (int x = 0; x < width; ++x) {
    if (columns[static_cast<std::size_t>(x)].top < 0) continue;
    if (first < 0) first = x;
    last = x;
  }
  // A wholly transparent image still gets one run, so the record never names a column outside
  // the image.
  if (first < 0) first = last = 0;

  std::size_t bits =
      4 + 8 + 7 + indexBits + STORED_COLOR_BITS * static_cast<std::size_t>(count) + 6 + 6;
  for (int x = first; x <= last; ++x) {
    bits += 11 + static_cast<std::size_t>(runLength(columns[static_cast<std::size_t>(x)], height)) *
                     indexBits;
  }
  BitPacker record(bits);
  record.put(static_cast<std::uint32_t>(indexBits), 4);
  record.put(static_cast<std::uint32_t>(width), 8);
  record.put(static_cast<std::uint32_t>(height), 7);
  record.put(static_cast<std::uint32_t>(count - 1), indexBits);
  for (const PalEntry& c : colors) record.put(storedColor(c), STORED_COLOR_BITS);
  record.put(static_cast<std::uint32_t>(first), 6);
  record.put(static_cast<std::uint32_t>(last), 6);
  std::printf("  %i -> %i   ", first, last);
  for (int x = first; x <= last; ++x) {
    const Rows& c = columns[static_cast<std::size_t>(x)];
    const int start = c.top < 0 ? 0 : c.top;
    const int run = runLength(c, height);
    record.put(static_cast<std::uint32_t>(start), 5);
    record.put(static_cast<std::uint32_t>(run), 6);
    const std::uint16_t* index = indices.get() + static_cast<std::size_t>(start) * width + x;
    for (int y = 0; y < run; ++y, index += width) record.put(*index, indexBits);
  }
  record.flushTo();
  // The game reads a record up to this flush, which adds a whole zero byte when the last run
  // ended on a byte boundary; every record thus starts on its own byte.
  putByte();

  std::printf("%i colors = %i bits, total %i bytes\n", count, indexBits, dataSize() - sizeBefore);
  return sizeBefore;
}

}  // namespace pixbake
