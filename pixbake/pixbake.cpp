#include "pixbake/pixbake.h"

#include "pixbake/bitwriter.h"
#include "pixbake/encoder.h"
#include "pixbake/tiles.h"

#include <SDL.h>
#include <dirent.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

struct DirClose {
  void operator()(DIR* d) const { ::closedir(d); }
};

// The head file, open while the images directory is processed.
File head;

bool fail(const char* doing, const char* path) {
  std::printf("Error: cannot %s %s\n", doing, path);
  return false;
}

// Closes `f`; false when buffered bytes could not reach the file.
bool closeWritten(File& f) { return std::fclose(f.release()) == 0; }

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

}  // namespace

bool addEntryInfo(const std::string& filename) {
  const int id = getIDEntry(filename);
  const int pos = entryPos();
  const unsigned char entry[3] = {static_cast<unsigned char>(id & 0xFF),
                                  static_cast<unsigned char>(pos & 0xFF),
                                  static_cast<unsigned char>((pos >> 8) & 0xFF)};
  return head && std::fwrite(entry, 1, sizeof entry, head.get()) == sizeof entry;
}

bool processDir() {
  std::unique_ptr<DIR, DirClose> dir(::opendir(IMAGES_DIR));
  if (!dir) return fail("open directory", IMAGES_DIR);
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string name = e->d_name;
    // Also the directory's own "." and "..".
    if (name.empty() || name[0] == '.') continue;
    std::printf("Processing %s:  ", name.c_str());
    // Entries that were not encoded get no head entry, so the count byte always matches it.
    if (processImage(name) && !addEntryInfo(name)) return fail("write", HEAD_PATH);
  }
  return true;
}

bool copyData(std::FILE* inf, std::FILE* outf) {
  std::vector<char> block(16384);
  for (;;) {
    const std::size_t n = std::fread(block.data(), 1, block.size(), inf);
    if (n > 0 && std::fwrite(block.data(), 1, n, outf) != n) return false;
    if (n < block.size()) return std::ferror(inf) == 0;
  }
}

bool makeGfx() {
  // The inputs are opened first, so that an unreadable one leaves the old archive in place.
  File data(std::fopen(DATA_PATH, "rb"));
  if (!data) return fail("read", DATA_PATH);
  File headIn(std::fopen(HEAD_PATH, "rb"));
  if (!headIn) return fail("read", HEAD_PATH);
  File archive(std::fopen(ARCHIVE_PATH, "wb"));
  if (!archive) return fail("write", ARCHIVE_PATH);

  if (std::fputc(imagesEncoded() & 0xFF, archive.get()) == EOF) return fail("write", ARCHIVE_PATH);
  const std::pair<std::FILE*, const char*> parts[] = {{headIn.get(), HEAD_PATH},
                                                      {data.get(), DATA_PATH}};
  for (const auto& [in, path] : parts) {
    if (!copyData(in, archive.get())) {
      return std::ferror(in) ? fail("read", path) : fail("write", ARCHIVE_PATH);
    }
  }
  return closeWritten(archive) || fail("write", ARCHIVE_PATH);
}

int runPixbake() {
  SdlSession sdl;
  if (!parseTiles()) std::printf("Warning: cannot read %s\n", TILES_PATH);

  head.reset(std::fopen(HEAD_PATH, "wb"));
  if (!head) {
    fail("write", HEAD_PATH);
    return 1;
  }
  const bool listed = processDir();
  const bool headWritten = closeWritten(head);
  if (!listed) return 1;
  if (!headWritten) {
    fail("write", HEAD_PATH);
    return 1;
  }

  if (imagesEncoded() > MAX_IMAGES) {
    std::printf("Error: more than 255 images!\n");
    return 1;
  }
  if (!save(DATA_PATH)) {
    fail("write", DATA_PATH);
    return 1;
  }
  return makeGfx() ? 0 : 1;
}
