// Where the files staged into kvbuild/src came from. The compiler only sees the staged copies and
// names them in its messages; a fix made there is lost on the next build, and after an include
// the lines of a preprocessed file no longer match the .kvp file. With the origins, each message
// names the user's own file and line instead.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvmake {

// A line of one of the user's files: a source under a `sources` directory or a file it includes,
// named as kvmake and qorjp opened it.
struct SourcePlace {
  std::string path;
  long long line = 0;
  bool operator==(const SourcePlace&) const = default;
};

class SourceOrigins {
 public:
  // The staged file `staged` ("kvbuild/src/...") is a byte-for-byte copy of `source`.
  void copied(const std::string& staged, const std::string& source);
  // qorjp wrote `staged` from `source`, and the map of where each of its lines came from to
  // `lineMap` (read when a message first needs it; a map that is missing or cannot be read maps
  // every line to the same line of `source`).
  void preprocessed(const std::string& staged, const std::string& source,
                    const std::string& lineMap);
  // A path for the next line map, unused so far in this build: "kvbuild/lines/<n>".
  std::string nextLineMap();

  // Where line `line` of `staged` came from, or nothing when `staged` was not staged.
  std::optional<SourcePlace> find(std::string_view staged, long long line);

  // One line of compiler output, without its line feed, with the staged file that it names in a
  // message header replaced by the user's file, and the line by the user's line: javac's
  // "<file>:<line>: ...", ecj's "<n>. ERROR in <file> (at line <line>)" (any kind: WARNING,
  // INFO, ...) and the notes "Note: <file> ...". The file may stand relative to the project
  // directory or as an absolute path below it (ecj's form); the user's file is then absolute too.
  // Every other line, and a file that was not staged, comes back as it was.
  std::string rewrite(std::string_view line);

  // One run of a line map: output lines from `out` on come from lines `line`, `line` + 1, ...
  // of `path`.
  struct Run {
    long long out;
    long long line;
    std::string path;
  };

 private:
  struct Origin {
    std::string source = {};
    std::string lineMap = {};  // empty for a copy
    bool loaded = false;
    std::vector<Run> runs = {};
  };
  // Where line `line` of the file staged as `origin` came from, its line map read on first use.
  static SourcePlace placeOf(Origin& origin, long long line);
  // `line` with the staged file that its header names from `at` on replaced, if it is one.
  std::string rewriteAt(std::string_view line, std::size_t at);

  std::map<std::string, Origin, std::less<>> origins_;
  std::size_t lineMaps_ = 0;
  std::optional<std::string> directory_;  // the working directory, once a message needs it
};

}  // namespace kvmake
