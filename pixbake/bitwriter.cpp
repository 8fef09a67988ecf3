#include "pixbake/bitwriter.h"

#include "util/util.h"

#include <cstdio>

namespace pixbake {

namespace {

// Stream bits not yet in whole bytes: fewer than 8 between calls, so dataBytes() is always
// complete and a field of up to 32 bits fits beside them.
std::vector<std::uint8_t> data;
std::uint64_t pending = 0;
int pendingBits = 0;

void appendBits(std::uint32_t value, int count) {
  pending |= static_cast<std::uint64_t>(value) << pendingBits;
  pendingBits += count;
  while (pendingBits >= 8) {
    data.push_back(static_cast<std::uint8_t>(pending));
    pending >>= 8;
    pendingBits -= 8;
  }
}

}  // namespace

int bitsFor(int n) {
  for (int b = 1; b <= 30; ++b) {
    if ((1 << b) >= n) return b;
  }
  return -1;
}

void putBit(int b) { appendBits(b != 0 ? 1 : 0, 1); }

void putByte() {
  data.push_back(static_cast<std::uint8_t>(pending));
  pending = 0;
  pendingBits = 0;
}

void putNumber(int bits, int n) {
  if (bits <= 0) return;
  // Shifting n right one bit per written bit leaves, after its own 32 bits, copies of its sign
  // bit; write the value and then that sign in pieces of at most 32 bits.
  const auto value = static_cast<std::uint32_t>(n);
  const int first = bits < 32 ? bits : 32;
  appendBits(first == 32 ? value : value & ((std::uint32_t{1} << first) - 1), first);
  const std::uint32_t sign = n < 0 ? ~std::uint32_t{0} : 0;
  for (int left = bits - first; left > 0; left -= 32) {
    const int count = left < 32 ? left : 32;
    appendBits(count == 32 ? sign : sign & ((std::uint32_t{1} << count) - 1), count);
  }
}

void putBits(const std::uint8_t* bytes, std::size_t count) {
  const std::size_t whole = count / 8;
  if (pendingBits == 0) {
    data.insert(data.end(), bytes, bytes + whole);
  } else {
    // Every byte straddles the pending bits: shift it in and take out the completed byte.
    const std::size_t old = data.size();
    data.resize(old + whole);
    std::uint8_t* out = data.data() + old;
    for (std::size_t i = 0; i < whole; ++i) {
      pending |= static_cast<std::uint64_t>(bytes[i]) << pendingBits;
      out[i] = static_cast<std::uint8_t>(pending);
      pending >>= 8;
    }
  }
  const int rest = static_cast<int>(count % 8);
  if (rest > 0) appendBits(bytes[whole] & ((1u << rest) - 1), rest);
}

bool save(const std::string& path) {
  if (pendingBits != 0) putByte();
  util::File f(std::fopen(path.c_str(), "wb"));
  bool ok = f && (data.empty() || std::fwrite(data.data(), 1, data.size(), f.get()) == data.size());
  // A full disk may only show when the buffered rest is written out.
  ok = util::closeWritten(f) && ok;
  resetBitWriter();
  return ok;
}

const std::vector<std::uint8_t>& dataBytes() { return data; }

int dataSize() { return static_cast<int>(data.size()); }

void resetBitWriter() {
  std::vector<std::uint8_t>().swap(data);
  pending = 0;
  pendingBits = 0;
}

}  // namespace pixbake
