/*
 * Tests BitWriter and bitsFor against worked byte values and against ReferenceWriter, a model that
 * places one bit at a time exactly as the stream is defined. Fixed cases pin down
 * least-significant-first packing, the masking of bits above a field's width, sign fill past 32
 * bits, and putByte appending even when no bit is pending. A long seeded random sequence then
 * mixes putByte, putBit, putNumber and record-shaped runs of reserve, put and putFields, and
 * compares the bytes with the model. SaveTest checks the file that save writes, its zero padding,
 * and that the stream is emptied whether save succeeds or fails.
 */
#include "pixbake/bitwriter.h"

#include "e2e.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace pixbake {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(BitsForTest, SmallestWidthThatHoldsN) {
  // Any n up to 2, negatives included, gives 1, since 2^1 >= n. 2049 needs 12 because 2^11 = 2048,
  // and anything above 2^30 gives -1.
  const int cases[][2] = {
      {INT_MIN, 1},
      {-1, 1},
      {0, 1},
      {1, 1},
      {2, 1},
      {3, 2},
      {4, 2},
      {5, 3},
      {8, 3},
      {9, 4},
      {16, 4},
      {17, 5},
      {2047, 11},
      {2048, 11},
      {2049, 12},
      {1 << 29, 29},
      {(1 << 29) + 1, 30},
      {1 << 30, 30},
      {(1 << 30) + 1, -1},
      {INT_MAX, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c[1], bitsFor(c[0])) << c[0];
}

// Copies the completed bytes, since dataBytes stays valid only until the next write.
Bytes bytesOf(const BitWriter& w) { return Bytes(w.dataBytes().begin(), w.dataBytes().end()); }

// A fresh writer per test.
class BitWriterTest : public ::testing::Test {
 protected:
  Bytes dataBytes() const { return bytesOf(w); }
  int dataSize() const { return w.dataSize(); }

  BitWriter w;
};

TEST_F(BitWriterTest, FieldsGoInLeastSignificantBitFirst) {
  w.putNumber(4, 5);
  w.putNumber(8, 200);
  // 5 fills bits 0-3, and the low nibble of 200 (0xC8), which is 8, fills bits 4-7, giving 0x85.
  // The high nibble 0xC stays pending until putByte writes 0x0C.
  EXPECT_EQ(Bytes{0x85}, dataBytes());
  w.putByte();
  EXPECT_EQ((Bytes{0x85, 0x0C}), dataBytes());
  EXPECT_EQ(2, dataSize());
}

TEST_F(BitWriterTest, OnlyTheLowestBitsOfAValueAreWritten) {
  struct Case {
    int bits;
    int n;
    Bytes want;  // after padding the last byte
  };
  // 12 bits of -2 are 0xFFE, written as FE then 0F. 40 bits of INT_MIN are 0x80000000, then eight
  // copies of its sign bit, 0xFF. 70 bits of -2 end with six 1 bits, 0x3F.
  const Case cases[] = {
      {6, -1, {0x3F}},
      {8, 256, {0x00}},
      {7, 128, {0x00}},
      {8, 200, {0xC8}},
      {12, -2, {0xFE, 0x0F}},
      {3, -8, {0x00}},
      {31, INT_MIN, {0x00, 0x00, 0x00, 0x00}},
      {32, INT_MIN, {0x00, 0x00, 0x00, 0x80}},
      {32, -1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {33, 1, {0x01, 0x00, 0x00, 0x00, 0x00}},        // the sign of a positive n is 0
      {40, INT_MIN, {0x00, 0x00, 0x00, 0x80, 0xFF}},  // a negative one keeps giving 1s
      {70, -2, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}},
      {0, 5, {}},
      {-3, 5, {}},
      {INT_MIN, -1, {}},
  };
  for (const Case& c : cases) {
    BitWriter fresh;
    fresh.putNumber(c.bits, c.n);
    // Only a partial byte is padded, because putByte on a byte boundary would append a further
    // zero byte.
    if (c.bits > 0 && c.bits % 8 != 0) fresh.putByte();
    EXPECT_EQ(c.want, bytesOf(fresh)) << c.bits << " bits of " << c.n;
  }
}

