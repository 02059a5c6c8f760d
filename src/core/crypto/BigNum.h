// Fixed-size unsigned big numbers in 16-bit limbs, least significant limb
// first, with 32-bit intermediate arithmetic; all storage is on the stack.
#pragma once

#include "core/Korb.hpp"

template <int BITS>
struct BigNum {
    static_assert(BITS % 16 == 0, "whole limbs");
    static constexpr int kLimbs = BITS / 16;

    u16 mLimb[kLimbs];

    BigNum() { Set(0u); }
    explicit BigNum(u32 value) { Set(value); }
    // Zero, then the first min(count, bytes in the number) bytes placed from
    // the least significant end: byte 2i is the low byte of limb i.
    BigNum(const u8* bytes, int count)
    {
        Set(0u);
        if (count > kLimbs * 2) count = kLimbs * 2;
        for (int i = 0; i < count; ++i) mLimb[i / 2] |= u16(bytes[i] << ((i & 1) * 8));
    }

    // Writes the number, least significant byte first.
    void Store(u8* dest) const
    {
        for (int i = 0; i < kLimbs; ++i) {
            dest[i * 2] = u8(mLimb[i]);
            dest[i * 2 + 1] = u8(mLimb[i] >> 8);
        }
    }

    void Set(u32 value)
    {
        for (int i = 0; i < kLimbs; ++i) mLimb[i] = 0;
        mLimb[0] = u16(value);
        if (kLimbs > 1) mLimb[1] = u16(value >> 16);
    }

    // A wider source is cut to our limbs; a narrower one is zero-extended.
    template <int OTHER>
    void Set(const BigNum<OTHER>& other)
    {
        for (int i = 0; i < kLimbs; ++i) mLimb[i] = i < BigNum<OTHER>::kLimbs ? other.mLimb[i] : 0;
    }

    bool IsBitSet(int bit) const
    {
        if (bit < 0 || bit >= BITS) return false;
        return (mLimb[bit / 16] >> (bit % 16)) & 1;
    }

    bool IsZero() const
    {
        for (int i = 0; i < kLimbs; ++i) {
            if (mLimb[i] != 0) return false;
        }
        return true;
    }

    // -1, 0 or 1 as this is below, equal to or above the other.
    int Compare(const BigNum& other) const
    {
        for (int i = kLimbs - 1; i >= 0; --i) {
            if (mLimb[i] != other.mLimb[i]) return mLimb[i] < other.mLimb[i] ? -1 : 1;
        }
        return 0;
    }

    // this -= other, modulo 2^BITS.
    void Sub(const BigNum& other)
    {
        u32 borrow = 0;
        for (int i = 0; i < kLimbs; ++i) {
            const u32 diff = u32(mLimb[i]) - other.mLimb[i] - borrow;
            mLimb[i] = u16(diff);
            borrow = (diff >> 16) & 1;
        }
    }

    // Shifts up by one limb, inserting `limb` at the bottom.
    void ShiftUpOne(u16 limb)
    {
        for (int i = kLimbs - 1; i > 0; --i) mLimb[i] = mLimb[i - 1];
        mLimb[0] = limb;
    }

    // Shifts down by n limbs, filling the top with zeros.
    void ShiftDown(int n)
    {
        for (int i = 0; i < kLimbs; ++i) mLimb[i] = i + n < kLimbs ? mLimb[i + n] : 0;
    }

    // Index of the highest nonzero limb plus one; at least 1.
    int GetLimbsUsed() const
    {
        for (int i = kLimbs - 1; i > 0; --i) {
            if (mLimb[i] != 0) return i + 1;
        }
        return 1;
    }

