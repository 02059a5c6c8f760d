// The generic player: creation with its timer-side block, the events of
// the game thread and their commands on the audio thread, and the removal
// of requests.
#include "audio/plugins/GenericPlayer.h"

#include <cstring>
#include <new>

#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "platform/stream/StreamHeads.h"

namespace qv { namespace audio { namespace core {

namespace {
// Queues files or memory data for playing and keeps the requests in order. The game thread's
// events post commands, which the handlers carry out later on the audio thread; two query events
// are answered at once from the player's state. Each request has an internal half behind the
// player and an external half, with its format reader and parser contexts, in one separately
// allocated block. Both halves share one index, which moves round through NextRequest.
// RemoveRequest is where a request gives back what it holds, whether by a stop, a lost stream or
// the player's release.
constexpr uint32_t AlignUp(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

// Always between 1 and 255, so it fits the byte counters: 3.7 gives 3 and 300 gives 255. GetSize
// and CreateInstance both use it, so the memory asked for matches the requests set up.
uint8_t GenericPlayerMaxRequests(const Param* constructorParams)
{
    if (!constructorParams) return 1;
    const float v = constructorParams[GenericPlayer::CONSTRUCTORPARAM_MAXREQUESTS].mSafeFloat.value;
    if (!(v >= 1.0f)) return 1;  // also refuses NaN
    return v >= 256.0f ? uint8_t(255) : uint8_t(v);
}

// One float per channel for the declick values follows the player, then the requests on an 8-byte
// boundary.
uint32_t RequestsOffset(uint32_t maxChannels) { return AlignUp(sizeof(GenericPlayer) + maxChannels * sizeof(float), 8); }

// The layout of the timer-side block for `requests` requests.
struct ExternalLayout {
    uint32_t feedDesc, request, reader, context, total, contextSize;
    // Each part starts where the one before ends, rounded up to its alignment. A request has two
    // parser contexts, one for chunks and one for data: a context size of 10 is rounded to 12, so
    // two requests take 2 * 2 * 12 = 48 bytes.
    ExternalLayout(uint32_t requests, uint32_t parserContextSize)
    {
        contextSize = AlignUp(parserContextSize, 4);
        feedDesc = AlignUp(sizeof(GenericPlayer::ExternalImplemention), 8);
        request = AlignUp(feedDesc + GenericPlayer::kFeedSlots * sizeof(GenericPlayer::DecoderFeedDescExternal), 8);
        reader = AlignUp(request + requests * sizeof(GenericPlayer::RequestExternal), 8);
        context = AlignUp(reader + requests * sizeof(FormatReader), 4);
        total = context + requests * 2 * contextSize;
    }
};
}  // namespace

PlugInDescRunTime* GenericPlayer::GetPlugInDescRunTime() { return BindPlugInDescRunTime<GenericPlayer>(); }

// Depends on mMaxChannels, which must be set before the first call and not change afterwards, or
// the requests would appear at another address.
GenericPlayer::RequestInternal* GenericPlayer::Requests() const
{
    return reinterpret_cast<RequestInternal*>(reinterpret_cast<uintptr_t>(this) + RequestsOffset(mMaxChannels));
}

uint32_t GenericPlayer::GetSize(const PlugInConfig1* config)
{
    return RequestsOffset(config->outputChannels) +
           GenericPlayerMaxRequests(config->pConstructorParams) * uint32_t(sizeof(RequestInternal));
}

// Returns 0 when the registry, the block or the timer cannot be had. The timer is added after both
// halves of the requests are set up, because its callback is given this player.
int GenericPlayer::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    GenericPlayer* p = PlugIn::Initialize<GenericPlayer>(memory, 0);
    p->mpAttribute = p->mAttribute;
    PlugIn::DefaultAttributes(p->mpPlugInDescRunTime, p->mAttribute);
    System* system = p->mpSystemUseGetSystemAccessor;
    p->mpFormatRegistry = GenericFormatRegistry::GetInstance(system);
    if (!p->mpFormatRegistry) return 0;
    // Formats registered from now on would not fit the parser contexts sized here.
    p->mpFormatRegistry->mInUseFlag = 1;
    p->mMaxRequests = GenericPlayerMaxRequests(constructorParams);
    p->mMaxChannels = p->mOutputChannels;

