#include "pixbake/pixbake.h"

#include "pixbake/bitwriter.h"
#include "pixbake/encoder.h"
#include "pixbake/tiles.h"
#include "util/util.h"

#include <SDL.h>
#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // loading, converting and freeing surfaces work without the video subsystem. Without the
    // parachute, a crash ends the process as the crash it is rather than as an exit status.
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
    // SDL turns Ctrl-C and SIGTERM into a quit event that nothing here ever reads, so the run
    // would go on and replace the archive. Put the default back, with the temporary output files
    // removed on the way out.
    util::removeTemporariesOnSignals();
  }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession() { SDL_Quit(); }
};

constexpr const char* USAGE = "usage: pixbake [--share]";

// What the command line asks for.
struct CommandLine {
  bool share = false;  // identical records stored once
  bool help = false;   // print the usage line and nothing else
};

struct Option {
  std::string_view word;  // matched exactly, case included
  void (*apply)(CommandLine&);
  bool last;  // the words after it are not looked at
};

constexpr Option OPTIONS[] = {
    {"--help", [](CommandLine& line) { line.help = true; }, true},
    {"--share", [](CommandLine& line) { line.share = true; }, false},
};

CommandLine readArguments(const std::vector<std::string>& args) {
  CommandLine line;
  for (const std::string& arg : args) {
    const Option* option = nullptr;
    for (const Option& o : OPTIONS) {
      if (o.word == arg) option = &o;
    }
    if (option == nullptr) {
      // pixbake has always ignored its arguments; it still does, but a misspelt --share would
      // otherwise pack every record without a word.
      util::say("Warning: unknown option '" + arg + "' ignored");
      continue;
    }
    option->apply(line);
    if (option->last) break;
  }
  return line;
}

// The records kept on the stream, by their bytes, for --share: the offset of each; and how many
// images were given an earlier record, with the bytes their own records would have taken.
struct SharedRecords {
  std::unordered_map<std::string, int> offsets;
  int shared = 0;
  long long savedBytes = 0;

  // Keeps the record at `offset`, the last one on `out`, unless an identical one is there
  // already: then takes it back off the stream and returns the earlier one's offset.
  int place(BitWriter& out, int offset) {
    const std::span<const std::uint8_t> bytes = out.dataBytes().subspan(offset);
    const auto [at, added] = offsets.try_emplace(
        std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), offset);
    if (added) return offset;
    ++shared;
    savedBytes += static_cast<long long>(bytes.size());
    out.truncate(offset);
    return at->second;
  }
};

// What one run builds up in memory: the data stream, the head entries and how many images were
// encoded (the archive's count byte). Nothing reaches a file until the whole run has succeeded.
struct Run {
  BitWriter data;
  std::string head;
  int images = 0;
  // Set with --share.
  std::optional<SharedRecords> records;
};

// Positions in the head have 16 bits: a record that starts later could never be found.
constexpr int MAX_POSITION = 65535;

// Appends the head entry of `filename` (its id from the tile table, then `pos`, its record's
// offset in the data stream).
void addEntryInfo(Run& run, const std::string& filename, int pos) {
  const int id = getIDEntry(filename);
  run.head += static_cast<char>(id & 0xFF);
  run.head += static_cast<char>(pos & 0xFF);
  run.head += static_cast<char>((pos >> 8) & 0xFF);
}

// Encodes every entry of `dir` whose name does not start with ".", in listing order, onto the
// data stream, counts it and adds its head entry; with --share, a record that is already there
// is taken back and the entry points at the earlier one. Returns false, with the message
// printed, when a record starts where the head cannot point to.
bool processDir(Run& run, DIR* dir) {
  PlaceRecord place;
  if (run.records) {
    place = [&records = *run.records](BitWriter& out, int offset) {
      return records.place(out, offset);
    };
  }
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    // Also the directory's own "." and "..".
    if (name.empty() || name[0] == '.') continue;
    util::say("Processing %s:  ", name);
    // Entries that were not encoded get no head entry, so the count byte always matches it.
    const std::optional<int> pos = processImage(run.data, name, place);
    if (!pos) continue;
    if (*pos > MAX_POSITION) {
      util::say("Error: sprite data passes 65535 bytes at " + name +
                "; split the images into more archives");
      return false;
    }
    ++run.images;
    addEntryInfo(run, name, *pos);
  }
  return true;
}

// Writes `parts` one after the other into `file`. Returns false, with the message for `path`
// printed, when the file could not be opened or written.
bool writeParts(util::OutputFile& file, std::initializer_list<std::string_view> parts,
                const char* path) {
  if (!file.isOpen()) return fail("write", path);
  for (const std::string_view part : parts) {
    if (!file.write(part)) return fail("write", path);
  }
  return true;
}

// Writes the head, data and archive files of a finished run, `head` being open already. Returns
// false, with the message printed, when one cannot be written: then none is replaced, unless a
// rename itself failed after an earlier one had succeeded.
bool writeOutputs(const Run& run, util::OutputFile& head) {
  // Every record ends on a whole byte, so the stream's complete bytes are all of it.
  const std::span<const std::uint8_t> bytes = run.data.dataBytes();
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const char count = static_cast<char>(run.images & 0xFF);
  if (!writeParts(head, {run.head}, HEAD_PATH)) return false;
  util::OutputFile dataFile(DATA_PATH);
  if (!writeParts(dataFile, {data}, DATA_PATH)) return false;
  util::OutputFile archive(ARCHIVE_PATH);
  if (!writeParts(archive, {std::string_view(&count, 1), run.head, data}, ARCHIVE_PATH)) {
    return false;
  }
  // All three are complete: they replace the old files now, the archive, which the game loads,
  // last, so that it never goes ahead of the head and data it was made with.
  return (head.commit() || fail("write", HEAD_PATH)) &&
         (dataFile.commit() || fail("write", DATA_PATH)) &&
         (archive.commit() || fail("write", ARCHIVE_PATH));
}

}  // namespace

int runPixbake(const std::vector<std::string>& args) {
  const CommandLine line = readArguments(args);
  if (line.help) {
    util::say(USAGE);
    return 0;
  }
  SdlSession sdl;
  if (!parseTiles()) util::say("Warning: cannot read %s\n", TILES_PATH);

  // A run from the wrong directory stops here, before any output file is touched.
  const util::Dir dir(::opendir(IMAGES_DIR));
  if (!dir) {
    fail("open directory", IMAGES_DIR);
    return 1;
  }
  // Opened before the images are encoded, so that a head that can never be written costs no time;
  // the old head stays until the end of a successful run.
  util::OutputFile head(HEAD_PATH);
  if (!head.isOpen()) {
    fail("write", HEAD_PATH);
    return 1;
  }
  Run run;
  if (line.share) run.records.emplace();
  if (!processDir(run, dir.get())) return 1;
  if (run.records) {
    std::printf("Shared %i identical records, saved %lli bytes\n", run.records->shared,
                run.records->savedBytes);
  }
  if (run.images > MAX_IMAGES) {
    util::say("Error: more than 255 images!");
    return 1;
  }
  return writeOutputs(run, head) ? 0 : 1;
}

}  // namespace pixbake
