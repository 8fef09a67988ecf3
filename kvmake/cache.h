// The build cache: a configuration whose inputs are all unchanged since a successful build gets
// that build's JAR and JAD back instead of being built again.
//
// The key of a configuration is a SHA-256 digest over everything that decides what its build
// writes: the KVMakefile entries it reads (the root entries other than `config`, and its own
// `config` entry), its define table, debug or release, the source and resource trees with every
// path and file content (and the files that `.kvp` files include), the boot jars, libraries and
// ProGuard jar, and the programs the build runs (found on PATH without running anything, symlinks
// followed; for a script also its interpreter and the files it names by absolute path; for a JDK
// the files of its home that decide what it does), and kvmake's own executable. What cannot be
// pinned down that way (a tool that is not found, a command with shell syntax) is not cached.
//
// Files are hashed at most once per run, and a digest is kept on disk under the file's stat
// (device, inode, size, modification and change times in nanoseconds), so that a large file
// whose stat has not changed is not read again on the next run.
//
// The store is a directory of one file per key, each written to a temporary file and renamed
// into place when complete, and checked against its own checksum when read back: a damaged or
// half-written entry is ignored. The least recently used entries go when the store grows over
// its size limit.
#pragma once

#include "kvmake/context.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace config {
struct QorCFGNode;
}

namespace kvmake {

// The store's directory, inside the project; deleting it clears the cache.
inline constexpr const char* CACHE_DIR = ".kvcache";
// The most bytes the store's entries may take together before the oldest are removed.
inline constexpr std::uint64_t CACHE_LIMIT = std::uint64_t{100} << 20;
// How long ago a file must have last changed for its digest to be remembered across runs.
inline constexpr std::int64_t SETTLED_NS = std::int64_t{2} * 1000000000;

// Content digests of files, each file read at most once per run, with a memo on disk keyed by
// the file's stat that spares reading an unchanged file again on later runs.
class FileDigests {
 public:
  // `memoPath`: the memo file, read on first use (missing or damaged lines are ignored). A file
  // whose last change is less than `settledNs` nanoseconds old when it is read is not remembered
  // across runs: its next change might come within the same tick of the file system's clock and
  // leave its stat as it was.
  explicit FileDigests(std::string memoPath, std::int64_t settledNs = SETTLED_NS)
      : memoPath_(std::move(memoPath)), settledNs_(settledNs) {}

  // The hexadecimal SHA-256 digest of the regular file at `path` (symlinks followed), or
  // nothing when it is not a regular file or cannot be read.
  std::optional<std::string> of(const std::string& path);

  // Writes the memo back, whole or not at all, when this run learnt something.
  void save();

 private:
  using StatKey = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, std::int64_t,
                             std::int64_t>;  // device, inode, size, mtime ns, ctime ns

  void load();

  std::string memoPath_;
  std::int64_t settledNs_;
  bool loaded_ = false;
  bool learnt_ = false;
  std::map<std::string, std::optional<std::string>> byPath_;  // this run's answers
  std::map<StatKey, std::string> byStat_;                     // the memo on disk
  std::set<StatKey> used_;                                    // looked up or learnt this run
};

// What a cache entry holds: the suite as the build wrote it.
struct CachedSuite {
  std::string jarName;  // the JAR's file name, as the configuration's `jar` setting
  std::string jar;      // the JAR's bytes
  std::string jad;      // the JAD's bytes
};

// The entries of the cache directory `dir`, at most `limit` bytes together.
class CacheStore {
 public:
  CacheStore(std::string dir, std::uint64_t limit) : dir_(std::move(dir)), limit_(limit) {}

  // The entry of `key`, or nothing when there is none or it is damaged or incomplete. A found
  // entry is marked as just used.
  std::optional<CachedSuite> load(const std::string& key) const;

  // Stores `suite` under `key`, replacing an entry of the same key, then removes the least
  // recently used other entries while the store is over its limit, and temporary files that a
  // killed run left a day or more ago. Returns false when the entry could not be written.
  bool save(const std::string& key, const CachedSuite& suite) const;

  // The path of the entry file of `key`.
  std::string entryPath(const std::string& key) const;

 private:
  void evict(const std::string& keep) const;

  std::string dir_;
  std::uint64_t limit_;
};

// A configuration's cache key, or why it has none.
struct CacheKey {
  std::string key;     // 64 hexadecimal digits; empty when the configuration is not cached
  std::string reason;  // when it is not: what could not be pinned down ("cannot find program 'x'")
};

// The cache of one kvmake run: the store in `dir` (made when first needed) and the digests of
// every file and program looked at in this run, shared by the run's configurations.
class BuildCache {
 public:
  explicit BuildCache(std::string dir = CACHE_DIR, std::uint64_t limit = CACHE_LIMIT)
      : dir_(dir), store_(dir, limit), digests_(dir + "/stats") {}
  BuildCache(const BuildCache&) = delete;
  BuildCache& operator=(const BuildCache&) = delete;
  // Saves the digest memo.
  ~BuildCache();

  // The key of the prepared `build` of the configuration `entry`, its define table complete.
  // Programs are looked up on the PATH of the process, relative paths from the working directory.
  CacheKey keyOf(const Build& build, const config::QorCFGNode* entry);

  // Writes the suite stored under `key` to `jarPath` and the JAD beside it (a file that already
  // holds those bytes is left alone). Returns the JAR's size, or nothing when there is no intact
  // entry for `key` (nothing is written then). Throws BuildFailure "error: cannot create '<file>'"
  // when a file cannot be written; a JAD that could not be written is removed.
  std::optional<long long> restore(const std::string& key, const std::string& jarPath,
                                   const std::string& jadPath);

  // Stores the suite just built at `jarPath` and `jadPath` under `key`. Returns false when it
  // could not be read or stored.
  bool store(const std::string& key, const std::string& jarPath, const std::string& jadPath);

 private:
  std::string keyText(const Build& build, const config::QorCFGNode* entry);
  std::string treeDigest(const std::string& dir);
  std::string includesDigest(const std::string& kvpPath, const std::string& text);
  std::string commandDigest(const std::string& command);
  std::string programDigest(const std::string& path, int depth = 0);
  std::string namedFilesDigest(const std::string& text, std::set<std::string>& seen);
  std::string fileDigest(const std::string& path);

  std::string dir_;
  CacheStore store_;
  FileDigests digests_;
  std::optional<std::string> self_;              // kvmake's own executable's digest
  std::map<std::string, std::string> trees_;     // by directory path
  std::map<std::string, std::string> commands_;  // by command text
  std::map<std::string, std::string> programs_;  // by resolved path
  std::map<std::string, std::string> includes_;  // by included path
};

}  // namespace kvmake
