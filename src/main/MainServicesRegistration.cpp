// Lends the main subsystem's services to the platform layer.
#include "main/MainServicesRegistration.h"

#include <new>

#include "core/memory/MemoryOperators.h"
#include "main/AllocatorAdaptor.h"
#include "main/BlockingTask.h"
#include "main/BuildRegion.h"
#include "main/Joylog.h"
#include "main/MicroPause.h"
#include "main/ResourceFile.h"
#include "main/Startup.h"
#include "platform/MainServices.h"

static_assert(MainServices::kQueuedFileStatusChannel == JOYLOG_CHANNEL_QUEUEDFILE_STATUS);
static_assert(MainServices::kQueuedFileNameChannel == JOYLOG_CHANNEL_QUEUEDFILENAME);

namespace {

Qx::Allocator::IAllocator* NewAllocatorAdaptor(xcore::Allocator* allocator, xcore::MemCategoryID category,
                                               const char* name)
{
    void* block = operator new(sizeof(Qx::Allocator::IAllocatorAdaptor), category, name, 1);
    return block ? new (block) Qx::Allocator::IAllocatorAdaptor(allocator) : nullptr;
}

JoylogChannel Channel(int channel) { return static_cast<JoylogChannel>(channel); }

}  // namespace

void RegisterMainServices()
{
    MainServices& s = gMainServices;
    s.UpdateCoreLoopFromBlockingTask = UpdateCoreLoopFromBlockingTask;
    s.DetectMicroPause = DetectMicroPause;
    s.ServiceResourceLoading = ServiceResourceLoading;
    s.FinishedLoadingGlobalSuccesful = &FinishedLoadingGlobalSuccesful;
    s.IsLanguageValid = BuildRegion::IsLanguageValid;
    s.NewAllocatorAdaptor = NewAllocatorAdaptor;
    s.JoylogCapturing = [] { return Joylog::CapturingFlag; };
    s.JoylogIsReplaying = Joylog::IsReplaying;
    s.JoylogAddData = [](int value, int bits, int channel) { Joylog::AddData(value, bits, Channel(channel)); };
    s.JoylogGetData = [](int bits, int channel) { return Joylog::GetData(bits, Channel(channel)); };
    s.JoylogAddOrGetData = [](char* text, int channel) { Joylog::AddOrGetData(text, Channel(channel)); };
}
