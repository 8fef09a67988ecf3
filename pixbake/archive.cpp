/*
 * Reads a sprite archive as the game's loader does. readArchive splits the head from the data and
 * checks that each position lies inside the data. recordEnd bounds each record by the next larger
 * position. readSprite decodes a record through RecordBits, which throws ArchiveError on any read
 * past that bound. Sizes the game refuses are returned in unreadable instead. spritePicture then
 * lays a readable sprite's runs into pixels through gameColour.
 */
#include "pixbake/archive.h"

#include <utility>

namespace pixbake {
namespace {

// An id byte plus two position bytes.
constexpr int ENTRY_BYTES = 3;
constexpr int MAX_INDEX_BITS = 11;

// Entries are counted from 1 in messages: entry 0 with id 7 reads "sprite 7 (entry 1)".
std::string spriteName(const Archive& archive, std::size_t entry) {
  return "sprite " + std::to_string(archive.head[entry].id) + " (entry " +
         std::to_string(entry + 1) + ")";
}

// The bits of one record, least significant first, from its start up to its end and never
// beyond: every read past the end is damage.
class RecordBits {
 public:
  RecordBits(const std::string& data, std::size_t start, std::size_t end, std::string sprite)
      : data_(data), bit_(start * 8), limit_(end * 8), sprite_(std::move(sprite)) {}

  int bits(int n) {
    // Checked before any bit is taken, so a short read consumes nothing and reports damage.
    if (static_cast<std::size_t>(n) > limit_ - bit_) damaged("the record is cut short");
    int value = 0;
    for (int i = 0; i < n; ++i, ++bit_) {
      // Byte bit_/8, bit bit_%8, filled from the low end. For example, bits(3) on byte 0xB4 from
      // bit 0 reads 0, 0, 1 and returns 4.
      value |= (static_cast<unsigned char>(data_[bit_ >> 3]) >> (bit_ & 7) & 1) << i;
    }
    return value;
  }

  [[noreturn]] void damaged(const std::string& why) const {
    throw ArchiveError(sprite_ + ": " + why);
  }

