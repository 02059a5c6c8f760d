// Packed decimals: a float squeezed into one 16-bit word, as fixed point
// with a decimal scale (FixedPoint) or as a base-10 floating-point number
// with a three-digit mantissa (FloatingPoint). Records that store many
// values compactly use them.
#pragma once

#include "core/ConsoleArith.h"
#include "core/CoreTypes.h"

// Base^n for n >= 0 as a 32-bit integer (1, Base, Base^2, then Base^3 times
// Base^(n - 3)). Powers beyond 32 bits wrap, as the console's integer
// arithmetic does.
template <int Base>
int RaiseToPower(int n)
{
    if (n <= 0) return 1;
    if (n == 1) return Base;
    if (n == 2) return Base * Base;
    return static_cast<int>(static_cast<u32>(Base * Base * Base) * static_cast<u32>(RaiseToPower<Base>(n - 3)));
}

// Fixed point: the word holds trunc(value * Base^Places).
template <typename T, int Base, int Places>
class FixedPoint {
public:
    static int GetScale()
    {
        static const int scale = RaiseToPower<Base>(Places);
        return scale;
    }

    FixedPoint() : mWord(0) {}
    FixedPoint(float x) : mWord(static_cast<T>(FloatToInt32Sat(x * static_cast<float>(GetScale())))) {}
    operator float() const { return static_cast<float>(mWord) / static_cast<float>(GetScale()); }

    T mWord;
};

// Base-10 floating point: one word with the exponent mExp in the top
// ExpBits bits and the mantissa mMan in the low ManBits bits, both two's
// complement; the value is mMan * Base^mExp. Non-zero values are normalised
// to a mantissa of Digits digits, truncated.
template <typename T, int Base, int Digits, int ExpBits, int ManBits>
class FloatingPoint {
public:
    static_assert(ExpBits + ManBits == 8 * sizeof(T), "exponent and mantissa fill the word");

    static int GetNormalizedLower()
    {
        static const int lower = RaiseToPower<Base>(Digits - 1);
        return lower;
    }
    static int GetNormalizedUpper()
    {
        static const int upper = RaiseToPower<Base>(Digits);
        return upper;
    }

    FloatingPoint() : mWord(0) {}
    FloatingPoint(float x)
    {
        const bool negative = x < 0.0f;
        if (negative) x = -x;
        int e = 0;
        int m = 0;
        if (x > 0.0f) {
            const float lower = static_cast<float>(GetNormalizedLower());
            while (x < lower) {
                x *= static_cast<float>(Base);
                e -= 1;
            }
            // A magnitude beyond 32 bits would saturate the conversion and
            // lose digits; bring it into range a decade at a time first.
            while (x >= 2147483648.0f) {
                x /= static_cast<float>(Base);
                e += 1;
            }
            m = FloatToInt32Sat(x);
            while (m >= GetNormalizedUpper()) {
                m /= Base;
                e += 1;
            }
        }
        if (negative) m = -m;
        const u32 word = ((static_cast<u32>(e) & kExpMask) << ManBits) | (static_cast<u32>(m) & kManMask);
        mWord = static_cast<T>(word);
    }

    // The fields, sign-extended.
    int GetExp() const { return SignExtend((static_cast<u32>(mWord) >> ManBits) & kExpMask, ExpBits); }
    int GetMan() const { return SignExtend(static_cast<u32>(mWord) & kManMask, ManBits); }

    operator float() const
    {
        const int e = GetExp();
        const float m = static_cast<float>(GetMan());
        return e < 0 ? m / Power(-e) : m * Power(e);
    }

    T mWord;

private:
    static constexpr u32 kExpMask = (1u << ExpBits) - 1u;
    static constexpr u32 kManMask = (1u << ManBits) - 1u;

    static int SignExtend(u32 v, int bits)
    {
        const u32 sign = 1u << (bits - 1);
        return static_cast<int>((v ^ sign) - sign);
    }
    // Base^n as a float. Integer powers are used while they fit in 32 bits
    // (they are exact in a float there); larger ones, which the exponent
    // field allows, are built in floating point instead of overflowing.
    static float Power(int n)
    {
        if (n <= 9) return static_cast<float>(RaiseToPower<Base>(n));
        float p = static_cast<float>(RaiseToPower<Base>(9));
        for (int i = 9; i < n; ++i) p *= static_cast<float>(Base);
        return p;
    }
};
