// Warm Java tools: kvmake hands the Java tools' commands that it recognises with certainty to a
// tool host (stubs/toolhost), one JVM that runs them as their own programs would, so that they
// do not pay for a JVM's start and warm-up each time. Everything else runs through the shell.
//
// Recognition reads the table written beside toolhost.jar when the tools are built:
//
//   java PATH                 the host's own JVM (also the one it runs on)
//   javac PATH                its javac
//   jar PATH                  its jar tool
//   ecj PATH SHA256 JAR       the ecj wrapper script, its content's hash, the jar it runs
//   proguard SHA256 JAR       ProGuard's jar, by content
//   preverify SHA256          our preverifier script, by content
//   flags WORD...             the host JVM's start flags
//
// A command is recognised when it is plain words (unquoted words of a safe set of bytes and
// single-quoted parts; `cd DIR && jar xf JAR` as the one compound form) and its program resolves
// on PATH to one of these files, with arguments the host runs exactly as the program does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvmake {

// The parsed table. Empty fields are tools the table does not name.
struct ToolTable {
  std::string java, javac, jar;
  std::string ecj, ecjHash, ecjJar;
  std::string proguardHash, proguardJar;
  std::string preverifyHash;
  std::vector<std::string> flags;
};

// Reads the table's text; std::nullopt when a line is not one of the forms above.
std::optional<ToolTable> parseToolTable(std::string_view text);

// The words of `command` when it is plain (see above; "&&" stands for itself), std::nullopt when
// it uses any other shell syntax.
std::optional<std::vector<std::string>> plainWords(std::string_view command);

// A command the host runs: its tool ("ecj", "javac", "jar", "proguard", "preverify", "unpack")
// and the tool's arguments ("unpack": the directory and the JAR).
struct WarmCommand {
  std::string tool;
  std::vector<std::string> args;
  bool operator==(const WarmCommand&) const = default;
};

// Looks up an environment variable (getenv's contract).
using Getenv = std::function<const char*(const char* name)>;

// What `command` is to the host, or std::nullopt when it must run through the shell: not plain,
// its program not one of the table's by path and content, an argument the host would not treat
// exactly as the program does, or a variable set in `env` that changes what a JVM prints or runs.
// Reads the files it compares; never starts anything.
std::optional<WarmCommand> recognise(const std::string& command, const ToolTable& table,
                                     const Getenv& env);

// The JVM options that start a JVM from the class archive `archive` (stubs/cds/dump.cmake),
// as stubs/cds/cds.bash gives them to the tools' scripts: only while ARCHIVE.ok says
// "<size> <JDK file>" and then the directory it was made in, the archive lies in that directory
// with that size, and neither the JDK file nor any of `files` (the class path's jars) is newer.
// Empty otherwise, and when KVTOOLS_PLAIN_JVM is set in `env`: the JVM crashes on a truncated
// archive, and one that it refuses costs more than none.
std::vector<std::string> classArchiveFlags(const std::string& archive,
                                           const std::vector<std::string>& files,
                                           const Getenv& env);

// How one exchange with the host ended.
enum class Reply {
  exited,    // the tool ran; the status is its exit status
  declined,  // the host left the command to kvmake before changing anything
  lost,      // the host ended, sent a broken frame, or went silent for longer than allowed
  stopped,   // Ctrl-C or Ctrl-\ arrived while waiting
};

// Where a tool's output goes: `stream` is 1 for standard output and 2 for standard error.
using OutputSink = std::function<void(int stream, std::string_view bytes)>;

// Sends `words` (tool, working directory, arguments) as a request on the connected socket `fd`
// and passes the host's output to `sink` until it ends. `silenceMs` is the longest wait for any
// frame (the host sends a sign of life every second while a tool runs). Sets `status` for
// Reply::exited. Ctrl-C and Ctrl-\ interrupt the wait (their handlers must be set).
Reply exchange(int fd, const std::vector<std::string>& words, const OutputSink& sink, int silenceMs,
               int& status);

// The Java tools of one kvmake run. With `enabled`, recognised commands go to a host, started at
// the first of them (or found running for this project), until the object ends; without, or
// while none is alive, runWarm leaves every command to the shell. One exists at a time.
class WarmTools {
 public:
  explicit WarmTools(bool enabled);
  ~WarmTools();
  WarmTools(const WarmTools&) = delete;
  WarmTools& operator=(const WarmTools&) = delete;
};

// Runs `command` on the run's host when it recognises it: returns its wait status (as system()
// gives it) with its output passed to `sink`, or std::nullopt to run it through the shell (then
// nothing of it has run, or what a lost host left is redone by the command). Prints one line
// when the host is lost or cannot start; the rest of the run then uses the shell. Throws
// BuildFailure::interruption() when Ctrl-C or Ctrl-\ arrives (the host is ended, having been
// stopped in the middle of a tool).
std::optional<int> runWarm(const std::string& command, const OutputSink& sink);

// Stops every tool host of this user. Returns how many were running.
int stopToolHosts();

}  // namespace kvmake
