// SHA-256, for keys and checksums that must change whenever the bytes they stand for change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

// A running SHA-256 digest: feed bytes with update, in as many pieces as convenient, then take
// the digest once with finish (the object is spent afterwards).
class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  // Adds `bytes` to the message.
  void update(std::string_view bytes);
  // The digest of every byte given to update.
  Digest finish();

 private:
  void block(const std::uint8_t* p);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> buffer_ = {};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;  // bytes given so far
};

// `digest` as 64 lowercase hexadecimal digits.
std::string toHex(const Sha256::Digest& digest);

// The hexadecimal SHA-256 digest of `bytes`.
std::string sha256Hex(std::string_view bytes);

}  // namespace util
