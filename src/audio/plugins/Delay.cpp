// The feedback delay: creation, the timer that grows the line, and the
// block with its OFF / ON / PENDING states.
#include "audio/plugins/Delay.h"

#include <cmath>

#include "audio/core/SampleBuffer.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// The longest delay the descriptor allows.
constexpr float kMaxDelaySeconds = 20.0f;

// Converts seconds to whole samples, truncating: 0.5 s at 48000 Hz gives 24000. Negative, zero and
// NaN products fail the first comparison and give 0. Products of 2e9 or more are capped, because
// converting a float outside the int32_t range is undefined.
int32_t Samples(float seconds, float rate)
{
    const float v = seconds * rate;
    return v > 0.0f ? (v < 2e9f ? int32_t(v) : 2000000000) : 0;
}
}  // namespace

PlugInDescRunTime* Delay::GetPlugInDescRunTime() { return BindPlugInDescRunTime<Delay>(); }

uint32_t Delay::GetSize(const PlugInConfig1*) { return sizeof(Delay); }

// Returns 1 on success and 0 when the line's memory or the timer cannot be had. The delay line is
// sized here from the constructor's maximum; later growth is left to QvacTimerClient.
int Delay::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    Delay* p = PlugIn::Initialize<Delay>(memory, 0);
    p->mpAttribute = p->mAttribute;
    PlugIn::DefaultAttributes(p->mpPlugInDescRunTime, p->mAttribute);
    System* system = p->mpSystemUseGetSystemAccessor;
    p->mSampleRate = system->mSampleRate;
    p->mFilterState = FILTERSTATE_OFF;
    // Cleared before the steps that can fail, so ReleaseEvent never removes a timer that was not
    // added.
    p->mTimerAdded = 0;
    // Without constructor parameters the maximum starts at 0 seconds, and the first timer run that
    // sees a longer delay attribute raises it.
    float max = constructorParams ? constructorParams[CONSTRUCTORPARAM_MAXDELAY].mSafeFloat.value : 0.0f;
    p->mMaxDelaySeconds = max > 0.0f ? (max < kMaxDelaySeconds ? max : kMaxDelaySeconds) : 0.0f;
    p->mDelayFilter.mpApplyFunc = &DelayFilterApplyFunc;
    p->mDelayFilter.mpResetFunc = &DelayFilterResetFunc;
    p->mDelayFilter.mReadLength = 1;
    p->mDelayFilter.mChannels = p->mOutputChannels;
    // The line gets between one and eight channels, which matches the eight-entry pointer arrays
    // in Process.
    const int32_t channels = p->mOutputChannels < 1 ? 1 : p->mOutputChannels > 8 ? 8 : p->mOutputChannels;
    if (!p->mDelayLine.Init(channels, Samples(p->mMaxDelaySeconds, p->mSampleRate), 1)) return 0;
    if (system->mTimerManager.AddTimer(&p->mTimerHandle, &QvacTimerClient, p, "Delay", TIMERSTAGE_BEFOREMIXER,
                                       TIMERVISIBILITY_HIDDEN) != 0)
        return 0;
    p->mTimerAdded = 1;
    p->SetPauseTimerHandle(&p->mTimerHandle);
    return 1;
}

// Undoes CreateInstance. The timer goes before the line, because its callback may resize that
// line.
void Delay::ReleaseEvent()
{
    if (mTimerAdded) {
        // The pause handle points into this instance, so it is withdrawn before the timer behind
        // it is removed.
        SetPauseTimerHandle(nullptr);
        mpSystemUseGetSystemAccessor->RemoveTimer(&mTimerHandle);
        mTimerAdded = 0;
    }
    mDelayLine.Release();
}

// Does the allocating work that Process avoids: it raises the maximum delay, follows a changed
// system rate and grows the line. Process only looks at how many samples are valid and picks up
// the growth from there.
void Delay::QvacTimerClient(void* instance, float)
{
    auto* p = static_cast<Delay*>(instance);
    const float wanted = p->mAttribute[ATTRIBUTE_SETDELAYTIME].mSafeFloat.value;
    // The maximum only rises, up to the descriptor's limit. With a maximum of 1 s, asking for 3 s
    // makes it 3, and going back to 0.5 s leaves it at 3, so the line is not resized again and
    // again.
    if (wanted > p->mMaxDelaySeconds) p->mMaxDelaySeconds = wanted < kMaxDelaySeconds ? wanted : kMaxDelaySeconds;
    const float rate = p->mpSystemUseGetSystemAccessor->mSampleRate;
    if (rate != p->mSampleRate) {
        // What the line holds was written at the old rate. Going through OFF makes the next block
        // with a delay reset both filter and line.
        p->mFilterState = FILTERSTATE_OFF;
        p->mSampleRate = rate;
    }
    // Computed after the rate update, since the same time needs more samples at a higher rate: 2 s
    // is 88200 samples at 44100 Hz but 96000 at 48000 Hz.
    const int32_t needed = Samples(p->mMaxDelaySeconds, p->mSampleRate);
    // A refused growth leaves the line as it was: the delay stays pending.
    if (p->mDelayLine.mMaxDelaySamples < needed) p->mDelayLine.Resize(needed);
}

