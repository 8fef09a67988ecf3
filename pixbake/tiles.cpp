#include "pixbake/tiles.h"

#include "util/util.h"

#include <climits>
#include <optional>

namespace pixbake {

namespace {

std::vector<IDEntry> identry;

// atoi's rule. Ids beyond the int range stop at its ends instead of wrapping, so that a stray
// long number in the table still gives a defined id.
int toId(std::string_view token) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + (token[i] - '0');
    if (value > limit) value = limit;
  }
  return static_cast<int>(negative ? -value : value);
}

// Each keyword reads its operands by position, whatever they are; a missing one is empty.
void readDirectory(std::string_view text, std::size_t& cursor) { getToken(text, cursor); }

void readGfx(std::string_view text, std::size_t& cursor) {
  const int id = toId(getToken(text, cursor));
  addIDEntry(getToken(text, cursor), id);
}

void readTile(std::string_view text, std::size_t& cursor) {
  readGfx(text, cursor);
  getToken(text, cursor);  // the tile's third operand means nothing to the packer
}

struct Keyword {
  std::string_view word;
  void (*read)(std::string_view text, std::size_t& cursor);
};

constexpr Keyword KEYWORDS[] = {
    {"directory", readDirectory},
    {"tile", readTile},
    {"gfx", readGfx},
};

}  // namespace

std::string_view getToken(std::string_view text, std::size_t& cursor) {
  std::size_t i = cursor < text.size() ? cursor : text.size();
  while (i < text.size() && util::isWhite(text[i])) ++i;
  const std::size_t start = i;
  while (i < text.size() && !util::isWhite(text[i])) ++i;
  const std::size_t end = i;
  while (i < text.size() && util::isWhite(text[i])) ++i;
  cursor = i;
  return text.substr(start, end - start);
}

void parseTilesText(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::size_t cursor = 0;
  while (cursor < text.size()) {
    const std::string_view token = getToken(text, cursor);
    for (const Keyword& k : KEYWORDS) {
      if (token == k.word) {
        k.read(text, cursor);
        break;
      }
    }
  }
}

bool parseTiles(const std::string& path) {
  // A directory opens but does not read; the table stays as it was.
  const std::optional<std::string> text = util::readFile(path);
  if (!text) return false;
  parseTilesText(*text);
  return true;
}

void addIDEntry(std::string_view name, int id) {
  identry.push_back(IDEntry{std::string(name), id});
}

int getIDEntry(std::string_view name) {
  // The first entry of a name wins: a later duplicate in the table is never seen.
  for (const IDEntry& e : identry) {
    if (e.name == name) return e.id;
  }
  util::say("Warning: no id for " + std::string(name));
  return 0;
}

const std::vector<IDEntry>& idEntries() { return identry; }

void resetTiles() { identry.clear(); }

}  // namespace pixbake
