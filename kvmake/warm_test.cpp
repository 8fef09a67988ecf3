/*
 * Tests kvmake's warm path, which sends some build commands to a resident tool host instead of the
 * shell. The tests cover parsing the tool table, splitting commands into plain words, recognising
 * which commands may go warm, choosing class-archive flags for the host's JVM, and the framed
 * request and reply with the host. The Recognition fixture lays out real and impostor tools in a
 * test directory and pins the real ones by content hash in the table. It then calls recognise from
 * that directory with a map standing in for the environment. Each Exchange case writes a whole
 * host reply into one end of a socket pair and half-closes it. exchange then runs on the other
 * end, and the test checks the reply kind, status, captured streams and the request frame.
 */
#include "kvmake/warm.h"

#include "e2e.h"
#include "util/sha256.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kvmake {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// Each table line starts with a tool name. The ecj line holds a path, a content hash and a jar.
// The proguard line holds a hash and a jar. The preverify line holds a hash. The flags line holds
// JVM options split into words.
TEST(ToolTable, ReadsEveryLineAndRefusesOthers) {
  const std::optional<ToolTable> t = parseToolTable(
      "java /j/bin/java\njavac /j/bin/javac\njar /j/bin/jar\necj /usr/bin/ecj abc /e.jar\n"
      "proguard def /p.jar\npreverify 123\nflags -Xmx1g -Xshare:auto\n");
  ASSERT_TRUE(t);
  EXPECT_EQ("/j/bin/java", t->java);
  EXPECT_EQ("/j/bin/jar", t->jar);
  EXPECT_EQ("/e.jar", t->ecjJar);
  EXPECT_EQ("def", t->proguardHash);
  EXPECT_EQ("123", t->preverifyHash);
  EXPECT_EQ((Words{"-Xmx1g", "-Xshare:auto"}), t->flags);
  // The ecj line is refused without its jar, javac is refused without a path, and an unknown tool
  // name is refused.
  for (const char* bad : {"ecj /usr/bin/ecj abc\n", "javac\n", "cc /usr/bin/cc\n"}) {
    EXPECT_FALSE(parseToolTable(bad)) << bad;
  }
}

TEST(PlainWords, SplitsPlainCommandsAndRefusesShellSyntax) {
  // Single quotes group a word and join any adjacent text, so "x'y z'" becomes "xy z". "&&"
  // survives as a word of its own. Every other piece of shell syntax gives nullopt instead of a
  // guess, including double quotes, an unclosed quote, variables, globs, a tilde, backslashes,
  // redirections, pipes, background jobs, newlines and backticks.
  const std::pair<std::string, std::optional<Words>> cases[] = {
      {"ecj -d kvbuild/build  a.java", Words{"ecj", "-d", "kvbuild/build", "a.java"}},
      {"ecj 'kvbuild/src/a b.java' x'y z'", Words{"ecj", "kvbuild/src/a b.java", "xy z"}},
      {"cd kvbuild/build && jar xf ../../lib/a.jar",
       Words{"cd", "kvbuild/build", "&&", "jar", "xf", "../../lib/a.jar"}},
      {"java -jar p.jar @kvbuild.proguardscript.pro",
       Words{"java", "-jar", "p.jar", "@kvbuild.proguardscript.pro"}},
      {"ecj a.java; rm -rf x", std::nullopt},
      {"ecj a.java > log", std::nullopt},
      {"ecj $HOME/a.java", std::nullopt},
      {"ecj \"a.java\"", std::nullopt},
      {"ecj 'a.java", std::nullopt},
      {"ecj *.java", std::nullopt},
      {"ecj ~/a.java", std::nullopt},
      {"ecj a\\ b.java", std::nullopt},
      {"ecj a.java &", std::nullopt},
      {"ecj a.java | tee", std::nullopt},
      {"ecj a.java\nrm x", std::nullopt},
      {"ecj `x`", std::nullopt},
  };
  for (const auto& [command, words] : cases) EXPECT_EQ(words, plainWords(command)) << command;
}

