#include "qorjp/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace qorjp {
namespace {

TEST(OutputTest, InMemoryLimitDropsWholeLinesAfterIt) {
  Output out(Output::InMemory{11});
  out.line("12345");
  out.line("// ", "x");
  EXPECT_FALSE(out.failed());
  out.line("toolong");
  EXPECT_TRUE(out.failed());
  out.line("");
  EXPECT_EQ("12345\n// x\n", out.text());
}

TEST(OutputTest, CountsJavaLines) {
  struct Case {
    std::string prefix;
    std::string data;
    std::size_t lines;
  };
  const Case cases[] = {
      {"", "", 1},
      {"// ", "x", 1},
      {"", "a\nb\n", 3},
      {"", "a\rb\r\nc", 3},
      // The last carriage return and the line's own line feed are one line end.
      {"", "\r\r", 2},
      {"", "a\r", 1},
      {"// \r", "", 1},
      // A pair split between the prefix and the text, and a carriage return on either side.
      {"// \r", "\nx", 2},
      {"// \r", "\rx", 3},
  };
  for (const Case& c : cases) {
    Output out(Output::InMemory{});
    out.line("before counting");
    out.countLines();
    out.line(c.prefix, c.data);
    EXPECT_EQ(c.lines, out.javaLines()) << testing::PrintToString(c.prefix + c.data);
    out.line("next");
    EXPECT_EQ(c.lines + 1, out.javaLines()) << testing::PrintToString(c.prefix + c.data);
  }
}

TEST(OutputTest, ALargeWriteReachesTheFileWhole) {
  char name[] = "/tmp/qorjp_output_XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  const std::string chunk(1000, 'z');
  {
    Output out(fd);
    for (int i = 0; i < 1000; ++i) out.line(chunk);
    EXPECT_TRUE(out.flush());
  }
  EXPECT_EQ(1001 * 1000, ::lseek(fd, 0, SEEK_END));
  ::close(fd);
  ::unlink(name);
}

TEST(OutputTest, AFullDeviceIsReported) {
  const int fd = ::open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  Output out(fd);
  out.line("lost");
  EXPECT_FALSE(out.flush());
  EXPECT_TRUE(out.failed());
  ::close(fd);
}

}  // namespace
}  // namespace qorjp
