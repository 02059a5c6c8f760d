// The source that plays encoded files of any registered format, from
// memory or streamed from disc: requests are queued, identified by their
// first bytes, fed to a decoder chunk by chunk from a timer and played back
// to back; a stop fades the output to zero over 16 samples.
#pragma once

#include "audio/codec/Decoder.h"
#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Timer.h"
#include "audio/plugins/FormatReader.h"
#include "audio/plugins/PlugInCatalogue.h"
#include "audio/stream/StreamPool.h"

namespace qv { namespace audio { namespace core {

class GenericPlayer : public PlugIn, public GenericPlayerCatalogue {
public:
    static constexpr uint32_t kFeedSlots = 20;
    static constexpr uint32_t kNoDecoder = 255;
    static constexpr uint8_t kDeclickSamples = 16;
    static constexpr float kMaxRequestHandle = 4194304.0f;
    static constexpr double kUnknownDuration = 86400.0;
    static constexpr int32_t kMaxStartLeadIn = 256;  // samples; further ahead starts in a later block
    static constexpr int32_t kSkipStep = 256;
    static constexpr uint32_t kMaxFileChannels = 64;

    enum FeedState : uint8_t { FEEDSTATE_EMPTY = 0, FEEDSTATE_FED = 1, FEEDSTATE_CONSUMED = 2 };
    enum RequestState : uint8_t {
        REQUESTSTATE_FREE = 0,
        REQUESTSTATE_QUEUED = 1,
        REQUESTSTATE_READY = 2,
        REQUESTSTATE_FEEDING = 3,
        REQUESTSTATE_FEEDCOMPLETE = 4,
        REQUESTSTATE_COMPLETE = 5,
    };
    // Stream request states that mean nothing more will come.
    enum StreamRequestState { STREAMREQUEST_FREE = 0, STREAMREQUEST_COMPLETED = 3, STREAMREQUEST_CANCELLED = 4 };

    struct DecoderFeedDescInternal {
        uint8_t decoderRequestHandle[kFeedSlots];
        uint8_t feedState[kFeedSlots];
        uint8_t requestIndex[kFeedSlots];
    };
    struct RequestInternal {
        double startTime;  // absolute system seconds; 0: at once
        Decoder* pDecoder;
        float requestHandle;
        float sampleRate;
        int32_t numSamples;  // -1: not given; 0: nothing to play
        int32_t loopStart;
        int32_t playerSkipRemaining;
        int32_t decoderSkip;
        int32_t streamSkip;
        uint32_t decoderModuleHandle;
        uint16_t decoderInstanceSize;
        uint8_t state;
        uint8_t numChannels;
    };
    struct DecoderFeedDescExternal {
        qv::core::filesys::Stream::ChunkInfo* pChunkInfo;  // null for memory data
    };
    struct RequestExternal {
        double streamFileOffset;
        double durationEstimate;
        const uint8_t* pRamData;
        char* pStreamLoopFileName;
        StreamPool* pStreamPool;
        qv::core::filesys::Stream* pQvCoreStream;
        int32_t streamerRequestId;
        StreamDesc* streamHandle;
        uint32_t assetSize;  // 0: not given
        uint32_t assetOffset;
        int32_t numSamplesFed;
        int32_t numBytesFed;
        int32_t loopStartStreamOffset;
        int32_t numSamplesChunked;
        int32_t numBytesChunked;
        int32_t playerSkip;
        uint32_t seekChunkOffset;
        int32_t seekDataVersion;
        uint8_t expelMode;
    };
    struct ExternalImplemention {
        DecoderFeedDescExternal* mpDecoderFeedDesc;
        RequestExternal* mpRequest;
        FormatReader* mpFormatReader;
        uint8_t* mpParserContext;
        TimerHandle mTimerHandle;
        float mRequestHandle;
        uint32_t mNumUnexecutedPlayHandlers;
        uint8_t mNumAvailableRequests;
        uint8_t mFeedingRequest;
        uint8_t mNumUnexhaustedRequests;
        uint8_t mNextFreeRequest;
        uint8_t mNextRequestToFree;
        uint8_t mTimerAdded;
    };

    // Commands to the audio thread; the stop command is the bare head.
    struct PlayCommand {
        Command head;
        double startTime;
        double streamFileOffset;
        const void* pRamData;
        float requestHandle;
        uint32_t streamPoolGuid;
        uint32_t assetSize;
        uint16_t sizeOfCommand;
        uint8_t expelMode;
        uint8_t pad;
        char name[1];  // the file name and its zero; a lone zero when none
    };
    struct ModifyStartTimeCommand {
        Command head;
        double startTime;
        float requestHandle;
    };

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static int32_t PreProcess(PlugIn* plugIn, Mixer* mixer, bool discontinuity, int32_t frames);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static void QvacTimerClient(void* instance, float seconds);
    static uint32_t PlayHandler(Command* command);
    static uint32_t StopHandler(Command* command);
    static uint32_t ModifyStartTimeHandler(Command* command);
    static void StreamLost(void* instance);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override;

    static bool IsActive(uint8_t state) { return state != REQUESTSTATE_FREE && state != REQUESTSTATE_COMPLETE; }
    static bool IsDecodable(uint8_t state)
    {
        return state == REQUESTSTATE_READY || state == REQUESTSTATE_FEEDING || state == REQUESTSTATE_FEEDCOMPLETE;
    }
    uint8_t NextRequest(uint8_t index) const { return uint8_t((index + 1) % mMaxRequests); }
    static uint8_t NextSlot(uint8_t slot) { return uint8_t((slot + 1) % kFeedSlots); }
    float* DeclickValues() { return reinterpret_cast<float*>(this + 1); }
    RequestInternal* Requests() const;

    void UpdateAttributes();
    void SubmitEncodedData(const void* data, uint32_t size, qv::core::filesys::Stream::ChunkInfo* chunk);
    void AdvanceFeedingRequest();
    bool AdvanceCurrentRequest();
    void RemoveRequest(uint8_t index);
    void RemoveAllRequests();
    void FailRequest(uint8_t index);
    void Declick(Mixer* mixer);
    // Timer steps: returns the chunks of played feed slots; frees completed
    // requests; feeds from memory or the stream while slots are free.
    void CleanFeedSlots();
    void FreeCompletedRequests();
    bool FeedFromMemory();
    bool FeedFromStream();

    Param mAttribute[NUM_ATTRIBUTES];
    ExternalImplemention* mpExternal = nullptr;
    GenericFormatRegistry* mpFormatRegistry = nullptr;
    float mCurrentRequestHandle = 0.0f;
    float mCurrentRequestSampleRate = 0.0f;
    int32_t mCurrentRequestSamplesPlayed = 0;
    int32_t mCurrentRequestNumSamples = -1;
    float mPreviousSampleRate = 0.0f;
    DecoderFeedDescInternal mDecoderFeed = {};
    uint16_t mSamplesRequested = 0;
    uint8_t mMaxChannels = 0;
    uint8_t mMaxRequests = 1;
    uint8_t mCurrentRequest = 0;
    uint8_t mIsDeclickDataValid = 0;
    uint8_t mNumDeclickSamples = 0;
    uint8_t mNextFeedSlotToFill = 0;
    uint8_t mNextFeedSlotToFree = 0;
    uint8_t mNextFeedSlotToClean = 0;
    bool mStopping = false;
};

}}}  // namespace qv::audio::core
