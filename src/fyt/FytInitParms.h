// Start-up limits of the movie runtime, the animation level mask and the kinds
// of byte counts the host is asked about.
#pragma once

#include <cstdint>

// The sizes that get a high-water record count entries, not bytes:
// FytHighwaterMemoryMetricsImpl::Initialize stores them as starting maximums beside a separate
// estimate of bytes per entry. FytUpdateInitialize copies the whole struct into gFytInitParms, and
// a null pointer there selects the defaults below.
struct FytInitParmsT {
    int32_t iButtonSetSize = 512;
    int32_t iInputSetSize = 512;
    int32_t iListenerSetSize = 64;
    int32_t iActionPoolSize = 256;
    int32_t iMaxIntervalFunctions = 64;
    int32_t iMaxButtonInstances = 256;
    int32_t iMaxNewMovieClipsPerFrame = 384;
    int32_t iMaxQueuedInputs = 64;
    int32_t iStackSize = 384;
    int32_t iCallStackDepth = 32;
    // This and iStringPoolSize are read by FytCommonInitialize, so new values have no effect while
    // the shared part is already up.
    int32_t iDeferedVectorSize = 256;
    int32_t iStringPoolSize = 1024;
    int32_t iRegArraySize = 128;
    int32_t iLookupArraySize = 128;
    // With zero or less, FytUpdateInitialize makes no vector and gpZombieVector stays null.
    int32_t iZombieVectorSize = 8;
    bool bDefaultMouseWheelFlag = false;
    bool bPrintZombieDump = false;
    bool bCustomControlUseZid = false;
    bool bFytDebuggerEnabled = false;
    bool bUseNewClassInitOrder = false;
    bool bSkipTraceBytecodes = false;
};

// One bit per level: _level0 is bit 0, level n is bit n.
enum FytAnimLevelE : uint32_t {
    // Levels combine with OR: levels 2 and 5 together are 0x4 | 0x20 = 0x24.
    FytAnimLevel_NONE = 0,
    FytAnimLevel_0 = 0x1u,
    FytAnimLevel_1 = 0x1u << 1,
    FytAnimLevel_2 = 0x1u << 2,
    FytAnimLevel_3 = 0x1u << 3,
    FytAnimLevel_4 = 0x1u << 4,
    FytAnimLevel_5 = 0x1u << 5,
    FytAnimLevel_6 = 0x1u << 6,
    FytAnimLevel_7 = 0x1u << 7,
    FytAnimLevel_8 = 0x1u << 8,
    FytAnimLevel_9 = 0x1u << 9,
    FytAnimLevel_10 = 0x1u << 10,
    FytAnimLevel_11 = 0x1u << 11,
    FytAnimLevel_12 = 0x1u << 12,
    FytAnimLevel_13 = 0x1u << 13,
    FytAnimLevel_14 = 0x1u << 14,
    FytAnimLevel_15 = 0x1u << 15,
    FytAnimLevel_16 = 0x1u << 16,
    FytAnimLevel_17 = 0x1u << 17,
    FytAnimLevel_18 = 0x1u << 18,
    FytAnimLevel_19 = 0x1u << 19,
    FytAnimLevel_20 = 0x1u << 20,
    FytAnimLevel_21 = 0x1u << 21,
    FytAnimLevel_22 = 0x1u << 22,
    FytAnimLevel_23 = 0x1u << 23,
    FytAnimLevel_24 = 0x1u << 24,
    FytAnimLevel_25 = 0x1u << 25,
    FytAnimLevel_26 = 0x1u << 26,
    FytAnimLevel_27 = 0x1u << 27,
    FytAnimLevel_28 = 0x1u << 28,
    FytAnimLevel_29 = 0x1u << 29,
    FytAnimLevel_30 = 0x1u << 30,
    // The unsigned literal matters here: 0x1u << 31 is 0x80000000, which a signed 32-bit int
    // cannot hold.
    FytAnimLevel_31 = 0x1u << 31,
    FytAnimLevel_ALL = 0xFFFFFFFFu,
};

enum FytGetBytesEnum {
    FytGetBytesEnum_MovieClip = 0,
    FytGetBytesEnum_Sound = 1,
    FytGetBytesEnum_XML = 2,
    FytGetBytesEnum_LoadVars = 3,
};
