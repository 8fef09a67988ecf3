#include "kvmake/origins.h"

#include "util/util.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>

namespace kvmake {
namespace {

const std::string_view STAGED = "kvbuild/src/";

// How the compilers put a line number after a file name: between these two.
constexpr std::pair<std::string_view, std::string_view> LINE_FORMS[] = {
    {":", ":"},           // javac, and ecj's -Xemacs form
    {" (at line ", ")"},  // ecj
};

// Reads the decimal number at the start of `text` into `value`. Returns its length: 0 when there
// is none (or it is too large).
std::size_t number(std::string_view text, long long& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? static_cast<std::size_t>(end - text.data()) : 0;
}

// Where the file named in an ecj message header starts: after "<n>. <KIND> in ", where KIND is
// ERROR, WARNING, INFO and the like; npos when `line` is no such header.
std::size_t afterEcjHeader(std::string_view line) {
  long long ignored;
  std::size_t at = number(line, ignored);
  if (at == 0) return std::string_view::npos;
  if (line.substr(at, 2) != ". ") return std::string_view::npos;
  at += 2;
  const std::size_t kind = at;
  while (at < line.size() && line[at] >= 'A' && line[at] <= 'Z') ++at;
  if (at == kind || line.substr(at, 4) != " in ") return std::string_view::npos;
  return at + 4;
}

std::string workingDirectory() {
  std::string path(256, '\0');
  for (;;) {
    if (::getcwd(path.data(), path.size())) return path.substr(0, path.find('\0'));
    if (errno != ERANGE) return {};
    path.resize(path.size() * 2);
  }
}

// The runs of a line map as qorjp writes it: one line per run, "<output line> <source line>
// <path>", the path with "\\" for a backslash and "\n" for a line feed. Nothing when the map
// cannot be read or is not one.
std::vector<SourceOrigins::Run> readLineMap(const std::string& path) {
  std::vector<SourceOrigins::Run> runs;
  const std::optional<std::string> text = util::readFile(path);
  if (!text) return runs;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) return {};  // cut off: trust none of it
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    long long out;
    long long source;
    std::size_t n = number(line, out);
    if (n == 0 || line.substr(n, 1) != " ") return {};
    line.remove_prefix(n + 1);
    n = number(line, source);
    if (n == 0 || line.substr(n, 1) != " ") return {};
    line.remove_prefix(n + 1);
    std::string file;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        file += line[i + 1] == 'n' ? '\n' : line[i + 1];
        ++i;
      } else {
        file += line[i];
      }
    }
    if (!runs.empty() && out <= runs.back().out) return {};
    runs.push_back({out, source, std::move(file)});
  }
  return runs;
}

}  // namespace

void SourceOrigins::copied(const std::string& staged, const std::string& source) {
  origins_[staged] = Origin{.source = source};
}

void SourceOrigins::preprocessed(const std::string& staged, const std::string& source,
                                 const std::string& lineMap) {
  origins_[staged] = Origin{.source = source, .lineMap = lineMap};
}

std::string SourceOrigins::nextLineMap() { return "kvbuild/lines/" + std::to_string(++lineMaps_); }

std::optional<SourcePlace> SourceOrigins::find(std::string_view staged, long long line) {
  const auto it = origins_.find(staged);
  if (it == origins_.end()) return std::nullopt;
  return placeOf(it->second, line);
}

SourcePlace SourceOrigins::placeOf(Origin& origin, long long line) {
  if (!origin.lineMap.empty() && !origin.loaded) {
    origin.runs = readLineMap(origin.lineMap);
    origin.loaded = true;
  }
  // The last run that starts at or before the line.
  const auto after = std::upper_bound(origin.runs.begin(), origin.runs.end(), line,
                                      [](long long l, const Run& run) { return l < run.out; });
  if (after == origin.runs.begin()) return SourcePlace{origin.source, line};
  const Run& run = *(after - 1);
  return SourcePlace{run.path, run.line + (line - run.out)};
}

std::string SourceOrigins::rewrite(std::string_view line) {
  std::size_t at = afterEcjHeader(line);
  if (at == std::string_view::npos) at = line.starts_with("Note: ") ? 6 : 0;
  return rewriteAt(line, at);
}

std::string SourceOrigins::rewriteAt(std::string_view line, std::size_t at) {
  std::string_view rest = line.substr(at);
  // ecj names every file by its absolute path; the user's file is then given the same way.
  if (!directory_) directory_ = workingDirectory();
  std::string prefix = *directory_;
  if (!prefix.ends_with('/')) prefix += '/';
  const bool absolute = prefix.size() > 1 && rest.starts_with(prefix);
  if (absolute) rest.remove_prefix(prefix.size());
  if (!rest.starts_with(STAGED)) return std::string(line);
  // The staged file ends at one of the ".java" in the rest: the one that names a staged file.
  for (std::size_t dot = rest.find(".java"); dot != std::string_view::npos;
       dot = rest.find(".java", dot + 1)) {
    const std::string_view staged = rest.substr(0, dot + 5);
    const auto it = origins_.find(staged);
    if (it == origins_.end()) continue;
    std::string_view after = rest.substr(staged.size());
    const auto name = [&](const std::string& path) {
      return absolute && !path.starts_with('/') ? prefix + path : path;
    };
    // The line number stands between `open` and `close`: javac's "<file>:<line>:", ecj's
    // "<file> (at line <line>)". Without one the header names only the file.
    std::string place = name(it->second.source);
    for (const auto& [open, close] : LINE_FORMS) {
      long long lineNumber = 0;
      const std::size_t n =
          after.starts_with(open) ? number(after.substr(open.size()), lineNumber) : 0;
      if (n == 0 || after.substr(open.size() + n, 1) != close) continue;
      const SourcePlace p = placeOf(it->second, lineNumber);
      place = name(p.path) + std::string(open) + std::to_string(p.line);
      after.remove_prefix(open.size() + n);
      break;
    }
    return std::string(line.substr(0, at)) + place + std::string(after);
  }
  return std::string(line);
}

}  // namespace kvmake
