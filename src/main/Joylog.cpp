// The replay log: per-channel records of values, written while capturing and read back while replaying.
// Interim: one fixed in-memory sequence per channel, without frames or files.
#include "main/Joylog.h"

#include "core/Korb.hpp"

namespace {

constexpr int kMaxValues = 4096;  // values one channel can hold

struct ChannelRecord {
    u32 Values[kMaxValues];
    int NumValues;  // recorded
    int ReadPos;    // next to play back
};

ChannelRecord gChannels[JOYLOG_NUM_CHANNELS];

u32 LowBits(u32 value, int bits) { return bits >= 32 ? value : (value & ((1u << bits) - 1u)); }

}  // namespace

bool Joylog::CapturingFlag = false;
bool Joylog::ReplayingFlag = false;

void Joylog::AddData(int value, int bits, JoylogChannel channel)
{
    if (!CapturingFlag || channel < 0 || channel >= JOYLOG_NUM_CHANNELS) return;
    ChannelRecord& c = gChannels[channel];
    if (c.NumValues >= kMaxValues) {
        bReleasePrintf("Joylog: channel %d is full, recording stops\n", int(channel));
        CapturingFlag = false;
        return;
    }
    c.Values[c.NumValues++] = LowBits(u32(value), bits);
}

int Joylog::GetData(int bits, JoylogChannel channel)
{
    if (!ReplayingFlag || channel < 0 || channel >= JOYLOG_NUM_CHANNELS) return 0;
    ChannelRecord& c = gChannels[channel];
    if (c.ReadPos >= c.NumValues) {
        bReleasePrintf("Joylog: replay buffer used up, replay stops\n");
        ReplayingFlag = false;
        return 0;
    }
    return int(LowBits(c.Values[c.ReadPos++], bits));
}

int Joylog::GetSignedData(int bits, JoylogChannel channel)
{
    const u32 v = u32(GetData(bits, channel));
    if (bits >= 32) return int(v);
    const u32 sign = 1u << (bits - 1);
    return int((v ^ sign) - sign);
}

unsigned int Joylog::AddOrGetData(unsigned int value, int bits, JoylogChannel channel)
{
    if (CapturingFlag) AddData(int(value), bits, channel);
    if (ReplayingFlag) return u32(GetData(bits, channel));
    return value;
}

void Joylog::AddOrGetData(char* text, JoylogChannel)
{
    if (CapturingFlag) {
        int length = bStrLen(text);
        if (length > 255) length = 255;
        AddData(length, 8, JOYLOG_CHANNEL_STRING);
        for (int i = 0; i < length; i += 4) {
            u32 group = 0;
            for (int k = 0; k < 4; ++k) group = (group << 8) | (i + k < length ? u8(text[i + k]) : 0u);
            AddData(int(group), 32, JOYLOG_CHANNEL_STRING);
        }
    } else if (ReplayingFlag) {
        const int length = GetData(8, JOYLOG_CHANNEL_STRING);
        for (int i = 0; i < length; i += 4) {
            const u32 group = u32(GetData(32, JOYLOG_CHANNEL_STRING));
            for (int k = 0; k < 4 && i + k < length; ++k) text[i + k] = char(group >> (24 - 8 * k));
        }
        text[length] = '\0';
    }
}

void Joylog::Reset()
{
    for (ChannelRecord& c : gChannels) {
        c.NumValues = 0;
        c.ReadPos = 0;
    }
    CapturingFlag = false;
    ReplayingFlag = false;
}
