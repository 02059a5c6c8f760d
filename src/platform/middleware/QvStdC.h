// The middleware's own C-library replacements: memory fill and copy, string
// copy and length, number-to-text conversions and the bounded formatter.
#pragma once

#include <cstdarg>
#include "core/CoreTypes.h"

namespace qv {
namespace core {
namespace stdc {

// Fills n bytes with the pattern as it lies in memory most significant byte
// first, repeated from the start address whatever its alignment.
void MemFill32(void* dst, u32 pattern, u32 n);
void MemClear(void* dst, u32 n);
void MemCopy(void* dst, const void* src, u32 n);

char* StringCopy(char* dst, const char* src);
u32 StringLength(const char* s);
u32 WStringLength(const u16* ws);
// Copies at most n characters; terminates only when fewer than n were copied.
char* StringnCopy(char* dst, const char* src, u32 n);
// Widens each byte to a 16-bit character and terminates.
u16* ConvertAToW(u16* wdst, const char* src);

// Base 10 is signed; every other base converts the value as unsigned.
char* ConvertIToA(int value, char* out, int base);
char* ConvertI64ToA(long long value, char* out, unsigned long long base);
char* ConvertUI64ToA(unsigned long long value, char* out);
// Hexadecimal without leading zeros, lower or upper case digits.
char* ConvertXToA(unsigned value, char* out, int lowercase);
char* ConvertX64ToA(unsigned long long value, char* out, int lowercase);

// The exponent given for values that cannot be split (huge, infinite, NaN).
constexpr int kUnprintableExponent = 999;
// Splits x into a mantissa of magnitude [1, 10) and a decimal exponent.
void GetExpValue(double* mantissa, int* exponent, double x);
// Fixed-point text with `precision` fraction digits; returns the terminator.
char* ConvertfToA(char* out, int precision, double x);
char* ConverteToA(char* out, int precision, double x);
char* ConvertEToA(char* out, int precision, double x);
char* ConvertgToA(char* out, int precision, double x, int upper);
// Strips the trailing zeros of a fraction and then a bare point; returns the
// new end.
char* RemoveLeadingZeros(char* end);

// Bounded formatted print with the middleware's conversion rules. Returns
// the number of characters produced, or -1 when they did not all fit (a text
// that fills the buffer exactly counts as not fitting) or the format was not
// consumed to its end.
int Snprintf(char* buffer, int size, const char* format, ...);
int Vsnprintf(char* buffer, int size, const char* format, va_list args);

}  // namespace stdc
}  // namespace core
}  // namespace qv
