#include "qorjp/processor.h"

#include "defines/defines.h"
#include "qorjp/output.h"

#include "e2e.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace qorjp {
namespace {

using defines::freeDefines;
using defines::setDefine;
using defines::undefine;

TEST(GetTokenTest, SplitsOnTheSixWhiteSpaceBytesOnly) {
  const std::string line = " \tifeq\v NAME\f\r value\n extra";
  std::size_t pos = 0;
  EXPECT_EQ("ifeq", getToken(line, pos));
  EXPECT_EQ(line.find("NAME"), pos);
  EXPECT_EQ("NAME", getToken(line, pos));
  EXPECT_EQ("value", getToken(line, pos));
  EXPECT_EQ("extra", getToken(line, pos));
  EXPECT_EQ(line.size(), pos);
  EXPECT_EQ("", getToken(line, pos));
  // Bytes outside the six, such as 0x01 or 0xA0, belong to tokens.
  const std::string odd =
      "a\x01"
      "b\xA0"
      "c d";
  pos = 0;
  EXPECT_EQ(
      "a\x01"
      "b\xA0"
      "c",
      getToken(odd, pos));
  std::size_t past = 99;
  EXPECT_EQ("", getToken("#", past));
}

// Restarting at the beginning after every replacement, as plainly as it can be written.
std::pair<bool, std::string> naiveReplace(std::string text, const std::string& pattern,
                                          const std::string& value, int limit) {
  for (int i = 0; i < limit; ++i) {
    const std::size_t at = text.find(pattern);
    if (at == std::string::npos) return {true, text};
    text.replace(at, pattern.size(), value);
  }
  return {false, text};
}

TEST(ReplaceTest, RestartRule) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* value;
    const char* want;
  };
  const Case cases[] = {
      {"$A$", "$A$", "1", "1"},
      {"x$A$y$A$z", "$A$", "", "xyz"},
      {"no marker", "$A$", "1", "no marker"},
      {"$$A$", "$A$", "A$", "A$"},  // the value re-forms a marker with the '$' before it
      {"$A$A$", "$A$", "$", "$"},   // overlapping markers, each re-formed
      {"$$$$$", "$$", "", "$"},     // the marker of the empty name
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, replace(c.text, c.pattern, c.value)) << c.text << " / " << c.value;
  }
}

TEST(ReplaceTest, AValueHoldingItsOwnMarkerIsInsertedOnce) {
  EXPECT_EQ("x$A$y", replace("$A$", "$A$", "x$A$y"));
  EXPECT_EQ("[$A$] and [$A$]", replace("$A$ and $A$", "$A$", "[$A$]"));
  EXPECT_EQ("$A$", replace("$A$", "$A$", "$A$"));
}

TEST(ReplaceTest, AMarkerReFormedWithoutEndStopsAtTheBound) {
  // "A$$A" never holds "$A$", but with the text around it forms one again on every step.
  const std::string out = replace("$$A$", "$A$", "A$$A");
  EXPECT_GT(out.size(), 1000u);
  EXPECT_LE(out.size(), REPLACE_MAX_BYTES + 4);
  // A long value reaches the byte bound long before the step bound.
  const std::string big = "A$$" + std::string(1 << 20, 'x') + "$$A";
  const std::string grown = replace("$$A$", "$A$", big);
  EXPECT_GT(grown.size(), REPLACE_MAX_BYTES);
  EXPECT_LE(grown.size(), REPLACE_MAX_BYTES + big.size());
}

TEST(ReplaceTest, SaysWhenItStoppedAtTheBound) {
  struct Case {
    const char* name;
    std::string text;
    std::string value;
    bool stopped;
  };
  const std::string marker = "$A$";
  std::string atBound;
  for (std::size_t i = 0; i < REPLACE_MAX_STEPS; ++i) atBound += marker;
  const Case cases[] = {
      {"finished", "x$A$y", "1", false},
      {"own marker, each once", "$A$ $A$", "[$A$]", false},
      {"step bound", "$$A$", "A$$A", true},
      {"byte bound", "$$A$", "A$$" + std::string(1 << 20, 'x') + "$$A", true},
      // The last replacement that the bound allows removes the last marker: nothing was cut off.
      {"done exactly at the step bound", atBound, "", false},
      {"one marker past the step bound", atBound + marker, "", true},
  };
  for (const Case& c : cases) {
    bool stopped = false;
    replace(c.text, marker, c.value, &stopped);
    EXPECT_EQ(c.stopped, stopped) << c.name;
  }
}

