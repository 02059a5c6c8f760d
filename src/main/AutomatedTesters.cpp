// The automated testers: their configuration, activation and start banner.
#include "main/AutomatedTesters.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "core/script/VeldScript.h"
#include "devlink/HIOStreamWriter.h"
#include "gameplay/GRaceStatus.h"
#include "host/hio/HostOutputFile.h"
#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "platform/gamefile/bFile.h"
#include "render/RenderServices.h"
#include "render/RenderTexture.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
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

// The race clock runs: racing, with a race status whose time elapses.
bool RaceIsRunning()
{
    return TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING && GRaceStatus::fObj &&
           GRaceStatus::fObj->IsRaceTimeElapsing();
}

IPlayer* FirstLocalPlayer() { return IPlayer::First(PLAYER_LOCAL); }

// Host files of the PC go to the host output folder, without the PC's drive.
const char* OutputName(const char* pcName, char (&out)[64])
{
    const char* name = HIOHostOutputFileName(pcName, out, sizeof(out));
    return name ? name : "";
}

void Banner(const char* rule, const char* text)
{
    OSReport("%s", rule);
    OSReport("%s", text);
    OSReport("%s", rule);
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
    static float smoothedFps = 0.0f;
    static float smoothedWorld = 0.0f;
    const bool running = RaceIsRunning();
    IPlayer* player = FirstLocalPlayer();
    if (!mIsAutopilotSet && running && !mRaceStarted && player) {
        IHumanAI* ai = nullptr;
        ISimable* simable = player->GetSimable();
        if (simable && simable->QueryInterface(&ai)) ai->SetAiControl(true);
        mIsAutopilotSet = true;
        Banner("============================\n", "Smoketest:Autopilot Attached\n");
    }
    if (running && !mRaceStarted && player) {
        Banner("======================\n", "Smoketest:Race Started\n");
        char name[64];
        HIOStreamWriter* writer = new (kMemCategory_Debug, "Autosmoke::HioStreamWriter", 0)
            HIOStreamWriter(OutputName("C:\\autosmoke.memory.bin", name), mStreamWriterBuffer, mStreamBufferSize);
        mStreamWriter = writer;
        if (writer) {
            writer->Start();
            const xcore::XAllocator& memory = xcore::XAllocator::Get();
            const unsigned long heaps = memory.GetNumHeaps();
            writer->Write(heaps);
            for (unsigned int i = 0; i < heaps; ++i) {
                writer->WriteBinaryString(memory.GetHeapName(i));
                for (unsigned long value : {static_cast<unsigned long>(memory.GetHeapSize(i)),
                                            static_cast<unsigned long>(memory.GetHeapSizeAlloced(i)),
                                            static_cast<unsigned long>(memory.GetHeapHighWaterSize(i))})
                    writer->Write(value);
            }
            writer->Stop();
            writer->Start();
            writer->Open(OutputName("C:\\Autosmoke.bin", name));
        }
        mRaceStarted = true;
    }
    HIOStreamWriter* writer = static_cast<HIOStreamWriter*>(mStreamWriter);
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING && GRaceStatus::GetNumStillRacing() == 0 &&
        mRaceStarted && !mRaceEnded) {
        Banner("=======================\n", "Smoketest:Race Finished\n");
        if (writer) writer->Stop();
        mRaceEnded = true;
        char name[64];
        HIOHostWriteOutputFile(OutputName("c:\\smoketest.done", name), nullptr, 0);
    }
    if (running && mRaceStarted && player && writer) {
        smoothedFps = 0.9f * smoothedFps + 0.1f * FrameSync::instance()->getFPS();
        smoothedWorld = 0.9f * smoothedWorld +
                        0.1f * Rendering::Profiler::instance()->getCategoryTime(static_cast<Rendering::Profiler::eCategory>(1));
        ISimable* simable = player->GetSimable();
        const IRigidBody* body = simable ? simable->GetRigidBody() : nullptr;
        const UMath::Vector3 position = body ? body->GetPosition() : UMath::Vector3{};
        for (float value : {position.x, position.y, position.z, smoothedFps, smoothedWorld}) writer->Write(value);
    }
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