    const ExternalLayout layout(p->mMaxRequests, p->mpFormatRegistry->mMaxParserContextSize);
    auto* block = static_cast<uint8_t*>(system->New2Alloc("GenericPlayer ExternalImplemention", layout.total, 8, nullptr, 0));
    if (!block) return 0;
    // The feed descriptors and external requests are not constructed one by one; these zero bytes
    // are their starting state.
    std::memset(block, 0, layout.total);
    ExternalImplemention* e = new (block) ExternalImplemention{};
    p->mpExternal = e;
    e->mpDecoderFeedDesc = reinterpret_cast<DecoderFeedDescExternal*>(block + layout.feedDesc);
    e->mpRequest = reinterpret_cast<RequestExternal*>(block + layout.request);
    e->mpFormatReader = reinterpret_cast<FormatReader*>(block + layout.reader);
    e->mpParserContext = block + layout.context;
    for (uint32_t r = 0; r < p->mMaxRequests; ++r) {
        FormatReader* reader = new (&e->mpFormatReader[r]) FormatReader();
        uint8_t* context = e->mpParserContext + r * 2 * layout.contextSize;
        // The chunk context comes first and the data context right after it. The reader clears
        // both.
        reader->Initialize(p->mpFormatRegistry, context, context + layout.contextSize, layout.contextSize);
    }
    e->mRequestHandle = 0.0f;
    e->mNumAvailableRequests = p->mMaxRequests;
    p->mCurrentRequestSampleRate = p->mPreviousSampleRate = system->mSampleRate;
    RequestInternal* requests = p->Requests();
    for (uint32_t r = 0; r < p->mMaxRequests; ++r) {
        requests[r] = {};
        requests[r].decoderModuleHandle = kNoDecoder;
    }
    if (system->mTimerManager.AddTimer(&e->mTimerHandle, &QvacTimerClient, p, "GenericPlayer", TIMERSTAGE_BEFOREMIXER,
                                       TIMERVISIBILITY_HIDDEN) != 0)
        return 0;
    // Set only after success, so ReleaseEvent removes only a timer that was really added.
    e->mTimerAdded = 1;
    p->SetPauseTimerHandle(&e->mTimerHandle);
    for (uint32_t c = 0; c < p->mMaxChannels; ++c) p->DeclickValues()[c] = 0.0f;
    return 1;
}

// Does nothing without a block, and a second call finds the pointer already null.
void GenericPlayer::ReleaseEvent()
{
    ExternalImplemention* e = mpExternal;
    if (!e) return;
    // Comes first, because giving back streams and chunks still needs the readers and external
    // requests in the block.
    RemoveAllRequests();
    System* system = mpSystemUseGetSystemAccessor;
    if (e->mTimerAdded) {
        SetPauseTimerHandle(nullptr);
        system->RemoveTimer(&e->mTimerHandle);
        e->mTimerAdded = 0;
    }
    // The readers were made by placement new, so they are destroyed by hand. One free then returns
    // the whole block, since e lies at its start.
    for (uint32_t r = 0; r < mMaxRequests; ++r) e->mpFormatReader[r].~FormatReader();
    e->~ExternalImplemention();
    system->New2Free(e, nullptr);
    mpExternal = nullptr;
}

void GenericPlayer::EventEvent(int32_t event, Param* params)
{
    System* system = mpSystemUseGetSystemAccessor;
    ExternalImplemention* e = mpExternal;
    switch (event) {
    case EVENT_PLAY: {
        // The caller gets a new handle even when no request is free and nothing is queued. Handles
        // run from 1 up to the maximum and start at 1 again, so 0 is never given out.
        e->mRequestHandle += 1.0f;
        if (e->mRequestHandle > kMaxRequestHandle) e->mRequestHandle = 1.0f;
        params[PLAYPARAM_REQUESTHANDLE].SetFloat(e->mRequestHandle);
        if (e->mNumAvailableRequests == 0) break;
        // Claimed here and not in PlayHandler, so several plays posted before the audio thread
        // runs cannot take more requests than there are. RemoveRequest gives the claim back.
        --e->mNumAvailableRequests;
        ++e->mNumUnexecutedPlayHandlers;
        const char* name = params[PLAYPARAM_STREAMFILEPATH].mSafePString.value;
        const size_t nameLength = name ? std::strlen(name) : 0;
        // The command ends with the path itself and is only as long as needed. If name began at
        // byte 44, a path of 5 characters would need 44 + 5 + 1 = 50 bytes, rounded up to 52.
        const uint32_t size = AlignUp(uint32_t(offsetof(PlayCommand, name) + nameLength + 1), 4);
        auto* c = static_cast<PlayCommand*>(system->GetCommandSlot(size));
        c->head = {&PlayHandler, this};
        c->startTime = params[PLAYPARAM_STARTTIME].mDouble;
        c->streamFileOffset = 0.0;
        c->pRamData = params[PLAYPARAM_RAMDATA].mSafePointer.value;
        c->requestHandle = e->mRequestHandle;
        c->streamPoolGuid = params[PLAYPARAM_STREAMPOOLGUID].mSafeGuid.value;
        const double assetSize = params[PLAYPARAM_ASSETSIZE].mDouble;
        // Converting a double outside the uint32_t range is undefined, so negative values, NaN and
        // values from 2^32 up become 0.
        c->assetSize = assetSize >= 0.0 && assetSize < 4294967296.0 ? uint32_t(assetSize) : 0u;
        c->sizeOfCommand = uint16_t(size);
        const double expel = params[PLAYPARAM_EXPELMODE].mDouble;
        // Anything other than exactly DIE counts as LIVE.
        c->expelMode = expel == double(EXPELMODE_DIE) ? uint8_t(EXPELMODE_DIE) : uint8_t(EXPELMODE_LIVE);
        c->pad = 0;
        if (nameLength) std::memcpy(c->name, name, nameLength);
        c->name[nameLength] = 0;
        break;
    }
    case EVENT_STOP: {
        auto* c = static_cast<Command*>(system->GetCommandSlot(sizeof(Command)));
        *c = {&StopHandler, this};
        break;
    }
    // Handles grow with each play, so a lower one than the current has had its turn. With 5
    // current, 3 is done and 6 is not; 5 itself is done once its sample length reads 0.
    case EVENT_ISREQUESTDONE: {
        const float handle = params[ISREQUESTDONEPARAM_REQUESTHANDLE].mSafeFloat.value;
        const float current = mAttribute[ATTRIBUTE_GETCURRENTREQUEST].mSafeFloat.value;
        const bool done =
            handle < current || (handle == current && mAttribute[ATTRIBUTE_GETSAMPLELENGTH].mDouble == 0.0);
        params[ISREQUESTDONEPARAM_ISREQUESTDONE].SetFloat(float(done ? BOOLEAN_TRUE : BOOLEAN_FALSE));
        break;
    }
    case EVENT_GETREQUESTBUFFERED: {
        // Asks the event above through a small parameter array of its own. A finished request
        // reports 0 bytes and fully buffered without a search.
        Param isDone[2] = {params[GETREQUESTBUFFEREDPARAM_REQUESTHANDLE], {}};
        EventEvent(EVENT_ISREQUESTDONE, isDone);
        float bytes = 0.0f;
        bool full = isDone[ISREQUESTDONEPARAM_ISREQUESTDONE].mSafeFloat.value == float(BOOLEAN_TRUE);
        if (!full) {
            const float handle = params[GETREQUESTBUFFEREDPARAM_REQUESTHANDLE].mSafeFloat.value;
            const RequestInternal* requests = Requests();
            for (uint32_t r = 0; r < mMaxRequests; ++r) {
                // A request that is not yet decodable is passed over and so reports 0 bytes and
                // not full.
                if (requests[r].requestHandle != handle || !IsDecodable(requests[r].state)) continue;
                const RequestExternal& x = e->mpRequest[r];
                int32_t gettable = 0;
                // Stands for memory data, which has no stream to wait for. With a stream, it is
                // full once the request is completed or cancelled, or the stream is idle or
                // stopped.
                full = true;
                if (x.pQvCoreStream) {
                    const int requestState = x.pQvCoreStream->GetRequestState(x.streamerRequestId);
                    const int streamState = x.pQvCoreStream->GetState();
                    gettable = x.pQvCoreStream->Gettable(x.streamerRequestId);
                    full = requestState == STREAMREQUEST_COMPLETED || requestState == STREAMREQUEST_CANCELLED ||
                           streamState == StreamSupport::kStreamIdle || streamState == StreamSupport::kStreamStopped;
                }
                // Bytes already handed to feed slots have left the stream's count but are still
                // held, so they are added.
                bytes = float(gettable + x.numBytesFed);
                break;
            }
        }
        params[GETREQUESTBUFFEREDPARAM_STREAMBYTESBUFFERED].SetFloat(bytes);
        params[GETREQUESTBUFFEREDPARAM_ISFULLYBUFFERED].SetFloat(float(full ? BOOLEAN_TRUE : BOOLEAN_FALSE));
        break;
    }
    case EVENT_MODIFYSTARTTIME: {
        auto* c = static_cast<ModifyStartTimeCommand*>(system->GetCommandSlot(sizeof(ModifyStartTimeCommand)));
        *c = {{&ModifyStartTimeHandler, this},
              params[MODIFYSTARTTIMEPARAM_STARTTIME].mDouble,
              params[MODIFYSTARTTIMEPARAM_REQUESTHANDLE].mSafeFloat.value};
        break;
    }
    default: break;
    }
}

// Fills the next request in turn and, for a file, queues it on a stream. It returns the length
// stored by the play event, since the command's size varies with its path.
uint32_t GenericPlayer::PlayHandler(Command* command)
{
    auto* c = reinterpret_cast<PlayCommand*>(command);
    auto* p = static_cast<GenericPlayer*>(command->pObject);
    ExternalImplemention* e = p->mpExternal;
    --e->mNumUnexecutedPlayHandlers;
    ++e->mNumUnexhaustedRequests;
    // Requests are taken in order round the ring. The play event has already made sure that one is
    // free.
    const uint8_t index = e->mNextFreeRequest;
    e->mNextFreeRequest = p->NextRequest(index);

    RequestInternal& r = p->Requests()[index];
    r = {};
    r.startTime = c->startTime;
    r.requestHandle = c->requestHandle;
    // The length is unknown until the file's header has been read; 0 would mean an empty request.
    r.numSamples = -1;
    r.loopStart = -1;
    r.decoderModuleHandle = kNoDecoder;
    r.state = REQUESTSTATE_QUEUED;

    RequestExternal& x = e->mpRequest[index];
    x = {};
    x.streamFileOffset = c->streamFileOffset;
    x.durationEstimate = kUnknownDuration;
    x.pRamData = static_cast<const uint8_t*>(c->pRamData);
    x.assetSize = c->assetSize;
    x.expelMode = c->expelMode;
    FormatReader& reader = e->mpFormatReader[index];
    // The reader still holds the format of the request that used this index before. It must be
    // clean before QueueFile, which hands it to the stream as parse context.
    reader.Reset();

    if (!x.pRamData) {
        // The name is a disc name: the disc layer finds it only inside the disc folder.
        bool queued = false;
        StreamPool* pool = c->name[0] ? StreamPool::GetInstance(c->streamPoolGuid) : nullptr;
        if (pool) {
            // The stream is asked for at the voice's priority, or at 0 when the player has no
            // voice.
            const float priority = p->mpVoice ? p->mpVoice->mPriority : 0.0f;
            x.streamHandle = pool->AcquireStream(priority, &StreamLost, p);
            if (x.streamHandle) {
                x.pStreamPool = pool;
                x.pQvCoreStream = x.streamHandle->pQvCoreStream;
                reader.mpQvCoreStream = x.pQvCoreStream;
                x.streamerRequestId = x.pQvCoreStream->QueueFile(
                    c->name, int64_t(x.streamFileOffset) + x.seekChunkOffset, &FormatReader::StreamParse, &reader);
                // An id of 0 means the file was not queued.
                queued = x.streamerRequestId != 0;
            }
        }
        if (!queued) {
            // A stream can have been acquired although queueing failed, so it goes back to the
            // pool here. A stream handle implies that pool is not null.
            if (x.streamHandle) pool->ReleaseStream(x.streamHandle);
            x.streamHandle = nullptr;
            x.pStreamPool = nullptr;
            x.pQvCoreStream = nullptr;
            reader.mpQvCoreStream = nullptr;
            // Turns the unknown length into a known length of 0: there will be no samples. The
            // request still keeps its place in the ring.
            r.numSamples = 0;
        }
    }
    return c->sizeOfCommand;
}

uint32_t GenericPlayer::StopHandler(Command* command)
{
    static_cast<GenericPlayer*>(command->pObject)->RemoveAllRequests();
    return sizeof(Command);
}

// Looks for the active request with the handle and does nothing if there is none. The new time is
// used as given, even if it is already past.
uint32_t GenericPlayer::ModifyStartTimeHandler(Command* command)
{
    auto* c = reinterpret_cast<ModifyStartTimeCommand*>(command);
    auto* p = static_cast<GenericPlayer*>(command->pObject);
    const double now = p->mpSystemUseGetSystemAccessor->mSystemTime;
    RequestInternal* requests = p->Requests();
    for (uint32_t r = 0; r < p->mMaxRequests; ++r) {
        if (!IsActive(requests[r].state) || requests[r].requestHandle != c->requestHandle) continue;
        // A request already started keeps its time.
        if (requests[r].startTime > now) requests[r].startTime = c->startTime;
        break;
    }
    return sizeof(ModifyStartTimeCommand);
}

// The pool's callback for a stream taken away, with the player that was passed to AcquireStream.
// Losing one stream drops the whole queue, not just its own request.
void GenericPlayer::StreamLost(void* instance) { static_cast<GenericPlayer*>(instance)->RemoveAllRequests(); }

// Gives back the decoder, feed slots, stream and loop file name, then marks the request free.
// Pointers are nulled as they are released, so none is released twice.
void GenericPlayer::RemoveRequest(uint8_t index)
{
    ExternalImplemention* e = mpExternal;
    RequestInternal& r = Requests()[index];
    RequestExternal& x = e->mpRequest[index];
    // Released before the chunks below, which hold the encoded data fed to it.
    if (r.pDecoder) r.pDecoder->Release();
    r.pDecoder = nullptr;
    r.decoderModuleHandle = kNoDecoder;
    for (uint8_t s = 0; s < kFeedSlots; ++s) {
        if (mDecoderFeed.feedState[s] == FEEDSTATE_EMPTY || mDecoderFeed.requestIndex[s] != index) continue;
        mDecoderFeed.feedState[s] = FEEDSTATE_EMPTY;
        // A reference to the slot's pointer, so that nulling it at the end of the loop empties the
        // slot itself.
        qv::core::filesys::Stream::ChunkInfo*& chunk = e->mpDecoderFeedDesc[s].pChunkInfo;
        if (chunk) {
            // The size is read while the chunk is still held; after ReleaseChunk it belongs to the
            // stream again.
            x.numBytesFed -= int32_t(chunk->size);
            // A stream being given back drops its chunks with it.
            if (!mStopping && x.pQvCoreStream) x.pQvCoreStream->ReleaseChunk(chunk);
        }
        chunk = nullptr;
    }
    if (x.streamHandle) x.pStreamPool->ReleaseStream(x.streamHandle);
    x.streamHandle = nullptr;
    x.pStreamPool = nullptr;
    x.pQvCoreStream = nullptr;
    e->mpFormatReader[index].mpQvCoreStream = nullptr;
    if (x.pStreamLoopFileName) mpSystemUseGetSystemAccessor->New2Free(x.pStreamLoopFileName, nullptr);
    x.pStreamLoopFileName = nullptr;
    r.state = REQUESTSTATE_FREE;
    ++e->mNumAvailableRequests;
    // Follows the mode given with the play. The voice is asked to go only when this request
    // leaves, and a player without a voice skips it.
    if (x.expelMode == EXPELMODE_DIE && mpVoice) mpVoice->ExpelAfterDecay();
}

// Empties the queue and starts the ring again at index 0. It leaves the count of available
// requests to RemoveRequest, because plays posted but not yet run still hold claims: with 4
// requests, 2 loaded and 1 posted, the count goes from 1 to 3, not 4.
void GenericPlayer::RemoveAllRequests()
{
    ExternalImplemention* e = mpExternal;
    // Tells RemoveRequest to skip the single chunk releases, as the streams go back as a whole. It
    // must be off again afterwards, or later removals would keep their chunks.
    mStopping = true;
    for (uint8_t r = 0; r < mMaxRequests; ++r)
        if (Requests()[r].state != REQUESTSTATE_FREE) RemoveRequest(r);
    mStopping = false;
    mCurrentRequest = 0;
    // With no request loaded, the indices must return to the same place, or filling, feeding and
    // freeing would no longer meet at the same request.
    e->mFeedingRequest = e->mNextFreeRequest = e->mNextRequestToFree = e->mNumUnexhaustedRequests = 0;
    mCurrentRequestSamplesPlayed = 0;
    mCurrentRequestNumSamples = 0;
    mNextFeedSlotToFill = mNextFeedSlotToFree = mNextFeedSlotToClean = 0;
    mNumDeclickSamples = kDeclickSamples;
}

// Ends the current request and steps to the next, returning whether that one can be decoded yet.
// The old request is only marked complete; its stream and chunks stay until RemoveRequest.
bool GenericPlayer::AdvanceCurrentRequest()
{
    RequestInternal* requests = Requests();
    requests[mCurrentRequest].state = REQUESTSTATE_COMPLETE;
    mCurrentRequestSamplesPlayed = 0;
    mCurrentRequestNumSamples = 0;
    mCurrentRequest = NextRequest(mCurrentRequest);
    const RequestInternal& next = requests[mCurrentRequest];
    const bool decodable = IsDecodable(next.state);
    // If the next request is not ready, the handle and sample rate stay those of the request just
    // ended, while both sample counts remain 0.
    if (decodable) {
        mCurrentRequestHandle = next.requestHandle;
        mCurrentRequestSampleRate = next.sampleRate;
        mCurrentRequestNumSamples = next.numSamples;
    }
    // Successive requests join without a fade.
    mIsDeclickDataValid = 0;
    return decodable;
}

}}}  // namespace qv::audio::core
