// The replay log over a whole run: the modes, the file header and
// configuration record, the per-frame checksums, debug text and saving.
#include <cstdio>
#include <cstring>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "frontend/FrontendServices.h"
#include "host/hio/HIO2.h"
#include "host/hio/HostOutputFile.h"
#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "main/Joylog.h"
#include "main/Startup.h"
#include "main/TimeManager.h"
#include "sim/interfaces/IVehicle.h"

// Runs the replay log from start to end of a run. StartCapturing or StartReplaying picks the mode
// and opens the buffer, then InitJoylog records or checks the build name and the configuration.
// VerifyJoylogChecksum compares the state of the two runs and ends a replay that has drifted. Save
// copies the capture over the replay file, and Shutdown flushes and frees everything. The header
// and configuration use the same functions in both modes, so their order is the file's format.
const char* const kCaptureJoylogFilename = "CaptureJoylog.jlg";
const char* const kReplayJoylogFilename = "ReplayJoylog.jlg";
int SaveJoylog = 0;

namespace {

constexpr const char* kJoylogBuildString = "RIZORIRERA Final";
constexpr int kMaxRecordedPrintBytes = 0x40000;
// Counts text bytes, not file bytes: each one also costs a header byte in the log.
int sRecordedPrintBytes = 0;
// The replay buffer stays ours when a replay ends and drops its pointer.
JoylogBuffer* sReplayBufferStorage = nullptr;

JoylogBuffer* NewBuffer()
{
    return new (kMemCategory_Debug, "JoylogBuffer", 0) JoylogBuffer();
}

// With neither mode on, these helpers leave the value as it is. In a replay they overwrite it with
// the recorded one.
void ConfigInt(int& value) { value = static_cast<int>(Joylog::AddOrGetData(static_cast<unsigned int>(value), 32, JOYLOG_CHANNEL_CONFIG)); }
void ConfigBool(bool& value) { value = Joylog::AddOrGetData(value ? 1u : 0u, 32, JOYLOG_CHANNEL_CONFIG) != 0; }
void ConfigFloat(float& value) { value = Joylog::AddOrGetData(value, JOYLOG_CHANNEL_CONFIG); }

// Adds up the raw bits of every position, wrapping on overflow, and keeps the low 16 bits. The
// order of the vehicles does not change the sum, and an empty list gives 0.
unsigned short VehiclePositionsChecksum()
{
    unsigned int sum = 0;
    for (const IVehicle* vehicle : IVehicle::GetList(VEHICLE_ALL)) {
        const UMath::Vector3& p = vehicle->GetPosition();
        unsigned int words[3];
        // The float bits are copied out, so even the smallest difference in a position changes the
        // words.
        std::memcpy(words, &p, sizeof(words));
        sum += words[0] + words[1] + words[2];
    }
    return static_cast<unsigned short>(sum);
}

}  // namespace

void Joylog::StartCapturing()
{
    if (!pCapturingBuffer) pCapturingBuffer = NewBuffer();
    if (!pCapturingBuffer) return;
    pCapturingBuffer->InitForCapture(kCaptureJoylogFilename);
    CapturingFlag = 1;
}

bool Joylog::StartReplaying()
{
    if (!sReplayBufferStorage) sReplayBufferStorage = NewBuffer();
    // The mode is switched on only after the file has been opened and found not empty, so a failed
    // start leaves the flag and the pointer alone.
    if (!sReplayBufferStorage || !sReplayBufferStorage->InitForReplay(kReplayJoylogFilename)) return false;
    pReplayingBuffer = sReplayBufferStorage;
    ReplayingFlag = 1;
    return true;
}

void Joylog::Shutdown()
{
    // Entries since the last flush exist only in memory and would be lost with the buffer.
    if (pCapturingBuffer && CapturingFlag) pCapturingBuffer->SaveBuffer();
    CapturingFlag = 0;
    ReplayingFlag = 0;
    delete pCapturingBuffer;
    pCapturingBuffer = nullptr;
    // Not deleted through this pointer: it refers to the same object as sReplayBufferStorage,
    // which is freed just below, and it may already be null if the replay has ended.
    pReplayingBuffer = nullptr;
    delete sReplayBufferStorage;
    sReplayBufferStorage = nullptr;
    FreeReadAheadBuffer();
    sRecordedPrintBytes = 0;
    SaveJoylog = 0;
    OutOfStepPosition = -1;
}

void InitJoylog()
{
    Joylog::Init();
    if (Joylog::IsCapturing()) bSetUserPutStringFunction(JoylogPutStringFunction);
    // This reads a separate copy of the whole file, so the position of the ordinary replay reads
    // does not move.
    if (Joylog::IsReplaying()) DumpJoylogPrint();
    WriteJoylogFileHeader();
}

