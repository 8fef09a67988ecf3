// Test fixture: a small ZIP archive made in memory, laid out like the jar tool's (local headers
// with the data, then the central directory and its end record). Entries are stored, not
// compressed, and carry no checksum: only the layout is under test.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kvmake::testing {

inline void putNumber(std::string& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>(value >> (8 * i) & 0xff);
}

// The archive of `files` (name, data), in that order, with `comment` after the end record.
inline std::string makeZip(const std::vector<std::pair<std::string, std::string>>& files,
                           const std::string& comment = "") {
  std::string zip;
  std::string directory;
  for (const auto& [name, data] : files) {
    const auto offset = static_cast<std::uint32_t>(zip.size());
    const auto size = static_cast<std::uint32_t>(data.size());
    const auto nameLength = static_cast<std::uint32_t>(name.size());
    putNumber(zip, 0x04034b50, 4);
    putNumber(zip, 10, 2);  // version needed
    putNumber(zip, 0, 2);   // flags
    putNumber(zip, 0, 2);   // stored
    putNumber(zip, 0, 4);   // time and date
    putNumber(zip, 0, 4);   // checksum
    putNumber(zip, size, 4);
    putNumber(zip, size, 4);
    putNumber(zip, nameLength, 2);
    putNumber(zip, 0, 2);
    zip += name + data;

    putNumber(directory, 0x02014b50, 4);
    putNumber(directory, 20, 2);  // made by
    putNumber(directory, 10, 2);  // version needed
    putNumber(directory, 0, 2);
    putNumber(directory, 0, 2);
    putNumber(directory, 0, 4);
    putNumber(directory, 0, 4);
    putNumber(directory, size, 4);
    putNumber(directory, size, 4);
    putNumber(directory, nameLength, 2);
    putNumber(directory, 0, 2);  // extra
    putNumber(directory, 0, 2);  // comment
    putNumber(directory, 0, 2);  // disk
    putNumber(directory, 0, 2);  // internal attributes
    putNumber(directory, 0, 4);  // external attributes
    putNumber(directory, offset, 4);
    directory += name;
  }
  const auto directoryOffset = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  putNumber(zip, 0x06054b50, 4);
  putNumber(zip, 0, 4);  // disks
  putNumber(zip, static_cast<std::uint32_t>(files.size()), 2);
  putNumber(zip, static_cast<std::uint32_t>(files.size()), 2);
  putNumber(zip, static_cast<std::uint32_t>(directory.size()), 4);
  putNumber(zip, directoryOffset, 4);
  putNumber(zip, static_cast<std::uint32_t>(comment.size()), 2);
  return zip + comment;
}

}  // namespace kvmake::testing
