#include "qorjp/linemap.h"

#include "defines/defines.h"
#include "qorjp/output.h"
#include "qorjp/processor.h"

#include "e2e.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace qorjp {
namespace {

using defines::freeDefines;
using defines::setDefine;
using e2e::PrintTo;

// `input` among `files` (names relative to the case's own directory) processed with `defines`
// set gives the line map `map`, in which '%' stands for that directory.
struct MapCase {
  std::string name;
  std::map<std::string, std::string> files;
  std::string input;
  std::string map;
  std::vector<std::pair<std::string, std::string>> defines = {};
};

std::vector<MapCase> mapCases() {
  const std::string longLine(MAX_LINE + 5, 'a');
  return {
      {"PlainFileIsOneRun",
       {{"a.kvp", "x\n#define A 1\n\n#ifdef NO\ny\n#endif\n$A$\n"}},
       "a.kvp",
       "1 1 %/a.kvp\n"},
      {"EmptyFileHasNoRun", {{"a.kvp", ""}}, "a.kvp", ""},
      {"InputThatCannotBeOpenedHasNoRun", {}, "none.kvp", ""},
      // The include comment is the directive's line; the line after the included ones goes
      // back to the including file.
      {"IncludeInTheMiddle",
       {{"a.kvp", "x\n#include b.kvh\ny\nz\n"}, {"b.kvh", "b1\nb2\n"}},
       "a.kvp",
       "1 1 %/a.kvp\n3 1 %/b.kvh\n5 3 %/a.kvp\n"},
      {"NestedIncludes",
       {{"a.kvp", "#include sub/b.kvh\na2\n"},
        {"sub/b.kvh", "b1\n#include c.kvh\nb3\n"},
        {"sub/c.kvh", "c1\n"}},
       "a.kvp",
       "1 1 %/a.kvp\n2 1 %/sub/b.kvh\n4 1 %/sub/c.kvh\n5 3 %/sub/b.kvh\n6 2 %/a.kvp\n"},
      // An include that cannot be opened and an empty one write nothing after their comment,
      // so the including file's run goes on.
      {"IncludeThatCannotBeOpened",
       {{"a.kvp", "x\n#include none.kvh\ny\n"}},
       "a.kvp",
       "1 1 %/a.kvp\n"},
      {"EmptyInclude", {{"a.kvp", "#include e.kvh\ny\n"}, {"e.kvh", ""}}, "a.kvp", "1 1 %/a.kvp\n"},
      // Line 2 becomes three Java lines: each of the extra ones is a run of its own on line 2,
      // and line 3 continues the last of them.
      {"ValueWithLineFeeds",
       {{"a.kvp", "x\n$V$\ny\n"}},
       "a.kvp",
       "1 1 %/a.kvp\n3 2 %/a.kvp\n4 2 %/a.kvp\n",
       {{"V", "1\n2\n3"}}},
      // A carriage return ends a Java line too, except right before a line feed, also the one
      // that ends the written line.
      {"ValueWithCarriageReturns",
       {{"a.kvp", "x\n$V$\ny\n"}},
       "a.kvp",
       "1 1 %/a.kvp\n3 2 %/a.kvp\n4 2 %/a.kvp\n",
       {{"V", "1\r\n2\r3\r"}}},
      {"CarriageReturnInsideASourceLine",
       {{"a.kvp", "a\rb\nc\n"}},
       "a.kvp",
       "1 1 %/a.kvp\n2 1 %/a.kvp\n"},
      // The long line is the lines 1 and 2, as its pieces are; the include comment is line 3.
      {"LongLineCountsAsItsPieces",
       {{"a.kvp", longLine + "\n#include b.kvh\ny\n"}, {"b.kvh", "b1\n"}},
       "a.kvp",
       "1 1 %/a.kvp\n4 1 %/b.kvh\n5 4 %/a.kvp\n"},
      {"BackslashInPath",
       {{"back\\slash.kvp", "x\n"}},
       "back\\slash.kvp",
       "1 1 %/back\\\\slash.kvp\n"},
      // The directory's line feed is in the include comment too, which so spans two Java lines.
      {"LineFeedInPath",
       {{"new\nline/a.kvp", "#include b.kvh\ny\n"}, {"new\nline/b.kvh", "b1\n"}},
       "new\nline/a.kvp",
       "1 1 %/new\\nline/a.kvp\n2 1 %/new\\nline/a.kvp\n3 1 %/new\\nline/b.kvh\n"
       "4 2 %/new\\nline/a.kvp\n"},
  };
}

class LineMapTest : public ::testing::TestWithParam<MapCase> {
 protected:
  void SetUp() override {
    freeDefines();
    resetProcessor();
  }
  void TearDown() override {
    freeDefines();
    resetProcessor();
  }

  e2e::TestDir tmp_;
};

TEST_P(LineMapTest, NotesWhereEveryJavaLineCameFrom) {
  const MapCase& c = GetParam();
  const fs::path dir = tmp_.path() / c.name;
  for (const auto& [name, text] : c.files) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  for (const auto& [name, value] : c.defines) setDefine(name, value);
  std::string want = c.map;
  for (std::size_t at; (at = want.find('%')) != std::string::npos;) {
    want.replace(at, 1, dir.string());
  }

  LineMap map;
  Output out(Output::InMemory{});
  out.countLines();
  setOutput(&out);
  setLineMap(&map);
  ::testing::internal::CaptureStdout();  // the messages of missing files
  parseFile((dir / c.input).string());
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(want, map.text());
}

INSTANTIATE_TEST_SUITE_P(Cases, LineMapTest, ::testing::ValuesIn(mapCases()),
                         e2e::caseName<MapCase>);

}  // namespace
}  // namespace qorjp
