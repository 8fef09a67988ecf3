// The bit writer: the data stream of one run, all sprite records one after the other, fields
// written least significant bit first, stream bit k being bit (k mod 8) of byte (k div 8).
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>

namespace pixbake {

// Where save writes the stream unless told otherwise, relative to the working directory.
inline constexpr const char* DATA_PATH = "data";

// The smallest b in 1..30 with 2^b >= n, or -1 when n > 2^30.
int bitsFor(int n);

// A growing byte stream and the fewer than 8 bits of its byte being filled. Whole bytes are in
// dataBytes() as soon as they are complete. Starts empty; not copyable.
class BitWriter {
 public:
  // An empty stream, with no room made yet.
  BitWriter() = default;
  BitWriter(const BitWriter&) = delete;
  BitWriter& operator=(const BitWriter&) = delete;

  // Makes room for `bits` more bits written with put and putFields, which never grow the stream
  // themselves. Throws std::bad_alloc when memory runs out.
  void reserve(std::size_t bits);

  // Writes the lowest `count` bits of `value` (count 0 to 32), least significant first, into
  // room made by reserve.
  void put(std::uint32_t value, int count) {
    std::uint8_t* const to = buf_.get();
    add(to, size_, pending_, pendingBits_, value & lowBits(count), count);
    // Every store so far lay below what settle is about to store: this holds them all.
    assert(size_ + STORE_BYTES <= capacity_ && "put without room made by reserve");
    settle(to, size_, pending_, pendingBits_);
  }

  // Writes field(0) to field(count - 1), the lowest `bits` bits of each (bits 0 to 32), as
  // count calls of put would, into room made by reserve.
  template <class Field>
  void putFields(int count, int bits, Field field) {
    // The writer's state in locals for the loop: stores into the buffer may alias the members,
    // which would then go through memory on every field instead of staying in registers.
    std::uint8_t* const to = buf_.get();
    std::size_t size = size_;
    std::uint64_t pending = pending_;
    int pendingBits = pendingBits_;
    const std::uint64_t mask = lowBits(bits);
    for (int i = 0; i < count; ++i) {
      add(to, size, pending, pendingBits, static_cast<std::uint64_t>(field(i)) & mask, bits);
    }
    assert(size + STORE_BYTES <= capacity_ && "putFields without room made by reserve");
    settle(to, size, pending, pendingBits);
    size_ = size;
    pending_ = pending;
    pendingBits_ = pendingBits;
  }

  // Places one bit, set when `b` is non-zero; the eighth completes a byte.
  void putBit(int b);

  // Appends the byte being filled (zero bits where none were placed) and starts a new one. Always
  // appends, also when no bit is pending.
  void putByte();

  // Writes the lowest `bits` bits of `n`, least significant first: beyond 32 bits, copies of the
  // sign bit of `n`. Nothing for bits <= 0.
  void putNumber(int bits, int n);

  // Flushes a partial byte and writes the whole stream to `path`, replacing the file only once it
  // is complete, then empties the stream. Returns false, leaving the old file, when the file
  // cannot be written.
  bool save(const std::string& path = DATA_PATH);

  // Drops the bytes from `size` on (a byte count at most dataSize(), taken where no bit was
  // pending, as at the start of a record): takes back a record that is not to be kept.
  void truncate(int size) {
    assert(pendingBits_ == 0 && size >= 0 && static_cast<std::size_t>(size) <= size_);
    size_ = static_cast<std::size_t>(size);
  }

  // The completed bytes of the stream, valid until the next write or save, and their count.
  std::span<const std::uint8_t> dataBytes() const { return {buf_.get(), size_}; }
  int dataSize() const { return static_cast<int>(size_); }

 private:
  // settle stores the 8 bytes from the one being filled on, which is cheaper than storing just
  // the complete ones; the room after the stream always holds them.
  static constexpr std::size_t STORE_BYTES = 8;

  static std::uint64_t lowBits(int count) { return (std::uint64_t{1} << count) - 1; }

  // The packer of the stream, in two steps. add puts `count` bits of `value` (no bits above them
  // set) above the pending ones and moves 4 bytes to the buffer once 32 bits are complete, so
  // that fewer than 32 stay pending; settle moves the whole bytes among them, so that fewer than
  // 8 stay. A run of fields settles once, at its end.
  static void add(std::uint8_t* to, std::size_t& size, std::uint64_t& pending, int& pendingBits,
                  std::uint64_t value, int count) {
    pending |= value << pendingBits;
    pendingBits += count;
    if (pendingBits >= 32) {
      store(to + size, pending, 4);
      size += 4;
      pending >>= 32;
      pendingBits -= 32;
    }
  }

  static void settle(std::uint8_t* to, std::size_t& size, std::uint64_t& pending,
                     int& pendingBits) {
    store(to + size, pending, STORE_BYTES);
    size += static_cast<std::size_t>(pendingBits >> 3);
    pending >>= pendingBits & ~7;
    pendingBits &= 7;
  }

  // The lowest `bytes` bytes of `v`, lowest first, whatever the machine's byte order.
  static void store(std::uint8_t* to, std::uint64_t v, std::size_t bytes) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(to, &v, bytes);
    } else {
      for (std::size_t i = 0; i < bytes; ++i) to[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
  }

  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t, Free> buf_;  // size_ bytes of the stream, then room (malloc'd)
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::uint64_t pending_ = 0;  // the byte being filled: pendingBits_ bits, none above them
  int pendingBits_ = 0;
};

}  // namespace pixbake
