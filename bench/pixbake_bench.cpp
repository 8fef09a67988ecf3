// pixbake_bench: how fast pixbake packs a full sprite set, against a program that only decodes
// and converts the same PNG files (the floor), both measured in the same run.
//
//   pixbake_bench [--runs N] [--quick] [--keep]
//
// The input is 255 generated images of 256x128, each with 2048 distinct colours once the two
// lowest bits of every channel are cleared (2047 opaque colours and the key colour), so every
// colour index is 11 bits wide. The key colour is painted as margins of varying width left and
// right, above and below a ragged run in every column, as holes inside the runs and as a few
// empty columns, so that column ranges and run lengths vary from image to image.
//
// One archive cannot hold them all: the head keeps a record's position in 16 bits, so no record
// may start past byte 65535 of the data, and a record of this size takes 24 to 49 KB. The images
// are split as a user splits them, from the record sizes the generator computes: each archive
// takes images in turn while every one of its records would start within the limit, whatever
// the order of the directory listing that pixbake packs them in. Each archive gets its own
// temporary copy of the layout pixbake expects around its working directory, with a tile table
// that names its images.
//
// 1. pixbake, started in each archive's working directory in turn; the floor, pixbake_floor on
//    each archive's images directory in turn: decoding with SDL_image and converting with SDL,
//    as pixbake does, and nothing else. Both start as many processes, so pixbake's cost over the
//    floor is its palette, encoding and file writing. One pass over all archives is one
//    measurement: its time is the sum of the runs, its peak RSS the largest of them.
// 2. One untimed pass of each checks the results: every pixbake run exits 0 and prints one line
//    per image with the column range and record size the generator expects, and every archive
//    holds its images, with the ids of the tile table and records that start where the head
//    says. Then both run interleaved, best of N passes each, so that drift in the machine's load
//    hits both alike. Beside them, a run of each on an empty images directory measures what
//    starting one process costs, to show its share of a pass.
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
// Runs of each program on an empty images directory per timed pass, the best of them being
// the cost of starting one process: short enough to need several.
constexpr int STARTS_PER_RUN = 3;

constexpr int WIDTH = 256;  // the largest image pixbake accepts
constexpr int HEIGHT = 128;
constexpr int OPAQUE_COLORS = 2047;  // with the key colour, the 2048 a record can index
constexpr Rgba KEY{255, 0, 255, 255};

// What one archive holds: the count is one byte and the head keeps each record's position in 16
// bits.
constexpr std::size_t ARCHIVE_IMAGES = 255;
constexpr long long LAST_RECORD_START = 65535;

// ---------------------------------------------------------------------------------------------
// Command line

struct Options {
  int runs = 3;
  int images = 255;  // the most one archive could name, were the records small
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
  std::string root;
  std::string work;     // <root>/art/tools/pixbake, pixbake's working directory
  std::string images;   // <root>/art/images
  std::string tiles;    // <root>/vivevoziv/tiles.txt
  std::string archive;  // <root>/Zubrin/res/grr

  explicit Layout(const std::string& dir)
      : root(dir),
        work(dir + "/art/tools/pixbake"),
        images(dir + "/art/images"),
        tiles(dir + "/vivevoziv/tiles.txt"),
        archive(dir + "/Zubrin/res/grr") {}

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

// The images of one archive in their own layout, with the programs that pack and convert them.
struct Group {
  Layout layout;
  std::vector<GeneratedImage> images;
  long long dataBytes = 0;       // the records' sizes added up
  long long smallestRecord = 0;  // 0 while there is none
  Command pixbake, floor;

  explicit Group(const std::string& dir) : layout(dir) {}

