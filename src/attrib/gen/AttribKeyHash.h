// The attribute key hash (lookup2 from 0xABCDEF00) as a constant expression,
// so that generated class and field keys are compile-time constants.
#pragma once

namespace Attrib { namespace Gen {

namespace detail {
struct Abc {
    unsigned int a, b, c;
};
constexpr Abc Mix(unsigned int a, unsigned int b, unsigned int c)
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
    return Abc{a, b, c};
}
constexpr unsigned int Byte(const char* k, unsigned int i) { return static_cast<unsigned char>(k[i]); }
constexpr unsigned int Word(const char* k, unsigned int i)
{
    return Byte(k, i) | (Byte(k, i + 1) << 8) | (Byte(k, i + 2) << 16) | (Byte(k, i + 3) << 24);
}
}  // namespace detail

// Same value as Attrib::StringHash32(name): 0 for an empty name.
constexpr unsigned int ConstHash32(const char* name)
{
    unsigned int length = 0;
    while (name[length] != '\0') ++length;
    if (length == 0) return 0;
    unsigned int a = 0x9E3779B9, b = 0x9E3779B9, c = 0xABCDEF00;
    unsigned int i = 0, left = length;
    while (left >= 12) {
        a += detail::Word(name, i);
        b += detail::Word(name, i + 4);
        c += detail::Word(name, i + 8);
        const detail::Abc m = detail::Mix(a, b, c);
        a = m.a; b = m.b; c = m.c;
        i += 12;
        left -= 12;
    }
    c += length;
    switch (left) {
    case 11: c += detail::Byte(name, i + 10) << 24; [[fallthrough]];
    case 10: c += detail::Byte(name, i + 9) << 16; [[fallthrough]];
    case 9: c += detail::Byte(name, i + 8) << 8; [[fallthrough]];
    case 8: b += detail::Byte(name, i + 7) << 24; [[fallthrough]];
    case 7: b += detail::Byte(name, i + 6) << 16; [[fallthrough]];
    case 6: b += detail::Byte(name, i + 5) << 8; [[fallthrough]];
    case 5: b += detail::Byte(name, i + 4); [[fallthrough]];
    case 4: a += detail::Byte(name, i + 3) << 24; [[fallthrough]];
    case 3: a += detail::Byte(name, i + 2) << 16; [[fallthrough]];
    case 2: a += detail::Byte(name, i + 1) << 8; [[fallthrough]];
    case 1: a += detail::Byte(name, i); break;
    default: break;
    }
    return detail::Mix(a, b, c).c;
}

// A field's key: the literal when one is given, else the hash of its name.
constexpr unsigned int FieldKey(const char* name, unsigned int literal) { return literal != 0 ? literal : ConstHash32(name); }

static_assert(ConstHash32("default") == 0xEEC2271A);
static_assert(ConstHash32("Vehicles") == 0x94E3C795);

}}  // namespace Attrib::Gen
