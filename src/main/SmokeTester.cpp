// The smoke tester: one race on autopilot, its memory figures and per-frame samples.
#include <new>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "devlink/HIOStreamWriter.h"
#include "gameplay/GRaceStatus.h"
#include "host/hio/HostOutputFile.h"
#include "host/os/OSReport.h"
#include "main/AutomatedTesters.h"
#include "main/AutomatedTestersCommon.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "render/RenderServices.h"
#include "render/Profiler.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"

using namespace Testers;

// Runs one race without a person at the controls and records it. The constructor arms the tester
// if its configuration can be read, and Service then moves through autopilot, race start, samples
// and race end by means of one-way flags. The crash and allocation callbacks are static and get no
// object, so they reach the tester through this pointer.
SmokeTester* SmokeTester::mInstance = nullptr;

namespace {

const CrashReport kSmokeCrashReport = {
    "SmokeTester",
    "=======================\n", "Smoketest:Out of Memory\n",
    "===============\n", "Smoketest:Crash\n",
};

// The heaps' names and sizes, once, when the race starts.
void WriteMemoryFigures(HIOStreamWriter* writer)
{
    // The count goes first so that a reader knows how many records follow. Each record is a name
    // and three figures: size, amount allocated and high-water mark. Three heaps give one count,
    // three names and nine figures.
    const xcore::XAllocator& memory = xcore::XAllocator::Get();
    const unsigned long heaps = memory.GetNumHeaps();
    writer->Write(heaps);
    for (unsigned int i = 0; i < heaps; ++i) {
        writer->WriteBinaryString(memory.GetHeapName(i));
        // The casts give the braced list a single element type and send each figure through the
        // same Write overload as the heap count.
        for (unsigned long value : {static_cast<unsigned long>(memory.GetHeapSize(i)),
                                    static_cast<unsigned long>(memory.GetHeapSizeAlloced(i)),
                                    static_cast<unsigned long>(memory.GetHeapHighWaterSize(i))})
            writer->Write(value);
    }
}

}  // namespace

SmokeTester::SmokeTester()
{
    // Returning here skips setting mDoSmokeTest, the flag Service tests first, and neither starts
    // a race nor installs the crash callbacks.
    if (!ReadTesterConfiguration("ConfigSmoke.hoo", nullptr)) return;
    StartDirectRace();
    mDoSmokeTest = true;
    InstallCrashReports(ErrorHandlerCallback, AllocFailureFunction);
    mStreamWriterBuffer = NewStreamBuffer();
    mStreamBufferSize = kTesterStreamBufferSize;
    StartBanner("==================\n", "Starting Smoketest\n", "------------------\n");
    OSReport("==================\n");
}

void SmokeTester::Init()
{
    // A second call keeps the existing tester, so its constructor does not ask for the race again.
    if (!mInstance) mInstance = new (kMemCategory_Debug, "Autosmoke System", 1) SmokeTester();
}

void SmokeTester::ErrorHandlerCallback(unsigned short, OSContext*, unsigned long, unsigned long)
{
    StopWithCrashReport(mInstance, kSmokeCrashReport);
}

void SmokeTester::AllocFailureFunction(const char*, u32, u32, u32, void*, bool)
{
    RecordOutOfMemory(mInstance);
}

void SmokeTester::Service()
{
    if (!mDoSmokeTest) return;
    static float smoothedFps = 0.0f;
    static float smoothedWorld = 0.0f;
    const bool running = RaceIsRunning();
    IPlayer* player = FirstLocalPlayer();
    // This has to stand before the next block, which sets mRaceStarted in the same pass and so
    // closes this one.
    if (!mIsAutopilotSet && running && !mRaceStarted && player) {
        AttachAutopilot(player);
        mIsAutopilotSet = true;
        Banner("============================\n", "Smoketest:Autopilot Attached\n");
    }
    if (running && !mRaceStarted && player) {
        Banner("======================\n", "Smoketest:Race Started\n");
        char name[128];
        HIOStreamWriter* writer = new (kMemCategory_Debug, "Autosmoke::HioStreamWriter", 0)
            HIOStreamWriter(OutputName("C:\\autosmoke.memory.bin", name), mStreamWriterBuffer, mStreamBufferSize);
        mStreamWriter = writer;
        if (writer) {
            writer->Start();
            WriteMemoryFigures(writer);
            // One writer serves two files: stopping it ends the memory figures, and the restart
            // sends the samples to a file of their own.
            writer->Stop();
            writer->Start();
            writer->Open(OutputName("C:\\Autosmoke.bin", name));
        }
        // Set even when no writer could be made, so the race can still reach its end marker, only
        // without samples.
        mRaceStarted = true;
    }
    HIOStreamWriter* writer = static_cast<HIOStreamWriter*>(mStreamWriter);
    // mRaceStarted keeps a zero count seen before the start from passing for the finish, and
    // mRaceEnded lets the block run once.
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING && GRaceStatus::GetNumStillRacing() == 0 &&
        mRaceStarted && !mRaceEnded) {
        Banner("=======================\n", "Smoketest:Race Finished\n");
        if (writer) writer->Stop();
        mRaceEnded = true;
        char name[128];
        // The file has no content: its existence is the message, and it is written after the
        // stream has been stopped.
        HIOHostWriteOutputFile(OutputName("c:\\smoketest.done", name), nullptr, 0);
    }
    if (running && mRaceStarted && player && writer) {
        // Each sample moves the average a tenth of the way. From 0 at a steady 60 it gives 6, then
        // 11.4, and about 54 after 22 samples, so the first records read low.
        smoothedFps = 0.9f * smoothedFps + 0.1f * FrameSync::instance()->getFPS();
        smoothedWorld = 0.9f * smoothedWorld +
                        0.1f * (Rendering::Profiler::exists()
                                    ? Rendering::Profiler::instance()->getCategoryTime(Rendering::Profiler::eCategory_World)
                                    : 0.0f);
        // A player without a body yields a zero position, which keeps every record at five floats.
        ISimable* simable = player->GetSimable();
        const IRigidBody* body = simable ? simable->GetRigidBody() : nullptr;
        const UMath::Vector3 position = body ? body->GetPosition() : UMath::Vector3{};
        for (float value : {position.x, position.y, position.z, smoothedFps, smoothedWorld}) writer->Write(value);
    }
}
