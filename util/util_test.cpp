#include "util/util.h"

#include "e2e.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

TEST(FdTest, ClosesOnceWhateverHappensToIt) {
  const int raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(raw, 0);
  {
    util::Fd first(raw);
    util::Fd second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(raw, second.get());
    util::Fd third;
    third = std::move(second);
    EXPECT_TRUE(isOpen(raw));
  }
  EXPECT_FALSE(isOpen(raw));

  util::Fd fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  EXPECT_TRUE(fd.close());
  EXPECT_FALSE(fd.close());  // already closed: nothing else may lose its descriptor
  EXPECT_FALSE(util::Fd().close());

  util::Fd kept(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  const int released = kept.release();
  kept = util::Fd();
  EXPECT_TRUE(isOpen(released));
  ::close(released);
}

TEST(FileTest, AFullDiskShowsWhenTheStreamIsClosed) {
  util::File full(std::fopen("/dev/full", "wb"));
  ASSERT_TRUE(full);
  std::fputs("lost", full.get());  // buffered: only the close finds out
  EXPECT_FALSE(util::closeWritten(full));
  EXPECT_FALSE(full);

  util::File none;
  EXPECT_FALSE(util::closeWritten(none));
  util::File ok(std::fopen("/dev/null", "wb"));
  std::fputs("kept", ok.get());
  EXPECT_TRUE(util::closeWritten(ok));
}

TEST(ReadFileTest, ReadsEveryByteOrNothing) {
  const e2e::TestDir dir;
  const std::string big(200000, 'x');  // several read blocks
  const std::string binary("a\0b\r\n\xff", 6);
  e2e::writeFile(dir.path() / "big", big);
  e2e::writeFile(dir.path() / "binary", binary);
  e2e::writeFile(dir.path() / "empty", "");
  EXPECT_EQ(big, util::readFile(dir.path() / "big"));
  EXPECT_EQ(binary, util::readFile(dir.path() / "binary"));
  EXPECT_EQ("", util::readFile(dir.path() / "empty"));
  EXPECT_EQ(std::nullopt, util::readFile(dir.path() / "missing"));
  EXPECT_EQ(std::nullopt, util::readFile(dir.path()));  // a directory opens but does not read
}

TEST(WriteAllTest, ReportsAWriteThatFails) {
  util::Fd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  ASSERT_TRUE(full);
  EXPECT_FALSE(util::writeAll(full.get(), "x", 1));
  EXPECT_TRUE(util::writeAll(full.get(), "", 0));

  int pipe[2];
  ASSERT_EQ(0, ::pipe(pipe));
  util::Fd in(pipe[0]);
  util::Fd out(pipe[1]);
  EXPECT_TRUE(util::writeAll(out.get(), "abc", 3));
  char got[4] = {};
  EXPECT_EQ(3, util::readSome(in.get(), got, sizeof got));
  EXPECT_EQ("abc", std::string(got));
}

TEST(SayTest, OneLineOnStandardOutput) {
  ::testing::internal::CaptureStdout();
  util::say(std::string_view("a\0b", 3));
  util::say("");
  util::say("Cannot open %s\n", "x%sy");
  util::say("Cannot open %s\n", std::string("cut\0off", 7));
  EXPECT_EQ(std::string("a\0b\n", 4) + "\nCannot open x%sy\nCannot open cut\n",
            ::testing::internal::GetCapturedStdout());
}

TEST(IsWhiteTest, SixBytesAndNoOthers) {
  for (int c = 0; c < 256; ++c) {
    const bool white = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    EXPECT_EQ(white, util::isWhite(static_cast<char>(c))) << c;
  }
}

}  // namespace
