#include "kvmake/staging.h"

#include "defines/defines.h"
#include "kvmake/command.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace kvmake {
namespace {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Copies one file byte for byte. Prints "cannot open '<source>'" or "cannot create
// '<destination>'" (the destination is created even when the source cannot be read).
void copyFile(const std::string& source, const std::string& destination) {
  Fd in{::open(source.c_str(), O_RDONLY | O_CLOEXEC)};
  Fd out{::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
  if (in.fd < 0) {
    std::printf("cannot open '%s'\n", source.c_str());
    return;
  }
  if (out.fd < 0) {
    std::printf("cannot create '%s'\n", destination.c_str());
    return;
  }
  std::vector<char> block(1 << 16);
  for (;;) {
    ssize_t n = ::read(in.fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::printf("cannot read '%s'\n", source.c_str());
      return;
    }
    if (n == 0) return;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out.fd, block.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        std::printf("cannot write '%s'\n", destination.c_str());
        return;
      }
      done += w;
    }
  }
}

// Preprocesses (path contains ".kvp") or copies one file.
void processFile(const std::string& source, const std::string& destination) {
  if (source.find(".kvp") == std::string::npos) return copyFile(source, destination);
  // qorjp's own status is not looked at: a file it could not write shows in the compile step.
  runCommand(qorjpCommand(source, destination));
}

}  // namespace

std::string qorjpCommand(const std::string& source, const std::string& destination) {
  std::string command = "qorjp " + source + " -o " + destination.substr(0, destination.rfind('.'));
  for (const defines::DefineEntry* e = defines::firstDefine(); e; e = e->next.get()) {
    command.append(" -s ").append(e->name).append(" ").append(e->value);
  }
  return command;
}

void copySources(const std::string& source, const std::string& destination) {
  DIR* dir = ::opendir(source.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  for (const std::string& name : names) {
    if (name == "." || name == ".." || name.back() == '~') continue;
    const std::string from = source + "/" + name;
    const std::string to = destination + "/" + name;
    struct stat st;
    if (::stat(from.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      ::mkdir(to.c_str(), 0777);
      copySources(from, to);
    } else {
      processFile(from, to);
    }
  }
}

}  // namespace kvmake
