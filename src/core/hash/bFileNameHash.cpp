// File-name keys, hashed character by character without copying the name, so
// an over-long name can never overrun a buffer: it is cut at 167 characters.
#include "core/hash/bFileNameHash.h"

unsigned int bFileGetFilenameHash(const char* filename)
{
    unsigned int h = 0xFFFFFFFFu;
    for (int i = 0; i < bFileMaxHashedNameLength && filename[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(filename[i]);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        if (c == '/') c = '\\';
        h = h * 33u + c;
    }
    return h;
}
