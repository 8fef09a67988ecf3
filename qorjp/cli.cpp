#include "qorjp/cli.h"

#include "defines/defines.h"
#include "qorjp/linemap.h"
#include "qorjp/output.h"
#include "qorjp/processor.h"
#include "util/util.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <new>
#include <optional>
#include <string_view>

namespace qorjp {
namespace {

using defines::freeDefines;
using defines::setDefine;
using util::say;

constexpr const char* USAGE[] = {
    "Qorvane's Java Preprocessor 0.1",
    "usage: qorjp filename.java.kvp [options]",
    "if no -o is used, filename.java will be used",
    "\noptions:",
    "-o filename\tuse the given filename as output",
    "-d define\tdefine the given name",
    "-s name value\tset the given define with value. Note: spaces cannot be used!",
    "--no-replaces\tdisable replacing of defines",
};

// What the options collect besides the define table.
struct Settings {
  std::string outname;
  std::optional<std::string> mapname;  // --line-map: where the line map goes, when one is asked for
};

struct Option {
  std::string_view word;
  std::size_t operands;
  void (*apply)(Settings&, const std::string* operands);
};

constexpr Option OPTIONS[] = {
    {"-o", 1, [](Settings& s, const std::string* op) { s.outname = op[0]; }},
    {"-d", 1, [](Settings&, const std::string* op) { setDefine(op[0], op[0]); }},
    {"-s", 2, [](Settings&, const std::string* op) { setDefine(op[0], op[1]); }},
    {"--no-replaces", 0, [](Settings&, const std::string*) { setDisableReplacing(1); }},
    {"--line-map", 1, [](Settings& s, const std::string* op) { s.mapname = op[0]; }},
};

// Reads the options after INPUT. Returns false when an option lacks its operands.
bool readOptions(const std::vector<std::string>& args, Settings& settings) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    const Option* option = nullptr;
    for (const Option& o : OPTIONS) {
      if (o.word == word) option = &o;
    }
    if (option) {
      if (args.size() - 1 - i < option->operands) {
        say("error: missing argument for `%s'\n", word);
        return false;
      }
      option->apply(settings, args.data() + i + 1);  // one past the end when no operands
      i += option->operands;
    } else if (!word.empty() && word[0] == '-') {
      say("warning: unknown option `%s'\n", word);
    }
  }
  return true;
}

// Whether the existing file `outname` names (after symlinks) is the input itself.
bool outputIsInput(const std::string& input, const std::string& outname) {
  struct stat inStat;
  struct stat outStat;
  return ::stat(outname.c_str(), &outStat) == 0 && ::stat(input.c_str(), &inStat) == 0 &&
         inStat.st_dev == outStat.st_dev && inStat.st_ino == outStat.st_ino;
}

// The path under which a file that the run read is the one that the output would replace, if
// any. Only a replaced target can be one: a device or FIFO written in place is never read.
std::optional<std::string> outputWasRead(const std::string& outname) {
  struct stat st;
  if (::stat(outname.c_str(), &st) != 0) return std::nullopt;
  return pathReadAs(st.st_dev, st.st_ino);
}

// Writes the line map's `text` to `mapname`, whole or not at all like the output.
bool writeMap(const std::string& mapname, const std::string& text) {
  util::OutputFile file(mapname);
  return file.isOpen() && file.write(text) && file.commit();
}

int process(const std::string& input, const Settings& settings) {
  const std::string& outname = settings.outname;
  const std::optional<std::string>& mapname = settings.mapname;
  // The map replaces its file too: a mistyped name must not lose the source either.
  if (outputIsInput(input, outname) || (mapname && outputIsInput(input, *mapname))) {
    say("Refusing to overwrite input file %s\n", input);
    return 1;
  }
  // The lines go to a temporary file that replaces the target only once it is complete: a cut-off
  // Java source would compile into a wrong game, so a failure or an interruption leaves the old
  // one. A device or FIFO (/dev/stdout, /dev/null) is written in place.
  util::OutputFile file(outname);
  if (!file.isOpen()) {
    say("Failed to create %s\n", outname);
    return 1;
  }

  // Set after the command line, so they hold whatever it gave them.
  setDefine("QORVANE_JAVA_PREPROCESSOR", "0.1");
  setDefine("QORJP", "0.1");

  bool written;
  bool outOfMemory = false;
  std::optional<LineMap> map;
  if (mapname) map.emplace();
  {
    Output out(file.fd());
    if (map) out.countLines();  // only a map needs the numbers
    setOutput(&out);
    setLineMap(map ? &*map : nullptr);
    try {
      parseFile(input);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;  // a substitution that grew a line past what memory holds
    }
    written = out.flush();
    setLineMap(nullptr);
    setOutput(nullptr);
  }
  freeDefines();
  if (outOfMemory) {
    file.discard();
    std::printf("error: out of memory\n");
    return 1;
  }
  if (written) {
    // An include can name the output (or the map) under any spelling; replacing it would lose a
    // source.
    std::optional<std::string> readAs;
    if (!file.inPlace()) readAs = outputWasRead(outname);
    if (!readAs && mapname) readAs = outputWasRead(*mapname);
    if (readAs) {
      file.discard();
      say("Refusing to overwrite input file %s\n", *readAs);
      return 1;
    }
  }
  if (!written || !file.commit()) {
    say("Failed to write %s\n", outname);
    return 1;
  }
  // Written only beside a complete output: a map of lines that are not there would point the
  // compiler's messages at the wrong places.
  if (map && !writeMap(*mapname, map->text())) {
    say("Failed to write %s\n", *mapname);
    return 1;
  }
  return 0;
}

}  // namespace

int runQorjp(const std::vector<std::string>& args) {
  if (args.empty()) {
    for (const char* text : USAGE) std::printf("%s\n", text);
    return 0;
  }
  const std::string& input = args[0];
  if (input.find(".kvp") == std::string::npos) {
    std::printf("Filename must end with .kvp\n");
    return 1;
  }
  Settings settings;
  settings.outname = input.substr(0, input.rfind('.'));
  freeDefines();
  resetProcessor();
  if (!readOptions(args, settings)) return 1;
  if (settings.outname.empty()) {
    std::printf("Empty filename given.\n");
    return 1;
  }
  return process(input, settings);
}

}  // namespace qorjp
