// Name keys of the event package: 32-bit lookup2 and 64-bit lookup8 hashes of texts.
#pragma once

#include "core/hash/Lookup2.h"

namespace EventSys {

// The lookup2 key of a text at compile time (the value of Hash32(name)).
constexpr unsigned int ConstHash32(const char* name) { return lookup2::StringHash(name); }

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
