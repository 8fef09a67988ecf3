#include "pixbake/bitwriter.h"

#include "util/util.h"

#include <cstdio>
#include <utility>

namespace pixbake {

// Every pixel is looked up twice, so a palette answers findColor from a table keyed by the
// quantised colour (6 bits per channel) that holds index + 1, 0 meaning absent. The table is
// made on the first colour and handed on to the next palette when this one is destroyed, so a
// run of many images clears only the slots each image used instead of a megabyte per image.
struct Palette {
  std::vector<PalEntry> entry;
  std::vector<std::uint16_t> slot;  // index + 1: a 256 x 128 image has at most 32768 colours
};

namespace {

constexpr std::size_t SLOTS = std::size_t{1} << 18;
// pixbake holds one palette at a time; a few spares cover callers that hold several at once
// without keeping megabytes around.
constexpr std::size_t MAX_SPARE_TABLES = 4;

std::vector<std::vector<std::uint16_t>> spareTables;

int quantise(int channel) { return channel & ~3; }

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

// Stream bits not yet in whole bytes: fewer than 8 between calls, so dataBytes() is always
// complete and a field of up to 32 bits fits beside them.
std::vector<std::uint8_t> data;
std::uint64_t pending = 0;
int pendingBits = 0;

void appendBits(std::uint32_t value, int count) {
  pending |= static_cast<std::uint64_t>(value) << pendingBits;
  pendingBits += count;
  while (pendingBits >= 8) {
    data.push_back(static_cast<std::uint8_t>(pending));
    pending >>= 8;
    pendingBits -= 8;
  }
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

// setColor's way for a colour the table does not settle: a new colour, a palette past what a
// slot holds, or channels outside 0..255. Kept out of line so that the look-up stays small.
[[gnu::noinline]] int addColor(Palette* pal, int r, int g, int b) {
  const bool slotted = inByteRange(r, g, b);
  if (!slotted || pal->entry.size() >= 0xFFFF) {
    const int found = scan(pal, r, g, b);
    if (found >= 0) return found;
  }
  const int index = static_cast<int>(pal->entry.size());
  pal->entry.push_back(PalEntry{r, g, b});
  if (!slotted || index >= 0xFFFF) return index;  // past what a slot holds: findColor scans for it
  ensureTable(pal);
  pal->slot[slotOf(r, g, b)] = static_cast<std::uint16_t>(index + 1);
  return index;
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
  r = quantise(r);
  g = quantise(g);
  b = quantise(b);
  if (!inByteRange(r, g, b)) return scan(pal, r, g, b);
  if (pal->slot.empty()) return -1;
  const int slot = pal->slot[slotOf(r, g, b)];
  // Colours past the first 65535 have no slot; only a palette that large needs the scan.
  if (slot == 0 && pal->entry.size() >= 0xFFFF) return scan(pal, r, g, b);
  return slot - 1;
}

int setColor(Palette* pal, int r, int g, int b) {
  r = quantise(r);
  g = quantise(g);
  b = quantise(b);
  // Every pixel of an image comes here: one table look-up settles a colour already present.
  if (inByteRange(r, g, b) && !pal->slot.empty()) {
    const int slot = pal->slot[slotOf(r, g, b)];
    if (slot != 0) return slot - 1;
  }
  return addColor(pal, r, g, b);
}

const std::vector<PalEntry>& paletteEntries(const Palette* pal) { return pal->entry; }

int bitsFor(int n) {
  for (int b = 1; b <= 30; ++b) {
    if ((1 << b) >= n) return b;
  }
  return -1;
}

void putBit(int b) { appendBits(b != 0 ? 1 : 0, 1); }

void putByte() {
  data.push_back(static_cast<std::uint8_t>(pending));
  pending = 0;
  pendingBits = 0;
}

void putNumber(int bits, int n) {
  if (bits <= 0) return;
  // Shifting n right one bit per written bit leaves, after its own 32 bits, copies of its sign
  // bit; write the value and then that sign in pieces of at most 32 bits.
  const auto value = static_cast<std::uint32_t>(n);
  const int first = bits < 32 ? bits : 32;
  appendBits(first == 32 ? value : value & ((std::uint32_t{1} << first) - 1), first);
  const std::uint32_t sign = n < 0 ? ~std::uint32_t{0} : 0;
  for (int left = bits - first; left > 0; left -= 32) {
    const int count = left < 32 ? left : 32;
    appendBits(count == 32 ? sign : sign & ((std::uint32_t{1} << count) - 1), count);
  }
}

void putBits(const std::uint8_t* bytes, std::size_t count) {
  const std::size_t whole = count / 8;
  if (pendingBits == 0) {
    data.insert(data.end(), bytes, bytes + whole);
  } else {
    // Every byte straddles the pending bits: shift it in and take out the completed byte.
    const std::size_t old = data.size();
    data.resize(old + whole);
    std::uint8_t* out = data.data() + old;
    for (std::size_t i = 0; i < whole; ++i) {
      pending |= static_cast<std::uint64_t>(bytes[i]) << pendingBits;
      out[i] = static_cast<std::uint8_t>(pending);
      pending >>= 8;
    }
  }
  const int rest = static_cast<int>(count % 8);
  if (rest > 0) appendBits(bytes[whole] & ((1u << rest) - 1), rest);
}

bool save(const std::string& path) {
  if (pendingBits != 0) putByte();
  util::File f(std::fopen(path.c_str(), "wb"));
  bool ok = f && (data.empty() || std::fwrite(data.data(), 1, data.size(), f.get()) == data.size());
  // A full disk may only show when the buffered rest is written out.
  ok = util::closeWritten(f) && ok;
  resetBitWriter();
  return ok;
}

const std::vector<std::uint8_t>& dataBytes() { return data; }

int dataSize() { return static_cast<int>(data.size()); }

void resetBitWriter() {
  std::vector<std::uint8_t>().swap(data);
  pending = 0;
  pendingBits = 0;
}

}  // namespace pixbake