TEST_F(BitWriterTest, PutBitCompletesAByteOnTheEighthBit) {
  // Any non-zero value counts as a 1 bit, 2 and -1 included, so bits 0, 2 and 7 are set: 0x01 +
  // 0x04 + 0x80 = 0x85.
  const int bits[] = {1, 0, 2, 0, 0, 0, 0};
  for (int b : bits) w.putBit(b);
  EXPECT_EQ(0, dataSize());
  w.putBit(-1);
  EXPECT_EQ(Bytes{0x85}, dataBytes());
}

TEST_F(BitWriterTest, PutByteAlwaysAppendsAndRestartsAtBitZero) {
  w.putByte();
  EXPECT_EQ(Bytes{0x00}, dataBytes());
  w.putBit(1);
  w.putBit(0);
  w.putBit(1);
  w.putByte();
  w.putNumber(2, 3);
  w.putByte();
  w.putByte();
  // The first putByte had nothing pending and gave 0x00. The bits 1, 0, 1 give 0x05, 2 bits of 3
  // give 0x03, and the last putByte, again with nothing pending, gives 0x00.
  EXPECT_EQ((Bytes{0x00, 0x05, 0x03, 0x00}), dataBytes());
}

// One bit at a time, exactly as the stream is defined.
class ReferenceWriter {
 public:
  void putBit(int b) {
    if (b) cbyte_ |= static_cast<std::uint8_t>(1u << bit_);
    if (++bit_ == 8) putByte();
  }
  void putByte() {
    data.push_back(cbyte_);
    cbyte_ = 0;
    bit_ = 0;
  }
  // For bits <= 0 the loop does nothing, matching putNumber. Once n has shifted 31 times it is 0
  // or -1, so its sign bit repeats.
  void putNumber(int bits, int n) {
    for (int i = 0; i < bits; ++i) {
      putBit(n & 1);
      n >>= 1;  // arithmetic: a negative n keeps its sign bit
    }
  }
  Bytes data;

 private:
  std::uint8_t cbyte_ = 0;
  int bit_ = 0;
};

TEST_F(BitWriterTest, MatchesAWriterOfSingleBits) {
  // A fixed seed gives every run of the test the same sequence, so a failure reproduces.
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> op(0, 20);
  std::uniform_int_distribution<int> runs(0, 8);
  std::bernoulli_distribution single;
  std::uniform_int_distribution<int> runLength(1, 40);
  std::uniform_int_distribution<int> fieldBits(0, 32);
  std::uniform_int_distribution<std::uint32_t> field;
  // Widths from -2 to 40 cover writing nothing as well as sign fill past 32 bits.
  std::uniform_int_distribution<int> width(-2, 40);
  std::uniform_int_distribution<int> value(INT_MIN, INT_MAX);
  std::uniform_int_distribution<int> small(-40, 300);
  ReferenceWriter want;
  for (int i = 0; i < 50000; ++i) {
    // o picks the operation: 0 is putByte, 1 to 3 putBit, 20 a whole record, and the rest
    // putNumber, with any int for odd o and a small value for even o.
    const int o = op(rng);
    if (o == 0) {
      w.putByte();
      want.putByte();
    } else if (o <= 3) {
      // The remainder of a negative value is negative, so putBit gets values from -2 to 2.
      const int b = small(rng) % 3;
      w.putBit(b);
      want.putBit(b);
    } else if (o == 20) {
      // The way a record is written: room made for all of it at once, then single fields and
      // runs of equal-width ones, whose values have bits above their width that must not reach
      // the stream.
      std::vector<std::pair<int, std::vector<std::uint32_t>>> record(
          static_cast<std::size_t>(runs(rng)));
      std::size_t bits = 0;
      for (auto& [fieldWidth, values] : record) {
        fieldWidth = fieldBits(rng);
        values.resize(static_cast<std::size_t>(single(rng) ? 1 : runLength(rng)));
        for (std::uint32_t& v : values) v = field(rng);
        bits += static_cast<std::size_t>(fieldWidth) * values.size();
      }
      w.reserve(bits);
      for (const auto& [fieldWidth, values] : record) {
        if (values.size() == 1) {
          w.put(values[0], fieldWidth);
        } else {
          w.putFields(static_cast<int>(values.size()), fieldWidth,
                      [&values](int k) { return values[static_cast<std::size_t>(k)]; });
        }
        // The width never exceeds 32, so only the lowest fieldWidth bits of the cast value reach
        // the model's stream.
        for (std::uint32_t v : values) want.putNumber(fieldWidth, static_cast<int>(v));
      }
    } else {
      const int bits = width(rng);
      const int n = o % 2 ? value(rng) : small(rng);
      w.putNumber(bits, n);
      want.putNumber(bits, n);
    }
    // Checking every 97 operations stops soon after a mismatch appears, without copying the stream
    // after every step.
    if (i % 97 == 0) {
      ASSERT_EQ(want.data, dataBytes()) << "after operation " << i;
    }
  }
  EXPECT_EQ(want.data, dataBytes());
}

