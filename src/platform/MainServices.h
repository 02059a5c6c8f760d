// What the platform layer calls of the game's main subsystem: the main loop lends these services at
// start-up, so the platform's blocking waits, queued loads and disc-error screen reach the frame loop,
// the resource loader and the replay log without the platform depending on them.
#pragma once

#include "core/Timer.h"
#include "core/memory/MemCategory.h"
#include "frontend/localization/Languages.h"
#include "host/os/OSTypes.h"

namespace Qx::Allocator {
class IAllocator;
}
namespace xcore {
class Allocator;
}

// Each entry starts as a quiet stand-in (nothing lent yet: blocking waits only wait, nothing is
// recorded or replayed, the pads count as unread, every language is allowed, no allocator, the
// clocks stand at 0 and the game flow is in none of the states asked about).
struct MainServices {
    // Replay-log channels of queued loads (the replay log checks its own numbers against these).
    static constexpr int kQueuedFileStatusChannel = 6;
    static constexpr int kQueuedFileNameChannel = 7;
    // Replay-log channel of the actions the input queues received.
    static constexpr int kJoyEventsChannel = 2;

    // One reduced frame while the main thread blocks, so screen, input and disc-error task stay alive.
    void (*UpdateCoreLoopFromBlockingTask)();
    // (start tick, format, ...) naming a blocking step and its file once it is over.
    void (*DetectMicroPause)(OSTick startTick, const char* format, ...);
    // Advances the pending bundle loads by one step.
    int (*ServiceResourceLoading)();
    // 0 until the global data files have been loaded.
    const int* FinishedLoadingGlobalSuccesful;
    // The languages of the build region.
    bool (*IsLanguageValid)(eLanguages language);
    // A core allocator presented through the packages' allocator interface, its record
    // allocated in `category` under `name`; null when there is no room.
    Qx::Allocator::IAllocator* (*NewAllocatorAdaptor)(xcore::Allocator* allocator, xcore::MemCategoryID category,
                                                      const char* name);

    // The replay log: whether it records or plays back; a value of `bits` bits recorded on a
    // channel, or the next one played back; a text recorded, or overwritten by the one played back.
    bool (*JoylogCapturing)();
    bool (*JoylogIsReplaying)();
    void (*JoylogAddData)(int value, int bits, int channel);
    int (*JoylogGetData)(int bits, int channel);
    int (*JoylogGetSignedData)(int bits, int channel);
    void (*JoylogAddOrGetData)(char* text, int channel);
    // Ends a playback that no longer matches the running game.
    void (*JoylogStopReplaying)();
    // The played-back log's path, as data errors name it.
    const char* (*JoylogReplayPath)();

    // The game clocks: real time reached so far, and world time at its last advance.
    const Timer* RealTimer;
    const Timer* WorldTimer;

    // Where the game flow is, as the input devices ask it.
    bool (*IsRacing)();
    bool (*IsLoadingOrRacing)();      // loading a region or a track, or racing
    bool (*IsInFrontEndOrRacing)();
};

// The services in force; the main loop replaces the stand-ins it lends.
extern MainServices gMainServices;
