#include "pixbake/encoder.h"

#include "pixbake/bitwriter.h"
#include "sprite_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pixbake {
namespace {

std::uint32_t rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b) << 16 | 0xFF000000u;
}

const std::uint32_t KEY = rgb(255, 0, 255);
const std::uint32_t RED = rgb(255, 0, 0);
const std::uint32_t GREEN = rgb(0, 255, 0);
const std::uint32_t BLUE = rgb(0, 0, 255);

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Image(int w, int h, std::uint32_t fill)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  Image(int w, int h, std::vector<std::uint32_t> p) : width(w), height(h), pixels(std::move(p)) {}

  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

  // What the record must describe, after the game's key colour.
  SpriteGeometry geometry() const {
    return geometryOf(width, height, [this](int x, int y) {
      const std::uint32_t p = at(x, y);
      return !isKeyColour(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
    });
  }
};

std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::uint8_t b : bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", b);
    text += (text.empty() ? "" : " ") + std::string(two);
  }
  return text;
}

// The encoder writes onto `stream` and is counted as the directory walk counts it: `entryPos` is
// the offset of the last record written, `imagesEncoded` how many were.
class EncoderTest : public ::testing::Test {
 protected:
  // Encodes `image` and returns what the encoder printed.
  std::string encode(const Image& image, bool expectWritten = true) {
    ::testing::internal::CaptureStdout();
    const std::optional<Record> record =
        encodePixels(stream, image.pixels, image.width, image.height);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(expectWritten, record.has_value()) << out;
    if (record) {
      entryPos = record->offset;
      ++imagesEncoded;
    }
    return out;
  }

  std::vector<std::uint8_t> dataBytes() const {
    return std::vector<std::uint8_t>(stream.dataBytes().begin(), stream.dataBytes().end());
  }
  std::string streamText() const {
    return std::string(stream.dataBytes().begin(), stream.dataBytes().end());
  }

  BitWriter stream;
  int entryPos = 0;
  int imagesEncoded = 0;
};

// ---------------------------------------------------------------------------------------------
// Whole records, byte for byte

struct RecordCase {
  std::string name;
  Image image;
  std::string bytes;
  std::string report;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class RecordTest : public EncoderTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTest, WritesTheRecordAndReports) {
  const RecordCase& c = GetParam();
  EXPECT_EQ(c.report, encode(c.image));
  EXPECT_EQ(c.bytes, hex(dataBytes()));
  EXPECT_EQ(0, entryPos);
  EXPECT_EQ(1, imagesEncoded);
}

INSTANTIATE_TEST_SUITE_P(
    Encoder, RecordTest,
    ::testing::Values(
        // Palette in order of first appearance; column 0 is all key colour and left out.
        RecordCase{"KeyColumnAndFourColours", Image(3, 2, {KEY, RED, KEY, KEY, GREEN, BLUE}),
                   "32 20 f8 07 fe 1f 00 80 1f 00 80 3f 10 80 90 21 18",
                   "  1 -> 2   4 colors = 2 bits, total 17 bytes\n"},
        RecordCase{"OneColour", Image(8, 4, rgb(10, 20, 30)),
                   "81 40 20 14 07 70 00 02 00 01 80 00 40 00 20 00 10 00 08 00 04 00",
                   "  0 -> 7   1 colors = 1 bits, total 22 bytes\n"},
        // 64 bits of fields: the flush still appends a whole zero byte.
        RecordCase{"EndsOnAByteBoundary", Image(1, 3, rgb(4, 8, 12)), "11 30 10 08 03 00 80 01 00",
                   "  0 -> 0   1 colors = 1 bits, total 9 bytes\n"}),
    [](const auto& p) { return p.param.name; });

TEST_F(EncoderTest, RecordsFollowEachOtherOnByteBoundaries) {
  encode(Image(3, 2, {KEY, RED, KEY, KEY, GREEN, BLUE}));
  const std::string first = streamText();
  encode(Image(8, 4, rgb(10, 20, 30)));
  EXPECT_EQ(17, entryPos);
  EXPECT_EQ(2, imagesEncoded);
  EXPECT_EQ(17u + 22u, dataBytes().size());
  EXPECT_EQ(first, streamText().substr(0, 17));
}

