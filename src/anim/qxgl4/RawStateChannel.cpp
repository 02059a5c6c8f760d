// The raw state channel: field unpacking and the key searches.
#include "anim/qxgl4/RawStateChannel.h"

#include <cstring>

namespace QxGL4Anim {

// Plays keyed states whose fields are bit-packed behind each key's float time. GetDecodeData
// splits a field's decode word, and Decode uses it to copy the fields into a State. EvalState
// looks for the last key at or before the time, starting from mKeyIdx, which it updates; FindTime
// scans from the first key and leaves mKeyIdx alone. EvalState's search needs key times in
// ascending order.
const u8* RawStateChan::Key(int i) const
{
    const u8* self = reinterpret_cast<const u8*>(this);
    // Keys begin at the next multiple of four after the decode words: an end at byte 22 moves to
    // 24.
    const u32 keys = (sizeof(RawStateChan) + 2u * mNumFields + 3) & ~3u;
    return self + keys + u64(i) * mKeySize;
}

float RawStateChan::KeyTime(int i) const
{
    float time;
    // A key size that is not a multiple of four puts later keys off float alignment, so the time
    // is copied out and not read through a pointer.
    std::memcpy(&time, Key(i), 4);
    return time;
}

void RawStateChan::GetDecodeData(int field, int& storedNumBitsInPowersOf2, int& destNumBytes, int& destByteOffset) const
{
    const u16 word = DecodeWords()[field];
    // Word 0x6804 gives exponent 3, size 2 and offset 4: 8 stored bits, written as two bytes at
    // byte 4 of the state.
    storedNumBitsInPowersOf2 = word >> 13;
    destNumBytes = ((word >> 11) & 3) + 1;
    destByteOffset = word & 0xFF;
}

int RawStateChan::PackedBytes() const
{
    // Fields of 4, 2, 2 and 16 bits take 3 bytes. Fields wider than 32 bits, or narrow ones that
    // would straddle a byte, give -1; Decode relies on neither occurring.
    int bytes = 0, bit = 0;
    for (int f = 0; f < mNumFields; ++f) {
        int e, size, offset;
        GetDecodeData(f, e, size, offset);
        if (e > 5) return -1;
        const int width = 1 << e;
        if (width < 8) {
            if (bit + width > 8) return -1;
            bit += width;
            if (bit == 8) bit = 0, ++bytes;
        } else {
            bytes += width / 8;
        }
    }
    return bytes + (bit ? 1 : 0);
}

// Multi-byte fields are stored, and written into the state, in the bank's
// byte order.
void FnRawStateChan::Decode(const u8* source, State* dest) const
{
    const RawStateChan& record = *Record();
    const u8* cursor = source;
    int bit = 0;
    for (int f = 0; f < record.mNumFields; ++f) {
        int e, size, offset;
        record.GetDecodeData(f, e, size, offset);
        const int width = 1 << e;
        u32 value = 0;
        if (width < 8) {
            // Narrow fields are taken from the top bit down: in 0xB4 a 1-bit field reads 1 and a
            // 3-bit field after it reads 3.
            bit += width;
            value = (*cursor >> (8 - bit)) & ((1u << width) - 1);
        } else if (width == 8) {
            value = *cursor++;
        } else if (width == 16) {
            u16 word;
            std::memcpy(&word, cursor, 2);
            value = word, cursor += 2;
        } else {
            std::memcpy(&value, cursor, 4);
            cursor += 4;
        }
        if (bit == 8) bit = 0, ++cursor;
        unsigned char* at = dest->mBytes + offset;
        if (size == 1) *at = static_cast<u8>(value);
        else if (size == 2) {
            const u16 half = static_cast<u16>(value);
            std::memcpy(at, &half, 2);
        } else if (size == 4) {
            std::memcpy(at, &value, 4);
        }
    }
}

bool FnRawStateChan::GetLength(float& length)
{
    length = Record()->mNumFrames;
    return true;
}

bool FnRawStateChan::EvalState(float time, State* state)
{
    const RawStateChan& record = *Record();
    const int keys = record.mNumKeys;
    if (keys == 0) return false;
    // The index may come from a record bound before.
    int i = mKeyIdx < 0 ? 0 : mKeyIdx >= keys ? keys - 1 : mKeyIdx;
    // The search walks forward or back from the last key used: with keys at 0, 10 and 20, time 15
    // settles on key 1.
    if (time >= record.KeyTime(i)) {
        while (i < keys - 1 && !(record.KeyTime(i + 1) > time)) ++i;
    } else {
        --i;
        while (i >= 0 && record.KeyTime(i) > time) --i;
        // Times before the first key hold that key's state.
        if (i < 0) i = 0;
    }
    Decode(record.Key(i) + 4, state);
    mKeyIdx = i;
    return true;
}

bool FnRawStateChan::FindTime(const StateTest& test, float startTime, float& resultTime)
{
    const RawStateChan& record = *Record();
    State scratch = {};
    for (int i = 0; i < record.mNumKeys; ++i) {
        // The comparison is strict, so passing the last result back as startTime moves on to later
        // keys.
        if (!(record.KeyTime(i) > startTime)) continue;
        Decode(record.Key(i) + 4, &scratch);
        if (test.Matches(scratch)) {
            resultTime = record.KeyTime(i);
            return true;
        }
    }
    return false;
}

}  // namespace QxGL4Anim
