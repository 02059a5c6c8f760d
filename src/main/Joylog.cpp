// The replay log's values: numbers, floats, blocks and texts, recorded while
// capturing and played back while replaying.
#include "main/Joylog.h"

#include <bit>

#include "core/Korb.hpp"

// Passes values to the capture buffer or takes them from the replay buffer, whichever mode is on.
// Floats, blocks and texts are broken down into integer entries, so all of them go through the
// integer AddData and GetData. The AddOrGetData calls sit at one call site for both runs:
// capturing records the live value, replaying returns the recorded one. Reads must therefore come
// in the same order, width and channel as the writes.
const JoylogChannelInfo ZYLJoylogChannelInfoTable[JOYLOG_NUM_CHANNELS] = {
    {JOYLOG_CHANNEL_NONE, "JOYLOG_CHANNEL_NONE", 0, 0},
    {JOYLOG_CHANNEL_CONFIG, "JOYLOG_CHANNEL_CONFIG", 0, 0},
    {JOYLOG_CHANNEL_JOYEVENTS, "JOYLOG_CHANNEL_JOYEVENTS", 0, 0},
    {JOYLOG_CHANNEL_TIMESTEP, "JOYLOG_CHANNEL_TIMESTEP", 16, 0},
    {JOYLOG_CHANNEL_CHECKSUM, "JOYLOG_CHANNEL_CHECKSUM", 0, 0},
    {JOYLOG_CHANNEL_LOOP_COUNTER, "JOYLOG_CHANNEL_LOOP_COUNTER", 0, 0},
    {JOYLOG_CHANNEL_QUEUEDFILE_STATUS, "JOYLOG_CHANNEL_QUEUEDFILE_STATUS", 16, 0},
    {JOYLOG_CHANNEL_QUEUEDFILENAME, "JOYLOG_CHANNEL_QUEUEDFILENAME", 0, 0},
    {JOYLOG_CHANNEL_MOVIE_PLAYER_STATUS, "JOYLOG_CHANNEL_MOVIE_PLAYER_STATUS", 0, 0},
    {JOYLOG_CHANNEL_MEMORY_CARD, "JOYLOG_CHANNEL_MEMORY_CARD", 0, 0},
    {JOYLOG_CHANNEL_RANDOM, "JOYLOG_CHANNEL_RANDOM", 0, 0},
    {JOYLOG_CHANNEL_PRINTF, "JOYLOG_CHANNEL_PRINTF", 0, 1},
    {JOYLOG_CHANNEL_SOUND_LOADING, "JOYLOG_CHANNEL_SOUND_LOADING", 0, 0},
    {JOYLOG_CHANNEL_PATHFINDER_TIMEOUT, "JOYLOG_CHANNEL_PATHFINDER_TIMEOUT", 0, 0},
    {JOYLOG_CHANNEL_STRING, "JOYLOG_CHANNEL_STRING", 0, 0},
};

namespace {

constexpr int kMaxRecordedText = 255;  // the length is recorded in 8 bits

// Floats travel as their 32-bit pattern.
unsigned int FloatBits(float value) { return std::bit_cast<unsigned int>(value); }
float BitsFloat(unsigned int bits) { return std::bit_cast<float>(bits); }

}  // namespace

// Only the pointer is dropped here. The buffer object stays allocated, owned by
// sReplayBufferStorage in JoylogRun.cpp.
void Joylog::StopReplaying()
{
    ReplayingFlag = 0;
    pReplayingBuffer = nullptr;
}

void Joylog::AddData(int value, int bits, JoylogChannel channel)
{
    if (!CapturingFlag || !pCapturingBuffer) return;
    pCapturingBuffer->AddData(static_cast<unsigned int>(value), bits, channel);
}

void Joylog::AddData(float value, JoylogChannel channel) { AddData(static_cast<int>(FloatBits(value)), 32, channel); }

// Bytes are gathered low byte first, so the log does not depend on the machine's byte order. A
// short last group is padded with zeros: 6 bytes become two 32-bit values, the second with its
// upper two bytes zero.
void Joylog::AddData(const void* block, int bytes, JoylogChannel channel)
{
    const unsigned char* p = static_cast<const unsigned char*>(block);
    for (int i = 0; i < bytes; i += 4) {
        unsigned int word = 0;
        for (int k = 0; k < 4 && i + k < bytes; ++k) word |= static_cast<unsigned int>(p[i + k]) << (8 * k);
        AddData(static_cast<int>(word), 32, channel);
    }
}

