#include "kvmake/staging.h"

#include "defines/defines.h"
#include "kvmake/command.h"
#include "util/util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

namespace kvmake {
namespace {

using util::say;

// Copies one file byte for byte. Prints "cannot open '<source>'" or "cannot create
// '<destination>'" (the destination is created even when the source cannot be read).
void copyFile(const std::string& source, const std::string& destination) {
  const util::Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  const util::Fd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!in) {
    say("cannot open '%s'\n", source);
    return;
  }
  if (!out) {
    say("cannot create '%s'\n", destination);
    return;
  }
  std::vector<char> block(1 << 16);
  for (;;) {
    const ssize_t n = util::readSome(in.get(), block.data(), block.size());
    if (n < 0) {
      say("cannot read '%s'\n", source);
      return;
    }
    if (n == 0) return;
    if (!util::writeAll(out.get(), block.data(), static_cast<std::size_t>(n))) {
      say("cannot write '%s'\n", destination);
      return;
    }
  }
}

// The qorjp command line for one file: "qorjp SRC -o OUT" and " -s NAME VALUE" for every
// define, newest first, nothing quoted. OUT is `destination` cut at its last '.'.
std::string qorjpCommand(const std::string& source, const std::string& destination,
                         const defines::DefineTable& table) {
  std::string command = "qorjp " + source + " -o " + destination.substr(0, destination.rfind('.'));
  for (const defines::DefineEntry* e = table.firstDefine(); e; e = e->next.get()) {
    command.append(" -s ").append(e->name).append(" ").append(e->value);
  }
  return command;
}

// Preprocesses (path contains ".kvp") or copies one file.
void processFile(const std::string& source, const std::string& destination,
                 const defines::DefineTable& table) {
  if (source.find(".kvp") == std::string::npos) return copyFile(source, destination);
  // qorjp's own status is not looked at: a file it could not write shows in the compile step.
  runCommand(qorjpCommand(source, destination, table));
}

// The names in directory `path`, in the listing's order; none when it cannot be listed. The
// listing is closed before the caller goes deeper, so no depth of tree runs out of descriptors.
std::vector<std::string> listDirectory(const std::string& path) {
  std::vector<std::string> names;
  const util::Dir dir(::opendir(path.c_str()));
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) names.emplace_back(entry->d_name);
  return names;
}

}  // namespace

void copySources(const std::string& source, const std::string& destination,
                 const defines::DefineTable& table) {
  for (const std::string& name : listDirectory(source)) {
    if (name == "." || name == ".." || name.back() == '~') continue;
    const std::string from = source + "/" + name;
    const std::string to = destination + "/" + name;
    struct stat st;
    if (::stat(from.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      ::mkdir(to.c_str(), 0777);
      copySources(from, to, table);
    } else {
      processFile(from, to, table);
    }
  }
}

}  // namespace kvmake
