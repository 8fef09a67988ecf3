// pixbake_bench: how fast pixbake packs a full sprite set, against a program that only decodes
// and converts the same PNG files (the floor), both measured in the same run.
//
//   pixbake_bench [--runs N] [--quick] [--keep]
//
// The input is the largest set pixbake takes: 255 generated images of 256x128, each with 2048
// distinct colours once the two lowest bits of every channel are cleared (2047 opaque colours
// and the key colour), so every colour index is 11 bits wide. The key colour is painted as
// margins of varying width left and right, above and below a ragged run in every column, as
// holes inside the runs and as a few empty columns, so that column ranges and run lengths vary
// from image to image. The images sit in a temporary copy of the layout pixbake expects around
// its working directory, with a tile table that names them all.
//
// 1. pixbake, started in its working directory; the floor, pixbake_floor on the images
//    directory: decoding with SDL_image and converting with SDL, as pixbake does, and nothing
//    else. pixbake's cost over the floor is its palette, encoding and file writing.
// 2. One untimed run of each checks the results: pixbake exits 0 and prints one line per image
//    with the column range and record size the generator expects, and the archive holds every
//    image, with the ids of the tile table and records that start where the head says. Then both
//    run interleaved, best of N each, so that drift in the machine's load hits both alike.
//
// Every program is started by fork/exec without a shell, its output going to a file; the time
// spans fork to reaping and the peak RSS comes from wait4. The exit status does not depend on
// the figures.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bench_util.h"
#include "png_writer.h"

namespace {

namespace fs = std::filesystem;
using bench::Command;
using bench::readFile;
using bench::Rng;
using bench::runOnce;
using bench::RunResult;
using bench::section;
using bench::TempDir;
using bench::writeText;

constexpr double MIB = 1024.0 * 1024.0;
constexpr double TIME_RATIO_GOAL = 1.5;  // pixbake time / floor time at most this

constexpr int WIDTH = 256;  // the largest image pixbake accepts
constexpr int HEIGHT = 128;
constexpr int OPAQUE_COLORS = 2047;  // with the key colour, the 2048 a record can index
constexpr Rgba KEY{255, 0, 255, 255};

// ---------------------------------------------------------------------------------------------
// Command line

struct Options {
  int runs = 3;
  int images = 255;  // the most one archive holds
  bool keep = false;
};

bool setQuick(Options& o, const char*) {
  o.images = 24;
  o.runs = 1;
  return true;
}
const bench::OptionWord<Options> optionWords[] = {
    {"--runs", true, bench::setCount<Options, &Options::runs, 1, 100>,
     "runs of pixbake and of the floor, the best counts (default 3)"},
    {"--quick", false, setQuick, "smoke check: 24 images, 1 run"},
    {"--keep", false, bench::setKeep<Options>, "keep the temporary directory and print its path"},
};

void printUsage() {
  std::printf("usage: pixbake_bench [options]\n\noptions:\n");
  bench::printOptionHelp(optionWords, 8);
}

// ---------------------------------------------------------------------------------------------
// Running programs

struct Measurement {
  double bestSeconds = 0;
  long peakRssKb = 0;
  int runs = 0;
  int failedStatus = 0;  // exit status of the first failed run, 0 when all succeeded
};

void addRun(Measurement& m, const RunResult& r) {
  if (m.failedStatus != 0) return;
  ++m.runs;
  if (r.exitStatus != 0) {
    m.failedStatus = r.exitStatus;
    return;
  }
  m.bestSeconds = m.runs == 1 ? r.seconds : std::min(m.bestSeconds, r.seconds);
  m.peakRssKb = std::max(m.peakRssKb, r.maxRssKb);
}

// pixbake finds everything from its working directory: images two levels up, the tile table
// and the archive's directory three levels up.
struct Layout {
  std::string work;     // <root>/art/tools/pixbake, pixbake's working directory
  std::string images;   // <root>/art/images
  std::string tiles;    // <root>/vivevoziv/tiles.txt
  std::string archive;  // <root>/Zubrin/res/grr

