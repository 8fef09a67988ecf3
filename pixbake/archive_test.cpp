/*
 * Tests the archive reader. readArchive parses a head and the data after it: a count byte, then
 * three bytes per entry, which are an id and a two-byte position into the data. readSprite decodes
 * one entry's record into a DecodedSprite, and spritePicture expands that sprite row by row. The
 * records come from three sources: the encoder's own output, literal bytes, and records built
 * field by field with Fields and record() for shapes the encoder never writes. Records with
 * impossible sizes come back with a reason in unreadable and no picture. Damaged archives throw
 * ArchiveError, whose message names the sprite's id and its entry counted from 1.
 */
#include "pixbake/archive.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pixbake {
namespace {

// Reads a pair of hex digits every three characters, which steps over the separating spaces: "01
// 07" gives the bytes 0x01 and 0x07. The last pair needs no trailing space.
std::string bytes(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 3) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

// The encoder's worked examples (encoder_test.cpp), byte for byte.
const std::string RECORD_A = bytes("32 20 f8 07 fe 1f 00 80 1f 00 80 3f 10 80 90 21 18");
const std::string RECORD_B =
    bytes("81 40 20 14 07 70 00 02 00 01 80 00 40 00 20 00 10 00 08 00 04 00");
const std::string RECORD_C = bytes("11 30 10 08 03 00 80 01 00");

// An archive of one entry, id 7 at position 0, holding `record`.
std::string single(const std::string& record) { return bytes("01 07 00 00") + record; }

// A record made field by field, least significant bit first, for those pixbake never writes.
class Fields {
 public:
  // Starts a new zero byte each time the bit count reaches a multiple of 8, then sets only the 1
  // bits. For example, writing 3 in 2 bits after 4 bits are already written sets bits 4 and 5 of
  // the first byte.
  Fields& put(unsigned value, int bits) {
    for (int i = 0; i < bits; ++i, ++bit_) {
      if (bit_ % 8 == 0) bytes_ += '\0';
      if (value >> i & 1) bytes_.back() = static_cast<char>(bytes_.back() | 1 << (bit_ % 8));
    }
    return *this;
  }
  // Appends one more zero byte after the bytes that hold the fields.
  std::string bytes() const { return bytes_ + '\0'; }

 private:
  std::string bytes_;
  // The number of bits written so far; bit_ % 8 is the position within the last byte.
  int bit_ = 0;
};

// A record of W = 2 with three colours (red, blue, the key colour) whose columns `first` to
// `last` each hold the run `start`, `run` of colour `index`; the fields as given, unchecked.
std::string record(unsigned width, unsigned height, unsigned first, unsigned last, unsigned start,
                   unsigned run, unsigned index, unsigned indexBits = 2) {
  Fields f;
  // The fields come in the order writeRecord uses: the index width in 4 bits, the width in 8, the
  // height in 7, then the colour count less one in indexBits bits (2 for three colours).
  f.put(indexBits, 4).put(width, 8).put(height, 7).put(2, indexBits);
  // Each colour is three 6-bit components in the order red, green, blue: red here, then blue and
  // the key colour on the next two lines.
  f.put(63, 6).put(0, 6).put(0, 6);
  f.put(0, 6).put(0, 6).put(63, 6);
  f.put(63, 6).put(0, 6).put(63, 6);
  f.put(first, 6).put(last, 6);
  // When last < first the unsigned loop never runs, so the record holds no column runs at all, as
  // in ColumnsWrapped.
  for (unsigned x = first; x <= last; ++x) {
    // Each column holds a start row in 5 bits and a run length in 6, then one index per row. With
    // index 2, every stored pixel is the key colour.
    f.put(start, 5).put(run, 6);
    for (unsigned y = 0; y < run; ++y) f.put(index, indexBits);
  }
  return f.bytes();
}

// Reads entry 0, the first entry in the head.
DecodedSprite readOnly(const std::string& archiveBytes) {
  const Archive a = readArchive(archiveBytes);
  return readSprite(a, 0);
}

// A value-initialised Pixel. The picture holds it for key-colour pixels and for rows outside a
// column's run.
const Pixel NONE{};
const Pixel RED{255, 0, 0, 255};
const Pixel GREEN{0, 255, 0, 255};
const Pixel BLUE{0, 0, 255, 255};

// ---------------------------------------------------------------------------------------------
// Records pixbake writes

struct RecordCase {
  std::string name;
  std::string record;
  int indexBits, width, height, colours, first, last;
  std::vector<Pixel> picture;
};

// Lets GoogleTest print a failing case by its name instead of dumping the record's bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class ReadRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ReadRecord, GivesTheFieldsAndThePicture) {
  const RecordCase& c = GetParam();
  const DecodedSprite s = readOnly(single(c.record));
  // An empty reason means the record was readable.
  EXPECT_EQ("", s.unreadable);
  EXPECT_EQ(c.indexBits, s.indexBits);
  EXPECT_EQ(c.width, s.width);
  EXPECT_EQ(c.height, s.height);
  EXPECT_EQ(c.colours, s.colours);
  EXPECT_EQ(c.first, s.firstColumn);
  EXPECT_EQ(c.last, s.lastColumn);
  EXPECT_EQ(c.picture, spritePicture(s));
}

