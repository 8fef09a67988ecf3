#include "png_reader.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::uint32_t get32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

std::string readPng(const std::string& path, Picture& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open " + path;
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "not a PNG";

  std::string packed;
  int channels = 0;
  for (std::size_t pos = 8; pos + 12 <= file.size();) {
    const std::uint32_t length = get32(file, pos);
    if (length > file.size() - pos - 12) return "chunk runs past the end";
    const std::string type = file.substr(pos + 4, 4);
    const std::size_t body = pos + 8;
    if (type == "IHDR") {
      if (length < 13) return "short IHDR";
      out.width = static_cast<int>(get32(file, body));
      out.height = static_cast<int>(get32(file, body + 4));
      const int depth = static_cast<unsigned char>(file[body + 8]);
      const int colour = static_cast<unsigned char>(file[body + 9]);
      const int interlace = static_cast<unsigned char>(file[body + 12]);
      if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0) {
        return "unsupported PNG form (depth " + std::to_string(depth) + ", colour type " +
               std::to_string(colour) + ", interlace " + std::to_string(interlace) + ")";
      }
      if (out.width <= 0 || out.height <= 0 || out.width > 4096 || out.height > 4096) {
        return "unsupported size";
      }
      channels = colour == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      packed.append(file, body, length);
    } else if (type == "IEND") {
      break;
    }
    pos = body + length + 4;
  }
  if (channels == 0) return "no IHDR";

  const std::size_t stride = static_cast<std::size_t>(out.width) * channels;
  std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(out.height));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size()) {
    return "the image data does not inflate to the picture's size";
  }

  std::vector<unsigned char> previous(stride, 0);
  std::vector<unsigned char> row(stride);
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, Rgba{});
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* line = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
      const int b = previous[i];
      const int c = i >= static_cast<std::size_t>(channels) ? previous[i - channels] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = paeth(a, b, c); break;
        default: return "unknown row filter " + std::to_string(filter);
      }
      row[i] = static_cast<unsigned char>(line[1 + i] + predicted);
    }
    for (int x = 0; x < out.width; ++x) {
      const unsigned char* p = row.data() + static_cast<std::size_t>(x) * channels;
      out.at(x, y) = Rgba{p[0], p[1], p[2], channels == 4 ? p[3] : std::uint8_t{255}};
    }
    previous = row;
  }
  return "";
}