  // Whether `img` may join: pixbake packs in the order of the directory listing, which is not
  // the order the images were written in, so the latest record starts at most where all but the
  // smallest one end; only where a record starts is limited, not where it ends.
  bool takes(const GeneratedImage& img) const {
    if (images.empty()) return true;
    long long smallest = std::min<long long>(smallestRecord, img.recordBytes);
    return images.size() < ARCHIVE_IMAGES &&
           dataBytes + img.recordBytes - smallest <= LAST_RECORD_START;
  }
  void add(const GeneratedImage& img) {
    smallestRecord =
        images.empty() ? img.recordBytes : std::min<long long>(smallestRecord, img.recordBytes);
    images.push_back(img);
    dataBytes += img.recordBytes;
  }
};

struct InputSet {
  std::vector<Group> groups;
  std::size_t images = 0;
  long long pngBytes = 0;
  long long recordBytes = 0;
  int fewestColors = OPAQUE_COLORS + 1, mostColors = 0;
  bool ok = true;
};

// The tile table that names `images` ("tile" and "gfx" entries alternate with the ids).
std::string tileTable(const std::vector<GeneratedImage>& images) {
  std::string table = "directory images\n";
  for (const GeneratedImage& img : images)
    table += (img.id % 2 == 1 ? "tile " : "gfx ") + std::to_string(img.id) + " " + img.name +
             (img.id % 2 == 1 ? " 0\n" : "\n");
  return table;
}

// Writes the images, each into the current archive's layout while its record may still start
// there and into a new archive's otherwise, then each archive's tile table.
InputSet writeInput(const TempDir& tmp, int count) {
  InputSet set;
  for (int i = 0; i < count; ++i) {
    GeneratedImage img;
    char name[32];
    std::snprintf(name, sizeof name, "sprite%03d.png", i);
    img.name = name;
    img.id = i + 1;
    std::vector<Rgba> px = paintImage(i);
    describe(px, img);
    if (set.groups.empty() || !set.groups.back().takes(img)) {
      char dir[32];
      std::snprintf(dir, sizeof dir, "archive%03zu", set.groups.size());
      set.groups.emplace_back(tmp.file(dir));
      if (!set.groups.back().layout.create()) set.ok = false;
    }
    Group& group = set.groups.back();
    std::string path = group.layout.images + "/" + img.name;
    if (!writePng(path, WIDTH, HEIGHT, px)) set.ok = false;
    std::error_code ec;
    std::uintmax_t size = fs::file_size(path, ec);
    if (!ec) set.pngBytes += static_cast<long long>(size);
    group.add(img);
    ++set.images;
    set.recordBytes += img.recordBytes;
    set.fewestColors = std::min(set.fewestColors, img.colors);
    set.mostColors = std::max(set.mostColors, img.colors);
  }
  for (const Group& group : set.groups)
    if (!writeText(group.layout.tiles, tileTable(group.images))) set.ok = false;
  return set;
}

// ---------------------------------------------------------------------------------------------
// Checks of pixbake's results

// Compares pixbake's progress lines with what the generator expects; returns the first
// difference, or "" when every image was encoded as expected.
std::string checkMessages(const std::string& text, const std::vector<GeneratedImage>& images) {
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
    auto it = std::find_if(images.begin(), images.end(),
                           [&](const GeneratedImage& g) { return g.name == name; });
    if (it == images.end()) return "line for an unknown file: " + line;
    if (first != it->firstColumn || last != it->lastColumn || colors != it->colors || width != 11 ||
        bytes != it->recordBytes)
      return "expected columns " + std::to_string(it->firstColumn) + " -> " +
             std::to_string(it->lastColumn) + ", " + std::to_string(it->colors) +
             " colors, 11 bits, " + std::to_string(it->recordBytes) + " bytes: " + line;
    ++lines;
  }
  if (lines != images.size())
    return std::to_string(lines) + " progress lines for " + std::to_string(images.size()) +
           " images";
  return "";
}

