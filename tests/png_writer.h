// Writes small PNG files for fixtures and benchmarks: 8-bit RGB or RGBA, one IDAT chunk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A pixel as the tests give it: red, green, blue and alpha (255 is opaque).
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Writes a `width` x `height` PNG of `pixels` (row by row) to `path`: RGBA when `alpha` is set,
// else RGB (alpha ignored). Returns false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels,
              bool alpha = false);
