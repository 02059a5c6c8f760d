// The automated testers' shared parts: their configuration files, the direct
// race they start, host file names, banners and the crash reports.
#include "main/AutomatedTesters.h"

#include <cstdio>
#include <new>

#include "core/Korb.hpp"
#include "core/hostio/cHIOFile.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/script/VeldScript.h"
#include "gameplay/GRaceStatus.h"
#include "host/hio/HostOutputFile.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSReport.h"
#include "main/AutomatedTestersCommon.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "platform/gamefile/bFile.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// The configured event id: the file is outside input, so it is kept bounded here.
char sTesterRaceID[kMaxTesterRaceID];

// The errors a tester reports: memory protection, alignment, data and instruction storage.
constexpr OSError kReportedErrors[] = {OS_ERROR_PROTECTION, OS_ERROR_ALIGNMENT, OS_ERROR_DSI, OS_ERROR_ISI};

// The panic's line, as the testers' reports have always given it.
constexpr int kCrashReportLine = 216;

}  // namespace

// True means that the file exists, not that it set anything: unknown commands are passed over and
// the globals they would have set keep their values. When a command is repeated, the last one
// wins.
bool ReadTesterConfiguration(const char* filename, int* presetCarIndex)
{
    if (!bFileExists(filename)) return false;
    VeldScript script(filename, 0);
    while (const char* command = script.GetNextCommand()) {
        if (bStrICmp(command, "SkipFERaceID:") == 0) {
            const char* id = script.GetNextArgumentString();
            // An id of 63 characters fits with its terminator; one of 64 already draws the warning
            // and loses its last character.
            if (bStrLen(id) >= kMaxTesterRaceID)
                bReleasePrintf("WARNING: %s: SkipFERaceID longer than %d characters is cut\n", filename,
                               kMaxTesterRaceID - 1);
            bSafeStrCpy(sTesterRaceID, id, sizeof(sTesterRaceID));
            SkipFERaceID = sTesterRaceID;
            SkipFERaceType = 0;
        } else if (bStrICmp(command, "SkipFETrackNumber:") == 0) {
            SkipFETrackNumber = script.GetNextArgumentInt();
        } else if (presetCarIndex && bStrICmp(command, "PresetCarIndex:") == 0) {
            *presetCarIndex = script.GetNextArgumentInt();
        }
    }
    return true;
}

namespace Testers {

// Sets start-up switches and starts nothing itself, so it has to run before start-up acts on them.
void StartDirectRace()
{
    DemoFE = 0;
    SkipFE = 1;
    ForceControllerConnected = true;
    SkipNISs = true;
    DisableWaitForButtonPressAtRaceStart = true;
}

// The null test on the race status has to come before its clock is asked.
bool RaceIsRunning()
{
    return TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING && GRaceStatus::fObj &&
           GRaceStatus::fObj->IsRaceTimeElapsing();
}

IPlayer* FirstLocalPlayer() { return IPlayer::First(PLAYER_LOCAL); }

// A null player, a player without a car and a car without the interface all end in the same false,
// so callers can pass FirstLocalPlayer's result unchecked.
bool AttachAutopilot(IPlayer* player)
{
    IHumanAI* ai = nullptr;
    ISimable* simable = player ? player->GetSimable() : nullptr;
    if (!simable || !simable->QueryInterface(&ai)) return false;
    ai->SetAiControl(true);
    return true;
}

// The order of the tests matters: vehicle is filled in by QueryInterface and is read only after
// that succeeds. A null player gives false.
bool HasAIDriver(IPlayer* player)
{
    ISimable* simable = player ? player->GetSimable() : nullptr;
    IVehicle* vehicle = nullptr;
    return simable && simable->QueryInterface(&vehicle) && vehicle->GetAIVehiclePtr();
}

// A refused name comes back as an empty string instead of null, so callers test its first
// character. Keep the out buffer alive as long as the result is in use.
const char* OutputName(const char* pcName, char (&out)[128])
{
    const char* name = HIOHostOutputFileName(pcName, out, sizeof(out));
    return name ? name : "";
}

void Banner(const char* rule, const char* text)
{
    // Texts go through "%s" so that a percent sign in them is printed and not taken as a format.
    OSReport("%s", rule);
    OSReport("%s", text);
    OSReport("%s", rule);
}

// Leaves the banner open: the caller prints its own lines and the closing rule. The configuration
// must have been read by now, or the map and event shown are not the tester's.
void StartBanner(const char* rule, const char* title, const char* dashes)
{
    OSReport("%s", rule);
    OSReport("%s", title);
    OSReport("%s", dashes);
    OSReport("Map: %d\n", SkipFETrackNumber);
    OSReport("Event: %s\n", SkipFERaceID.c_str());
}

// Allocates 0x12D000 (1,232,896) bytes from the debug category; the caller keeps the pointer.
unsigned char* NewStreamBuffer()
{
    return new (kMemCategory_Debug, "Autosmoke::ProfileBuffer", 0) unsigned char[kTesterStreamBufferSize];
}

void InstallCrashReports(OSErrorHandler errorHandler, xcore::AllocFailureFunction allocFailure)
{
    for (OSError error : kReportedErrors) OSSetErrorHandler(error, errorHandler);
    // No user pointer is registered, so the callback has to find its tester by itself, as
    // CTKTester does through mInstance.
    xcore::XAllocator::Get().SetAllocFailureFunction(allocFailure, nullptr);
}

void StopWithCrashReport(bool outOfMemory, const CrashReport& report)
{
    // The fault may have come while this thread held the interrupt lock.
    OSEnableInterrupts();
    // An allocation failure handled by RecordOutOfMemory just sets a flag and returns. The flag is
    // read here, when a later error brings the program down, to name the lack of memory as the
    // cause.
    if (outOfMemory)
        Banner(report.outOfMemoryRule, report.outOfMemoryText);
    else
        Banner(report.crashRule, report.crashText);
    cHIOFile::SendWiiCrashWarning();
    OSPanic(report.file, kCrashReportLine, "Woah!");
}

}  // namespace Testers
