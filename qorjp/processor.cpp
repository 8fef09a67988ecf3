#include "qorjp/processor.h"

#include "defines/defines.h"
#include "qorjp/linemap.h"
#include "qorjp/output.h"
#include "util/util.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace qorjp {
namespace {

using defines::DefineEntry;
using defines::entryDefined;
using defines::firstDefine;
using defines::getValue;
using defines::isDefined;
using defines::setDefine;
using defines::undefine;
using util::isWhite;
using util::say;

Output* outf = nullptr;
LineMap* lineMap = nullptr;  // null unless the run writes a line map
int parseDepth = 0;
int disableReplacing = 0;

// Every file read since resetProcessor, once each, under the path it was first read as: the
// output may replace none of them.
struct FileRead {
  dev_t dev;
  ino_t ino;
  std::string path;
};
std::vector<FileRead> filesRead;

// Where `pattern` first occurs in `text` from `from` on, or npos. A linear-time search: markers
// and lines are long enough for a naive one to be quadratic.
std::size_t findFrom(std::string_view text, std::string_view pattern, std::size_t from = 0) {
  if (pattern.empty() || pattern.size() > text.size() - from) return std::string_view::npos;
  const void* hit =
      ::memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data())
             : std::string_view::npos;
}

bool contains(std::string_view text, std::string_view pattern) {
  // Most values hold no '$' at all: a byte search settles those.
  if (pattern.empty() || text.empty() || !std::memchr(text.data(), pattern[0], text.size())) {
    return false;
  }
  return findFrom(text, pattern) != std::string_view::npos;
}

// Reads a file in large blocks and hands out its lines in pieces of at most MAX_LINE bytes, each
// ending after its line feed, at the end of the file, or at the piece limit.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd), buf_(BLOCK) {}

  // The next piece, valid until the next call; false at the end of the file or on a read error.
  bool next(std::string_view& piece) {
    for (;;) {
      const std::size_t avail = end_ - begin_;
      const char* start = buf_.data() + begin_;
      const std::size_t scan = std::min(avail, MAX_LINE);
      if (const void* nl = std::memchr(start, '\n', scan)) {
        return take(piece, static_cast<const char*>(nl) - start + 1);
      }
      if (avail >= MAX_LINE) return take(piece, MAX_LINE);
      if (eof_) return avail > 0 && take(piece, avail);
      fill();
    }
  }

  bool failed() const { return error_; }

 private:
  static constexpr std::size_t BLOCK = std::size_t{1} << 17;  // well above MAX_LINE

  bool take(std::string_view& piece, std::size_t n) {
    piece = std::string_view(buf_.data() + begin_, n);
    begin_ += n;
    return true;
  }

  void fill() {
    if (begin_ > 0) {
      std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    const ssize_t n = util::readSome(fd_, buf_.data() + end_, buf_.size() - end_);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
    } else {
      eof_ = true;
      error_ = n < 0;
    }
  }

  int fd_;
  std::vector<char> buf_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  bool error_ = false;
};

// What one file being read keeps; every level of inclusion has its own.
struct FileState {
  const std::string* path = nullptr;  // as opened: the input, or an include as resolved
  // The number of the line being processed, counted from 1 as the reader hands lines out: a
  // physical line longer than MAX_LINE is several lines here, as it is in the output.
  std::size_t line = 0;
  std::string dir;      // the path up to its last separator
  bool atRoot = false;  // the only separator is the first byte: includes join onto "/"
  // One entry per conditional opened while text was written (skip level 0) and still open,
  // innermost last: whether one of its branches has been written. A chain writes at most one
  // branch, so once one has been, the conditional's later branches are skipped.
  std::vector<bool> written;
  long long skip = 0;  // skip level: 0 writes text, above 0 writes skip comments
  // With a line map: the output's Java lines before those that the current line still has to
  // note. An include notes its comment and leaves the included lines to their own file.
  std::size_t mapped = 0;
};

// Notes that the Java lines written since `f.mapped` come from the current line of `f`. Usually
// that is one line; a carriage return or line feed inside a written line (from a substituted
// value, or a carriage return in the source) makes more, each one its own run in the map, so
// that the lines after them still map right.
[[gnu::cold]] void noteLines(FileState& f) {
  const std::size_t written = outf->javaLines();
  for (std::size_t k = f.mapped + 1; k <= written; ++k) lineMap->note(k, f.line, *f.path);
  f.mapped = written;
}

