// Linear resampling through the history of unconsumed source samples.
#include "audio/plugins/Resample.h"

#include <cstring>

#include "audio/core/GainKernels.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

// Joins the kept history and the new source samples in scratch memory, interpolates them into
// buffer 1 and puts the unread tail back into the history. PreProcess has to run first, since it
// sets the step and the output count that Process works by.
PlugInDescRunTime* Resample::GetPlugInDescRunTime() { return BindPlugInDescRunTime<Resample>(); }

uint32_t Resample::GetSize(const PlugInConfig1* config)
{
    return InstanceSize<Resample>(NUM_ATTRIBUTES) + config->outputChannels * kHistoryPerChannel * sizeof(float);
}

int Resample::CreateInstance(PlugIn* memory, const Param*)
{
    auto* r = PlugIn::Initialize<Resample>(memory, AttributeOffset<Resample>());
    // The history starts right behind the instance and its attributes, where GetSize reserved 6
    // floats per output channel, 48 bytes for stereo.
    r->mHistoryBufferOffset = uint16_t(InstanceSize<Resample>(NUM_ATTRIBUTES));
    r->mPreviousSampleRate = r->mpSystemUseGetSystemAccessor->mSampleRate;
    r->mLatencyInSamples = float(kHistoryPerChannel);
    r->SetDecay(float(kHistoryPerChannel));
    return 1;
}

BufferStatus Resample::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* r = static_cast<Resample*>(plugIn);
    if (r->TakeSourceRateChange(mixer)) return BUFFERSTATUS_AVAILABLE;
    const uint32_t n = mixer->mSrcNumSamples > 0 ? uint32_t(mixer->mSrcNumSamples) : 0u;
    const uint32_t total = n + r->mCurrentHistorySamples;
    int32_t out = r->GetOutputSamples(int32_t(total), r->mTargetHistorySamples);
    // Source samples left unread by this cap go to the history, up to its capacity.
    if (out > r->mOutputSamplesRequested) out = r->mOutputSamplesRequested;
    uint32_t channels = mixer->mSrcNumChannels;
    if (channels > r->mOutputChannels) channels = r->mOutputChannels;

    System* system = r->mpSystemUseGetSystemAccessor;
    StackMemoryHandle scratch;
    system->mpStackAllocator->Alloc(&scratch, (n + kHistoryPerChannel) * sizeof(float));
    auto* s = static_cast<float*>(scratch.pMem);
    uint32_t index = 0, fraction = 0, kept = 0;
    for (uint32_t c = 0; c < channels; ++c) {
        float* history = r->History(c);
        std::memcpy(s, history, r->mCurrentHistorySamples * sizeof(float));
        std::memcpy(s + r->mCurrentHistorySamples, mixer->mpSampleBuffer[0]->LockChannel(c), n * sizeof(float));
        // Each channel restarts from the same stored position, so index, fraction and kept come
        // out alike and the last channel's values serve for all.
        index = 0;
        // LinearInterpolate takes the fraction in the upper bits: a stored 0x8000, half a sample,
        // becomes 0x80000000.
        fraction = (r->mAcc16_16 & 0xFFFF) << 16;
        LinearInterpolate(uint32_t(out), s, mixer->mpSampleBuffer[1]->LockChannel(c), &index, &fraction, r->mIncr16_16);
        kept = KeepHistory(history, s, index, total, kHistoryPerChannel);
    }
    // With no channels the loop has computed nothing, and storing its zeros would lose the
    // position and the history count.
    if (channels) {
        r->mCurrentHistorySamples = uint8_t(kept);
        r->mAcc16_16 = fraction >> 16;
    }
    mixer->SwapBuffers();
    mixer->mSrcNumSamples = out;
    mixer->mSrcSampleRate = r->OutputRate(mixer);
    system->mpStackAllocator->Free(scratch);
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
