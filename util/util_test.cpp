/*
 * Exercises the platform helpers: the descriptor and stream owners, whole-file reads, opening only
 * regular files, OutputFile's commit, discard, symlink and in-place paths, the signal cleanup,
 * writeAll, say and isWhite. Scratch files live in an e2e::TestDir per test, and /dev/null and
 * /dev/full serve as a sink that takes everything and one whose writes fail. The signal test forks
 * a child for each signal, so that the signal ends only the child.
 */
#include "util/util.h"

#include "e2e.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// fcntl fails with EBADF only for a descriptor that is not open; any other outcome counts as open.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

TEST(FdTest, ClosesOnceWhateverHappensToIt) {
  const int raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(raw, 0);
  {
    util::Fd first(raw);
    // After both moves only third owns raw, so leaving the block closes it exactly once.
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
  // A default Fd holds -1, so there is nothing to close.
  EXPECT_FALSE(util::Fd().close());

  util::Fd kept(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  const int released = kept.release();
  // release already set kept to -1, so assigning over it closes nothing.
  kept = util::Fd();
  EXPECT_TRUE(isOpen(released));
  ::close(released);
}

TEST(FileTest, AFullDiskShowsWhenTheStreamIsClosed) {
  // Every write to /dev/full fails, but stdio buffers the bytes, so fputs itself succeeds.
  util::File full(std::fopen("/dev/full", "wb"));
  ASSERT_TRUE(full);
  std::fputs("lost", full.get());  // buffered: only the close finds out
  EXPECT_FALSE(util::closeWritten(full));
  // closeWritten releases the stream whatever fclose reports, leaving the File empty.
  EXPECT_FALSE(full);

  util::File none;
  EXPECT_FALSE(util::closeWritten(none));
  util::File ok(std::fopen("/dev/null", "wb"));
  std::fputs("kept", ok.get());
  EXPECT_TRUE(util::closeWritten(ok));
}

TEST(ReadFileTest, ReadsEveryByteOrNothing) {
  const e2e::TestDir dir;
  // 200000 bytes is more than three of readUpTo's 65536-byte blocks, so its loop runs several
  // times.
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

TEST(OpenRegularTest, OnlyRegularFilesAndNeverWaits) {
  const e2e::TestDir dir;
  e2e::writeFile(dir.path() / "file", "x");
  ASSERT_EQ(0, ::mkfifo((dir.path() / "fifo").c_str(), 0600));  // no writer: open would wait
  fs::create_symlink("file", dir.path() / "link");
  EXPECT_TRUE(util::openRegular(dir.path() / "file"));
  // The relative link target "file" resolves inside dir.
  EXPECT_TRUE(util::openRegular(dir.path() / "link"));
  // The FIFO opens at once because of O_NONBLOCK and is then rejected by fstat, as the directory
  // and the device /dev/null are.
  for (const fs::path& other :
       {dir.path() / "fifo", dir.path(), fs::path("/dev/null"), dir.path() / "missing"}) {
    EXPECT_FALSE(util::openRegular(other)) << other;
  }
  // readFile goes through openRegular, so it returns nothing instead of waiting for a writer.
  EXPECT_EQ(std::nullopt, util::readFile(dir.path() / "fifo"));
}

// The entries of `dir`, sorted: a leftover temporary file shows here.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// 0640 is neither the 0600 of mkostemp nor a umask default, so the check below shows the mode was
// copied.
TEST(OutputFileTest, ReplacesTheTargetOnlyWhenCommitted) {
  const e2e::TestDir dir;
  const fs::path target = dir.path() / "out";
  e2e::writeFile(target, "old");
  ::chmod(target.c_str(), 0640);
  {
    util::OutputFile out(target);
    ASSERT_TRUE(out.isOpen());
    EXPECT_FALSE(out.inPlace());
    EXPECT_TRUE(out.write("new"));
    EXPECT_EQ("old", e2e::readFile(target));  // nothing changes before the commit
    EXPECT_TRUE(out.commit());
  }
  EXPECT_EQ("new", e2e::readFile(target));
  struct stat st;
  ASSERT_EQ(0, ::stat(target.c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);  // the target's mode is kept
  {
    // Destroyed without commit: the destructor discards the temporary.
    util::OutputFile out(target);
    out.write("lost");
  }  // never committed
  {
    util::OutputFile out(target);
    out.write("dropped");
    out.discard();
    // discard left fd_ at -1, so commit reports failure and renames nothing.
    EXPECT_FALSE(out.commit());
  }
  EXPECT_EQ("new", e2e::readFile(target));
  // Only "out" is left: none of the three temporaries remains.
  EXPECT_EQ(std::vector<std::string>{"out"}, entries(dir.path()));
}

TEST(OutputFileTest, FollowsSymlinksAndWritesDevicesInPlace) {
  const e2e::TestDir dir;
  fs::create_directories(dir.path() / "real");
  e2e::writeFile(dir.path() / "real/file", "old");
  fs::create_symlink("real/file", dir.path() / "link");
  // lstat fails on the missing last name, so followLinks stops at real/new and the temporary goes
  // into real/.
  fs::create_symlink("real/new", dir.path() / "dangling");
  for (const char* link : {"link", "dangling"}) {
    util::OutputFile out(dir.path() / link);
    out.write(link);
    EXPECT_TRUE(out.commit()) << link;
    // rename replaces the file the link names, not the link.
    EXPECT_TRUE(fs::is_symlink(dir.path() / link)) << link;
  }
  EXPECT_EQ("link", e2e::readFile(dir.path() / "real/file"));
  EXPECT_EQ("dangling", e2e::readFile(dir.path() / "real/new"));

  util::OutputFile null("/dev/null");
  EXPECT_TRUE(null.inPlace());
  EXPECT_TRUE(null.write("x"));
  EXPECT_TRUE(null.commit());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  int pipe[2];  // /dev/stdout on a pipe links to a name that no open can follow
  ASSERT_EQ(0, ::pipe(pipe));
  const util::Fd readEnd(pipe[0]);
  util::Fd writeEnd(pipe[1]);
  // stat follows this link to the pipe, which is not a regular file, so the constructor opens the
  // name as given.
  const std::string viaProc = "/proc/self/fd/" + std::to_string(writeEnd.get());
  util::OutputFile onPipe(viaProc);
  EXPECT_TRUE(onPipe.inPlace());
  EXPECT_TRUE(onPipe.write("p"));
  EXPECT_TRUE(onPipe.commit());
  writeEnd.close();
  char got = 0;
  EXPECT_EQ(1, util::readSome(readEnd.get(), &got, 1));
  EXPECT_EQ('p', got);
  util::OutputFile full("/dev/full");
  // The failed write sets failed_, which also makes commit fail.
  EXPECT_FALSE(full.write("x"));
  EXPECT_FALSE(full.commit());
  // mkostemp cannot create a file in a missing directory.
  EXPECT_FALSE(util::OutputFile((dir.path() / "missing/out").string()).isOpen());
}

TEST(OutputFileTest, ASignalRemovesTheTemporaryFile) {
  const e2e::TestDir dir;
  const fs::path target = dir.path() / "out";
  e2e::writeFile(target, "old");
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      util::removeTemporariesOnSignals();
      util::OutputFile out(target);
      // While the temporary exists, the handler unlinks it and raises the signal again with the
      // default action.
      out.write("half");
      ::raise(sig);
      ::_exit(0);  // not reached: the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    // Dying by the same signal shows the handler re-raised it instead of exiting.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
    EXPECT_EQ(std::vector<std::string>{"out"}, entries(dir.path())) << sig;
    EXPECT_EQ("old", e2e::readFile(target));
  }
}

TEST(WriteAllTest, ReportsAWriteThatFails) {
  util::Fd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  ASSERT_TRUE(full);
  EXPECT_FALSE(util::writeAll(full.get(), "x", 1));
  // With size 0 the loop never runs, so even /dev/full succeeds.
  EXPECT_TRUE(util::writeAll(full.get(), "", 0));

  int pipe[2];
  ASSERT_EQ(0, ::pipe(pipe));
  util::Fd in(pipe[0]);
  util::Fd out(pipe[1]);
  EXPECT_TRUE(util::writeAll(out.get(), "abc", 3));
  // The zeroed fourth byte ends the C string built below.
  char got[4] = {};
  EXPECT_EQ(3, util::readSome(in.get(), got, sizeof got));
  EXPECT_EQ("abc", std::string(got));
}

TEST(SayTest, OneLineOnStandardOutput) {
  ::testing::internal::CaptureStdout();
  util::say(std::string_view("a\0b", 3));
  util::say("");
  // "x%sy" is the argument, not the format, so it prints literally.
  util::say("Cannot open %s\n", "x%sy");
  // c_str stops at the NUL, so only "cut" is printed.
  util::say("Cannot open %s\n", std::string("cut\0off", 7));
  EXPECT_EQ(std::string("a\0b\n", 4) + "\nCannot open x%sy\nCannot open cut\n",
            ::testing::internal::GetCapturedStdout());
}

TEST(IsWhiteTest, SixBytesAndNoOthers) {
  // Every byte value, including those above 127, which isWhite first casts to unsigned char.
  for (int c = 0; c < 256; ++c) {
    const bool white = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    EXPECT_EQ(white, util::isWhite(static_cast<char>(c))) << c;
  }
}

}  // namespace