TEST(ReplaceTest, AgreesWithRestartingFromTheBeginning) {
  // Every short text, pattern and value over a small alphabet that ends under the restart rule
  // must come out exactly as the plain loop gives it.
  std::mt19937 rng(7);
  const std::string alphabet = "$Ax";
  auto word = [&](int maxLen) {
    std::string s(rng() % (maxLen + 1), ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    return s;
  };
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string pattern = "$" + word(2) + "$";
    const std::string value = word(6);
    const std::string text = word(12);
    const auto [ended, want] = naiveReplace(text, pattern, value, 500);
    if (!ended || value.find(pattern) != std::string::npos) continue;
    ++compared;
    ASSERT_EQ(want, replace(text, pattern, value)) << text << " / " << pattern << " / " << value;
  }
  EXPECT_GT(compared, 10000);
}

class DefinesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    freeDefines();
    resetProcessor();
  }
  void TearDown() override {
    freeDefines();
    resetProcessor();
  }
};

using SubstituteTest = DefinesFixture;

TEST_F(SubstituteTest, EntriesAreTakenNewestFirst) {
  setDefine("A", "$B$");
  setDefine("B", "1");
  EXPECT_EQ("$B$", substitute("$A$"));  // B's pass came first
  freeDefines();
  setDefine("B", "1");
  setDefine("A", "$B$");
  EXPECT_EQ("1", substitute("$A$"));
}

TEST_F(SubstituteTest, ReportsACutOffOfAnyEntry) {
  setDefine("Q", "Q$$Q");  // re-forms its marker on every step
  setDefine("B", "1");
  bool stopped = false;
  EXPECT_EQ("1", substitute("$B$", &stopped));
  EXPECT_FALSE(stopped);
  substitute("$B$ $$Q$", &stopped);
  EXPECT_TRUE(stopped);
}

TEST_F(SubstituteTest, UndefinedAndUnknownMarkersStay) {
  setDefine("A", "1");
  setDefine("GONE", "2");
  undefine("GONE");
  EXPECT_EQ("1 $GONE$ $NEVER$ $ 5$", substitute("$A$ $GONE$ $NEVER$ $ 5$"));
}