std::string_view trim(std::string_view line) {
  // Trailing control bytes take the line feed, a CR before it and trailing tabs; trailing
  // spaces stay. Then all indentation goes.
  while (!line.empty() && line.back() >= 0x01 && line.back() <= 0x1F) line.remove_suffix(1);
  while (!line.empty() && isWhite(line.front())) line.remove_prefix(1);
  return line;
}

// --- directives -----------------------------------------------------------------------------
// Each handler gets the line and the position after the directive word, and changes the skip
// level or the define table as the word says; "include" writes its own lines.

void openIf(FileState& f, bool holds) {
  if (f.skip > 0) {
    ++f.skip;  // inside a skipped branch: only the level counts
    return;
  }
  f.written.push_back(holds);
  if (!holds) f.skip = 1;
}

void doIfdef(FileState& f, std::string_view line, std::size_t pos) {
  if (f.skip > 0) return openIf(f, true);
  openIf(f, isDefined(getToken(line, pos)) == 1);
}

void doIfndef(FileState& f, std::string_view line, std::size_t pos) {
  if (f.skip > 0) return openIf(f, true);
  openIf(f, isDefined(getToken(line, pos)) == 0);
}

bool valueEquals(std::string_view line, std::size_t pos) {
  const std::string_view name = getToken(line, pos);
  const std::string_view value = getToken(line, pos);
  return getValue(name) == value;
}

void doIfeq(FileState& f, std::string_view line, std::size_t pos) {
  if (f.skip > 0) return openIf(f, true);
  openIf(f, valueEquals(line, pos));
}

// Switches the innermost conditional to a branch that is written when `holds` and no branch of
// the conditional was written before; any other branch is skipped.
void nextBranch(FileState& f, bool holds) {
  if (!f.written.empty() && f.written.back()) {
    f.skip = 1;
  } else {
    f.skip = holds ? 0 : 1;
    if (holds && !f.written.empty()) f.written.back() = true;
  }
}

void doElseifeq(FileState& f, std::string_view line, std::size_t pos) {
  if (f.skip > 1) return;  // a conditional inside a skipped branch
  nextBranch(f, valueEquals(line, pos));
}

void doElse(FileState& f, std::string_view, std::size_t) {
  if (f.skip > 1) return;
  if (f.written.empty()) {
    // Outside any conditional: an #else still turns writing off, and a second one on again.
    f.skip = f.skip == 0 ? 1 : 0;
    return;
  }
  nextBranch(f, true);
}

void doEndif(FileState& f, std::string_view, std::size_t) {
  // A level above 1 is a conditional opened inside a skipped branch, which has no entry.
  if (f.skip <= 1 && !f.written.empty()) f.written.pop_back();
  if (f.skip > 0) --f.skip;
}

void doDefine(FileState& f, std::string_view line, std::size_t pos) {
  if (f.skip > 0) return;
  const std::string name(getToken(line, pos));
  if (name.empty()) return;
  const std::string_view value = getToken(line, pos);
  setDefine(name, value.empty() ? std::string_view(name) : value);
}

void doUndef(FileState& f, std::string_view line, std::size_t pos) {
  if (f.skip > 0) return;
  undefine(getToken(line, pos));
}

void doInclude(FileState& f, std::string_view line, std::size_t pos) {
  if (f.skip > 0) return;
  const std::string_view operand = getToken(line, pos);
  std::string joined;
  if (!f.dir.empty()) {
    joined.append(f.dir).append("/");
  } else if (f.atRoot) {
    joined.append("/");
  }
  joined.append(operand);
  std::replace(joined.begin(), joined.end(), '\\', '/');
  outf->line("// INCLUDING: ", joined);
  if (lineMap) noteLines(f);
  ++parseDepth;
  parseFile(joined);
  --parseDepth;
  if (lineMap) f.mapped = outf->javaLines();
}

struct Directive {
  std::string_view word;
  void (*handle)(FileState&, std::string_view line, std::size_t pos);
};

constexpr Directive DIRECTIVES[] = {
    {"ifdef", doIfdef},       {"ifndef", doIfndef}, {"ifeq", doIfeq},
    {"elseifeq", doElseifeq}, {"else", doElse},     {"endif", doEndif},
    {"define", doDefine},     {"undef", doUndef},   {"include", doInclude},
};

