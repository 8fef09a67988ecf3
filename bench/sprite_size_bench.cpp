// sprite_size_bench: what pixbake's archive costs a phone game in bytes, and pixbake in time, on
// the sprites a real game has, against the same pictures kept as PNG files.
//
//   sprite_size_bench [--runs N] [--quick] [--keep]
//
// The input is a generated sprite set like a small phone game's, the same on every machine:
// characters of 16x16 to 32x32 pixels with 4 to 16 colours, each walking in four directions in
// cycles of 4 to 8 frames (a cycle passes its contact poses twice, so some frames repeat) with
// two idle frames (the first is the standing walk frame again); 16x16 map tiles, opaque, with a
// water animation that runs back and forth; and a few large pieces of 48 to 64 pixels. The
// background is the key colour, magenta, as artists are told to paint it; every picture stays
// within what the game can decode.
//
// Sizes. pixbake's archive as stored, with and without --share, and in a JAR: deflated at the
// jar tool's default level (zlib level 6, raw deflate) plus one entry's overhead. Against them the
// same pictures as PNG files written as a careful artist's tool writes them: indexed colour at the
// smallest bit depth that holds the palette (true colour when more than 256 colours), zlib level
// 9, no other chunks; their total as files and in a JAR (each file its own entry, deflated again
// as the jar tool does), and all of them on one sprite sheet, rows of frames in their order.
// An entry costs its local header (30 bytes), data descriptor (16) and central directory header
// (46), its name twice.
//
// Time. pixbake, with and without --share, started in the archive's working directory, against
// sprite_png_floor: a program that decodes the same PNG files with libpng's simplified reader
// and nothing else. Each is started as one process per pass, interleaved, best of N passes; wall
// and CPU time (user and system) beside each other. An untimed pass of each first checks the
// results: every image packed without a warning, the shared archive smaller by what the summary
// line says, and the floor decoding every file. The exit status does not depend on the figures.
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

namespace fs = std::filesystem;
using bench::Command;
using bench::Rng;
using bench::runOnce;
using bench::RunResult;
using bench::section;
using bench::TempDir;

constexpr std::uint64_t SEED = 0x5B17E5u;
constexpr int JAR_LEVEL = 6;                        // the jar tool's default deflate level
constexpr long long ENTRY_OVERHEAD = 30 + 16 + 46;  // plus the entry's name twice
constexpr int SHEET_WIDTH = 256;

// ---------------------------------------------------------------------------------------------
// Command line

struct Options {
  int runs = 5;
  bool keep = false;
};

bool setQuick(Options& o, const char*) {
  o.runs = 1;
  return true;
}
const bench::OptionWord<Options> optionWords[] = {
    {"--runs", true, bench::setCount<Options, &Options::runs, 1, 100>,
     "timed passes, the best counts (default 5)"},
    {"--quick", false, setQuick, "smoke check: 1 pass"},
    {"--keep", false, bench::setKeep<Options>, "keep the temporary directory and print its path"},
};

// ---------------------------------------------------------------------------------------------
// Generated sprites

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
  std::uint32_t key() const { return static_cast<std::uint32_t>(r << 16 | g << 8 | b); }
};

constexpr Rgb KEY{255, 0, 255};

struct Frame {
  std::string name;
  int width = 0, height = 0;
  std::vector<Rgb> px;

