// Endian utilities of the shared packages: integers of a given byte width.
#pragma once

namespace Qx {
namespace Endian {

// Unsigned little-endian integer of 1 to 4 bytes; 0 for any other size.
unsigned long little_get(const void* p, long size);
// Writes the low `size` bytes (1 to 4) of value, most significant first;
// other sizes write nothing.
void big_put(void* p, unsigned long value, long size);
// Four bytes packed into an identifier, a in the top byte.
constexpr unsigned long make_id32(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    return static_cast<unsigned long>(a) << 24 | static_cast<unsigned long>(b) << 16 |
           static_cast<unsigned long>(c) << 8 | static_cast<unsigned long>(d);
}

}  // namespace Endian
}  // namespace Qx