const Pixel DIM{8, 20, 28, 255};  // (10, 20, 30) kept at 6 bits and widened as the game does

// Each case lists, in order: index width, width, height, colour count, first and last column, and
// the picture row by row.
INSTANTIATE_TEST_SUITE_P(
    Archive, ReadRecord,
    ::testing::Values(
        // Column 0 is all key colour and not stored; (2, 0) is key colour outside the run.
        RecordCase{"KeyColumnAndFourColours",
                   RECORD_A,
                   2,
                   3,
                   2,
                   4,
                   1,
                   2,
                   {NONE, RED, NONE, NONE, GREEN, BLUE}},
        RecordCase{"OneColour", RECORD_B, 1, 8, 4, 1, 0, 7, std::vector<Pixel>(32, DIM)},
        RecordCase{"EndsOnAByteBoundary", RECORD_C, 1, 1, 3, 1, 0, 0,
                   std::vector<Pixel>(3, Pixel{4, 8, 12, 255})},
        // A key-colour pixel inside a run is stored and still transparent.
        RecordCase{"KeyColourInsideARun", record(2, 3, 1, 1, 1, 2, 2), 2, 2, 3, 3, 1, 1,
                   std::vector<Pixel>(6, NONE)}),
    [](const auto& p) { return p.param.name; });

// Every expected component equals v * 4 + v / 16 for a 6-bit value v: 33 gives 132 + 2 = 134, 59
// gives 236 + 3 = 239, 58 gives 235 and 63 gives 255. Alpha is always 255.
TEST(Archive, GameColoursWidenSixBitsAndDropTheKey) {
  EXPECT_EQ((Pixel{0, 0, 0, 255}), gameColour({0, 0, 0}));
  EXPECT_EQ((Pixel{255, 4, 134, 255}), gameColour({63, 1, 33}));
  // The key colour's edges: red and blue from 59 up, green up to 3.
  EXPECT_EQ(NONE, gameColour({59, 3, 59}));
  // Green 4 is one past the key range, so this pixel is drawn.
  EXPECT_EQ((Pixel{239, 16, 239, 255}), gameColour({59, 4, 59}));
  // Red 58 is one short of the key range, so this pixel is drawn too.
  EXPECT_EQ((Pixel{235, 0, 255, 255}), gameColour({58, 0, 63}));
}

TEST(Archive, EntriesShareRecordsAndIds) {
  // id 7 and 9 at the first record, id 7 again at the second.
  const Archive a = readArchive(bytes("03 07 00 00 09 00 00 07 11 00") + RECORD_A + RECORD_B);
  ASSERT_EQ(3u, a.head.size());
  // The head takes 1 + 3 * 3 = 10 bytes, so the size is the head plus both records: 10 + 17 + 22 =
  // 49.
  EXPECT_EQ(10u + 17u + 22u, a.size);
  // recordEnd counts from the data after the head. Entries 0 and 1 both end where the record at 17
  // starts, and entry 2 ends with the data at 17 + 22 = 39.
  EXPECT_EQ(17u, recordEnd(a, 0));
  EXPECT_EQ(17u, recordEnd(a, 1));
  EXPECT_EQ(39u, recordEnd(a, 2));
  // sharedWith gives the earlier entry at the same position, or -1 for the first entry at a
  // position. sameIdBefore gives the earlier entry with the same id, or -1.
  EXPECT_EQ(-1, sharedWith(a, 0));
  EXPECT_EQ(0, sharedWith(a, 1));
  EXPECT_EQ(-1, sharedWith(a, 2));
  EXPECT_EQ(-1, sameIdBefore(a, 1));
  EXPECT_EQ(0, sameIdBefore(a, 2));
  // 8 is RECORD_B's width, as in the OneColour case.
  EXPECT_EQ(8, readSprite(a, 2).width);
}

TEST(Archive, AnEmptyHeadMayHaveDataAfterIt) {
  // A count of 0 leaves no entries, yet the two bytes after the head still count toward size.
  const Archive a = readArchive(bytes("00 ff ff"));
  EXPECT_TRUE(a.head.empty());
  EXPECT_EQ(3u, a.size);
}

