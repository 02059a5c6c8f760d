// Byte-order swaps in place.
#include "core/math/bEndian.h"

// Reverses the bytes of values where they lie, and builds the vector and matrix swaps from the
// 32-bit one, a float at a time. A second swap restores the original, so data must be swapped
// exactly once after loading.
static void bReverseBytes(void* p, int n)
{
    unsigned char* b = static_cast<unsigned char*>(p);
    // The two ends move inwards until they meet: bytes 1 2 3 4 become 4 3 2 1.
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
        const unsigned char t = b[i];
        b[i] = b[j];
        b[j] = t;
    }
}

void bEndianSwap16(void* p) { bReverseBytes(p, 2); }
void bEndianSwap32(void* p) { bReverseBytes(p, 4); }
void bEndianSwap64(void* p) { bReverseBytes(p, 8); }

void bPlatEndianSwap(bVector2* v)
{
    bEndianSwap32(&v->x);
    bEndianSwap32(&v->y);
}

void bPlatEndianSwap(bVector3* v)
{
    bEndianSwap32(&v->x);
    bEndianSwap32(&v->y);
    bEndianSwap32(&v->z);
}

void bPlatEndianSwap(bVector4* v)
{
    bEndianSwap32(&v->x);
    bEndianSwap32(&v->y);
    bEndianSwap32(&v->z);
    bEndianSwap32(&v->w);
}

void bPlatEndianSwap(bMatrix4* m)
{
    bPlatEndianSwap(&m->v0);
    bPlatEndianSwap(&m->v1);
    bPlatEndianSwap(&m->v2);
    bPlatEndianSwap(&m->v3);
}
