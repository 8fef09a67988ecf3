// The output stream of the preprocessor: a large buffer in front of a file descriptor, or an
// in-memory text for tests and the fuzzer. Lines are collected here and reach the file in big
// writes, which is what keeps a run close to the speed of copying the file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace qorjp {

class Output {
 public:
  // Writes to the open descriptor `fd`; the Output does not close it.
  explicit Output(int fd);
  // Collects everything in memory (see text()). A line that would take it past `limit` bytes is
  // dropped and the Output reports failure, which ends processing as a full disk would.
  struct InMemory {
    std::size_t limit = static_cast<std::size_t>(-1);
  };
  explicit Output(InMemory memory);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Appends `data` followed by a line feed.
  void line(std::string_view data);
  // Appends `prefix`, `data` and a line feed: the comment forms of the output.
  void line(std::string_view prefix, std::string_view data);

  // Counts the lines of the text from here on as a Java compiler does (see javaLines). Off until
  // called: only a run that writes a line map needs the numbers.
  void countLines() { counting_ = true; }
  // The lines written since countLines as a Java compiler numbers them: a line feed, a carriage
  // return, or a carriage return followed by a line feed each end one. Every call of line() ends
  // one; a line feed or carriage return inside its text (a substituted value may hold one) ends
  // more.
  std::size_t javaLines() const { return lines_; }

  // Sends buffered bytes to the descriptor. Returns false once any write has failed.
  bool flush();
  // True once a write failed or the in-memory limit was passed; later lines are dropped.
  bool failed() const { return failed_; }
  // The collected text of an in-memory Output.
  const std::string& text() const { return mem_; }

 private:
  void drain();
  void put(std::string_view a, std::string_view b);
  void writeAll(const char* p, std::size_t n);

  int fd_ = -1;
  bool failed_ = false;
  std::size_t limit_ = 0;
  std::unique_ptr<char[]> buf_;  // pending bytes for fd_
  std::size_t used_ = 0;
  std::string mem_;  // in-memory text
  bool counting_ = false;
  std::size_t lines_ = 0;  // Java lines written while counting_
};

}  // namespace qorjp
