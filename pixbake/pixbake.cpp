#include "pixbake/pixbake.h"

#include "pixbake/bitwriter.h"
#include "pixbake/encoder.h"
#include "pixbake/tiles.h"
#include "util/util.h"

#include <SDL.h>
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pixbake {

namespace {

constexpr const char* HEAD_PATH = "head";
constexpr const char* ARCHIVE_PATH = "../../../Zubrin/res/grr";
// The most images one archive can count in its first byte.
constexpr int MAX_IMAGES = 255;

bool fail(const char* doing, const char* path) {
  util::say(std::string("Error: cannot ") + doing + " " + path);
  return false;
}

// SDL for the length of the run. Only the surface calls are used, but the video subsystem is
// what the image loader has always been started with.
class SdlSession {
 public:
  SdlSession() {
    // With no display, SDL 1.2 falls back to a text-console video driver that draws escape
    // sequences on standard output, in among pixbake's own lines. Nothing is ever shown, so
    // unless the user chose a driver, take the one that draws nowhere.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || *driver == '\0') ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // A driver of the user's choice that cannot start (x11 without a display) costs nothing:
    // loading, converting and freeing surfaces work without the video subsystem.
    SDL_Init(SDL_INIT_VIDEO);
  }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession() { SDL_Quit(); }
};

// What one run builds up: the data stream, the head file open while the images directory is
// walked, and how many images were encoded (the archive's count byte).
struct Run {
  BitWriter data;
  util::File head;
  int images = 0;
};

// Appends the head entry of `filename` (its id from the tile table, then `pos`, its record's
// offset in the data stream) to the head file. Returns false when the write fails.
bool addEntryInfo(Run& run, const std::string& filename, int pos) {
  const int id = getIDEntry(filename);
  const unsigned char entry[3] = {static_cast<unsigned char>(id & 0xFF),
                                  static_cast<unsigned char>(pos & 0xFF),
                                  static_cast<unsigned char>((pos >> 8) & 0xFF)};
  return std::fwrite(entry, 1, sizeof entry, run.head.get()) == sizeof entry;
}

// Encodes every entry of IMAGES_DIR whose name does not start with ".", in listing order, onto
// the data stream, counts it and writes its head entry. Returns false, with the message printed,
// when the directory cannot be opened or the head file cannot be written.
bool processDir(Run& run) {
  const util::Dir dir(::opendir(IMAGES_DIR));
  if (!dir) return fail("open directory", IMAGES_DIR);
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string name = e->d_name;
    // Also the directory's own "." and "..".
    if (name.empty() || name[0] == '.') continue;
    util::say("Processing %s:  ", name);
    // Entries that were not encoded get no head entry, so the count byte always matches it.
    const std::optional<int> pos = processImage(run.data, name);
    if (!pos) continue;
    ++run.images;
    if (!addEntryInfo(run, name, *pos)) return fail("write", HEAD_PATH);
  }
  return true;
}

// Copies `inf` from its current position to its end onto `outf`. Returns false when reading or
// writing fails (std::ferror tells which stream).
bool copyData(std::FILE* inf, std::FILE* outf) {
  std::vector<char> block(16384);
  for (;;) {
    const std::size_t n = std::fread(block.data(), 1, block.size(), inf);
    if (n > 0 && std::fwrite(block.data(), 1, n, outf) != n) return false;
    if (n < block.size()) return std::ferror(inf) == 0;
  }
}

// Writes ARCHIVE_PATH from the count of encoded images, HEAD_PATH and DATA_PATH. Returns false,
// with the message printed, when a file cannot be read or the archive cannot be written.
bool makeGfx(int images) {
  // The inputs are opened first, so that an unreadable one leaves the old archive in place.
  const util::File data(std::fopen(DATA_PATH, "rb"));
  if (!data) return fail("read", DATA_PATH);
  const util::File head(std::fopen(HEAD_PATH, "rb"));
  if (!head) return fail("read", HEAD_PATH);
  util::File archive(std::fopen(ARCHIVE_PATH, "wb"));
  if (!archive) return fail("write", ARCHIVE_PATH);

  if (std::fputc(images & 0xFF, archive.get()) == EOF) return fail("write", ARCHIVE_PATH);
  const std::pair<std::FILE*, const char*> parts[] = {{head.get(), HEAD_PATH},
                                                      {data.get(), DATA_PATH}};
  for (const auto& [in, path] : parts) {
    if (!copyData(in, archive.get())) {
      return std::ferror(in) ? fail("read", path) : fail("write", ARCHIVE_PATH);
    }
  }
  return util::closeWritten(archive) || fail("write", ARCHIVE_PATH);
}

}  // namespace

int runPixbake() {
  SdlSession sdl;
  if (!parseTiles()) util::say("Warning: cannot read %s\n", TILES_PATH);

  Run run;
  run.head.reset(std::fopen(HEAD_PATH, "wb"));
  if (!run.head) {
    fail("write", HEAD_PATH);
    return 1;
  }
  const bool listed = processDir(run);
  const bool headWritten = util::closeWritten(run.head);
  if (!listed) return 1;
  if (!headWritten) {
    fail("write", HEAD_PATH);
    return 1;
  }

  if (run.images > MAX_IMAGES) {
    util::say("Error: more than 255 images!");
    return 1;
  }
  if (!run.data.save(DATA_PATH)) {
    fail("write", DATA_PATH);
    return 1;
  }
  return makeGfx(run.images) ? 0 : 1;
}

}  // namespace pixbake
