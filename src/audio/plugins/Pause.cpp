// The pause plug-in's timer and attribute callback.
#include "audio/plugins/Pause.h"

#include "audio/core/System.h"
#include "audio/core/Voice.h"

namespace qv { namespace audio { namespace core {

// Steps a voice towards the pause state its control attribute asks for, from a timer.
// CreateInstance adds the timer, TimerClient compares attribute and voice on each tick and puts
// the timer to sleep when they agree, and OnPauseControl wakes it again. ReleaseEvent takes the
// timer away.
PlugInDescRunTime* Pause::GetPlugInDescRunTime() { return BindPlugInDescRunTime<Pause>(); }

int Pause::CreateInstance(PlugIn* memory, const Param*)
{
    auto* p = PlugIn::Initialize<Pause>(memory, AttributeOffset<Pause>());
    p->mPauseState = PAUSESTATE_RUNNING;
    p->mpAttributeEventFn = static_cast<AttributeEventFn>(&Pause::OnPauseControl);
    System* system = p->mpSystemUseGetSystemAccessor;
    if (system->mTimerManager.AddTimer(&p->mTimerHandle, &TimerClient, p, "Pause", TIMERSTAGE_BEFORECOMMANDS,
                                       TIMERVISIBILITY_HIDDEN) != 0)
        return 0;
    // Set only once the timer exists, so ReleaseEvent and OnPauseControl leave a timer that failed
    // to be added alone.
    p->mTimerAdded = true;
    p->SetPauseTimerHandle(&p->mTimerHandle);
    return 1;
}

void Pause::ReleaseEvent()
{
    if (mTimerAdded) mpSystemUseGetSystemAccessor->RemoveTimer(&mTimerHandle);
    mTimerAdded = false;
    SetPauseTimerHandle(nullptr);
}

void Pause::OnPauseControl(int32_t, float)
{
    // The new value is not used here; TimerClient reads the attribute itself on its next tick.
    if (mTimerAdded) mpSystemUseGetSystemAccessor->UnpauseTimer(&mTimerHandle);
}

void Pause::TimerClient(void* context, float)
{
    auto* p = static_cast<Pause*>(context);
    Voice* voice = p->mpVoice;
    // The timer stays awake here, so a later tick tries again.
    if (!voice || voice->mCurrentHomeList == VOICEHOME_EXPELLED) return;
    const bool paused = p->mpAttribute[ATTRIBUTE_SETPAUSECONTROL].mSafeFloat.value == float(PAUSECONTROL_PAUSED);
    const uint8_t state = voice->mPauseState;
    if ((!paused && state == PAUSESTATE_RUNNING) || (paused && state == PAUSESTATE_PAUSED)) {
        p->mpSystemUseGetSystemAccessor->PauseTimer(&p->mTimerHandle);
        return;
    }
    // A pause goes from running to requested to paused, one state per tick. If the control flips
    // back at requested, the next tick moves to resume requested and the one after to running.
    if (paused)
        voice->SetPauseState(state == PAUSESTATE_PAUSEREQUESTED ? PAUSESTATE_PAUSED : PAUSESTATE_PAUSEREQUESTED);
    else
        voice->SetPauseState(state == PAUSESTATE_RESUMEREQUESTED ? PAUSESTATE_RUNNING : PAUSESTATE_RESUMEREQUESTED);
    p->mPauseState = voice->mPauseState;
}

}}}  // namespace qv::audio::core