  explicit Layout(const TempDir& tmp)
      : work(tmp.file("art/tools/pixbake")),
        images(tmp.file("art/images")),
        tiles(tmp.file("vivevoziv/tiles.txt")),
        archive(tmp.file("Zubrin/res/grr")) {}

  bool create() const {
    std::error_code ec;
    for (const std::string& d : {work, images, fs::path(tiles).parent_path().string(),
                                 fs::path(archive).parent_path().string()})
      if (!fs::create_directories(d, ec) && ec) return false;
    return true;
  }
};

// ---------------------------------------------------------------------------------------------
// Generated images

bool isTransparent(const Rgba& p) { return p.r > 235 && p.g <= 15 && p.b > 235; }

// Opaque colour k of image `image`: distinct for distinct k after quantisation, since the
// quantised red and green (k mod 64, 4 + k div 64) differ; green of at least 16 keeps every one
// of them away from the key colour range. The low bits repeat the high ones, as an artist's
// 8-bit colours would have them.
Rgba opaqueColor(int image, int k) {
  auto channel = [](int q) { return static_cast<std::uint8_t>(q * 4 + (q & 3)); };
  return {channel(k % 64), channel(4 + k / 64), channel((k * 37 + image * 11) % 64), 255};
}

struct GeneratedImage {
  std::string name;
  int id = 0;
  int firstColumn = 0, lastColumn = 0;
  int recordBytes = 0;  // the size of its sprite record, padding included
  int colors = 0;       // distinct quantised colours, counted from the pixels
};

// Paints image `index`: key colour margins, one ragged run per column, holes and empty columns.
std::vector<Rgba> paintImage(int index) {
  Rng rng(0x5EED0000u + static_cast<unsigned>(index));
  std::vector<Rgba> px(WIDTH * HEIGHT, KEY);
  int left = rng.below(24), right = rng.below(24);
  int top = rng.below(32), bottom = HEIGHT - 1 - rng.below(32);
  for (int x = left; x < WIDTH - right; ++x) {
    top = std::clamp(top + rng.below(5) - 2, 0, 48);
    bottom = std::clamp(bottom + rng.below(5) - 2, HEIGHT - 49, HEIGHT - 1);
    // A few empty columns inside the range, never at its ends.
    if (x > left + 8 && x < WIDTH - right - 8 && rng.below(40) == 0) continue;
    for (int y = top; y <= bottom; ++y)
      px[y * WIDTH + x] = opaqueColor(index, ((y / 2) * 128 + x / 2 + index * 97) % OPAQUE_COLORS);
  }
  for (int hole = 0; hole < 4; ++hole) {
    int hx = left + 4 + rng.below(WIDTH - left - right - 24), hy = 16 + rng.below(HEIGHT - 40);
    int hw = 4 + rng.below(16), hh = 4 + rng.below(16);
    for (int y = hy; y < hy + hh; ++y)
      for (int x = hx; x < hx + hw; ++x) px[y * WIDTH + x] = KEY;
  }
  // Every opaque colour at least once: the missing ones replace pixels whose colour repeats.
  std::vector<int> uses(OPAQUE_COLORS, 0);
  std::vector<int> colorAt(px.size(), -1);
  for (std::size_t i = 0; i < px.size(); ++i) {
    if (isTransparent(px[i])) continue;
    int k = px[i].r / 4 + (px[i].g / 4 - 4) * 64;
    colorAt[i] = k;
    ++uses[k];
  }
  std::size_t spare = 0;
  for (int k = 0; k < OPAQUE_COLORS; ++k) {
    if (uses[k] > 0) continue;
    while (spare < px.size() && (colorAt[spare] < 0 || uses[colorAt[spare]] < 2)) ++spare;
    if (spare == px.size()) break;  // cannot happen: the runs hold far more pixels than colours
    --uses[colorAt[spare]];
    px[spare] = opaqueColor(index, k);
    colorAt[spare] = k;
    uses[k] = 1;
  }
  return px;
}

// The visible run of column x: its first and last non-transparent row, or first = -1.
void columnRun(const std::vector<Rgba>& px, int x, int& first, int& last) {
  first = last = -1;
  for (int y = 0; y < HEIGHT; ++y)
    if (!isTransparent(px[y * WIDTH + x])) {
      if (first < 0) first = y;
      last = y;
    }
}

// What pixbake must report for the pixels: the column range, the colours and the record size.
void describe(const std::vector<Rgba>& px, GeneratedImage& img) {
  std::set<std::uint32_t> colors;
  for (const Rgba& p : px)
    colors.insert(static_cast<std::uint32_t>((p.r >> 2) << 12 | (p.g >> 2) << 6 | (p.b >> 2)));
  img.colors = static_cast<int>(colors.size());
  int width = 1;
  while ((1 << width) < img.colors) ++width;
  long long bits = 4 + 8 + 7 + width + 18LL * img.colors + 6 + 6;
  std::vector<int> runs;  // run lengths from column 0 to the last non-empty one
  img.firstColumn = -1;
  for (int x = 0; x < WIDTH; ++x) {
    int first = 0, last = 0;
    columnRun(px, x, first, last);
    runs.push_back(first < 0 ? HEIGHT : last - first + 1);
    if (first < 0) continue;
    if (img.firstColumn < 0) img.firstColumn = x;
    img.lastColumn = x;
  }
  for (int x = img.firstColumn; x <= img.lastColumn; ++x)
    bits += 5 + 6 + static_cast<long long>(runs[x]) * width;
  img.recordBytes = static_cast<int>(bits / 8 + 1);  // the flush always adds a byte
}

struct InputSet {
  std::vector<GeneratedImage> images;
  long long pngBytes = 0;
  bool ok = true;
};

// Writes the images and the tile table that names them ("tile" and "gfx" entries alternate).
InputSet writeInput(const Layout& layout, int count) {
  InputSet set;
  std::string table = "directory images\n";
  for (int i = 0; i < count; ++i) {
    GeneratedImage img;
    char name[32];
    std::snprintf(name, sizeof name, "sprite%03d.png", i);
    img.name = name;
    img.id = i + 1;
    std::vector<Rgba> px = paintImage(i);
    describe(px, img);
    std::string path = layout.images + "/" + img.name;
    if (!writePng(path, WIDTH, HEIGHT, px)) set.ok = false;
    set.pngBytes += static_cast<long long>(fs::file_size(path));
    table += (i % 2 == 0 ? "tile " : "gfx ") + std::to_string(img.id) + " " + img.name +
             (i % 2 == 0 ? " 0\n" : "\n");
    set.images.push_back(img);
  }
  if (!writeText(layout.tiles, table)) set.ok = false;
  return set;
}

// ---------------------------------------------------------------------------------------------
// Checks of pixbake's results

// Compares pixbake's progress lines with what the generator expects; returns the first
// difference, or "" when every image was encoded as expected.
std::string checkMessages(const std::string& text, const InputSet& input) {
  std::size_t lines = 0, from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    from = end + 1;
    char name[64] = {};
    int first = 0, last = 0, colors = 0, width = 0, bytes = 0;
    if (std::sscanf(line.c_str(),
                    "Processing %63[^:]:  %d -> %d   %d colors = %d bits, total %d bytes", name,
                    &first, &last, &colors, &width, &bytes) != 6)
      return "unexpected line: " + line;
    auto it = std::find_if(input.images.begin(), input.images.end(),
                           [&](const GeneratedImage& g) { return g.name == name; });
    if (it == input.images.end()) return "line for an unknown file: " + line;
    if (first != it->firstColumn || last != it->lastColumn || colors != it->colors || width != 11 ||
        bytes != it->recordBytes)
      return "expected columns " + std::to_string(it->firstColumn) + " -> " +
             std::to_string(it->lastColumn) + ", " + std::to_string(it->colors) +
             " colors, 11 bits, " + std::to_string(it->recordBytes) + " bytes: " + line;
    ++lines;
  }
  if (lines != input.images.size())
    return std::to_string(lines) + " progress lines for " + std::to_string(input.images.size()) +
           " images";
  return "";
}

