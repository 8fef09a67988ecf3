// Reads the PNG files that the tests compare: the project's sprite images and the emulator's
// screenshots. 8-bit RGB or RGBA, not interlaced, any row filters; other forms are refused.
#pragma once

#include <string>
#include <vector>

#include "png_writer.h"

// A decoded picture, row by row from the top left corner.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;

  Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Decodes the PNG file at `path` into `out` (RGB pixels get alpha 255). Returns "" on success,
// otherwise why the file could not be read, and leaves `out` unspecified.
std::string readPng(const std::string& path, Picture& out);