 private:
  // A reference, so the archive's data must outlive this reader.
  const std::string& data_;
  std::size_t bit_;
  std::size_t limit_;
  std::string sprite_;
};

std::string range(int first, int last) {
  return std::to_string(first) + "-" + std::to_string(last);
}

// Reads the column blocks; returns why the game refuses a block's rows, or "".
std::string readColumns(RecordBits& in, DecodedSprite& s) {
  // Blocks are read in column order, and the first refused run stops reading, so columns holds
  // only the blocks before it. For example, with height 10, start 8 and run 3, 8 + 3 = 11 exceeds
  // 10 and is refused. A run of 0 is refused too.
  for (int x = s.firstColumn; x <= s.lastColumn; ++x) {
    DecodedColumn c;
    c.startRow = in.bits(5);
    c.runLength = in.bits(6);
    if (c.runLength < 1 || c.startRow + c.runLength > s.height) {
      return "column " + std::to_string(x) + ": a run of " + std::to_string(c.runLength) +
             " rows from row " + std::to_string(c.startRow) + " does not fit the height " +
             std::to_string(s.height);
    }
    c.indices.reserve(static_cast<std::size_t>(c.runLength));
    for (int y = 0; y < c.runLength; ++y) {
      const int index = in.bits(s.indexBits);
      // An index outside the palette throws as damage rather than returning as a refusal.
      if (index >= s.colours) {
        in.damaged("colour index " + std::to_string(index) + " is outside the palette of " +
                   std::to_string(s.colours) + " colours");
      }
      c.indices.push_back(static_cast<std::uint16_t>(index));
    }
    s.columns.push_back(std::move(c));
  }
  return "";
}

// Repeats the top two bits below: 63 gives 252|3 = 255, and 32 gives 128|2 = 130.
std::uint8_t widen(int v) { return static_cast<std::uint8_t>(v << 2 | v >> 4); }

}  // namespace

Archive readArchive(std::string bytes) {
  if (bytes.empty()) throw ArchiveError("it is empty");
  Archive a;
  a.size = bytes.size();
  const std::size_t count = static_cast<unsigned char>(bytes[0]);
  // For example, a count of 2 puts the data at byte 1 + 3·2 = 7.
  const std::size_t dataStart = 1 + ENTRY_BYTES * count;
  if (bytes.size() < dataStart) {
    throw ArchiveError("it ends inside its head (" + std::to_string(count) + " entries need " +
                       std::to_string(dataStart) + " bytes, it has " +
                       std::to_string(bytes.size()) + ")");
  }
  for (std::size_t e = 0; e < count; ++e) {
    const auto byte = [&](std::size_t k) {
      return static_cast<int>(static_cast<unsigned char>(bytes[1 + ENTRY_BYTES * e + k]));
    };
    // Little-endian: bytes 0x10, 0x02 give position 0x0210 = 528.
    a.head.push_back(HeadEntry{byte(0), byte(1) | byte(2) << 8});
  }
  a.data = std::move(bytes);
  // Dropping the head makes every position an index straight into data.
  a.data.erase(0, dataStart);
  for (std::size_t e = 0; e < count; ++e) {
    // A position must lie strictly inside the data, so every record has at least one byte.
    if (static_cast<std::size_t>(a.head[e].position) >= a.data.size()) {
      throw ArchiveError(spriteName(a, e) + " starts at " + std::to_string(a.head[e].position) +
                         ", past the end of the data (" + std::to_string(a.data.size()) +
                         " bytes)");
    }
  }
  return a;
}

std::size_t recordEnd(const Archive& archive, std::size_t entry) {
  const int pos = archive.head[entry].position;
  std::size_t stop = archive.data.size();
  for (const HeadEntry& other : archive.head) {
    const auto p = static_cast<std::size_t>(other.position);
    // Only strictly larger positions end a record, so entries sharing a position read the same
    // bytes.
    if (other.position > pos && p < stop) stop = p;
  }
  return stop;
}

int sharedWith(const Archive& archive, std::size_t entry) {
  for (std::size_t e = 0; e < entry; ++e) {
    if (archive.head[e].position == archive.head[entry].position) return static_cast<int>(e);
  }
  return -1;
}

int sameIdBefore(const Archive& archive, std::size_t entry) {
  for (std::size_t e = 0; e < entry; ++e) {
    if (archive.head[e].id == archive.head[entry].id) return static_cast<int>(e);
  }
  return -1;
}

DecodedSprite readSprite(const Archive& archive, std::size_t entry) {
  RecordBits in(archive.data, static_cast<std::size_t>(archive.head[entry].position),
                recordEnd(archive, entry), spriteName(archive, entry));
  DecodedSprite s;
  s.indexBits = in.bits(4);
  s.width = in.bits(8);
  s.height = in.bits(7);
  // Width and height are already read, so a record too short for all 19 header bits reports being
  // cut short first.
  if (s.indexBits < 1 || s.indexBits > MAX_INDEX_BITS) {
    in.damaged("index width " + std::to_string(s.indexBits) + " is outside 1 to 11");
  }
  // pixbake stores a width of 256 and a height of 128 as 0: pictures too large for the game.
  if (s.width == 0 || s.height == 0) {
    s.unreadable = std::string(s.width == 0 ? "width" : "height") + " is 0";
    return s;
  }
  // Stored minus one: with W = 2, a stored 3 means 4 colours.
  s.colours = in.bits(s.indexBits) + 1;
  s.palette.reserve(static_cast<std::size_t>(s.colours));
  for (int i = 0; i < s.colours; ++i) {
    Colour6 c;
    c.r = in.bits(6);
    c.g = in.bits(6);
    c.b = in.bits(6);
    s.palette.push_back(c);
  }
  s.firstColumn = in.bits(6);
  s.lastColumn = in.bits(6);
  if (s.firstColumn > s.lastColumn || s.lastColumn >= s.width) {
    s.unreadable = "columns " + range(s.firstColumn, s.lastColumn) + " are outside the width " +
                   std::to_string(s.width);
    return s;
  }
  s.unreadable = readColumns(in, s);
  return s;
}

bool isKeyColour6(const Colour6& c) { return c.r >= 59 && c.g <= 3 && c.b >= 59; }

Pixel gameColour(const Colour6& c) {
  if (isKeyColour6(c)) return Pixel{};
  return Pixel{widen(c.r), widen(c.g), widen(c.b), 255};
}

std::vector<Pixel> spritePicture(const DecodedSprite& s) {
  if (!s.unreadable.empty()) return {};
  // Value-initialised pixels are transparent, and only the stored runs overwrite them, at row
  // times width plus column.
  std::vector<Pixel> picture(static_cast<std::size_t>(s.width) * s.height);
  for (std::size_t i = 0; i < s.columns.size(); ++i) {
    const DecodedColumn& c = s.columns[i];
    const int x = s.firstColumn + static_cast<int>(i);
    for (int y = 0; y < c.runLength; ++y) {
      const std::size_t at = static_cast<std::size_t>(c.startRow + y) * s.width + x;
      picture[at] = gameColour(s.palette[c.indices[static_cast<std::size_t>(y)]]);
    }
  }
  return picture;
}

}  // namespace pixbake