  Frame(std::string n, int w, int h) : name(std::move(n)), width(w), height(h), px(w * h, KEY) {}
  Rgb& at(int x, int y) { return px[static_cast<std::size_t>(y) * width + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void set(int x, int y, Rgb c) {
    if (inside(x, y)) at(x, y) = c;
  }
};

// An 8-bit channel from 6 bits, the low bits repeating the high ones as a paint program's do.
std::uint8_t channel(int six) { return static_cast<std::uint8_t>(six << 2 | six >> 4); }

// A ramp of `n` shades of one random hue, dark to light; green stays above the key colour's.
std::vector<Rgb> ramp(Rng& rng, int n) {
  const int r = rng.below(40), g = rng.below(40), b = rng.below(40);
  std::vector<Rgb> shades;
  for (int i = 0; i < n; ++i) {
    const int lift = i * 24 / std::max(1, n - 1);
    shades.push_back({channel(std::min(63, r / 2 + lift)), channel(std::min(63, 4 + g / 2 + lift)),
                      channel(std::min(63, b / 2 + lift))});
  }
  return shades;
}

// A character's look: its colours (outline, then ramps for skin, clothes and hair) and size.
struct Character {
  int width = 0, height = 0;
  Rgb outline;
  std::vector<Rgb> skin, shirt, legs, hair;
  std::uint64_t texture = 0;  // which shade each body pixel takes, the same in every frame
};

Character makeCharacter(Rng& rng, int size, int colors) {
  Character c;
  c.width = size;
  c.height = size;
  c.outline = {channel(rng.below(8)), channel(4 + rng.below(8)), channel(rng.below(8))};
  // The colours after the key colour and the outline, shared out among the four parts.
  const int rest = colors - 2;
  const int perPart = std::max(1, rest / 4);
  c.skin = ramp(rng, perPart);
  c.shirt = ramp(rng, perPart + (rest % 4 > 0 ? 1 : 0));
  c.legs = ramp(rng, perPart + (rest % 4 > 1 ? 1 : 0));
  c.hair = ramp(rng, std::max(1, rest - 3 * perPart - (rest % 4 > 0) - (rest % 4 > 1)));
  c.texture = rng.next();
  return c;
}

// The shade of a part at body position (x, y): flat colour lit from the top left, the dark end
// of the ramp along the right and bottom, and here and there a pixel of texture. Fixed per
// character, so that a pose that comes again is drawn again pixel for pixel.
Rgb shade(const Character& c, const std::vector<Rgb>& part, int x, int y) {
  const int n = static_cast<int>(part.size());
  int i = n / 2;
  if (x > c.width * 3 / 5 || y > c.height * 4 / 5) i = 0;
  if (x + y < c.width * 2 / 3) i = n - 1;
  std::uint64_t h = c.texture ^ (static_cast<std::uint64_t>(x) * 0x9E3779B1u + y * 0x85EBCA77u);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  if ((h >> 40) % 8 == 0) i = static_cast<int>((h >> 48) % static_cast<std::uint64_t>(n));
  return part[static_cast<std::size_t>(i)];
}

void fillRect(Frame& f, const Character& c, const std::vector<Rgb>& part, int x0, int y0, int x1,
              int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) f.set(x, y, shade(c, part, x, y));
}

// One frame: facing 0 down, 1 up, 2 left, 3 right; `stride` the legs' and arms' swing (-2 to 2),
// `bob` lifts the body by a pixel.
Frame drawCharacter(const Character& c, const std::string& name, int facing, int stride, int bob) {
  Frame f(name, c.width, c.height);
  const int s = c.width;
  const int cx = s / 2;
  const int headR = s / 5;
  const int top = 1 + bob;
  const int headY = top + headR;
  const int bodyTop = headY + headR + 1;
  const int legTop = bodyTop + s * 3 / 10;
  const int bottom = s - 2;
  // Legs: two columns, swung apart when walking (sideways when facing left or right).
  const int legW = std::max(2, s / 8);
  for (int leg = -1; leg <= 1; leg += 2) {
    const int swing = facing >= 2 ? leg * stride : 0;
    const int lift = facing < 2 ? std::max(0, leg * stride) : 0;
    const int x0 = cx + leg * (legW / 2 + 1) - (leg < 0 ? legW : 0) + swing;
    fillRect(f, c, c.legs, x0, legTop, x0 + legW - 1, bottom - lift);
  }
  // Body and arms.
  const int bodyW = s * 2 / 5 - (facing >= 2 ? s / 8 : 0);
  fillRect(f, c, c.shirt, cx - bodyW / 2, bodyTop, cx + (bodyW - 1) / 2, legTop);
  for (int arm = -1; arm <= 1; arm += 2) {
    if (facing >= 2 && arm == (facing == 2 ? 1 : -1)) continue;  // hidden behind the body
    const int ax = arm < 0 ? cx - bodyW / 2 - 2 : cx + (bodyW - 1) / 2 + 1;
    const int swing = (facing >= 2 ? 1 : arm) * -stride / 2;
    fillRect(f, c, c.skin, ax, bodyTop + 1 + swing, ax + 1, legTop - 1 + swing);
  }
  // Head: a disc of skin, hair on top (all of it from behind), eyes unless seen from behind.
  for (int y = headY - headR; y <= headY + headR; ++y)
    for (int x = cx - headR; x <= cx + headR; ++x) {
      const int dx = x - cx, dy = y - headY;
      if (dx * dx + dy * dy > headR * headR + 1) continue;
      const bool hair = facing == 1 || dy < -headR / 3 || (facing == 2 && dx > headR / 2) ||
                        (facing == 3 && dx < -headR / 2);
      f.set(x, y, shade(c, hair ? c.hair : c.skin, x, y - bob));
    }
  if (facing != 1) {
    const int ey = headY;
    if (facing != 3) f.set(cx - headR / 2 - (facing == 2 ? 1 : 0), ey, c.outline);
    if (facing != 2) f.set(cx + headR / 2 + (facing == 3 ? 1 : 0), ey, c.outline);
  }
  // A one-pixel outline around everything drawn.
  std::vector<Rgb> drawn = f.px;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      if (!(drawn[static_cast<std::size_t>(y) * f.width + x] == KEY)) continue;
      bool edge = false;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        edge = edge ||
               (f.inside(nx, ny) && !(drawn[static_cast<std::size_t>(ny) * f.width + nx] == KEY));
      }
      if (edge) f.at(x, y) = c.outline;
    }
  return f;
}

