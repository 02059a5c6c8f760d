// The compound channel: lazy sub-channel objects and evaluation through all
// of them.
#include "anim/qxgl4/CompoundChannel.h"

#include "anim/qxgl4/MemoryPoolManager.h"

namespace QxGL4Anim {

// Evaluates a group of channel records as one animation. Load-time set-up visits the sub-records
// first; later, the first evaluation or search makes one function object per sub-record from the
// memory manager, and these are kept until the record is replaced or the object destroyed. Times
// come in as seconds or frames, are turned into frames once here, and are passed to the
// sub-channels, which write to the same output.
void CompoundChannel::InitAnimMemoryMap(AnimMemoryMap* anim)
{
    CompoundChannel* record = static_cast<CompoundChannel*>(anim);
    for (int i = record->mNumChannels - 1; i >= 0; --i) gMemoryManager->InitAnimMemoryMapAux(record->Channels()[i]);
}

void FnCompoundChannel::UseFPS(bool useFPS)
{
    mUseFPS = useFPS;
    // Zero means the rate has not been read yet, so switching seconds on again does not repeat the
    // attribute lookup.
    if (useFPS && mFPS == 0) GetAttribute(FPS, mFPS);
}

bool FnCompoundChannel::GetLength(float& length)
{
    length = Record()->mNumFrames;
    // 60 frames at a rate of 30 give a length of 2 seconds.
    if (mUseFPS) length /= mFPS;
    return true;
}

bool FnCompoundChannel::CreateChannels()
{
    if (mChannels) return true;
    const int count = Record()->mNumChannels;
    mChannels = static_cast<FnAnim**>(gMemoryManager->NewBlockAux(count * sizeof(FnAnim*)));
    if (!mChannels) return false;  // an exhausted pool: no animation
    // An entry can end up null, which is why the loops that evaluate or search test each one
    // before calling it.
    for (int i = count - 1; i >= 0; --i) mChannels[i] = gMemoryManager->NewFnAnimAux(Record()->Channels()[i]);
    return true;
}

void FnCompoundChannel::ReleaseChannels()
{
    // Returning before the record is read lets this run on an object that never had a record.
    if (!mChannels) return;
    for (int i = Record()->mNumChannels - 1; i >= 0; --i) gMemoryManager->DeleteFnAnimAux(mChannels[i]);
    gMemoryManager->DeleteBlockAux(mChannels);
    mChannels = nullptr;
}

void FnCompoundChannel::SetAnimMemoryMap(AnimMemoryMap* anim)
{
    // The old objects must go before the pointer changes, because their number is read from the
    // old record.
    if (mpAnim) ReleaseChannels();
    mpAnim = anim;
}

// Does not stop at the first success, since each channel may supply a different part of the
// output. False also covers a failed creation of the channel array.
template <typename Op>
bool FnCompoundChannel::EachChannel(Op op)
{
    if (!CreateChannels()) return false;
    bool any = false;
    for (int i = Record()->mNumChannels - 1; i >= 0; --i)
        if (mChannels[i] && op(mChannels[i])) any = true;
    return any;
}

void FnCompoundChannel::Eval(float previousTime, float currentTime, float* out)
{
    const float p = Frames(previousTime), c = Frames(currentTime);
    // Eval returns nothing, so the comma expression supplies the bool that EachChannel needs.
    EachChannel([&](FnAnim* channel) { return channel->Eval(p, c, out), false; });
}

bool FnCompoundChannel::EvalSQT(float time, float* pose, const BoneMask* mask)
{
    const float t = Frames(time);
    return EachChannel([&](FnAnim* channel) { return channel->EvalSQT(t, pose, mask); });
}

bool FnCompoundChannel::EvalPose(float time, const PosePaletteBank* palettes, float* pose)
{
    const float t = Frames(time);
    return EachChannel([&](FnAnim* channel) { return channel->EvalPose(t, palettes, pose); });
}

bool FnCompoundChannel::EvalWeights(float time, float* weights)
{
    const float t = Frames(time);
    return EachChannel([&](FnAnim* channel) { return channel->EvalWeights(t, weights); });
}

bool FnCompoundChannel::EvalVel2D(float time, float* velocity)
{
    const float t = Frames(time);
    return EachChannel([&](FnAnim* channel) { return channel->EvalVel2D(t, velocity); });
}

bool FnCompoundChannel::EvalState(float time, State* state)
{
    const float t = Frames(time);
    return EachChannel([&](FnAnim* channel) { return channel->EvalState(t, state); });
}

bool FnCompoundChannel::EvalEvent(float previousTime, float currentTime, EventHandler** handlers, void* context)
{
    const float p = Frames(previousTime), c = Frames(currentTime);
    return EachChannel([&](FnAnim* channel) { return channel->EvalEvent(p, c, handlers, context); });
}

bool FnCompoundChannel::EvalPhase(float time, PhaseValue& phase)
{
    const float t = Frames(time);
    return EachChannel([&](FnAnim* channel) { return channel->EvalPhase(t, phase); });
}

bool FnCompoundChannel::FindTime(const StateTest& test, float startTime, float& time)
{
    if (!CreateChannels()) return false;
    const float start = Frames(startTime);
    for (int i = Record()->mNumChannels - 1; i >= 0; --i) {
        // The first channel with a match wins, in last-to-first order, even if another would match
        // at an earlier time.
        if (mChannels[i] && mChannels[i]->FindTime(test, start, time)) {
            // The match is in frames and goes back in the caller's unit: at a rate of 30, a start
            // of 2 seconds searches from frame 60, and a match at frame 75 returns 2.5.
            if (mUseFPS) time /= mFPS;
            return true;
        }
    }
    return false;
}

PhaseChan* FnCompoundChannel::GetPhaseChan()
{
    if (!CreateChannels()) return nullptr;
    // Stops at the first channel that has one, so the highest index takes precedence.
    for (int i = Record()->mNumChannels - 1; i >= 0; --i)
        if (PhaseChan* phase = mChannels[i] ? mChannels[i]->GetPhaseChan() : nullptr) return phase;
    return nullptr;
}

}  // namespace QxGL4Anim
