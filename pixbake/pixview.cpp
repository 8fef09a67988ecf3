/*
 * Reads a sprite archive, decodes the sprite of every head entry, prints a listing and, on
 * request, writes a contact sheet and one PNG per entry. The command line goes through the OPTIONS
 * table into a CommandLine, and any refusal is thrown as Refusal, which runPixview turns into
 * status 2. A Run carries the parsed line, the archive path, the parsed Archive and one
 * DecodedSprite per head entry, in head order, into view. view checks every output before anything
 * is printed: no output may be the archive, a sheet must stay within MAX_SHEET_PIXELS, and the
 * --each directory must exist or be made. Only then does it list and write.
 */
#include "pixbake/pixview.h"

#include "pixbake/archive.h"
#include "pixbake/pixview_sheet.h"
#include "util/util.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pixbake {
namespace {

constexpr const char* USAGE =
    "usage: pixview [ARCHIVE] [--sheet FILE.png] [--each DIR] [--scale N]";
// Two digits is also the longest word scaleValue accepts, so this bound and that length check
// agree.
constexpr int MAX_SCALE = 16;
constexpr int SHEET_SCALE = 2;  // small pixel art wants enlarging to be seen on a sheet
constexpr int EACH_SCALE = 1;

// What the command line asks for.
struct CommandLine {
  std::optional<std::string> archive;
  std::optional<std::string> sheet;
  std::optional<std::string> each;
  // Empty means each output uses its own default: SHEET_SCALE for the sheet and EACH_SCALE for
  // --each.
  std::optional<int> scale;
  bool help = false;
};

// Why a command line is refused.
struct Refusal {
  std::string message;
};

// Takes one or two decimal digits only, so signs, spaces and longer words are refused before
// std::stoi, which then cannot throw. The range is checked after: "08" gives 8, while "0", "17"
// and "100" are refused.
std::optional<int> scaleValue(const std::string& word) {
  if (word.empty() || word.size() > 2 ||
      word.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int n = std::stoi(word);
  if (n < 1 || n > MAX_SCALE) return std::nullopt;
  return n;
}

void setSheet(CommandLine& line, const std::string& v) { line.sheet = v; }
void setEach(CommandLine& line, const std::string& v) { line.each = v; }
void setScale(CommandLine& line, const std::string& v) {
  line.scale = scaleValue(v);
  if (!line.scale) {
    throw Refusal{"Error: --scale must be a whole number from 1 to 16, not '" + v + "'"};
  }
}
void setHelp(CommandLine& line, const std::string&) { line.help = true; }

// The options: the word, what its operand is (nullptr: it takes none), what it sets, and
// whether it has been set.
struct Option {
  const char* word;
  const char* operand;
  void (*apply)(CommandLine&, const std::string&);
  bool (*given)(const CommandLine&);
};

// parse matches a word exactly against this table. given refuses a second --sheet, --each or
// --scale instead of letting it replace the first; --help may repeat.
const Option OPTIONS[] = {
    {"--sheet", "a file name", setSheet, [](const CommandLine& l) { return l.sheet.has_value(); }},
    {"--each", "a directory", setEach, [](const CommandLine& l) { return l.each.has_value(); }},
    {"--scale", "a number", setScale, [](const CommandLine& l) { return l.scale.has_value(); }},
    {"--help", nullptr, setHelp, [](const CommandLine&) { return false; }},
};

// Walks the words once. A word shorter than two characters or not starting with '-' is the
// archive, so "-" alone names one. An option with an operand takes the next word whatever it looks
// like: "--sheet --each" makes "--each" the file name. Example: {"a.grr", "--scale", "3"} gives
// archive a.grr and scale 3.
CommandLine parse(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word.size() < 2 || word[0] != '-') {
      if (line.archive) {
        throw Refusal{"Error: more than one archive: '" + *line.archive + "' and '" + word + "'"};
      }
      line.archive = word;
      continue;
    }
    const Option* option = nullptr;
    for (const Option& o : OPTIONS) {
      if (word == o.word) option = &o;
    }
    if (!option) throw Refusal{"Error: unknown option '" + word + "'"};
    if (option->given(line)) throw Refusal{"Error: " + word + " given twice"};
    std::string operand;
    if (option->operand) {
      // Only a missing or empty next word is refused here; any other word is accepted as the
      // operand.
      if (i + 1 == args.size() || args[i + 1].empty()) {
        throw Refusal{"Error: " + word + " needs " + option->operand};
      }
      operand = args[++i];
    }
    option->apply(line, operand);
  }
  return line;
}

