// The sample player's events, creation, play and stop commands, and the
// queries answered on the caller's thread.
#include "audio/sndplayer/SndPlayer1.h"

#include <cstring>

#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/stream/SeekTableParser.h"
#include "host/os/OSReport.h"

namespace qv { namespace audio { namespace core {

namespace {
// The divide and multiply drop the remainder, so 13 gives 20 / 8 * 8 = 16, while a multiple of 8
// such as 16 stays as it is.
constexpr uint32_t SndPlayerAlign8(uint32_t v) { return (v + 7u) / 8u * 8u; }

// Request indices are 8 bits wide, so the length is held to 1..255 and the fraction is dropped:
// 3.7 gives 3. The negated test also sends a NaN to 1, which keeps it away from the cast.
uint8_t SndPlayerQueueLength(const Param* constructorParams)
{
    if (!constructorParams) return 1;
    const float v = constructorParams[SndPlayer1::CONSTRUCTORPARAM_MAXREQUESTS].mSafeFloat.value;
    if (!(v >= 1.0f)) return 1;
    return v >= 255.0f ? uint8_t(255) : uint8_t(v);
}

// The request records sit behind the object and its one declick float per channel, in the same
// memory. They hold doubles and pointers, hence the rounding to 8.
uint32_t SndPlayerRequestsOffset(uint32_t channels) { return SndPlayerAlign8(sizeof(SndPlayer1) + channels * sizeof(float)); }

// The play command; the stream path's copy follows it.
struct SndPlayPlayCommand {
    // The head comes first so that a handler given a Command pointer can cast it back to the whole
    // command.
    Command head;
    double startTime;
    double streamFileOffset;
    double seekTime;
    const void* pRamData;
    const void* pSeekTable;
    float requestHandle;
    uint32_t streamPoolGuid;
    int32_t expelMode;
    // The padded length of the path, which PlayHandler adds to the struct's size to return the
    // same total that EventEvent reserved.
    uint32_t pathBytes;
};
struct SndPlayStartTimeCommand {
    Command head;
    double startTime;
    float requestHandle;
    uint32_t pad;
};
}  // namespace

PlugInDescRunTime* SndPlayer1::GetPlugInDescRunTime() { return BindPlugInDescRunTime<SndPlayer1>(); }

// CreateInstance lays out the memory with the same two helpers. A change to the layout belongs in
// them, or the records would run past the size reported here.
uint32_t SndPlayer1::GetSize(const PlugInConfig1* config)
{
    return SndPlayerRequestsOffset(config->outputChannels) +
           SndPlayerQueueLength(config->pConstructorParams) * uint32_t(sizeof(RequestInternal));
}

void SndPlayer1::GetFileInfo(const void* header, FileInfo* out)
{
    SndPlayerHeader h;
    UnpackHeader(header, &h);
    out->numChannels = h.numChannels;
    out->sampleRate = h.sampleRate;
    out->numSamples = h.numSamples;
    out->codec = SndPlayerCodec(h.codec);
}

// Returns 1 on success and 0 when the allocation or the timer is refused. ReleaseEvent tests the
// block pointer and the timer flag separately, so it can tell how far creation came.
int SndPlayer1::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    SndPlayer1* p = PlugIn::Initialize<SndPlayer1>(memory, 0);
    p->mpAttribute = p->mAttribute;
    PlugIn::DefaultAttributes(p->mpPlugInDescRunTime, p->mAttribute);
    p->mMaxRequests = SndPlayerQueueLength(constructorParams);
    p->mMaxChannels = p->mOutputChannels;
    p->mDeclickBufferOffset = uint16_t(SndPlayerAlign8(sizeof(SndPlayer1)));
    p->mRequestInternalOffset = SndPlayerRequestsOffset(p->mOutputChannels);
    System* system = p->mpSystemUseGetSystemAccessor;
    // The timer-side records, then the last issued handle and the count of
    // play events not yet handled, shared with the event side.
    const uint32_t bytes = p->mMaxRequests * uint32_t(sizeof(RequestExternal)) + 8;
    auto* block = static_cast<uint8_t*>(system->New2Alloc("SndPlayer1 external buffer", bytes, 8, nullptr, 0));
    if (!block) return 0;
    // Zeroed counters mean that no play is pending and that the first handle issued is 1.
    std::memset(block, 0, bytes);
    p->mpRequestExternal = reinterpret_cast<RequestExternal*>(block);
    p->mpRequestHandle = reinterpret_cast<float*>(block + p->mMaxRequests * sizeof(RequestExternal));
    p->mpNumUnexecutedPlayHandlers = reinterpret_cast<int32_t*>(p->mpRequestHandle + 1);
    // These records lie past the end of the object, so they are set up here; zero is
    // REQUESTSTATE_FREE. The decoder handle needs its own value because StartRequest stores 0 for
    // a decoder that exists.
    for (uint32_t i = 0; i < p->mMaxRequests; ++i) {
        p->Requests()[i] = {};
        p->Requests()[i].decoderModuleHandle = kNoDecoder;
    }
    p->mCurrentRequestSampleRate = p->mPreviousSampleRate = system->mSampleRate;
    if (system->mTimerManager.AddTimer(&p->mTimerHandle, &QvacTimerClient, p, "SndPlayer", TIMERSTAGE_BEFOREMIXER,
                                       TIMERVISIBILITY_HIDDEN) != 0)
        return 0;
    p->mTimerAdded = 1;
    p->SetPauseTimerHandle(&p->mTimerHandle);
    for (uint32_t c = 0; c < p->mMaxChannels; ++c) p->DeclickValues()[c] = 0.0f;
    return 1;
}

// The order matters: Stop still needs the timer-side records to give back streams and paths, and
// the timer has to be gone before the block is freed because its callback reads those records.
void SndPlayer1::ReleaseEvent()
{
    System* system = mpSystemUseGetSystemAccessor;
    if (mpRequestExternal) Stop();
    if (mTimerAdded) {
        SetPauseTimerHandle(nullptr);
        system->RemoveTimer(&mTimerHandle);
        mTimerAdded = 0;
    }
    if (mpRequestExternal) system->New2Free(mpRequestExternal, nullptr);
    mpRequestExternal = nullptr;
}

// Play, stop and start-time changes are written as commands and carried out later by their
// handlers. The two queries read the player's state at once and write the answer back into params.
void SndPlayer1::EventEvent(int32_t event, Param* params)
{
    System* system = mpSystemUseGetSystemAccessor;
    switch (event) {
    case EVENT_PLAY1: {
        // Handles are whole numbers that a float holds exactly in this range. After 4194304 the
        // next sum exceeds the limit and the count goes on from 1, so 0 never names a request.
        float handle = *mpRequestHandle + 1.0f;
        if (handle > kMaxRequestHandle) handle = 1.0f;
        *mpRequestHandle = handle;
        // PlayHandler takes this back. While it is above zero, UpdateAttributes does not report
        // the last issued handle as current, since that play has not been handled yet.
        ++*mpNumUnexecutedPlayHandlers;
        params[PLAY1PARAM_REQUESTHANDLE].SetFloat(handle);
        const char* path = params[PLAY1PARAM_STREAMFILEPATH].mSafePString.value;
        // A null path counts as empty and still takes 8 bytes. An 8-character path needs 9 with
        // its terminator and is padded to 16.
        const uint32_t pathBytes = SndPlayerAlign8(uint32_t(path ? std::strlen(path) : 0) + 1);
        // The path is copied behind the struct, so the caller's string may go after this call. The
        // RAM data and the seek table travel as bare pointers, and the RAM data must stay in place
        // for as long as the request plays.
        auto* c = static_cast<SndPlayPlayCommand*>(system->GetCommandSlot(sizeof(SndPlayPlayCommand) + pathBytes));
        *c = {{&PlayHandler, this},
              params[PLAY1PARAM_STARTTIME].mDouble,
              params[PLAY1PARAM_STREAMFILEOFFSET].mDouble,
              params[PLAY1PARAM_SEEKTIME].mDouble,
              params[PLAY1PARAM_RAMDATA].mSafePointer.value,
              params[PLAY1PARAM_SEEKTABLE].mSafePointer.value,
              handle,
              params[PLAY1PARAM_STREAMPOOLGUID].mSafeGuid.value,
              int32_t(params[PLAY1PARAM_EXPELMODE].mSafeFloat.value),
              pathBytes};
        char* copy = reinterpret_cast<char*>(c + 1);
        // The zero fill supplies the terminator as well as the padding, as the copy below leaves
        // the terminator out.
        std::memset(copy, 0, pathBytes);
        if (path) std::memcpy(copy, path, std::strlen(path));
        break;
    }
    case EVENT_STOP: {
        auto* c = static_cast<Command*>(system->GetCommandSlot(sizeof(Command)));
        *c = {&StopHandler, this};
        break;
    }
    case EVENT_MODIFYSTARTTIME: {
        auto* c = static_cast<SndPlayStartTimeCommand*>(system->GetCommandSlot(sizeof(SndPlayStartTimeCommand)));
        *c = {{&ModifyStartTimeHandler, this},
              params[MODIFYSTARTTIMEPARAM_STARTTIME].mDouble,
              params[MODIFYSTARTTIMEPARAM_REQUESTHANDLE].mSafeFloat.value,
              0};
        break;
    }
    case EVENT_ISREQUESTDONE: {
        const float h = params[ISREQUESTDONEPARAM_REQUESTHANDLE].mSafeFloat.value;
        // UpdateAttributes sets the length to zero when the current request is not active or has
        // no samples.
        const bool idle = mAttribute[ATTRIBUTE_GETSAMPLELENGTH].mDouble == 0.0;
        // A play that was handled but refused moves the first mark and not the second. If 4 was
        // accepted and 5 refused, the marks are 5 and 4, so 5 counts as failed.
        const bool failed = h <= mLastRequestHandleProcessed && h > mLastRequestHandleSuccessfullyProcessed;
        // With 7 current, 6 is done at once, 7 is done when the player falls idle, and 8 is not
        // done unless it failed and the player is idle.
        const bool done = h < mCurrentRequestHandle || ((h == mCurrentRequestHandle || failed) && idle);
        params[ISREQUESTDONEPARAM_ISREQUESTDONE].SetFloat(float(done ? BOOLEAN_TRUE : BOOLEAN_FALSE));
        break;
    }
    // A handle that matches no active request, one already finished for example, answers 0 bytes
    // and not buffered.
    case EVENT_GETREQUESTBUFFERED: {
        const float h = params[GETREQUESTBUFFEREDPARAM_REQUESTHANDLE].mSafeFloat.value;
        float bytes = 0.0f;
        bool full = false;
        for (uint32_t i = 0; i < mMaxRequests; ++i) {
            if (!IsActive(Requests()[i]) || Requests()[i].requestHandle != h) continue;
            const RequestExternal& x = mpRequestExternal[i];
            qv::core::filesys::Stream* stream = x.pQvCoreStream;
            if (!stream) {
                full = true;  // a RAM request
                continue;
            }
            // Adds the chunks still held by feed slots to those waiting in the stream;
            // CleanFeedSlots lowers the first number as it gives chunks back.
            bytes = float(x.numBytesFed + stream->Gettable(x.streamerRequestId));
            const int state = stream->GetRequestState(x.streamerRequestId);
            full = state == 0 || state == 3 || state == 4 || stream->GetState() == 2;
        }
        params[GETREQUESTBUFFEREDPARAM_STREAMBYTESBUFFERED].SetFloat(bytes);
        params[GETREQUESTBUFFEREDPARAM_ISFULLYBUFFERED].SetFloat(float(full ? BOOLEAN_TRUE : BOOLEAN_FALSE));
        break;
    }
    default: break;
    }
}

// Takes the next record of the ring and fills it from the command. A refusal after the record is
// cleared leaves it free and mNextFreeRequest where it was, so the next play uses the same record.
// Each path returns the full command size, path included.
uint32_t SndPlayer1::PlayHandler(Command* command)
{
    auto* c = reinterpret_cast<SndPlayPlayCommand*>(command);
    auto* p = static_cast<SndPlayer1*>(command->pObject);
    const uint32_t size = uint32_t(sizeof(SndPlayPlayCommand)) + c->pathBytes;
    // Done before any return, so that a dropped play does not hold the count above zero.
    --*p->mpNumUnexecutedPlayHandlers;
    p->mLastRequestHandleProcessed = c->requestHandle;
    const uint8_t index = p->mNextFreeRequest;
    RequestInternal& r = p->Requests()[index];
    // A finished request also keeps its record until the timer removes it.
    if (r.state != REQUESTSTATE_FREE) return size;  // the queue is full: dropped
    RequestExternal& x = p->mpRequestExternal[index];
    x = {};
    r = {};
    r.startTime = c->startTime;
    r.requestHandle = c->requestHandle;
    r.decoderModuleHandle = kNoDecoder;
    x.expelMode = uint8_t(c->expelMode == EXPELMODE_DIE);
    x.streamFileOffset = c->streamFileOffset;
    // Makes SubmitChunk apply the decoder skip and the seek data to the first chunk and to no
    // later one.
    x.isFirstChunk = 1;
    const char* path = reinterpret_cast<const char*>(c + 1);
    System* system = p->mpSystemUseGetSystemAccessor;
    SndPlayerHeader h;
    const uint8_t* data = nullptr;
    if (c->pRamData) {
        data = UnpackHeader(c->pRamData, &h);
    } else {
        // The header comes with the stream's 'H' chunk.
        h = {1, 255, 0, PLAYTYPE_STREAM, 0, 1, 2147483647, -1, 0, 0};
        // With neither RAM data nor a path there is nothing to play.
        if (!path[0]) return size;
        // A stream entered part-way misses its own 'H' chunk: the seek table carries the header.
        const uint8_t* seekHeader =
            c->seekTime > 0.0 && c->pSeekTable ? SeekTableParser::ParseHeaderData(static_cast<const uint8_t*>(c->pSeekTable)) : nullptr;
        if (seekHeader) UnpackHeader(seekHeader, &h);
    }
    r.numChannels = h.numChannels;
    r.sampleRate = float(h.sampleRate);
    r.numSamples = h.numSamples;
    r.loopStart = h.loopFlag ? h.loopStart : -1;
    x.codec = h.codec;
    x.playType = h.playType;
    x.formatVersion = h.version;
    x.numSamplesInRam = h.numSamplesInRam;
    x.loopStartStreamOffset = h.loopStartStreamOffset;
    // Version 0 data is fed from just past the unpacked header. Version 1 data is walked from its
    // very start, and SubmitChunk steps over the chunks that carry no sample block.
    x.pRamSampleData = !c->pRamData ? nullptr : h.version == 0 ? data : static_cast<const uint8_t*>(c->pRamData);
    // Zero channels marks a header still to come. StartRequest tests the same value and then calls
    // TakeStreamHeader, which repeats the checks below on the real header.
    const bool known = h.numChannels != 0;
    // A codec no decoder plays would wait at the head of the queue for ever,
    // holding every request behind it.
    if (known && SndPlayerDecoderGuid(h.codec) == 0) {
        OSReport("SndPlayer1: %s: codec %u has no decoder; not played\n", path[0] ? path : "RAM sample", unsigned(h.codec));
        r.numSamples = 0;
        return size;
    }
    // A loop start must lie inside the sample, from 0 to numSamples - 1. Without RAM data just the
    // plain stream type will do, as the other types take their opening samples from RAM.
    if (known && (h.numChannels > system->mMaxChannels || h.numChannels > p->mMaxChannels || h.version > 1 ||
                  h.playType > PLAYTYPE_GIGASTREAM || (!c->pRamData && h.playType != PLAYTYPE_STREAM) ||
                  (h.loopFlag && (h.loopStart < 0 || h.loopStart >= h.numSamples)))) {
        OSReport("SndPlayer1: %s: header out of range; not played\n", path[0] ? path : "RAM sample");
        r.numSamples = 0;
        return size;
    }
    // The fraction of a sample is dropped: 1.5 seconds at 48000 gives sample 72000.
    int32_t seekSample = int32_t(c->seekTime * double(r.sampleRate));
    // Without the header the rate is unknown and a seek time names no sample.
    if (!known && c->seekTime > 0.0)
        OSReport("SndPlayer1: %s: no header to seek by; played from the start\n", path);
    // Looped samples and those split between RAM and stream start from the beginning whatever the
    // seek time; negative times end up here too.
    if (seekSample < 1 || !known || h.loopFlag || h.playType == PLAYTYPE_GIGASTREAM) seekSample = 0;
    // A seek to the very end is refused: 1 second into 48000 samples at 48000 gives 48000 >=
    // 48000. A sample of length zero is refused here as well, even without a seek.
    if (seekSample >= r.numSamples) {
        r.numSamples = 0;
        return size;
    }
    if (seekSample > 0) {
        SeekTableParser seek;
        // A seek that the table cannot resolve ends the request instead of playing it from the
        // start.
        if (!c->pSeekTable || seek.Parse(static_cast<const uint8_t*>(c->pSeekTable), seekSample) != 0) {
            r.numSamples = 0;
            return size;
        }
        x.seekChunkOffset = seek.mChunkOffset;
        r.decoderSkip = seek.mDecoderSkip;
        r.streamSkip = seek.mStreamSkip;
        r.playerSkip = x.playerSkip = seek.mPlayerSkip;
        x.pSeekData = seek.mpSeekData;
        x.seekDataVersion = uint8_t(seek.mSeekDataVersion);
        x.isSeekChunkNewFeed = seek.mIsNewFeedChunk;
        // Feeding counts from the samples passed over in the file, so the end still falls at
        // numSamples: with 4096 of 10000 skipped, SubmitChunk accepts 5904 more.
        x.numSamplesFed = seek.mStreamSkip;
    }
    const bool streamed = h.playType == PLAYTYPE_STREAM || h.playType == PLAYTYPE_GIGASTREAM;
    // Version 1 data without a path goes on with no stream. It plays what lies in RAM, and
    // SubmitChunk ends the request if it then needs the stream. Version 0 in the same position is
    // refused below.
    if ((h.version == 0 || path[0]) && streamed) {
        StreamPool* pool = StreamPool::GetInstance(c->streamPoolGuid);
        x.streamHandle = pool ? pool->AcquireStream(p->mpVoice ? p->mpVoice->mPriority : 0.0f, &StreamLostCallback, p) : nullptr;
        if (!x.streamHandle || !path[0]) {
            if (x.streamHandle) pool->ReleaseStream(x.streamHandle);
            x.streamHandle = nullptr;
            r.numSamples = 0;
            return size;
        }
        x.pStreamPool = pool;
        x.pQvCoreStream = x.streamHandle->pQvCoreStream;
        const size_t length = std::strlen(path) + 1;
        // The request needs its own copy because loop passes and deferred reads are queued long
        // after this command. ReleaseStream frees it.
        x.pStreamPath = static_cast<char*>(system->New2Alloc("SndPlayer1 StreamLoopFileName", uint32_t(length), 4, nullptr, 0));
        if (!x.pStreamPath) {
            p->ReleaseStream(x);
            r.numSamples = 0;
            return size;
        }
        std::memcpy(x.pStreamPath, path, length);
        // The requests share one stream, read in order: behind a loop that
        // reads its section again, this request's reads wait for its start.
        x.areReadsDeferred = p->IsBehindStreamedLoop(index);
        if (!x.areReadsDeferred && !p->QueueRequestReads(index)) {
            p->ReleaseStream(x);
            r.numSamples = 0;
            return size;
        }
    }
    if (x.pRamSampleData) x.pNextChunk = x.pRamSampleData + (h.playType == PLAYTYPE_RAM ? x.seekChunkOffset : 0);
    // A loop from sample 0 goes back to the data start; a later loop start
    // records its chunk when the feeding reaches it.
    x.pLoopStartChunk = x.pRamSampleData;
    // Set last, when the record is complete, because this state is what makes the timer start the
    // request.
    r.state = REQUESTSTATE_QUEUED;
    p->mNextFreeRequest = p->NextRequest(index);
    p->mLastRequestHandleSuccessfullyProcessed = c->requestHandle;
    return size;
}

// Returns false if any read is refused. Suppose 5000 samples lie in RAM. A loop from 1000 to 20000
// skips the opening read and queues two passes; a loop from 8000 queues the opening read and two
// passes. If the whole looped sample is in RAM, nothing is queued and the result is true.
bool SndPlayer1::QueueRequestReads(uint8_t index)
{
    const RequestInternal& r = Requests()[index];
    RequestExternal& x = mpRequestExternal[index];
    const bool loopInRam = x.playType == PLAYTYPE_GIGASTREAM && r.loopStart >= 0 && r.loopStart < x.numSamplesInRam;
    bool queued = loopInRam || QueueStreamRead(x, x.streamFileOffset + x.seekChunkOffset);
    // Two passes of the loop section wait in the stream ahead of the player.
    const bool allInRam = x.playType == PLAYTYPE_GIGASTREAM && x.numSamplesInRam >= r.numSamples;
    // With zero channels the loop is not known yet, and TakeStreamHeader queues the two passes
    // later. The call stands before the && so that the second read is tried even if an earlier one
    // was refused.
    if (r.numChannels && r.loopStart >= 0 && !allInRam)
        for (int k = 0; k < 2; ++k) queued = QueueStreamRead(x, x.streamFileOffset + x.loopStartStreamOffset) && queued;
    return queued;
}

// Walks the ring from the current request up to, but not including, index: in a ring of 4 with 2
// current, index 0 checks 2 and 3. The current request itself is never behind anything.
bool SndPlayer1::IsBehindStreamedLoop(uint8_t index) const
{
    for (uint8_t i = mCurrentRequest; i != index; i = NextRequest(i)) {
        const RequestInternal& r = Requests()[i];
        // A header still to come may bring a loop.
        if (IsActive(r) && mpRequestExternal[i].pQvCoreStream && (r.loopStart >= 0 || r.numChannels == 0)) return true;
    }
    return false;
}

// An id of 0 means refused, and the previous id is then kept. Otherwise the newest read's id
// replaces it, and the buffering query asks about that one.
bool SndPlayer1::QueueStreamRead(RequestExternal& x, double offset)
{
    if (!x.pQvCoreStream || !x.pStreamPath) return false;
    const int id = x.pQvCoreStream->QueueFile(x.pStreamPath, int64_t(offset),
                                               x.formatVersion == 0 ? &SndPlayerParseChunk0 : &SndPlayerParseChunk1, this);
    if (id) x.streamerRequestId = id;
    return id != 0;
}

// Each pointer is cleared once given back, so a second call, or one for a RAM request, does
// nothing.
void SndPlayer1::ReleaseStream(RequestExternal& x)
{
    if (x.streamHandle && x.pStreamPool) x.pStreamPool->ReleaseStream(x.streamHandle);
    x.streamHandle = nullptr;
    x.pStreamPool = nullptr;
    x.pQvCoreStream = nullptr;
    if (x.pStreamPath) mpSystemUseGetSystemAccessor->New2Free(x.pStreamPath, nullptr);
    x.pStreamPath = nullptr;
}

// Ends the whole queue, RAM requests included, not just the request that was reading.
void SndPlayer1::StreamLostCallback(void* instance) { static_cast<SndPlayer1*>(instance)->Stop(); }

uint32_t SndPlayer1::StopHandler(Command* command)
{
    static_cast<SndPlayer1*>(command->pObject)->Stop();
    return sizeof(Command);
}

uint32_t SndPlayer1::ModifyStartTimeHandler(Command* command)
{
    auto* c = reinterpret_cast<SndPlayStartTimeCommand*>(command);
    auto* p = static_cast<SndPlayer1*>(command->pObject);
    const double now = p->mpSystemUseGetSystemAccessor->mSystemTime;
    for (uint32_t i = 0; i < p->mMaxRequests; ++i) {
        RequestInternal& r = p->Requests()[i];
        // A request whose start time has already come keeps it; moving it then would not undo the
        // start.
        if (p->IsActive(r) && r.requestHandle == c->requestHandle && r.startTime > now) r.startTime = c->startTime;
    }
    return sizeof(SndPlayStartTimeCommand);
}

// The decoder goes before the chunks it was fed from, and the chunks go back before ReleaseStream
// clears the stream pointer they are returned through.
void SndPlayer1::RemoveRequest(uint8_t index)
{
    RequestInternal& r = Requests()[index];
    if (r.pDecoder) r.pDecoder->Release();
    r.pDecoder = nullptr;
    r.decoderModuleHandle = kNoDecoder;
    RequestExternal& x = mpRequestExternal[index];
    for (SndPlayer1FeedDesc& f : mFeedDesc)
        if (f.state != FEEDSTATE_FREE && f.request == index) {
            // During a stop the chunks are not returned one by one, as the stream itself is handed
            // back right after.
            if (f.pChunk && !mStopping && x.pQvCoreStream) x.pQvCoreStream->ReleaseChunk(f.pChunk);
            f = {};
        }
    ReleaseStream(x);
    // Read before the state is overwritten: a record that is already free must not expel the
    // voice.
    const bool expel = mpRequestExternal[index].expelMode && r.state != REQUESTSTATE_FREE;
    r.state = REQUESTSTATE_FREE;
    if (expel && mpVoice) mpVoice->ExpelAfterDecay();
}

// Removes requests from the oldest on. Each removal frees its record, so the walk ends at a free
// record or, with a full ring, after one lap.
void SndPlayer1::Stop()
{
    mStopping = 1;
    for (uint8_t i = mNextRequestToFree; Requests()[i].state != REQUESTSTATE_FREE; i = NextRequest(i)) RemoveRequest(i);
    mStopping = 0;
    for (SndPlayer1FeedDesc& f : mFeedDesc) f = {};
    // With every request and slot empty, all ring indices return to 0 together; fill, free and
    // clean positions that disagreed would point the two sides at different slots.
    mNextFreeRequest = mNextRequestToFree = mCurrentRequest = 0;
    mNextFeedSlotToFill = mNextFeedSlotToFree = mNextFeedSlotToClean = 0;
    mCurrentRequestSamplesPlayed = mCurrentRequestNumSamples = 0;
    // Sets the length of the fade-out, 16 samples, that follows a stop.
    mNumDeclickSamples = kDeclickSamples;
}

}}}  // namespace qv::audio::core
