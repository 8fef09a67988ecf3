#include "qorjp/cli.h"

#include "defines/defines.h"
#include "qorjp/output.h"
#include "qorjp/processor.h"
#include "util/util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <new>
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

// Opens the output for writing without cutting it first, so that an output that turns out to be
// the input itself is refused before a byte of it is lost. Returns no descriptor on a refusal.
util::Fd openOutput(const std::string& input, const std::string& outname, struct stat& outStat) {
  util::Fd fd(::open(outname.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  if (!fd || ::fstat(fd.get(), &outStat) != 0) {
    say("Failed to create %s\n", outname);
    return util::Fd();
  }
  struct stat inStat;
  if (::stat(input.c_str(), &inStat) == 0 && inStat.st_dev == outStat.st_dev &&
      inStat.st_ino == outStat.st_ino) {
    say("Refusing to overwrite input file %s\n", input);
    return util::Fd();
  }
  // Devices and pipes (-o /dev/stdout, say) cannot be cut and need not be.
  if (S_ISREG(outStat.st_mode) && ::ftruncate(fd.get(), 0) != 0) {
    say("Failed to create %s\n", outname);
    return util::Fd();
  }
  return fd;
}

int process(const std::string& input, const std::string& outname) {
  struct stat outStat;
  util::Fd fd = openOutput(input, outname, outStat);
  if (!fd) return 1;
  setOutputFile(outStat.st_dev, outStat.st_ino);

  // Set after the command line, so they hold whatever it gave them.
  setDefine("QORVANE_JAVA_PREPROCESSOR", "0.1");
  setDefine("QORJP", "0.1");

  bool written;
  bool outOfMemory = false;
  {
    Output out(fd.get());
    setOutput(&out);
    try {
      parseFile(input);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;  // a substitution that grew a line past what memory holds
    }
    written = out.flush();
    setOutput(nullptr);
  }
  written = fd.close() && written;
  freeDefines();
  if (outOfMemory || !written) {
    // A cut-off Java source would compile into a wrong game; better none at all.
    if (S_ISREG(outStat.st_mode)) ::unlink(outname.c_str());
    if (outOfMemory) {
      std::printf("error: out of memory\n");
    } else {
      say("Failed to write %s\n", outname);
    }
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
  return process(input, settings.outname);
}

}  // namespace qorjp
