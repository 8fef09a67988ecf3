// The entries of a JAR with their contents, read with zlib, for comparing two builds of a suite
// entry by entry and byte by byte.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

struct JarItem {
  std::string name;
  std::string data;  // the entry's bytes, inflated
};

// The entries of the ZIP archive at `path` in the order of its central directory, or nothing
// with `error` saying why (unreadable, not a ZIP archive, a damaged or unsupported entry).
std::optional<std::vector<JarItem>> readJarItems(const std::string& path, std::string& error);

// "" when the two JARs hold the same entries in the same order with the same bytes; otherwise
// one line naming the first difference.
std::string compareJars(const std::string& a, const std::string& b);

// "" when the two files hold the same bytes; otherwise one line saying how they differ.
std::string compareFiles(const std::string& a, const std::string& b);

}  // namespace bench
