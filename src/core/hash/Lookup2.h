// Bob Jenkins' lookup2 hash (1996), usable at compile time: the one
// implementation behind hash32/stringhash32, the attribute keys and the
// event and message keys.
#pragma once

namespace lookup2 {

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

// The hash of `length` bytes from `initval`, each byte fetched as at(i), so
// that a transformed text (lower case, say) is hashed without a copy.
template <typename ByteAt>
constexpr unsigned int HashBytes(ByteAt at, unsigned int length, unsigned int initval)
{
    auto word = [&at](unsigned int i) { return at(i) | (at(i + 1) << 8) | (at(i + 2) << 16) | (at(i + 3) << 24); };
    unsigned int a = 0x9E3779B9u, b = 0x9E3779B9u, c = initval;
    unsigned int pos = 0, n = length;
    while (n >= 12) {
        a += word(pos);
        b += word(pos + 4);
        c += word(pos + 8);
        Mix(a, b, c);
        pos += 12;
        n -= 12;
    }
    c += length;
    // The tail; the lowest byte of c already holds the length.
    for (unsigned int i = 0; i < n; ++i) {
        if (i >= 8) c += at(pos + i) << (8 * (i - 7));
        else if (i >= 4) b += at(pos + i) << (8 * (i - 4));
        else a += at(pos + i) << (8 * i);
    }
    Mix(a, b, c);
    return c;
}

// The hash of `length` bytes from `initval`; Byte is char or unsigned char.
template <typename Byte>
constexpr unsigned int Hash(const Byte* k, unsigned int length, unsigned int initval)
{
    return HashBytes([k](unsigned int i) { return static_cast<unsigned int>(static_cast<unsigned char>(k[i])); },
                     length, initval);
}

// The game's name key: lookup2 of a text from 0xABCDEF00; 0 for no text.
constexpr unsigned int StringHash(const char* text)
{
    if (text == nullptr || text[0] == '\0') return 0;
    unsigned int length = 0;
    while (text[length] != '\0') ++length;
    return Hash(text, length, 0xABCDEF00u);
}

}  // namespace lookup2
