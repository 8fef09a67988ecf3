// qorjp as kvmake and developers run it: a ".kvp" source written into a fresh directory, the
// program started on it, and the exact output file, messages and exit status checked.
#include "e2e.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <iterator>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;
using Files = std::map<std::string, std::string>;
using e2e::Result;

// qorjp handles a file in milliseconds; a run that takes this long is looping.
constexpr std::chrono::milliseconds TIME_LIMIT{20000};

// Runs the freshly built qorjp in `dir`. Every run must end in time and keep standard error
// empty: all of qorjp's messages are lines on standard output.
Result qorjp(const fs::path& dir, const Args& args) {
  Result r = e2e::runIn(dir, QORJP_PATH, args, TIME_LIMIT);
  EXPECT_FALSE(r.timedOut) << "qorjp did not finish within the time limit";
  EXPECT_EQ(0, r.signal) << "qorjp was ended by a signal";
  EXPECT_EQ("", r.err) << "qorjp wrote to standard error";
  return r;
}

Args concat(Args head, const Args& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Found by argument-dependent lookup through these declarations.
using e2e::caseName;
using e2e::PrintTo;

// ---------------------------------------------------------------------------------------------
// Usage

class QorjpRun : public e2e::DirTest {};

TEST_F(QorjpRun, NoArgumentPrintsUsage) {
  Result r = qorjp(dir(), {});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(
      "Qorvane's Java Preprocessor 0.1\n"
      "usage: qorjp filename.java.kvp [options]\n"
      "if no -o is used, filename.java will be used\n"
      "\n"
      "options:\n"
      "-o filename\tuse the given filename as output\n"
      "-d define\tdefine the given name\n"
      "-s name value\tset the given define with value. Note: spaces cannot be used!\n"
      "--no-replaces\tdisable replacing of defines\n",
      r.out);
  EXPECT_TRUE(entries().empty());
}

// ---------------------------------------------------------------------------------------------
// Refusals: status 1, one message, no file created and the existing ones untouched.

struct RefusalCase {
  std::string name;
  Files files;
  Args args;
  std::string out;
  std::vector<std::pair<std::string, std::string>> symlinks = {};   // {link, target}
  std::vector<std::pair<std::string, std::string>> hardlinks = {};  // {link, existing file}
};

class QorjpRefusal : public e2e::DirParamTest<RefusalCase> {};

TEST_P(QorjpRefusal, PrintsMessageAndCreatesNothing) {
  const RefusalCase& c = GetParam();
  for (const auto& [path, content] : c.files) write(path, content);
  for (const auto& [link, target] : c.symlinks) fs::create_symlink(target, at(link));
  for (const auto& [link, target] : c.hardlinks) fs::create_hard_link(at(target), at(link));
  const std::vector<std::string> before = entries();

  Result r = qorjp(dir(), c.args);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(c.out, r.out);
  EXPECT_EQ(before, entries());
  for (const auto& [path, content] : c.files) EXPECT_EQ(content, read(path)) << path;
}

const Files SOURCE{{"a.kvp", "class A {}\n"}};

INSTANTIATE_TEST_SUITE_P(
    Input, QorjpRefusal,
    ::testing::Values(
        RefusalCase{
            "NoKvpInName", {{"Game.java", "x\n"}}, {"Game.java"}, "Filename must end with .kvp\n"},
        RefusalCase{"KvpTestIsCaseSensitive",
                    {{"Game.KVP", "x\n"}},
                    {"Game.KVP"},
                    "Filename must end with .kvp\n"},
        RefusalCase{
            "NothingBeforeTheOnlyDot", {{".kvp", "x\n"}}, {".kvp"}, "Empty filename given.\n"},
        RefusalCase{"EmptyOutputOperand", SOURCE, {"a.kvp", "-o", ""}, "Empty filename given.\n"},
        RefusalCase{"OutputCannotBeCreated",
                    SOURCE,
                    {"a.kvp", "-o", "missing/A.java"},
                    "Failed to create missing/A.java\n"}),
    caseName<RefusalCase>);

INSTANTIATE_TEST_SUITE_P(
    MissingOperand, QorjpRefusal,
    ::testing::Values(
        RefusalCase{"OutputAtEnd", SOURCE, {"a.kvp", "-o"}, "error: missing argument for `-o'\n"},
        RefusalCase{"DefineAtEnd", SOURCE, {"a.kvp", "-d"}, "error: missing argument for `-d'\n"},
        RefusalCase{
            "SetWithoutWords", SOURCE, {"a.kvp", "-s"}, "error: missing argument for `-s'\n"},
        RefusalCase{
            "SetWithNameOnly", SOURCE, {"a.kvp", "-s", "A"}, "error: missing argument for `-s'\n"},
        RefusalCase{"AfterAValidOutput",
                    SOURCE,
                    {"a.kvp", "-o", "A.java", "-d", "X", "-s", "B"},
                    "error: missing argument for `-s'\n"},
        RefusalCase{"LineMapAtEnd",
                    SOURCE,
                    {"a.kvp", "--line-map"},
                    "error: missing argument for `--line-map'\n"}),
    caseName<RefusalCase>);

INSTANTIATE_TEST_SUITE_P(
    OutputIsInput, QorjpRefusal,
    ::testing::Values(RefusalCase{"SameSpelling",
                                  SOURCE,
                                  {"a.kvp", "-o", "a.kvp"},
                                  "Refusing to overwrite input file a.kvp\n"},
                      RefusalCase{"DotSlash",
                                  SOURCE,
                                  {"a.kvp", "-o", "./a.kvp"},
                                  "Refusing to overwrite input file a.kvp\n"},
                      RefusalCase{"InputSpelledWithDotSlash",
                                  SOURCE,
                                  {"./a.kvp", "-o", "a.kvp"},
                                  "Refusing to overwrite input file ./a.kvp\n"},
                      RefusalCase{"ThroughParent",
                                  {{"a.kvp", "class A {}\n"}, {"src/B.java", "b\n"}},
                                  {"a.kvp", "-o", "src/../a.kvp"},
                                  "Refusing to overwrite input file a.kvp\n"},
                      RefusalCase{"OutputIsSymlinkToInput",
                                  SOURCE,
                                  {"a.kvp", "-o", "link.java"},
                                  "Refusing to overwrite input file a.kvp\n",
                                  {{"link.java", "a.kvp"}}},
                      RefusalCase{"DefaultNameIsSymlinkToInput",
                                  SOURCE,
                                  {"a.kvp"},
                                  "Refusing to overwrite input file a.kvp\n",
                                  {{"a", "a.kvp"}}},
                      RefusalCase{"InputIsSymlinkToOutput",
                                  {{"A.java", "class A {}\n"}},
                                  {"in.kvp", "-o", "A.java"},
                                  "Refusing to overwrite input file in.kvp\n",
                                  {{"in.kvp", "A.java"}}},
                      RefusalCase{"OutputIsHardLinkOfInput",
                                  SOURCE,
                                  {"a.kvp", "-o", "hard.java"},
                                  "Refusing to overwrite input file a.kvp\n",
                                  {},
                                  {{"hard.java", "a.kvp"}}},
                      // The line map replaces its file like the output; a refused run leaves an
                      // old map as it was.
                      RefusalCase{"LineMapIsInput",
                                  SOURCE,
                                  {"a.kvp", "--line-map", "./a.kvp"},
                                  "Refusing to overwrite input file a.kvp\n"},
                      RefusalCase{"OldLineMapKept",
                                  {{"a.kvp", "class A {}\n"}, {"a.map", "old map\n"}},
                                  {"a.kvp", "-o", "a.kvp", "--line-map", "a.map"},
                                  "Refusing to overwrite input file a.kvp\n"}),
    caseName<RefusalCase>);

// An included file is an input too; it is named as its include directive resolved it.
INSTANTIATE_TEST_SUITE_P(
    OutputIsIncluded, QorjpRefusal,
    ::testing::Values(RefusalCase{"Directly",
                                  {{"a.kvp", "#include b.kvh\n"}, {"b.kvh", "old\n"}},
                                  {"a.kvp", "-o", "b.kvh"},
                                  "Refusing to overwrite input file b.kvh\n"},
                      RefusalCase{"DefaultNameIncludedByInput",
                                  {{"a.kvp", "x\n#include a\n"}, {"a", "previous run\n"}},
                                  {"a.kvp"},
                                  "Refusing to overwrite input file a\n"},
                      RefusalCase{"NestedAndSpelledOtherwise",
                                  {{"src/a.kvp", "#include inc/b.kvh\n"},
                                   {"src/inc/b.kvh", "#include ../../A.java\n"},
                                   {"A.java", "old\n"}},
                                  {"src/a.kvp", "-o", "A.java"},
                                  "Refusing to overwrite input file src/inc/../../A.java\n"},
                      RefusalCase{"OutputIsSymlinkToInclude",
                                  {{"a.kvp", "#include b.kvh\n"}, {"b.kvh", "old\n"}},
                                  {"a.kvp", "-o", "link.java"},
                                  "Refusing to overwrite input file b.kvh\n",
                                  {{"link.java", "b.kvh"}}},
                      RefusalCase{"LineMapIsInclude",
                                  {{"a.kvp", "#include b.kvh\n"}, {"b.kvh", "old\n"}},
                                  {"a.kvp", "--line-map", "b.kvh"},
                                  "Refusing to overwrite input file b.kvh\n"}),
    caseName<RefusalCase>);

TEST_F(QorjpRun, OutputThatCannotBeWrittenFails) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fail writes";
  write("a.kvp", "class A {}\n");
  Result r = qorjp(dir(), {"a.kvp", "-o", "/dev/full"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("Failed to write /dev/full\n", r.out);
}

// ---------------------------------------------------------------------------------------------
// The line map: `files` processed with `args` and `--line-map` give the same output and messages
// as without it, and the map `map`.

struct LineMapCase {
  std::string name;
  Files files;
  Args args;
  std::string map;
};

class QorjpLineMap : public e2e::DirParamTest<LineMapCase> {};

TEST_P(QorjpLineMap, WritesTheMapAndTheSameOutput) {
  const LineMapCase& c = GetParam();
  for (const auto& [path, content] : c.files) write(path, content);
  Result plain = qorjp(dir(), concat(c.args, {"-o", "plain.java"}));
  Result mapped = qorjp(dir(), concat(c.args, {"-o", "mapped.java", "--line-map", "out.map"}));
  EXPECT_EQ(0, plain.status);
  EXPECT_EQ(0, mapped.status);
  EXPECT_EQ(plain.out, mapped.out);
  EXPECT_EQ(read("plain.java"), read("mapped.java"));
  ASSERT_TRUE(exists("out.map"));
  EXPECT_EQ(c.map, read("out.map"));
}

INSTANTIATE_TEST_SUITE_P(
    Maps, QorjpLineMap,
    ::testing::Values(
        LineMapCase{"PlainFile",
                    {{"a.kvp", "class A {\n#define X 1\n#ifdef Y\nint y;\n#endif\n}\n"}},
                    {"a.kvp"},
                    "1 1 a.kvp\n"},
        // Paths as the include directives resolved them.
        LineMapCase{"Includes",
                    {{"src/a.kvp", "x\n#include inc\\b.kvh\ny\n#include none.kvh\nz\n"},
                     {"src/inc/b.kvh", "b1\n#include c.kvh\n"},
                     {"src/inc/c.kvh", "c1\n"}},
                    {"src/a.kvp"},
                    "1 1 src/a.kvp\n3 1 src/inc/b.kvh\n5 1 src/inc/c.kvh\n6 3 src/a.kvp\n"},
        LineMapCase{"ValueWithLineFeed",
                    {{"a.kvp", "x\n$V$\ny\n"}},
                    {"a.kvp", "-s", "V", "1\n2"},
                    "1 1 a.kvp\n3 2 a.kvp\n"},
        LineMapCase{"EmptyInput", {{"a.kvp", ""}}, {"a.kvp"}, ""},
        LineMapCase{"InputCannotBeOpened", {}, {"none.kvp"}, ""}),
    caseName<LineMapCase>);

// The output is written first and stays; the map then fails on its own.
TEST_F(QorjpRun, LineMapThatCannotBeWrittenFails) {
  write("a.kvp", "class A {}\n");
  std::vector<std::string> targets = {"missing/a.map"};
  if (fs::exists("/dev/full")) targets.push_back("/dev/full");
  for (const std::string& target : targets) {
    fs::remove(at("a"));
    Result r = qorjp(dir(), {"a.kvp", "--line-map", target});
    EXPECT_EQ(1, r.status) << target;
    EXPECT_EQ("Failed to write " + target + "\n", r.out);
    EXPECT_EQ("class A {}\n", read("a")) << target;
  }
  EXPECT_EQ((std::vector<std::string>{"a", "a.kvp"}), entries());
}

TEST_F(QorjpRun, NoLineMapWhenTheOutputFails) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fail writes";
  write("a.kvp", "class A {}\n");
  Result r = qorjp(dir(), {"a.kvp", "-o", "/dev/full", "--line-map", "a.map"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("Failed to write /dev/full\n", r.out);
  EXPECT_EQ(std::vector<std::string>{"a.kvp"}, entries());
}

// ---------------------------------------------------------------------------------------------
// Where the output goes.

struct OutputNameCase {
  std::string name;
  std::string input;  // the source file, written with one line
  Args args;          // after the input
  std::string output;
  std::string absent = {};  // a name that must not have been created
};

class QorjpOutputName : public e2e::DirParamTest<OutputNameCase> {};

TEST_P(QorjpOutputName, WritesTheNamedFile) {
  const OutputNameCase& c = GetParam();
  write(c.input, "line\n");
  Result r = qorjp(dir(), concat({c.input}, c.args));
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.out);
  ASSERT_TRUE(exists(c.output)) << c.output;
  EXPECT_EQ("line\n", read(c.output));
  if (!c.absent.empty()) {
    EXPECT_FALSE(exists(c.absent)) << c.absent;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Output, QorjpOutputName,
    ::testing::Values(OutputNameCase{"LastExtensionCut", "src/Game.java.kvp", {}, "src/Game.java"},
                      OutputNameCase{"KvpNeedNotBeLast", "a.kvp.txt", {}, "a.kvp"},
                      OutputNameCase{"KvpIsASubstringTest", "a.kvpx", {}, "a"},
                      OutputNameCase{"LastDotInDirectoryName", "d.kvp/file", {}, "d"},
                      OutputNameCase{"OutputOption", "a.kvp", {"-o", "A.java"}, "A.java", "a"},
                      OutputNameCase{"LastOutputOptionCounts",
                                     "a.kvp",
                                     {"-o", "first.java", "-o", "second.java"},
                                     "second.java",
                                     "first.java"},
                      OutputNameCase{
                          "OperandBeginningWithDash", "a.kvp", {"-o", "-A.java"}, "-A.java", "a"}),
    caseName<OutputNameCase>);

TEST_F(QorjpRun, MissingInputLeavesEmptyOutput) {
  write("x", "old content\n");  // an input that cannot be read is processed as an empty one
  Result r = qorjp(dir(), {"x.kvp"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("Cannot open x.kvp\n", r.out);
  EXPECT_EQ("", read("x"));
}

TEST_F(QorjpRun, DirectoryAsInputCannotBeOpened) {
  fs::create_directory(at("d.kvp"));
  Result r = qorjp(dir(), {"d.kvp"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("Cannot open d.kvp\n", r.out);
  EXPECT_EQ("", read("d"));
}

// ---------------------------------------------------------------------------------------------
// Line processing: a.kvp holding `input`, run with `args`, gives the file a holding `output`
// and prints `out`.

struct LineCase {
  std::string name;
  std::string input;
  Args args;
  std::string output;
  std::string out = {};
};

class QorjpLines : public e2e::DirParamTest<LineCase> {};

TEST_P(QorjpLines, WritesExpectedOutput) {
  const LineCase& c = GetParam();
  write("a.kvp", c.input);
  Result r = qorjp(dir(), concat({"a.kvp"}, c.args));
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(c.out, r.out);
  EXPECT_EQ(c.output, read("a"));
}

INSTANTIATE_TEST_SUITE_P(
    Trimming, QorjpLines,
    ::testing::Values(
        LineCase{"EmptyFile", "", {}, ""},
        LineCase{"Indentation", "  \t indented\n", {}, "indented\n"},
        LineCase{"EveryWhiteSpaceByteIndents", "\v\f\r \tx\n", {}, "x\n"},
        LineCase{"TabAndCrLf", "text\t\r\nnext\r\n", {}, "text\nnext\n"},
        LineCase{"TrailingSpacesKept", "trail  \n", {}, "trail  \n"},
        LineCase{"TrailingControlBytesGoDelKept", "x\x01\x1f\ny\x7f\n", {}, "x\ny\x7f\n"},
        LineCase{"LastLineWithoutLineFeed", "a\nb", {}, "a\nb\n"},
        LineCase{"BlankLinesStayEmpty", "\n \t \r\nx\n", {}, "\n\nx\n"},
        LineCase{"BlankLineInFalseBranchStaysEmpty",
                 "#ifdef U\n \t\nx  \n#endif\n",
                 {},
                 "// DIRECTIVE: #ifdef U\n\n// SKIP-0001: x  \n// DIRECTIVE: #endif\n"}),
    caseName<LineCase>);

INSTANTIATE_TEST_SUITE_P(
    DirectiveForms, QorjpLines,
    ::testing::Values(
        LineCase{"IndentedHash", "   #define A 1\n$A$\n", {}, "// DIRECTIVE: #define A 1\n1\n"},
        LineCase{
            "IndentedSlashes", "\t//#define A 2\n$A$\n", {}, "// DIRECTIVE: //#define A 2\n2\n"},
        LineCase{"SpaceAfterHash", "#  define A 3\n$A$\n", {}, "// DIRECTIVE: #  define A 3\n3\n"},
        LineCase{
            "SpaceAfterSlashes", "//# define A 4\n$A$\n", {}, "// DIRECTIVE: //# define A 4\n4\n"},
        LineCase{
            "TrimmedBeforeWriting", "#define A 5\t\r\n$A$\n", {}, "// DIRECTIVE: #define A 5\n5\n"},
        LineCase{"HashAlone", "#\nx\n", {}, "// DIRECTIVE: #\nx\n"},
        LineCase{"SlashesAloneAreText", "//#\n  //#\t\n", {}, "//#\n//#\n"},
        LineCase{"SlashesAndSpaceAreDirective", "//# \n", {}, "// DIRECTIVE: //# \n"},
        LineCase{"CommentIsNotDirective", "// #define A 1\n$A$\n", {}, "// #define A 1\n$A$\n"},
        LineCase{"UnknownWordNotSubstituted",
                 "#pragma $A$\n",
                 {"-s", "A", "1"},
                 "// DIRECTIVE: #pragma $A$\n"},
        LineCase{"WordsAreCaseSensitive", "#IFDEF U\nx\n", {}, "// DIRECTIVE: #IFDEF U\nx\n"}),
    caseName<LineCase>);

// A chain whose branches are one line each: `directives` opens and continues it (one per
// branch), `lines` are the branches' lines, and #endif closes it. Its output writes branch `taken`
// (-1: none) and skips the others.
LineCase chainCase(const std::string& name, const std::vector<std::string>& directives,
                   const std::vector<std::string>& lines, const Args& args, int taken) {
  std::string source;
  std::string output;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    source += directives[i] + "\n" + lines[i] + "\n";
    output += "// DIRECTIVE: " + directives[i] + "\n";
    output += (static_cast<int>(i) == taken ? "" : "// SKIP-0001: ") + lines[i] + "\n";
  }
  return {name, source + "#endif\n", args, output + "// DIRECTIVE: #endif\n"};
}

// #ifeq X a / #elseifeq X b / #else.
const std::vector<std::string> CHAIN = {"#ifeq X a", "#elseifeq X b", "#else"};

INSTANTIATE_TEST_SUITE_P(
    Conditionals, QorjpLines,
    ::testing::Values(
        LineCase{"IfdefUndefined",
                 "#ifdef DEBUG\na\n#else\nb\n#endif\nc\n",
                 {},
                 "// DIRECTIVE: #ifdef DEBUG\n// SKIP-0001: a\n// DIRECTIVE: #else\nb\n"
                 "// DIRECTIVE: #endif\nc\n"},
        LineCase{"IfdefDefined",
                 "#ifdef DEBUG\na\n#else\nb\n#endif\nc\n",
                 {"-d", "DEBUG"},
                 "// DIRECTIVE: #ifdef DEBUG\na\n// DIRECTIVE: #else\n// SKIP-0001: b\n"
                 "// DIRECTIVE: #endif\nc\n"},
        LineCase{"IfdefIsCaseSensitive",
                 "#ifdef debug\na\n#endif\n",
                 {"-d", "DEBUG"},
                 "// DIRECTIVE: #ifdef debug\n// SKIP-0001: a\n// DIRECTIVE: #endif\n"},
        LineCase{"IfndefDefined",
                 "//#ifndef D\na\n//#else\nb\n//#endif\n",
                 {"-d", "D"},
                 "// DIRECTIVE: //#ifndef D\n// SKIP-0001: a\n// DIRECTIVE: //#else\nb\n"
                 "// DIRECTIVE: //#endif\n"},
        LineCase{"IfndefUndefined",
                 "#ifndef D\na\n#endif\n",
                 {},
                 "// DIRECTIVE: #ifndef D\na\n// DIRECTIVE: #endif\n"},
        LineCase{"NestedInFalseBranch",
                 "#ifdef DEBUG\n#ifdef X\na\n#else\nb\n#endif\nc\n#endif\nd\n",
                 {},
                 "// DIRECTIVE: #ifdef DEBUG\n// DIRECTIVE: #ifdef X\n// SKIP-0002: a\n"
                 "// DIRECTIVE: #else\n// SKIP-0002: b\n// DIRECTIVE: #endif\n// SKIP-0001: c\n"
                 "// DIRECTIVE: #endif\nd\n"},
        LineCase{"NestedInTrueBranch",
                 "#ifdef A\n#ifdef B\nx\n#else\ny\n#endif\nz\n#endif\n",
                 {"-d", "A"},
                 "// DIRECTIVE: #ifdef A\n// DIRECTIVE: #ifdef B\n// SKIP-0001: x\n"
                 "// DIRECTIVE: #else\ny\n// DIRECTIVE: #endif\nz\n// DIRECTIVE: #endif\n"},
        LineCase{"IfeqEqual",
                 "#ifeq T demo\na\n#endif\n",
                 {"-s", "T", "demo"},
                 "// DIRECTIVE: #ifeq T demo\na\n// DIRECTIVE: #endif\n"},
        LineCase{"IfeqComparesWholeValues",
                 "#ifeq T demo\na\n#endif\n",
                 {"-s", "T", "demo2"},
                 "// DIRECTIVE: #ifeq T demo\n// SKIP-0001: a\n// DIRECTIVE: #endif\n"},
        LineCase{"IfeqMissingValueOnUnsetName",
                 "#ifeq NOPE\na\n#endif\n",
                 {},
                 "// DIRECTIVE: #ifeq NOPE\na\n// DIRECTIVE: #endif\n"},
        LineCase{"IfeqMissingValueOnEmptyValue",
                 "#ifeq E\na\n#endif\n",
                 {"-s", "E", ""},
                 "// DIRECTIVE: #ifeq E\na\n// DIRECTIVE: #endif\n"},
        LineCase{"IfeqExtraWordsIgnored",
                 "#ifeq T 1 2\na\n#endif\n",
                 {"-s", "T", "1"},
                 "// DIRECTIVE: #ifeq T 1 2\na\n// DIRECTIVE: #endif\n"},
        chainCase("ChainFirstBranch", CHAIN, {"A", "B", "C"}, {"-s", "X", "a"}, 0),
        chainCase("ChainSecondBranch", CHAIN, {"A", "B", "C"}, {"-s", "X", "b"}, 1),
        chainCase("ChainNoMatch", CHAIN, {"A", "B", "C"}, {"-s", "X", "c"}, 2),
        LineCase{"ElseifeqThatHoldsAfterAWrittenBranchSkips",
                 "#ifeq X a\nA\n#elseifeq X a\nB\n#endif\n",
                 {"-s", "X", "a"},
                 "// DIRECTIVE: #ifeq X a\nA\n// DIRECTIVE: #elseifeq X a\n// SKIP-0001: B\n"
                 "// DIRECTIVE: #endif\n"},
        LineCase{"ElseifeqOpensFalseIfdef",
                 "#ifdef U\nA\n#elseifeq X a\nB\n#endif\n",
                 {"-s", "X", "a"},
                 "// DIRECTIVE: #ifdef U\n// SKIP-0001: A\n// DIRECTIVE: #elseifeq X a\nB\n"
                 "// DIRECTIVE: #endif\n"},
        LineCase{"ElseifeqDeeperThanOneChangesNothing",
                 "#ifdef U\n#ifeq X a\nA\n#elseifeq X a\nB\n#endif\nC\n#endif\nD\n",
                 {"-s", "X", "a"},
                 "// DIRECTIVE: #ifdef U\n// DIRECTIVE: #ifeq X a\n// SKIP-0002: A\n"
                 "// DIRECTIVE: #elseifeq X a\n// SKIP-0002: B\n// DIRECTIVE: #endif\n"
                 "// SKIP-0001: C\n// DIRECTIVE: #endif\nD\n"},
        LineCase{"ElseOutsideConditionalStartsSkipping",
                 "#else\na\n#endif\nb\n",
                 {},
                 "// DIRECTIVE: #else\n// SKIP-0001: a\n// DIRECTIVE: #endif\nb\n"},
        LineCase{"EndifOutsideConditional", "#endif\na\n", {}, "// DIRECTIVE: #endif\na\n"},
        LineCase{"OpenAtEndOfFile", "#ifdef U\na", {}, "// DIRECTIVE: #ifdef U\n// SKIP-0001: a\n"},
        LineCase{"DirectivesInFalseBranchOnlyWritten",
                 "#ifdef U\n#define A 1\n#undef B\n#pragma\n#endif\n$A$ $B$\n",
                 {"-s", "B", "2"},
                 "// DIRECTIVE: #ifdef U\n// DIRECTIVE: #define A 1\n// DIRECTIVE: #undef B\n"
                 "// DIRECTIVE: #pragma\n// DIRECTIVE: #endif\n$A$ 2\n"}),
    caseName<LineCase>);

// A chain writes at most one branch: the first whose condition holds, else the #else branch.
const std::vector<std::string> REPEATED = {"#ifeq S s40", "#elseifeq S s60", "#elseifeq S s60",
                                           "#else"};
const std::vector<std::string> IFDEF_CHAIN = {"#ifdef D", "#elseifeq X a", "#else"};

INSTANTIATE_TEST_SUITE_P(
    OneBranchOfAChain, QorjpLines,
    ::testing::Values(
        chainCase("First", REPEATED, {"A", "B", "B2", "C"}, {"-s", "S", "s40"}, 0),
        chainCase("RepeatedValueOnlyOnce", REPEATED, {"A", "B", "B2", "C"}, {"-s", "S", "s60"}, 1),
        chainCase("NoneHoldsElse", REPEATED, {"A", "B", "B2", "C"}, {"-s", "S", "x"}, 3),
        chainCase("IfdefThenNothingElse", IFDEF_CHAIN, {"A", "B", "C"}, {"-d", "D", "-s", "X", "a"},
                  0),
        chainCase("IfdefContinuedByElseifeq", IFDEF_CHAIN, {"A", "B", "C"}, {"-s", "X", "a"}, 1),
        chainCase("IfdefChainElse", IFDEF_CHAIN, {"A", "B", "C"}, {}, 2),
        LineCase{"NestedInAWrittenBranch",
                 "#ifeq X a\n#ifeq Y 1\nP\n#elseifeq Y 1\nQ\n#else\nR\n#endif\nA\n#else\nC\n"
                 "#endif\n",
                 {"-s", "X", "a", "-s", "Y", "1"},
                 "// DIRECTIVE: #ifeq X a\n" +
                     chainCase("", {"#ifeq Y 1", "#elseifeq Y 1", "#else"}, {"P", "Q", "R"}, {}, 0)
                         .output +
                     "A\n// DIRECTIVE: #else\n// SKIP-0001: C\n// DIRECTIVE: #endif\n"},
        LineCase{"NestedInASkippedBranch",
                 "#ifeq X a\n#ifeq Y 1\nP\n#else\nR\n#endif\n#elseifeq X b\nB\n#else\nC\n#endif\n",
                 {"-s", "X", "b", "-s", "Y", "1"},
                 "// DIRECTIVE: #ifeq X a\n// DIRECTIVE: #ifeq Y 1\n// SKIP-0002: P\n"
                 "// DIRECTIVE: #else\n// SKIP-0002: R\n// DIRECTIVE: #endif\n"
                 "// DIRECTIVE: #elseifeq X b\nB\n// DIRECTIVE: #else\n// SKIP-0001: C\n"
                 "// DIRECTIVE: #endif\n"}),
    caseName<LineCase>);

// `depth` conditionals opened in a false branch, then one ordinary line.
LineCase nestedSkip(const std::string& name, int depth) {
  char skip[64];
  std::snprintf(skip, sizeof skip, "// SKIP-%04d: x\n", depth);
  return {name,
          repeat("#ifdef U\n", depth) + "x\n",
          {},
          repeat("// DIRECTIVE: #ifdef U\n", depth) + skip};
}

INSTANTIATE_TEST_SUITE_P(SkipLevelFormat, QorjpLines,
                         ::testing::Values(nestedSkip("Level10", 10),
                                           nestedSkip("LevelPastFourDigits", 12345)),
                         caseName<LineCase>);

INSTANTIATE_TEST_SUITE_P(
    DefineAndUndef, QorjpLines,
    ::testing::Values(
        LineCase{
            "DefineWithoutValueUsesName", "#define A\n$A$\n", {}, "// DIRECTIVE: #define A\nA\n"},
        LineCase{"DefineThirdWordIgnored",
                 "#define A 1 2\n$A$\n",
                 {},
                 "// DIRECTIVE: #define A 1 2\n1\n"},
        LineCase{"DefineWithoutName", "#define\nx\n", {}, "// DIRECTIVE: #define\nx\n"},
        LineCase{"DefineReplacesCommandLineValue",
                 "#define A 2\n$A$\n",
                 {"-s", "A", "1"},
                 "// DIRECTIVE: #define A 2\n2\n"},
        LineCase{"UndefKeepsMarkerAndEmptiesValue",
                 "#undef A\n$A$\n#ifeq A\ny\n#endif\n#ifdef A\nz\n#endif\n",
                 {"-s", "A", "1"},
                 "// DIRECTIVE: #undef A\n$A$\n// DIRECTIVE: #ifeq A\ny\n// DIRECTIVE: #endif\n"
                 "// DIRECTIVE: #ifdef A\n// SKIP-0001: z\n// DIRECTIVE: #endif\n"},
        LineCase{"UndefOfEmptyValueStaysUndefined",
                 "#ifdef E\na\n#endif\n#undef E\n#ifdef E\nb\n#endif\n#ifndef E\nc\n#endif\n",
                 {"-s", "E", ""},
                 "// DIRECTIVE: #ifdef E\na\n// DIRECTIVE: #endif\n// DIRECTIVE: #undef E\n"
                 "// DIRECTIVE: #ifdef E\n// SKIP-0001: b\n// DIRECTIVE: #endif\n"
                 "// DIRECTIVE: #ifndef E\nc\n// DIRECTIVE: #endif\n"},
        // B was set after A, so B's marker is replaced first; redefining A must not move it
        // ahead of B, or $A$ would survive.
        LineCase{"RedefinedAfterUndefKeepsItsPlace",
                 "#undef A\n#define A 1\n$B$\n",
                 {"-s", "A", "x", "-s", "B", "$A$"},
                 "// DIRECTIVE: #undef A\n// DIRECTIVE: #define A 1\n1\n"}),
    caseName<LineCase>);

INSTANTIATE_TEST_SUITE_P(
    Substitution, QorjpLines,
    ::testing::Values(
        LineCase{"EveryMarker", "$A$+$B$=$A$$B$\n", {"-s", "A", "1", "-s", "B", "2"}, "1+2=12\n"},
        LineCase{"OtherDollarsKept", "$ $X$ $$ a$b $A\n", {"-s", "A", "1"}, "$ $X$ $$ a$b $A\n"},
        LineCase{"ValueWithOlderMarker", "$A$\n", {"-s", "B", "1", "-s", "A", "$B$"}, "1\n"},
        LineCase{"ValueWithNewerMarker", "$A$\n", {"-s", "A", "$B$", "-s", "B", "1"}, "$B$\n"},
        LineCase{"NameGivenTwiceKeepsFirstPlace",
                 "$A$\n",
                 {"-s", "A", "$B$", "-s", "B", "1", "-s", "A", "v$B$"},
                 "v$B$\n"},
        LineCase{"MarkerFormedWithFollowingText", "$$A$\n", {"-s", "A", "A$"}, "A$\n"},
        // Each search starts over at the beginning: "$A$A$A$" -> "$A$A$" -> "$A$" -> "$".
        LineCase{"SearchRestartsAtBeginning", "$A$A$A$\n", {"-s", "A", "$"}, "$\n"},
        LineCase{"MarkerFormedForOlderEntry", "$A$$\n", {"-s", "B", "1", "-s", "A", "$B"}, "1\n"},
        LineCase{"EmptyName", "a$$b\n", {"-s", "", "E"}, "aEb\n"},
        LineCase{"DefineOption", "$DEBUG$\n", {"-d", "DEBUG"}, "DEBUG\n"},
        LineCase{"OperandsMayBeginWithDash",
                 "$A$ $--no-replaces$ $-o$\n",
                 {"-s", "A", "1", "-d", "--no-replaces", "-s", "-o", "v"},
                 "1 --no-replaces v\n"},
        LineCase{"NoReplaces",
                 "$A$ $QORJP$\n#ifdef A\nx\n#endif\n",
                 {"-s", "A", "1", "--no-replaces"},
                 "$A$ $QORJP$\n// DIRECTIVE: #ifdef A\nx\n// DIRECTIVE: #endif\n"}),
    caseName<LineCase>);

// A value holding its own marker is replaced once per marker of the line, left to right.
INSTANTIATE_TEST_SUITE_P(
    SelfReference, QorjpLines,
    ::testing::Values(LineCase{"ValueAroundOwnMarker", "$A$\n", {"-s", "A", "x$A$y"}, "x$A$y\n"},
                      LineCase{
                          "EachMarkerOnce", "<$A$|$A$>\n", {"-s", "A", "x$A$y"}, "<x$A$y|x$A$y>\n"},
                      LineCase{"ValueIsOwnMarker", "[$A$]\n", {"-s", "A", "$A$"}, "[$A$]\n"},
                      LineCase{"ValueDoublesOwnMarker", "$A$\n", {"-s", "A", "$A$$A$"}, "$A$$A$\n"},
                      LineCase{"OlderEntriesStillReplaced",
                               "$A$\n",
                               {"-s", "B", "2", "-s", "A", "x$A$$B$"},
                               "x$A$2\n"}),
    caseName<LineCase>);

INSTANTIATE_TEST_SUITE_P(
    Predefined, QorjpLines,
    ::testing::Values(
        LineCase{"BothSymbols", "$QORJP$ $QORVANE_JAVA_PREPROCESSOR$\n", {}, "0.1 0.1\n"},
        LineCase{"OverrideCommandLine",
                 "$QORJP$ $QORVANE_JAVA_PREPROCESSOR$\n#ifeq QORJP 0.1\ny\n"
                 "#endif\n",
                 {"-s", "QORJP", "9", "-d", "QORVANE_JAVA_PREPROCESSOR"},
                 "0.1 0.1\n// DIRECTIVE: #ifeq QORJP 0.1\ny\n// DIRECTIVE: #endif\n"},
        // Set after B, QORJP is replaced before B's value brings its marker in.
        LineCase{"NewerThanCommandLine", "$B$\n", {"-s", "B", "$QORJP$"}, "$QORJP$\n"},
        // Named on the command line first, QORJP keeps that older place.
        LineCase{
            "KeepCommandLinePlace", "$B$\n", {"-s", "QORJP", "x", "-s", "B", "$QORJP$"}, "0.1\n"}),
    caseName<LineCase>);

INSTANTIATE_TEST_SUITE_P(
    Options, QorjpLines,
    ::testing::Values(
        LineCase{"UnknownOptionWarns",
                 "x\n",
                 {"-x", "--verbose", "-"},
                 "x\n",
                 "warning: unknown option `-x'\nwarning: unknown option `--verbose'\n"
                 "warning: unknown option `-'\n"},
        LineCase{"ExtraWordIgnored", "$A$\n", {"other.kvp", "-s", "A", "1", "plain"}, "1\n"}),
    caseName<LineCase>);

// A physical line is read in pieces of at most 32767 bytes, each piece a line of its own.
std::vector<LineCase> longLineCases() {
  const int max = 32767;
  const std::string full(max, 'a');
  return {
      {"JustBelowLimit", std::string(max - 1, 'a') + "\n", {}, std::string(max - 1, 'a') + "\n"},
      {"AtLimitLeavesLineFeedAsEmptyLine", full + "\n", {}, full + "\n\n"},
      {"OverLimitSplits",
       full + std::string(7233, 'b') + "\n",
       {},
       full + "\n" + std::string(7233, 'b') + "\n"},
      {"PieceIsProcessedOnItsOwn",
       full + "  #define Z 1\n$Z$\n",
       {},
       full + "\n// DIRECTIVE: #define Z 1\n1\n"},
  };
}

INSTANTIATE_TEST_SUITE_P(LongLines, QorjpLines, ::testing::ValuesIn(longLineCases()),
                         caseName<LineCase>);

// ---------------------------------------------------------------------------------------------
// Includes: several files, qorjp run on `args`, the file `output` then holds `expected`.

struct TreeCase {
  std::string name;
  Files files;
  Args args;
  std::string output;
  std::string expected;
  std::string out = {};
};

class QorjpInclude : public e2e::DirParamTest<TreeCase> {};

TEST_P(QorjpInclude, WritesIncludedLines) {
  const TreeCase& c = GetParam();
  for (const auto& [path, content] : c.files) write(path, content);
  Result r = qorjp(dir(), c.args);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(c.out, r.out);
  EXPECT_EQ(c.expected, read(c.output));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, QorjpInclude,
    ::testing::Values(
        TreeCase{"RelativeToIncludingFile",
                 {{"src/a.kvp", "first\n#include b.inc\n#include sub\\c.inc\nlast\n"},
                  {"src/b.inc", "in b\n"},
                  {"src/sub/c.inc", "in c\n#include d.inc\n"},
                  {"src/sub/d.inc", "in d\n"}},
                 {"src/a.kvp"},
                 "src/a",
                 "first\n// INCLUDING: src/b.inc\nin b\n// INCLUDING: src/sub/c.inc\nin c\n"
                 "// INCLUDING: src/sub/d.inc\nin d\nlast\n"},
        TreeCase{"NoDirectoryNoPrefix",
                 {{"a.kvp", "#include b.inc\n#include sub\\c.inc\n"},
                  {"b.inc", "in b\n"},
                  {"sub/c.inc", "in c\n"}},
                 {"a.kvp"},
                 "a",
                 "// INCLUDING: b.inc\nin b\n// INCLUDING: sub/c.inc\nin c\n"},
        TreeCase{"DotDirectory",
                 {{"a.kvp", "#include b.inc\n"}, {"b.inc", "in b\n"}},
                 {"./a.kvp"},
                 "a",
                 "// INCLUDING: ./b.inc\nin b\n"},
        TreeCase{"OperandJoinedWhateverItLooksLike",
                 {{"src/a.kvp", "#include /b.inc extra\n"}, {"src/b.inc", "in b\n"}},
                 {"src/a.kvp"},
                 "src/a",
                 "// INCLUDING: src//b.inc\nin b\n"}),
    caseName<TreeCase>);

INSTANTIATE_TEST_SUITE_P(
    Failures, QorjpInclude,
    ::testing::Values(TreeCase{"MissingFile",
                               {{"a.kvp", "a\n#include src\\nope.inc\nb\n"}},
                               {"a.kvp"},
                               "a",
                               "a\n// INCLUDING: src/nope.inc\nb\n",
                               "Cannot open src/nope.inc\n"},
                      TreeCase{"Directory",
                               {{"a.kvp", "#include sub\nx\n"}, {"sub/keep.txt", ""}},
                               {"a.kvp"},
                               "a",
                               "// INCLUDING: sub\nx\n",
                               "Cannot open sub\n"},
                      TreeCase{"NoOperand",
                               {{"a.kvp", "#include\nx\n"}},
                               {"a.kvp"},
                               "a",
                               "// INCLUDING: \nx\n",
                               "Cannot open \n"},
                      // The output is written to a file of its own until the end, so the target
                      // is still missing while the include looks for it.
                      TreeCase{"OutputNotYetWritten",
                               {{"a.kvp", "x\n#include a\ny\n"}},
                               {"a.kvp"},
                               "a",
                               "x\n// INCLUDING: a\ny\n",
                               "Cannot open a\n"},
                      TreeCase{"OutputNotYetWrittenSpelledOtherwise",
                               {{"src/a.kvp", "#include ../A.java\nz\n"}},
                               {"src/a.kvp", "-o", "A.java"},
                               "A.java",
                               "// INCLUDING: src/../A.java\nz\n",
                               "Cannot open src/../A.java\n"}),
    caseName<TreeCase>);

INSTANTIATE_TEST_SUITE_P(
    State, QorjpInclude,
    ::testing::Values(
        TreeCase{"InFalseBranchOpensNothing",
                 {{"a.kvp", "#ifdef U\n#include missing.inc\n#include b.inc\n#endif\nx\n"},
                  {"b.inc", "in b\n"}},
                 {"a.kvp"},
                 "a",
                 "// DIRECTIVE: #ifdef U\n// DIRECTIVE: #endif\nx\n"},
        TreeCase{"DefinesStayInForce",
                 {{"a.kvp", "#include defs.inc\n$A$\n#ifdef B\nb\n#endif\n"},
                  {"defs.inc", "#define A 1\n#undef B\n"}},
                 {"a.kvp", "-d", "B"},
                 "a",
                 "// INCLUDING: defs.inc\n// DIRECTIVE: #define A 1\n// DIRECTIVE: #undef B\n1\n"
                 "// DIRECTIVE: #ifdef B\n// SKIP-0001: b\n// DIRECTIVE: #endif\n"},
        TreeCase{"IncludedFileEndsInFalseBranch",
                 {{"a.kvp", "#include open.inc\nafter\n"}, {"open.inc", "#ifdef U\nin\n"}},
                 {"a.kvp"},
                 "a",
                 "// INCLUDING: open.inc\n// DIRECTIVE: #ifdef U\n// SKIP-0001: in\nafter\n"},
        TreeCase{"IncludedFileHasItsOwnSkipLevel",
                 {{"a.kvp", "#ifdef U\n#else\n#include b.inc\nx\n#endif\ny\n"},
                  {"b.inc", "#else\nin b\n"}},
                 {"a.kvp"},
                 "a",
                 "// DIRECTIVE: #ifdef U\n// DIRECTIVE: #else\n// INCLUDING: b.inc\n"
                 "// DIRECTIVE: #else\n// SKIP-0001: in b\nx\n// DIRECTIVE: #endif\ny\n"}),
    caseName<TreeCase>);

// A file that includes itself is expanded at depths 0 to 64; the opening at depth 65 is
// refused once, and every level then finishes its own remaining lines.
class QorjpSelfInclude : public e2e::DirParamTest<std::string> {};

TEST_P(QorjpSelfInclude, StopsAfterDepth64) {
  const std::string input = GetParam() + "a.kvp";
  const std::string joined = input;  // the file's own directory joined to "a.kvp"
  write(input, "x\n#include a.kvp\ny\n");
  Result r = qorjp(dir(), {input, "-o", "A.java"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("error: too many includes (recursive inclusion?)\n", r.out);

  const std::string output = read("A.java");
  int comments = 0;
  for (std::size_t p = 0; (p = output.find("// INCLUDING: ", p)) != std::string::npos; ++p) {
    ++comments;
  }
  EXPECT_EQ(65, comments);
  EXPECT_EQ(repeat("x\n// INCLUDING: " + joined + "\n", 65) + repeat("y\n", 65), output);
}

std::string prefixName(const ::testing::TestParamInfo<std::string>& p) {
  return p.param.empty() ? "CurrentDirectory" : "Subdirectory";
}

INSTANTIATE_TEST_SUITE_P(Recursion, QorjpSelfInclude, ::testing::Values("", "src/"), prefixName);

// ---------------------------------------------------------------------------------------------
// Files that are not regular files are never read. Each kind is made as other.kvp in the test's
// directory and named as the input and in an include.

struct NonRegularCase {
  std::string name;
  void (*make)(const fs::path& at);
};

class QorjpNonRegularFile : public e2e::DirParamTest<NonRegularCase> {
 protected:
  // Runs qorjp under a small file size limit: a regression that reads /dev/zero then fails
  // at once instead of filling the disk until the time limit.
  Result runCapped(const Args& args) {
    Args sh = {"-c", "ulimit -f 8192 && exec \"$0\" \"$@\"", QORJP_PATH};
    Result r = e2e::runIn(dir(), "/bin/sh", concat(sh, args), std::chrono::milliseconds(5000));
    EXPECT_FALSE(r.timedOut) << "qorjp waited on other.kvp";
    EXPECT_EQ(0, r.signal) << "qorjp was ended by a signal";
    EXPECT_EQ("", r.err);
    return r;
  }
};

TEST_P(QorjpNonRegularFile, IncludeCannotBeOpened) {
  GetParam().make(at("other.kvp"));
  write("a.kvp", "a\n#include other.kvp\nb\n");
  Result r = runCapped({"a.kvp"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("Cannot open other.kvp\n", r.out);
  EXPECT_EQ("a\n// INCLUDING: other.kvp\nb\n", read("a"));
}

TEST_P(QorjpNonRegularFile, InputCannotBeOpened) {
  GetParam().make(at("other.kvp"));
  Result r = runCapped({"other.kvp", "-o", "out.java"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("Cannot open other.kvp\n", r.out);
  EXPECT_EQ("", read("out.java"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QorjpNonRegularFile,
    ::testing::Values(
        NonRegularCase{"Fifo", [](const fs::path& p) { ASSERT_EQ(0, ::mkfifo(p.c_str(), 0600)); }},
        NonRegularCase{"EndlessDevice",
                       [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        NonRegularCase{"Directory", [](const fs::path& p) { fs::create_directory(p); }}),
    caseName<NonRegularCase>);

// ---------------------------------------------------------------------------------------------
// Targets that are not replaced but written in place, and a symlink target.

struct InPlaceCase {
  std::string name;
  std::string input;
  std::string target;
  std::string out;
};

class QorjpInPlace : public e2e::DirParamTest<InPlaceCase> {};

TEST_P(QorjpInPlace, WritesTheDevice) {
  const InPlaceCase& c = GetParam();
  write("a.kvp", c.input);
  Result r = qorjp(dir(), {"a.kvp", "-o", c.target});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(c.out, r.out);
  EXPECT_EQ(std::vector<std::string>{"a.kvp"}, entries());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, QorjpInPlace,
    ::testing::Values(InPlaceCase{"DevNull", "x\n", "/dev/null", ""},
                      InPlaceCase{"DevStdout", "x\n", "/dev/stdout", "x\n"},
                      // The target is the pipe that the run writes to: it is not a regular file,
                      // so it is never read. The message comes first, the output at the end.
                      InPlaceCase{"DevStdoutIncluded", "x\n#include /dev/stdout\ny\n",
                                  "/dev/stdout",
                                  "Cannot open /dev/stdout\nx\n// INCLUDING: /dev/stdout\ny\n"}),
    caseName<InPlaceCase>);

TEST_F(QorjpRun, SymlinkTargetReplacesTheFileItNames) {
  write("a.kvp", "new\n");
  write("real/A.java", "old\n");
  fs::create_symlink("real/A.java", at("A.java"));
  Result r = qorjp(dir(), {"a.kvp", "-o", "A.java"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_TRUE(fs::is_symlink(at("A.java")));
  EXPECT_EQ("new\n", read("real/A.java"));
  EXPECT_EQ((std::vector<std::string>{"A.java", "a.kvp", "real"}), entries());
  EXPECT_EQ(1, std::distance(fs::directory_iterator(at("real")), fs::directory_iterator()));
}

// ---------------------------------------------------------------------------------------------
// Interrupted runs. qorjp is started with its standard output into a pipe that the test does
// not read: an input with enough messages fills it, and qorjp then waits in the middle of its
// run, output file open, until the test sends the signal. Its first message shows that the run
// has begun.

class QorjpStarted {
 public:
  QorjpStarted(const fs::path& dir, const Args& args) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      if (::chdir(dir.c_str()) != 0) ::_exit(127);
      std::vector<char*> argv{const_cast<char*>(QORJP_PATH)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(QORJP_PATH, argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    out_ = out[0];
  }
  ~QorjpStarted() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  QorjpStarted(const QorjpStarted&) = delete;
  QorjpStarted& operator=(const QorjpStarted&) = delete;

  // Whether something arrived on its standard output within `ms` milliseconds.
  bool printedWithin(int ms) const {
    pollfd p{out_, POLLIN, 0};
    return pid_ > 0 && ::poll(&p, 1, ms) == 1;
  }
  // Sends `sig` and waits for the end; returns the wait status.
  int stop(int sig) {
    ::kill(pid_, sig);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

class QorjpInterrupted : public e2e::DirParamTest<int> {};

TEST_P(QorjpInterrupted, LeavesTheOldOutputAndNoOtherFile) {
  write("A.java", "old\n");
  write("a.kvp", repeat("text\n#include missing.kvh\n", 20000));
  const std::vector<std::string> before = entries();
  QorjpStarted run(dir(), {"a.kvp", "-o", "A.java"});
  ASSERT_TRUE(run.printedWithin(10000));
  const int status = run.stop(GetParam());
  ASSERT_TRUE(WIFSIGNALED(status)) << "qorjp ended by itself, status " << status;
  EXPECT_EQ(GetParam(), WTERMSIG(status));
  EXPECT_EQ("old\n", read("A.java"));
  EXPECT_EQ(before, entries());
}

std::string signalName(const ::testing::TestParamInfo<int>& info) {
  return e2e::testName(::strsignal(info.param));
}

INSTANTIATE_TEST_SUITE_P(Signals, QorjpInterrupted, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         signalName);

// A message reaches a pipe when it is printed, not when the run ends: here the run cannot end,
// as its output goes to a FIFO that fills and is not read.
TEST_F(QorjpRun, MessagesReachAPipeAsTheyArePrinted) {
  ASSERT_EQ(0, ::mkfifo(at("out.fifo").c_str(), 0600));
  const int reader = ::open(at("out.fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  write("a.kvp", "#include missing.kvh\n" + repeat(std::string(100, 'x') + "\n", 10000));
  QorjpStarted run(dir(), {"a.kvp", "-o", "out.fifo"});
  EXPECT_TRUE(run.printedWithin(10000));
  run.stop(SIGKILL);
  ::close(reader);
}

// ---------------------------------------------------------------------------------------------
// The warning for a substitution cut off at the bound: once per line, with file and line.

TEST_F(QorjpRun, CutOffSubstitutionWarnsOncePerLine) {
  write("a.kvp", "#define Q Q$$Q\n$$Q$ $$Q$\nfine\n$$Q$\n");
  Result r = qorjp(dir(), {"a.kvp", "-o", "/dev/null"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(
      "warning: substitution stopped at the limit in a.kvp, line 2\n"
      "warning: substitution stopped at the limit in a.kvp, line 4\n",
      r.out);
}

}  // namespace
