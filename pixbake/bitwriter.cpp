#include "pixbake/bitwriter.h"

#include "util/util.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>

namespace pixbake {

int bitsFor(int n) {
  for (int b = 1; b <= 30; ++b) {
    if ((1 << b) >= n) return b;
  }
  return -1;
}

void BitWriter::reserve(std::size_t bits) {
  const std::size_t need =
      size_ + (static_cast<std::size_t>(pendingBits_) + bits) / 8 + STORE_BYTES;
  if (need <= capacity_) return;
  // Doubling keeps a run of many records from moving the stream once per record; realloc can
  // often extend it in place or remap it, where new memory and a copy would hold it twice.
  const std::size_t capacity = std::max(need, 2 * capacity_);
  void* grown = std::realloc(buf_.get(), capacity);
  if (grown == nullptr) throw std::bad_alloc();
  static_cast<void>(buf_.release());
  buf_.reset(static_cast<std::uint8_t*>(grown));
  capacity_ = capacity;
}

void BitWriter::putBit(int b) {
  reserve(1);
  put(b != 0 ? 1 : 0, 1);
}

void BitWriter::putByte() {
  reserve(8);
  buf_.get()[size_++] = static_cast<std::uint8_t>(pending_);
  pending_ = 0;
  pendingBits_ = 0;
}

void BitWriter::putNumber(int bits, int n) {
  if (bits <= 0) return;
  reserve(static_cast<std::size_t>(bits));
  // Shifting n right one bit per written bit leaves, after its own 32 bits, copies of its sign
  // bit; write the value and then that sign in pieces of at most 32 bits.
  const int first = std::min(bits, 32);
  put(static_cast<std::uint32_t>(n), first);
  const std::uint32_t sign = n < 0 ? ~std::uint32_t{0} : 0;
  for (int left = bits - first; left > 0; left -= 32) put(sign, std::min(left, 32));
}

bool BitWriter::save(const std::string& path) {
  if (pendingBits_ != 0) putByte();
  // Through a temporary file, so that a failure leaves the old file whole.
  util::OutputFile f(path);
  const bool ok =
      f.write(std::string_view(reinterpret_cast<const char*>(buf_.get()), size_)) && f.commit();
  buf_.reset();
  capacity_ = 0;
  size_ = 0;
  return ok;
}

}  // namespace pixbake
