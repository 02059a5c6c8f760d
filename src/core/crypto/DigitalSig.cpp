// Save signature: MD5 chain of the data, RSA-transformed with the key setting.
#include "core/crypto/DigitalSig.h"

#include <cstring>

#include "core/crypto/MD5.h"
#include "core/crypto/RSA.h"

const u8 SIGKEY_MOD[64] = {
    0x9D, 0x16, 0x50, 0xCB, 0x1B, 0xFC, 0x52, 0xB2, 0xA6, 0x3C, 0x08, 0x9A, 0xB8, 0xE2, 0x10, 0x19,
    0x07, 0x8F, 0x84, 0x3D, 0x77, 0x68, 0xA6, 0x50, 0x2D, 0x8C, 0x76, 0xF5, 0x26, 0x7F, 0x2E, 0x2F,
    0x7C, 0xE1, 0xA3, 0x7D, 0x50, 0x32, 0x88, 0x38, 0xF8, 0xC2, 0x04, 0x80, 0x88, 0xC1, 0x03, 0xB2,
    0x49, 0x0C, 0x8B, 0x7C, 0xCB, 0xB0, 0xCC, 0xF2, 0x4C, 0x81, 0x77, 0xB7, 0x05, 0x47, 0x07, 0xB1,
};

const u8 SIGKEY_EXP[64] = {
    0x01, 0x8B, 0x6B, 0xE9, 0x3C, 0x00, 0x1F, 0xBF, 0xF7, 0xFF, 0x79, 0xCB, 0xD0, 0xE0, 0x87, 0x4F,
    0x5C, 0xDE, 0xDD, 0xF4, 0xD5, 0x28, 0x61, 0x3F, 0x36, 0x68, 0xEB, 0xA6, 0xDF, 0x57, 0x5E, 0xEB,
    0xBD, 0x9A, 0x21, 0x78, 0xD8, 0xB6, 0xC2, 0x2D, 0xA2, 0x69, 0xCE, 0xE5, 0xFA, 0x6F, 0x74, 0xD7,
    0x71, 0x65, 0x4C, 0xF3, 0x05, 0x72, 0xF7, 0x5F, 0x57, 0x8E, 0xED, 0x9F, 0x29, 0xB0, 0xA8, 0x8D,
};

namespace {

// The key setting, starting as the built-in pair.
struct SigKey {
    u8 mod[64];
    u8 exp[64];
    SigKey()
    {
        std::memcpy(mod, SIGKEY_MOD, 64);
        std::memcpy(exp, SIGKEY_EXP, 64);
    }
};

SigKey& Key()
{
    static SigKey key;
    return key;
}

}  // namespace

bool SaveSignatureSetKey(const u8* modulus, const u8* exponent)
{
    if (modulus == nullptr || exponent == nullptr) {
        Key() = SigKey();
        return true;
    }
    bool aboveOne = modulus[0] > 1;
    for (int i = 1; i < 64 && !aboveOne; ++i) aboveOne = modulus[i] != 0;
    if (!aboveOne) return false;
    std::memcpy(Key().mod, modulus, 64);
    std::memcpy(Key().exp, exponent, 64);
    return true;
}

bool DigitalSig::Calculate(const void* data, int count)
{
    std::memset(mBytes, 0, sizeof(mBytes));
    // MD5 gives no digest of nothing, and the block below would never fill.
    if (data == nullptr || count <= 0) return false;

    u8 block[64];
    MD5 md5;
    md5.Reset();
    md5.Update(data, count);
    std::memcpy(block, md5.GetRaw(), 16);
    // Each further quarter is the digest of the one before it; feeding a
    // finished digest starts it over.
    for (int i = 1; i < 4; ++i) {
        md5.Update(block + (i - 1) * 16, 16);
        std::memcpy(block + i * 16, md5.GetRaw(), 16);
    }
    RSA<512>::Transform(block, Key().mod, Key().exp, block);
    std::memcpy(mBytes, block, 16);
    return true;
}

bool DigitalSig::operator==(const DigitalSig& other) const
{
    return std::memcmp(mBytes, other.mBytes, sizeof(mBytes)) == 0;
}
