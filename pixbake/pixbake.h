// The pixbake program: every PNG of the images directory packed into the game's sprite archive.
//
//   pixbake [--share]
//   pixbake --help     (prints the usage line and does nothing else)
//
// Reads IMAGES_DIR and TILES_PATH, writes the intermediate files "head" and "data" into the
// working directory and the archive to "../../../Zubrin/res/grr", each whole or not at all:
//   count 1 byte | head: per encoded image id 1 byte, position 2 bytes little-endian | data
// where data holds the sprite records one after the other and a position is the record's byte
// offset in data. Ids keep their lowest 8 bits; a record must start within the first 65536 bytes.
// With --share, a record byte for byte identical to an earlier one is not appended: the image's
// head entry points at the earlier record. Any other argument is warned about and ignored.
#pragma once

#include <string>
#include <vector>

namespace pixbake {

// Runs pixbake in the current directory with the command line's words after the program name:
// prints the progress lines and every message on standard output and returns the exit status, 0
// after a complete run or --help; 1 when the images directory cannot be opened, a file cannot be
// written, a record would start past byte 65535 of the data or more than 255 images were
// encoded, and then head, data and archive are left as they were.
int runPixbake(const std::vector<std::string>& args);

}  // namespace pixbake
