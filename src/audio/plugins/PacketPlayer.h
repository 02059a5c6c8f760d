// The source that plays PCM packets the caller submits: a chain of packets
// through a PCM decoder's 20 feed slots, each reported done once the
// decoder holds nothing of it.
#pragma once

#include "audio/codec/Decoder.h"
#include "audio/core/Mixer.h"
#include "audio/core/Timer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

// Owned by the caller; untouched until the player reports it done.
struct Packet {
    uint32_t mNumSamples;  // sample frames
    void* mUserContext;
    const void* mpData;  // interleaved samples
    Packet* mNext;       // the player's queue
};

struct PacketQueue {
    void Enqueue(Packet* packet);
    Packet* Dequeue();
    bool Contains(const Packet* packet) const;

    Packet* pQueueHead = nullptr;
    Packet* pQueueTail = nullptr;
};

class PacketPlayer : public PlugIn, public PacketPlayerCatalogue {
public:
    static constexpr uint32_t kFeedSlots = 20;
    static constexpr uint8_t kNoDecoder = 255;
    static constexpr uint8_t kDeclickSamples = 16;

    enum FeedState : uint8_t { FEEDSTATE_EMPTY = 0, FEEDSTATE_FED = 1, FEEDSTATE_CONSUMED = 2 };
    enum RequestState : uint8_t {
        REQUESTSTATE_FREE = 0,
        REQUESTSTATE_QUEUED = 1,
        REQUESTSTATE_FEEDING = 2,
        REQUESTSTATE_FEEDCOMPLETE = 3,
        REQUESTSTATE_COMPLETE = 4,
    };
    // Decoder GUIDs by Format.
    static const uint32_t sDecoderGuidLut[2];

    struct PlayFeedDesc {
        Packet* pPacket;
        int32_t packetSamplesPlayed;
        uint8_t decoderRequestHandle;
        uint8_t feedState;
    };
    struct PlayRequestInfo {
        Decoder* pDecoder;
        float sampleRate;
        uint32_t decoderModuleHandle;
        uint16_t decoderInstanceSize;
        uint8_t state;
        uint8_t numChannels;
        uint8_t sampleFormat;
    };
    struct RequestExternal {
        int32_t numSamplesFed;
        uint8_t codec;
        uint8_t feedSlotLatest;
    };

    // The catalogue's descriptor with this class's functions bound.
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static int32_t PreProcess(PlugIn* plugIn, Mixer* mixer, bool discontinuity, int32_t frames);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static void QvacTimerClient(void* instance, float seconds);
    static uint32_t PlayHandler(Command* command);
    static uint32_t StopHandler(Command* command);
    static uint32_t SubmitHandler(Command* command);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override;

    bool IsPlaying() const
    {
        return mPlayRequestInfo.state != REQUESTSTATE_FREE && mPlayRequestInfo.state != REQUESTSTATE_COMPLETE;
    }
    // Makes the decoder of the announced format and feeds it; false when it cannot be made.
    bool StartPlaying();
    // Feeds queued packets into free slots; true when any was fed.
    bool SubmitNextPacket(bool decoderReset);
    void ReleaseDecoder();
    float* DeclickValues() { return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(this) + mDeclickBufferOffset); }

    Param mAttribute[NUM_ATTRIBUTES];
    TimerHandle mTimerHandle;
    RequestExternal* mpRequestExternal = nullptr;
    PlayFeedDesc mFeedDesc[kFeedSlots] = {};
    Decoder* mpLoadedDecoder = nullptr;
    PacketQueue mSubmittedPackets;
    PlayRequestInfo mPlayRequestInfo = {};
    int32_t mCurrentSamplesPlayed = 0;
    float mPreviousSampleRate = 0.0f;
    uint16_t mSamplesRequested = 0;
    uint16_t mDeclickBufferOffset = 0;
    uint8_t mMaxChannels = 0;
    uint8_t mDcOffsetsGathered = 0;
    uint8_t mNumDeclickSamples = 0;
    uint8_t mNextFeedSlotToFill = 0;
    uint8_t mNextFeedSlotToFree = 0;
    uint8_t mTimerAdded = 0;
    uint8_t mPreviousNumChannels = 0;  // channel count last announced to the mixer
};

}}}  // namespace qv::audio::core