// A walk cycle of `frames` (4 or 8) in each direction, then two idle frames.
void addCharacter(std::vector<Frame>& out, Rng& rng, int index, int size, int colors, int frames) {
  const Character c = makeCharacter(rng, size, colors);
  static const char* const FACING[] = {"down", "up", "left", "right"};
  for (int facing = 0; facing < 4; ++facing) {
    for (int k = 0; k < frames; ++k) {
      // The stride follows a sine: 0 at the contact poses, the same on the way out and back.
      const int stride =
          static_cast<int>(std::lround(2 * std::sin(2 * std::numbers::pi * k / frames)));
      const int bob = stride == 0 ? 0 : 1;
      char name[64];
      std::snprintf(name, sizeof name, "hero%d_%s%d.png", index, FACING[facing], k);
      out.push_back(drawCharacter(c, name, facing, stride, bob));
    }
  }
  for (int k = 0; k < 2; ++k) {
    char name[64];
    std::snprintf(name, sizeof name, "hero%d_idle%d.png", index, k);
    out.push_back(drawCharacter(c, name, 0, 0, k));
  }
}

// A 16x16 map tile of `colors` shades: kind 0 grass (noise), 1 brick, 2 water at `phase`.
Frame makeTile(Rng& rng, const std::string& name, int kind, int colors, int phase,
               std::uint64_t texture) {
  Frame f(name, 16, 16);
  const std::vector<Rgb> shades = ramp(rng, colors);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      std::uint64_t h = texture ^ (static_cast<std::uint64_t>(x) * 0x9E3779B1u + y * 0x7F4A7C15u);
      h *= 0xD6E8FEB86659FD93ull;
      int i = static_cast<int>((h >> 45) % 3);
      if (kind == 1) i = (y % 4 == 3 || (x + (y / 4 % 2) * 4) % 8 == 0) ? 0 : 1 + i % 2;
      if (kind == 2) i = (x + y / 3 * 5 + phase * 2) % 8 < 2 ? colors - 1 : 1 + (y + phase) % 2;
      f.at(x, y) = shades[static_cast<std::size_t>(std::min(i, colors - 1))];
    }
  return f;
}

