#include "qorjp/linemap.h"

#include <charconv>

namespace qorjp {
namespace {

void appendNumber(std::string& text, std::size_t n) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

// The map is read line by line, so a line feed in a path must not end its line; the backslash
// that marks the escape is escaped itself so that the path reads back unchanged.
void appendPath(std::string& text, std::string_view path) {
  if (path.find_first_of("\\\n") == std::string_view::npos) {
    text.append(path);
    return;
  }
  for (const char c : path) {
    if (c == '\\') {
      text.append("\\\\");
    } else if (c == '\n') {
      text.append("\\n");
    } else {
      text.push_back(c);
    }
  }
}

}  // namespace

void LineMap::note(std::size_t out, std::size_t line, std::string_view path) {
  // Unsigned differences: a line before the run's own wraps around and never matches.
  if (out_ != 0 && out - out_ == line - line_ && path == path_) return;
  out_ = out;
  line_ = line;
  path_.assign(path);
  appendNumber(text_, out);
  text_.push_back(' ');
  appendNumber(text_, line);
  text_.push_back(' ');
  appendPath(text_, path);
  text_.push_back('\n');
}

}  // namespace qorjp
