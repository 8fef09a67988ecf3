// The line processor: turns one ".kvp" source into Java text, one output line per input line.
//
// Per line: trim (trailing control bytes, then leading white space); an empty line stays empty;
// a line starting with '#' (or longer than 3 bytes and starting with "//#") is a directive,
// written as "// DIRECTIVE: <line>"; other lines are written as text at skip level 0, with
// $NAME$ markers substituted, or as "// SKIP-<level>: <line>" inside false branches. "include"
// writes "// INCLUDING: <path>" and then the included file's lines.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qorjp {

class LineMap;
class Output;

// A physical line is read in pieces of at most this many bytes; a longer one counts as several.
inline constexpr std::size_t MAX_LINE = 32767;
// Deepest include depth that is processed; a file opened deeper gets the depth message.
inline constexpr int MAX_DEPTH = 64;

// Where parseFile writes (`outf`). Not owned; must outlive the calls that write.
void setOutput(Output* out);
// Where parseFile notes the origin of every Java line it writes, or nullptr (the start state)
// for no map. Not owned; must outlive the calls that write. The output must count its lines
// (Output::countLines) from its first one.
void setLineMap(LineMap* map);
// Turns $NAME$ substitution off (nonzero) or on (`disableReplacing`).
void setDisableReplacing(int disable);
// Back to the start state: no output, no line map, depth 0, substitution on, no file read. The
// define table is not touched.
void resetProcessor();

// Processes the file at `path` into the output at the current include depth. Only a regular file
// is read: anything else (a directory, a FIFO, a device) gets "Cannot open" like a missing file.
// Problems are printed on standard output and never stop the caller.
void parseFile(const std::string& path);

// The path under which the file with this device and inode was first read by parseFile since
// resetProcessor (the input as given, an include as its directive resolved it), or nothing when
// it was not read.
std::optional<std::string> pathReadAs(dev_t dev, ino_t ino);

// The next token of `line` from `pos`: skips white space, returns the following run of
// non-white bytes, and leaves `pos` at the start of the token after it (or at the end).
// Returns an empty view when no token is left. The view points into `line`.
std::string_view getToken(std::string_view line, std::size_t& pos);

// `text` with `pattern` replaced by `replacement` until it no longer occurs, every search
// restarting at the beginning of the text, so that markers that a replacement forms together
// with the text around it are replaced too. A replacement that itself contains the pattern can
// never finish that way: then every occurrence is replaced once, left to right, and a marker
// that an inserted value forms is kept. Any other run is cut off after REPLACE_MAX_STEPS
// replacements or once the text is longer than REPLACE_MAX_BYTES, keeping the text reached; then,
// if the pattern still occurs in it, `*stopped` is set to true (it is never set to false).
// `pattern` must not be empty.
std::string replace(std::string_view text, std::string_view pattern, std::string_view replacement,
                    bool* stopped = nullptr);
inline constexpr std::size_t REPLACE_MAX_STEPS = std::size_t{1} << 20;
inline constexpr std::size_t REPLACE_MAX_BYTES = std::size_t{1} << 24;

// The line with every defined entry's $NAME$ marker replaced, entries taken newest first.
// `*stopped` is set to true when a replacement was cut off at the bounds of `replace`.
std::string substitute(std::string_view line, bool* stopped = nullptr);

}  // namespace qorjp