void directive(FileState& f, std::string_view line, std::size_t pos) {
  const std::string_view word = getToken(line, pos);
  for (const Directive& d : DIRECTIVES) {
    if (d.word != word) continue;
    d.handle(f, line, pos);
    if (d.handle == doInclude) return;  // writes its own include comment, or nothing
    break;
  }
  outf->line("// DIRECTIVE: ", line);
}

// "// SKIP-%04lld: " without the formatting machinery: skipped lines are common enough for it
// to show in a run's time.
void skipComment(long long level, std::string_view line) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, level).ptr;
  const std::size_t n = static_cast<std::size_t>(end - digits);
  char prefix[48] = "// SKIP-0000";
  const std::size_t width = std::max<std::size_t>(n, 4);
  std::memcpy(prefix + 8 + width - n, digits, n);
  std::memcpy(prefix + 8 + width, ": ", 2);
  outf->line(std::string_view(prefix, 8 + width + 2), line);
}

void processLine(FileState& f, std::string_view piece) {
  const std::string_view line = trim(piece);
  if (line.empty()) {
    outf->line({});
  } else if (line.front() == '#') {
    directive(f, line, 1);
  } else if (line.size() > 3 && line.substr(0, 3) == "//#") {
    directive(f, line, 3);
  } else if (f.skip > 0) {
    skipComment(f.skip, line);
  } else if (!disableReplacing && std::memchr(line.data(), '$', line.size())) {
    bool stopped = false;
    outf->line(substitute(line, &stopped));
    if (stopped) {
      // The line went out as it stood at the bound; without this the Java source would just
      // not compile, or worse, compile, with nothing pointing at the line.
      say("warning: substitution stopped at the limit in " + *f.path + ", line " +
          std::to_string(f.line));
    }
  } else {
    outf->line(line);
  }
}

FileState stateFor(const std::string& path) {
  FileState f;
  const std::size_t sep = path.find_last_of("/\\");
  if (sep == std::string::npos) return f;
  if (sep == 0) {
    f.atRoot = true;
  } else {
    f.dir = path.substr(0, sep);
  }
  return f;
}

// Replaces every occurrence once, left to right, never looking into what was inserted.
std::string replaceEachOnce(std::string_view text, std::string_view pattern,
                            std::string_view replacement) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = findFrom(text, pattern, pos)) != std::string_view::npos;
       pos = hit + pattern.size()) {
    out.append(text.substr(pos, hit - pos)).append(replacement);
  }
  out.append(text.substr(pos));
  return out;
}

// Whether `text` holds the marker of `name`. Checked at the text's '$' signs only: a line has
// few of them, and a define table of dozens of names is tried against every line that has any.
bool hasMarker(std::string_view text, const std::vector<std::size_t>& dollars,
               std::string_view name) {
  const std::size_t span = name.size() + 1;  // from the opening '$' to the closing one
  for (const std::size_t at : dollars) {
    if (text.size() - at <= span) break;
    if (text[at + span] == '$' && text.compare(at + 1, name.size(), name) == 0) return true;
  }
  return false;
}

void findDollars(std::string_view text, std::vector<std::size_t>& dollars) {
  dollars.clear();
  for (std::size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1)) {
    dollars.push_back(at);
  }
}

// Notes a file that is about to be read, under the first path it is read as.
void remember(const struct stat& st, const std::string& path) {
  for (const FileRead& r : filesRead) {
    if (r.dev == st.st_dev && r.ino == st.st_ino) return;
  }
  filesRead.push_back({st.st_dev, st.st_ino, path});
}

}  // namespace

void setOutput(Output* out) { outf = out; }

void setLineMap(LineMap* map) { lineMap = map; }

void setDisableReplacing(int disable) { disableReplacing = disable; }

void resetProcessor() {
  outf = nullptr;
  lineMap = nullptr;
  parseDepth = 0;
  disableReplacing = 0;
  filesRead.clear();
}

