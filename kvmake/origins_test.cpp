#include "kvmake/origins.h"

#include "tests/e2e.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kvmake {
namespace {

namespace fs = std::filesystem;

// A project directory as kvmake leaves it after staging: a plain copy, a preprocessed file with
// an include in the middle, and one whose line map is missing.
class SourceOriginsTest : public e2e::DirTest {
 protected:
  void SetUp() override {
    DirTest::SetUp();
    before_ = fs::current_path();
    fs::current_path(dir());
    // Game.java lines 1-3 come from the .kvp, 4-6 from the include (its directive is line 3),
    // and from 7 on the .kvp goes on at its line 4.
    write("kvbuild/lines/1",
          "1 1 src/com/ex/Game.java.kvp\n4 1 src/inc/Common.inc\n"
          "7 4 src/com/ex/Game.java.kvp\n");
    origins_.copied("kvbuild/src/com/ex/Helper.java", "src/com/ex/Helper.java");
    origins_.preprocessed("kvbuild/src/com/ex/Game.java", "src/com/ex/Game.java.kvp",
                          "kvbuild/lines/1");
    origins_.preprocessed("kvbuild/src/Lost.java", "src/Lost.java.kvp", "kvbuild/lines/9");
    origins_.copied("kvbuild/src/two words.java", "other src/two words.java");
  }
  void TearDown() override {
    fs::current_path(before_);
    DirTest::TearDown();
  }

  fs::path before_;
  SourceOrigins origins_;
};

TEST_F(SourceOriginsTest, MessagesNameTheUsersFilesAndLines) {
  const std::string cwd = dir().string();
  struct Case {
    std::string compiler;  // a line as the compiler prints it
    std::string user;      // as the user sees it
  };
  const Case cases[] = {
      // javac, and ecj with -Xemacs
      {"kvbuild/src/com/ex/Helper.java:3: error: incompatible types",
       "src/com/ex/Helper.java:3: error: incompatible types"},
      {"kvbuild/src/com/ex/Game.java:2: warning: [deprecation] x",
       "src/com/ex/Game.java.kvp:2: warning: [deprecation] x"},
      {"kvbuild/src/com/ex/Game.java:5: error: cannot find symbol",
       "src/inc/Common.inc:2: error: cannot find symbol"},
      {"kvbuild/src/com/ex/Game.java:9: error: ';' expected",
       "src/com/ex/Game.java.kvp:6: error: ';' expected"},
      {"kvbuild/src/two words.java:1: error: x", "other src/two words.java:1: error: x"},
      {"Note: kvbuild/src/com/ex/Game.java uses or overrides a deprecated API.",
       "Note: src/com/ex/Game.java.kvp uses or overrides a deprecated API."},
      // ecj names files by their absolute path, and so does the rewritten header
      {"1. ERROR in " + cwd + "/kvbuild/src/com/ex/Game.java (at line 5)",
       "1. ERROR in " + cwd + "/src/inc/Common.inc (at line 2)"},
      {"12. WARNING in " + cwd + "/kvbuild/src/com/ex/Helper.java (at line 40)",
       "12. WARNING in " + cwd + "/src/com/ex/Helper.java (at line 40)"},
      {"3. ERROR in kvbuild/src/com/ex/Game.java (at line 7)",
       "3. ERROR in src/com/ex/Game.java.kvp (at line 4)"},
      // a missing map leaves the line as it is, in the .kvp file
      {"kvbuild/src/Lost.java:12: error: x", "src/Lost.java.kvp:12: error: x"},
      // untouched: excerpts, summaries, files that were not staged, other places
      {"\tkvbuild/src/com/ex/Helper.java:3: x", "\tkvbuild/src/com/ex/Helper.java:3: x"},
      {"    String s = \"kvbuild/src/com/ex/Helper.java:3:\";",
       "    String s = \"kvbuild/src/com/ex/Helper.java:3:\";"},
      {"kvbuild/src/Other.java:3: error: x", "kvbuild/src/Other.java:3: error: x"},
      {"/elsewhere/kvbuild/src/com/ex/Helper.java:3: error: x",
       "/elsewhere/kvbuild/src/com/ex/Helper.java:3: error: x"},
      {"2 errors", "2 errors"},
      {"1 problem (1 error)", "1 problem (1 error)"},
      {"----------", "----------"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.user, origins_.rewrite(c.compiler)) << c.compiler;
}

// A map that is cut off or not one at all is not trusted: lines fall back to the .kvp's own.
TEST_F(SourceOriginsTest, ADamagedMapIsNotTrusted) {
  const std::string maps[] = {
      "1 1 src/A.java.kvp\n4 1 src/inc/Common.inc",  // no line feed at the end
      "1 1 src/A.java.kvp\nfour 1 src/inc/Common.inc\n",
      "4 1 src/inc/Common.inc\n1 1 src/A.java.kvp\n",  // out of order
  };
  int n = 0;
  for (const std::string& map : maps) {
    const std::string path = "kvbuild/lines/d" + std::to_string(++n);
    write(path, map);
    origins_.preprocessed("kvbuild/src/A.java", "src/A.java.kvp", path);
    EXPECT_EQ((SourcePlace{"src/A.java.kvp", 5}), origins_.find("kvbuild/src/A.java", 5)) << n;
  }
}

TEST_F(SourceOriginsTest, EscapedPathsInTheMap) {
  write("kvbuild/lines/e", "1 3 src/a\\\\b\\nc.inc\n");
  origins_.preprocessed("kvbuild/src/E.java", "src/E.java.kvp", "kvbuild/lines/e");
  EXPECT_EQ((SourcePlace{"src/a\\b\nc.inc", 4}), origins_.find("kvbuild/src/E.java", 2));
  EXPECT_FALSE(origins_.find("kvbuild/src/F.java", 2));
}

}  // namespace
}  // namespace kvmake
