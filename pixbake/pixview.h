// The pixview program: what a sprite archive holds, as a listing and, on request, as PNG files.
//
//   pixview [ARCHIVE] [--sheet FILE.png] [--each DIR] [--scale N]
//
// ARCHIVE defaults to ARCHIVE_PATH, where pixbake writes it from the same working directory.
// Every output file is written whole or not at all, and none may be the archive.
#pragma once

#include <string>
#include <vector>

namespace pixbake {

// Runs pixview with the words after the program's name: prints the listing (or one message) on
// standard output and writes the files asked for. Returns 0 on success, 1 when the archive cannot
// be opened or is damaged or an output cannot be written (nothing is written after a refusal
// found before the listing), 2 for a bad command line (after its message and the usage line).
int runPixview(const std::vector<std::string>& args);

}  // namespace pixbake