// A large piece (a boss, a tree, a door), an outlined disc of noise within the rows and columns
// the game can decode: every column's first visible row within 31, runs within 63 rows.
Frame makePiece(Rng& rng, const std::string& name, int width, int height, int colors) {
  Frame f(name, width, height);
  const std::vector<Rgb> shades = ramp(rng, colors - 2);
  const Rgb outline{channel(2), channel(6), channel(4)};
  const double rx = width / 2.0 - 1, ry = std::min(height / 2.0, 31.0) - 1;
  const double cy = ry + 1;
  const std::uint64_t texture = rng.next();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double dx = (x + 0.5 - width / 2.0) / rx, dy = (y + 0.5 - cy) / ry;
      const double d = dx * dx + dy * dy;
      if (d > 1) continue;
      std::uint64_t h = texture ^ (static_cast<std::uint64_t>(x / 2) * 0x9E3779B1u + y / 2);
      h *= 0xD6E8FEB86659FD93ull;
      const std::size_t i = static_cast<std::size_t>((h >> 40) % shades.size());
      f.at(x, y) = d > 0.85 ? outline : shades[i];
    }
  return f;
}

std::vector<Frame> generateSprites() {
  Rng rng(SEED);
  std::vector<Frame> frames;
  // Nine characters: size, colours (the key colour and the outline included), walk frames.
  const int characters[][3] = {{16, 4, 4},  {16, 6, 4},  {16, 8, 8},  {20, 8, 4}, {24, 8, 4},
                               {24, 12, 8}, {24, 10, 4}, {32, 16, 8}, {32, 12, 4}};
  for (int i = 0; i < 9; ++i)
    addCharacter(frames, rng, i, characters[i][0], characters[i][1], characters[i][2]);
  // Tiles: grass and brick in variants, and water running 0, 1, 2, 3, 2, 1.
  for (int v = 0; v < 20; ++v)
    frames.push_back(
        makeTile(rng, "grass" + std::to_string(v) + ".png", 0, 4 + v % 3, 0, rng.next()));
  for (int v = 0; v < 14; ++v)
    frames.push_back(
        makeTile(rng, "brick" + std::to_string(v) + ".png", 1, 3 + v % 2, 0, rng.next()));
  const std::uint64_t water = rng.next();
  for (int k = 0; k < 6; ++k) {
    Rng same(SEED + 1);  // one palette for every phase
    frames.push_back(
        makeTile(same, "water" + std::to_string(k) + ".png", 2, 5, k < 4 ? k : 6 - k, water));
  }
  const int pieces[][3] = {{48, 48, 12}, {56, 48, 14}, {64, 48, 16}, {48, 60, 12}, {64, 62, 16}};
  for (int i = 0; i < 5; ++i)
    frames.push_back(makePiece(rng, "piece" + std::to_string(i) + ".png", pieces[i][0],
                               pieces[i][1], pieces[i][2]));
  return frames;
}

// ---------------------------------------------------------------------------------------------
// PNG files as a careful tool writes them, and JAR entries

// What a PNG file is written from: its header's fields, the palette and the rows as they go
// into the file before filtering (one index per byte when indexed, packed by libpng).
struct PngJob {
  int width = 0, height = 0;
  bool indexed = false;
  int depth = 8;
  std::vector<png_color> palette;
  std::vector<std::vector<png_byte>> rows;
};

