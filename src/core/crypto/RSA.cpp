// The 512-bit RSA transform over the stack-held big numbers.
#include "core/crypto/RSA.h"

#include "core/crypto/BigNum.h"

void RSA<512>::Transform(const u8* text, const u8* modulus, const u8* exponent, u8* dest)
{
    BigNum<512> number(text, 64);
    const BigNum<512> mod(modulus, 64);
    const BigNum<512> exp(exponent, 64);
    number.ExpMod(exp, mod);
    number.Store(dest);
}