// Reads the archive back: the count, one head entry per image with the ids of the tile table,
// each position (kept to its lowest 16 bits) where the records before it end, and there a record
// of an image of 256x128 with 11-bit indices.
std::string checkArchive(const std::string& archive, const InputSet& input) {
  std::string a = readFile(archive);
  auto byte = [&](std::size_t i) -> unsigned { return static_cast<unsigned char>(a[i]); };
  std::size_t n = input.images.size();
  std::size_t dataBytes = 0;
  for (const GeneratedImage& g : input.images) dataBytes += static_cast<std::size_t>(g.recordBytes);
  if (a.empty()) return "archive missing or empty";
  if (byte(0) != n)
    return "first byte " + std::to_string(byte(0)) + ", expected " + std::to_string(n);
  std::size_t dataStart = 1 + 3 * n;
  if (a.size() != dataStart + dataBytes)
    return "archive of " + std::to_string(a.size()) + " bytes, expected " +
           std::to_string(dataStart + dataBytes);
  std::vector<bool> seen(n, false);
  std::size_t offset = 0;  // where the next record starts in the data section
  for (std::size_t e = 0; e < n; ++e) {
    std::string entry = "head entry " + std::to_string(e) + ": ";
    auto image =
        std::find_if(input.images.begin(), input.images.end(), [&](const GeneratedImage& g) {
          return static_cast<unsigned>(g.id & 0xFF) == byte(1 + 3 * e);
        });
    if (image == input.images.end()) return entry + "unknown id " + std::to_string(byte(1 + 3 * e));
    std::size_t index = static_cast<std::size_t>(image - input.images.begin());
    if (seen[index]) return entry + "id " + std::to_string(image->id) + " again";
    seen[index] = true;
    unsigned position = byte(2 + 3 * e) | byte(3 + 3 * e) << 8;
    if (position != (offset & 0xFFFF))
      return entry + "position " + std::to_string(position) + ", expected " +
             std::to_string(offset & 0xFFFF);
    std::size_t at = dataStart + offset;
    std::uint32_t header = byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16;
    // index width 4 bits, width 8 bits (256 kept as 0), height 7 bits (128 kept as 0)
    if ((header & 0xF) != 11 || ((header >> 4) & 0xFF) != 0 || ((header >> 12) & 0x7F) != 0)
      return entry + "no record of a 256x128 image with 11-bit indices at its position";
    offset += static_cast<std::size_t>(image->recordBytes);
  }
  return "";
}