// Writes `job` into `out` at compression level 9, with no filter for indexed pictures and
// libpng's choice for true colour. False when libpng gives up.
bool writePng(const PngJob& job, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
      },
      nullptr);
  png_set_compression_level(png, 9);
  png_set_compression_mem_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height),
               job.depth, job.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (job.indexed) {
    png_set_PLTE(png, info, job.palette.data(), static_cast<int>(job.palette.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_write_info(png, info);
  if (job.indexed) png_set_packing(png);
  for (const std::vector<png_byte>& row : job.rows) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The PNG of `width` x `height` pixels: indexed at the smallest depth for up to 256 colours,
// else true colour. "" when it cannot be written.
std::string encodePng(int width, int height, const std::vector<Rgb>& px) {
  PngJob job;
  job.width = width;
  job.height = height;
  std::map<std::uint32_t, int> index;
  for (const Rgb& c : px)
    if (index.emplace(c.key(), static_cast<int>(job.palette.size())).second)
      job.palette.push_back({c.r, c.g, c.b});
  const std::size_t colors = job.palette.size();
  job.indexed = colors <= 256;
  job.depth = !job.indexed ? 8 : colors <= 2 ? 1 : colors <= 4 ? 2 : colors <= 16 ? 4 : 8;
  if (!job.indexed) job.palette.clear();
  for (int y = 0; y < height; ++y) {
    std::vector<png_byte>& row = job.rows.emplace_back();
    for (int x = 0; x < width; ++x) {
      const Rgb& c = px[static_cast<std::size_t>(y) * width + x];
      if (job.indexed) {
        row.push_back(static_cast<png_byte>(index[c.key()]));
      } else {
        row.insert(row.end(), {c.r, c.g, c.b});
      }
    }
  }
  std::string out;
  return writePng(job, out) ? out : "";
}

// The raw deflate stream of `data` at `level`, as the jar tool's deflater makes it: its size.
long long deflatedSize(const std::string& data, int level) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return -1;
  std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&z, Z_FINISH);
  const long long size = status == Z_STREAM_END ? static_cast<long long>(z.total_out) : -1;
  deflateEnd(&z);
  return size;
}

// What one file named `name` adds to a JAR: deflated data and the entry's headers.
long long jarEntryBytes(const std::string& name, const std::string& data) {
  return deflatedSize(data, JAR_LEVEL) + ENTRY_OVERHEAD + 2 * static_cast<long long>(name.size());
}

// All frames on one sheet, SHEET_WIDTH wide: rows of frames in their order, each row as high as
// its tallest frame, the key colour between them.
Frame makeSheet(const std::vector<Frame>& frames) {
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = 0, y = 0, rowHeight = 0;
  for (const Frame& f : frames) {
    if (x + f.width > SHEET_WIDTH) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    places.push_back({x, y});
    x += f.width;
    rowHeight = std::max(rowHeight, f.height);
  }
  Frame sheet("sheet.png", SHEET_WIDTH, y + rowHeight);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    for (int fy = 0; fy < f.height; ++fy)
      for (int fx = 0; fx < f.width; ++fx)
        sheet.at(places[i].x + fx, places[i].y + fy) =
            f.px[static_cast<std::size_t>(fy) * f.width + fx];
  }
  return sheet;
}

// ---------------------------------------------------------------------------------------------
// Runs

