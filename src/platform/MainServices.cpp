// The main subsystem's services as the platform calls them, with the stand-ins used until they are lent.
#include "platform/MainServices.h"

namespace {

// Default entries for the service table, so platform code can call through it before the main loop
// lends anything. Functions do nothing or give a fixed answer, and data entries point at constants
// instead of null, so they can be dereferenced at once.
constexpr int kNothingLoaded = 0;

void NoFrame() {}
void NoMicroPause(OSTick, const char*, ...) {}
int NoResourceLoading() { return 0; }
bool AnyLanguage(eLanguages) { return true; }
Qx::Allocator::IAllocator* NoAllocator(xcore::Allocator*, xcore::MemCategoryID, const char*) { return nullptr; }
bool Off() { return false; }
void RecordNothing(int, int, int) {}
int ReplayNothing(int, int) { return 0; }
void TextUnchanged(char*, int) {}
void Nothing() {}
const char* NoPath() { return nullptr; }
constinit const Timer kClockAtZero;

}  // namespace

// Constant initialisation fills the table before any dynamic initialiser runs, so static
// constructors elsewhere can already use it. The table itself isn't const, which lets entries be
// replaced one at a time.
constinit MainServices gMainServices = {
    .UpdateCoreLoopFromBlockingTask = NoFrame,
    .DetectMicroPause = NoMicroPause,
    .ServiceResourceLoading = NoResourceLoading,
    .FinishedLoadingGlobalSuccesful = &kNothingLoaded,
    .IsLanguageValid = AnyLanguage,
    .NewAllocatorAdaptor = NoAllocator,
    .JoylogCapturing = Off,
    .JoylogIsReplaying = Off,
    .JoylogAddData = RecordNothing,
    .JoylogGetData = ReplayNothing,
    .JoylogGetSignedData = ReplayNothing,
    .JoylogAddOrGetData = TextUnchanged,
    .JoylogStopReplaying = Nothing,
    .JoylogReplayPath = NoPath,
    .RealTimer = &kClockAtZero,
    .WorldTimer = &kClockAtZero,
    .IsRacing = Off,
    .IsLoadingOrRacing = Off,
    .IsInFrontEndOrRacing = Off,
};
