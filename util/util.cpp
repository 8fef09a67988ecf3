#include "util/util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace util {

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

bool Fd::close() noexcept {
  if (fd_ < 0) return false;
  // The descriptor is gone after close whatever it reports, EINTR included: never close twice.
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  return closed;
}

bool closeWritten(File& file) { return file && std::fclose(file.release()) == 0; }

ssize_t readSome(int fd, void* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

bool writeAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::string> readFile(const std::string& path) {
  const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return std::nullopt;
  std::string text;
  std::string block(std::size_t{1} << 16, '\0');
  for (;;) {
    const ssize_t n = readSome(fd.get(), block.data(), block.size());
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(block, 0, static_cast<std::size_t>(n));
  }
}

void say(std::string_view line) {
  if (!line.empty()) std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

void say(const char* format, const std::string& arg) { std::printf(format, arg.c_str()); }

}  // namespace util
