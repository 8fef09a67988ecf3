// The palette of one image: its distinct colours with every channel's two lowest bits cleared,
// in order of first addition; a colour's position is its index. The game keeps 6 bits of each
// channel, and this header is where that rule lives, for the palette and the sprite records.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pixbake {

// A channel as the palette keeps it: its two lowest bits cleared (0, 4, ..., 252 for a byte).
constexpr int quantise(int channel) { return channel & ~3; }

// The colour of a converted pixel (red in bits 0-7, green 8-15, blue 16-23) with every channel
// quantised and alpha dropped: two pixels share a palette entry exactly when these are equal.
constexpr std::uint32_t quantisedRgb(std::uint32_t pixel) {
  return pixel & (0x010101u * static_cast<std::uint32_t>(quantise(0xFF)));
}

// One colour of a palette.
struct PalEntry {
  int r = 0;  // channel values with the two lowest bits cleared: 0, 4, ..., 252
  int g = 0;
  int b = 0;
};

// How many bits a palette entry takes in a sprite record.
inline constexpr int STORED_COLOR_BITS = 18;

// The entry as a sprite record stores it: red, green and blue in 6 bits each, red lowest, each
// the kept channel shifted right by 2 (its lowest 6 bits, for channels outside a byte).
constexpr std::uint32_t storedColor(const PalEntry& e) {
  const auto six = [](int channel) { return static_cast<std::uint32_t>(channel >> 2) & 63u; };
  return six(e.r) | six(e.g) << 6 | six(e.b) << 12;
}

// A palette: its colours and the table that finds them, private to palette.cpp.
struct Palette;

// A new empty palette, owned by the caller (free it with destroyPalette, or hold it in a
// PalettePtr).
Palette* createPalette();
// Frees `pal` (nothing for null). Its look-up table goes to the next palette that needs one.
void destroyPalette(Palette* pal);

// Destroys the palette a PalettePtr holds.
struct PaletteDeleter {
  void operator()(Palette* pal) const { destroyPalette(pal); }
};
// A palette that is destroyed with its holder.
using PalettePtr = std::unique_ptr<Palette, PaletteDeleter>;

// The index of the quantised colour (r, g, b) in `pal`, or -1. The same index as a linear scan
// from index 0 would give.
int findColor(const Palette* pal, int r, int g, int b);

// The index of the quantised colour, appended when findColor does not find it.
int setColor(Palette* pal, int r, int g, int b);

// The colours in index order.
const std::vector<PalEntry>& paletteEntries(const Palette* pal);

}  // namespace pixbake
