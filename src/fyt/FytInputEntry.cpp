// The host's input entry points: words for the simulation target's queue.
#include "fyt/FytActionInterpreter.h"
#include "fyt/FytHostCalls.h"
#include "fyt/FytRuntime.h"
#include "fyt/FytSavedInputs.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/value/QxString.h"

namespace {

// Playback owns the input; a runtime that is down takes none.
bool TakesLiveInput() { return gbUpdateInitialized && !FytSavedInputPlaybackActive(); }

}  // namespace

// Input is dropped without a report when live input is off or no simulation target exists. The
// target is fetched under the update lock, so the lookup and the queueing happen as one step.
void FytAddToInputQueue(FytInputType type, FytInputState state, FytInputController controller)
{
    if (!TakesLiveInput()) return;
    FytUpdateLock();
    if (FytAnimationTarget* target = FytSimAnimationTarget()) target->AddInput(type, state, controller);
    FytUpdateUnlock();
}

void FytAddToInputAnalogQueue(FytAnalogStickInfo info)
{
    if (!TakesLiveInput()) return;
    FytUpdateLock();
    if (FytAnimationTarget* target = FytSimAnimationTarget()) target->AddAnalogInput(info);
    FytUpdateUnlock();
}

// Pointer positions share the AddInput name with buttons; the overload taking two coordinates and
// a controller number is chosen here.
void FytSetDPDPosition(int x, int y, unsigned char nController)
{
    if (!TakesLiveInput()) return;
    FytUpdateLock();
    if (FytAnimationTarget* target = FytSimAnimationTarget()) target->AddInput(x, y, nController);
    FytUpdateUnlock();
}

// This only reads what the clip remembers, so it also answers while saved inputs play.
void FytGetDPDEventControllerId(const char* szName, const FytDPDEvent& event, FytInputController& out)
{
    FytCIH* level0 = _FytGetAnimationAtLevel(0);
    if (!level0 || !szName) return;
    const QxStringC path(szName);
    // The path is resolved from the clip on _level0 and may lead to a value of another kind. The
    // kind is therefore checked before the cast to FytCIH below.
    FytValue* found = gFytActionInterpreter.getObject(level0, nullptr, &path);
    // A path that names no clip leaves the answer as it was.
    if (!found || found->getVtblIndex() != FytVFT_CharacterInstHandle || !found->getIsDefined()) return;
    const auto* clip = static_cast<FytCIH*>(found);
    switch (event) {
    case FytDPDEvent_RollOver: out = clip->mRollOverController; break;
    case FytDPDEvent_RollOut: out = clip->mRollOutController; break;
    case FytDPDEvent_Press: out = clip->mPressController; break;
    case FytDPDEvent_Release: out = clip->mReleaseController; break;
    default: break;
    }
}
