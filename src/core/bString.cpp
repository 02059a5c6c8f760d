// String routines of the base library: 8-bit and 16-bit strings, number parsing, wildcards.
#include "core/Korb.hpp"

#include <cmath>
#include <cstring>

// Characters compare as signed bytes, whatever the compiler's char.
static inline int SignedChar(char c)
{
    return static_cast<s8>(c);
}

static inline int UpperSigned(char c)
{
    return bToUpper(SignedChar(c));
}

void bToUpper(char* text)
{
    for (; *text; ++text) *text = static_cast<char>(bToUpper(*text));
}

void bToLower(char* text)
{
    for (; *text; ++text) *text = static_cast<char>(bToLower(*text));
}

int bStrLen(const char* text)
{
    if (text == nullptr) return 0;
    int n = 0;
    while (text[n]) ++n;
    return n;
}

char* bStrCpy(char* dest, const char* src)
{
    char* d = dest;
    while ((*d++ = *src++) != '\0') {}
    return dest;
}

char* bStrNCpy(char* dest, const char* src, int n)
{
    for (int i = 0; i < n; ++i) {
        dest[i] = src[i];
        if (src[i] == '\0') break;
    }
    return dest;
}

char* bSafeStrCpy(char* dest, const char* src, int size)
{
    int i = 0;
    if (src != nullptr) {
        for (; i < size - 1 && src[i] != '\0'; ++i) dest[i] = src[i];
    }
    dest[i] = '\0';
    return dest;
}

// Null rules shared by the comparisons: both null 0, first null -1, second null 1.
static bool NullCompare(const char* a, const char* b, int* result)
{
    if (a != nullptr && b != nullptr) return false;
    *result = (a == b) ? 0 : (a == nullptr ? -1 : 1);
    return true;
}

// The one comparison behind the four: characters pass through Fold and at
// most n of them are compared (none when n is 0 or less).
template <int (*Fold)(char)>
static int CompareFolded(const char* a, const char* b, int n)
{
    int result;
    if (NullCompare(a, b, &result)) return result;
    for (int i = 0; i < n; ++i) {
        int ca = Fold(a[i]), cb = Fold(b[i]);
        if (ca != cb || ca == 0) return ca - cb;
    }
    return 0;
}

// Beyond any string's length on this machine.
constexpr int kWholeString = 0x7FFFFFFF;

int bStrCmp(const char* a, const char* b) { return CompareFolded<SignedChar>(a, b, kWholeString); }

int bStrICmp(const char* a, const char* b) { return CompareFolded<UpperSigned>(a, b, kWholeString); }

int bStrNCmp(const char* a, const char* b, int n) { return CompareFolded<SignedChar>(a, b, n); }

int bStrNICmp(const char* a, const char* b, int n) { return CompareFolded<UpperSigned>(a, b, n); }

// The second text goes in first, so either source may be the destination itself.
char* bStrCat(char* dest, const char* first, const char* second)
{
    size_t firstLen = std::strlen(first);
    std::memmove(dest + firstLen, second, std::strlen(second) + 1);
    std::memmove(dest, first, firstLen);
    return dest;
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a number as bStrToLong does and reports where it ended.
static int ParseLong(const char* text, const char** end)
{
    u32 value = 0;
    if (text[0] == '0' && text[1] == 'x') {
        text += 2;
        for (int digit; (digit = HexDigit(*text)) >= 0; ++text) value = value * 16 + static_cast<u32>(digit);
    } else {
        bool negative = false;
        if (*text == '+' || *text == '-') negative = (*text++ == '-');
        for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<u32>(*text - '0');
        if (negative) value = 0u - value;
    }
    *end = text;
    return static_cast<int>(value);
}

int bStrToLong(const char* text)
{
    const char* end;
    return ParseLong(text, &end);
}

float bStrToFloat(const char* text, const char** end)
{
    bool negative = false;
    if (*text == '+' || *text == '-') negative = (*text++ == '-');

    float value = 0.0f;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10.0f + static_cast<float>(*text - '0');

    if (*text == '.') {
        ++text;
        float scale = 1.0f;
        float fraction = 0.0f;
        for (; *text >= '0' && *text <= '9'; ++text) {
            scale = scale * 0.1f;
            fraction = fraction + static_cast<float>(*text - '0') * scale;
        }
        // Make up for the short fall of the summed tenths.
        if (fraction != 0.0f) fraction = std::nextafter(fraction, INFINITY);
        value = value + fraction;
    }

    if (*text == 'e' || *text == 'E') {
        int exponent = ParseLong(text + 1, &text);
        // Once the value is zero or infinite, further steps change nothing.
        for (; exponent > 0 && std::isfinite(value) && value != 0.0f; --exponent) value = value * 10.0f;
        for (; exponent < 0 && value != 0.0f; ++exponent) value = value * 0.1f;
    }

    if (negative) value = -value;
    if (end) *end = text;
    return value;
}

const char* bStrStr(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr || *pattern == '\0') return nullptr;
    int patternLen = bStrLen(pattern);
    for (; *text; ++text) {
        if (bStrNCmp(text, pattern, patternLen) == 0) return text;
    }
    return nullptr;
}

