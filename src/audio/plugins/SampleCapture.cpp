// The capture tap: start and stop commands, the block that folds, resamples
// and converts the voice's signal, and the timer that delivers it.
#include "audio/plugins/SampleCapture.h"

#include <cmath>
#include <cstring>

#include "audio/core/ChannelFold.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

PlugInDescRunTime* SampleCapture::GetPlugInDescRunTime() { return BindPlugInDescRunTime<SampleCapture>(); }

int SampleCapture::CreateInstance(PlugIn* memory, const Param*)
{
    SampleCapture* s = PlugIn::Initialize<SampleCapture>(memory, 0);
    s->mpAttribute = s->mAttribute;
    PlugIn::DefaultAttributes(s->mpPlugInDescRunTime, s->mAttribute);
    if (s->mpSystemUseGetSystemAccessor->mTimerManager.AddTimer(&s->mTimerHandle, &QvacTimerClient, s, "SampleCapture",
                                                                TIMERSTAGE_BEFOREMIXER, TIMERVISIBILITY_HIDDEN) != 0)
        return 0;
    s->mTimerAdded = 1;
    return 1;
}

void SampleCapture::ReleaseEvent()
{
    Stop();
    if (mTimerAdded) mpSystemUseGetSystemAccessor->RemoveTimer(&mTimerHandle);
    mTimerAdded = 0;
}

void SampleCapture::EventEvent(int32_t event, Param* params)
{
    System* system = mpSystemUseGetSystemAccessor;
    if (event == EVENT_START) system->SetParamHandler(&StartHandler, this, 5, params);
    if (event == EVENT_STOP) system->SetParamHandler(&StopHandler, this, 0, nullptr);
}

uint32_t SampleCapture::StartHandler(Command* command)
{
    auto* s = static_cast<SampleCapture*>(command->pObject);
    const Param* p = reinterpret_cast<const Param*>(command + 1);
    s->Stop();
    const float rate = p[STARTPARAM_SAMPLERATE].mSafeFloat.value;
    const float channels = p[STARTPARAM_NUMCHANNELS].mSafeFloat.value;
    if (!(rate >= 4000.0f && rate <= 192000.0f) || !(channels >= 1.0f && channels <= float(kMaxChannels)))
        return System::ParamCommandSize(5);
    s->mSamplingRate = rate;
    s->mNumChannels = uint32_t(channels);
    s->mSamplingFormat = FORMAT_16BIT_INT_LE;
    // The most a block can give: every input sample and the history at the
    // slowest step (the recording rate 48 times the lowest output rate).
    s->mNumResampledSamples = uint32_t(std::ceil((Mixer::kBlockFrames + kMaxHistory) * 192000.0 / 4000.0)) + 1;
    s->mSizeOfAllocatedBuffer = s->mNumResampledSamples * s->mNumChannels * s->mSizeOfSample;
    s->mSizeOfBuffer = s->mSizeOfAllocatedBuffer;
    s->mpBuf = static_cast<uint8_t*>(s->mpSystemUseGetSystemAccessor->New2Alloc("SampleCapture buffer",
                                                                                 s->mSizeOfAllocatedBuffer, 32, nullptr, 0));
    if (!s->mpBuf) return System::ParamCommandSize(5);
    s->mUserData = p[STARTPARAM_USERDATA].mSafePointer.value;
    s->mCallback = reinterpret_cast<SampleCaptureCallback>(p[STARTPARAM_RECORDINGCALLBACK].mSafePointer.value);
    s->mRequestedResampleRatio = 0.0f;
    s->mIncr16_16 = s->mAcc16_16 = 0;
    s->mCurrentHistorySamples = 0;
    s->mNumBytesBuffered = 0;
    s->mAttribute[ATTRIBUTE_ISRECORDING].SetFloat(s->mCallback ? float(BOOLEAN_TRUE) : float(BOOLEAN_FALSE));
    return System::ParamCommandSize(5);
}

uint32_t SampleCapture::StopHandler(Command* command)
{
    static_cast<SampleCapture*>(command->pObject)->Stop();
    return System::ParamCommandSize(0);
}

void SampleCapture::Stop()
{
    mCallback = nullptr;
    if (mpBuf) mpSystemUseGetSystemAccessor->New2Free(mpBuf, nullptr);
    mpBuf = nullptr;
    mNumBytesBuffered = 0;
    mAttribute[ATTRIBUTE_ISRECORDING].SetFloat(float(BOOLEAN_FALSE));
}