// A JDK, the ecj wrapper, ProGuard and the preverifier laid out in a directory of their own,
// with the table naming them, and the impostors a PATH may hold instead.
class Recognition : public ::testing::Test {
 protected:
  // The JDK tools are empty scripts. Only ecj and preverify differ from their impostors, by
  // content. PATH lists jdk/bin and then usr/bin, and leaves fake out.
  void SetUp() override {
    for (const char* tool : {"jdk/bin/java", "jdk/bin/javac", "jdk/bin/jar", "other/bin/javac"}) {
      program(tool, "#!/bin/sh\n");
    }
    program("usr/bin/ecj", "#!/bin/sh\nrun_java ecj\n");
    program("fake/ecj", "#!/bin/sh\necho not ecj\n");
    program("usr/bin/preverify", "#!/bin/sh\necho preverify\n");
    program("fake/preverify", "#!/bin/sh\necho another preverify\n");
    file("proguard.jar", "PK proguard");
    file("other.jar", "PK other");
    const std::string root = dir_.path().string();
    // The hashes are taken from the exact contents written above, so a rewritten wrapper or
    // another jar no longer matches. other.jar's hash appears nowhere in the table.
    table_ = *parseToolTable("java " + root + "/jdk/bin/java\njavac " + root +
                             "/jdk/bin/javac\njar " + root + "/jdk/bin/jar\necj " + root +
                             "/usr/bin/ecj " + util::sha256Hex("#!/bin/sh\nrun_java ecj\n") +
                             " /e.jar\nproguard " + util::sha256Hex("PK proguard") + " /p.jar\n" +
                             "preverify " + util::sha256Hex("#!/bin/sh\necho preverify\n") + "\n");
    env_["PATH"] = root + "/jdk/bin:" + root + "/usr/bin";
  }

  void file(const std::string& rel, const std::string& content) {
    e2e::writeFile(dir_.path() / rel, content);
  }
  void program(const std::string& rel, const std::string& content) {
    file(rel, content);
    fs::permissions(dir_.path() / rel, fs::perms::owner_all);
  }
  // Switches into the test directory so that relative tool paths like usr/bin/ecj and fake/ecj
  // resolve there, then switches back. The lookup returns nullptr for names missing from env_, as
  // getenv does for unset variables.
  std::optional<WarmCommand> recognised(const std::string& command) {
    const fs::path old = fs::current_path();
    fs::current_path(dir_.path());
    const std::optional<WarmCommand> w = recognise(command, table_, [this](const char* name) {
      const auto it = env_.find(name);
      return it == env_.end() ? static_cast<const char*>(nullptr) : it->second.c_str();
    });
    fs::current_path(old);
    return w;
  }

  e2e::TestDir dir_;
  ToolTable table_;
  std::map<std::string, std::string> env_;
};

