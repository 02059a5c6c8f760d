// The replay log's file window: entries appended and flushed while capturing,
// loaded and decoded while replaying, and the writer's throttle.
#include "main/Joylog.h"
#include "main/JoylogThrottle.h"

#include "core/Korb.hpp"
#include "devlink/ScreenPrintf.h"
#include "host/hio/HostOutputFile.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"

namespace {

// A flush or a reload happens when fewer bytes than this remain.
constexpr int kSlack = 256;

bool IsReadAheadOnly(int channel)
{
    return channel >= 0 && channel < JOYLOG_NUM_CHANNELS && ZYLJoylogChannelInfoTable[channel].ReadAheadOnly;
}

void ShowForFiveSeconds(const char* text) { ScreenPrintf(-200, -150, 5.0f, "%s", text); }

// The writer's wait runs no frame: a frame would record its own entries in
// the middle of the value being written, where a replay (which reads
// without a throttle) could not run it, and the replay would go out of step.
void YieldToOtherThreads() { OSYieldThread(); }

}  // namespace

void (*JoylogThrottleWait)() = YieldToOtherThreads;
int JoylogThrottleCounter[2];
unsigned int JoylogThrottleTicks[2];
int CurrentJoylogThrottleBuffer;

void JoylogThrottle(int bytes)
{
    int& counter = JoylogThrottleCounter[CurrentJoylogThrottleBuffer];
    counter += bytes;
    if (counter <= kJoylogThrottleBytes) return;
    while (bGetTickerDifference(JoylogThrottleTicks[CurrentJoylogThrottleBuffer]) < kJoylogThrottleMilliseconds) {
        const OSTime before = OSGetTime();
        JoylogThrottleWait();
        // Time that stands still while the writer waits (the virtual clock
        // between frames) would keep it waiting for ever.
        if (OSGetTime() == before) break;
    }
    CurrentJoylogThrottleBuffer ^= 1;
    JoylogThrottleCounter[CurrentJoylogThrottleBuffer] = 0;
    JoylogThrottleTicks[CurrentJoylogThrottleBuffer] = bGetTicker();
}

void JoylogBuffer::InitForCapture(const char* filename)
{
    CurrentPosition = NumBytesInBuffer = CurrentLoadPosition = BufferStartPosition = TopPosition = 0;
    bSafeStrCpy(Filename, filename, sizeof(Filename));
    WriteFailed = !HIOHostWriteOutputFile(Filename, nullptr, 0);  // a capture starts a new log
}

bool JoylogBuffer::InitForReplay(const char* filename)
{
    CurrentPosition = NumBytesInBuffer = CurrentLoadPosition = BufferStartPosition = TopPosition = 0;
    WriteFailed = false;
    bSafeStrCpy(Filename, filename, sizeof(Filename));
    const int size = HIOHostOutputFileSize(Filename);
    if (size <= 0) return false;
    TopPosition = size;
    LoadBuffer(0);
    return true;
}

void JoylogBuffer::AddData(unsigned int value, int bits, int channel)
{
    JoylogBufferEntry entry{channel, (bits + 7) / 8, value};
    JoylogThrottle(entry.DataSize);
    AddEntry(&entry);
    if (JOYLOG_BUFFER_SIZE - (CurrentPosition - BufferStartPosition) < kSlack) SaveBuffer();
}

void JoylogBuffer::AddEntry(const JoylogBufferEntry* entry)
{
    const int buffer_index = CurrentPosition - BufferStartPosition;
    bAssert((buffer_index >= 0) && (buffer_index + entry->DataSize < JOYLOG_BUFFER_SIZE));
    bAssert(entry->DataSize >= 0 && entry->DataSize <= 4);
    Buffer[buffer_index] = static_cast<unsigned char>(entry->DataSize * 16 + entry->ChannelNumber);
    for (int i = 0; i < entry->DataSize; ++i)
        Buffer[buffer_index + 1 + i] = static_cast<unsigned char>(entry->Data >> (8 * i));
    CurrentPosition += entry->DataSize + 1;
    NumBytesInBuffer = CurrentPosition - BufferStartPosition;
    TopPosition = CurrentPosition;
}

bool JoylogBuffer::PeekEntry(JoylogBufferEntry* entry)
{
    if (CurrentLoadPosition - CurrentPosition < kSlack && CurrentLoadPosition < TopPosition) LoadBuffer(CurrentPosition);
    const int index = CurrentPosition - BufferStartPosition;
    if (CurrentPosition >= TopPosition || index < 0 || index >= CurrentLoadPosition - BufferStartPosition) return false;
    const unsigned char header = Buffer[index];
    entry->ChannelNumber = header & 15;
    entry->DataSize = header >> 4;
    entry->Data = 0;
    // The file is outside input: a size no value has, or a value cut off by
    // the end of the log, is not decoded.
    if (entry->DataSize > 4 || CurrentPosition + 1 + entry->DataSize > TopPosition) return false;
    for (int i = 0; i < entry->DataSize; ++i) entry->Data |= static_cast<unsigned int>(Buffer[index + 1 + i]) << (8 * i);
    return true;
}

bool JoylogBuffer::GetEntry(JoylogBufferEntry* entry)
{
    if (!PeekEntry(entry)) return false;
    CurrentPosition += entry->DataSize + 1;
    return true;
}

unsigned int JoylogBuffer::GetData(int, int channel)
{
    JoylogBufferEntry entry{JOYLOG_CHANNEL_NONE, 0, 0};
    bool decoded;
    do {
        decoded = GetEntry(&entry);
    } while (decoded && IsReadAheadOnly(entry.ChannelNumber));
    JoylogBufferEntry next;
    while (decoded && CurrentPosition < TopPosition && PeekEntry(&next) && IsReadAheadOnly(next.ChannelNumber))
        CurrentPosition += next.DataSize + 1;

    ScreenPrintf(-200, -170, "JOYLOG: %d/100", static_cast<int>(CurrentPosition * 100LL / (TopPosition + 1LL)));
    if (!decoded || entry.ChannelNumber != channel) {
        PrintNearbyJoylogEntries(CurrentPosition);
        if (Joylog::OutOfStepPosition < 0) Joylog::OutOfStepPosition = CurrentPosition;
        ShowForFiveSeconds("Joylog Failure");
        CurrentPosition = TopPosition;
        return 0;
    }
    if (CurrentPosition >= TopPosition) ShowForFiveSeconds("Joylog Finished");
    return entry.Data;
}

void JoylogBuffer::SaveBuffer()
{
    if (CurrentPosition > BufferStartPosition &&
        !HIOHostAppendOutputFile(Filename, Buffer, CurrentPosition - BufferStartPosition))
        WriteFailed = true;
    BufferStartPosition = CurrentPosition;
    NumBytesInBuffer = 0;
}

void JoylogBuffer::LoadBuffer(int position)
{
    CurrentPosition = position;
    int amount = TopPosition - position;
    if (amount > JOYLOG_BUFFER_SIZE) amount = JOYLOG_BUFFER_SIZE;
    if (amount <= 0) return;
    const int size = HIOHostOutputFileSize(Filename);
    bAssert(size >= 0 && CurrentPosition + amount <= size);
    const bool read = HIOHostReadOutputFile(Filename, position, Buffer, amount);
    bAssert(read);
    BufferStartPosition = position;
    CurrentLoadPosition = position + amount;
}

// Lists the entries before a failing read; the listing shows nothing in this build.
void JoylogBuffer::PrintNearbyJoylogEntries(int) {}
