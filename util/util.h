// What every module of the three programs needs from the platform and nothing else: owners of
// file descriptors, stdio streams and directory listings, whole-file reads, reads and writes
// that ride out interrupted system calls, the one-line message, and the white-space test.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace util {

// Owns an open file descriptor and closes it when destroyed; -1 means none. Move-only.
class Fd {
 public:
  explicit Fd(int fd = -1) noexcept : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { close(); }

  // The descriptor, still owned (-1 when there is none).
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor now. Returns false when there was none or close reported an error
  // (written data that could not reach the file shows here on some file systems).
  bool close() noexcept;

 private:
  int fd_;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
// Owns a stdio stream and closes it when destroyed.
using File = std::unique_ptr<std::FILE, FileCloser>;

// Closes a stream that was written to. Returns false when it was null or its buffered bytes could
// not reach the file (a full disk often shows only here).
bool closeWritten(File& file);

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
// Owns an open directory listing and closes it when destroyed.
using Dir = std::unique_ptr<DIR, DirCloser>;

// read(2) that is tried again when a signal interrupts it: the count read (0 at the end), or -1.
ssize_t readSome(int fd, void* buffer, std::size_t size);

// Writes all `size` bytes to `fd`, going on after short and interrupted writes. Returns false
// when a write fails or writes nothing (the bytes before it may have been written).
bool writeAll(int fd, const void* data, std::size_t size);

// Opens `path` for reading only when it is a regular file (after symlinks). Never waits: a FIFO
// or a device is not read from, and neither is a directory. Returns no descriptor when the file
// cannot be opened or is not a regular file (errno is then EINVAL).
Fd openRegular(const std::string& path);

// Reads from `fd` onto the end of `bytes` until `bytes` holds `size` bytes or the file ends.
// Returns false when a read fails (what was read stays in `bytes`).
bool readUpTo(int fd, std::size_t size, std::string& bytes);

// The file that `path` ends at, with every symlink followed and made absolute; "" when there is
// none.
std::string realPath(const std::string& path);

// Where /bin/sh finds the program `word` (a word without '/'): the first executable regular file
// of that name in the directories of `pathVariable`, a PATH value (an empty entry is the working
// directory; no value at all is the shell's default). Nothing when there is none.
std::optional<std::string> findOnPath(const std::string& word, const char* pathVariable);

// The whole content of the regular file at `path`, or nothing when it cannot be opened or read
// or is not a regular file (a directory, a FIFO, a device).
std::optional<std::string> readFile(const std::string& path);

// An output file that is written whole or not at all. A target that is a regular file, or does
// not exist yet, is written through a new temporary file in the same directory, which replaces
// it by a rename only on commit, so that a failure or an interruption leaves what was there
// before. A target that is a symlink is followed: the file it names is replaced, the link stays.
// A target that exists and is not a regular file (/dev/stdout, /dev/null, a FIFO) is opened and
// written in place. While it is open, the temporary file is removed if the process is ended by
// one of the signals that removeTemporariesOnSignals handles.
class OutputFile {
 public:
  // Opens the temporary file (or the target in place); check isOpen() for the result.
  explicit OutputFile(const std::string& target);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary file unless commit replaced the target with it.
  ~OutputFile();

  bool isOpen() const { return fd_ >= 0; }
  // The descriptor to write to, while open.
  int fd() const { return fd_; }
  // Whether the target is written in place (it is not a regular file).
  bool inPlace() const { return temporary_.empty() && fd_ >= 0; }
  // Writes all of `data`. Returns false (and every later write and commit fails) when a write
  // fails.
  bool write(std::string_view data);
  // Closes the file and renames the temporary file over the target. Returns false, with the
  // temporary file removed and the target as it was, when a write, the close or the rename
  // failed or the file was not open.
  bool commit();
  // Closes the file and removes the temporary file: the target stays as it was.
  void discard();

 private:
  std::string target_;     // the file that commit replaces (symlinks followed)
  std::string temporary_;  // empty when writing in place
  int fd_ = -1;
  bool failed_ = false;
};

// Lets SIGINT, SIGTERM, SIGHUP and SIGQUIT remove the temporary files of every open OutputFile
// before they end the process as they would have without it (the default action). Call it once,
// early in main, after any library that installs handlers of its own has started.
void removeTemporariesOnSignals();

// Prints `line` and a line feed on standard output: every message of the three programs is one
// such line. The bytes are written as they are.
void say(std::string_view line);

// Prints `format` on standard output with `arg` for its one "%s": the shape of most messages,
// whose texts are kept whole, line feed included, where they are used. `arg` ends at its first
// NUL byte, as it always has in these messages.
void say(const char* format, const std::string& arg);

// Whether `c` is white space for every tokenizer here: space, tab, line feed, vertical tab, form
// feed or carriage return, and no other byte.
inline bool isWhite(char c) {
  // One comparison and one bit test: the preprocessor asks this of every byte it reads.
  constexpr unsigned long long WHITE =
      1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\v' | 1ull << '\f' | 1ull << '\r';
  const auto u = static_cast<unsigned char>(c);
  return u <= ' ' && (WHITE >> u & 1) != 0;
}

}  // namespace util
