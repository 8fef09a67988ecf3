// The tile id table: (name, id) pairs read from the tile table file, looked up by image file
// name. The file is a stream of white-space separated tokens:
//   directory NAME        -- skipped
//   tile ID NAME EXTRA    -- adds (NAME, atoi(ID)); EXTRA is read and ignored
//   gfx ID NAME           -- adds (NAME, atoi(ID))
// Any other token is ignored. Operands are taken by position, keywords included; a missing
// operand at the end of the text is empty (an empty id is 0). A NUL byte ends the text. Ids
// beyond the int range give INT_MAX or INT_MIN.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pixbake {

// Where pixbake reads the tile table, relative to its working directory.
inline constexpr const char* TILES_PATH = "../../../vivevoziv/tiles.txt";

struct IDEntry {
  std::string name;
  int id = 0;
};

// Reads the tile table at `path` and appends its pairs. Returns false (appending nothing) when
// the file cannot be read.
bool parseTiles(const std::string& path = TILES_PATH);

// Appends the pairs that `text` defines (up to its first NUL byte).
void parseTilesText(std::string_view text);

// Appends (name, id) at the end of the table.
void addIDEntry(std::string_view name, int id);

// The id of the first entry named `name` (byte for byte). When there is none, prints
// "Warning: no id for <name>" and returns 0.
int getIDEntry(std::string_view name);

// The table in file order.
const std::vector<IDEntry>& idEntries();

// Empties the table (for tests; pixbake itself reads it once).
void resetTiles();

// The next token of `text` from `cursor`: skips white space (space, \t, \n, \v, \f, \r), returns
// the following run of other bytes and leaves `cursor` after the white space that follows it.
std::string_view getToken(std::string_view text, std::size_t& cursor);

}  // namespace pixbake
