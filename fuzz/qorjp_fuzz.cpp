// Feeds arbitrary bytes to the line processor as a .kvp file. The file lives in a directory of
// its own under the name fuzz.kvp, so an input can include itself ("#include fuzz.kvp") or
// anything else by a relative path. A few defines are set before every run, among them values
// that hold other markers, one that holds its own and one that holds line ends. Every run also
// gathers a line map, which must be well formed: runs in increasing order of output line, the
// first at line 1 of the input, none past the output's last line.
#include "defines/defines.h"
#include "qorjp/linemap.h"
#include "qorjp/output.h"
#include "qorjp/processor.h"
#include "util/util.h"

#include <fcntl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using defines::freeDefines;
using defines::setDefine;
using qorjp::Output;

// Every opened file writes at least its include comment, so this bound on the output also bounds
// the work that a file including itself several times can cause.
constexpr std::size_t OUTPUT_LIMIT = std::size_t{1} << 16;

const std::string& inputPath() {
  static const std::string path = [] {
    char dir[] = "/tmp/qorjp_fuzz_XXXXXX";
    if (!::mkdtemp(dir)) std::abort();
    return std::string(dir) + "/fuzz.kvp";
  }();
  return path;
}

// Aborts unless `map` is a well formed map of `lines` Java lines read from inputPath().
void checkMap(std::string_view map, std::size_t lines) {
  if (map.empty()) return;
  if (map.substr(0, 4) != "1 1 " || map.back() != '\n') std::abort();
  std::size_t last = 0;
  for (std::size_t at = 0; at < map.size(); at = map.find('\n', at) + 1) {
    const std::size_t out = std::strtoull(map.data() + at, nullptr, 10);
    if (out <= last || out > lines) std::abort();
    last = out;
  }
  const std::size_t first = map.find('\n');
  if (map.substr(4, first - 4) != inputPath()) std::abort();  // no backslash or line feed in it
}

void writeInput(const std::uint8_t* data, std::size_t size) {
  util::Fd fd(::open(inputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (!fd || !util::writeAll(fd.get(), data, size) || !fd.close()) std::abort();
}

}  // namespace

// The sanitizer's memmem check covers the whole rest of the text on every search, which turns a
// long substitution quadratic; the searches stay inside their strings by construction.
extern "C" const char* __asan_default_options() { return "intercept_memmem=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The processor reports missing files on standard output; keep the fuzzer's own log readable.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeInput(data, size);
  freeDefines();
  qorjp::resetProcessor();
  setDefine("B", "1");
  setDefine("A", "$B$");
  setDefine("DEBUG", "DEBUG");
  setDefine("SELF", "<$SELF$>");
  setDefine("", "empty");
  setDefine("ENDS", "1\n2\r\n3\r");
  setDefine("QORJP", "0.1");
  qorjp::setDisableReplacing(size > 0 && data[0] == '!');
  {
    qorjp::LineMap map;
    Output out(Output::InMemory{OUTPUT_LIMIT});
    out.countLines();
    qorjp::setOutput(&out);
    qorjp::setLineMap(&map);
    qorjp::parseFile(inputPath());
    qorjp::setLineMap(nullptr);
    qorjp::setOutput(nullptr);
    if (!out.failed()) checkMap(map.text(), out.javaLines());
  }
  freeDefines();
  return 0;
}
