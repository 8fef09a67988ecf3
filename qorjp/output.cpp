#include "qorjp/output.h"

#include "util/util.h"

#include <cstring>

namespace qorjp {
namespace {
// Bytes gathered before they go to the file in one write.
constexpr std::size_t CAPACITY = std::size_t{1} << 18;

// The line ends in `text` as a Java compiler finds them, where `next` is the byte after it: a
// carriage return directly before a line feed ends no line of its own.
std::size_t lineEnds(std::string_view text, char next) {
  if (text.empty()) return 0;
  const char* const end = text.data() + text.size();
  auto find = [end](const char* from, char c) {
    return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
  };
  std::size_t n = 0;
  for (const char* p = find(text.data(), '\n'); p; p = find(p + 1, '\n')) ++n;
  // Most lines hold no carriage return: one search settles those.
  for (const char* p = find(text.data(), '\r'); p; p = find(p + 1, '\r')) {
    if ((p + 1 == end ? next : p[1]) != '\n') ++n;
  }
  return n;
}
}  // namespace

Output::Output(int fd) : fd_(fd), buf_(new char[CAPACITY]) {}

Output::Output(InMemory memory) : limit_(memory.limit) {}

Output::~Output() { flush(); }

void Output::line(std::string_view data) { put({}, data); }

void Output::line(std::string_view prefix, std::string_view data) { put(prefix, data); }

void Output::put(std::string_view a, std::string_view b) {
  if (failed_) return;
  if (counting_) lines_ += lineEnds(a, b.empty() ? '\n' : b.front()) + lineEnds(b, '\n') + 1;
  const std::size_t n = a.size() + b.size() + 1;
  if (fd_ < 0) {
    if (n > limit_ - mem_.size()) {
      failed_ = true;
      return;
    }
    mem_.append(a).append(b).push_back('\n');
    return;
  }
  if (n > CAPACITY - used_) {
    drain();
    if (n > CAPACITY) {
      // A line longer than the whole buffer (a grown substitution) goes out on its own.
      writeAll(a.data(), a.size());
      writeAll(b.data(), b.size());
      writeAll("\n", 1);
      return;
    }
  }
  // An empty view may carry no pointer at all, which memcpy must not be given even for 0 bytes.
  char* to = buf_.get() + used_;
  if (!a.empty()) std::memcpy(to, a.data(), a.size());
  if (!b.empty()) std::memcpy(to + a.size(), b.data(), b.size());
  to[n - 1] = '\n';
  used_ += n;
}

void Output::writeAll(const char* p, std::size_t n) {
  if (!failed_ && !util::writeAll(fd_, p, n)) failed_ = true;
}

void Output::drain() {
  writeAll(buf_.get(), used_);
  used_ = 0;
}

bool Output::flush() {
  if (fd_ >= 0 && used_ > 0) drain();
  return !failed_;
}

}  // namespace qorjp
