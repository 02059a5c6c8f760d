// Reading and writing integers of 1 to 4 bytes in a stated byte order.
#include "core/qx/QxEndian.h"

namespace Qx {
namespace Endian {

unsigned long little_get(const void* p, long size)
{
    if (size < 1 || size > 4) return 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(p);
    unsigned long value = 0;
    for (long i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

void big_put(void* p, unsigned long value, long size)
{
    if (size < 1 || size > 4) return;
    unsigned char* bytes = static_cast<unsigned char*>(p);
    for (long i = size - 1; i >= 0; --i) {
        bytes[i] = static_cast<unsigned char>(value);
        value >>= 8;
    }
}

}  // namespace Endian
}  // namespace Qx