namespace {
// A replay log that does not start with this build's name is damaged or of
// another build: either way the run cannot follow it.
[[noreturn]] void StopOnForeignReplayLog(char* recorded)
{
    char path[512];
    std::snprintf(path, sizeof(path), "%s/%s", HIOHostGetOutputDir(), kReplayJoylogFilename);
    // An empty text counts as unprintable. That is also what a failed first read leaves behind, so
    // it gets the message about a damaged log.
    bool printable = recorded[0] != '\0';
    for (char* c = recorded; *c != '\0'; ++c) printable = printable && *c >= ' ' && *c <= '~';
    if (!printable) bDataError(path, nullptr, "no build name at its start: a damaged or foreign replay log");
    bDataError(path, nullptr, "captured with \"%s\", this is \"%s\"", recorded, kJoylogBuildString);
}
}  // namespace

void WriteJoylogFileHeader()
{
    if (Joylog::IsReplaying()) {
        char recorded[64];
        recorded[0] = '\0';
        Joylog::AddOrGetData(recorded, JOYLOG_CHANNEL_CONFIG);  // up to 255 characters: only 63 are kept
        recorded[sizeof(recorded) - 1] = '\0';
        bReleasePrintf("Joylog Build Version: %s\n", recorded);
        if (bStrICmp(recorded, kJoylogBuildString) != 0) StopOnForeignReplayLog(recorded);
    } else if (Joylog::IsCapturing()) {
        // AddOrGetData takes a writable text, so the constant is copied first.
        char running[64];
        bSafeStrCpy(running, kJoylogBuildString, sizeof(running));
        Joylog::AddOrGetData(running, JOYLOG_CHANNEL_CONFIG);
    }
    bReleasePrintf("Build Type: %s\n", kJoylogBuildString);
    // The mode is asked again because reading the build name may have ended the replay, for
    // instance when the log holds nothing more.
    if (Joylog::IsReplaying()) {
        LoadConfigItems();
    } else if (Joylog::IsCapturing()) {
        SaveConfigItems();
    }
}

// One list serves both directions, so a replay runs with the captured switches whatever it was
// started with. Each item is a 32-bit value on the same channel, 5 bytes in the file. Two swapped
// items would therefore pass the channel check and land in each other's variables, so any change
// to the order or number of items makes older logs unusable.
void JoylogConfigItems()
{
    ConfigInt(SkipFE);
    ConfigInt(UseOldFEngFrontEnd);
    ConfigInt(SkipFETrackNumber);
    ConfigBool(SkipFEAIControlPlayerCar);
    ConfigInt(SkipFENumPlayerCars);
    ConfigInt(SkipFENumAICars);
    ConfigInt(SkipFENumLaps);
    ConfigInt(SkipFERaceType);
    ConfigInt(SkipFEMaxCops);
    ConfigBool(SkipFEHelicopter);
    ConfigFloat(SkipFETrafficDensity);
    ConfigFloat(SkipFETrafficOncoming);
    ConfigInt(SkipFEDifficulty);
    ConfigBool(SkipFEBootFlow);
    ConfigInt(IsSoundEnabled);
    ConfigInt(IsAudioStreamingEnabled);
    ConfigInt(IsNISAudioEnabled);
    ConfigInt(SkipMovies);
    ConfigInt(IsMemcardEnabled);
    ConfigInt(UnlockAllThings);
}

void LoadConfigItems() { JoylogConfigItems(); }
void SaveConfigItems() { JoylogConfigItems(); }

void VerifyJoylogChecksum()
{
    if (!Joylog::IsCapturing() && !Joylog::IsReplaying()) return;
    // The seed comes before the checksums, and a replay takes it over from the log, so both runs
    // go on with the same random numbers.
    bDefaultSeed = Joylog::AddOrGetData(bDefaultSeed, 32, JOYLOG_CHANNEL_RANDOM);
    // Each value is cut to 16 bits to match the width recorded below. While racing, a constant 0
    // takes the place of the seed.
    const unsigned short checksums[4] = {
        VehiclePositionsChecksum(),
        static_cast<unsigned short>(FEngGetActiveScreensChecksum()),
        static_cast<unsigned short>(TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING ? 0u : bDefaultSeed),
        static_cast<unsigned short>(TimeManager::RealLoopCounter),
    };
    if (Joylog::IsCapturing()) {
        for (unsigned short checksum : checksums) Joylog::AddData(checksum, 16, JOYLOG_CHANNEL_CHECKSUM);
        return;
    }
    int mismatches = 0;
    // All four are read even after a mismatch, so that a pass takes as many values as the capture
    // wrote.
    for (unsigned short checksum : checksums)
        if (Joylog::GetData(16, JOYLOG_CHANNEL_CHECKSUM) != checksum) ++mismatches;
    if (mismatches != 0) {
        // A position noted earlier by the buffer is kept, as it lies closer to the cause. The
        // pointer is null if one of the reads above has already ended the replay.
        if (Joylog::OutOfStepPosition < 0 && Joylog::pReplayingBuffer)
            Joylog::OutOfStepPosition = Joylog::pReplayingBuffer->CurrentPosition;
        Joylog::StopReplaying();
    }
}

