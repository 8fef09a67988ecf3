#include "pixbake/encoder.h"

#include "pixbake/bitwriter.h"
#include "pixbake/palette.h"
#include "util/util.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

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

// SDL_image takes the size of a file in memory as an int; a longer file is not handed to it.
constexpr std::size_t MAX_FILE_BYTES = INT_MAX;

bool isPng(const std::string& name) {
  return name.find(".png") != std::string::npos || name.find(".PNG") != std::string::npos;
}

// The topmost and bottommost visible rows of a column, or {-1, -1} when it has none.
struct Rows {
  int top = -1;
  int bottom = -1;
};

// The row a column's run starts at, and how long it is: from its first to its last visible row,
// or the whole column when it has none (a column without visible pixels inside the range is
// stored whole, as the renderer expects one run per column).
int startRow(const Rows& c) { return c.top < 0 ? 0 : c.top; }
int runLength(const Rows& c, int height) { return c.top < 0 ? height : c.bottom - c.top + 1; }

// What a record is written from: the image as palette indices, and where its visible pixels are.
struct IndexedImage {
  int width = 0;
  int height = 0;
  PalettePtr palette;
  std::unique_ptr<std::uint16_t[]> indices;  // every pixel's palette index, row by row
  std::vector<Rows> columns;
};

// The columns from the first to the last one with a visible pixel.
struct ColumnRange {
  int first = 0;
  int last = 0;
};

// The palette, every pixel's index and every column's visible rows, from one pass in memory
// order. Neighbouring pixels often share a colour, which the previous pixel settles without
// asking the palette.
IndexedImage indexPixels(std::span<const std::uint32_t> pixels, int width, int height) {
  // 256 x 128 pixels have fewer than 65536 colours. Every index is written below.
  IndexedImage image{width, height, PalettePtr(createPalette()),
                     std::make_unique_for_overwrite<std::uint16_t[]>(pixels.size()),
                     std::vector<Rows>(static_cast<std::size_t>(width))};
  std::uint32_t lastKey = ~std::uint32_t{0};
  std::uint16_t lastIndex = 0;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[row + x];
      const std::uint32_t key = quantisedRgb(p);
      if (key != lastKey) {
        lastIndex =
            static_cast<std::uint16_t>(setColor(image.palette.get(), red(p), green(p), blue(p)));
        lastKey = key;
      }
      image.indices[row + x] = lastIndex;
      if (isTransparent(p)) continue;
      Rows& c = image.columns[static_cast<std::size_t>(x)];
      if (c.top < 0) c.top = y;
      c.bottom = y;
    }
  }
  return image;
}

ColumnRange columnRange(const std::vector<Rows>& columns) {
  int first = -1;
  int last = -1;
  for (std::size_t x = 0; x < columns.size(); ++x) {
    if (columns[x].top < 0) continue;
    if (first < 0) first = static_cast<int>(x);
    last = static_cast<int>(x);
  }
  // A wholly transparent image still gets one run, so the record never names a column outside
  // the image.
  if (first < 0) return ColumnRange{0, 0};
  return ColumnRange{first, last};
}

// The record's bits before its padding, so that the writer can make room for them at once.
std::size_t recordBits(const IndexedImage& image, ColumnRange range, int count, int indexBits) {
  std::size_t bits =
      4 + 8 + 7 + indexBits + STORED_COLOR_BITS * static_cast<std::size_t>(count) + 6 + 6;
  for (int x = range.first; x <= range.last; ++x) {
    const Rows& c = image.columns[static_cast<std::size_t>(x)];
    bits += 5 + 6 + static_cast<std::size_t>(runLength(c, image.height)) * indexBits;
  }
  return bits;
}

// The record's fields: they keep only their lowest bits, so a larger value is written wrapped.
constexpr int WIDTH_BITS = 8;
constexpr int HEIGHT_BITS = 7;
constexpr int COLUMN_BITS = 6;
constexpr int START_BITS = 5;
constexpr int RUN_BITS = 6;

bool holds(int value, int bits) { return value < (1 << bits); }

