// The qorjp program: command line, output file, predefined symbols and exit status.
//
//   qorjp INPUT [-o FILE] [-d NAME] [-s NAME VALUE] [--no-replaces] [--line-map FILE] ...
#pragma once

#include <string>
#include <vector>

namespace qorjp {

// Runs qorjp with `args`, the words after the program name. Prints every message on standard
// output and returns the exit status: 0 after the usage text or a processed input, 1 for a
// refusal (no ".kvp" in INPUT, empty or missing option operand, output or line map that is the
// input or a file it included, output that cannot be created or written, memory run out) or for
// a line map that cannot be written. The output file is replaced only after a run that returns 0
// or whose only failure was the line map; on a refusal it is left as it was. The line map is
// written after the output, and only when everything before it succeeded.
int runQorjp(const std::vector<std::string>& args);

}  // namespace qorjp
