#include "kvmake/jarfile.h"

#include "util/util.h"

#include <cstddef>

namespace kvmake {
namespace {

constexpr std::uint32_t END_SIGNATURE = 0x06054b50;
constexpr std::uint32_t ENTRY_SIGNATURE = 0x02014b50;
constexpr std::size_t END_SIZE = 22;    // the end record without its comment
constexpr std::size_t ENTRY_SIZE = 46;  // a directory entry without its name, extra, comment
constexpr std::size_t MAX_COMMENT = 0xffff;

// ZIP numbers are little-endian; the caller has checked that the bytes are there.
std::uint32_t number(std::string_view bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// Where the end record starts: the last signature from which a record with its whole comment
// reaches the end of the archive exactly, searched back no further than the longest comment.
std::optional<std::size_t> findEnd(std::string_view bytes) {
  if (bytes.size() < END_SIZE) return std::nullopt;
  const std::size_t lowest =
      bytes.size() > END_SIZE + MAX_COMMENT ? bytes.size() - END_SIZE - MAX_COMMENT : 0;
  for (std::size_t at = bytes.size() - END_SIZE + 1; at-- > lowest;) {
    if (number(bytes, at, 4) == END_SIGNATURE &&
        at + END_SIZE + number(bytes, at + 20, 2) == bytes.size()) {
      return at;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<JarEntry>> parseJarEntries(std::string_view bytes) {
  const std::optional<std::size_t> end = findEnd(bytes);
  if (!end) return std::nullopt;
  const std::uint32_t count = number(bytes, *end + 10, 2);
  const std::uint32_t size = number(bytes, *end + 12, 4);
  const std::uint32_t offset = number(bytes, *end + 16, 4);
  // The 64-bit extension marks its fields with all ones; its own record is not read here.
  if (count == 0xffff || size == 0xffffffff || offset == 0xffffffff) return std::nullopt;
  if (offset > *end || size > *end - offset) return std::nullopt;
  const std::string_view directory = bytes.substr(offset, size);
  std::vector<JarEntry> entries;
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (directory.size() - at < ENTRY_SIZE || number(directory, at, 4) != ENTRY_SIGNATURE) {
      return std::nullopt;
    }
    const std::size_t nameLength = number(directory, at + 28, 2);
    const std::size_t rest =
        nameLength + number(directory, at + 30, 2) + number(directory, at + 32, 2);
    if (directory.size() - at - ENTRY_SIZE < rest) return std::nullopt;
    entries.push_back({std::string(directory.substr(at + ENTRY_SIZE, nameLength)),
                       number(directory, at + 20, 4)});
    at += ENTRY_SIZE + rest;
  }
  return entries;
}

std::optional<std::vector<JarEntry>> readJarEntries(const std::string& path) {
  const std::optional<std::string> bytes = util::readFile(path);
  if (!bytes) return std::nullopt;
  return parseJarEntries(*bytes);
}

}  // namespace kvmake
