// The lookup2 hash and the UCrc32 keys built from it (factory signatures,
// attribute, event and pooled-string keys).
#pragma once

#include "core/CoreTypes.h"

#include <type_traits>

namespace EventSys { struct Hash32; }

// Bob Jenkins' lookup2 hash of `length` bytes from `initval`.
unsigned int hash32(const unsigned char* data, unsigned int length, unsigned int initval);

// 0 for a null pointer or an empty text, else hash32 of the text's bytes
// (terminator excluded) from 0xABCDEF00.
unsigned int stringhash32(const char* text);
// 0 for a null pointer or a length of 0, else hash32 of the bytes from
// 0xABCDEF00; embedded zero bytes count like any other.
unsigned int stringhash32(const void* data, unsigned int length);

struct UCrc32 {
    unsigned int mCRC;

    UCrc32() : mCRC(0) {}
    UCrc32(const char* text) : mCRC(stringhash32(text)) {}
    UCrc32(unsigned int value) : mCRC(value) {}
    UCrc32(const UCrc32& other) = default;
    // An event key already holds a lookup2 value: copied unchanged.
    template <class H>
        requires std::is_same_v<H, EventSys::Hash32>
    UCrc32(const H& key) : mCRC(key.Value) {}

    UCrc32& operator=(const UCrc32& other) = default;
    unsigned int GetValue() const { return mCRC; }
    bool operator==(const UCrc32& other) const { return mCRC == other.mCRC; }
    bool operator!=(const UCrc32& other) const { return mCRC != other.mCRC; }
    bool operator<(const UCrc32& other) const { return mCRC < other.mCRC; }

    static const UCrc32 kNull;
};
static_assert(sizeof(UCrc32) == 4);