// ---------------------------------------------------------------------------------------------
// Report

void printRow(const char* label, const Measurement& m, const InputSet& input) {
  if (m.failedStatus != 0) {
    std::printf("%-8s FAILED with exit status %d\n", label, m.failedStatus);
    return;
  }
  double pixels = static_cast<double>(input.images.size()) * WIDTH * HEIGHT;
  std::printf("%-8s %5d %10.3f %10.2f %10.1f %8.1f MiB\n", label, m.runs, m.bestSeconds,
              m.bestSeconds * 1e3 / static_cast<double>(input.images.size()),
              pixels / 1e6 / m.bestSeconds, static_cast<double>(m.peakRssKb) / 1024.0);
}

// The untimed first runs; returns whether both did their job.
bool checkRuns(const Command& pixbake, const Command& floor, const Layout& layout,
               const InputSet& input) {
  section("Checks (one untimed run each)");
  RunResult p = runOnce(pixbake);
  std::string problem = p.exitStatus != 0 ? "exit status " + std::to_string(p.exitStatus) : "";
  if (problem.empty()) problem = checkMessages(readFile(pixbake.stdoutPath), input);
  if (problem.empty()) problem = checkArchive(layout.archive, input);
  if (problem.empty())
    std::printf(
        "pixbake: exit 0, %zu images encoded as expected, archive %lld bytes, first "
        "byte %zu\n",
        input.images.size(), static_cast<long long>(fs::file_size(layout.archive)),
        input.images.size());
  else
    std::printf("pixbake: FAILED: %s\n", problem.c_str());

  RunResult f = runOnce(floor);
  std::string floorLine = readFile(floor.stdoutPath);
  floorLine = floorLine.substr(0, floorLine.find('\n'));
  std::printf("floor:   exit %d, %s\n", f.exitStatus, floorLine.c_str());
  return problem.empty() && f.exitStatus == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // A child's peak RSS includes what it inherited by fork before its exec; handing big buffers
  // back to the system keeps this process small, so the children's figures are theirs.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  Options opts;
  if (!bench::parseOptions(argc, argv, optionWords, opts)) {
    printUsage();
    return 2;
  }
  for (const char* program : {KV_PIXBAKE_PATH, KV_PIXBAKE_FLOOR_PATH})
    if (access(program, X_OK) != 0) {
      std::printf("not found or not executable: %s\n", program);
      return 1;
    }
  TempDir tmp("pixbake-bench", opts.keep);
  Layout layout(tmp);
  if (!tmp.ok() || !layout.create()) {
    std::printf("cannot create a temporary directory\n");
    return 1;
  }

  std::printf("pixbake benchmark (MiB = 2^20 bytes; times are wall clock, monotonic)\n");
  std::printf("pixbake: %s\nfloor:   %s (decode with SDL_image, convert with SDL, nothing else)\n",
              KV_PIXBAKE_PATH, KV_PIXBAKE_FLOOR_PATH);

  section("Input");
  InputSet input = writeInput(layout, opts.images);
  if (!input.ok) {
    std::printf("cannot write the images or the tile table\n");
    return 1;
  }
  long long recordBytes = 0;
  int fewest = OPAQUE_COLORS + 1, most = 0;
  for (const GeneratedImage& g : input.images) {
    recordBytes += g.recordBytes;
    fewest = std::min(fewest, g.colors);
    most = std::max(most, g.colors);
  }
  std::printf(
      "%zu RGB PNG images of %dx%d, %d to %d distinct quantised colours each (the key "
      "colour\nand opaque ones), %.2f MiB of PNG, %.1f Mpixels; the records take %.2f MiB\n",
      input.images.size(), WIDTH, HEIGHT, fewest, most, static_cast<double>(input.pngBytes) / MIB,
      static_cast<double>(input.images.size()) * WIDTH * HEIGHT / 1e6,
      static_cast<double>(recordBytes) / MIB);

  Command pixbake = bench::loggedCommand({KV_PIXBAKE_PATH}, layout.work, tmp.file("pixbake.out"));
  pixbake.outputs = {layout.work + "/head", layout.work + "/data", layout.archive};
  Command floor =
      bench::loggedCommand({KV_PIXBAKE_FLOOR_PATH, layout.images}, "", tmp.file("floor.out"));
  bool checked = checkRuns(pixbake, floor, layout, input);

  section("Runs (interleaved, the best counts)");
  Measurement p, f;
  for (int i = 0; i < opts.runs && p.failedStatus == 0 && f.failedStatus == 0; ++i) {
    addRun(f, runOnce(floor));
    addRun(p, runOnce(pixbake));
  }
  std::printf("%-8s %5s %10s %10s %10s %12s\n", "program", "runs", "best s", "ms/image", "Mpixel/s",
              "peak RSS");
  printRow("floor", f, input);
  printRow("pixbake", p, input);

  std::printf("\n");
  if (p.failedStatus != 0 || f.failedStatus != 0 || !checked) {
    bench::printUnmeasured("pixbake / floor time", "a program failed or its results were wrong");
    return 0;
  }
  bench::printGoal("pixbake / floor time", p.bestSeconds / f.bestSeconds, false, TIME_RATIO_GOAL);
  std::printf("%-22s %8.1f ms (%.2f ms per image): palette, encoding and writing\n",
              "pixbake - floor", (p.bestSeconds - f.bestSeconds) * 1e3,
              (p.bestSeconds - f.bestSeconds) * 1e3 / static_cast<double>(input.images.size()));
  std::printf("%-22s %8.1f MiB / %.1f MiB (%.2fx)\n", "peak RSS pixbake/floor",
              static_cast<double>(p.peakRssKb) / 1024.0, static_cast<double>(f.peakRssKb) / 1024.0,
              static_cast<double>(p.peakRssKb) / static_cast<double>(f.peakRssKb));
  return 0;
}