// A command goes warm only when its tool is the table's program and its use is one the host
// handles. "cd dir && jar xf archive" becomes unpack with the directory and the archive. "java
// -jar" of the table's ProGuard becomes proguard with only the remaining arguments. Extra JVM
// options, preverify's -nonative, a listing, a bare extract and a redirection all stay with the
// shell.
TEST_F(Recognition, KnowsTheToolsByPathAndContent) {
  const std::pair<std::string, std::optional<WarmCommand>> cases[] = {
      {"ecj -source 1.3 -d kvbuild/build 'a b.java'",
       WarmCommand{"ecj", {"-source", "1.3", "-d", "kvbuild/build", "a b.java"}}},
      {"usr/bin/ecj -nowarn a.java", WarmCommand{"ecj", {"-nowarn", "a.java"}}},
      {"javac -d out A.java", WarmCommand{"javac", {"-d", "out", "A.java"}}},
      {"jar cfm deploy/a/a.jar kvbuild/MANIFEST.MF -C kvbuild/preverify .",
       WarmCommand{
           "jar",
           {"cfm", "deploy/a/a.jar", "kvbuild/MANIFEST.MF", "-C", "kvbuild/preverify", "."}}},
      {"cd kvbuild/build && jar xf ../../lib/a.jar",
       WarmCommand{"unpack", {"kvbuild/build", "../../lib/a.jar"}}},
      {"java -jar proguard.jar @script.pro", WarmCommand{"proguard", {"@script.pro"}}},
      {"preverify -d out -classpath a.jar:b.jar in",
       WarmCommand{"preverify", {"-d", "out", "-classpath", "a.jar:b.jar", "in"}}},
      // Same names, other programs or other uses: the shell runs them.
      {"fake/ecj a.java", std::nullopt},
      {"other/bin/javac -d out A.java", std::nullopt},
      {"fake/preverify -d out -classpath a.jar in", std::nullopt},
      {"preverify -nonative -d out -classpath a.jar in", std::nullopt},
      {"java -jar other.jar @script.pro", std::nullopt},
      {"java -Xmx1g -jar proguard.jar @script.pro", std::nullopt},
      {"javac -J-Xmx1g A.java", std::nullopt},
      {"jar xf a.jar", std::nullopt},
      {"jar tf a.jar", std::nullopt},
      {"cd kvbuild/build && jar tf ../../lib/a.jar", std::nullopt},
      {"cd kvbuild/build && ecj a.java", std::nullopt},
      {"qorjp a.kvp -o b", std::nullopt},
      {"nosuchtool a", std::nullopt},
      {"ecj a.java > log", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [command, expected] : cases) {
    const std::optional<WarmCommand> got = recognised(command);
    // Presence is compared first, so that a mismatch names the command without dereferencing an
    // empty optional. Contents are compared only when both sides hold a value.
    EXPECT_EQ(expected.has_value(), got.has_value()) << command;
    if (expected && got) {
      EXPECT_EQ(*expected, *got) << command;
    }
  }
}

TEST_F(Recognition, AnImpostorFirstOnPathRunsCold) {
  // The fake directory has no javac, so javac still resolves to jdk/bin. Only ecj and preverify
  // resolve to the impostors.
  env_["PATH"] = (dir_.path() / "fake").string() + ":" + env_["PATH"];
  EXPECT_FALSE(recognised("ecj a.java"));
  EXPECT_FALSE(recognised("preverify -d out -classpath a.jar in"));
  EXPECT_TRUE(recognised("javac A.java"));
}

TEST_F(Recognition, TheEcjWrapperChangedSinceTheTableRunsCold) {
  // Rewriting the wrapper changes its hash away from the one recorded in the table.
  program("usr/bin/ecj", "#!/bin/sh\nrun_java ecj --other\n");
  EXPECT_FALSE(recognised("ecj a.java"));
}

TEST_F(Recognition, VariablesThatChangeAJvmRunCold) {
  const std::pair<const char*, Words> cases[] = {
      // Every JVM reads these (and says so on standard error).
      {"JAVA_TOOL_OPTIONS", {"ecj a.java", "javac A.java", "java -jar proguard.jar @s"}},
      {"_JAVA_OPTIONS", {"javac A.java"}},
      {"JDK_JAVA_OPTIONS", {"jar cf a.jar x"}},
      {"CLASSPATH", {"javac A.java"}},
      // The ecj wrapper's own.
      {"JAVA_ARGS", {"ecj a.java"}},
      {"JAVA_CMD", {"ecj a.java"}},
  };
  // Each variable is set alone and erased afterwards, so that one case cannot make another case go
  // cold.
  for (const auto& [name, commands] : cases) {
    env_[name] = "x";
    for (const std::string& command : commands) {
      EXPECT_FALSE(recognised(command)) << name << ": " << command;
    }
    env_.erase(name);
  }
  // JAVA_ARGS belongs to the ecj wrapper, so javac still goes warm with it set.
  env_["JAVA_ARGS"] = "-Xmx1g";
  EXPECT_TRUE(recognised("javac A.java"));
}

// The host's class archive is passed to its JVM only while it is the one made in its directory,
// whole, and not older than the JDK or a jar of the class path.
TEST(ClassArchive, IsUsedOnlyWhileItFits) {
  using Change = void (*)(const fs::path& lib, std::map<std::string, std::string>& env);
  // Each case alters one thing after the fitting setup below. The check file holds the archive's
  // size and the JDK modules path, then the directory the archive was made in. "archive!" is 8
  // bytes, hence the leading 8. "wrong size" shrinks the archive to 4 bytes.
  const std::pair<const char*, Change> cases[] = {
      {"fits", [](const fs::path&, std::map<std::string, std::string>&) {}},
      {"no check file",
       [](const fs::path& lib, std::map<std::string, std::string>&) {
         fs::remove(lib / "toolhost.jsa.ok");
       }},
      {"check file of a failed dump",
       [](const fs::path& lib, std::map<std::string, std::string>&) {
         e2e::writeFile(lib / "toolhost.jsa.ok", "none\n");
       }},
      {"no archive",
       [](const fs::path& lib, std::map<std::string, std::string>&) {
         fs::remove(lib / "toolhost.jsa");
       }},
      {"wrong size",
       [](const fs::path& lib, std::map<std::string, std::string>&) {
         fs::resize_file(lib / "toolhost.jsa", 4);
       }},
      {"made elsewhere",
       [](const fs::path& lib, std::map<std::string, std::string>&) {
         e2e::writeFile(lib / "toolhost.jsa.ok",
                        "8 " + (lib / "modules").string() + "\n/elsewhere/lib/kvtools\n");
       }},
      {"jar newer",
       [](const fs::path& lib, std::map<std::string, std::string>&) {
         fs::last_write_time(lib / "ecj.jar", fs::last_write_time(lib / "toolhost.jsa") +
                                                  std::chrono::seconds(1));
       }},
      {"JDK newer",
       [](const fs::path& lib, std::map<std::string, std::string>&) {
         fs::last_write_time(lib / "modules",
                             fs::last_write_time(lib / "toolhost.jsa") + std::chrono::seconds(1));
       }},
      {"plain JVM asked for",
       [](const fs::path&, std::map<std::string, std::string>& env) {
         env["KVTOOLS_PLAIN_JVM"] = "1";
       }},
      {"plain JVM variable empty",
       [](const fs::path&, std::map<std::string, std::string>& env) {
         env["KVTOOLS_PLAIN_JVM"] = "";
       }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    e2e::TestDir dir;
    // Resolves the temporary directory to an absolute path without symlinks, so the paths written
    // into the check file are in their resolved form.
    const fs::path lib = fs::canonical(dir.path());
    const std::string archive = (lib / "toolhost.jsa").string();
    const Words jars = {(lib / "toolhost.jar").string(), (lib / "ecj.jar").string()};
    for (const std::string& jar : jars) e2e::writeFile(jar, "PK");
    e2e::writeFile(lib / "modules", "jdk");
    e2e::writeFile(archive, "archive!");
    e2e::writeFile(lib / "toolhost.jsa.ok",
                   "8 " + (lib / "modules").string() + "\n" + lib.string() + "\n");
    // Made after the jars and the JDK, as a build makes it.
    for (const fs::path& older : {fs::path(jars[0]), fs::path(jars[1]), lib / "modules"}) {
      // Backdates the jars and the JDK 5 seconds behind the archive. The "newer" cases then move
      // one of them to a second past the archive.
      fs::last_write_time(older, fs::last_write_time(archive) - std::chrono::seconds(5));
    }
    std::map<std::string, std::string> env;
    change(lib, env);
    const Words flags = classArchiveFlags(archive, jars, [&env](const char* var) {
      const auto it = env.find(var);
      return it == env.end() ? static_cast<const char*>(nullptr) : it->second.c_str();
    });
    // Only two cases keep the archive. An empty KVTOOLS_PLAIN_JVM counts as not asking for a plain
    // JVM.
    const bool fits =
        name == std::string("fits") || name == std::string("plain JVM variable empty");
    // With the archive in use, sharing is left on auto, the archive is named, and CDS logging is
    // switched off.
    const Words used = {"-Xshare:auto", "-XX:SharedArchiveFile=" + archive, "-Xlog:cds=off",
                        "-Xlog:cds+dynamic=off"};
    EXPECT_EQ(fits ? used : Words(), flags);
  }
}

// What the host sends, as frames.
std::string frame(char type, const std::string& payload) {
  // A frame is one type byte, a four-byte big-endian payload length, then the payload. For
  // example, frame('X', "3") gives 'X', 0, 0, 0, 1, '3'.
  std::string f(1, type);
  for (int shift = 24; shift >= 0; shift -= 8)
    f += static_cast<char>((payload.size() >> shift) & 0xff);
  return f + payload;
}

struct ExchangeCase {
  std::string name;
  std::string host;  // everything the host sends before it closes the connection
  // The expected outcome. status is compared only when the reply is exited.
  Reply reply;
  int status;
  std::string out, err;
};

class Exchange : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(Exchange, EndsAsTheHostSays) {
  const ExchangeCase& c = GetParam();
  int fds[2];
  ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
  // The whole host reply is written before exchange starts. Shutting down the write side then
  // makes exchange see end of stream right after the last byte.
  ASSERT_EQ(static_cast<ssize_t>(c.host.size()), ::write(fds[1], c.host.data(), c.host.size()));
  ::shutdown(fds[1], SHUT_WR);
  std::string out, err;
  int status = -1;
  // The callback sends stream 1 to out and every other stream to err. 5000 is the wait limit, and
  // the silence test passes 50 where it expects a timeout.
  const Reply r = exchange(
      fds[0], {"ecj", "/project", "a.java"},
      [&](int stream, std::string_view bytes) { (stream == 1 ? out : err).append(bytes); }, 5000,
      status);
  EXPECT_EQ(c.reply, r);
  if (r == Reply::exited) {
    EXPECT_EQ(c.status, status);
  }
  EXPECT_EQ(c.out, out);
  EXPECT_EQ(c.err, err);
  // The request went out whole.
  char request[64] = {};
  const ssize_t n = ::read(fds[1], request, sizeof request);
  // The request is an 'R' frame whose payload is the words, each ended by a NUL. Here that is 20
  // bytes, so the length field reads 0, 0, 0, 20, and the 25-byte frame fits the 64-byte buffer.
  EXPECT_EQ(frame('R', std::string("ecj\0/project\0a.java\0", 20)), std::string(request, n));
  ::close(fds[0]);
  ::close(fds[1]);
}

// B frames carry no output and do not end the exchange. Output already delivered is kept when the
// connection is lost: CutFrame keeps "a" before a length cut to two of its four bytes. CutPayload
// stops 7 bytes in, two bytes into "whole", and nothing of it is passed on. A length of
// 0x7fffffff, or no bytes at all, is lost.
INSTANTIATE_TEST_SUITE_P(
    Frames, Exchange,
    ::testing::Values(
        ExchangeCase{
            "Output",
            frame('O', "hi\n") + frame('E', "bad\n") + frame('O', "more") + frame('X', "3"),
            Reply::exited, 3, "hi\nmore", "bad\n"},
        ExchangeCase{"SignsOfLife", frame('B', "") + frame('B', "") + frame('X', "0"),
                     Reply::exited, 0, "", ""},
        ExchangeCase{"Declined", frame('D', ""), Reply::declined, 0, "", ""},
        ExchangeCase{"EndedInTheTool", frame('O', "half"), Reply::lost, 0, "half", ""},
        ExchangeCase{"CutFrame", frame('O', "a") + std::string("X\0\0", 3), Reply::lost, 0, "a",
                     ""},
        ExchangeCase{"CutPayload", frame('O', "whole").substr(0, 7), Reply::lost, 0, "", ""},
        ExchangeCase{"ImpossibleLength", std::string("O\x7f\xff\xff\xff", 5), Reply::lost, 0, "",
                     ""},
        ExchangeCase{"Nothing", "", Reply::lost, 0, "", ""}),
    e2e::caseName<ExchangeCase>);

TEST(ExchangeSilence, AHostThatSaysNothingIsLost) {
  int fds[2];
  ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
  int status = -1;
  // Nothing is written and the peer stays open, so exchange waits out its 50 limit and reports
  // lost.
  EXPECT_EQ(Reply::lost, exchange(
                             fds[0], {"ecj", "/p"}, [](int, std::string_view) {}, 50, status));
  ::close(fds[0]);
  ::close(fds[1]);
}

// A host that is gone before the request: the write fails and kvmake lives on (no SIGPIPE).
TEST(ExchangeSilence, AClosedHostIsLost) {
  int fds[2];
  // Closing the peer before exchange means the request write itself fails.
  ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
  ::close(fds[1]);
  int status = -1;
  EXPECT_EQ(Reply::lost, exchange(
                             fds[0], {"ecj", "/p"}, [](int, std::string_view) {}, 5000, status));
  ::close(fds[0]);
}

}  // namespace
}  // namespace kvmake
