// Name keys of the event package: 32-bit lookup2 and 64-bit lookup8 hashes of texts.
#pragma once

namespace EventSys {

namespace HashDetail {
constexpr void Mix(unsigned int& a, unsigned int& b, unsigned int& c)
{
    a -= b; a -= c; a ^= (c >> 13);
    b -= c; b -= a; b ^= (a << 8);
    c -= a; c -= b; c ^= (b >> 13);
    a -= b; a -= c; a ^= (c >> 12);
    b -= c; b -= a; b ^= (a << 16);
    c -= a; c -= b; c ^= (b >> 5);
    a -= b; a -= c; a ^= (c >> 3);
    b -= c; b -= a; b ^= (a << 10);
    c -= a; c -= b; c ^= (b >> 15);
}
constexpr unsigned int Byte(const char* k, unsigned int i) { return static_cast<unsigned char>(k[i]); }
}  // namespace HashDetail

// The lookup2 key of a text at compile time (the value of Hash32(name)).
constexpr unsigned int ConstHash32(const char* name)
{
    using HashDetail::Byte;
    if (name == nullptr || name[0] == '\0')
        return 0;
    unsigned int length = 0;
    while (name[length] != '\0')
        ++length;
    unsigned int a = 0x9e3779b9u, b = 0x9e3779b9u, c = 0xABCDEF00u;
    const char* k = name;
    unsigned int len = length;
    while (len >= 12) {
        a += Byte(k, 0) + (Byte(k, 1) << 8) + (Byte(k, 2) << 16) + (Byte(k, 3) << 24);
        b += Byte(k, 4) + (Byte(k, 5) << 8) + (Byte(k, 6) << 16) + (Byte(k, 7) << 24);
        c += Byte(k, 8) + (Byte(k, 9) << 8) + (Byte(k, 10) << 16) + (Byte(k, 11) << 24);
        HashDetail::Mix(a, b, c);
        k += 12;
        len -= 12;
    }
    c += length;
    // The low byte of c is kept for the length.
    for (unsigned int i = 0; i < len; ++i) {
        if (i >= 8)
            c += Byte(k, i) << (8 * (i - 7));
        else if (i >= 4)
            b += Byte(k, i) << (8 * (i - 4));
        else
            a += Byte(k, i) << (8 * i);
    }
    HashDetail::Mix(a, b, c);
    return c;
}

// 32-bit name key: the lookup2 hash of a text from 0xABCDEF00 (the same
// value as stringhash32); 0 means no name.
struct Hash32 {
    unsigned int Value;

    constexpr Hash32() : Value(0) {}
    constexpr explicit Hash32(unsigned int value) : Value(value) {}
    Hash32(const char* name);

    constexpr bool operator==(const Hash32& other) const { return Value == other.Value; }
    constexpr bool operator!=(const Hash32& other) const { return Value != other.Value; }
    constexpr bool operator<(const Hash32& other) const { return Value < other.Value; }
};
static_assert(sizeof(Hash32) == 4);

// 64-bit name key: the lookup8 hash of a text at level 0xABCDEF0011223344;
// 0 means no name. Used by the script bindings of events.
struct Hash64 {
    unsigned long long Value;

    constexpr Hash64() : Value(0) {}
    constexpr explicit Hash64(unsigned long long value) : Value(value) {}
    Hash64(const char* name);

    constexpr bool operator==(const Hash64& other) const { return Value == other.Value; }
    constexpr bool operator!=(const Hash64& other) const { return Value != other.Value; }
    constexpr bool operator<(const Hash64& other) const { return Value < other.Value; }
};

// Bob Jenkins' lookup8 hash of `length` bytes at `level`.
unsigned long long Lookup8(const unsigned char* data, unsigned int length, unsigned long long level);

}  // namespace EventSys
