// MD5 message digest (RFC 1321) over data fed in portions.
#pragma once

#include "core/CoreTypes.h"

// Feed with Update, read with GetRaw. A finished digest starts over when more
// data is fed; a negative length feeds a zero-terminated text. Reset before
// first use.
class MD5 {
public:
    MD5() {}
    virtual ~MD5() {}

    void Reset();
    void Update(const void* data, int length);
    // The 16 digest bytes, finishing the digest first; null when nothing has
    // been fed since the last reset.
    const u8* GetRaw();

    u32 uCount = 0;
    u32 uRegs[4] = {};
    u8 strData[64] = {};
    bool computed = false;
    u8 rawMD5[16] = {};
    char strMD5[33] = {};

private:
    void _Transform();
    void _Final();
    void _Append(u8 byte);
};
