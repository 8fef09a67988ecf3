// Feeds arbitrary bytes to the tile table reader as the text of tiles.txt, then looks up the
// first and last names it added, the empty name and one that no table holds.
#include "pixbake/tiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using pixbake::getIDEntry;
using pixbake::idEntries;
using pixbake::IDEntry;
using pixbake::parseTilesText;
using pixbake::resetTiles;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Lookups of missing names warn on standard output; keep the fuzzer's own log readable.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  resetTiles();
  parseTilesText(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<IDEntry>& table = idEntries();
  // A name is one token: it never holds white space, nor the NUL that ends the text.
  for (const IDEntry& e : table) {
    if (e.name.find_first_of(std::string_view(" \t\n\v\f\r\0", 7)) != std::string::npos) {
      std::abort();
    }
  }
  if (!table.empty()) {
    if (getIDEntry(table.front().name) != table.front().id) std::abort();
    getIDEntry(table.back().name);
  }
  getIDEntry("");
  getIDEntry("\x01no such tile\x01");
  resetTiles();
  return 0;
}
