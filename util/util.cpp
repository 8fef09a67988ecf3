#include "util/util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace util {

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

bool Fd::close() noexcept {
  if (fd_ < 0) return false;
  // The descriptor is gone after close whatever it reports, EINTR included: never close twice.
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  return closed;
}

bool closeWritten(File& file) { return file && std::fclose(file.release()) == 0; }

ssize_t readSome(int fd, void* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

bool writeAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

Fd openRegular(const std::string& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return fd;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return Fd();
  }
  // A regular file never blocks; blocking reads keep EAGAIN out of the callers' loops.
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool readUpTo(int fd, std::size_t size, std::string& bytes) {
  constexpr std::size_t BLOCK = std::size_t{1} << 16;
  while (bytes.size() < size) {
    const std::size_t have = bytes.size();
    const std::size_t want = std::min(BLOCK, size - have);
    bytes.resize(have + want);
    const ssize_t n = readSome(fd, bytes.data() + have, want);
    bytes.resize(have + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n <= 0) return n == 0;
  }
  return true;
}

std::optional<std::string> readFile(const std::string& path) {
  const Fd fd = openRegular(path);
  std::string text;
  if (!fd || !readUpTo(fd.get(), text.max_size(), text)) return std::nullopt;
  return text;
}

namespace {

// The temporary files that a signal removes: heap copies of their paths. Changed only with the
// signals blocked, so the handler never sees the list half changed.
std::vector<char*> temporaries;
constexpr int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : CLEANUP_SIGNALS) sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t old_;
};

void addTemporary(const std::string& path) {
  char* copy = ::strdup(path.c_str());
  if (copy == nullptr) throw std::bad_alloc();
  const SignalsBlocked blocked;
  temporaries.push_back(copy);
}

void dropTemporary(const std::string& path) {
  const SignalsBlocked blocked;
  for (auto it = temporaries.begin(); it != temporaries.end(); ++it) {
    if (path == *it) {
      std::free(*it);
      temporaries.erase(it);
      return;
    }
  }
}

extern "C" void removeTemporariesAndDie(int sig) {
  for (char* path : temporaries) ::unlink(path);
  // The default action then ends the process, so that the caller sees the signal.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// The file `path` names after following symlinks (a missing last one is the file to create).
std::string followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return path;
    link.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    path =
        link.front() == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  return path;  // a loop of links: the open below fails on it as it always has
}

}  // namespace

OutputFile::OutputFile(const std::string& target) : target_(target) {
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    // Opened by the name given: the links of /dev/stdout lead to names such as "pipe:[7]" that
    // no open can follow.
    fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    return;
  }
  target_ = followLinks(target);
  const std::size_t slash = target_.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  std::string name = dir + "." + base + ".XXXXXX";
  {
    // Registered before it exists, so that no signal can leave it behind unnoticed.
    const SignalsBlocked blocked;
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) return;
    temporary_ = name;
    addTemporary(temporary_);
  }
  // mkostemp makes the file private; give it the mode the target has, or that a new file gets.
  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) failed_ = true;
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::write(std::string_view data) {
  if (fd_ < 0 || failed_) return false;
  if (!writeAll(fd_, data.data(), data.size())) failed_ = true;
  return !failed_;
}

bool OutputFile::commit() {
  if (fd_ < 0) return false;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  bool ok = closed && !failed_;
  if (!temporary_.empty()) {
    ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok) ::unlink(temporary_.c_str());
    dropTemporary(temporary_);
    temporary_.clear();
  }
  return ok;
}

void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    dropTemporary(temporary_);
    temporary_.clear();
  }
}

void removeTemporariesOnSignals() {
  for (const int sig : CLEANUP_SIGNALS) {
    // A signal the process was started to ignore (nohup, a shell's background job) stays so.
    struct sigaction current;
    if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = removeTemporariesAndDie;
    sigemptyset(&action.sa_mask);
    // The other cleanup signals wait while one is being handled.
    for (const int other : CLEANUP_SIGNALS) sigaddset(&action.sa_mask, other);
    ::sigaction(sig, &action, nullptr);
  }
}

void say(std::string_view line) {
  if (!line.empty()) std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

void say(const char* format, const std::string& arg) { std::printf(format, arg.c_str()); }

std::string realPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return "";
  std::string result(real);
  std::free(real);
  return result;
}

std::optional<std::string> findOnPath(const std::string& word, const char* pathVariable) {
  const std::string dirs = pathVariable != nullptr ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + word;
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == dirs.size()) return std::nullopt;
    start = end + 1;
  }
}

}  // namespace util