    // this = this * other mod 2^BITS (schoolbook, limb by limb).
    void Mul(const BigNum& other)
    {
        u16 result[kLimbs] = {};
        for (int i = 0; i < kLimbs; ++i) {
            if (mLimb[i] == 0) continue;
            u32 carry = 0;
            for (int j = 0; i + j < kLimbs; ++j) {
                const u32 t = u32(mLimb[i]) * other.mLimb[j] + result[i + j] + carry;
                result[i + j] = u16(t);
                carry = t >> 16;
            }
        }
        for (int i = 0; i < kLimbs; ++i) mLimb[i] = result[i];
    }

    // this = this * limb mod 2^BITS.
    void Mul(u16 limb)
    {
        if (limb == 1) return;
        u32 carry = 0;
        for (int i = 0; i < kLimbs; ++i) {
            const u32 t = u32(mLimb[i]) * limb + carry;
            mLimb[i] = u16(t);
            carry = t >> 16;
        }
    }

    // Short division from the most significant limb by a one-limb divisor.
    static void DoDivision(const BigNum& dividend, u16 divisor, BigNum& quotient, u16& remainder)
    {
        bAssert(divisor != 0);
        u32 rest = 0;
        for (int i = kLimbs - 1; i >= 0; --i) {
            const u32 part = (rest << 16) | dividend.mLimb[i];
            quotient.mLimb[i] = u16(part / divisor);
            rest = part % divisor;
        }
        remainder = u16(rest);
    }

    // Long division in base 65536, normalised so the divisor's top limb is
    // large; each quotient digit is estimated from the window's top two limbs
    // and corrected downwards.
    static void DoDivision(const BigNum& dividend, const BigNum& divisor, BigNum& quotient, BigNum& remainder)
    {
        bAssert(!divisor.IsZero());
        if (dividend.Compare(divisor) < 0) {
            quotient.Set(0u);
            remainder = dividend;
            return;
        }
        typedef BigNum<BITS + 16> Wide;
        Wide a, b;
        a.Set(dividend);
        b.Set(divisor);
        const int k = b.GetLimbsUsed();
        const u16 d = u16(65536u / (u32(b.mLimb[k - 1]) + 1));
        a.Mul(d);
        b.Mul(d);
        const u32 top = b.mLimb[k - 1];

        int next = a.GetLimbsUsed() - k;  // dividend limbs not yet in the window
        Wide window = a;
        window.ShiftDown(next);
        Wide q;
        for (int step = next; step >= 0; --step) {
            u32 digit = 0;
            if (window.Compare(b) >= 0) {
                const u32 high = window.mLimb[k];
                digit = ((high << 16) | window.mLimb[k - 1]) / top;
                if (digit > 65535) digit = 65535;
                if (digit > 0) {
                    Wide t = b;
                    t.Mul(u16(digit));
                    while (t.Compare(window) > 0) {
                        --digit;
                        t.Sub(b);
                    }
                    window.Sub(t);
                }
            }
            q.ShiftUpOne(u16(digit));
            if (next > 0) window.ShiftUpOne(a.mLimb[--next]);
        }
        quotient.Set(q);
        Wide r;
        u16 unused;
        Wide::DoDivision(window, d, r, unused);
        remainder.Set(r);
    }

    // this = this mod modulus.
    void Mod(const BigNum& modulus)
    {
        BigNum q, r;
        DoDivision(*this, modulus, q, r);
        *this = r;
    }

    // this = this ^ exponent mod modulus (right-to-left square and multiply).
    void ExpMod(const BigNum& exponent, const BigNum& modulus)
    {
        typedef BigNum<BITS * 2> Product;
        int top = 0;
        for (int bit = BITS - 1; bit >= 1; --bit) {
            if (exponent.IsBitSet(bit)) {
                top = bit;
                break;
            }
        }
        Product power, m, acc(1u);
        power.Set(*this);
        m.Set(modulus);
        for (int bit = 0; bit <= top; ++bit) {
            if (bit > 0) {
                Product square = power;
                square.Mul(power);
                square.Mod(m);
                power = square;
            }
            if (exponent.IsBitSet(bit)) {
                acc.Mul(power);
                acc.Mod(m);
            }
        }
        Set(acc);
    }
};
