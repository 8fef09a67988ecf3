#include "e2e.h"

#include "util/util.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The two ends of a pipe, each closed with its owner.
struct Pipe {
  util::Fd read;
  util::Fd write;
};

// Opens `pipe` with both ends closed at exec; false (and errno) when it cannot.
bool openPipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pipe.read = util::Fd(fds[0]);
  pipe.write = util::Fd(fds[1]);
  return true;
}

// Milliseconds left until `deadline`, at least 0.
int msLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads whatever is ready on `fd` into `into`; closes `fd` at end of file or on error.
void drainOnce(util::Fd& fd, std::string& into) {
  char buf[65536];
  const ssize_t n = util::readSome(fd.get(), buf, sizeof buf);
  if (n > 0) {
    into.append(buf, static_cast<std::size_t>(n));
  } else {
    fd.close();
  }
}

// Collects both output pipes until the child closes them or the deadline passes.
// Returns false when the deadline passed first.
bool collect(util::Fd& outFd, util::Fd& errFd, Result& r, Clock::time_point deadline) {
  while (outFd || errFd) {
    int left = msLeft(deadline);
    if (left == 0) return false;
    // A closed end is -1, which poll ignores.
    pollfd fds[2] = {{outFd.get(), POLLIN, 0}, {errFd.get(), POLLIN, 0}};
    int n = ::poll(fds, 2, left);
    if (n < 0 && errno != EINTR) return false;
    if (n <= 0) continue;
    if (fds[0].revents != 0) drainOnce(outFd, r.out);
    if (fds[1].revents != 0) drainOnce(errFd, r.err);
  }
  return true;
}

// Waits for `pid` until the deadline; kills it when the deadline passes. Fills status fields.
void reap(pid_t pid, Result& r, Clock::time_point deadline, bool alreadyLate) {
  int st = 0;
  bool late = alreadyLate;
  for (;;) {
    if (late) {
      ::kill(pid, SIGKILL);
      r.timedOut = true;
      while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    pid_t got = ::waitpid(pid, &st, WNOHANG);
    if (got == pid) break;
    if (got < 0 && errno != EINTR) return;
    late = msLeft(deadline) == 0;
    if (!late) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
  if (WIFSIGNALED(st)) r.signal = WTERMSIG(st);
}

// The test's own environment with the variables of `env` set (replaced or added), as
// "NAME=value" strings. kvmake's Java tool host ends with the run that started it unless the
// test says otherwise (KVMAKE_TOOLS_IDLE), so that no test leaves a JVM behind.
std::vector<std::string> environmentWith(const Env& env) {
  std::vector<std::string> vars;
  Env set = env;
  set.emplace("KVMAKE_TOOLS_IDLE", "0");
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string var = *e;
    if (!set.contains(var.substr(0, var.find('=')))) vars.push_back(var);
  }
  for (const auto& [name, value] : set) vars.push_back(name + "=" + value);
  return vars;
}

}  // namespace

Result runIn(const fs::path& cwd, const std::string& program, const std::vector<std::string>& args,
             std::chrono::milliseconds timeout, const Env& env) {
  Result r;
  // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> vars = environmentWith(env);
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  const std::string dirText = cwd.string();

  Pipe out, err, exec;
  if (!openPipe(out) || !openPipe(err) || !openPipe(exec)) {
    r.err = std::string("pipe: ") + std::strerror(errno);
    return r;
  }
  util::Fd devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));

  pid_t pid = ::fork();
  if (pid == 0) {
    // dup2 clears close-on-exec on the new descriptors; the rest close at exec. The exec pipe
    // closing tells the parent that exec worked; otherwise the child sends its errno.
    if (::dup2(devNull.get(), 0) >= 0 && ::dup2(out.write.get(), 1) >= 0 &&
        ::dup2(err.write.get(), 2) >= 0 && ::chdir(dirText.c_str()) == 0) {
      ::execve(argv[0], argv.data(), envp.data());
    }
    int e = errno;
    ssize_t ignored = ::write(exec.write.get(), &e, sizeof e);
    (void)ignored;
    ::_exit(127);
  }
  // The parent keeps only the reading ends: the child's closing its ends is the end of file.
  out.write.close();
  err.write.close();
  exec.write.close();
  devNull.close();
  if (pid < 0) {
    r.err = std::string("fork: ") + std::strerror(errno);
    return r;
  }

  int execErr = 0;
  const ssize_t n = util::readSome(exec.read.get(), &execErr, sizeof execErr);
  if (n == static_cast<ssize_t>(sizeof execErr)) {
    int st = 0;
    ::waitpid(pid, &st, 0);
    r.err = "cannot start " + program + " in " + dirText + ": " + std::strerror(execErr);
    return r;
  }

  const Clock::time_point deadline = Clock::now() + timeout;
  bool inTime = collect(out.read, err.read, r, deadline);
  reap(pid, r, deadline, !inTime);
  return r;
}

void writeFile(const fs::path& path, const std::string& content) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(content.data(), static_cast<std::streamsize>(content.size()));
  f.close();
  if (!f) ADD_FAILURE() << "cannot write " << path;
}

std::string readFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    ADD_FAILURE() << "cannot read " << path;
    return "";
  }
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string testName(const std::string& text) {
  std::string name = text;
  for (char& c : name) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) c = '_';
  }
  return name;
}

TempDir::TempDir(const std::string& label) {
  // Long parameterised test names would make unwieldy paths; the start identifies the test.
  std::string pattern =
      (fs::temp_directory_path() / ("kv-e2e-" + testName(label).substr(0, 80) + "-XXXXXX"))
          .string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  if (keep_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempDir::keep() {
  keep_ = true;
  std::cout << "e2e: kept the test directory " << path_.string() << std::endl;
}

std::string currentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

void DirTest::SetUp() { tmp_ = std::make_unique<TempDir>(currentTestName()); }

void DirTest::TearDown() {
  if (tmp_ && ::testing::Test::HasFailure()) tmp_->keep();
  tmp_.reset();
}

bool DirTest::exists(const fs::path& rel) const {
  std::error_code ec;
  return fs::symlink_status(at(rel), ec).type() != fs::file_type::not_found && !ec;
}

std::vector<std::string> DirTest::entries() const {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir())) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace e2e
