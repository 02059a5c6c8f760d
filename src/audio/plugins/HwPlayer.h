// Plays DSP-ADPCM sample files on the console's hardware voices: a queue of
// play requests, one hardware voice per sample channel with the channel
// balances of the surround encoder, pitch, gain, dry and effect sends,
// filter and pause, the position and length, and requests retired when
// they end or when the hardware takes a voice away. It produces no
// software samples; the hardware pan, gain and effect-return plug-ins
// that follow it find its slots through the voice's hardware context.
#pragma once

#include <atomic>

#include "audio/core/Timer.h"
#include "audio/plugins/PlugInCatalogue.h"
#include "host/ax/AX.h"

namespace qv { namespace audio { namespace core {

class WiiHal;

// Reads n bits most significant first from a byte pointer and bit position.
struct BitGetter {
    uint32_t GetBits(uint32_t n);

    const uint8_t* mpData;
    uint32_t mBitPosition;
};

class HwPlayer : public PlugIn, public HwPlayerCatalogue {
public:
    static constexpr uint32_t kMaxChannels = 8;
    static constexpr float kMaxRequestHandle = 4194304.0f;
    static constexpr uint32_t kHeaderSkipBytes = 8;  // between the header and the hardware block
    static constexpr uint32_t kBlockBytes = 16;
    static constexpr uint32_t kChannelRecordBytes = 40;

    enum RequestState : uint8_t {
        REQUEST_FREE = 0,
        REQUEST_PENDING = 1,
        REQUEST_READY = 2,
        REQUEST_PLAYING = 3,
        REQUEST_FINISHED = 4,
        REQUEST_DROPPED = 5,
    };
    struct Request {
        float requestHandle;
        float sampleRate;
        uint32_t numSamples;
        int32_t loopStart;  // -1 when not looped
        uint8_t state;
        uint8_t numChannels;
        uint8_t codec;
        uint8_t expelMode;
        const uint8_t* pSampleData;  // after the header
    };

    // Front left, front right, surround left, surround right.
    static const float sDolbyPL2BalancesLeft[4], sDolbyPL2BalancesCentre[4], sDolbyPL2BalancesRight[4],
        sDolbyPL2BalancesBackLeft[4], sDolbyPL2BalancesBackRight[4];

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static void QvacTimerClient(void* context, float period);
    static uint32_t PlayHandler(Command* command);
    static uint32_t StopHandler(Command* command);
    static void WiiDropVoiceCallback(void* axVoice);
    // The hardware priority of a voice priority: 31 from 100 up, else 30 p / 100 rounded, at least 1.
    static uint32_t AxPriority(float voicePriority);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override;

    void UnpackHeader(uint32_t requestIndex, const uint8_t* data);
    bool SetupRequest(uint32_t requestIndex);
    void StartRequest(uint32_t requestIndex);
    void RemoveRequest(uint32_t requestIndex);
    void HwVoicesCleanup(Request* request);
    void SetFilter(float outputSampleRate, uint32_t numChannels, bool switchOn);

    Request* RequestAt(uint32_t index) { return mpRequest + index; }
    Request* Current() { return mpRequest + mCurrentRequest; }
    float AttributeValue(int index) const { return mpAttribute[index].mSafeFloat.value; }

    TimerHandle mTimerHandle;
    Request* mpRequest = nullptr;
    AXVPB* mpHwVoices[kMaxChannels] = {};
    int32_t mHwId[kMaxChannels] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t mMaxChannels = 0;
    uint8_t mNextFreeRequest = 0, mCurrentRequest = 0, mMaxRequests = 1;
    uint8_t mPauseState = 0;
    bool mTimerAdded = false;
    float mRequestHandle = 0, mLastRequestHandleProcessed = 0, mLastRequestHandleSuccessfullyProcessed = 0;
    float mCurrentRequestHandle = 0;
    float mCurrentRequestSampleRate = 0, mCurrentRequestPitch = 1, mCurrentRequestGain = 1, mCurrentRequestDry = 1;
    float mCurrentRequestFilterType = 0, mCurrentRequestFilterFreq = 0, mCurrentRequestFilterBandwidth = 0;
    float mCurrentRequestWetMono[8] = {};
    uint32_t mCurrentRequestSamplesPlayed = 0, mCurrentRequestNumSamples = 0;
    std::atomic<uint32_t> mNumUnexecutedPlayHandlers{0};  // play commands queued and not yet run

private:
    uint32_t ActiveChannels(const Request* request) const;
    void RefreshMixAttributes();
    float PitchRatio(float outputRate) const;
    void ApplyPauseAttribute(const Request* request, float outputRate);
    void PublishCurrent(float handle, double length, double position);
    // The first byte of the hardware block and of channel k's data, or null
    // when the block, the records or the data leave the arenas.
    const uint8_t* HardwareBlock(const Request* request, uint32_t channels) const;
};

}}}  // namespace qv::audio::core
