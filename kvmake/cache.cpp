#include "kvmake/cache.h"

#include "config/config.h"
#include "defines/defines.h"
#include "kvmake/build.h"
#include "kvmake/failure.h"
#include "util/sha256.h"
#include "util/util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace kvmake {
namespace {

using config::QorCFGNode;

// Why a configuration cannot be cached; caught by keyOf.
struct NotCached {
  std::string reason;
};

// Fields fed to a digest one after the other, each with its length in front, so that no two
// different lists of fields give the same bytes.
class KeyWriter {
 public:
  void add(std::string_view field) {
    sha_.update(std::to_string(field.size()));
    sha_.update(":");
    sha_.update(field);
  }
  void add(std::string_view tag, std::string_view value) {
    add(tag);
    add(value);
  }
  std::string hex() { return util::toHex(sha_.finish()); }

 private:
  util::Sha256 sha_;
};

// A file time of stat(2) in nanoseconds since the epoch.
template <class Time>
std::int64_t nanoseconds(const Time& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The names in directory `path`, sorted byte-wise, without "." and "..".
std::vector<std::string> sortedNames(const std::string& path) {
  std::vector<std::string> names;
  const util::Dir dir(::opendir(path.c_str()));
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool isRegular(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The shell's own commands and the programs that start another program named among their
// arguments: the program that really runs cannot be found without knowing their rules.
constexpr std::string_view RUNNERS[] = {
    ".",       ":",     "[",       "alias",  "bash",   "builtin", "cd",    "chroot",
    "command", "dash",  "env",     "eval",   "exec",   "export",  "flock", "ionice",
    "nice",    "nohup", "set",     "setsid", "sh",     "stdbuf",  "sudo",  "taskset",
    "test",    "time",  "timeout", "trap",   "ulimit", "umask",   "xargs", "zsh",
};

// Bytes that the shell takes as themselves in a command: anything else (quotes, `$`, redirections,
// pipes, globs, `~`, `;`) would need the shell's rules to know what runs.
bool isPlainCommandByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_./+,:@%=- \t").find(c) != std::string_view::npos;
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> result;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && util::isWhite(text[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && !util::isWhite(text[pos])) ++pos;
    if (pos > start) result.emplace_back(text.substr(start, pos - start));
  }
  return result;
}

// The files a word of a command may name: the word itself, what follows a leading '@' (an
// argument file) or an '=', and each entry of a ':' list (a class path).
std::vector<std::string> pathsInWord(const std::string& word) {
  std::vector<std::string> paths = {word};
  if (word.starts_with('@')) paths.push_back(word.substr(1));
  const std::size_t eq = word.find('=');
  if (eq != std::string::npos) paths.push_back(word.substr(eq + 1));
  if (word.find(':') != std::string::npos) {
    std::size_t start = 0;
    for (std::size_t end; (end = word.find(':', start)) != std::string::npos; start = end + 1) {
      paths.push_back(word.substr(start, end - start));
    }
    paths.push_back(word.substr(start));
  }
  return paths;
}

// The word at `pos` in `line` as qorjp's tokenizer reads it; `pos` moves past it.
std::string_view token(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && util::isWhite(line[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && !util::isWhite(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

// The operand of an include directive on `line`, as qorjp reads it, or nothing.
std::optional<std::string_view> includeOperand(std::string_view line) {
  while (!line.empty() && line.back() >= 0x01 && line.back() <= 0x1F) line.remove_suffix(1);
  while (!line.empty() && util::isWhite(line.front())) line.remove_prefix(1);
  std::size_t pos;
  if (line.starts_with('#')) {
    pos = 1;
  } else if (line.size() > 3 && line.starts_with("//#")) {
    pos = 3;
  } else {
    return std::nullopt;
  }
  if (token(line, pos) != "include") return std::nullopt;
  return token(line, pos);
}

// The path qorjp opens for the include `operand` in the file `path`.
std::string includedPath(const std::string& path, std::string_view operand) {
  std::string joined;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    joined = path.substr(0, slash) + "/";
  } else if (slash == 0) {
    joined = "/";
  }
  joined.append(operand);
  std::replace(joined.begin(), joined.end(), '\\', '/');
  return joined;
}

// The text of a tree entry: its name, and its children in order, depth-first, without recursion
// (a KVMakefile may nest as deep as it likes). The `cache` key itself is left out: turning the
// cache on changes nothing that a build writes.
void addEntry(KeyWriter& key, const QorCFGNode* top) {
  std::vector<std::pair<const QorCFGNode*, int>> pending = {{top, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    key.add("entry", std::to_string(depth) + " " + node->name);
    key.add(node->value ? "=" + *node->value : "-");
    std::vector<const QorCFGNode*> children;
    for (const QorCFGNode* c = node->firstChild; c; c = c->nextSibling) {
      if (depth != 0 || c->name != "cache") children.push_back(c);
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      pending.emplace_back(*it, depth + 1);
    }
  }
}

// The JDK home that a program found at `real` belongs to, if any: its `bin` directory's parent,
// when that holds the JDK's `release` file.
std::optional<std::string> jdkHome(const std::string& real) {
  const std::string bin = directoryOf(real);
  if (baseName(bin) != "bin") return std::nullopt;
  const std::string home = directoryOf(bin);
  if (!isRegular(home + "/release")) return std::nullopt;
  return home;
}

// The files of a JDK home that decide what its programs do: the class library, the virtual
// machine and the launcher's library, and the version description.
constexpr const char* JDK_FILES[] = {"release", "lib/modules", "lib/server/libjvm.so",
                                     "lib/libjli.so", "lib/jvm.cfg"};

// Environment variables that the Java tools read.
constexpr const char* JAVA_ENVIRONMENT[] = {"CLASSPATH",         "JAVA_HOME",
                                            "JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS",
                                            "JDK_JAVA_OPTIONS",  "SOURCE_DATE_EPOCH"};

// The programs kvmake itself starts by name, besides the configuration's commands.
constexpr const char* KVMAKE_TOOLS[] = {"jar", "java", "qorjp"};

constexpr std::string_view ENTRY_MAGIC = "kvcache entry 1\n";

// Writes `bytes` to `path` unless it holds them already. Returns false when it cannot be written.
bool writeUnlessSame(const std::string& path, const std::string& bytes) {
  const std::optional<std::string> old = util::readFile(path);
  if (old && *old == bytes) return true;
  util::OutputFile out(path);
  return out.write(bytes) && out.commit();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FileDigests

void FileDigests::load() {
  loaded_ = true;
  const std::optional<std::string> text = util::readFile(memoPath_);
  if (!text) return;
  std::size_t start = 0;
  for (std::size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text->substr(start, end - start);
    unsigned long long dev, ino, size;
    long long mtime, ctime;
    char hex[65];
    if (std::sscanf(line.c_str(), "%llu %llu %llu %lld %lld %64s", &dev, &ino, &size, &mtime,
                    &ctime, hex) != 6 ||
        std::string_view(hex).size() != 64) {
      continue;
    }
    byStat_[{dev, ino, size, mtime, ctime}] = hex;
  }
}

std::optional<std::string> FileDigests::of(const std::string& path) {
  if (const auto it = byPath_.find(path); it != byPath_.end()) return it->second;
  if (!loaded_) load();
  std::optional<std::string>& answer = byPath_[path];
  const std::int64_t started = now();
  const util::Fd fd = util::openRegular(path);
  struct stat before;
  if (!fd || ::fstat(fd.get(), &before) != 0) return answer;
  const StatKey key{before.st_dev, before.st_ino, static_cast<std::uint64_t>(before.st_size),
                    nanoseconds(before.st_mtim), nanoseconds(before.st_ctim)};
  if (const auto it = byStat_.find(key); it != byStat_.end()) {
    used_.insert(key);
    return answer = it->second;
  }
  util::Sha256 sha;
  std::string block(std::size_t{1} << 20, '\0');
  for (;;) {
    const ssize_t n = util::readSome(fd.get(), block.data(), block.size());
    if (n < 0) return answer;
    if (n == 0) break;
    sha.update(std::string_view(block.data(), static_cast<std::size_t>(n)));
  }
  answer = util::toHex(sha.finish());
  struct stat after;
  const bool unchanged = ::fstat(fd.get(), &after) == 0 && after.st_size == before.st_size &&
                         nanoseconds(after.st_mtim) == std::get<3>(key) &&
                         nanoseconds(after.st_ctim) == std::get<4>(key);
  if (unchanged && std::max(std::get<3>(key), std::get<4>(key)) < started - settledNs_) {
    byStat_[key] = *answer;
    used_.insert(key);
    learnt_ = true;
  }
  return answer;
}

void FileDigests::save() {
  if (!learnt_) return;
  // The files of this run first; of the others only as many as keep the memo small: those of
  // deleted files would otherwise pile up for ever.
  constexpr std::size_t MOST = 100000;
  std::string text;
  std::size_t lines = 0;
  auto put = [&](const StatKey& k, const std::string& hex) {
    text += std::to_string(std::get<0>(k)) + " " + std::to_string(std::get<1>(k)) + " " +
            std::to_string(std::get<2>(k)) + " " + std::to_string(std::get<3>(k)) + " " +
            std::to_string(std::get<4>(k)) + " " + hex + "\n";
    ++lines;
  };
  for (const StatKey& k : used_) put(k, byStat_.at(k));
  for (const auto& [k, hex] : byStat_) {
    if (lines >= MOST) break;
    if (!used_.contains(k)) put(k, hex);
  }
  util::OutputFile out(memoPath_);
  if (out.write(text)) out.commit();
  learnt_ = false;
}

// ---------------------------------------------------------------------------------------------
// CacheStore

std::string CacheStore::entryPath(const std::string& key) const {
  return dir_ + "/" + key + ".entry";
}

std::optional<CachedSuite> CacheStore::load(const std::string& key) const {
  const std::string path = entryPath(key);
  const std::optional<std::string> text = util::readFile(path);
  if (!text || !text->starts_with(ENTRY_MAGIC) || text->size() < ENTRY_MAGIC.size() + 65) {
    return std::nullopt;
  }
  // The checksum at the end covers everything before it: an entry cut short or changed in
  // any byte is not used.
  const std::size_t body = text->size() - 65;
  if (text->back() != '\n' || text->substr(body, 64) != util::sha256Hex(text->substr(0, body))) {
    return std::nullopt;
  }
  unsigned long long nameSize, jarSize, jadSize;
  int header = 0;
  if (std::sscanf(text->c_str() + ENTRY_MAGIC.size(), "%llu %llu %llu\n%n", &nameSize, &jarSize,
                  &jadSize, &header) != 3 ||
      header == 0) {
    return std::nullopt;
  }
  const std::size_t at = ENTRY_MAGIC.size() + static_cast<std::size_t>(header);
  if (at + nameSize + jarSize + jadSize != body) return std::nullopt;
  CachedSuite suite;
  suite.jarName = text->substr(at, nameSize);
  suite.jar = text->substr(at + nameSize, jarSize);
  suite.jad = text->substr(at + nameSize + jarSize, jadSize);
  // Its modification time is when it was last used: eviction keeps the recently used.
  ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
  return suite;
}

bool CacheStore::save(const std::string& key, const CachedSuite& suite) const {
  std::string text(ENTRY_MAGIC);
  text += std::to_string(suite.jarName.size()) + " " + std::to_string(suite.jar.size()) + " " +
          std::to_string(suite.jad.size()) + "\n";
  text += suite.jarName + suite.jar + suite.jad;
  text += util::sha256Hex(text) + "\n";
  // A temporary name of its own beside the entry, renamed into place when complete: another
  // run never sees a half entry under the key, and a killed run leaves only a temporary file.
  util::OutputFile out(entryPath(key));
  if (!out.write(text) || !out.commit()) return false;
  evict(key);
  return true;
}

void CacheStore::evict(const std::string& keep) const {
  struct Entry {
    std::string path;
    std::int64_t used;
    std::uint64_t size;
  };
  std::vector<Entry> entries;
  std::uint64_t total = 0;
  const std::int64_t stale = now() - std::int64_t{24 * 3600} * 1000000000;
  for (const std::string& name : sortedNames(dir_)) {
    const std::string path = dir_ + "/" + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (name.starts_with('.')) {
      if (nanoseconds(st.st_mtim) < stale) ::unlink(path.c_str());
      continue;
    }
    if (!name.ends_with(".entry") || name == keep + ".entry") continue;
    entries.push_back({path, nanoseconds(st.st_mtim), static_cast<std::uint64_t>(st.st_size)});
    total += entries.back().size;
  }
  struct stat kept;
  if (::stat(entryPath(keep).c_str(), &kept) == 0)
    total += static_cast<std::uint64_t>(kept.st_size);
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.used < b.used; });
  for (const Entry& e : entries) {
    if (total <= limit_) break;
    ::unlink(e.path.c_str());
    total -= e.size;
  }
}

// ---------------------------------------------------------------------------------------------
// BuildCache

BuildCache::~BuildCache() { digests_.save(); }

std::string BuildCache::fileDigest(const std::string& path) {
  const std::optional<std::string> digest = digests_.of(path);
  if (!digest) throw NotCached{"cannot read '" + path + "'"};
  return *digest;
}

// The source and resource trees as staging walks them: directory links followed but never round
// a cycle, names sorted. What staging reports and steps over (a FIFO, a dangling link) is noted
// as such; a file it would read but that cannot be read here is not cached.
std::string BuildCache::treeDigest(const std::string& root) {
  if (const auto it = trees_.find(root); it != trees_.end()) return it->second;
  KeyWriter key;
  struct Level {
    std::string dir;
    std::vector<std::pair<dev_t, ino_t>> path;
  };
  struct stat st;
  if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    key.add("absent");
  } else {
    std::vector<Level> pending = {{root, {{st.st_dev, st.st_ino}}}};
    while (!pending.empty()) {
      const Level level = std::move(pending.back());
      pending.pop_back();
      const std::vector<std::string> names = sortedNames(level.dir);
      // Children pushed in reverse, so that they are taken in order.
      for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const std::string path = level.dir + "/" + *it;
        const std::string rel = path.substr(root.size() + 1);
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
          const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
          if (std::find(level.path.begin(), level.path.end(), id) != level.path.end()) {
            key.add("cycle", rel);
            continue;
          }
          key.add("dir", rel);
          Level below{path, level.path};
          below.path.push_back(id);
          pending.push_back(std::move(below));
        } else if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
          key.add("file", rel);
          key.add(fileDigest(path));
          if (path.find(".kvp") != std::string::npos) {
            const std::optional<std::string> text = util::readFile(path);
            if (!text) throw NotCached{"cannot read '" + path + "'"};
            key.add(includesDigest(path, *text));
          }
        } else {
          key.add("other", rel);
        }
      }
    }
  }
  return trees_[root] = key.hex();
}

// The files that the `.kvp` file at `kvpPath` includes, directly or through other includes,
// each by path and content: an include may reach outside the source tree. Every include counts,
// also one in a branch that the defines leave out.
std::string BuildCache::includesDigest(const std::string& kvpPath, const std::string& text) {
  KeyWriter key;
  std::vector<std::pair<std::string, std::string>> pending = {{kvpPath, text}};
  std::set<std::string> seen = {kvpPath};
  while (!pending.empty()) {
    const auto [path, content] = std::move(pending.back());
    pending.pop_back();
    std::size_t start = 0;
    while (start < content.size()) {
      std::size_t end = content.find('\n', start);
      if (end == std::string::npos) end = content.size();
      const std::optional<std::string_view> operand =
          includeOperand(std::string_view(content).substr(start, end - start));
      start = end + 1;
      if (!operand) continue;
      const std::string included = includedPath(path, *operand);
      if (!seen.insert(included).second) continue;
      const std::optional<std::string> digest = digests_.of(included);
      key.add("include", included);
      key.add(digest ? *digest : "missing");
      if (!digest) continue;
      std::optional<std::string> inner = util::readFile(included);
      if (!inner) throw NotCached{"cannot read '" + included + "'"};
      pending.emplace_back(included, std::move(*inner));
    }
  }
  return key.hex();
}

// Absolute paths in a script's text that name regular files (the jar a wrapper runs, a file it
// sources), each by content; a named text file is looked into in turn.
std::string BuildCache::namedFilesDigest(const std::string& text, std::set<std::string>& seen) {
  KeyWriter key;
  for (std::size_t pos = text.find('/'); pos != std::string::npos; pos = text.find('/', pos)) {
    std::size_t end = pos;
    while (end < text.size() && isPlainCommandByte(text[end]) && !util::isWhite(text[end]) &&
           text[end] != ':') {
      ++end;
    }
    std::string path = text.substr(pos, end - pos);
    pos = end + 1;
    while (path.size() > 1 && !isRegular(path) &&
           std::string_view(".,=").find(path.back()) != std::string_view::npos) {
      path.pop_back();
    }
    if (!isRegular(path) || !seen.insert(path).second) continue;
    key.add("named", path);
    key.add(fileDigest(path));
    const std::optional<std::string> inner = util::readFile(path);
    if (inner && inner->size() < (1u << 20) && inner->find('\0') == std::string::npos) {
      key.add(namedFilesDigest(*inner, seen));
    }
  }
  return key.hex();
}

// A program by content, found at `path`: the file it ends at after symlinks; for a script also
// its interpreter (and the program that `#!/usr/bin/env NAME` runs) and the files it names;
// for a JDK's program the files of the JDK that matter.
std::string BuildCache::programDigest(const std::string& path, int depth) {
  // The kernel follows as few interpreters of interpreters.
  if (depth > 4) throw NotCached{"too many interpreters for '" + path + "'"};
  const std::string resolved = util::realPath(path);
  const std::string real = resolved.empty() ? path : resolved;
  if (const auto it = programs_.find(real); it != programs_.end()) return it->second;
  KeyWriter key;
  key.add("program", real);
  key.add(fileDigest(real));
  const util::Fd fd = util::openRegular(real);
  std::string head;
  if (fd) util::readUpTo(fd.get(), 2, head);
  if (head == "#!") {
    const std::optional<std::string> text = util::readFile(real);
    if (!text) throw NotCached{"cannot read '" + real + "'"};
    const std::vector<std::string> line = words(text->substr(2, text->find('\n') - 2));
    if (line.empty()) throw NotCached{"no interpreter in '" + real + "'"};
    key.add(programDigest(line[0], depth + 1));
    if (baseName(line[0]) == "env" && line.size() > 1) {
      const std::optional<std::string> found = util::findOnPath(line[1], std::getenv("PATH"));
      if (!found || line[1].find('/') != std::string::npos) {
        throw NotCached{"cannot find program '" + line[1] + "'"};
      }
      key.add(programDigest(*found, depth + 1));
    }
    std::set<std::string> seen = {real};
    key.add(namedFilesDigest(*text, seen));
  }
  if (const std::optional<std::string> home = jdkHome(real)) {
    for (const char* file : JDK_FILES) {
      const std::string jdkFile = *home + "/" + file;
      if (isRegular(jdkFile)) key.add(jdkFile, fileDigest(jdkFile));
    }
  }
  return programs_[real] = key.hex();
}

// A command as /bin/sh runs it: its words, the program its first word finds, and every file
// that a later word names.
std::string BuildCache::commandDigest(const std::string& command) {
  if (const auto it = commands_.find(command); it != commands_.end()) return it->second;
  const std::vector<std::string> ws = words(command);
  if (ws.empty() || !std::all_of(command.begin(), command.end(), isPlainCommandByte) ||
      ws[0].find('=') != std::string::npos) {
    throw NotCached{"shell syntax in '" + command + "'"};
  }
  if (std::find(std::begin(RUNNERS), std::end(RUNNERS), ws[0]) != std::end(RUNNERS)) {
    throw NotCached{"'" + ws[0] + "' starts another program"};
  }
  std::optional<std::string> program;
  if (ws[0].find('/') != std::string::npos) {
    if (isRegular(ws[0])) program = ws[0];
  } else {
    program = util::findOnPath(ws[0], std::getenv("PATH"));
  }
  if (!program) throw NotCached{"cannot find program '" + ws[0] + "'"};
  KeyWriter key;
  key.add("command", command);
  key.add(programDigest(*program));
  for (std::size_t i = 1; i < ws.size(); ++i) {
    for (const std::string& path : pathsInWord(ws[i])) {
      if (!path.empty() && isRegular(path)) key.add(path, fileDigest(path));
    }
  }
  return commands_[command] = key.hex();
}

std::string BuildCache::keyText(const Build& build, const QorCFGNode* entry) {
  const Settings& s = build.settings;
  KeyWriter key;
  if (!self_) self_ = fileDigest("/proc/self/exe");
  key.add("kvmake", *self_);
  key.add("name", build.name);
  key.add("form", build.release ? "release" : "debug");
  // Every root entry but the configurations (common, midlet and whatever else), and this
  // configuration's own: the settings, defines and descriptor all come from these.
  for (const QorCFGNode* c = build.kvmf->firstChild; c; c = c->nextSibling) {
    if (c->name != "config") addEntry(key, c);
  }
  addEntry(key, entry);
  for (const defines::DefineEntry* d = build.defines.firstDefine(); d; d = d->next.get()) {
    key.add("define " + d->name, d->value);
  }
  for (const QorCFGNode* node : std::initializer_list<const QorCFGNode*>{
           config::getQorCFGNode(build.kvmf, "common"), entry}) {
    const char* sources = node ? config::getQorCFGValue(node, "sources", nullptr) : nullptr;
    if (sources) key.add("sources", treeDigest(sources));
  }
  key.add("resources " + s.resources, s.noResources ? "none" : treeDigest(s.resources));
  for (const std::string& jar : bootJarPaths(build)) key.add("bootjar " + jar, fileDigest(jar));
  for (const std::string& jar : s.libraries) key.add("library " + jar, fileDigest(jar));
  if (build.release && !s.proguard.empty()) {
    key.add("proguard", fileDigest(s.proguard));
    for (const std::string& option : s.proguardOptions) {
      for (const std::string& word : words(option)) {
        for (const std::string& path : pathsInWord(word)) {
          if (!path.empty() && isRegular(path)) key.add(path, fileDigest(path));
        }
      }
    }
  }
  key.add("javac", commandDigest(s.javac));
  key.add("preverify", commandDigest(s.preverify));
  for (const char* tool : KVMAKE_TOOLS) key.add(tool, commandDigest(tool));
  key.add("shell", programDigest("/bin/sh"));
  for (const char* name : JAVA_ENVIRONMENT) {
    const char* value = std::getenv(name);
    key.add(name, value ? std::string("=") + value : "-");
  }
  if (const char* home = std::getenv("JAVA_HOME");
      home && isRegular(std::string(home) + "/bin/java")) {
    key.add("JAVA_HOME java", programDigest(std::string(home) + "/bin/java"));
  }
  return key.hex();
}

CacheKey BuildCache::keyOf(const Build& build, const QorCFGNode* entry) {
  struct stat st;
  if (::mkdir(dir_.c_str(), 0777) != 0 &&
      (errno != EEXIST || ::stat(dir_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
    return {"", "cannot create '" + dir_ + "'"};
  }
  try {
    return {keyText(build, entry), ""};
  } catch (const NotCached& why) {
    return {"", why.reason};
  }
}

std::optional<long long> BuildCache::restore(const std::string& key, const std::string& jarPath,
                                             const std::string& jadPath) {
  const std::optional<CachedSuite> suite = store_.load(key);
  if (!suite || suite->jarName != baseName(jarPath)) return std::nullopt;
  if (!writeUnlessSame(jarPath, suite->jar)) {
    throw BuildFailure("error: cannot create '" + jarPath + "'");
  }
  if (!writeUnlessSame(jadPath, suite->jad)) {
    // As after a build: no JAD may describe another JAR.
    ::unlink(jadPath.c_str());
    throw BuildFailure("error: cannot create '" + jadPath + "'");
  }
  return static_cast<long long>(suite->jar.size());
}

bool BuildCache::store(const std::string& key, const std::string& jarPath,
                       const std::string& jadPath) {
  std::optional<std::string> jar = util::readFile(jarPath);
  std::optional<std::string> jad = util::readFile(jadPath);
  if (!jar || !jad) return false;
  return store_.save(key, {baseName(jarPath), std::move(*jar), std::move(*jad)});
}

}  // namespace kvmake
