// The raw state channel: keys of discrete state, each a time and bit-packed
// fields that unpack into a caller's State; the state at a time, and the
// first key after a time whose state passes a caller's test.
#pragma once

#include "anim/qxgl4/FnAnim.h"

namespace QxGL4Anim {

struct RawStateChan : AnimMemoryMap {
    u16 mNumFrames;
    u16 mNumKeys;
    u8 mNumFields;
    u8 mKeySize;  // bytes per key, its float time included
    // Then mNumFields decode words and, at the next multiple of 4, the keys.

    const u16* DecodeWords() const { return reinterpret_cast<const u16*>(FollowingBytes(this)); }
    const u8* Key(int i) const;
    float KeyTime(int i) const;
    u64 Bytes() const { return Key(0) - reinterpret_cast<const u8*>(this) + u64(mNumKeys) * mKeySize; }

    // A field's stored width (2^e bits), destination size and byte offset.
    void GetDecodeData(int field, int& storedNumBitsInPowersOf2, int& destNumBytes, int& destByteOffset) const;
    // Bytes the packed fields of a key take; -1 when a sub-byte field would
    // cross a byte or a width code is not part of the format.
    int PackedBytes() const;
};
static_assert(sizeof(RawStateChan) == 10);

class FnRawStateChan : public FnAnimMemoryMap {
public:
    FnRawStateChan() : FnAnimMemoryMap(AnimTypeId::ANIM_RAWSTATE) {}

    // States come through EvalState only: a float output (a compound
    // channel's Eval hands the same one to every channel, a phase query
    // one float) need not hold a State.
    void Eval(float, float, float*) override {}
    bool GetLength(float& length) override;
    bool EvalState(float time, State* state) override;
    bool FindTime(const StateTest& test, float startTime, float& resultTime) override;

    // Unpacks key `source`'s fields into `dest`.
    void Decode(const u8* source, State* dest) const;

    int mKeyIdx = 0;  // the key decoded last: where the search starts

private:
    const RawStateChan* Record() const { return static_cast<const RawStateChan*>(mpAnim); }
};

}  // namespace QxGL4Anim
