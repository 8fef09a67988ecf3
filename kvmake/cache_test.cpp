#include "kvmake/cache.h"

#include "config/config.h"
#include "defines/defines.h"
#include "kvmake/context.h"
#include "kvmake/settings.h"
#include "util/sha256.h"
#include "util/util.h"

#include "e2e.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace kvmake {
namespace {

using e2e::caseName;
using e2e::PrintTo;

struct TreeDeleter {
  void operator()(config::QorCFGNode* node) const { config::destroyQorCFGNode(node); }
};

// Sets the modification time of `path` to `secondsAgo` seconds before now.
void age(const std::string& path, long secondsAgo) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

void writeExecutable(const std::string& path, const std::string& text) {
  e2e::writeFile(path, text);
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

// The project's KVMakefile: the tools, boot jars, a library, sources and a define in `common`
// (with `commonExtra`), and two configurations.
std::string makefile(const std::string& commonExtra = "", const std::string& javac = "javac") {
  return "midlet { title = Game }\n"
         "common {\n"
         "  win32_javac = \"" +
         javac +
         "\"\n"
         "  win32_preverify = preverify\n"
         "  win32_bootclasses = lib\n"
         "  bootjars { jar = cldcapi.jar jar = midpapi.jar }\n"
         "  libraries { jar = libs/acme.jar }\n"
         "  cldc = 1.1\n"
         "  midp = 2.0\n"
         "  sources = src\n"
         "  define { name = SCREEN value = small }\n" +
         commonExtra +
         "}\n"
         "config = demo { mainclass = com.example.Game jar = game.jar }\n"
         "config = other { mainclass = com.example.Game jar = other.jar }\n";
}

// A project in a fresh working directory, with its tools as scripts in bin/ (the only directory
// on PATH but the system's), the usual boot jars, a library, a source tree with a `.kvp` file
// that includes a file outside the tree, and resources.
class CacheKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    fs::current_path(dir_.path());
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    ::setenv("PATH", (dir_.path() / "bin").c_str(), 1);
    for (const char* tool : {"javac", "jar", "java", "qorjp"}) {
      writeExecutable(std::string("bin/") + tool, std::string("#!/bin/sh\necho ") + tool + "\n");
    }
    // The preverifier names its jar by absolute path, as a wrapper script does.
    e2e::writeFile("tools/verifier.jar", "verifier 1");
    writeExecutable(
        "bin/preverify",
        "#!/bin/sh\nexec java -jar " + (dir_.path() / "tools/verifier.jar").string() + " \"$@\"\n");
    e2e::writeFile("lib/cldcapi.jar", "cldc");
    e2e::writeFile("lib/midpapi.jar", "midp");
    e2e::writeFile("libs/acme.jar", "acme");
    e2e::writeFile("src/com/example/Game.java.kvp", "//#include ../../../shared/debug.kvh\n");
    e2e::writeFile("src/com/example/Board.java", "class Board {}\n");
    e2e::writeFile("shared/debug.kvh", "// debug\n");
    e2e::writeFile("res/level1.txt", "###\n");
    e2e::writeFile("KVMakefile", makefile());
  }

  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    ::unsetenv("JAVA_TOOL_OPTIONS");
    fs::current_path(old_);
  }

  // The key of `name` as a new run computes it, or the reason it has none.
  CacheKey key(bool release = false, const std::string& name = "demo") const {
    const std::optional<std::string> text = util::readFile("KVMakefile");
    std::unique_ptr<config::QorCFGNode, TreeDeleter> tree(config::parseQorCFGCode(*text));
    Build build{.kvmf = tree.get(), .name = name, .release = release};
    const config::QorCFGNode* entry = prepareConfig(build);
    build.defines.setDefine("TARGET", name);
    BuildCache cache;
    return cache.keyOf(build, entry);
  }

  e2e::TestDir dir_;
  fs::path old_;
  std::string oldPath_;
};

// Unchanged inputs give the same key; anything else the build reads gives another.
struct ChangeCase {
  std::string name;
  std::function<void()> change;
  bool sameKey = false;
};

