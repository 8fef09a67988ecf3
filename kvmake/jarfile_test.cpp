#include "kvmake/jarfile.h"

#include "kvmake/zip_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvmake {
namespace {

using testing::makeZip;
using testing::putNumber;

std::vector<std::string> names(const std::vector<JarEntry>& entries) {
  std::vector<std::string> found;
  for (const JarEntry& e : entries) found.push_back(e.name);
  return found;
}

TEST(JarFile, ListsNamesAndSizesInDirectoryOrder) {
  const auto entries = parseJarEntries(makeZip(
      {{"META-INF/", ""}, {"META-INF/MANIFEST.MF", "M: 1\n"}, {"com/example/Game.class", "cafe"}}));
  ASSERT_TRUE(entries);
  EXPECT_EQ(
      (std::vector<std::string>{"META-INF/", "META-INF/MANIFEST.MF", "com/example/Game.class"}),
      names(*entries));
  EXPECT_EQ(0u, (*entries)[0].compressedSize);
  EXPECT_EQ(5u, (*entries)[1].compressedSize);
  EXPECT_EQ(4u, (*entries)[2].compressedSize);
}

// The end record is found behind an archive comment of any length, also one that holds the
// record's own signature, and before anything that is not part of it.
TEST(JarFile, FindsTheEndRecordBehindAComment) {
  const std::string signature = "PK\x05\x06";
  for (const std::string& comment : {std::string(), std::string("built"),
                                     signature + std::string(30, 'x'), std::string(0xffff, 'c')}) {
    const auto entries = parseJarEntries(makeZip({{"a.png", "png"}}, comment));
    ASSERT_TRUE(entries) << comment.size();
    EXPECT_EQ((std::vector<std::string>{"a.png"}), names(*entries));
  }
}

TEST(JarFile, RefusesWhatIsNoWholeArchive) {
  const std::string zip = makeZip({{"a.png", "png"}, {"B.class", "class"}});
  const std::size_t end = zip.size() - 22;
  std::string tooMany = zip;
  tooMany[end + 10] = 3;  // three entries said, two there
  std::string outside = zip;
  outside[end + 16] = static_cast<char>(0x7f);  // the directory starts past the end record
  std::string wide = zip;
  wide[end + 16] = wide[end + 17] = wide[end + 18] = wide[end + 19] = static_cast<char>(0xff);
  const std::string cases[] = {
      "",
      std::string(100, '\0'),  // the size of a JAR, but no archive
      zip.substr(0, zip.size() - 1),
      zip.substr(1),  // the directory no longer where the record says
      tooMany,
      outside,
      wide,
      zip + "trailing",
  };
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(parseJarEntries(bytes)) << bytes.size();
  }
}

TEST(JarFile, ReadsNothingFromAMissingFile) {
  EXPECT_FALSE(readJarEntries("/nonexistent/kvmake/game.jar"));
}

}  // namespace
}  // namespace kvmake
