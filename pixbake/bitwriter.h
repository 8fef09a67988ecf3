// The palette of one image and the bit writer of the whole run.
//
// Palette: the distinct colours of an image with every channel's two lowest bits cleared, in
// order of first addition; a colour's position is its index.
// Bit writer: one growing byte stream of all sprite records, fields written least significant
// bit first, stream bit k being bit (k mod 8) of byte (k div 8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pixbake {

struct PalEntry {
  int r = 0;  // channel values with the two lowest bits cleared: 0, 4, ..., 252
  int g = 0;
  int b = 0;
};

struct Palette;

// A new empty palette, owned by the caller (free it with destroyPalette).
Palette* createPalette();
void destroyPalette(Palette* pal);

// The index of the quantised colour (r, g, b) in `pal`, or -1. The same index as a linear scan
// from index 0 would give.
int findColor(const Palette* pal, int r, int g, int b);

// The index of the quantised colour, appended when it is not there yet.
int setColor(Palette* pal, int r, int g, int b);

// The colours in index order.
const std::vector<PalEntry>& paletteEntries(const Palette* pal);

// The smallest b in 1..30 with 2^b >= n, or -1 when n > 2^30.
int bitsFor(int n);

// Places one bit (set when `b` is non-zero) at the next position; a full byte is appended.
void putBit(int b);

// Appends the byte being filled (zero bits where none were placed) and starts a new one. Always
// appends, also when no bit is pending.
void putByte();

// Writes the lowest `bits` bits of `n`, least significant first; nothing for bits <= 0.
void putNumber(int bits, int n);

// Writes the first `count` bits of `bytes` (bit 0 of byte 0 first), as putBit would one by one:
// the way to put a long bit string, such as all the runs of a sprite, on the stream at once.
void putBits(const std::uint8_t* bytes, std::size_t count);

// Flushes a partial byte and writes the whole stream to `path`, replacing the file, then empties
// the stream. Returns false when the file cannot be written.
bool save(const std::string& path = "data");

// The completed bytes of the stream, and their count.
const std::vector<std::uint8_t>& dataBytes();
int dataSize();

// Empties the stream and the pending byte (for tests; a run starts empty).
void resetBitWriter();

}  // namespace pixbake
