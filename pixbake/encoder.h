// The sprite encoder: one PNG of the images directory into one sprite record on the bit
// writer's stream.
//
// Record, each field least significant bit first (N colours, W = bitsFor(N)):
//   index width 4 | width 8 | height 7 | N-1 in W | palette: r g b 6 bits each, N times
//   | first column 6 | last column 6 | per column from first to last:
//     start row 5 | run length 6 | run length indices of W bits | padding to a byte (1..8 bits)
// A pixel is transparent when red > 235, green <= 15 and blue > 235. Fields keep the lowest bits
// of their values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pixbake {

// Where pixbake reads the images, relative to its working directory.
inline constexpr const char* IMAGES_DIR = "../../images";

// The byte offset of the most recently encoded record (0 before the first).
int entryPos();
// How many images were encoded.
int imagesEncoded();
// Back to the start: no image encoded, entryPos 0 (for tests).
void resetEncoder();

// Encodes IMAGES_DIR/<filename>: prints the column and colour reports, or one failure line, and
// returns whether a record was written.
bool processImage(const std::string& filename);

// Encodes converted pixels (red in bits 0-7, green 8-15, blue 16-23; `pixels` holds width x
// height values, row by row; width and height at least 1) as processImage does once the image
// is loaded and converted: checks the colour limit, writes the record, prints the reports.
// Returns whether a record was written.
bool encodePixels(std::span<const std::uint32_t> pixels, int width, int height);

}  // namespace pixbake
