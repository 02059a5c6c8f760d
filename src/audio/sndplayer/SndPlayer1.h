// The main sample player: plays sample files from RAM, from a disc stream
// or both (the start in RAM, the rest streamed), queues requests and
// stitches them without a gap, loops, starts at an exact time, seeks with a
// seek table and decodes any registered codec. The timer side makes the
// decoders and feeds them chunk by chunk through a ring of 20 feed slots;
// the block side pulls decoded samples. A stop fades each channel out.
#pragma once

#include "audio/codec/Decoder.h"
#include "audio/core/Mixer.h"
#include "audio/core/Timer.h"
#include "audio/plugins/PlugInCatalogue.h"
#include "audio/sndplayer/SndPlayerFile.h"
#include "audio/stream/StreamPool.h"

namespace qv { namespace audio { namespace core {

class SndPlayer1 : public PlugIn, public SndPlayer1Catalogue {
public:
    static constexpr uint32_t kFeedSlots = 20;
    static constexpr uint8_t kNoDecoder = 255;
    static constexpr uint8_t kDeclickSamples = 16;
    static constexpr float kMaxRequestHandle = 4194304.0f;
    static constexpr int32_t kMaxSamplesPerTick = 8192;
    static constexpr int32_t kSkipPiece = 256;

    enum RequestState : uint8_t {
        REQUESTSTATE_FREE = 0,
        REQUESTSTATE_QUEUED = 1,
        REQUESTSTATE_STARTED = 2,
        REQUESTSTATE_FED = 3,
        REQUESTSTATE_FINISHED = 4,
    };
    enum FeedState : uint8_t { FEEDSTATE_FREE = 0, FEEDSTATE_FED = 1, FEEDSTATE_CONSUMED = 2 };

    struct FileInfo {
        uint8_t numChannels;
        int32_t sampleRate;
        int32_t numSamples;
        SndPlayerCodec codec;
    };

    struct RequestInternal {
        double startTime;
        Decoder* pDecoder;
        float requestHandle;
        float sampleRate;
        int32_t numSamples;
        int32_t loopStart;  // -1: no loop
        int32_t playerSkip;
        int32_t decoderSkip;
        int32_t streamSkip;
        uint8_t decoderModuleHandle;
        uint16_t decoderInstanceSize;
        uint8_t state;
        uint8_t numChannels;
    };

    struct RequestExternal {
        double streamFileOffset;
        const uint8_t* pRamSampleData;  // the data after the header
        uint32_t loopStartStreamOffset;
        int32_t numSamplesInRam;
        int32_t numSamplesFed;
        int32_t numBytesFed;
        const uint8_t* pNextChunk;
        const uint8_t* pLoopStartChunk;
        const uint8_t* pSeekData;
        int32_t playerSkip;
        int32_t seekChunkOffset;
        uint8_t seekDataVersion;
        uint8_t codec;
        uint8_t playType;
        uint8_t feedSlotLatest;
        uint8_t expelMode;
        uint8_t formatVersion;
        uint8_t isSeekChunkNewFeed;
        uint8_t isFirstChunk;
        uint8_t areReadsDeferred;  // queued when the request starts
        char* pStreamPath;  // kept for the loop's further reads
        StreamPool* pStreamPool;
        StreamDesc* streamHandle;
        qv::core::filesys::Stream* pQvCoreStream;
        int32_t streamerRequestId;
    };

    struct SndPlayer1FeedDesc {
        qv::core::filesys::Stream::ChunkInfo* pChunk;  // null for RAM data
        int32_t samplesPlayed;
        int32_t numSamples;
        uint8_t decoderRequestHandle;
        uint8_t state;
        uint8_t request;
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
    static void GetFileInfo(const void* header, FileInfo* out);
    static void StreamLostCallback(void* instance);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override;
    uint32_t GetPpuTicksEvent() const override { return mTimerHandle.mCpuTicks; }

