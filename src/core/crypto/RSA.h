// The RSA transform of fixed-size blocks: text ^ exponent mod modulus.
#pragma once

#include "core/CoreTypes.h"

template <int BITS>
struct RSA;

template <>
struct RSA<512> {
    // Text, modulus, exponent and destination are 64-byte numbers, least
    // significant byte first. The destination may be the text's own buffer.
    static void Transform(const u8* text, const u8* modulus, const u8* exponent, u8* dest);
};
