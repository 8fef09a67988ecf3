#include "qorjp/output.h"

#include <cerrno>
#include <unistd.h>

namespace {
// Bytes gathered before they go to the file in one write.
constexpr std::size_t FLUSH_AT = std::size_t{1} << 18;
}  // namespace

Output::Output(int fd) : fd_(fd) { buf_.reserve(FLUSH_AT * 2); }

Output::Output(InMemory memory) : limit_(memory.limit) {}

Output::~Output() { flush(); }

void Output::line(std::string_view data) { line({}, data); }

void Output::line(std::string_view prefix, std::string_view data) {
  if (failed_) return;
  std::string& to = fd_ < 0 ? mem_ : buf_;
  if (fd_ < 0 && prefix.size() + data.size() + 1 > limit_ - mem_.size()) {
    failed_ = true;
    return;
  }
  to.append(prefix).append(data).push_back('\n');
  if (fd_ >= 0 && buf_.size() >= FLUSH_AT) drain();
}

void Output::drain() {
  std::size_t done = 0;
  while (done < buf_.size()) {
    ssize_t n = ::write(fd_, buf_.data() + done, buf_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  buf_.clear();
}

bool Output::flush() {
  if (fd_ >= 0 && !failed_ && !buf_.empty()) drain();
  return !failed_;
}