unsigned int Joylog::GetData(int bits, JoylogChannel channel)
{
    if (!ReplayingFlag || !pReplayingBuffer) return 0;
    const unsigned int value = pReplayingBuffer->GetData(bits, channel);
    // Reading the last entry ends the replay, but its value is still returned. A failed read also
    // lands here, because the buffer then moves CurrentPosition to TopPosition and returns 0.
    if (pReplayingBuffer->CurrentPosition >= pReplayingBuffer->TopPosition) StopReplaying();
    return value;
}

int Joylog::GetSignedData(int bits, JoylogChannel channel)
{
    const unsigned int value = GetData(bits, channel);
    // A full 32-bit value needs no extension, and shifting by 32 below would be undefined.
    if (bits <= 0 || bits >= 32) return static_cast<int>(value);
    const unsigned int sign = 1u << (bits - 1);
    const unsigned int mask = (1u << bits) - 1u;
    // Flipping the sign bit and subtracting it extends the sign. With 8 bits, 0xFF becomes 0x7F,
    // less 0x80 gives -1; 0x05 becomes 0x85, less 0x80 gives 5.
    return static_cast<int>(((value & mask) ^ sign) - sign);
}

float Joylog::GetData(JoylogChannel channel) { return BitsFloat(GetData(32, channel)); }

void Joylog::GetData(void* block, int bytes, JoylogChannel channel)
{
    unsigned char* p = static_cast<unsigned char*>(block);
    for (int i = 0; i < bytes; i += 4) {
        const unsigned int word = GetData(32, channel);
        // The bound on k drops the padding that AddData put into the last group.
        for (int k = 0; k < 4 && i + k < bytes; ++k) p[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
}

unsigned int Joylog::AddOrGetData(unsigned int value, int bits, JoylogChannel channel)
{
    // Once a replay has ended the flag is 0, and the caller's live value passes through unchanged.
    if (ReplayingFlag) return GetData(bits, channel);
    if (CapturingFlag) AddData(static_cast<int>(value), bits, channel);
    return value;
}

float Joylog::AddOrGetData(float value, JoylogChannel channel)
{
    return BitsFloat(AddOrGetData(FloatBits(value), 32, channel));
}

void Joylog::AddOrGetData(char* text, JoylogChannel)
{
    if (CapturingFlag) {
        int length = bStrLen(text);
        if (length > kMaxRecordedText) {
            // A longer length would wrap in its 8 bits and the replay would
            // read the wrong number of values.
            bReleasePrintf("WARNING: Joylog records only the first %d of %d characters\n", kMaxRecordedText, length);
            length = kMaxRecordedText;
        }
        AddData(length, 8, JOYLOG_CHANNEL_STRING);
        // "abcde" is recorded as the length 5 and two 32-bit groups; an empty text is just the
        // length 0.
        AddData(text, length, JOYLOG_CHANNEL_STRING);
    } else if (ReplayingFlag) {
        // If the replay ends or fails at this read, the length is 0 and the text comes back empty.
        const int length = static_cast<int>(GetData(8, JOYLOG_CHANNEL_STRING) & 0xFF);
        GetData(text, length, JOYLOG_CHANNEL_STRING);
        text[length] = '\0';
    }
}

void Joylog::AddOrGetData(unsigned short* text, JoylogChannel channel)
{
    if (CapturingFlag) {
        int length = bStrLen(text);
        if (length > kMaxRecordedText) length = kMaxRecordedText;
        AddData(length, 16, channel);
        // Each character is an entry of its own, 3 bytes in the file with its header.
        for (int i = 0; i < length; ++i) AddData(text[i], 16, channel);
    } else if (ReplayingFlag) {
        const int length = static_cast<int>(GetData(16, channel) & 0xFFFF);
        if (length > kMaxRecordedText) {
            // Longer than any text the capture side writes: the log is not ours.
            StopReplaying();
            return;
        }
        for (int i = 0; i < length; ++i) text[i] = static_cast<unsigned short>(GetData(16, channel));
        text[length] = 0;
    }
}