// Runs in three steps: move the state on from the wanted delay, filter the block unless the state
// is OFF, then publish latency and decay. Turning the delay on, changing it and turning it off all
// come from the delay attribute alone.
BufferStatus Delay::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<Delay*>(plugIn);
    DelayLine& line = p->mDelayLine;
    System* system = p->mpSystemUseGetSystemAccessor;
    const float rate = mixer->mpMixerExecuteParams ? mixer->mpMixerExecuteParams->outputSampleRate : p->mSampleRate;
    const int32_t delay = Samples(p->mAttribute[ATTRIBUTE_SETDELAYTIME].mSafeFloat.value, rate);
    const float feedback = p->mAttribute[ATTRIBUTE_SETFEEDBACK].mSafeFloat.value;
    switch (p->mFilterState) {
    case FILTERSTATE_OFF:
        if (delay > 0) {
            DelayFilterResetFunc(&p->mDelayFilter);
            p->mDelayFilter.SetFeedback(feedback);
            // Never further back than the line holds: a longer delay waits
            // (PENDING) for the timer to grow it.
            const int32_t valid = line.GetValidDelaySamples();
            // The state becomes ON even when the delay was cut to the valid length. If the line is
            // still too short at the next block, the ON case moves to PENDING.
            line.Reset(delay < valid ? delay : valid);
            p->mFilterState = FILTERSTATE_ON;
        }
        break;
    case FILTERSTATE_ON:
        // PENDING leaves both delay and feedback as last set, so the old echo goes on unchanged
        // while the line grows. The two are taken over together once enough samples are valid.
        if (delay <= 0) p->mFilterState = FILTERSTATE_OFF;
        else if (line.GetValidDelaySamples() < delay) p->mFilterState = FILTERSTATE_PENDING;
        else p->mDelayFilter.SetFeedback(feedback), line.SetDelay(delay);
        break;
    default:
        if (delay <= 0) {
            p->mFilterState = FILTERSTATE_OFF;
        } else if (line.GetValidDelaySamples() >= delay) {
            p->mDelayFilter.SetFeedback(feedback), line.SetDelay(delay);
            p->mFilterState = FILTERSTATE_ON;
        }
        break;
    }
    // PENDING filters too; only OFF leaves the mixer's buffers untouched, so the input passes as
    // it is.
    if (p->mFilterState != FILTERSTATE_OFF) {
        line.SetFilter(&p->mDelayFilter);
        StackMemoryHandle scratch;
        system->mpStackAllocator->Alloc(&scratch, kScratchFloats * sizeof(float));
        line.SetLocalBuffer(static_cast<float*>(scratch.pMem), kScratchFloats);
        const float* in[8] = {};
        float* out[8] = {};
        const int32_t channels = line.mChannels < 8 ? line.mChannels : 8;
        for (int32_t c = 0; c < channels; ++c) {
            in[c] = mixer->mpSampleBuffer[0]->LockChannel(uint32_t(c));
            out[c] = mixer->mpSampleBuffer[1]->LockChannel(uint32_t(c));
        }
        line.ApplyFilter(256, in, out, IFilter::OVERWRITE);
        // The line must let go of the scratch before it is freed, or it would keep a pointer into
        // stack memory that others reuse.
        line.SetLocalBuffer(nullptr, 0);
        system->mpStackAllocator->Free(scratch);
        // The output was written to buffer 1; the swap makes it the current buffer for what
        // follows.
        mixer->SwapBuffers();
    }
    if (p->mFilterState == FILTERSTATE_ON) {
        // Each pass through the loop scales the echo by f, so a fall of 100 dB takes -5 / log10(f)
        // passes. With f = 0.5 and d = 1000 that is about 16.6 passes, and with the first delay
        // added the decay is about 17610 samples. Without feedback the single echo ends after d.
        const float d = float(line.mCurrDelaySamples);
        const float f = std::fabs(p->mDelayFilter.mCurFeedback);
        p->mLatencyInSamples = d;
        // Until the echoes have fallen by 100 dB.
        p->SetDecay(f > 0.0f ? d - 5.0f * d / std::log10(f) : d);
    } else {
        p->mLatencyInSamples = 0.0f;
        p->SetDecay(0.0f);
    }
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
