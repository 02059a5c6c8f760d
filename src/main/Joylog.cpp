// The replay log.
// Interim: channels are in-memory bit streams; a record that would overflow
// its channel is dropped.
#include "main/Joylog.h"

#include <cstring>

#include "core/Korb.hpp"

namespace {

constexpr unsigned int kChannelBytes = 16384;

struct ChannelRecord {
    unsigned char bytes[kChannelBytes];
    unsigned int writeBits;
    unsigned int readBits;
};

ChannelRecord sChannels[JOYLOG_NUM_CHANNELS];

void Append(ChannelRecord& record, unsigned int value, int bits)
{
    if (bits <= 0 || bits > 32 || record.writeBits + static_cast<unsigned int>(bits) > kChannelBytes * 8) return;
    for (int i = bits - 1; i >= 0; --i) {
        const unsigned int at = record.writeBits++;
        const unsigned char mask = static_cast<unsigned char>(0x80u >> (at & 7));
        if ((value >> i) & 1u) {
            record.bytes[at >> 3] |= mask;
        } else {
            record.bytes[at >> 3] &= static_cast<unsigned char>(~mask);
        }
    }
}

// False (and the replay stopped) when the record holds too few bits.
bool Take(ChannelRecord& record, int bits, unsigned int& out)
{
    out = 0;
    if (bits <= 0 || bits > 32) return false;
    if (record.readBits + static_cast<unsigned int>(bits) > record.writeBits) {
        Joylog::ReplayingFlag = false;
        return false;
    }
    for (int i = 0; i < bits; ++i) {
        const unsigned int at = record.readBits++;
        out = (out << 1) | ((record.bytes[at >> 3] >> (7 - (at & 7))) & 1u);
    }
    return true;
}

}  // namespace

unsigned int Joylog::AddOrGetData(unsigned int value, int bits, JoylogChannel channel)
{
    if (CapturingFlag) {
        AddData(static_cast<int>(value), bits, channel);
        return value;
    }
    if (ReplayingFlag) return static_cast<unsigned int>(GetData(bits, channel));
    return value;
}

void Joylog::AddData(int value, int bits, JoylogChannel channel)
{
    if (!CapturingFlag || channel < 0 || channel >= JOYLOG_NUM_CHANNELS) return;
    Append(sChannels[channel], static_cast<unsigned int>(value), bits);
}

int Joylog::GetData(int bits, JoylogChannel channel)
{
    if (!ReplayingFlag || channel < 0 || channel >= JOYLOG_NUM_CHANNELS) return 0;
    unsigned int value = 0;
    Take(sChannels[channel], bits, value);
    return static_cast<int>(value);
}

int Joylog::GetSignedData(int bits, JoylogChannel channel)
{
    const unsigned int value = static_cast<unsigned int>(GetData(bits, channel));
    if (bits <= 0 || bits >= 32) return static_cast<int>(value);
    const unsigned int sign = 1u << (bits - 1);
    return static_cast<int>((value ^ sign) - sign);
}

void Joylog::AddOrGetData(char* text, JoylogChannel)
{
    if (CapturingFlag) {
        int length = bStrLen(text);
        if (length > 255) length = 255;
        AddData(length, 8, JOYLOG_CHANNEL_STRING);
        for (int i = 0; i < length; i += 4) {
            unsigned int group = 0;
            for (int k = 0; k < 4; ++k) group = (group << 8) | (i + k < length ? static_cast<unsigned char>(text[i + k]) : 0u);
            AddData(static_cast<int>(group), 32, JOYLOG_CHANNEL_STRING);
        }
    } else if (ReplayingFlag) {
        const int length = GetData(8, JOYLOG_CHANNEL_STRING);
        for (int i = 0; i < length; i += 4) {
            const unsigned int group = static_cast<unsigned int>(GetData(32, JOYLOG_CHANNEL_STRING));
            for (int k = 0; k < 4 && i + k < length; ++k) text[i + k] = static_cast<char>(group >> (24 - 8 * k));
        }
        text[length] = '\0';
    }
}

void Joylog::Reset()
{
    for (ChannelRecord& record : sChannels) {
        record.writeBits = 0;
        record.readBits = 0;
    }
    CapturingFlag = false;
    ReplayingFlag = false;
}

void InitJoylog() {}
void ServiceJoylog() {}
void VerifyJoylogChecksum() {}
