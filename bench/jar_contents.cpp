/*
 * Reads ZIP archives such as JARs into named, fully unpacked entries and compares two of them, or
 * two plain files, reporting the first difference as one line. readJarItems finds the end record
 * near the file's end, walks the central directory from the offset that record gives, and follows
 * each directory entry to its local header to reach the stored bytes. Each entry is copied as is
 * or inflated with zlib. compareJars and compareFiles return an empty string for a match and a
 * message otherwise.
 */
#include "jar_contents.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "bench_util.h"

namespace bench {

namespace {

// Little-endian read of `bytes` bytes at `at`, built from the highest byte down; the caller must
// keep at + bytes within b.
std::uint32_t le(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

constexpr std::uint32_t END_OF_DIRECTORY = 0x06054b50;
constexpr std::uint32_t DIRECTORY_ENTRY = 0x02014b50;
constexpr std::uint32_t LOCAL_HEADER = 0x04034b50;

bool inflateRaw(std::string_view in, std::size_t size, std::string& out) {
  out.assign(size, '\0');
  z_stream z{};
  // Negative window bits make zlib expect raw deflate data with no zlib header, as ZIP entries
  // store it.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(size);
  const int status = inflate(&z, Z_FINISH);
  // Success needs both the end of the stream and exactly `size` bytes out, so a truncated or
  // longer entry fails.
  const bool ok = status == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  return ok;
}

}  // namespace

std::optional<std::vector<JarItem>> readJarItems(const std::string& path, std::string& error) {
  if (fileSize(path) < 0) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  const std::string bytes = readFile(path);
  const std::string_view b = bytes;
  // The end record is the last thing in the file, after a comment of at most 65535 bytes.
  std::size_t end = std::string_view::npos;
  // An end record takes at least 22 bytes, so a shorter file cannot hold one.
  if (b.size() >= 22) {
    const std::size_t last = b.size() - 22;
    const std::size_t first = last > 65535 ? last - 65535 : 0;
    // Visits `last` down to `first` inclusive, so the signature nearest the end wins; a 22-byte
    // file checks only offset 0.
    for (std::size_t at = last + 1; at-- > first;) {
      if (le(b, at, 4) == END_OF_DIRECTORY) {
        end = at;
        break;
      }
    }
  }
  if (end == std::string_view::npos) {
    error = path + " is not a ZIP archive";
    return std::nullopt;
  }
  // Offset 10 holds the total entry count and offset 16 the directory's start.
  const std::uint32_t count = le(b, end + 10, 2);
  std::size_t at = le(b, end + 16, 4);
  std::vector<JarItem> items;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + 46 > b.size() || le(b, at, 4) != DIRECTORY_ENTRY) {
      error = path + ": damaged central directory";
      return std::nullopt;
    }
    const std::uint32_t method = le(b, at + 10, 2);
    const std::uint32_t packed = le(b, at + 20, 4);
    const std::uint32_t size = le(b, at + 24, 4);
    const std::uint32_t nameLength = le(b, at + 28, 2);
    const std::size_t local = le(b, at + 42, 4);
    JarItem item;
    item.name = std::string(b.substr(at + 46, nameLength));
    // Moves to the next entry past the fixed 46 bytes plus this entry's name, extra field and
    // comment lengths.
    at += 46 + nameLength + le(b, at + 30, 2) + le(b, at + 32, 2);
    if (local + 30 > b.size() || le(b, local, 4) != LOCAL_HEADER) {
      error = path + ": damaged entry " + item.name;
      return std::nullopt;
    }
    // The local header's own name and extra lengths decide where the data starts, since they may
    // differ from the directory's.
    const std::size_t data = local + 30 + le(b, local + 26, 2) + le(b, local + 28, 2);
    if (data + packed > b.size()) {
      error = path + ": entry " + item.name + " runs past the end";
      return std::nullopt;
    }
    const std::string_view stored = b.substr(data, packed);
    // Method 0 is stored as is and 8 is deflated; any other method is rejected.
    if (method == 0) {
      item.data = std::string(stored);
    } else if (method != 8 || !inflateRaw(stored, size, item.data)) {
      error = path + ": cannot unpack entry " + item.name;
      return std::nullopt;
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Entries are paired by position, so a reordering shows up as a name mismatch.
std::string compareJars(const std::string& a, const std::string& b) {
  std::string error;
  const auto left = readJarItems(a, error);
  if (!left) return error;
  const auto right = readJarItems(b, error);
  if (!right) return error;
  const std::size_t n = std::min(left->size(), right->size());
  for (std::size_t i = 0; i < n; ++i) {
    const JarItem& x = (*left)[i];
    const JarItem& y = (*right)[i];
    if (x.name != y.name)
      return "entry " + std::to_string(i + 1) + " is " + x.name + " in one, " + y.name +
             " in the other";
    if (x.data != y.data)
      return "entry " + x.name + " differs (" + std::to_string(x.data.size()) + " and " +
             std::to_string(y.data.size()) + " bytes)";
  }
  if (left->size() != right->size())
    return std::to_string(left->size()) + " entries in one, " + std::to_string(right->size()) +
           " in the other";
  return "";
}

std::string compareFiles(const std::string& a, const std::string& b) {
  if (fileSize(a) < 0) return "cannot read " + a;
  if (fileSize(b) < 0) return "cannot read " + b;
  const std::string x = readFile(a), y = readFile(b);
  if (x == y) return "";
  std::size_t line = 1, i = 0;
  for (; i < x.size() && i < y.size() && x[i] == y[i]; ++i) line += x[i] == '\n' ? 1 : 0;
  return "they differ from line " + std::to_string(line) + " on (" + std::to_string(x.size()) +
         " and " + std::to_string(y.size()) + " bytes)";
}

}  // namespace bench
