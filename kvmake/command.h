// The one door to the command interpreter: every external program kvmake starts goes through
// runCommand, so that tests can put a recorder in its place.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kvmake {

// Runs `command` through /bin/sh and waits for it. Returns the wait status as system() gives
// it (-1 when the shell could not be started). Standard output is flushed first, so that
// kvmake's own lines and the tool's stay in order. A command ended by Ctrl-C (SIGINT or SIGQUIT)
// ends the build: it throws BuildFailure without a message, also where the command's result is
// otherwise ignored, since the shell call keeps those signals from kvmake itself (it is then marked
// interrupted). A command longer than one argument of a program may be (32 pages, its NUL included)
// is not started: it throws BuildFailure "error: command line too long (<n> bytes)", n being its
// length.
int runCommand(const std::string& command);

// A rewriting of one line that a command prints, without its line feed.
using LineFilter = std::function<std::string(std::string_view line)>;

// runCommand, with every line that the command prints on standard output or standard error
// passed through `filter` before it reaches kvmake's own. The lines of each stream keep their
// order, and when kvmake's standard output and standard error are one file (a terminal, a log
// with 2>&1) the command gets one stream for both, so that its lines stay in the order it
// printed them. A last line without a line feed is passed on without one. With a runner set
// (tests), the runner gets the command and nothing is filtered.
int runFiltered(const std::string& command, const LineFilter& filter);

// Replaces what runCommand does (for tests); an empty function restores the shell.
void setCommandRunner(std::function<int(const std::string&)> runner);

// Whether a wait status from runCommand means the command failed: it could not start, exited
// with a non-zero status, or was ended by a signal.
bool commandFailed(int status);

}  // namespace kvmake