bool JoylogPutStringFunction(int, const char* text)
{
    // Text from another thread would land between the main thread's entries at an unpredictable
    // place.
    if (!bIsMainThread() || !Joylog::IsCapturing()) return false;
    // The closing zero is recorded too; DumpJoylogPrint splits the lines on it.
    const int bytes = bStrLen(text) + 1;
    // A line that does not fit is left out whole, while a later, shorter one may still be
    // recorded.
    if (sRecordedPrintBytes + bytes >= kMaxRecordedPrintBytes) return false;
    sRecordedPrintBytes += bytes;
    // The channel is marked ReadAheadOnly in the channel table, so ordinary replay reads step over
    // these entries. "abc" takes 8 bytes: four values, each with a header.
    for (int i = 0; i < bytes; ++i) Joylog::AddData(static_cast<unsigned char>(text[i]), 8, JOYLOG_CHANNEL_PRINTF);
    return false;
}

void DumpJoylogPrint()
{
    Joylog::FreeReadAheadBuffer();
    const int size = HIOHostOutputFileSize(kReplayJoylogFilename);
    if (size <= 0) return;
    Joylog::ReadAheadBuffer =
        new (kMemCategory_Debug, "Joylog read-ahead", 0, 128, 0) unsigned char[static_cast<unsigned int>(size)];
    if (!Joylog::ReadAheadBuffer) return;
    if (!HIOHostReadOutputFile(kReplayJoylogFilename, 0, Joylog::ReadAheadBuffer, size)) {
        Joylog::FreeReadAheadBuffer();
        return;
    }
    Joylog::ReadAheadBufferSize = size;
    Joylog::ReadAheadBufferPos = 0;
    // The recorded lines are read out in full; showing them is left out of this build.
    char line[512];
    int length = 0;
    unsigned char c;
    while (Joylog::ReadAheadFromChannel(&c, 1, JOYLOG_CHANNEL_PRINTF) == 1) {
        // One place is kept for the closing zero. A text of 600 characters is cut after 511, and
        // the character in hand then starts the next piece, which gets the other 89.
        if (c == 0 || length == static_cast<int>(sizeof(line)) - 1) {
            line[length] = '\0';
            length = 0;
            if (c == 0) continue;
        }
        line[length++] = static_cast<char>(c);
    }
    Joylog::FreeReadAheadBuffer();
}

int Joylog::ReadAheadFromChannel(void* dest, int maxBytes, int channel)
{
    unsigned char* out = static_cast<unsigned char*>(dest);
    int copied = 0;
    while (copied < maxBytes && ReadAheadBuffer && ReadAheadBufferPos < ReadAheadBufferSize) {
        const unsigned char header = ReadAheadBuffer[ReadAheadBufferPos];
        // A header of 0x1B means one byte of data on channel 11.
        const int size = header >> 4;
        // A size no value has, or one cut off by the end: nothing more is read.
        if (size > 4 || ReadAheadBufferPos + 1 + size > ReadAheadBufferSize) {
            ReadAheadBufferPos = ReadAheadBufferSize;
            break;
        }
        const unsigned char* value = ReadAheadBuffer + ReadAheadBufferPos + 1;
        // The position moves past the whole entry before any copying. If `dest` has room for only
        // 2 bytes of a 4-byte value, the other 2 are skipped and not returned by the next call.
        ReadAheadBufferPos += 1 + size;
        if ((header & 15) != channel) continue;
        for (int i = 0; i < size && copied < maxBytes; ++i) out[copied++] = value[i];
    }
    return copied;
}

// Can be called with nothing loaded. The zeroed size and position make later reads return 0 bytes.
void Joylog::FreeReadAheadBuffer()
{
    delete[] ReadAheadBuffer;
    ReadAheadBuffer = nullptr;
    ReadAheadBufferSize = 0;
    ReadAheadBufferPos = 0;
}

bool Joylog::Save()
{
    if (IsReplaying() || !pCapturingBuffer) return false;
    // The copy below is made from the file, so the entries still in memory must be written first.
    pCapturingBuffer->SaveBuffer();
    const int size = HIOHostOutputFileSize(kCaptureJoylogFilename);
    // Checked before the replay file is emptied, so a capture with a gap in it does not destroy
    // the previous replay.
    if (pCapturingBuffer->WriteFailed || size < 0) return false;
    bool whole = HIOHostWriteOutputFile(kReplayJoylogFilename, nullptr, 0);
    unsigned char block[4096];
    for (int at = 0; whole && at < size; at += static_cast<int>(sizeof(block))) {
        // The last block is shorter: 10000 bytes go as 4096, 4096 and 1808.
        const int n = size - at < static_cast<int>(sizeof(block)) ? size - at : static_cast<int>(sizeof(block));
        whole = HIOHostReadOutputFile(kCaptureJoylogFilename, at, block, n) &&
                HIOHostAppendOutputFile(kReplayJoylogFilename, block, n);
    }
    return whole;
}

void ServiceJoylog()
{
    if (!SaveJoylog) return;
    Joylog::Save();
    // The request is cleared whatever Save returned, so each one is tried once.
    SaveJoylog = 0;
    bRefreshTweaker();
}