// Runs parseFile over files made in a fresh directory and collects what it writes and prints.
class ParseTest : public DefinesFixture {
 protected:
  std::string file(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  // The output text of parseFile(path); what it printed goes to `printed`.
  std::string run(const std::string& path, std::size_t limit = static_cast<std::size_t>(-1)) {
    Output out(Output::InMemory{limit});
    setOutput(&out);
    ::testing::internal::CaptureStdout();
    parseFile(path);
    printed = ::testing::internal::GetCapturedStdout();
    setOutput(nullptr);
    return out.text();
  }

  std::string printed;
  e2e::TestDir tmp_;
  fs::path dir_ = tmp_.path();
};

TEST_F(ParseTest, LinesAndDirectives) {
  struct Case {
    std::string in;
    std::string want;
  };
  const Case cases[] = {
      {"  \tint a;\n", "int a;\n"},
      {"code();\t\r\n", "code();\n"},
      {"keep   \n", "keep   \n"},
      {" \t \n", "\n"},
      {"no line feed at the end", "no line feed at the end\n"},
      {"  # define X\n", "// DIRECTIVE: # define X\n"},
      {"\t//#ifdef X\nin\n//#endif\n",
       "// DIRECTIVE: //#ifdef X\n// SKIP-0001: in\n// DIRECTIVE: //#endif\n"},
      {"#\n", "// DIRECTIVE: #\n"},
      {"//#\n", "//#\n"},
      {"#bogus words\n", "// DIRECTIVE: #bogus words\n"},
      {"#IFDEF X\nshown\n", "// DIRECTIVE: #IFDEF X\nshown\n"},
      {"a\0b\n"s, "a\0b\n"s},  // a NUL byte is kept like any other
  };
  for (const Case& c : cases) {
    freeDefines();
    EXPECT_EQ(c.want, run(file("in.kvp", c.in))) << c.in;
  }
}

TEST_F(ParseTest, SkipLevels) {
  // Each case: the source, then the skip level after each of its lines (or '-' where the line
  // is a directive or empty and so carries no level).
  const std::string src =
      "#ifdef DEBUG\n"   // S0 -> 1
      "a\n"              // SKIP-0001
      "#ifdef DEBUG\n"   // 2
      "b\n"              // SKIP-0002
      "#else\n"          // stays 2
      "c\n"              // SKIP-0002
      "#elseifeq X 1\n"  // stays 2
      "#endif\n"         // 1
      "\t\n"             // empty line, not a skip comment
      "#else\n"          // 0
      "d $QORJP$\n"      // text
      "#ifndef DEBUG\n"  // stays 0
      "#ifeq X 2\n"      // X is 1: 1
      "e\n"              // SKIP-0001
      "#elseifeq X 1\n"  // 0
      "f\n"              // text
      "#else\n"          // 1
      "g\n"              // SKIP-0001
      "#endif\n"         // 0
      "#endif\n"         // 0 (outside any conditional)
      "#endif\n"         // 0
      "h\n";
  setDefine("X", "1");
  setDefine("QORJP", "0.1");
  EXPECT_EQ(
      "// DIRECTIVE: #ifdef DEBUG\n// SKIP-0001: a\n// DIRECTIVE: #ifdef DEBUG\n"
      "// SKIP-0002: b\n// DIRECTIVE: #else\n// SKIP-0002: c\n// DIRECTIVE: #elseifeq X 1\n"
      "// DIRECTIVE: #endif\n\n// DIRECTIVE: #else\nd 0.1\n// DIRECTIVE: #ifndef DEBUG\n"
      "// DIRECTIVE: #ifeq X 2\n// SKIP-0001: e\n// DIRECTIVE: #elseifeq X 1\nf\n"
      "// DIRECTIVE: #else\n// SKIP-0001: g\n// DIRECTIVE: #endif\n// DIRECTIVE: #endif\n"
      "// DIRECTIVE: #endif\nh\n",
      run(file("in.kvp", src)));
}

TEST_F(ParseTest, SkipLevelsPastFourDigits) {
  std::string src;
  for (int i = 0; i < 10001; ++i) src += "#ifdef NOPE\n";
  src += "deep\n";
  const std::string out = run(file("in.kvp", src));
  EXPECT_NE(std::string::npos, out.find("// SKIP-10001: deep\n"));
}

TEST_F(ParseTest, DefineAndUndef) {
  const std::string out = run(file("in.kvp",
                                   "#define A\n#define B two three\n#define\n$A$ $B$\n"
                                   "#undef A\n$A$\n#ifeq A\nempty\n#endif\n"
                                   "#ifdef NO\n#define C\n#undef B\n#endif\n$B$ $C$\n"));
  EXPECT_EQ(
      "// DIRECTIVE: #define A\n// DIRECTIVE: #define B two three\n// DIRECTIVE: #define\n"
      "A two\n// DIRECTIVE: #undef A\n$A$\n// DIRECTIVE: #ifeq A\nempty\n"
      "// DIRECTIVE: #endif\n// DIRECTIVE: #ifdef NO\n// DIRECTIVE: #define C\n"
      "// DIRECTIVE: #undef B\n// DIRECTIVE: #endif\ntwo $C$\n",
      out);
}

TEST_F(ParseTest, DisabledReplacingKeepsMarkers) {
  setDefine("A", "1");
  setDisableReplacing(1);
  EXPECT_EQ("$A$\n", run(file("in.kvp", "$A$\n")));
}

TEST_F(ParseTest, IncludesJoinTheIncludingFilesDirectory) {
  file("src/sub/b.kvh", "b\n#define FROM_B\n#ifdef NOPE\n");  // ends inside a false branch
  file("src/c.kvh", "c\n");
  const std::string main = file("src/main.kvp",
                                "#include sub/b.kvh\nafter $FROM_B$\n#include sub\\..\\c.kvh\n"
                                "#ifdef NOPE\n#include nowhere.kvh\n#endif\n#include missing.kvh\n"
                                "end\n");
  const std::string d = (dir_ / "src").string();
  EXPECT_EQ("// INCLUDING: " + d +
                "/sub/b.kvh\nb\n// DIRECTIVE: #define FROM_B\n"
                "// DIRECTIVE: #ifdef NOPE\nafter FROM_B\n"
                "// INCLUDING: " +
                d +
                "/sub/../c.kvh\nc\n"
                "// DIRECTIVE: #ifdef NOPE\n// DIRECTIVE: #endif\n"
                "// INCLUDING: " +
                d + "/missing.kvh\nend\n",
            run(main));
  EXPECT_EQ("Cannot open " + d + "/missing.kvh\n", printed);
}

TEST_F(ParseTest, SelfInclusionStopsBelowDepth65) {
  const std::string self = file("self.kvp", "x\n#include self.kvp\n");
  const std::string out = run(self);
  std::size_t comments = 0;
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = out.find("// INCLUDING:", at)) != std::string::npos; ++at)
    ++comments;
  for (char c : out) lines += c == '\n';
  EXPECT_EQ(65u, comments);
  EXPECT_EQ(65u + 65u, lines);  // 65 files' "x" plus their include comments
  EXPECT_EQ("error: too many includes (recursive inclusion?)\n", printed);
}

