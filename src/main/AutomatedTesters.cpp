// The automated testers: their configuration, activation and start banner.
#include "main/AutomatedTesters.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/script/VeldScript.h"
#include "host/os/OSReport.h"
#include "main/Startup.h"
#include "platform/gamefile/bFile.h"
#include "world/CustomWorld.h"

SmokeTester* SmokeTester::mInstance = nullptr;
CTKTester* CTKTester::mInstance = nullptr;

namespace {

// The configured event id: the file is outside input, so it is kept bounded here.
char sTesterRaceID[kMaxTesterRaceID];

// What both testers switch on: the direct race, with nothing waiting for a player.
void StartDirectRace()
{
    DemoFE = 0;
    SkipFE = 1;
    ForceControllerConnected = true;
    SkipNISs = true;
    DisableWaitForButtonPressAtRaceStart = true;
}

unsigned char* NewStreamBuffer()
{
    return new (kMemCategory_Debug, "Autosmoke::ProfileBuffer", 0) unsigned char[kTesterStreamBufferSize];
}

}  // namespace

bool ReadTesterConfiguration(const char* filename, int* presetCarIndex)
{
    if (!bFileExists(filename)) return false;
    VeldScript script(filename, 0);
    while (const char* command = script.GetNextCommand()) {
        if (bStrICmp(command, "SkipFERaceID:") == 0) {
            const char* id = script.GetNextArgumentString();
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

SmokeTester::SmokeTester()
{
    if (!ReadTesterConfiguration("ConfigSmoke.hoo", nullptr)) return;
    StartDirectRace();
    mDoSmokeTest = true;
    mStreamWriterBuffer = NewStreamBuffer();
    mStreamBufferSize = kTesterStreamBufferSize;
    OSReport("==================\n");
    OSReport("Starting Smoketest\n");
    OSReport("------------------\n");
    OSReport("Map: %d\n", SkipFETrackNumber);
    OSReport("Event: %s\n", SkipFERaceID ? SkipFERaceID : "(null)");
    OSReport("==================\n");
}

void SmokeTester::Init()
{
    if (!mInstance) mInstance = new (kMemCategory_Debug, "Autosmoke System", 1) SmokeTester();
}

void SmokeTester::Service()
{
    if (!mDoSmokeTest) return;
}

CTKTester::CTKTester()
{
    if (!ReadTesterConfiguration("ConfigCTKTest.hoo", &mPresetCarIndex)) return;
    StartDirectRace();
    SkipFENumAICars = 0;
    SkipFEDisableCops = true;
    if (CustomWorld* world = CustomWorld::Instance()) world->SetPresetCar(mPresetCarIndex);
    mDoSmokeTest = true;
    mStreamWriterBuffer = NewStreamBuffer();
    mStreamBufferSize = kTesterStreamBufferSize;
    OSReport("===================\n");
    OSReport("Starting CTK Tester\n");
    OSReport("-------------------\n");
    OSReport("Map: %d\n", SkipFETrackNumber);
    OSReport("Event: %s\n", SkipFERaceID ? SkipFERaceID : "(null)");
    OSReport("PresetCarIndex: %d\n", mPresetCarIndex);
    OSReport("===================\n");
}

void CTKTester::Init()
{
    if (!mInstance) mInstance = new (kMemCategory_Debug, "CTKTester", 1) CTKTester();
}

void CTKTester::Service()
{
    if (!mDoSmokeTest) return;
}