    RequestInternal* Requests() const
    {
        return reinterpret_cast<RequestInternal*>(reinterpret_cast<uintptr_t>(this) + mRequestInternalOffset);
    }
    float* DeclickValues() const
    {
        return reinterpret_cast<float*>(reinterpret_cast<uintptr_t>(this) + mDeclickBufferOffset);
    }
    bool IsActive(const RequestInternal& r) const
    {
        return r.state >= REQUESTSTATE_QUEUED && r.state <= REQUESTSTATE_FED;
    }
    uint8_t NextRequest(uint8_t i) const { return uint8_t(i + 1 == mMaxRequests ? 0 : i + 1); }

    // Timer side.
    bool StartRequest(uint8_t index);
    // Feeds one chunk of the request; false when none can be fed now.
    bool SubmitChunk(uint8_t index);
    void HandleSampleEnd(uint8_t index);
    void HandleLoopStart(uint8_t index);
    void CleanFeedSlots();
    void UpdateAttributes();
    // Whether the request's next chunk comes from its RAM part.
    bool FeedsFromRam(const RequestInternal& r, const RequestExternal& x) const;
    // The stream's next chunk for the request, or null while none has come.
    qv::core::filesys::Stream::ChunkInfo* StreamNextChunk(RequestExternal& x);
    // Queues the request's reads: its stream part and two passes of a streamed loop.
    bool QueueRequestReads(uint8_t index);
    // Whether a request ahead in the queue may read its loop again.
    bool IsBehindStreamedLoop(uint8_t index) const;
    // Queues a read of the stream part from `offset` bytes on; false when refused.
    bool QueueStreamRead(RequestExternal& x, double offset);
    // Takes the header from a stream's 'H' chunk; false while it has not come.
    bool TakeStreamHeader(uint8_t index);
    void ReleaseStream(RequestExternal& x);
    // Ends a request that cannot play: nothing of it is heard.
    void DropRequest(uint8_t index, const char* why);
    void RemoveRequest(uint8_t index);
    void Stop();
    // Block side: -1 when the start is a block or more away, else the
    // samples of silence still due (0 once the start has come).
    int32_t WaitForStartTime(RequestInternal& r, Mixer* mixer);
    void FinishCurrentRequest();

    Param mAttribute[NUM_ATTRIBUTES];
    TimerHandle mTimerHandle;
    RequestExternal* mpRequestExternal = nullptr;
    SndPlayer1FeedDesc mFeedDesc[kFeedSlots] = {};
    Decoder* mpLoadedDecoder = nullptr;
    float mCurrentRequestHandle = 0.0f;
    float mCurrentRequestSampleRate = 0.0f;
    int32_t mCurrentRequestSamplesPlayed = 0;
    int32_t mCurrentRequestNumSamples = 0;
    // Written by the event side, read by the audio side (with the count below).
    float* mpRequestHandle = nullptr;
    int32_t* mpNumUnexecutedPlayHandlers = nullptr;
    float mLastRequestHandleProcessed = 0.0f;
    float mLastRequestHandleSuccessfullyProcessed = 0.0f;
    float mPreviousSampleRate = 0.0f;
    uint16_t mSamplesRequested = 0;
    uint16_t mDeclickBufferOffset = 0;
    uint32_t mRequestInternalOffset = 0;
    uint8_t mMaxChannels = 0;
    uint8_t mPreviousNumChannels = 0;
    uint8_t mNextFreeRequest = 0;
    uint8_t mNextRequestToFree = 0;
    uint8_t mCurrentRequest = 0;
    uint8_t mMaxRequests = 1;
    uint8_t mIsDeclickDataValid = 0;
    uint8_t mNumDeclickSamples = 0;
    uint8_t mNextFeedSlotToFill = 0;
    uint8_t mNextFeedSlotToFree = 0;
    uint8_t mNextFeedSlotToClean = 0;
    uint8_t mTimerAdded = 0;
    uint8_t mStopping = 0;
};

}}}  // namespace qv::audio::core