class CacheKeyChange : public CacheKeyTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(CacheKeyChange, KeyFollowsTheInputs) {
  const CacheKey before = key();
  ASSERT_EQ("", before.reason);
  ASSERT_EQ(64u, before.key.size());
  GetParam().change();
  const CacheKey after = key();
  ASSERT_EQ("", after.reason);
  EXPECT_EQ(GetParam().sameKey, before.key == after.key);
}

void rewrite(const std::string& path, const std::string& text) { e2e::writeFile(path, text); }

INSTANTIATE_TEST_SUITE_P(
    Inputs, CacheKeyChange,
    ::testing::Values(
        ChangeCase{"Nothing", [] {}, true},
        ChangeCase{"SourceTouched", [] { age("src/com/example/Board.java", 60); }, true},
        ChangeCase{"CacheKeyItself", [] { rewrite("KVMakefile", makefile("  cache = yes\n")); },
                   true},
        ChangeCase{"OtherConfiguration",
                   [] {
                     std::string text = makefile();
                     text.replace(text.find("other.jar"), 9, "else.jar");
                     rewrite("KVMakefile", text);
                   },
                   true},
        ChangeCase{"SourceContent",
                   [] { rewrite("src/com/example/Board.java", "class Board { }\n"); }},
        ChangeCase{"SourceRenamed",
                   [] { fs::rename("src/com/example/Board.java", "src/com/example/Bord.java"); }},
        ChangeCase{"SourceAdded", [] { rewrite("src/com/example/Help.java", ""); }},
        ChangeCase{"EmptyDirectoryAdded", [] { fs::create_directories("res/empty"); }},
        ChangeCase{"ResourceContent", [] { rewrite("res/level1.txt", "#.#\n"); }},
        ChangeCase{"IncludedFileOutsideTheTree", [] { rewrite("shared/debug.kvh", "// x\n"); }},
        ChangeCase{"DefineValue",
                   [] {
                     std::string text = makefile();
                     text.replace(text.find("small"), 5, "large");
                     rewrite("KVMakefile", text);
                   }},
        ChangeCase{"DescriptorEntry",
                   [] { rewrite("KVMakefile", "midlet { title = Other }\n" + makefile()); }},
        ChangeCase{
            "Attribute",
            [] { rewrite("KVMakefile", makefile("  attributes { MIDlet-Description = x }\n")); }},
        ChangeCase{"BootJarContent", [] { rewrite("lib/midpapi.jar", "midp 2"); }},
        ChangeCase{"LibraryContent", [] { rewrite("libs/acme.jar", "acme 2"); }},
        ChangeCase{"CompilerScript", [] { rewrite("bin/javac", "#!/bin/sh\necho javac 2\n"); }},
        ChangeCase{"JarTool", [] { rewrite("bin/jar", "#!/bin/sh\necho jar 2\n"); }},
        ChangeCase{"Preprocessor", [] { rewrite("bin/qorjp", "#!/bin/sh\necho qorjp 2\n"); }},
        ChangeCase{"FileTheScriptNames", [] { rewrite("tools/verifier.jar", "verifier 2"); }},
        ChangeCase{
            "ToolFoundElsewhereOnPath",
            [] {
              writeExecutable("bin2/javac", "#!/bin/sh\necho javac\n");
              ::setenv("PATH",
                       (fs::current_path() / "bin2:").string().append(std::getenv("PATH")).c_str(),
                       1);
            }},
        ChangeCase{"FileNamedInTheCommand",
                   [] {
                     rewrite("opts.txt", "1");
                     rewrite("KVMakefile", makefile("", "javac @opts.txt"));
                   }},
        ChangeCase{"JavaEnvironment", [] { ::setenv("JAVA_TOOL_OPTIONS", "-Xmx64m", 1); }}),
    caseName<ChangeCase>);

TEST_F(CacheKeyTest, FormAndConfigurationGiveOtherKeys) {
  const std::string debug = key().key;
  EXPECT_NE(debug, key(true).key);
  EXPECT_NE(debug, key(false, "other").key);
}

