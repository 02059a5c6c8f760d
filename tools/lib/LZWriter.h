// Writes LZ containers ("HUFF", "COMP", "RAWW", "JDLZ") and in-place compressed buffers.
#pragma once

#include <cstddef>
#include <vector>

enum class LZFormat { Best, HUFF, COMP, COMPStored, RAWW, JDLZ };

// One container of the given format over the data, header in the platform's
// order (little-endian, as the off-line tools store it). Best is the game's
// own choice (the smallest of HUFF, JDLZ and RAWW). COMP has no encoder in
// the game; this writer's greedy one uses 12-bit offsets and lengths 3 to 18.
std::vector<unsigned char> LZWriteContainer(LZFormat format, const void* data, size_t size);

// The data compressed in place (blocks of up to 32 KB, the first one stored
// last), as save data holds it; empty when it cannot be arranged in place.
std::vector<unsigned char> LZWriteInPlace(const void* data, size_t size);
