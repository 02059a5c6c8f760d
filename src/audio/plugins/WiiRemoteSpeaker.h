// Sends its voice's first channel to the speakers of up to four remotes:
// the block resamples it to 6000 Hz into a ring of 16-bit samples; a
// hardware timer takes 40 at a time, encodes them into a 20-byte packet and
// sends it to each playing remote, dropping the packets of a long silence;
// an audio timer switches the speakers on and off after the attribute.
#pragma once

#include <atomic>

#include "audio/core/Mixer.h"
#include "audio/core/Timer.h"
#include "audio/hal/HwTimerManager.h"
#include "audio/plugins/PlugInCatalogue.h"
#include "host/input/WPAD.h"

namespace qv { namespace audio { namespace core {

struct WiiRemoteInfo {
    static constexpr uint32_t kRingSamples = 256;
    static constexpr uint32_t kHistorySamples = 10;
    static constexpr uint32_t kPacketSamples = 40;
    static constexpr uint32_t kPacketBytes = 20;

    std::atomic<int> numBufferedSamples{0};  // changed with interrupts disabled
    float historyBuffer[kHistorySamples] = {};
    int16_t remoteBuffer[kRingSamples] = {};
    uint8_t encodedBuffer[kPacketBytes] = {};
    WENCInfo* pEncInfo = nullptr;  // one per remote
};

class WiiRemoteSpeaker : public PlugIn, public WiiRemoteSpeakerCatalogue {
public:
    static constexpr float kRemoteRate = 6000.0f;
    static constexpr uint32_t kMaxRemotes = 4;
    static constexpr uint32_t kSilentPackets = 10;
    static constexpr uint32_t kMaxInputSamples = 262;  // a block and the history

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static void HwTimerClient(void* instance, float period);
    static void QvacTimerClient(void* instance, float seconds);
    static void SpeakerOnCallback(s32 chan, s32 result);
    static void SpeakerPlayCallback(s32 chan, s32 result);
    static void SpeakerOffCallback(s32 chan, s32 result);

    void ReleaseEvent() override;
    uint32_t GetPpuTicksEvent() const override { return mHwTimerCpuTicks + mTimerHandle.mCpuTicks; }
    // The 6000 Hz samples n input samples yield.
    uint32_t GetOutputSamples(uint32_t n) const;
    // Sends (or drops as silence) one packet; true when the samples were used.
    bool SendPacket();
    void EmptyRing();

    Param mAttribute[NUM_ATTRIBUTES];
    TimerHandle mTimerHandle;
    HwTimerHandle mHwTimerHandle;
    float mPreviousSampleRate = 0.0f;
    uint32_t mIncr16_16 = 0;
    uint32_t mAcc16_16 = 0;
    uint32_t mMaxOutputSamples = 0;
    uint32_t mHwTimerCpuTicks = 0;
    uint32_t mBufferReadIndex = 0;
    uint32_t mBufferWriteIndex = 0;
    uint8_t mHwTimerAdded = 0;
    uint8_t mTimerAdded = 0;
    uint8_t mNumRemotes = 0;
    uint8_t mControlState = ONCONTROL_OFF;
    uint32_t mCurrentHistorySamples = 0;
    uint32_t mTargetHistorySamples = 2;
    uint32_t mSilenceCounter = 0;
    uint8_t* mpRemote = nullptr;
    WiiRemoteInfo* mpWiiRemoteInfo = nullptr;
};

}}}  // namespace qv::audio::core