// ---------------------------------------------------------------------------------------------
// The key colour range

struct KeyCase {
  int r, g, b;
  bool transparent;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class KeyColourTest : public EncoderTest, public ::testing::WithParamInterface<KeyCase> {};

// The probe stands left of a black pixel: a transparent one moves the first column to 1.
TEST_P(KeyColourTest, DecidesTheFirstColumn) {
  const KeyCase& c = GetParam();
  const std::string out = encode(Image(2, 1, {rgb(c.r, c.g, c.b), rgb(0, 0, 0)}));
  EXPECT_EQ(c.transparent ? "  1 -> 1   " : "  0 -> 1   ", out.substr(0, 11));
}

INSTANTIATE_TEST_SUITE_P(Encoder, KeyColourTest,
                         ::testing::Values(KeyCase{236, 15, 236, true}, KeyCase{255, 0, 255, true},
                                           KeyCase{235, 0, 255, false},
                                           KeyCase{255, 16, 255, false},
                                           KeyCase{255, 0, 235, false}));

TEST_F(EncoderTest, RunsStoreTheKeyPixelsBetweenVisibleOnes) {
  // Column 1 is all key colour between two visible columns; column 2 has a key pixel inside its
  // run. Both are stored with the key colour's own index.
  const std::uint32_t k = KEY;
  const std::uint32_t r = RED;
  const Image image(3, 3, {k, k, r, r, k, k, k, k, r});
  encode(image);
  const Sprite s = decodeSprite(streamText(), 0);
  ASSERT_EQ(3u, s.columns.size());
  EXPECT_EQ(1, s.columns[0].startRow);
  EXPECT_EQ(1, s.columns[0].runLength);
  EXPECT_EQ((std::vector<int>{0, 0, 0}), s.columns[1].indices);
  EXPECT_EQ(0, s.columns[1].startRow);
  EXPECT_EQ((std::vector<int>{1, 0, 1}), s.columns[2].indices);
}

TEST_F(EncoderTest, AnImageWithoutVisiblePixelsIsOneWholeColumn) {
  EXPECT_EQ("  0 -> 0   1 colors = 1 bits, total 8 bytes\n", encode(Image(3, 2, KEY)));
  const Sprite s = decodeSprite(streamText(), 0);
  EXPECT_EQ(0, s.firstColumn);
  EXPECT_EQ(0, s.lastColumn);
  ASSERT_EQ(1u, s.columns.size());
  EXPECT_EQ(0, s.columns[0].startRow);
  EXPECT_EQ((std::vector<int>{0, 0}), s.columns[0].indices);
}

// ---------------------------------------------------------------------------------------------
// Limits

// `count` distinct quantised colours, each also present with its two lowest bits set, which
// must not count again; the rest of the 256 x 128 image repeats the first colour.
Image manyColours(int count) {
  Image image(256, 128, rgb(0, 0, 40));
  for (int i = 0; i < count; ++i) {
    const int r = 4 * (i % 64);
    const int g = 4 * (i / 64 % 64);
    image.pixels[2 * static_cast<std::size_t>(i)] = rgb(r, g, 40);
    image.pixels[2 * static_cast<std::size_t>(i) + 1] = rgb(r | 3, g | 3, 43);
  }
  return image;
}

TEST_F(EncoderTest, TwoThousandFortyEightColoursFitElevenBits) {
  const std::string out = encode(manyColours(2048));
  EXPECT_NE(std::string::npos, out.find("   2048 colors = 11 bits, total ")) << out;
  const SpriteGeometry full = manyColours(2048).geometry();
  Sprite s;
  ASSERT_NO_THROW(s = decodeSprite(streamText(), 0, &full));
  EXPECT_EQ(11, s.indexBits);
  EXPECT_EQ(2048u, s.palette.size());
}

TEST_F(EncoderTest, TooManyColoursWriteNothing) {
  encode(Image(8, 4, rgb(10, 20, 30)));
  const std::string before = streamText();
  EXPECT_EQ("Too many colors: 2049 (must be at most 2048)\n", encode(manyColours(2049), false));
  EXPECT_EQ(before, streamText());
  EXPECT_EQ(0, entryPos);
  EXPECT_EQ(1, imagesEncoded);
}

TEST_F(EncoderTest, FieldsKeepTheirLowestBits) {
  Image image(256, 128, KEY);
  for (int y = 40; y < 46; ++y) image.at(10, y) = RED;    // start row 40
  for (int y = 5; y < 105; ++y) image.at(20, y) = GREEN;  // run of 100 rows
  image.at(70, 0) = BLUE;                                 // last column 70
  encode(image);
  const SpriteGeometry full = image.geometry();
  Sprite s;
  ASSERT_NO_THROW(s = decodeSprite(streamText(), 0, &full));
  EXPECT_EQ(0, s.widthField);
  EXPECT_EQ(0, s.heightField);
  EXPECT_EQ(10, s.firstField);
  EXPECT_EQ(6, s.lastField);
  ASSERT_EQ(61u, s.columns.size());  // every column from 10 to 70
  EXPECT_EQ(8, s.columns[0].startField);
  EXPECT_EQ(6, s.columns[0].runField);
  EXPECT_EQ(5, s.columns[10].startField);
  EXPECT_EQ(36, s.columns[10].runField);
  EXPECT_EQ(100u, s.columns[10].indices.size());
  // A column without visible pixels is as tall as the image: 128 is written 0.
  EXPECT_EQ(0, s.columns[1].runField);
  EXPECT_EQ(128u, s.columns[1].indices.size());
  EXPECT_EQ(streamText().size(), s.size);
}

// The first bytes of a PNG file: the signature, then an IHDR chunk of `type` giving `width` and
// `height` (big-endian), cut to `size` bytes.
std::string pngStart(std::uint32_t width, std::uint32_t height, std::string type = "IHDR",
                     std::string signature = "\x89PNG\r\n\x1a\n", std::size_t size = 24) {
  std::string bytes = signature + std::string("\0\0\0\x0d", 4) + type;
  for (const std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
  }
  return bytes.substr(0, size);
}

struct HeaderCase {
  std::string name;
  std::string head;
  std::optional<PngSize> size;
};

class PngHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PngHeaderTest, GivesTheSizeOfAPngOnly) {
  const HeaderCase& c = GetParam();
  const std::optional<PngSize> size = pngHeaderSize(c.head);
  ASSERT_EQ(c.size.has_value(), size.has_value());
  if (size) {
    EXPECT_EQ(c.size->width, size->width);
    EXPECT_EQ(c.size->height, size->height);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Encoder, PngHeaderTest,
    ::testing::Values(
        HeaderCase{"WidthThenHeightBigEndian", pngStart(0x0102, 0x030405), PngSize{258, 197637}},
        HeaderCase{"BeyondTheIntRange", pngStart(0xFFFFFFFF, 0x80000000),
                   PngSize{0xFFFFFFFF, 0x80000000}},
        HeaderCase{"Zero", pngStart(0, 7), PngSize{0, 7}},
        HeaderCase{"MoreBytesAfterTheHeader", pngStart(3, 4) + "rest of the file", PngSize{3, 4}},
        HeaderCase{"CutShort", pngStart(3, 4, "IHDR", "\x89PNG\r\n\x1a\n", 23), std::nullopt},
        HeaderCase{"AnotherChunkFirst", pngStart(3, 4, "IDAT"), std::nullopt},
        HeaderCase{"NotAPngSignature", pngStart(3, 4, "IHDR", "GIF89a\0\0"), std::nullopt},
        HeaderCase{"Empty", "", std::nullopt}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace pixbake
