// Staging: mirrors a source directory into the staging directory. Files whose path contains
// ".kvp" go through qorjp (started by its bare name, with every define of the build's table,
// newest first); every other regular file is copied byte for byte. Editor backups (names ending
// in '~') are skipped. Directory links are followed, but never into a directory already on the
// way down. Problems are printed and the walk goes on.
#pragma once

#include <string>

namespace defines {
class DefineTable;
}

namespace kvmake {

class SourceOrigins;

// Stages the contents of directory `source` into the existing directory `destination`, handing
// `table` to qorjp. With `origins`, each staged file is noted there with the file it came from,
// and qorjp is asked for a line map of each file it writes (at origins->nextLineMap()). A source
// that cannot be listed stages nothing and prints nothing.
// Anything but a regular file or a directory (a FIFO, a device, a dangling link) is reported as
// "cannot open '<path>'"; a directory that leads back up prints "skipping '<path>': directory
// cycle". A command line too long for the shell throws BuildFailure.
void copySources(const std::string& source, const std::string& destination,
                 const defines::DefineTable& table, SourceOrigins* origins = nullptr);

// `path` as one word for the shell, whatever its bytes: as it is when it is not empty and every
// byte is plain ([A-Za-z0-9_./+,:@%=-]), else in single quotes (a quote inside as '\'').
std::string shellWord(const std::string& path);
// Whether the tree below `directory` holds an entry that stays out of a JAR: `.svn` or `.git`,
// `Thumbs.db`, `.DS_Store`, or a name ending in '~'. Directory links are followed, each directory
// looked at once; what cannot be listed holds nothing.
bool holdsPackingJunk(const std::string& directory);

// Copies the resource directory `source` into the existing directory `destination`, file by file
// as staging does (same messages, same cycle rule), leaving out what holdsPackingJunk looks for.
void copyResources(const std::string& source, const std::string& destination);

// The qorjp command for staging `source` as `destination` cut at its last '.': "qorjp SRC -o
// OUT", then " --line-map MAP" when `lineMap` is not empty, then " -s NAME VALUE" for every
// define of `table`, newest first. SRC, OUT and MAP stand as they are when they hold only plain
// bytes ([A-Za-z0-9_./+,:@%=-]), else single-quoted as one shell word; the defines come from
// KVMakefile and stand as they are.
std::string qorjpCommand(const std::string& source, const std::string& destination,
                         const defines::DefineTable& table, const std::string& lineMap = {});

}  // namespace kvmake
