// Staging: mirrors a source directory into the staging directory. Files whose path contains
// ".kvp" go through qorjp (started by its bare name, with every define of the build's table,
// newest first); every other file is copied byte for byte. Editor backups (names ending in '~')
// are skipped, directories too. Problems are printed and the walk goes on.
#pragma once

#include <string>

namespace defines {
class DefineTable;
}

namespace kvmake {

// Stages the contents of directory `source` into the existing directory `destination`, handing
// `table` to qorjp. A source that cannot be listed stages nothing and prints nothing.
void copySources(const std::string& source, const std::string& destination,
                 const defines::DefineTable& table);

}  // namespace kvmake
