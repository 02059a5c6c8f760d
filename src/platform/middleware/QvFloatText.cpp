// Floating-point to text conversions of the middleware runtime: fixed,
// exponent and general forms.
#include "platform/middleware/QvStdC.h"

#include <cstring>

namespace qv {
namespace core {
namespace stdc {

namespace {

// The console's conversion stops digit generation after this many levels.
constexpr int kMaxDigitLevels = 45;

u32 HighWord(double x)
{
    u64 bits;
    std::memcpy(&bits, &x, sizeof(bits));
    return static_cast<u32>(bits >> 32);
}

// Top ten exponent bits all set: magnitudes from 2^1023 up, infinities, NaNs.
bool HasTopExponent(double x) { return (HighWord(x) & 0x7FE00000u) == 0x7FE00000u; }

bool IsInfinite(double x)
{
    u64 bits;
    std::memcpy(&bits, &x, sizeof(bits));
    return (bits & 0x7FFFFFFFFFFFFFFFull) == 0x7FF0000000000000ull;
}

// Digit of one level: the value as a signed 64-bit integer, modulo 10; 0
// when it lies outside the integer's range.
int DigitOf(double scaled)
{
    if (scaled >= 9.223372e18 || scaled <= -9.223372e18) return 0;
    const s64 v = static_cast<s64>(scaled);
    return v < 0 ? 0 : static_cast<int>(v % 10);
}

// The console saturates a float converted to an unsigned 64-bit integer.
u64 ToU64Sat(double v)
{
    if (!(v > 0.0)) return 0;
    if (v >= 18446744073709551615.0) return ~0ull;
    return static_cast<u64>(v);
}

char* WriteExponent(char* p, int exponent, bool upper)
{
    *p++ = upper ? 'E' : 'e';
    if (exponent == kUnprintableExponent) {
        *p++ = '?';
        *p++ = '?';
        *p = 0;
        return p;
    }
    ConvertIToA(exponent, p, 10);
    return p + StringLength(p);
}

}  // namespace

void GetExpValue(double* mantissa, int* exponent, double x)
{
    *mantissa = 0.0;
    *exponent = 0;
    if (x == 0.0) return;
    if (HasTopExponent(x)) {
        *exponent = kUnprintableExponent;
        return;
    }
    const bool negative = x < 0.0;
    double m = negative ? -x : x;
    int e = 0;
    if (m >= 1.0) {
        while (m >= 1e10) { m /= 1e10; e += 10; }
        while (m >= 10.0) { m /= 10.0; e += 1; }
    } else {
        while (m <= 1e-10) { m *= 1e10; e -= 10; }
        while (m < 1.0) { m *= 10.0; e -= 1; }
    }
    if (e == -312) {
        *exponent = kUnprintableExponent;
        return;
    }
    *mantissa = negative ? -m : m;
    *exponent = e;
}

char* ConvertfToA(char* out, int precision, double x)
{
    char* p = out;
    if (precision < 0) precision = 0;
    if (HasTopExponent(x) && !IsInfinite(x)) {
        std::strcpy(p, "#NAN");
        return p + 4;
    }
    if (x < 0.0) {
        *p++ = '-';
        x = -x;
    }
    double scaled = x;
    for (int i = 0; i < precision; ++i) scaled *= 10.0;

    // Rounding digit: the next digit below the last one printed.
    int carry = ToU64Sat(scaled * 10.0) % 10 >= 5 ? 1 : 0;

    // Digits from the least significant upward; at least one integer digit.
    char digits[kMaxDigitLevels];
    int n = 0;
    for (;;) {
        if (n == kMaxDigitLevels) {
            // Too many levels: the text becomes question marks.
            p = out;
            *p++ = '?';
            if (precision > 0) {
                *p++ = '.';
                for (int i = 0; i < precision; ++i) *p++ = '?';
            }
            *p = 0;
            return p;
        }
        int d = DigitOf(scaled) + carry;
        if (d == 10) {
            d = 0;
        } else {
            carry = 0;
        }
        digits[n++] = static_cast<char>('0' + d);
        if (scaled >= 10.0 || n <= precision) {
            scaled /= 10.0;
            continue;
        }
        break;
    }
    if (carry) *p++ = '1';
    for (int i = n - 1; i >= 0; --i) {
        if (i == precision - 1) *p++ = '.';
        *p++ = digits[i];
    }
    *p = 0;
    return p;
}

static char* ConvertExp(char* out, int precision, double x, bool upper)
{
    double mantissa;
    int exponent;
    GetExpValue(&mantissa, &exponent, x);
    char* p = ConvertfToA(out, precision, mantissa);
    WriteExponent(p, exponent, upper);
    return out;
}

char* ConverteToA(char* out, int precision, double x) { return ConvertExp(out, precision, x, false); }
char* ConvertEToA(char* out, int precision, double x) { return ConvertExp(out, precision, x, true); }

char* ConvertgToA(char* out, int precision, double x, int upper)
{
    double mantissa;
    int exponent;
    GetExpValue(&mantissa, &exponent, x);
    // Only a text with a fraction has zeros to strip: with precision 0 the
    // zeros are integer digits ("10") and stay.
    const bool strip = precision > 0;
    if (exponent < -4 || exponent >= precision) {
        char* p = ConvertfToA(out, precision, mantissa);
        if (strip) p = RemoveLeadingZeros(p);
        WriteExponent(p, exponent, upper != 0);
    } else {
        char* p = ConvertfToA(out, precision, x);
        if (strip) RemoveLeadingZeros(p);
    }
    return out;
}

char* RemoveLeadingZeros(char* end)
{
    while (end[-1] == '0') *--end = 0;
    if (end[-1] == '.') *--end = 0;
    return end;
}

}  // namespace stdc
}  // namespace core
}  // namespace qv