TEST_F(ParseTest, OnlyRegularFilesAreRead) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  fs::create_directories(dir_ / "adir");
  // A FIFO without a writer would keep the run waiting, /dev/zero would never end.
  for (const std::string& path :
       {(dir_ / "none.kvp").string(), (dir_ / "adir").string(), fifo.string(), "/dev/zero"s}) {
    EXPECT_EQ("", run(path));
    EXPECT_EQ("Cannot open " + path + "\n", printed);
  }
}

TEST_F(ParseTest, RemembersTheFilesReadUnderTheirFirstPath) {
  const std::string main = file("main.kvp", "#include b.kvh\n#include ./b.kvh\n#include none\n");
  file("b.kvh", "b\n");
  run(main);
  struct stat st;
  ASSERT_EQ(0, ::stat(main.c_str(), &st));
  EXPECT_EQ(main, pathReadAs(st.st_dev, st.st_ino));
  ASSERT_EQ(0, ::stat((dir_ / "b.kvh").c_str(), &st));
  EXPECT_EQ((dir_ / "b.kvh").string(), pathReadAs(st.st_dev, st.st_ino));
  resetProcessor();
  EXPECT_EQ(std::nullopt, pathReadAs(st.st_dev, st.st_ino));
}

TEST_F(ParseTest, WarnsOnceForEveryLineCutOffAtTheBound) {
  setDefine("Q", "Q$$Q");  // re-forms its marker on every step
  setDefine("R", "R$$R");
  file("inc.kvh", "ok\n$$Q$\n");
  // Line 2 is cut off twice but warned about once; the long physical line after the include is
  // read as the lines 4 and 5, and its marker is in the second one.
  const std::string in =
      file("in.kvp", "$Q$\n$$Q$ $$R$\n#include inc.kvh\n" + std::string(MAX_LINE, 'a') + "$$Q$\n");
  run(in);
  const std::string warning = "warning: substitution stopped at the limit in ";
  EXPECT_EQ(warning + in + ", line 2\n" + warning + (dir_ / "inc.kvh").string() + ", line 2\n" +
                warning + in + ", line 5\n",
            printed);
}

TEST_F(ParseTest, LongLinesComeInPiecesOf32767Bytes) {
  const std::string longLine = "  " + std::string(MAX_LINE * 2, 'a') + "#tail\n";
  const std::string out = run(file("in.kvp", longLine));
  // The first piece keeps its 32765 a's after trimming; the third begins with the rest of the
  // a's, so "#tail" does not make it a directive.
  const std::string want =
      std::string(MAX_LINE - 2, 'a') + "\n" + std::string(MAX_LINE, 'a') + "\n" + "aa#tail\n";
  EXPECT_EQ(want, out);
}

TEST_F(ParseTest, AFullOutputStopsTheRun) {
  const std::string self = file("self.kvp", "#include self.kvp\n#include self.kvp\n");
  // Two includes of itself would open 2^65 files; the output's limit ends it.
  const std::string out = run(self, 4096);
  EXPECT_LE(out.size(), 4096u);
}

}  // namespace
}  // namespace qorjp