// ---------------------------------------------------------------------------------------------
// Records the game refuses for their sizes: listed, not drawn

struct UnreadableCase {
  std::string name;
  std::string record;
  std::string why;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class Unreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(Unreadable, IsReturnedWithWhyAndNoPicture) {
  const DecodedSprite s = readOnly(single(GetParam().record));
  EXPECT_EQ(GetParam().why, s.unreadable);
  // An unreadable sprite expands to no pixels at all, not to a transparent picture.
  EXPECT_TRUE(spritePicture(s).empty());
}

// Width256 and Height128 carry the 0 that 256 columns or 128 rows leave in 8 and 7 bits, and the
// reader refuses that 0. A run must be at least one row long and must end within the height; 3 + 3
// > 5 fails. Only the first bad column, 1, is named.
INSTANTIATE_TEST_SUITE_P(
    Archive, Unreadable,
    ::testing::Values(
        UnreadableCase{"Width256", record(0, 5, 0, 0, 0, 5, 0), "width is 0"},
        UnreadableCase{"Height128", record(5, 0, 0, 0, 0, 5, 0), "height is 0"},
        UnreadableCase{"ColumnsWrapped", record(100, 5, 60, 6, 0, 5, 0),
                       "columns 60-6 are outside the width 100"},
        UnreadableCase{"LastColumnOutside", record(4, 5, 0, 4, 0, 5, 0),
                       "columns 0-4 are outside the width 4"},
        UnreadableCase{"EmptyRun", record(4, 5, 1, 2, 0, 0, 0),
                       "column 1: a run of 0 rows from row 0 does not fit the height 5"},
        UnreadableCase{"RunBelowThePicture", record(4, 5, 1, 2, 3, 3, 0),
                       "column 1: a run of 3 rows from row 3 does not fit the height 5"}),
    [](const auto& p) { return p.param.name; });

// ---------------------------------------------------------------------------------------------
// Damaged archives

struct DamageCase {
  std::string name;
  std::string archive;
  std::string message;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class Damaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, IsRefusedNamingTheSprite) {
  try {
    const Archive a = readArchive(GetParam().archive);
    // Either readArchive or readSprite may throw, so every entry is read inside the try.
    for (std::size_t e = 0; e < a.head.size(); ++e) readSprite(a, e);
    FAIL() << "read without complaint";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(GetParam().message, e.what());
  }
}

// A position equal to the data size is refused, as a larger one is: 0 of 0 bytes, and 17 of 17.
// IndexWidthTwelve gets the index width message from a four-byte record, not the cut-short one.
INSTANTIATE_TEST_SUITE_P(
    Archive, Damaged,
    ::testing::Values(
        DamageCase{"Empty", "", "it is empty"},
        DamageCase{"CutHead", bytes("02 07 00 00 09"),
                   "it ends inside its head (2 entries need 7 bytes, it has 5)"},
        DamageCase{"PositionPastTheData", bytes("01 07 05 00 00 00 00"),
                   "sprite 7 (entry 1) starts at 5, past the end of the data (3 bytes)"},
        DamageCase{"NoDataAtAll", bytes("01 07 00 00"),
                   "sprite 7 (entry 1) starts at 0, past the end of the data (0 bytes)"},
        DamageCase{"SecondEntryPastTheData", bytes("02 07 00 00 08 11 00") + RECORD_A,
                   "sprite 8 (entry 2) starts at 17, past the end of the data (17 bytes)"},
        DamageCase{"CutRecord", single(RECORD_A.substr(0, 10)),
                   "sprite 7 (entry 1): the record is cut short"},
        DamageCase{"CutInsideTheFirstFields", single(RECORD_A.substr(0, 2)),
                   "sprite 7 (entry 1): the record is cut short"},
        // A record may not reach into the next one, whichever entry comes first in the head.
        DamageCase{"ReachesIntoTheNext",
                   bytes("02 05 0a 00 07 00 00") + RECORD_A.substr(0, 10) + RECORD_B,
                   "sprite 7 (entry 2): the record is cut short"},
        DamageCase{"IndexWidthZero", single(record(4, 5, 0, 0, 0, 5, 0, 0)),
                   "sprite 7 (entry 1): index width 0 is outside 1 to 11"},
        DamageCase{"IndexWidthTwelve", single(bytes("0c 00 00 00")),
                   "sprite 7 (entry 1): index width 12 is outside 1 to 11"},
        DamageCase{"IndexOutsideThePalette", single(record(4, 5, 0, 1, 0, 5, 3)),
                   "sprite 7 (entry 1): colour index 3 is outside the palette of 3 colours"}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace pixbake
