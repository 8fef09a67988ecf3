// Staging: mirrors a source directory into the staging directory. Files whose path contains
// ".kvp" go through qorjp (started by its bare name, with every define of the table, newest
// first); every other file is copied byte for byte. Editor backups (names ending in '~') are
// skipped, directories too. Problems are printed and the walk goes on.
#pragma once

#include <string>

namespace kvmake {

// Stages the contents of directory `source` into the existing directory `destination`.
// A source that cannot be listed stages nothing and prints nothing.
void copySources(const std::string& source, const std::string& destination);

// The qorjp command line for one file: "qorjp SRC -o OUT" and " -s NAME VALUE" for every
// define, newest first, nothing quoted. OUT is `destination` cut at its last '.'.
std::string qorjpCommand(const std::string& source, const std::string& destination);

}  // namespace kvmake