class SaveTest : public BitWriterTest {
 protected:
  std::string path() const { return (dir_ / "data").string(); }

  Bytes saved() const {
    std::ifstream in(path(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // tmp_ is declared before dir_, so it is constructed first and dir_ can be initialised from it.
  e2e::TestDir tmp_;
  fs::path dir_ = tmp_.path();
};

// On a byte boundary, save adds no padding byte, unlike putByte.
TEST_F(SaveTest, AByteBoundaryAddsNothing) {
  w.putNumber(16, 0x1234);
  ASSERT_TRUE(w.save(path()));
  EXPECT_EQ((Bytes{0x34, 0x12}), saved());
}

TEST_F(SaveTest, PendingBitsArePaddedWithZeros) {
  w.putNumber(4, 5);
  w.putNumber(8, 200);
  ASSERT_TRUE(w.save(path()));
  EXPECT_EQ((Bytes{0x85, 0x0C}), saved());
}

// save writes even an empty stream and replaces the old file's contents.
TEST_F(SaveTest, NothingWrittenGivesAnEmptyFileInPlaceOfTheOldOne) {
  std::ofstream(path()) << "old contents";
  ASSERT_TRUE(w.save(path()));
  EXPECT_TRUE(fs::exists(path()));
  EXPECT_EQ(Bytes{}, saved());
}

TEST_F(SaveTest, EmptiesTheStream) {
  w.putNumber(3, 7);
  ASSERT_TRUE(w.save(path()));
  EXPECT_EQ(0, dataSize());
  w.putNumber(3, 2);  // starts a fresh byte: the saved bits are gone, pending ones too
  w.putByte();
  EXPECT_EQ(Bytes{0x02}, dataBytes());
}

TEST_F(SaveTest, UnwritablePathFailsAndStillEmptiesTheStream) {
  w.putNumber(8, 1);
  // A path in a missing directory and a path that is a directory both fail. After the first
  // failure the stream is already empty, so this second save has nothing to write.
  EXPECT_FALSE(w.save((dir_ / "missing" / "data").string()));
  EXPECT_FALSE(w.save(dir_.string()));
  if (fs::exists("/dev/full")) {
    w.putNumber(8, 1);  // opens and takes the buffered byte; the disk is full when it is flushed
    EXPECT_FALSE(w.save("/dev/full"));
  }
  // save empties the stream whether or not it succeeded.
  EXPECT_EQ(0, dataSize());
}

TEST_F(SaveTest, DefaultsToDataInTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  w.putNumber(8, 0xAB);
  const bool ok = w.save();
  // The working directory is restored before any assertion, because a failing ASSERT would return
  // early and leave it changed for later tests.
  fs::current_path(before);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Bytes{0xAB}, saved());
}

}  // namespace
}  // namespace pixbake
