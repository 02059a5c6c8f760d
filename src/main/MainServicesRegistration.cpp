// Lends the main subsystem's services to the platform layer.
#include "main/MainServicesRegistration.h"

#include <new>

#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "core/qx/IAllocatorAdaptor.h"
#include "main/BlockingTask.h"
#include "main/BuildRegion.h"
#include "main/GameFlowManager.h"
#include "main/Joylog.h"
#include "main/MicroPause.h"
#include "main/ResourceFile.h"
#include "main/Startup.h"
#include "main/TimeManager.h"
#include "platform/MainServices.h"

// Fills gMainServices, a table of function pointers and data addresses through which the platform
// layer reaches the main subsystem. RegisterMainServices writes the whole table in one go. Most
// entries point straight at existing functions, while the small helpers here adapt the rest: they
// turn plain int channels into JoylogChannel and the game flow state into yes-or-no answers. The
// channel numbers exist on both sides, so the build stops here if the two sets drift apart.
static_assert(MainServices::kQueuedFileStatusChannel == JOYLOG_CHANNEL_QUEUEDFILE_STATUS);
static_assert(MainServices::kQueuedFileNameChannel == JOYLOG_CHANNEL_QUEUEDFILENAME);
static_assert(MainServices::kJoyEventsChannel == JOYLOG_CHANNEL_JOYEVENTS);

namespace {

// Memory comes first and the object is built in it second, so a failed allocation returns null
// instead of running the constructor on a null block.
Qx::Allocator::IAllocator* NewAllocatorAdaptor(xcore::Allocator* allocator, xcore::MemCategoryID category,
                                               const char* name)
{
    void* block = operator new(sizeof(Qx::Allocator::IAllocatorAdaptor), category, name, 1);
    return block ? new (block) Qx::Allocator::IAllocatorAdaptor(allocator) : nullptr;
}

// The cast checks nothing: a channel number has to be a valid JoylogChannel value already.
JoylogChannel Channel(int channel) { return static_cast<JoylogChannel>(channel); }

bool IsRacing() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING; }

// Counts both loading states as well as racing, but not the front end; IsInFrontEndOrRacing is
// false during those same loads.
bool IsLoadingOrRacing()
{
    const GameFlowState state = TheGameFlowManager.GetState();
    return state == GAMEFLOW_STATE_LOADING_REGION || state == GAMEFLOW_STATE_LOADING_TRACK ||
           state == GAMEFLOW_STATE_RACING;
}

bool IsInFrontEndOrRacing()
{
    const GameFlowState state = TheGameFlowManager.GetState();
    return state == GAMEFLOW_STATE_IN_FRONTEND || state == GAMEFLOW_STATE_RACING;
}

}  // namespace

void RegisterMainServices()
{
    MainServices& s = gMainServices;
    s.UpdateCoreLoopFromBlockingTask = UpdateCoreLoopFromBlockingTask;
    s.DetectMicroPause = DetectMicroPause;
    s.ServiceResourceLoading = ServiceResourceLoading;
    // The address is stored, not the value, so a reader sees the flag change after registration.
    // The two timers below are lent the same way.
    s.FinishedLoadingGlobalSuccesful = &FinishedLoadingGlobalSuccesful;
    s.IsLanguageValid = BuildRegion::IsLanguageValid;
    s.NewAllocatorAdaptor = NewAllocatorAdaptor;
    s.JoylogCapturing = Joylog::IsCapturing;
    s.JoylogIsReplaying = Joylog::IsReplaying;
    // The lambdas take the channel as an int, so the platform side needs no JoylogChannel type.
    s.JoylogAddData = [](int value, int bits, int channel) { Joylog::AddData(value, bits, Channel(channel)); };
    s.JoylogGetData = [](int bits, int channel) { return static_cast<int>(Joylog::GetData(bits, Channel(channel))); };
    s.JoylogGetSignedData = [](int bits, int channel) { return Joylog::GetSignedData(bits, Channel(channel)); };
    s.JoylogAddOrGetData = [](char* text, int channel) { Joylog::AddOrGetData(text, Channel(channel)); };
    s.JoylogStopReplaying = Joylog::StopReplaying;
    s.JoylogReplayPath = Joylog::ReplayLogPath;
    s.RealTimer = &TimeManager::RealTimer;
    s.WorldTimer = &TimeManager::WorldTimer;
    s.IsRacing = IsRacing;
    s.IsLoadingOrRacing = IsLoadingOrRacing;
    s.IsInFrontEndOrRacing = IsInFrontEndOrRacing;
}
