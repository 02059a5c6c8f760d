// The engine's UTF-16 text holder and its zero-terminated string helpers.
#include "frontend/feng/FEWideString.h"

#include "core/Korb.hpp"
#include "frontend/feng/FEngStd.h"

// Holds zero-terminated 16-bit text in a buffer that grows on demand and is not shrunk by
// assigning a shorter text. Assignment measures the source, lets AllocateString compare that with
// the capacity, and copies; SetLength does the actual reallocation.
unsigned long GetStringLength(const short* text)
{
    unsigned long n = 0;
    if (text != nullptr)
        while (text[n] != 0) ++n;
    return n;
}

void CopyString(short* dst, const short* src)
{
    while ((*dst++ = *src++) != 0) {}
}

void CopyString(short* dst, const short* src, unsigned long max)
{
    if (max == 0) return;
    unsigned long i = 0;
    // The bound leaves room for the terminator: with max 4, "ABCDE" becomes "ABC" and a zero.
    for (; i + 1 < max && src[i] != 0; ++i) dst[i] = src[i];
    dst[i] = 0;
}

FEWideString::FEWideString(const FEWideString& src) : FEWideString()
{
    AllocateString(src.mulBufferLength);
    *this = src;
}

FEWideString::~FEWideString() { FEngFree(mpsString); }

void FEWideString::SetLength(unsigned long n)
{
    if (mpsString != nullptr && Length() >= n) return;
    short* psNewString = static_cast<short*>(FEngMalloc((n + 1) * sizeof(short), "FEWideString"));
    bAssert(psNewString);
    psNewString[0] = 0;
    // The old text is copied before its buffer is freed.
    if (mpsString != nullptr) CopyString(psNewString, mpsString, n + 1);
    FEngFree(mpsString);
    mpsString = psNewString;
    mulBufferLength = n;
}

void FEWideString::AllocateString(unsigned long n)
{
    // A null buffer is allocated even for n of 0, so assigning an empty text still has room for
    // its terminator.
    if (mpsString == nullptr || mulBufferLength < n) SetLength(n);
}

FEWideString& FEWideString::operator=(const FEWideString& src)
{
    if (&src != this) *this = src.mpsString;
    return *this;
}

FEWideString& FEWideString::operator=(const short* src)
{
    if (src == nullptr) return *this;
    AllocateString(GetStringLength(src));
    bAssert(mpsString);
    CopyString(mpsString, src, mulBufferLength + 1);
    return *this;
}
