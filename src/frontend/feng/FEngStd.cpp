// The packaged-screen engine's thin wrappers over the platform's functions.
#include "frontend/feng/FEngStd.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/Korb.hpp"
#include "core/math/bAngle.h"
#include "core/memory/MemoryOperators.h"

// Gives the screen engine its memory, text, maths and byte-order helpers. FEngResize and
// FEngStrDup take their blocks from FEngMalloc, and those blocks go back through FEngFree, which
// matches its array form of new.
void FEngMemCpy(void* dst, const void* src, unsigned long size) { std::memcpy(dst, src, size); }
void FEngMemSet(void* dst, int value, unsigned long size) { std::memset(dst, value, size); }
char* FEngStrCpy(char* dst, const char* src) { return bStrCpy(dst, src); }
unsigned long FEngStrLen(const char* text) { return static_cast<unsigned long>(bStrLen(text)); }
float FEngAbs(float x) { return std::fabs(x); }
float FEngSqrt(float x) { return std::sqrt(x); }
float FEngSin(float radians) { return bSin(radians); }

float FEngACos(float x)
{
    // The table angle has 65536 units to a turn. For x of 1 the arcsine is 0x4000 and the result
    // 0; for -1 the difference is 0x8000, which is pi.
    const unsigned short angle = static_cast<unsigned short>(0x4000 - bASin(x));
    return static_cast<float>(angle) * (6.2831855f / 65536.0f);
}

void* FEngMalloc(unsigned long size, const char* name)
{
    return operator new[](size, kMemCategory_FE, name, 0);
}
void FEngFree(void* block) { operator delete[](block); }

void* FEngResize(void* old, unsigned long oldSize, unsigned long size, const char* name)
{
    void* block = nullptr;
    if (size > 0) {
        block = FEngMalloc(size, name);
        bAssert(block);
        std::memset(block, 0, size);
        // The contents move as raw bytes, so elements must be trivially copyable. Growing from 8
        // to 12 bytes keeps 8 and leaves 4 zeros.
        if (old != nullptr) std::memcpy(block, old, oldSize < size ? oldSize : size);
    }
    FEngFree(old);
    return block;
}

char* FEngStrDup(const char* text)
{
    if (text == nullptr) return nullptr;
    char* copy = static_cast<char*>(FEngMalloc(FEngStrLen(text) + 1, "FEString"));
    return FEngStrCpy(copy, text);
}

namespace {
template <typename T>
T FEngGetLittle(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
        unsigned char* b = reinterpret_cast<unsigned char*>(&v);
        // Swaps bytes from both ends inwards, so the stored bytes 78 56 34 12 read as 0x12345678
        // on a big-endian host too.
        for (unsigned i = 0; i < sizeof(T) / 2; ++i) {
            const unsigned char t = b[i];
            b[i] = b[sizeof(T) - 1 - i];
            b[sizeof(T) - 1 - i] = t;
        }
    }
    return v;
}
}  // namespace

// Reads through unsigned int because unsigned long is eight bytes on some platforms.
unsigned long FEngGetu32(const void* p) { return FEngGetLittle<unsigned int>(p); }
short FEngGeti16(const void* p) { return FEngGetLittle<short>(p); }
unsigned short FEngGetu16(const void* p) { return FEngGetLittle<unsigned short>(p); }