// Writes the record and prints the column report between its column range and its columns.
// Returns whether every field held its value whole.
bool writeRecord(BitWriter& out, const IndexedImage& image, ColumnRange range, int indexBits) {
  const std::vector<PalEntry>& colors = paletteEntries(image.palette.get());
  const int count = static_cast<int>(colors.size());
  out.reserve(recordBits(image, range, count, indexBits));
  out.put(static_cast<std::uint32_t>(indexBits), 4);
  out.put(static_cast<std::uint32_t>(image.width), WIDTH_BITS);
  out.put(static_cast<std::uint32_t>(image.height), HEIGHT_BITS);
  // The last column is at least the first.
  bool fits = holds(image.width, WIDTH_BITS) && holds(image.height, HEIGHT_BITS) &&
              holds(range.last, COLUMN_BITS);
  out.put(static_cast<std::uint32_t>(count - 1), indexBits);
  const PalEntry* const entries = colors.data();
  out.putFields(count, STORED_COLOR_BITS, [entries](int i) { return storedColor(entries[i]); });
  out.put(static_cast<std::uint32_t>(range.first), COLUMN_BITS);
  out.put(static_cast<std::uint32_t>(range.last), COLUMN_BITS);
  std::printf("  %i -> %i   ", range.first, range.last);
  const std::size_t width = static_cast<std::size_t>(image.width);
  for (int x = range.first; x <= range.last; ++x) {
    const Rows& c = image.columns[static_cast<std::size_t>(x)];
    const int start = startRow(c);
    const int run = runLength(c, image.height);
    out.put(static_cast<std::uint32_t>(start), START_BITS);
    out.put(static_cast<std::uint32_t>(run), RUN_BITS);
    fits = fits && holds(start, START_BITS) && holds(run, RUN_BITS);
    const std::uint16_t* column = image.indices.get() + static_cast<std::size_t>(start) * width + x;
    out.putFields(run, indexBits,
                  [column, width](int y) { return column[static_cast<std::size_t>(y) * width]; });
  }
  // The game reads a record up to this flush, which adds a whole zero byte when the last run
  // ended on a byte boundary; every record thus starts on its own byte.
  out.putByte();
  return fits;
}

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
std::optional<Record> encodeSurface(BitWriter& out, SDL_Surface* surface,
                                    const PlaceRecord& place) {
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return std::nullopt;
  const int width = surface->w;
  const int height = surface->h;
  const auto* bytes = static_cast<const unsigned char*>(surface->pixels);
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::optional<Record> offset;
  if (surface->pitch == width * static_cast<int>(sizeof(std::uint32_t))) {
    offset = encodePixels(out, {reinterpret_cast<const std::uint32_t*>(bytes), count}, width,
                          height, place);
  } else {
    std::vector<std::uint32_t> pixels(count);
    for (int y = 0; y < height; ++y) {
      std::memcpy(&pixels[static_cast<std::size_t>(y) * width],
                  bytes + static_cast<std::size_t>(y) * surface->pitch,
                  static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    }
    offset = encodePixels(out, pixels, width, height, place);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return offset;
}

}  // namespace

std::optional<PngSize> pngHeaderSize(std::string_view head) {
  constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n", 8);
  if (head.size() < PNG_HEADER_BYTES || !head.starts_with(SIGNATURE) ||
      head.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  const auto bigEndian = [head](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
    return v;
  };
  return PngSize{bigEndian(16), bigEndian(20)};
}

std::optional<int> processImage(BitWriter& out, const std::string& filename,
                                const PlaceRecord& place) {
  if (!isPng(filename)) {
    util::say("Not a PNG");
    return std::nullopt;
  }
  const std::string path = std::string(IMAGES_DIR) + "/" + filename;
  // A FIFO or a device is never read: reading one could wait for ever.
  const util::Fd fd = util::openRegular(path);
  std::string bytes;
  if (!fd || !util::readUpTo(fd.get(), PNG_HEADER_BYTES, bytes)) {
    util::say("Cannot open file!");
    return std::nullopt;
  }
  // A small PNG file can claim a picture of gigabytes: its header settles the size before any
  // pixel is decoded. A size of 0 is no picture at all; SDL_image judges everything else.
  if (const std::optional<PngSize> size = pngHeaderSize(bytes)) {
    if (size->width == 0 || size->height == 0) {
      util::say("Cannot open file!");
      return std::nullopt;
    }
    if (size->width > MAX_WIDTH || size->height > MAX_HEIGHT) {
      util::say("Image too large. Must be at most 256x128!");
      return std::nullopt;
    }
  }
  Surface image;
  if (util::readUpTo(fd.get(), MAX_FILE_BYTES, bytes) && bytes.size() < MAX_FILE_BYTES) {
    // The type hint is the one SDL_image takes from a file name, for the formats it cannot tell
    // by their content.
    const std::size_t dot = filename.rfind('.');
    const std::string type = dot == std::string::npos ? "" : filename.substr(dot + 1);
    image.reset(IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())),
                                 1, const_cast<char*>(type.c_str())));
  }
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
  const std::optional<Record> record = encodeSurface(out, converted.get(), place);
  if (!record) return std::nullopt;
  // Written all the same, byte for byte as always; the artist learns which sprite to change.
  if (!record->fits) {
    util::say("Warning: " + filename +
              " does not fit the sprite format; the game cannot decode it");
  }
  return record->offset;
}

std::optional<Record> encodePixels(BitWriter& out, std::span<const std::uint32_t> pixels, int width,
                                   int height, const PlaceRecord& place) {
  const IndexedImage image = indexPixels(pixels, width, height);
  const int count = static_cast<int>(paletteEntries(image.palette.get()).size());
  if (count > MAX_COLORS) {
    std::printf("Too many colors: %i (must be at most 2048)\n", count);
    return std::nullopt;
  }
  const int indexBits = bitsFor(count);
  const int offset = out.dataSize();
  const bool fits = writeRecord(out, image, columnRange(image.columns), indexBits);
  const int kept = place ? place(out, offset) : offset;
  // The total is what the image added to the stream: nothing when an earlier record serves it.
  std::printf("%i colors = %i bits, total %i bytes%s\n", count, indexBits, out.dataSize() - offset,
              kept == offset ? "" : " (shared)");
  return Record{kept, fits};
}

}  // namespace pixbake
