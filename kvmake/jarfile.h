// The entries of a built JAR, read from its ZIP central directory: what a device will find in it
// (the MIDlet classes and icons the descriptor names) and how much each entry costs the suite.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvmake {

struct JarEntry {
  std::string name;              // as stored: '/'-separated, directories ending in '/'
  std::uint32_t compressedSize;  // the bytes the entry's data takes in the JAR
};

// The entries of the ZIP archive `bytes`, in the order of its central directory. Nothing when
// `bytes` holds no end-of-central-directory record, the directory it points to lies outside
// `bytes` or holds fewer entries than it says, or the archive needs the 64-bit extension (a JAR
// for a phone never does).
std::optional<std::vector<JarEntry>> parseJarEntries(std::string_view bytes);

// parseJarEntries of the regular file at `path`; nothing also when it cannot be read.
std::optional<std::vector<JarEntry>> readJarEntries(const std::string& path);

}  // namespace kvmake
