// The capture's start and stop commands and the timer that delivers each
// frame's bytes.
#include "audio/plugins/SampleCapture.h"

#include <cmath>
#include <cstring>

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Captures a voice's signal into mpBuf and hands it to a caller's callback from a timer.
// EventEvent passes start and stop on as commands; Start fixes the format, provides the buffer and
// adds the timer, and Stop undoes all but the buffer, which is kept for the next capture. A
// non-null mCallback marks a running capture, and Start, Stop and the timer all test it first.
// mNumBytesBuffered links the captured data to the timer, which delivers that many bytes and sets
// it back to 0.
constexpr uint32_t kHistoryOffset = (sizeof(SampleCapture) + 7u) / 8u * 8u;
}

PlugInDescRunTime* SampleCapture::GetPlugInDescRunTime() { return BindPlugInDescRunTime<SampleCapture>(); }

// The resampling history lies behind the object in the same block of memory, at its size rounded
// up to a multiple of 8.
uint32_t SampleCapture::GetSize(const PlugInConfig1*) { return kHistoryOffset + kHistoryFloats * sizeof(float); }

int SampleCapture::CreateInstance(PlugIn* memory, const Param*)
{
    SampleCapture* p = PlugIn::Initialize<SampleCapture>(memory, 0);
    p->mpAttribute = p->mAttribute;
    PlugIn::DefaultAttributes(p->mpPlugInDescRunTime, p->mAttribute);
    // Has to be set before History() is called on the next line, which adds this offset to the
    // object's address.
    p->mHistoryBufferOffset = uint16_t(kHistoryOffset);
    std::memset(p->History(), 0, kHistoryFloats * sizeof(float));
    p->mCallback = nullptr;
    p->mUserData = nullptr;
    // Null tells Start to allocate and ReleaseEvent that there is nothing to free.
    p->mpBuf = nullptr;
    p->mSizeOfAllocatedBuffer = p->mSizeOfBuffer = p->mNumBytesBuffered = 0;
    p->mTimerAdded = 0;
    return 1;
}

void SampleCapture::EventEvent(int32_t event, Param* params)
{
    System* system = mpSystemUseGetSystemAccessor;
    if (event == EVENT_START) system->SetParamHandler(&StartHandler, this, 5, params);
    else if (event == EVENT_STOP) system->SetParamHandler(&StopHandler, this, 0, nullptr);
}

uint32_t SampleCapture::StartHandler(Command* command)
{
    static_cast<SampleCapture*>(command->pObject)->Start(reinterpret_cast<const Param*>(command + 1));
    return System::ParamCommandSize(5);
}

uint32_t SampleCapture::StopHandler(Command* command)
{
    static_cast<SampleCapture*>(command->pObject)->Stop();
    return System::ParamCommandSize(0);
}

void SampleCapture::Start(const Param* params)
{
    if (mCallback) return;  // a capture runs
    System* system = mpSystemUseGetSystemAccessor;
    mTimerAdded = 0;
    mNumBytesBuffered = 0;
    float rate = params[STARTPARAM_SAMPLERATE].mSafeFloat.value;
    // The negated test also turns a NaN into 4000.
    if (!(rate >= 4000.0f)) rate = 4000.0f;
    if (rate > 192000.0f) rate = 192000.0f;
    const float channels = params[STARTPARAM_NUMCHANNELS].mSafeFloat.value;
    mSamplingRate = rate;
    // Limits the count to 1..6 before and after truncation: 2.7 gives 2, 0 or NaN gives 1, and 9
    // gives 6.
    mNumChannels = channels >= 1.0f ? (channels < float(kMaxChannels) ? uint32_t(channels) : kMaxChannels) : 1u;
    mSamplingFormat = FORMAT_16BIT_INT_LE;
    mCallback = reinterpret_cast<RecordingCallback>(params[STARTPARAM_RECORDINGCALLBACK].mSafePointer.value);
    mUserData = params[STARTPARAM_USERDATA].mSafePointer.value;
    if (!mCallback) return;
    mSizeOfSample = 2;
    const float mixRate = system->mSampleRate > 0.0f ? system->mSampleRate : rate;
    // Rounded up, because a block may yield one sample more than the average: 44100 Hz from a
    // 48000 Hz mix gives 235.2, so room for 236.
    mNumResampledSamples = uint32_t(std::ceil(256.0f * rate / mixRate));
    // Bytes rounded up to a multiple of 16: 236 mono samples take 472 bytes and get 480.
    mSizeOfBuffer = (mNumResampledSamples * mNumChannels * mSizeOfSample + 15u) / 16u * 16u;
    // A buffer from an earlier capture is used again if it is large enough.
    if (mpBuf && mSizeOfAllocatedBuffer < mSizeOfBuffer) {
        system->New2Free(mpBuf, nullptr);
        mpBuf = nullptr;
    }
    if (!mpBuf) {
        mpBuf = static_cast<uint8_t*>(system->New2Alloc("SampleCapture buffer", mSizeOfBuffer, 16, nullptr, 0));
        mSizeOfAllocatedBuffer = mpBuf ? mSizeOfBuffer : 0;
        if (!mpBuf) {
            mCallback = nullptr;  // abandoned
            return;
        }
    }
    mRequestedResampleRatio = -1.0f;
    mAcc16_16 = 0;
    mCurrentHistorySamples = 0;
    mTargetHistorySamples = 2;
    if (system->mTimerManager.AddTimer(&mTimerHandle, &QvacTimerClient, this, "SampleCapture", TIMERSTAGE_BEFOREMIXER,
                                       TIMERVISIBILITY_HIDDEN) != 0) {
        // The buffer stays allocated for the next Start or for ReleaseEvent.
        mCallback = nullptr;  // nothing would deliver what is captured
        return;
    }
    mTimerAdded = 1;
    SetPauseTimerHandle(&mTimerHandle);
    // Set last, so the attribute reports a recording only once the buffer and the timer are both
    // in place.
    mAttribute[ATTRIBUTE_ISRECORDING].SetFloat(float(BOOLEAN_TRUE));
}

void SampleCapture::QvacTimerClient(void* instance, float)
{
    auto* p = static_cast<SampleCapture*>(instance);
    if (!p->mCallback || !p->mpBuf) return;
    uint32_t bytes = p->mNumBytesBuffered;
    if (bytes == 0) {
        std::memset(p->mpBuf, 0, p->mSizeOfBuffer);
        bytes = p->mSizeOfBuffer;
    }
    // Each call passes the same buffer, so a receiver that needs the samples later has to copy
    // them.
    p->mCallback(p->mpBuf, bytes, p->mUserData);
    p->mNumBytesBuffered = 0;
}

// Does nothing when no capture runs, so a repeated stop does no harm.
void SampleCapture::Stop()
{
    if (!mCallback) return;
    mCallback = nullptr;
    if (mTimerAdded) {
        // The pause handle is cleared before the timer it points to is removed.
        SetPauseTimerHandle(nullptr);
        mpSystemUseGetSystemAccessor->RemoveTimer(&mTimerHandle);
        mTimerAdded = 0;
    }
    mAttribute[ATTRIBUTE_ISRECORDING].SetFloat(float(BOOLEAN_FALSE));
}

void SampleCapture::ReleaseEvent()
{
    // Stops first, so that the timer is gone before its buffer is freed.
    Stop();
    if (mpBuf) mpSystemUseGetSystemAccessor->New2Free(mpBuf, nullptr);
    mpBuf = nullptr;
    mSizeOfAllocatedBuffer = 0;
}

}}}  // namespace qv::audio::core
