// The 16-byte signature at the head of every save file: an MD5-based digest
// of the data pushed through a 512-bit RSA transform with a fixed key pair.
// It detects damage, not tampering: the key pair is in the program, so anyone
// holding the program can re-sign altered data.
#pragma once

#include "core/CoreTypes.h"

struct DigitalSig {
    u8 mBytes[16];

    // Signs `count` bytes. Empty data (or a null pointer) is refused: the
    // bytes are cleared and false is returned, and the caller must treat
    // the data as damaged.
    bool Calculate(const void* data, int count);
    bool operator==(const DigitalSig& other) const;
};
static_assert(sizeof(DigitalSig) == 16, "the signature is 16 bytes on disc");

// The built-in key pair, 64 bytes each, least significant byte first.
extern const u8 SIGKEY_MOD[64];
extern const u8 SIGKEY_EXP[64];

// The key pair is a setting whose default is the built-in pair. Set it before
// any save is signed or checked; a save verifies only with the pair it was
// signed with. Null restores the built-in pair. A modulus below 2 is refused
// (returns false, key unchanged).
bool SaveSignatureSetKey(const u8* modulus, const u8* exponent);