// Whether `a` and `b` name the same existing file (links followed).
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  // Compares device and inode, so another spelling, a hard link or a symlink of the archive
  // matches. The result is false when either file is missing, which is the usual case for a new
  // output.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::string counted(std::size_t n, const char* what) {
  // counted(0, "byte") gives "0 bytes" and counted(1, "record") gives "1 record".
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Any negative value, as colours may be here, prints as "-".
std::string orDash(int v) { return v < 0 ? "-" : std::to_string(v); }

// One line of the listing, its fields aligned under the header's.
std::string row(const std::string& id, const std::string& position, const std::string& size,
                const std::string& columns, const std::string& colours, const std::string& bits,
                const std::string& bytes) {
  char text[128];
  // The field widths match the header row that list prints first. snprintf cuts a line longer than
  // the 127 characters that fit rather than overrun text.
  std::snprintf(text, sizeof text, "%4s  %8s  %-7s  %-7s  %7s  %4s  %5s", id.c_str(),
                position.c_str(), size.c_str(), columns.c_str(), colours.c_str(), bits.c_str(),
                bytes.c_str());
  return text;
}

// What a listing line says beyond its fields.
std::string notes(const Archive& a, const std::vector<DecodedSprite>& sprites, std::size_t e) {
  // Gathers up to three notes from the shown calls. The first note is prefixed with two spaces and
  // each later one with "; ", so a line with no notes gains nothing.
  std::vector<std::string> said;
  // A non-negative result is an index into head; the note names that entry's id.
  if (const int other = sharedWith(a, e); other >= 0) {
    said.push_back("same record as id " + std::to_string(a.head[other].id));
  }
  if (sameIdBefore(a, e) >= 0) {
    said.push_back("id " + std::to_string(a.head[e].id) + " again: the game shows only the first");
  }
  if (!sprites[e].unreadable.empty()) {
    said.push_back("the game cannot read it: " + sprites[e].unreadable);
  }
  std::string text;
  for (const std::string& s : said) text += (text.empty() ? "  " : "; ") + s;
  return text;
}

void list(const Archive& a, const std::vector<DecodedSprite>& sprites) {
  util::say(row("id", "position", "size", "columns", "colours", "bits", "bytes"));
  // Used as a set of positions, so entries that share one record count once in the record total.
  std::map<int, bool> positions;
  for (std::size_t e = 0; e < a.head.size(); ++e) {
    const DecodedSprite& s = sprites[e];
    positions[a.head[e].position] = true;
    const std::string columns =
        s.firstColumn < 0 ? "-"
                          : std::to_string(s.firstColumn) + "-" + std::to_string(s.lastColumn);
    // The record's size is its end, as recordEnd reports it, minus its start.
    const std::size_t bytes = recordEnd(a, e) - static_cast<std::size_t>(a.head[e].position);
    util::say(row(std::to_string(a.head[e].id), std::to_string(a.head[e].position),
                  std::to_string(s.width) + "x" + std::to_string(s.height), columns,
                  orDash(s.colours), std::to_string(s.indexBits), std::to_string(bytes)) +
              notes(a, sprites, e));
  }
  util::say(counted(a.head.size(), "sprite") + ", " + counted(positions.size(), "record") + ", " +
            counted(a.size, "byte"));
}

// The file names of --each, one per entry: <id>.png, and <id>-<n>.png for the id's n-th entry.
std::vector<std::string> eachNames(const Archive& a, const std::string& dir) {
  std::vector<std::string> names;
  std::map<int, int> seen;
  for (const HeadEntry& h : a.head) {
    // seen counts the entries of each id so far. The first entry with id 7 becomes DIR/7.png and
    // the second DIR/7-2.png. A name is made for every entry, unreadable ones too, so names[e]
    // stays aligned with head[e].
    const int n = ++seen[h.id];
    const std::string id = std::to_string(h.id);
    names.push_back(dir + "/" + (n == 1 ? id : id + "-" + std::to_string(n)) + ".png");
  }
  return names;
}

bool writeWhole(const std::string& path, const std::string& bytes) {
  util::OutputFile out(path);
  // An empty byte string is refused as well, because encodePng returns "" when libpng fails. The
  // file is committed only after a full write.
  if (bytes.empty() || !out.isOpen() || !out.write(bytes) || !out.commit()) {
    util::say("Error: cannot write %s\n", path);
    return false;
  }
  return true;
}

// The directory for --each, made when missing. False after its message.
bool makeDirectory(const std::string& dir) {
  struct stat st {};
  // An existing path is accepted only if it is a directory. mkdir makes one level, with mode 0777
  // less the umask. EEXIST is accepted as well, for a directory that appears between stat and
  // mkdir.
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    util::say("Error: %s is not a directory\n", dir);
    return false;
  }
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    util::say("Error: cannot create directory %s\n", dir);
    return false;
  }
  return true;
}