const char* bStrIStr(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr) return nullptr;
    int patternLen = bStrLen(pattern);
    for (; *text; ++text) {
        if (bStrNICmp(text, pattern, patternLen) == 0) return text;
    }
    return nullptr;
}

// ? matches any one character, * any run (empty too); case is ignored.
int bMatchNameWithWildcard(const char* pattern, const char* name)
{
    while (*name && *pattern != '*') {
        if (UpperSigned(*pattern) != UpperSigned(*name) && *pattern != '?') return 0;
        ++pattern;
        ++name;
    }

    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            if (*++pattern == '\0') return 1;
            starPattern = pattern;
            starName = name + 1;
        } else if (UpperSigned(*pattern) == UpperSigned(*name) || *pattern == '?') {
            ++pattern;
            ++name;
        } else {
            pattern = starPattern;
            name = starName++;
        }
    }

    while (*pattern == '*') ++pattern;
    return *pattern == '\0' ? 1 : 0;
}

int bStrLen(const unsigned short* text)
{
    if (text == nullptr) return 0;
    int n = 0;
    while (text[n]) ++n;
    return n;
}

unsigned short* bStrCpy(unsigned short* dest, const unsigned short* src)
{
    unsigned short* d = dest;
    while ((*d++ = *src++) != 0) {}
    return dest;
}

// Bytes widen as signed values: 0x80 to 0xFF become 0xFF80 to 0xFFFF.
static inline unsigned short Widen(char c)
{
    return static_cast<unsigned short>(static_cast<s16>(static_cast<s8>(c)));
}

unsigned short* bStrCpy(unsigned short* dest, const char* src)
{
    unsigned short* d = dest;
    while ((*d++ = Widen(*src++)) != 0) {}
    return dest;
}

unsigned short* bStrNCpy(unsigned short* dest, const unsigned short* src, int n)
{
    for (int i = 0; i < n; ++i) {
        dest[i] = src[i];
        if (src[i] == 0) break;
    }
    return dest;
}

unsigned short* bStrNCpy(unsigned short* dest, const char* src, int n)
{
    for (int i = 0; i < n; ++i) {
        dest[i] = Widen(src[i]);
        if (src[i] == '\0') break;
    }
    return dest;
}

// Overlap from above is copied in blocks of the distance, from the end backwards,
// so every block is read before it is overwritten.
void bOverlappedMemCpy(void* dest, const void* src, int n)
{
    char* d = static_cast<char*>(dest);
    const char* s = static_cast<const char*>(src);
    int distance = static_cast<int>(d - s);
    if (distance <= 0 || distance >= n) {
        std::memmove(d, s, n);
        return;
    }
    int position = n;
    while (position >= distance) {
        position -= distance;
        std::memcpy(d + position, s + position, distance);
    }
    std::memcpy(d, s, position);
}