// Reads the archive back: the count, one head entry per image with the ids of the tile table,
// each position where the records before it end, and there a record of an image of 256x128 with
// 11-bit indices. The split keeps every position within 16 bits, so none may have wrapped.
std::string checkArchive(const std::string& archive, const std::vector<GeneratedImage>& images) {
  std::string a = readFile(archive);
  auto byte = [&](std::size_t i) -> unsigned { return static_cast<unsigned char>(a[i]); };
  std::size_t n = images.size();
  std::size_t dataBytes = 0;
  for (const GeneratedImage& g : images) dataBytes += static_cast<std::size_t>(g.recordBytes);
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
    auto image = std::find_if(images.begin(), images.end(), [&](const GeneratedImage& g) {
      return static_cast<unsigned>(g.id & 0xFF) == byte(1 + 3 * e);
    });
    if (image == images.end()) return entry + "unknown id " + std::to_string(byte(1 + 3 * e));
    std::size_t index = static_cast<std::size_t>(image - images.begin());
    if (seen[index]) return entry + "id " + std::to_string(image->id) + " again";
    seen[index] = true;
    unsigned position = byte(2 + 3 * e) | byte(3 + 3 * e) << 8;
    if (position != offset)
      return entry + "position " + std::to_string(position) + ", expected " +
             std::to_string(offset);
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
// Passes over the archives

// pixbake in the layout's working directory; the outputs of an earlier run are removed first.
Command pixbakeCommand(const Layout& layout) {
  Command c = bench::loggedCommand({KV_PIXBAKE_PATH}, layout.work, layout.root + "/pixbake.out");
  c.outputs = {layout.work + "/head", layout.work + "/data", layout.archive};
  return c;
}

Command floorCommand(const Layout& layout) {
  return bench::loggedCommand({KV_PIXBAKE_FLOOR_PATH, layout.images}, "",
                              layout.root + "/floor.out");
}

// Runs one program for every archive, one after another, as one measurement: the times add up,
// the peak RSS is the largest of them, and the first failure ends the pass with its status.
RunResult runPass(const std::vector<Group>& groups, Command Group::*program) {
  RunResult pass;
  pass.exitStatus = 0;
  for (const Group& g : groups) {
    RunResult r = runOnce(g.*program);
    pass.seconds += r.seconds;
    pass.maxRssKb = std::max(pass.maxRssKb, r.maxRssKb);
    if (r.exitStatus != 0) {
      pass.exitStatus = r.exitStatus;
      pass.signal = r.signal;
      break;
    }
  }
  return pass;
}

// ---------------------------------------------------------------------------------------------
// Report

void printRow(const char* label, const Measurement& m, std::size_t images) {
  if (m.failedStatus != 0) {
    std::printf("%-8s FAILED with exit status %d\n", label, m.failedStatus);
    return;
  }
  double pixels = static_cast<double>(images) * WIDTH * HEIGHT;
  std::printf("%-8s %5d %10.3f %10.2f %10.1f %8.1f MiB\n", label, m.runs, m.bestSeconds,
              m.bestSeconds * 1e3 / static_cast<double>(images), pixels / 1e6 / m.bestSeconds,
              static_cast<double>(m.peakRssKb) / 1024.0);
}

// pixbake's untimed first pass: "" when every archive is as expected, else the first fault.
std::string checkPixbake(const InputSet& input, long long& archiveBytes) {
  archiveBytes = 0;
  for (std::size_t i = 0; i < input.groups.size(); ++i) {
    const Group& g = input.groups[i];
    RunResult r = runOnce(g.pixbake);
    std::string problem = r.exitStatus != 0 ? "exit status " + std::to_string(r.exitStatus) : "";
    if (problem.empty()) problem = checkMessages(readFile(g.pixbake.stdoutPath), g.images);
    if (problem.empty()) problem = checkArchive(g.layout.archive, g.images);
    if (!problem.empty())
      return "archive " + std::to_string(i) + " (from " + g.images.front().name + "): " + problem;
    archiveBytes += bench::fileSize(g.layout.archive);
  }
  return "";
}

// The floor's untimed first pass: "" when every run converted all images of its directory.
std::string checkFloor(const InputSet& input, long long& pixels) {
  pixels = 0;
  for (std::size_t i = 0; i < input.groups.size(); ++i) {
    const Group& g = input.groups[i];
    RunResult r = runOnce(g.floor);
    std::string line = readFile(g.floor.stdoutPath);
    line = line.substr(0, line.find('\n'));
    int images = 0, failed = 0;
    long long converted = 0;
    if (r.exitStatus != 0 ||
        std::sscanf(line.c_str(), "%d images, %lld pixels converted, %d failed", &images,
                    &converted, &failed) != 3 ||
        images != static_cast<int>(g.images.size()) || failed != 0)
      return "directory " + std::to_string(i) + ": exit " + std::to_string(r.exitStatus) + " for " +
             std::to_string(g.images.size()) + " images: " + line;
    pixels += converted;
  }
  return "";
}

// The untimed first passes; returns whether both did their job.
bool checkRuns(const InputSet& input) {
  section("Checks (one untimed pass each)");
  long long archiveBytes = 0, pixels = 0;
  std::string problem = checkPixbake(input, archiveBytes);
  if (problem.empty())
    std::printf(
        "pixbake: exit 0 for each of %zu archives, %zu images encoded as expected, "
        "archives %lld bytes in all\n",
        input.groups.size(), input.images, archiveBytes);
  else
    std::printf("pixbake: FAILED: %s\n", problem.c_str());
  std::string floorProblem = checkFloor(input, pixels);
  if (floorProblem.empty())
    std::printf("floor:   exit 0 for each of %zu directories, %zu images, %lld pixels converted\n",
                input.groups.size(), input.images, pixels);
  else
    std::printf("floor:   FAILED: %s\n", floorProblem.c_str());
  return problem.empty() && floorProblem.empty();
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
  if (!tmp.ok()) {
    std::printf("cannot create a temporary directory\n");
    return 1;
  }

  std::printf("pixbake benchmark (MiB = 2^20 bytes; times are wall clock, monotonic)\n");
  std::printf("pixbake: %s\nfloor:   %s (decode with SDL_image, convert with SDL, nothing else)\n",
              KV_PIXBAKE_PATH, KV_PIXBAKE_FLOOR_PATH);

  section("Input");
  InputSet input = writeInput(tmp, opts.images);
  // An empty images directory: a run there costs what starting the program costs.
  Layout empty(tmp.file("empty"));
  if (!input.ok || !empty.create() || !writeText(empty.tiles, "")) {
    std::printf("cannot write the images or the tile tables\n");
    return 1;
  }
  std::size_t fewest = ARCHIVE_IMAGES, most = 0;
  for (Group& g : input.groups) {
    fewest = std::min(fewest, g.images.size());
    most = std::max(most, g.images.size());
    g.pixbake = pixbakeCommand(g.layout);
    g.floor = floorCommand(g.layout);
  }
  std::printf(
      "%zu RGB PNG images of %dx%d, %d to %d distinct quantised colours each (the key "
      "colour\nand opaque ones), %.2f MiB of PNG, %.1f Mpixels; the records take %.2f MiB\n",
      input.images, WIDTH, HEIGHT, input.fewestColors, input.mostColors,
      static_cast<double>(input.pngBytes) / MIB,
      static_cast<double>(input.images) * WIDTH * HEIGHT / 1e6,
      static_cast<double>(input.recordBytes) / MIB);
  std::string perArchive = std::to_string(fewest) + " images each";
  if (fewest != most)
    perArchive = std::to_string(fewest) + " to " + std::to_string(most) + " images";
  std::printf(
      "split into %zu archives of %s, so that no record starts past byte %lld of its\n"
      "archive's data; a pass runs each program once per archive\n",
      input.groups.size(), perArchive.c_str(), LAST_RECORD_START);

  bool checked = checkRuns(input);

  section("Runs (interleaved, the best pass counts)");
  Command pixbakeStart = pixbakeCommand(empty), floorStart = floorCommand(empty);
  Measurement p, f, pStart, fStart;
  for (int i = 0; i < opts.runs && p.failedStatus == 0 && f.failedStatus == 0; ++i) {
    addRun(f, runPass(input.groups, &Group::floor));
    addRun(p, runPass(input.groups, &Group::pixbake));
    for (int k = 0; k < STARTS_PER_RUN; ++k) {
      addRun(fStart, runOnce(floorStart));
      addRun(pStart, runOnce(pixbakeStart));
    }
  }
  std::printf("%-8s %5s %10s %10s %10s %12s\n", "program", "runs", "best s", "ms/image", "Mpixel/s",
              "peak RSS");
  printRow("floor", f, input.images);
  printRow("pixbake", p, input.images);

  std::printf("\n");
  if (p.failedStatus != 0 || f.failedStatus != 0 || !checked) {
    bench::printUnmeasured("pixbake / floor time", "a program failed or its results were wrong");
    return 0;
  }
  double images = static_cast<double>(input.images);
  bench::printGoal("pixbake / floor time", p.bestSeconds / f.bestSeconds, false, TIME_RATIO_GOAL);
  std::printf("%-22s %8.1f ms (%.2f ms per image): palette, encoding and writing\n",
              "pixbake - floor", (p.bestSeconds - f.bestSeconds) * 1e3,
              (p.bestSeconds - f.bestSeconds) * 1e3 / images);
  if (pStart.failedStatus != 0 || fStart.failedStatus != 0) {
    std::printf("%-22s not measured: a run on an empty images directory failed\n",
                "start-up share");
  } else {
    double starts = static_cast<double>(input.groups.size());
    std::printf(
        "%-22s %7.1f%% of pixbake, %.1f%% of the floor (%.2f / %.2f ms per process, "
        "%zu each)\n",
        "start-up share", pStart.bestSeconds * starts / p.bestSeconds * 100,
        fStart.bestSeconds * starts / f.bestSeconds * 100, pStart.bestSeconds * 1e3,
        fStart.bestSeconds * 1e3, input.groups.size());
  }
  std::printf("%-22s %8.1f MiB / %.1f MiB (%.2fx)\n", "peak RSS pixbake/floor",
              static_cast<double>(p.peakRssKb) / 1024.0, static_cast<double>(f.peakRssKb) / 1024.0,
              static_cast<double>(p.peakRssKb) / static_cast<double>(f.peakRssKb));
  return 0;
}