// Everything one run has read and is to write.
struct Run {
  CommandLine line;
  std::string archivePath;
  Archive archive;
  // sprites[e] is the decoded record of archive.head[e]; view and writeEach index the two in step.
  std::vector<DecodedSprite> sprites;
};

int writeEach(const Run& run, const std::vector<std::string>& names) {
  const int scale = run.line.scale.value_or(EACH_SCALE);
  std::size_t written = 0;
  for (std::size_t e = 0; e < run.sprites.size(); ++e) {
    // An unreadable sprite gets no file. The first failed write stops the loop, and files already
    // written stay.
    if (!run.sprites[e].unreadable.empty()) continue;
    if (!writeWhole(names[e], encodePng(enlarged(run.sprites[e], scale), true))) return 1;
    ++written;
  }
  util::say("Wrote " + counted(written, "picture") + " into " + *run.line.each);
  return 0;
}

int writeSheet(const Run& run, const std::vector<SheetItem>& items, const SheetLayout& layout) {
  // Uses the same default as view's sheetLayout call, so the sheet is drawn at the scale its
  // layout was made for.
  const int scale = run.line.scale.value_or(SHEET_SCALE);
  const Canvas sheet = drawSheet(items, layout, scale);
  if (!writeWhole(*run.line.sheet, encodePng(sheet, false))) return 1;
  util::say("Wrote " + *run.line.sheet + " (" + std::to_string(sheet.width) + "x" +
            std::to_string(sheet.height) + " pixels)");
  return 0;
}

// Checks the outputs before anything is printed or written, lists, then writes.
int view(Run& run) {
  const std::string& archive = run.archivePath;
  std::vector<std::string> names;
  if (run.line.each) names = eachNames(run.archive, *run.line.each);
  std::vector<std::string> outputs = names;
  if (run.line.sheet) outputs.push_back(*run.line.sheet);
  // Every output path is checked before anything is written or listed, so a refusal leaves all
  // files untouched.
  for (const std::string& out : outputs) {
    if (sameFile(out, archive)) {
      util::say("Error: refusing to overwrite the archive " + archive + " with " + out);
      return 1;
    }
  }
  std::vector<SheetItem> items;
  SheetLayout layout;
  if (run.line.sheet) {
    for (std::size_t e = 0; e < run.sprites.size(); ++e) {
      const bool readable = run.sprites[e].unreadable.empty();
      // Each item points into run.sprites, which is not changed after loading, so the pointers
      // stay valid through writeSheet.
      items.push_back(
          {std::to_string(run.archive.head[e].id), readable ? &run.sprites[e] : nullptr});
    }
    layout = sheetLayout(items, run.line.scale.value_or(SHEET_SCALE));
    // Computed in long long. An 8192x8192 sheet (exactly 2^26 pixels) passes; 9000x8000
    // (72,000,000 pixels) is refused.
    if (layout.width * layout.height > MAX_SHEET_PIXELS) {
      util::say("Error: the sheet would be " + std::to_string(layout.width) + "x" +
                std::to_string(layout.height) + " pixels, too large; choose a smaller --scale");
      return 1;
    }
  }
  // Made after the sheet check, so a refused sheet creates no directory.
  if (run.line.each && !makeDirectory(*run.line.each)) return 1;

  list(run.archive, run.sprites);
  if (run.line.each && writeEach(run, names) != 0) return 1;
  if (run.line.sheet && writeSheet(run, items, layout) != 0) return 1;
  return 0;
}

}  // namespace

int runPixview(const std::vector<std::string>& args) {
  Run run;
  // parse throws Refusal for a bad command line; it becomes status 2, with the usage line after
  // the message.
  try {
    run.line = parse(args);
  } catch (const Refusal& r) {
    util::say(r.message);
    util::say(USAGE);
    return 2;
  }
  if (run.line.help) {
    util::say(USAGE);
    return 0;
  }
  // An archive given on the command line replaces the default; every error message names the path
  // actually opened.
  run.archivePath = run.line.archive.value_or(ARCHIVE_PATH);
  std::optional<std::string> bytes = util::readFile(run.archivePath);
  if (!bytes) {
    util::say("Error: cannot open %s\n", run.archivePath);
    return 1;
  }
  // readArchive and readSprite throw ArchiveError on damage. Every sprite is decoded before
  // anything is listed, so a damaged archive prints only the error.
  try {
    run.archive = readArchive(std::move(*bytes));
    for (std::size_t e = 0; e < run.archive.head.size(); ++e) {
      run.sprites.push_back(readSprite(run.archive, e));
    }
  } catch (const ArchiveError& damage) {
    util::say("Error: " + run.archivePath + " is damaged: " + damage.what());
    return 1;
  }
  return view(run);
}

}  // namespace pixbake
