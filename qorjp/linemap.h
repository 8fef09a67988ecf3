// The line map: where each line of the output came from, gathered while the output is written.
// kvmake reads it to point the Java compiler's messages, which name the output file and its
// lines, at the user's own files and lines.
//
// The text has one line per run: "<output line> <source line> <path>" and a line feed, both
// numbers decimal and counted from 1, the path as the processor opened it with each backslash
// written as "\\" and each line feed byte as "\n". A run covers the output lines from its own up
// to the next run's (the last one to the end); output line k of a run comes from source line
// <source line> + (k - <output line>) of its path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qorjp {

class LineMap {
 public:
  // Notes that output line `out` comes from line `line` of `path`. Calls come in increasing order
  // of `out`, and may leave out lines that continue the run before them. A line that continues
  // the last run (the same path, the line after) adds nothing; any other starts a run.
  void note(std::size_t out, std::size_t line, std::string_view path);
  // The map's text so far: empty before the first note.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::size_t out_ = 0;  // the last run's first output line; 0 before the first run
  std::size_t line_ = 0;
  std::string path_;
};

}  // namespace qorjp
