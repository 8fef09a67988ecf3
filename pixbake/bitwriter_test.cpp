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

class BitWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { resetBitWriter(); }
  void TearDown() override { resetBitWriter(); }
};

TEST_F(BitWriterTest, FieldsGoInLeastSignificantBitFirst) {
  putNumber(4, 5);
  putNumber(8, 200);
  EXPECT_EQ(Bytes{0x85}, dataBytes());
  putByte();
  EXPECT_EQ((Bytes{0x85, 0x0C}), dataBytes());
  EXPECT_EQ(2, dataSize());
}

TEST_F(BitWriterTest, OnlyTheLowestBitsOfAValueAreWritten) {
  struct Case {
    int bits;
    int n;
    Bytes want;  // after padding the last byte
  };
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
    resetBitWriter();
    putNumber(c.bits, c.n);
    if (c.bits > 0 && c.bits % 8 != 0) putByte();
    EXPECT_EQ(c.want, dataBytes()) << c.bits << " bits of " << c.n;
  }
}

TEST_F(BitWriterTest, PutBitCompletesAByteOnTheEighthBit) {
  const int bits[] = {1, 0, 2, 0, 0, 0, 0};
  for (int b : bits) putBit(b);
  EXPECT_EQ(0, dataSize());
  putBit(-1);
  EXPECT_EQ(Bytes{0x85}, dataBytes());
}

TEST_F(BitWriterTest, PutByteAlwaysAppendsAndRestartsAtBitZero) {
  putByte();
  EXPECT_EQ(Bytes{0x00}, dataBytes());
  putBit(1);
  putBit(0);
  putBit(1);
  putByte();
  putNumber(2, 3);
  putByte();
  putByte();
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
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> op(0, 20);
  std::uniform_int_distribution<int> stringBits(0, 150);
  std::uniform_int_distribution<int> byteValue(0, 255);
  std::uniform_int_distribution<int> width(-2, 40);
  std::uniform_int_distribution<int> value(INT_MIN, INT_MAX);
  std::uniform_int_distribution<int> small(-40, 300);
  ReferenceWriter want;
  for (int i = 0; i < 50000; ++i) {
    const int o = op(rng);
    if (o == 0) {
      putByte();
      want.putByte();
    } else if (o <= 3) {
      const int b = small(rng) % 3;
      putBit(b);
      want.putBit(b);
    } else if (o == 20) {
      // A bit string; the bits past its length in its last byte must not reach the stream.
      const int count = stringBits(rng);
      Bytes bytes(static_cast<std::size_t>(count) / 8 + 1);
      for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(byteValue(rng));
      putBits(bytes.data(), static_cast<std::size_t>(count));
      for (int k = 0; k < count; ++k) {
        want.putBit(bytes[static_cast<std::size_t>(k) / 8] >> (k % 8) & 1);
      }
    } else {
      const int bits = width(rng);
      const int n = o % 2 ? value(rng) : small(rng);
      putNumber(bits, n);
      want.putNumber(bits, n);
    }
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

  e2e::TestDir tmp_;
  fs::path dir_ = tmp_.path();
};

TEST_F(SaveTest, AByteBoundaryAddsNothing) {
  putNumber(16, 0x1234);
  ASSERT_TRUE(save(path()));
  EXPECT_EQ((Bytes{0x34, 0x12}), saved());
}

TEST_F(SaveTest, PendingBitsArePaddedWithZeros) {
  putNumber(4, 5);
  putNumber(8, 200);
  ASSERT_TRUE(save(path()));
  EXPECT_EQ((Bytes{0x85, 0x0C}), saved());
}

TEST_F(SaveTest, NothingWrittenGivesAnEmptyFileInPlaceOfTheOldOne) {
  std::ofstream(path()) << "old contents";
  ASSERT_TRUE(save(path()));
  EXPECT_TRUE(fs::exists(path()));
  EXPECT_EQ(Bytes{}, saved());
}

TEST_F(SaveTest, EmptiesTheStream) {
  putNumber(3, 7);
  ASSERT_TRUE(save(path()));
  EXPECT_EQ(0, dataSize());
  putNumber(3, 2);  // starts a fresh byte: the saved bits are gone, pending ones too
  putByte();
  EXPECT_EQ(Bytes{0x02}, dataBytes());
}

TEST_F(SaveTest, UnwritablePathFailsAndStillEmptiesTheStream) {
  putNumber(8, 1);
  EXPECT_FALSE(save((dir_ / "missing" / "data").string()));
  EXPECT_FALSE(save(dir_.string()));
  if (fs::exists("/dev/full")) {
    putNumber(8, 1);  // opens and takes the buffered byte; the disk is full when it is flushed
    EXPECT_FALSE(save("/dev/full"));
  }
  EXPECT_EQ(0, dataSize());
}

TEST_F(SaveTest, DefaultsToDataInTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  putNumber(8, 0xAB);
  const bool ok = save();
  fs::current_path(before);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Bytes{0xAB}, saved());
}

}  // namespace
}  // namespace pixbake
