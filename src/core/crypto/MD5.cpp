// MD5 message digest: block transform, padding and the digest texts.
#include "core/crypto/MD5.h"

#include "core/Korb.hpp"

// The assertions of this unit report under the digest's own file name.
#define MD5_ASSERT(cond) \
    do { if (!(cond)) bAssertFail(#cond, "MD5.cpp", __LINE__); } while (0)

namespace {

// The amount must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined; kShifts
// stays within 4 to 23.
inline u32 Rotl(u32 x, int n) { return (x << n) | (x >> (32 - n)); }

// Sine-derived additive constants, one per step.
const u32 kSineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation amounts of each round's four steps.
const int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

}  // namespace

void MD5::Reset()
{
    uCount = 0;
    uRegs[0] = 0x67452301;
    uRegs[1] = 0xEFCDAB89;
    uRegs[2] = 0x98BADCFE;
    uRegs[3] = 0x10325476;
    computed = false;
}

// A block is hashed as soon as its 64th byte lands, so no full block waits in strData; the next
// byte then overwrites index 0.
void MD5::_Append(u8 byte)
{
    const u32 pos = uCount % 64;
    strData[pos] = byte;
    ++uCount;
    if (pos == 63) _Transform();
}

void MD5::Update(const void* data, int length)
{
    // A finished digest has padding mixed into its registers and cannot be continued, so even a
    // call with length 0 starts over, and GetRaw then returns null.
    if (computed) Reset();
    MD5_ASSERT(computed == false);
    const u8* bytes = static_cast<const u8*>(data);
    if (length < 0) length = bStrLen(static_cast<const char*>(data));
    for (int i = 0; i < length; ++i) _Append(bytes[i]);
}

void MD5::_Transform()
{
    MD5_ASSERT(computed == false);
    u32 x[16];
    for (int i = 0; i < 16; ++i) {
        // Words are assembled low byte first whatever the machine's byte order: 01 02 03 04
        // becomes 0x04030201.
        x[i] = u32(strData[i * 4]) | u32(strData[i * 4 + 1]) << 8 | u32(strData[i * 4 + 2]) << 16 |
               u32(strData[i * 4 + 3]) << 24;
    }
    u32 a = uRegs[0], b = uRegs[1], c = uRegs[2], d = uRegs[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        u32 f;
        int k;
        // Each round has its own mixing function and reads all 16 words once in its own order;
        // step 17 takes word (5 * 17 + 1) % 16 = 6.
        switch (round) {
        case 0: f = (b & c) | (~b & d); k = step; break;
        case 1: f = (b & d) | (c & ~d); k = (5 * step + 1) % 16; break;
        case 2: f = b ^ c ^ d; k = (3 * step + 5) % 16; break;
        default: f = c ^ (b | ~d); k = (7 * step) % 16; break;
        }
        const u32 sum = a + f + kSineTable[step] + x[k];
        a = d;
        d = c;
        c = b;
        b = b + Rotl(sum, kShifts[round][step % 4]);
    }
    uRegs[0] += a;
    uRegs[1] += b;
    uRegs[2] += c;
    uRegs[3] += d;
}

void MD5::_Final()
{
    MD5_ASSERT(computed == false);
    // The bit length is taken before padding changes the count.
    const u32 count = uCount;
    // The marker byte goes in even when the data ends on a block boundary. If the last block
    // already holds 56 bytes or more, the zeros spill into a further block: 60 bytes are padded to
    // 128.
    _Append(0x80);
    while (uCount % 64 != 56) _Append(0);
    // The byte count times 8, low byte first: 3 bytes give 0x18, then zeros. A 32-bit count needs
    // at most 35 bits here, so the top three bytes stay 0.
    u8 length[8] = {u8(count << 3), u8(count >> 5), u8(count >> 13), u8(count >> 21), u8(count >> 29), 0, 0, 0};
    for (u8 byte : length) _Append(byte);

    static const char kDigits[] = "0123456789abcdef";
    for (int r = 0; r < 4; ++r) {
        for (int i = 0; i < 4; ++i) rawMD5[r * 4 + i] = u8(uRegs[r] >> (8 * i));
    }
    for (int i = 0; i < 16; ++i) {
        strMD5[i * 2] = kDigits[rawMD5[i] >> 4];
        strMD5[i * 2 + 1] = kDigits[rawMD5[i] & 15];
    }
    strMD5[32] = '\0';
    // Set last, because the padding above goes through _Transform, which asserts that the digest
    // is unfinished.
    computed = true;
}

const u8* MD5::GetRaw()
{
    if (uCount == 0) return nullptr;
    if (!computed) _Final();
    MD5_ASSERT(computed == true);
    return rawMD5;
}
