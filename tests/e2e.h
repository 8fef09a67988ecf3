// End-to-end test helpers: a fresh temporary directory per test, files written inline, and the
// built programs run in it with their standard output, standard error and exit status captured.
//
// A test derives from `e2e::DirTest` (or `e2e::DirParamTest<Case>` for a table of cases), writes
// its input files with `write`, runs a program with `runIn(dir(), ...)` and checks the result
// and the files it left. The directory is removed when the test passes and kept, with its path
// printed, when it fails.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

// What one run of a program left behind.
struct Result {
  int status = -1;        // exit status, or -1 when the program did not exit normally
  int signal = 0;         // the signal that ended it, or 0
  bool timedOut = false;  // killed because it ran longer than its time limit
  std::string out;        // everything written to standard output
  std::string err;        // everything written to standard error (or why it could not start)
};

// How long a run may take before it is killed and reported as timed out.
inline constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{60000};

// Environment variables to set for a run, by name; the rest of the test's own environment is
// passed on unchanged.
using Env = std::map<std::string, std::string>;

// Runs `program` with `args` (the words after the program name, passed as they are, no shell)
// in the working directory `cwd`, with standard input from /dev/null and the test's environment
// changed by `env` (and KVMAKE_TOOLS_IDLE=0 unless `env` sets it: a Java tool host that kvmake
// starts ends with kvmake's run), and waits for it to end or for `timeout` to pass (then it is
// killed). Never throws for a failing program: a program that cannot be started gives status -1 and
// the reason in `err`.
Result runIn(const std::filesystem::path& cwd, const std::string& program,
             const std::vector<std::string>& args,
             std::chrono::milliseconds timeout = DEFAULT_TIMEOUT, const Env& env = {});

// Writes `content` to `path` byte for byte, creating missing parent directories and replacing
// an existing file. Fails the current test when the file cannot be written.
void writeFile(const std::filesystem::path& path, const std::string& content);

// The whole content of the file at `path`; "" (and a test failure) when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// A fresh directory under the system temporary directory, created on construction. The owner
// decides at the end whether it is removed (`remove`) or kept (`keep`, which prints its path).
class TempDir {
 public:
  // Creates the directory; `label` (any text) becomes part of its name for recognition.
  explicit TempDir(const std::string& label);
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Removes the directory unless `keep` was called.
  ~TempDir();

  // The directory's absolute path.
  const std::filesystem::path& path() const { return path_; }
  // Leaves the directory in place after destruction and prints where it is.
  void keep();

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

// The name of the running test, as "Suite.Test".
std::string currentTestName();

// A fresh directory named after the running test, removed with its owner: for fixtures that
// derive from another fixture and so cannot be a DirTest.
class TestDir : public TempDir {
 public:
  TestDir() : TempDir(currentTestName()) {}
};

// A test with its own temporary directory, kept when the test fails.
class DirTest : public ::testing::Test {
 protected:
  // Creates the directory, named after the running test.
  void SetUp() override;
  // Removes the directory, or keeps it and prints its path when the test has failed.
  void TearDown() override;

  // The test's directory (absolute).
  const std::filesystem::path& dir() const { return tmp_->path(); }
  // `rel` taken relative to dir().
  std::filesystem::path at(const std::filesystem::path& rel) const { return dir() / rel; }
  // writeFile / readFile relative to dir().
  void write(const std::filesystem::path& rel, const std::string& content) const {
    writeFile(at(rel), content);
  }
  std::string read(const std::filesystem::path& rel) const { return readFile(at(rel)); }
  // Whether anything (a file, a directory or a link, even a dangling one) exists at `rel`.
  bool exists(const std::filesystem::path& rel) const;
  // The names of the entries of dir() (not recursive), sorted.
  std::vector<std::string> entries() const;

 private:
  std::unique_ptr<TempDir> tmp_;
};

// DirTest for a table of cases of type `Case` (TEST_P / INSTANTIATE_TEST_SUITE_P).
template <class Case>
class DirParamTest : public DirTest, public ::testing::WithParamInterface<Case> {};

// The name of a table case (its `name` member), for INSTANTIATE_TEST_SUITE_P.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// Table cases print as their names, in failure messages and in the test list. A test file brings
// this into its own namespace with `using e2e::PrintTo;`, where GoogleTest looks for it.
template <class Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A test name made of `text`: every byte that is not a letter or digit becomes '_'.
std::string testName(const std::string& text);

}  // namespace e2e
