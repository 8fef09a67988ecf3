// The archive reader: a sprite archive read back as the game's loader reads it, for pixview.
//
// Archive:  count E (1 byte) | E head entries: id (1 byte), position (2 bytes little-endian)
//           | data: the records
// A record at position p starts at data byte p and may reach up to the next larger position of
// any entry, or to the end of the data. Record (fields least significant bit first):
//   index width W 4 | width 8 | height 7 | colours-1 in W | palette: r g b 6 bits each
//   | first column 6 | last column 6 | per column: start row 5 | run length 6 | run x W-bit index
//
// Two kinds of trouble. A damaged archive (the head cut short or pointing past the data, a record
// cut short, an index width outside 1..11, a colour index outside the palette) is something
// pixbake never writes: the reader throws ArchiveError. A record whose sizes the game refuses (a
// width or height of 0, columns or runs outside the picture) is what pixbake writes, with its
// warning, for a picture beyond the sizes a game can use: the reader returns it with `unreadable`
// saying why, and no pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pixbake {

// Where pixbake writes the archive and pixview reads it, relative to the working directory.
inline constexpr const char* ARCHIVE_PATH = "../../../Zubrin/res/grr";

// A damaged archive. The message names the sprite where one is to blame ("sprite 7 (entry 2):
// the record is cut short") and never the archive's path, which the caller adds.
class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One head entry: the id (0..255) and the record's position in the data (0..65535).
struct HeadEntry {
  int id = 0;
  int position = 0;
};

// An archive's head and data, as the loader keeps them.
struct Archive {
  std::vector<HeadEntry> head;  // in the archive's order
  std::string data;             // the bytes after the head
  std::size_t size = 0;         // the whole archive's bytes
};

// Splits `bytes` into head and data. Throws ArchiveError when `bytes` is empty, ends inside the
// head, or an entry's position is not inside the data.
Archive readArchive(std::string bytes);

// The first data byte that head entry `entry` may not reach: the next larger position of any
// entry, or the end of the data.
std::size_t recordEnd(const Archive& archive, std::size_t entry);

// The entry before `entry` whose record starts at the same position, or -1.
int sharedWith(const Archive& archive, std::size_t entry);

// The entry before `entry` with the same id (the one the game shows for that id), or -1.
int sameIdBefore(const Archive& archive, std::size_t entry);

// One column block of a record.
struct DecodedColumn {
  int startRow = 0;
  int runLength = 0;
  std::vector<std::uint16_t> indices;  // runLength palette indices, from startRow down
};

// A colour as the record stores it: 6 bits a channel.
struct Colour6 {
  int r = 0, g = 0, b = 0;
};

// A record as read. Fields not reached before `unreadable` was found stay -1 (sizes) or empty.
struct DecodedSprite {
  int indexBits = -1;
  int width = -1;
  int height = -1;
  int colours = -1;
  std::vector<Colour6> palette;
  int firstColumn = -1;
  int lastColumn = -1;
  std::vector<DecodedColumn> columns;  // firstColumn to lastColumn
  std::string unreadable;              // why the game refuses the record, or "" when it reads it
};

// Reads the record of head entry `entry` as the game does, never past recordEnd. Throws
// ArchiveError, naming the sprite, when the record is damaged; returns it with `unreadable` set
// when the game refuses its sizes.
DecodedSprite readSprite(const Archive& archive, std::size_t entry);

// A pixel of a picture: 8-bit red, green, blue and alpha (0 transparent, 255 opaque).
struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

// Whether the game draws nothing for a stored colour: the artists' key colour (red above 235,
// green at most 15, blue above 235) with the two lowest bits of each channel dropped.
bool isKeyColour6(const Colour6& c);

// A stored colour as the game draws it: each channel widened to 8 bits with its top bits
// repeated below (63 gives 255), opaque; the key colour gives a transparent pixel.
Pixel gameColour(const Colour6& c);

// The whole picture of a readable sprite, width x height pixels row by row: the stored pixels in
// the game's colours, transparent where the record stores none. Empty for an unreadable one.
std::vector<Pixel> spritePicture(const DecodedSprite& sprite);

}  // namespace pixbake
