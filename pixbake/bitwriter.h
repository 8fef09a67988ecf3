// The bit writer of the whole run: one growing byte stream of all sprite records, fields written
// least significant bit first, stream bit k being bit (k mod 8) of byte (k div 8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pixbake {

// The smallest b in 1..30 with 2^b >= n, or -1 when n > 2^30.
int bitsFor(int n);

// Places one bit (set when `b` is non-zero) at the next position; a full byte is appended.
void putBit(int b);

// Appends the byte being filled (zero bits where none were placed) and starts a new one. Always
// appends, also when no bit is pending.
void putByte();

// Writes the lowest `bits` bits of `n`, least significant first; nothing for bits <= 0.
void putNumber(int bits, int n);

// Writes the first `count` bits of `bytes` (bit 0 of byte 0 first), as putBit would one by one:
// the way to put a long bit string, such as all the runs of a sprite, on the stream at once.
void putBits(const std::uint8_t* bytes, std::size_t count);

// Flushes a partial byte and writes the whole stream to `path`, replacing the file, then empties
// the stream. Returns false when the file cannot be written.
bool save(const std::string& path = "data");

// The completed bytes of the stream, and their count.
const std::vector<std::uint8_t>& dataBytes();
int dataSize();

// Empties the stream and the pending byte (for tests; a run starts empty).
void resetBitWriter();

}  // namespace pixbake