void parseFile(const std::string& path) {
  // Regular files only: a FIFO would keep the run waiting for a writer and a device such as
  // /dev/zero would never end.
  const util::Fd fd = util::openRegular(path);
  struct stat st;
  if (!fd || ::fstat(fd.get(), &st) != 0) return say("Cannot open %s\n", path);
  if (parseDepth > MAX_DEPTH) {
    std::printf("error: too many includes (recursive inclusion?)\n");
    return;
  }
  remember(st, path);
  FileState state = stateFor(path);
  state.path = &path;
  LineReader reader(fd.get());
  std::string_view piece;
  while (!outf->failed() && reader.next(piece)) {
    ++state.line;
    // Without a map a line costs two tests more, and processLine keeps its one call, which
    // keeps it inlined here: any more and the loop is measurably slower.
    if (lineMap) [[unlikely]]
      state.mapped = outf->javaLines();
    processLine(state, piece);
    if (lineMap) [[unlikely]]
      noteLines(state);
  }
  if (reader.failed()) say("Cannot read %s\n", path);
}

std::optional<std::string> pathReadAs(dev_t dev, ino_t ino) {
  for (const FileRead& r : filesRead) {
    if (r.dev == dev && r.ino == ino) return r.path;
  }
  return std::nullopt;
}

std::string_view getToken(std::string_view line, std::size_t& pos) {
  pos = std::min(pos, line.size());
  while (pos < line.size() && isWhite(line[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && !isWhite(line[pos])) ++pos;
  const std::size_t end = pos;
  while (pos < line.size() && isWhite(line[pos])) ++pos;
  return line.substr(start, end - start);
}

std::string replace(std::string_view text, std::string_view pattern, std::string_view replacement,
                    bool* stopped) {
  if (pattern.empty()) return std::string(text);
  // Under the restart rule a value holding its own marker would be replaced without end.
  if (contains(replacement, pattern)) return replaceEachOnce(text, pattern, replacement);

  // Restarting every search at the beginning is the rule, but nothing before the last
  // replacement can match again unless it reaches into the inserted value: the earliest such
  // match starts pattern.size() - 1 bytes before it. So the text is kept in two parts: `done`,
  // which no later match can touch but for its last pattern.size() - 1 bytes, and the pending
  // rest pend[head..], where each step puts back those bytes and the value in front. Every step
  // costs about the value's length, however long the line.
  const std::size_t m = pattern.size();
  std::size_t head = m - 1 + replacement.size();  // room for the first step, the usual only one
  std::string pend;
  pend.reserve(head + text.size());
  pend.assign(head, '\0').append(text);
  std::string done;
  done.reserve(text.size() + replacement.size());
  for (std::size_t steps = 1;; ++steps) {
    const std::size_t found = findFrom(pend, pattern, head);
    if (found == std::string_view::npos) break;
    const std::size_t at = found - head;
    done.append(pend, head, at);
    head += at + m;

    const std::size_t back = std::min(m - 1, done.size());
    const std::size_t need = back + replacement.size();
    if (head < need) {
      // Make room in front, as much again as is pending, so that regrowing stays rare.
      const std::size_t rest = pend.size() - head;
      const std::size_t room = need + std::max(need, rest);
      std::string grown(room, '\0');
      grown.append(pend, head, rest);
      pend.swap(grown);
      head = room;
    }
    head -= need;
    std::memcpy(pend.data() + head, done.data() + done.size() - back, back);
    if (!replacement.empty()) {
      std::memcpy(pend.data() + head + back, replacement.data(), replacement.size());
    }
    done.resize(done.size() - back);

    if (steps >= REPLACE_MAX_STEPS || done.size() + pend.size() - head > REPLACE_MAX_BYTES) {
      // A run that happens to end right at the bound has not been cut off.
      if (stopped && findFrom(pend, pattern, head) != std::string_view::npos) *stopped = true;
      break;
    }
  }
  done.append(pend, head, std::string::npos);
  return done;
}

std::string substitute(std::string_view line, bool* stopped) {
  std::string text(line);
  static std::vector<std::size_t> dollars;  // kept to spare an allocation per line
  findDollars(text, dollars);
  std::string marker;
  for (const DefineEntry* e = firstDefine(); e && !dollars.empty(); e = e->next.get()) {
    if (!entryDefined(*e) || !hasMarker(text, dollars, e->name)) continue;
    marker.assign("$").append(e->name).append("$");
    text = replace(text, marker, e->value, stopped);
    findDollars(text, dollars);
  }
  return text;
}

}  // namespace qorjp