struct Layout {
  std::string root, work, images, tiles, archive;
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

Command pixbakeCommand(const Layout& layout, bool share) {
  std::vector<std::string> argv = {KV_PIXBAKE_PATH};
  if (share) argv.push_back("--share");
  Command c = bench::loggedCommand(argv, layout.work, layout.root + "/pixbake.out");
  c.outputs = {layout.work + "/head", layout.work + "/data", layout.archive};
  return c;
}

struct Best {
  double wall = 0, cpu = 0;
  int runs = 0;
  int failedStatus = 0;
};

void addRun(Best& b, const RunResult& r) {
  if (b.failedStatus != 0) return;
  if (r.exitStatus != 0) {
    b.failedStatus = r.exitStatus;
    return;
  }
  b.wall = b.runs == 0 ? r.seconds : std::min(b.wall, r.seconds);
  b.cpu = b.runs == 0 ? r.cpuSeconds : std::min(b.cpu, r.cpuSeconds);
  ++b.runs;
}

// A pixbake run's output: "" when it packed every image with no warning, else the fault; with
// --share, the summary line's figures.
std::string checkPixbake(const std::string& out, std::size_t images, bool share, int& shared,
                         long long& saved) {
  std::size_t lines = 0;
  for (std::size_t from = 0; from < out.size();) {
    std::size_t end = out.find('\n', from);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(from, end - from);
    from = end + 1;
    if (line.starts_with("Processing ") && line.find(" bytes") != std::string::npos) {
      ++lines;
    } else if (!(share && std::sscanf(line.c_str(), "Shared %d identical records, saved %lld bytes",
                                      &shared, &saved) == 2)) {
      return "unexpected line: " + line;
    }
  }
  if (lines != images) return std::to_string(lines) + " images packed of " + std::to_string(images);
  return "";
}

void printSize(const char* what, long long stored, long long jar, long long base) {
  std::printf("%-40s %9lld %9lld %7.2fx\n", what, stored, jar,
              static_cast<double>(jar) / static_cast<double>(base));
}

void printTime(const char* what, const Best& b, const Best& floor, std::size_t images) {
  if (b.failedStatus != 0) {
    std::printf("%-18s FAILED with exit status %d\n", what, b.failedStatus);
    return;
  }
  std::printf("%-18s %5d %9.1f %9.1f %9.3f %8.2fx\n", what, b.runs, b.wall * 1e3, b.cpu * 1e3,
              b.wall * 1e3 / static_cast<double>(images),
              floor.failedStatus == 0 ? b.wall / floor.wall : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Options opts;
  if (!bench::parseOptions(argc, argv, optionWords, opts)) {
    std::printf("usage: sprite_size_bench [options]\n\noptions:\n");
    bench::printOptionHelp(optionWords, 8);
    return 2;
  }
  for (const char* program : {KV_PIXBAKE_PATH, KV_SPRITE_PNG_FLOOR_PATH})
    if (access(program, X_OK) != 0) {
      std::printf("not found or not executable: %s\n", program);
      return 1;
    }
  TempDir tmp("sprite-size-bench", opts.keep);
  Layout layout(tmp.file("game"));
  if (!tmp.ok() || !layout.create()) {
    std::printf("cannot create a temporary directory\n");
    return 1;
  }
  std::printf("sprite size benchmark (sizes in bytes; times wall clock and CPU, best of %d)\n",
              opts.runs);
  std::printf("pixbake: %s\nfloor:   %s (decode with libpng's simplified reader, nothing else)\n",
              KV_PIXBAKE_PATH, KV_SPRITE_PNG_FLOOR_PATH);

  // -- Input
  section("Input");
  const std::vector<Frame> frames = generateSprites();
  long long pngBytes = 0, pngJar = 0, pixels = 0;
  std::string tiles = "directory images\n";
  std::map<std::string, int> seen;  // identical pictures, for the report
  int sizes[3] = {0, 0, 0};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    const std::string png = encodePng(f.width, f.height, f.px);
    if (png.empty() || !bench::writeText(layout.images + "/" + f.name, png)) {
      std::printf("cannot write %s\n", f.name.c_str());
      return 1;
    }
    pngBytes += static_cast<long long>(png.size());
    pngJar += jarEntryBytes(f.name, png);
    pixels += static_cast<long long>(f.width) * f.height;
    tiles += "gfx " + std::to_string(i + 1) + " " + f.name + "\n";
    std::string bytes(reinterpret_cast<const char*>(f.px.data()), f.px.size() * sizeof(Rgb));
    ++seen[std::to_string(f.width) + "x" + std::to_string(f.height) + bytes];
    ++sizes[f.width <= 16 && f.height <= 16 ? 0 : f.width <= 32 ? 1 : 2];
  }
  if (!bench::writeText(layout.tiles, tiles)) {
    std::printf("cannot write the tile table\n");
    return 1;
  }
  const Frame sheet = makeSheet(frames);
  const std::string sheetPng = encodePng(sheet.width, sheet.height, sheet.px);
  // Beside the images, not among them: for a look with --keep.
  if (sheetPng.empty() || !bench::writeText(layout.root + "/sheet.png", sheetPng)) {
    std::printf("cannot write the sprite sheet\n");
    return 1;
  }
  std::printf(
      "%zu frames (%d of 16x16, %d of 17 to 32, %d of 48 to 64 pixels), %.1f kpixels; "
      "%zu distinct pictures\n",
      frames.size(), sizes[0], sizes[1], sizes[2], static_cast<double>(pixels) / 1e3, seen.size());

  // -- Checks
  section("Checks (one untimed run each)");
  const Command plain = pixbakeCommand(layout, false);
  const Command share = pixbakeCommand(layout, true);
  const Command floor = bench::loggedCommand({KV_SPRITE_PNG_FLOOR_PATH, layout.images}, "",
                                             layout.root + "/floor.out");
  bool ok = true;
  long long archive[2] = {0, 0}, archiveJar[2] = {0, 0};
  int shared = 0;
  long long saved = 0;
  for (int s = 0; s < 2; ++s) {
    const RunResult r = runOnce(s == 0 ? plain : share);
    std::string problem = r.exitStatus != 0 ? "exit status " + std::to_string(r.exitStatus) : "";
    if (problem.empty())
      problem =
          checkPixbake(bench::readFile(plain.stdoutPath), frames.size(), s == 1, shared, saved);
    const std::string grr = bench::readFile(layout.archive);
    if (problem.empty() && (grr.empty() || static_cast<unsigned char>(grr[0]) != frames.size()))
      problem = "the archive does not count every image";
    archive[s] = static_cast<long long>(grr.size());
    archiveJar[s] = jarEntryBytes("grr", grr);
    if (problem.empty() && s == 1 && archive[1] != archive[0] - saved)
      problem = "the shared archive is not smaller by the bytes the summary gives";
    std::printf("pixbake%s: %s\n", s == 0 ? "        " : " --share",
                problem.empty() ? "ok" : ("FAILED: " + problem).c_str());
    ok = ok && problem.empty();
  }
  {
    const RunResult r = runOnce(floor);
    std::string line = bench::readFile(floor.stdoutPath);
    line = line.substr(0, line.find('\n'));
    int images = 0, failed = 0;
    long long decoded = 0;
    const bool floorOk = r.exitStatus == 0 &&
                         std::sscanf(line.c_str(), "%d images, %lld pixels decoded, %d failed",
                                     &images, &decoded, &failed) == 3 &&
                         images == static_cast<int>(frames.size()) && decoded == pixels;
    std::printf("floor:           %s\n", floorOk ? "ok" : ("FAILED: " + line).c_str());
    ok = ok && floorOk;
  }
  if (!ok) {
    std::printf("\nnot measured: a program failed or its results were wrong\n");
    return 0;
  }
  std::printf("--share: %d frames use an earlier identical record, %lld bytes not stored\n", shared,
              saved);

  // -- Sizes
  section("Sizes (bytes; a JAR entry: deflated at level 6 plus its headers)");
  std::printf("%-40s %9s %9s %8s\n", "", "stored", "in a JAR", "JAR/grr");
  printSize("pixbake archive (grr)", archive[0], archiveJar[0], archiveJar[0]);
  printSize("pixbake --share archive (grr)", archive[1], archiveJar[1], archiveJar[0]);
  char label[64];
  std::snprintf(label, sizeof label, "%zu PNG files, one entry each", frames.size());
  printSize(label, pngBytes, pngJar, archiveJar[0]);
  std::snprintf(label, sizeof label, "one sprite sheet PNG of %dx%d", sheet.width, sheet.height);
  printSize(label, static_cast<long long>(sheetPng.size()), jarEntryBytes("sheet.png", sheetPng),
            archiveJar[0]);

  // -- Times
  section("Times (interleaved passes, the best counts)");
  Best pPlain, pShare, pFloor;
  for (int i = 0; i < opts.runs; ++i) {
    addRun(pFloor, runOnce(floor));
    addRun(pPlain, runOnce(plain));
    addRun(pShare, runOnce(share));
  }
  std::printf("%-18s %5s %9s %9s %9s %9s\n", "program", "runs", "wall ms", "CPU ms", "ms/frame",
              "vs floor");
  printTime("floor (libpng)", pFloor, pFloor, frames.size());
  printTime("pixbake", pPlain, pFloor, frames.size());
  printTime("pixbake --share", pShare, pFloor, frames.size());
  return 0;
}