void SampleCapture::QvacTimerClient(void* instance, float)
{
    auto* s = static_cast<SampleCapture*>(instance);
    if (!s->mCallback || !s->mNumBytesBuffered) return;
    s->mCallback(s->mpBuf, s->mNumBytesBuffered, s->mUserData);
    s->mNumBytesBuffered = 0;
}

uint32_t SampleCapture::ResampledCount(uint32_t available) const
{
    if (mIncr16_16 == 0) return 8192;
    if (available < mTargetHistorySamples) return 0;
    const uint64_t span = uint64_t(available - mTargetHistorySamples) * 65536u + 65535u;
    return span < mAcc16_16 ? 0u : uint32_t((span - mAcc16_16) / mIncr16_16);
}

BufferStatus SampleCapture::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* s = static_cast<SampleCapture*>(plugIn);
    if (!s->mCallback) return BUFFERSTATUS_AVAILABLE;
    constexpr uint32_t kFrames = Mixer::kBlockFrames;
    const uint32_t channels = s->mNumChannels;
    // The voice's channels folded to the recorded count, in scratch rows.
    float folded[kMaxChannels][kFrames];
    float* dst[8];
    const float* src[8];
    for (uint32_t c = 0; c < 8; ++c) {
        dst[c] = folded[c < kMaxChannels ? c : 0];
        src[c] = mixer->mpSampleBuffer[0]->LockChannel(c < s->mInputChannels ? c : 0);
    }
    if (s->mInputChannels == channels)
        for (uint32_t c = 0; c < channels; ++c) std::memcpy(folded[c], src[c], sizeof(folded[c]));
    else
        ReChannelGainWrite(dst, src, 1.0f, channels, s->mInputChannels, kFrames);
    const float outputRate = mixer->mpMixerExecuteParams ? mixer->mpMixerExecuteParams->outputSampleRate
                                                         : s->mpSystemUseGetSystemAccessor->mSampleRate;
    uint32_t count = kFrames;
    int16_t* out = reinterpret_cast<int16_t*>(s->mpBuf);
    auto store = [&](uint32_t i, uint32_t c, float v) {
        v = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v;
        const int16_t q = int16_t(v * 32767.0f);
        uint8_t* b = reinterpret_cast<uint8_t*>(out + i * channels + c);
        b[0] = uint8_t(uint16_t(q) & 0xFF), b[1] = uint8_t(uint16_t(q) >> 8);
    };
    if (outputRate == s->mSamplingRate) {
        for (uint32_t i = 0; i < kFrames; ++i)
            for (uint32_t c = 0; c < channels; ++c) store(i, c, folded[c][i]);
    } else {
        const float ratio = outputRate / s->mSamplingRate;
        if (ratio != s->mRequestedResampleRatio) {
            s->mRequestedResampleRatio = ratio;
            const uint32_t incr = uint32_t(std::lround(65536.0 * double(ratio)));
            s->mIncr16_16 = incr > kMaxIncrement ? kMaxIncrement : incr;
        }
        const uint32_t available = s->mCurrentHistorySamples + kFrames;
        count = s->ResampledCount(available);
        if (count > s->mNumResampledSamples) count = s->mNumResampledSamples;
        uint64_t acc = 0;
        for (uint32_t c = 0; c < channels; ++c) {
            float run[kMaxHistory + kFrames + 1];
            std::memcpy(run, s->mHistoryBufferOffset[c], s->mCurrentHistorySamples * sizeof(float));
            std::memcpy(run + s->mCurrentHistorySamples, folded[c], sizeof(folded[c]));
            run[available] = run[available - 1];
            acc = s->mAcc16_16;
            for (uint32_t k = 0; k < count; ++k, acc += s->mIncr16_16) {
                const uint32_t i = uint32_t(acc >> 16) < available ? uint32_t(acc >> 16) : available - 1;
                const float frac = float(acc & 0xFFFFu) * (1.0f / 65536.0f);
                store(k, c, run[i] + (run[i + 1] - run[i]) * frac);
            }
            // What was not consumed is kept.
            const uint32_t used = uint32_t(acc >> 16) < available ? uint32_t(acc >> 16) : available;
            uint32_t keep = available - used;
            if (keep > kMaxHistory) keep = kMaxHistory;
            std::memcpy(s->mHistoryBufferOffset[c], run + available - keep, keep * sizeof(float));
            if (c + 1 == channels) s->mCurrentHistorySamples = keep;
        }
        s->mAcc16_16 = uint32_t(acc & 0xFFFFu);
    }
    uint32_t bytes = channels * count * s->mSizeOfSample;
    if (bytes > s->mSizeOfBuffer) bytes = s->mSizeOfBuffer;
    s->mNumBytesBuffered = bytes;
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
