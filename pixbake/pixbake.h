// The pixbake program: every PNG of the images directory packed into the game's sprite archive.
//
//   pixbake            (no options; fixed paths relative to the working directory)
//
// Reads IMAGES_DIR and TILES_PATH, writes the intermediate files "head" and "data" into the
// working directory and the archive to "../../../Zubrin/res/grr", each whole or not at all:
//   count 1 byte | head: per encoded image id 1 byte, position 2 bytes little-endian | data
// where data holds the sprite records one after the other and a position is the record's byte
// offset in data. Ids keep their lowest 8 bits; a record must start within the first 65536 bytes.
#pragma once

namespace pixbake {

// Runs pixbake in the current directory: prints the progress lines and every message on standard
// output and returns the exit status, 0 after a complete run; 1 when the images directory cannot
// be opened, a file cannot be written, a record would start past byte 65535 of the data or more
// than 255 images were encoded, and then head, data and archive are left as they were.
int runPixbake();

}  // namespace pixbake
