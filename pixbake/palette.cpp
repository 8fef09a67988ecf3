#include "pixbake/palette.h"

#include <cstddef>
#include <utility>

namespace pixbake {

// Every pixel is looked up, so a palette answers findColor from a table keyed by the quantised
// colour (6 bits per channel) that holds index + 1, 0 meaning absent. The table is made on the
// first colour and handed on to the next palette when this one is destroyed, so a run of many
// images clears only the slots each image used instead of a megabyte per image.
struct Palette {
  std::vector<PalEntry> entry;
  std::vector<std::uint16_t> slot;  // index + 1: a 256 x 128 image has at most 32768 colours
};

namespace {

constexpr std::size_t SLOTS = std::size_t{1} << 18;
// pixbake holds one palette at a time; a few spares cover callers that hold several at once
// without keeping megabytes around.
constexpr std::size_t MAX_SPARE_TABLES = 4;
// Colours from this index on have no slot: findColor scans for them.
constexpr std::size_t MAX_SLOTTED = 0xFFFF;

std::vector<std::vector<std::uint16_t>> spareTables;

bool inByteRange(int r, int g, int b) {
  return r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255;
}

// Only for quantised channels in 0..255.
std::size_t slotOf(int r, int g, int b) {
  return static_cast<std::size_t>(((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2));
}

// Channels outside 0..255 never come from an image; they are still found as the scan would
// find them, they just do not get a slot.
int scan(const Palette* pal, int r, int g, int b) {
  for (std::size_t i = 0; i < pal->entry.size(); ++i) {
    const PalEntry& e = pal->entry[i];
    if (e.r == r && e.g == g && e.b == b) return static_cast<int>(i);
  }
  return -1;
}

// The slot table for a palette: a spare one when there is one, else a new cleared one.
void ensureTable(Palette* pal) {
  if (!pal->slot.empty()) return;
  if (spareTables.empty()) {
    pal->slot.assign(SLOTS, 0);
  } else {
    pal->slot = std::move(spareTables.back());
    spareTables.pop_back();
  }
}

// findColor of a quantised colour. setColor asks it for every pixel whose colour differs from
// its neighbour's, so it is inline there, and one table look-up settles a colour present.
inline int find(const Palette* pal, int r, int g, int b) {
  if (!inByteRange(r, g, b)) return scan(pal, r, g, b);
  const int slot = pal->slot.empty() ? 0 : pal->slot[slotOf(r, g, b)];
  // Only a palette past what a slot holds has to scan for a colour without one.
  if (slot == 0 && pal->entry.size() >= MAX_SLOTTED) return scan(pal, r, g, b);
  return slot - 1;
}

// Appends a quantised colour that findColor did not find. Kept out of line so that setColor's
// look-up stays small.
[[gnu::noinline]] int addColor(Palette* pal, int r, int g, int b) {
  const std::size_t index = pal->entry.size();
  pal->entry.push_back(PalEntry{r, g, b});
  if (inByteRange(r, g, b) && index < MAX_SLOTTED) {
    ensureTable(pal);
    pal->slot[slotOf(r, g, b)] = static_cast<std::uint16_t>(index + 1);
  }
  return static_cast<int>(index);
}

}  // namespace

Palette* createPalette() { return new Palette; }

void destroyPalette(Palette* pal) {
  if (!pal) return;
  if (!pal->slot.empty() && spareTables.size() < MAX_SPARE_TABLES) {
    for (const PalEntry& e : pal->entry) {
      if (inByteRange(e.r, e.g, e.b)) pal->slot[slotOf(e.r, e.g, e.b)] = 0;
    }
    spareTables.push_back(std::move(pal->slot));
  }
  delete pal;
}

int findColor(const Palette* pal, int r, int g, int b) {
  return find(pal, quantise(r), quantise(g), quantise(b));
}

int setColor(Palette* pal, int r, int g, int b) {
  r = quantise(r);
  g = quantise(g);
  b = quantise(b);
  const int found = find(pal, r, g, b);
  return found >= 0 ? found : addColor(pal, r, g, b);
}

const std::vector<PalEntry>& paletteEntries(const Palette* pal) { return pal->entry; }

}  // namespace pixbake
