// Program start-up: the body of main, the one-time start-up sequence, the
// event-system start, the random seed, the global data and the start-up switches.
#pragma once

#include "core/thread/ThreadTime.h"
#include "events/EventSys.h"
#include "host/os/OSTypes.h"
#include "main/SkipFEOverride.h"

namespace Attrib { class Vault; }

namespace ZYL {
extern Qx::Thread::ThreadId MainThreadId;
extern bool WasThreadInfoInitialized;
}  // namespace ZYL

extern unsigned int TicksInitializeEverything, TicksLoadGlobalAChunks, TicksBootLoadingScreen,
    TicksInitializeEverythingEnd;
extern OSTime loop_ticker;
extern int ExitTheGameFlag;
extern bool twkDumpProfileMarks;
extern int FinishedLoadingGlobalSuccesful;
extern Attrib::Vault* gDatabaseVault;

// Start-up and debug switches (the direct-start texts are in SkipFEOverride.h).
extern int SkipFE;
extern bool SkipFESplitScreen;
extern int SkipFETrackNumber;
extern int SkipFERaceType, SkipFENumPlayerCars, SkipFENumAICars, SkipFENumLaps, SkipFEMaxCops;
extern bool SkipFEHelicopter, SkipFEAIControlPlayerCar, SkipFEBootFlow, SkipFEDisableCops;
extern float SkipFETrafficDensity, SkipFETrafficOncoming;
extern int SkipFEDifficulty;
extern bool SkipFESplitScreenWantAI, SkipFEOverrideTrafficDensity;
extern float SkipFEPlayerPerformance;  // 0..1; 0 leaves the car as it is
extern float SkipFEThreatLow, SkipFEThreatHigh;  // the pursuit threat range a direct start sets
extern int ControlScheme;  // player 0's controller kind in a direct start (eControllerType): 5 the pad on port 8; 0 the remote without its wheel style
extern int SkipFETrackDirection, SkipFEPoint2Point;
extern bool SkipFEDamageEnabled;
// A player's controller configuration; -1 leaves the player's own.
extern int SkipFEControllerConfig1, SkipFEControllerConfig2, SkipFEControllerConfig3, SkipFEControllerConfig4;
extern int SkipFEPovType1;  // the view every player starts with
extern bool SkipFEDisableTraffic;  // with SkipFE: a quick race without traffic
extern int FEForceJumpToCareerMode;  // the main menu opens on the career screen
extern int UseOldFEngFrontEnd, SkipMovies, UnlockAllThings, DemoFE;
// The front end shows every preset car; nothing sets it, so it stays off.
extern int ShowAllPresetsInFE;
extern int IsSoundEnabled, IsAudioStreamingEnabled, IsNISAudioEnabled, IsMemcardEnabled;
extern bool ForceControllerConnected;  // defined with the game devices
extern bool SkipNISs, DisableWaitForButtonPressAtRaceStart;
extern bool LOCK_TO_30, Tweak_FullSpeedMode;
extern bool gDebugEventStrings;

// Allocator handed to the event system: arrays in the event-system memory category.
class EventAllocator : public EventSys::IAllocator {
public:
    void* Alloc(unsigned int size, const char* name) override;
    void Free(void* block, unsigned int size, const char* name) override;
};
extern EventAllocator& TheEventAllocator;

// main's body: start-up, then frames until ExitTheGameFlag; returns 0.
int ZylMain(int argc, char** argv);
// Steps 1 to 5 of main: thread identity, start-up, the game flow started
// (front end or a direct race), the frame clock and the debug keys.
void MainStartup(int argc, char** argv);
// The files start-up cannot go on without: a folder that lacks one is no game disc.
extern const char* const kStartupDiscFiles[3];
// One pass of main's frame loop: the frame cap, the frame time, MainLoop.
void MainRunFrame();

void InitializeEverything(int argc, char** argv);
void DoGlobalConstructorProfile(const char* name);
void SeedRandomNumber();
void InitEventSystem();
void LoadGlobalChunks();
void BootLoadingScreen();
void Main_MyAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
