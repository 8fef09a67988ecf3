#include "kvmake/staging.h"

#include "defines/defines.h"
#include "kvmake/command.h"
#include "kvmake/origins.h"
#include "util/util.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace kvmake {
namespace {

using util::say;

// Copies one regular file byte for byte into a new file that appears only when it is complete.
// Prints "cannot open '<source>'" (then an empty destination is made, as always), "cannot create
// '<destination>'", "cannot read '<source>'" or "cannot write '<destination>'"; after a read or
// write error nothing is left at the destination.
void copyFile(const std::string& source, const std::string& destination) {
  // Only a regular file: a FIFO would wait for a writer for ever, a device never end.
  const util::Fd in = util::openRegular(source);
  util::OutputFile out(destination);
  if (!in) {
    say("cannot open '%s'\n", source);
    out.commit();
    return;
  }
  if (!out.isOpen()) {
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
    if (n == 0) break;
    if (!out.write(std::string_view(block.data(), static_cast<std::size_t>(n)))) break;
  }
  // A full disk often shows only when the file is closed.
  if (!out.commit()) say("cannot write '%s'\n", destination);
}

// Whether the shell reads `c` as itself wherever it stands in a word.
bool isPlain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_./+,:@%=-").find(c) != std::string_view::npos;
}

// Preprocesses (path contains ".kvp") or copies one file; without a table (resources) copies it.
// `origins`, when given, learns where the staged file came from.
void processFile(const std::string& source, const std::string& destination,
                 const defines::DefineTable* table, SourceOrigins* origins) {
  if (!table || source.find(".kvp") == std::string::npos) {
    copyFile(source, destination);
    if (table && origins) origins->copied(destination, source);
    return;
  }
  // Checked here as well: qorjp would wait for ever on a FIFO and read a device without end.
  if (!util::openRegular(source)) {
    say("cannot open '%s'\n", source);
    return;
  }
  const std::string lineMap = origins ? origins->nextLineMap() : std::string();
  // qorjp's own status is not looked at: a file it could not write shows in the compile step.
  runCommand(qorjpCommand(source, destination, *table, lineMap));
  if (origins) {
    origins->preprocessed(destination.substr(0, destination.rfind('.')), source, lineMap);
  }
}

// Whether the entry `name` of a resource directory stays out of the JAR: version control
// directories, the desktops' thumbnail and folder files and editor backups only waste bytes on
// the phone.
bool isPackingJunk(std::string_view name) {
  return name == ".svn" || name == ".git" || name == "Thumbs.db" || name == ".DS_Store" ||
         name.ends_with('~');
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

// A directory on the path from the staged source directory down to where the walk is.
struct DirId {
  dev_t dev;
  ino_t ino;
  bool operator==(const DirId&) const = default;
};

// Stages `source` into `destination`, through qorjp with `table`, or copying every file and
// leaving out the packing junk when there is no table (resources); `path` holds the directories
// above and including `source`, so that a directory link back up is stepped over instead of
// followed for ever.
void stageDirectory(const std::string& source, const std::string& destination,
                    const defines::DefineTable* table, SourceOrigins* origins,
                    std::vector<DirId>& path) {
  for (const std::string& name : listDirectory(source)) {
    if (name == "." || name == ".." || name.back() == '~') continue;
    if (!table && isPackingJunk(name)) continue;
    const std::string from = source + "/" + name;
    const std::string to = destination + "/" + name;
    struct stat st;
    if (::stat(from.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      const DirId id{st.st_dev, st.st_ino};
      if (std::find(path.begin(), path.end(), id) != path.end()) {
        say("skipping '%s': directory cycle\n", from);
        continue;
      }
      ::mkdir(to.c_str(), 0777);
      path.push_back(id);
      stageDirectory(from, to, table, origins, path);
      path.pop_back();
    } else {
      processFile(from, to, table, origins);
    }
  }
}

}  // namespace

// Plain paths stand as they are, so ordinary names give the command lines they always gave.
std::string shellWord(const std::string& path) {
  bool plain = !path.empty();
  for (const char c : path) plain = plain && isPlain(c);
  if (plain) return path;
  std::string word = "'";
  for (const char c : path) {
    if (c == '\'') {
      word += "'\\''";  // ends the quoted part, adds the quote itself, starts a new one
    } else {
      word += c;
    }
  }
  return word + "'";
}

std::string qorjpCommand(const std::string& source, const std::string& destination,
                         const defines::DefineTable& table, const std::string& lineMap) {
  std::string command = "qorjp " + shellWord(source) + " -o " +
                        shellWord(destination.substr(0, destination.rfind('.')));
  if (!lineMap.empty()) command.append(" --line-map ").append(shellWord(lineMap));
  for (const defines::DefineEntry* e = table.firstDefine(); e; e = e->next.get()) {
    command.append(" -s ").append(e->name).append(" ").append(e->value);
  }
  return command;
}

void copySources(const std::string& source, const std::string& destination,
                 const defines::DefineTable& table, SourceOrigins* origins) {
  std::vector<DirId> path;
  struct stat st;
  if (::stat(source.c_str(), &st) == 0) path.push_back({st.st_dev, st.st_ino});
  stageDirectory(source, destination, &table, origins, path);
}

bool holdsPackingJunk(const std::string& directory) {
  std::vector<std::string> pending = {directory};
  std::vector<DirId> seen;
  while (!pending.empty()) {
    const std::string dir = std::move(pending.back());
    pending.pop_back();
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    const DirId id{st.st_dev, st.st_ino};
    // Each directory once: a link back up would otherwise be walked for ever.
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    for (const std::string& name : listDirectory(dir)) {
      if (name == "." || name == "..") continue;
      if (isPackingJunk(name)) return true;
      pending.push_back(dir + "/" + name);
    }
  }
  return false;
}

void copyResources(const std::string& source, const std::string& destination) {
  std::vector<DirId> path;
  struct stat st;
  if (::stat(source.c_str(), &st) == 0) path.push_back({st.st_dev, st.st_ino});
  stageDirectory(source, destination, nullptr, nullptr, path);
}

}  // namespace kvmake
