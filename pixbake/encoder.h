// The sprite encoder: one PNG of the images directory into one sprite record on the run's bit
// writer.
//
// Record, each field least significant bit first (N colours, W = bitsFor(N)):
//   index width 4 | width 8 | height 7 | N-1 in W | palette: r g b 6 bits each, N times
//   | first column 6 | last column 6 | per column from first to last:
//     start row 5 | run length 6 | run length indices of W bits | padding to a byte (1..8 bits)
// A pixel is transparent when red > 235, green <= 15 and blue > 235. Fields keep the lowest bits
// of their values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pixbake {

class BitWriter;  // bitwriter.h

// Where pixbake reads the images, relative to its working directory.
inline constexpr const char* IMAGES_DIR = "../../images";

// Settles where a record just written to `out` at `offset` is kept, before its report's total is
// printed: returns the offset a head entry is to point at. pixbake --share hands in one that takes
// a record identical to an earlier one back off the stream and returns the earlier offset; the
// report then counts 0 bytes for it. Without one, every record stays where it was written.
using PlaceRecord = std::function<int(BitWriter& out, int offset)>;

// Encodes IMAGES_DIR/<filename> onto `out`, which holds whole bytes (as every record leaves it):
// prints the column and colour reports (and a warning naming the file when the game cannot read
// the record back) and returns the byte offset of the record in `out`, or prints one failure line
// and returns nothing, leaving `out` as it was. Only a regular file is read (anything else cannot
// be opened), and a PNG whose header gives a size beyond the limits is refused before its pixels
// are decoded. `place`, when given, settles the offset returned.
std::optional<int> processImage(BitWriter& out, const std::string& filename,
                                const PlaceRecord& place = {});

// The width and height in a PNG file's header.
struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// How many bytes from a file's start pngHeaderSize needs: the signature, then the IHDR chunk's
// length, type, width and height.
inline constexpr std::size_t PNG_HEADER_BYTES = 24;

// The size that the first bytes of a file give when they are a PNG signature followed by an IHDR
// chunk; nothing when they are not, or fewer than PNG_HEADER_BYTES.
std::optional<PngSize> pngHeaderSize(std::string_view head);

// A record on the stream: where it starts, and whether every field held its value whole (a width
// below 256, a height below 128, visible columns below 64, every run starting above row 32 and
// shorter than 64 rows), which the game needs to read it back.
struct Record {
  int offset = 0;
  bool fits = true;
};

// Encodes converted pixels (red in bits 0-7, green 8-15, blue 16-23; `pixels` holds width x
// height values, row by row; width and height at least 1) as processImage does once the image
// is loaded and converted: checks the colour limit, writes the record, lets `place` (when given)
// settle its offset, prints the reports. Returns the record written, or nothing when none was.
std::optional<Record> encodePixels(BitWriter& out, std::span<const std::uint32_t> pixels, int width,
                                   int height, const PlaceRecord& place = {});

}  // namespace pixbake