// A file named in the command keeps counting after the command is unchanged: its content is
// part of the key.
TEST_F(CacheKeyTest, FileNamedInTheCommandCountsByContent) {
  rewrite("opts.txt", "1");
  rewrite("KVMakefile", makefile("", "javac -properties=opts.txt"));
  const std::string before = key().key;
  rewrite("opts.txt", "2");
  EXPECT_NE(before, key().key);
}

TEST_F(CacheKeyTest, EnvInterpreterFindsTheProgramOnPath) {
  writeExecutable("bin/ecj-real", "#!/bin/sh\necho 1\n");
  writeExecutable("bin/javac", "#!/usr/bin/env ecj-real\n");
  const std::string before = key().key;
  rewrite("bin/ecj-real", "#!/bin/sh\necho 2\n");
  EXPECT_NE(before, key().key);
}

// Commands whose program cannot be pinned down without running the shell are not cached.
struct UncachedCase {
  std::string name;
  std::string javac;
  std::string reason;
};

class CacheKeyUncached : public CacheKeyTest, public ::testing::WithParamInterface<UncachedCase> {};

TEST_P(CacheKeyUncached, SaysWhy) {
  rewrite("KVMakefile", makefile("", GetParam().javac));
  const CacheKey k = key();
  EXPECT_EQ("", k.key);
  EXPECT_EQ(GetParam().reason, k.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CacheKeyUncached,
    ::testing::Values(UncachedCase{"NotOnPath", "ecj -nowarn", "cannot find program 'ecj'"},
                      UncachedCase{"MissingPath", "tools/ecj", "cannot find program 'tools/ecj'"},
                      UncachedCase{"Variable", "javac $FLAGS", "shell syntax in 'javac $FLAGS'"},
                      UncachedCase{"Quotes", "javac '-g'", "shell syntax in 'javac '-g''"},
                      UncachedCase{"Pipe", "javac|cat", "shell syntax in 'javac|cat'"},
                      UncachedCase{"Assignment", "LANG=C javac", "shell syntax in 'LANG=C javac'"},
                      UncachedCase{"Runner", "env javac", "'env' starts another program"},
                      UncachedCase{"Builtin", "exec javac", "'exec' starts another program"}),
    caseName<UncachedCase>);

TEST_F(CacheKeyTest, ScriptWithMissingEnvProgramIsNotCached) {
  writeExecutable("bin/javac", "#!/usr/bin/env no-such-compiler\n");
  EXPECT_EQ("cannot find program 'no-such-compiler'", key().reason);
}

// ---------------------------------------------------------------------------------------------
// The store

class CacheStoreTest : public e2e::DirTest {
 protected:
  std::string key(char digit) const { return std::string(64, digit); }
  CacheStore store(std::uint64_t limit = CACHE_LIMIT) const {
    return CacheStore(at("cache").string(), limit);
  }
  void SetUp() override {
    e2e::DirTest::SetUp();
    fs::create_directories(at("cache"));
  }
};

TEST_F(CacheStoreTest, EntryComesBackWhole) {
  const CachedSuite suite{"game.jar", std::string("PK\3\4\0jar", 8), "MIDlet-Name: x\n"};
  ASSERT_TRUE(store().save(key('a'), suite));
  const std::optional<CachedSuite> back = store().load(key('a'));
  ASSERT_TRUE(back);
  EXPECT_EQ(suite.jarName, back->jarName);
  EXPECT_EQ(suite.jar, back->jar);
  EXPECT_EQ(suite.jad, back->jad);
  EXPECT_FALSE(store().load(key('b')));
  // Written through a temporary file that is gone once the entry is in place.
  EXPECT_EQ(std::vector<std::string>{"cache"}, entries());
  EXPECT_EQ(1, std::distance(fs::directory_iterator(at("cache")), fs::directory_iterator()));
}

// An entry cut short, changed in a byte, or not an entry at all is not used.
TEST_F(CacheStoreTest, DamagedEntryIsIgnored) {
  ASSERT_TRUE(store().save(key('a'), {"game.jar", "jar bytes", "jad bytes"}));
  const std::string path = store().entryPath(key('a'));
  const std::string whole = read(path);
  const std::vector<std::string> damaged = {
      "", whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
      std::string(whole).replace(whole.find("jar bytes"), 1, "J"), whole + "x"};
  for (const std::string& text : damaged) {
    write(path, text);
    EXPECT_FALSE(store().load(key('a'))) << text;
  }
}

TEST_F(CacheStoreTest, EvictionKeepsTheRecentlyUsed) {
  const CachedSuite suite{"game.jar", std::string(1000, 'j'), "jad"};
  const std::uint64_t entrySize = [&] {
    store().save(key('0'), suite);
    const std::uint64_t size = fs::file_size(store().entryPath(key('0')));
    fs::remove(store().entryPath(key('0')));
    return size;
  }();
  const CacheStore small = store(3 * entrySize);
  ASSERT_TRUE(small.save(key('a'), suite));
  ASSERT_TRUE(small.save(key('b'), suite));
  ASSERT_TRUE(small.save(key('c'), suite));
  age(small.entryPath(key('a')), 300);
  age(small.entryPath(key('b')), 200);
  age(small.entryPath(key('c')), 100);
  // Using a refreshes it, so b is now the least recently used.
  ASSERT_TRUE(small.load(key('a')));
  ASSERT_TRUE(small.save(key('d'), suite));
  EXPECT_TRUE(small.load(key('a')));
  EXPECT_FALSE(small.load(key('b')));
  EXPECT_TRUE(small.load(key('c')));
  EXPECT_TRUE(small.load(key('d')));
}

// A temporary file that a killed run left is removed once it is old; a young one may belong to
// a run still writing it.
TEST_F(CacheStoreTest, OldTemporaryFilesAreRemoved) {
  write("cache/." + key('x') + ".entry.AbC123", "half");
  write("cache/." + key('y') + ".entry.XyZ789", "half");
  age(at("cache/." + key('x') + ".entry.AbC123").string(), 2 * 24 * 3600);
  ASSERT_TRUE(store().save(key('a'), {"game.jar", "j", "d"}));
  EXPECT_FALSE(exists("cache/." + key('x') + ".entry.AbC123"));
  EXPECT_TRUE(exists("cache/." + key('y') + ".entry.XyZ789"));
}

// ---------------------------------------------------------------------------------------------
// File digests and their memo

class FileDigestsTest : public e2e::DirTest {};

TEST_F(FileDigestsTest, UnchangedStatReusesTheRememberedDigest) {
  write("big.bin", "content");
  age(at("big.bin").string(), 60);
  const std::string memo = at("stats").string();
  // Touching the file has just changed its change time: here anything changed up to a second
  // from now counts as settled.
  constexpr std::int64_t SETTLED = -1000000000;
  {
    FileDigests digests(memo, SETTLED);
    EXPECT_EQ(util::sha256Hex("content"), digests.of(at("big.bin").string()));
    digests.save();
  }
  // A memo that says otherwise proves that the file was not read again.
  std::string text = read("stats");
  ASSERT_NE(std::string::npos, text.find(util::sha256Hex("content"))) << text;
  text.replace(text.find(util::sha256Hex("content")), 64, std::string(64, 'f'));
  write("stats", text);
  EXPECT_EQ(std::string(64, 'f'), FileDigests(memo, SETTLED).of(at("big.bin").string()));
  // A changed stat reads the file again.
  age(at("big.bin").string(), 120);
  EXPECT_EQ(util::sha256Hex("content"), FileDigests(memo, SETTLED).of(at("big.bin").string()));
}

TEST_F(FileDigestsTest, RecentlyChangedFileIsNotRemembered) {
  write("new.txt", "fresh");
  FileDigests digests(at("stats").string());
  EXPECT_EQ(util::sha256Hex("fresh"), digests.of(at("new.txt").string()));
  digests.save();
  EXPECT_FALSE(exists("stats"));
}

TEST_F(FileDigestsTest, OnlyRegularFilesHaveDigests) {
  fs::create_directories(at("dir"));
  FileDigests digests(at("stats").string());
  EXPECT_FALSE(digests.of(at("dir").string()));
  EXPECT_FALSE(digests.of(at("missing").string()));
  EXPECT_FALSE(digests.of("/dev/null"));
}

}  // namespace
}  // namespace kvmake
