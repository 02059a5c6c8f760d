// What the smoke tester and the world-takeover tester share: the direct race
// they switch on, the race-running test, host file names, banners, and the
// crash and out-of-memory reports they install while active.
#pragma once

#include "core/memory/XAllocator.h"
#include "host/os/OSError.h"

class IPlayer;

namespace Testers {

// The direct race, with nothing waiting for a player.
void StartDirectRace();
// The race clock runs: racing, with a race status whose time elapses.
bool RaceIsRunning();
IPlayer* FirstLocalPlayer();
// Whether the player's car has an AI driver (the vehicle's AI).
bool HasAIDriver(IPlayer* player);
// Switches the first local player's car to its AI driver; false when the
// car has no human AI to switch.
bool AttachAutopilot(IPlayer* player);

// A PC file name ("c:\name") as a file of the host output folder: its plain
// name without the drive, or "" when it is not one plain file name.
const char* OutputName(const char* pcName, char (&out)[128]);

void Banner(const char* rule, const char* text);
// The start banner's head: the rule, the title, the dashes, the map and the event.
void StartBanner(const char* rule, const char* title, const char* dashes);
unsigned char* NewStreamBuffer();

// The banners an automated run ends with.
struct CrashReport {
    const char* file;  // the panic's file name
    const char* outOfMemoryRule;
    const char* outOfMemoryText;
    const char* crashRule;
    const char* crashText;
};
// Installs an error handler for the memory protection, alignment, data- and
// instruction-storage errors, and an allocation-failure function.
void InstallCrashReports(OSErrorHandler errorHandler, xcore::AllocFailureFunction allocFailure);
// Shows the out-of-memory banner when the run ran out of memory, else the
// crash banner; warns the PC and stops the program.
[[noreturn]] void StopWithCrashReport(bool outOfMemory, const CrashReport& report);

// A tester's own handlers: its error handler stops with its report, its
// allocation-failure function marks the run out of memory.
template <class Tester>
[[noreturn]] void StopWithCrashReport(const Tester* tester, const CrashReport& report)
{
    StopWithCrashReport(tester && tester->mIsOutOfMemory, report);
}
template <class Tester>
void RecordOutOfMemory(Tester* tester)
{
    if (tester) tester->mIsOutOfMemory = true;
}

}  // namespace Testers
