// Feeds arbitrary bytes to kvmake's settings phase as the text of a KVMakefile: every top-level
// configuration entry is prepared in turn, as an all-configurations build does, each from the
// settings the one before it hands on. A configuration that fails must say why with an "error: "
// message; one that passes must have every required setting, a boot class path with an entry per
// boot jar, and a qorjp command line that carries the paths and every define in table order.
#include "config/config.h"
#include "defines/defines.h"
#include "kvmake/build.h"
#include "kvmake/context.h"
#include "kvmake/failure.h"
#include "kvmake/settings.h"
#include "kvmake/staging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using config::QorCFGNode;

void check(bool holds) {
  if (!holds) std::abort();
}

void checkPrepared(const kvmake::Build& build) {
  const kvmake::Settings& s = build.settings;
  for (const std::string* required : {&s.jar, &s.mainclass, &s.javac, &s.preverify, &s.bootclasses,
                                      &s.cldc, &s.midp, &s.resources}) {
    check(!required->empty());
  }
  check(s.jar.find(".jar") != std::string::npos);
  std::string file = s.mainclass;
  std::replace(file.begin(), file.end(), '.', '/');
  check(s.mainclassFile == file + ".java");

  const std::string path = kvmake::bootClassPath(build);
  check(path.empty() == build.bootjars.empty());
  if (!build.bootjars.empty()) {
    check(path.starts_with(s.bootclasses + "/" + build.bootjars.front()));
    check(path.ends_with(s.bootclasses + "/" + build.bootjars.back()));
  }

  const std::string command =
      kvmake::qorjpCommand("src/Main.java.kvp", "kvbuild/src/Main.java.kvp", build.defines);
  const std::string head = "qorjp src/Main.java.kvp -o kvbuild/src/Main.java";
  check(command.starts_with(head));
  std::string expected = head;
  for (const defines::DefineEntry* e = build.defines.firstDefine(); e; e = e->next.get()) {
    expected += " -s " + e->name + " " + e->value;
  }
  check(command == expected);
}

// A project directory with the usual boot jars and resource directory: the settings phase looks
// for them on disk, and inputs should reach the checks of a prepared configuration.
const std::string& projectDir() {
  static const std::string dir = [] {
    char name[] = "/tmp/settings_fuzz_XXXXXX";
    if (!::mkdtemp(name)) std::abort();
    const std::string root = name;
    for (const char* d : {"/lib", "/l", "/res"}) ::mkdir((root + d).c_str(), 0700);
    for (const char* jar : {"/lib/cldcapi.jar", "/lib/midpapi.jar", "/lib/a.jar", "/l/a.jar"}) {
      std::FILE* f = std::fopen((root + jar).c_str(), "w");
      if (f == nullptr) std::abort();
      std::fclose(f);
    }
    return root;
  }();
  return dir;
}

// Works in the project directory for one input; the fuzzer itself reads its corpus by paths
// relative to where it was started, so the way back is kept open.
class InProject {
 public:
  InProject() : back_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (back_ < 0 || ::chdir(projectDir().c_str()) != 0) std::abort();
  }
  ~InProject() {
    if (::fchdir(back_) != 0) std::abort();
    ::close(back_);
  }
  InProject(const InProject&) = delete;
  InProject& operator=(const InProject&) = delete;

 private:
  int back_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Unknown keys and long names are warned about on standard output; keep the log readable.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InProject project;
  QorCFGNode* tree =
      config::parseQorCFGCode(std::string_view(reinterpret_cast<const char*>(data), size));
  const bool release = size > 0 && (data[0] & 1) != 0;
  kvmake::Settings previous;
  int built = 0;
  for (const QorCFGNode* c = tree->firstChild; c && built < 32; c = c->nextSibling) {
    if (c->name != "config") continue;
    ++built;
    kvmake::Build build{.kvmf = tree,
                        .name = c->value ? *c->value : std::string(),
                        .release = release,
                        .settings = kvmake::carriedOver(previous)};
    try {
      kvmake::prepareConfig(build);
    } catch (const kvmake::BuildFailure& failure) {
      const std::string_view message = failure.what();
      check(message.starts_with("error: "));
      continue;
    }
    checkPrepared(build);
    previous = build.settings;
  }
  config::destroyQorCFGNode(tree);
  return 0;
}
