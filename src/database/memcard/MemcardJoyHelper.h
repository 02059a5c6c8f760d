// The save library's outcomes in the replay log: each callback the manager
// receives is recorded with its values on the memory-card channel; while the
// log plays back, the library is not run and the recorded callbacks are
// performed instead, frame by frame.
#pragma once

#include "database/savelib/memcard_interface_types.h"

enum MemoryCardJoyLoggableEvents {
    MJ_None = 0,  // the end of a frame's events
    MJ_ShowMesssage = 1,
    MJ_ClearMessage = 2,
    MJ_BootupCheckDone = 3,
    MJ_SaveCheckDone = 4,
    MJ_SaveDone = 5,
    MJ_LoadReady = 6,
    MJ_CheckLoadedData = 7,
    MJ_LoadDone = 8,
    MJ_DeleteDone = 9,
    MJ_ClearEntries = 10,
    MJ_FoundEntry = 11,
    MJ_FindEntriesDone = 12,
    MJ_Retry = 13,
    MJ_Failed = 14,
    MJ_CardChanged = 15,
    MJ_CardChecked = 16,
    MJ_CardRemoved = 17,
    MJ_SetAutosaveDone = 18,
    MJ_SetMonitorDone = 19,
};

class IJoyHelper {
public:
    static constexpr int kScratchSize = 1024;
    // The longest text the log keeps, and the size of every text buffer
    // a played-back text is read into.
    static constexpr int kLogTextSize = 256;

    // The record's fields, recorded, or replaced by the played-back ones.
    void JLog(PlenkmcIface::EntryInfo* info);
    void JLog(PlenkmcIface::CardInfo* info);
    // A number of `bits` bits: recorded, played back, or passed through.
    static unsigned int JLogValue(unsigned int value, int bits);
    // A status (16 bits) or result (8 bits); a played-back value outside the
    // enumeration is the unknown status, or the unknown result.
    static PlenkmcIface::CardStatus JLogStatus(PlenkmcIface::CardStatus status);
    static PlenkmcIface::TaskResult JLogResult(PlenkmcIface::TaskResult result);
    // A name copied into `out` (kLogTextSize bytes), then recorded or played back.
    static void JLogName(const char* name, char* out);
    // A player text into `out` (kLogTextSize units), likewise.
    static void JLogText(const char16_t* text, char16_t* out);
    // A block of bytes, recorded or overwritten by the played-back one.
    static void JLogBlock(void* block, int bytes);
    // Writes an event code; only while capturing.
    static void CaptureJoyOp(int code);
    // While capturing, the code; then always true: a callback goes on.
    static void JLogOp(int code);
    // Performs one recorded callback during playback.
    void EmulateMemoryCardLibrary(int code);

protected:
    ~IJoyHelper() = default;
};
