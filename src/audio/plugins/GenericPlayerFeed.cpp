// The generic player's timer: it returns the stream chunks of played feed
// slots, frees completed requests, publishes the attributes and feeds the
// decoder from memory or from the stream while feed slots are free.
#include "audio/codec/DecoderRegistry.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/plugins/GenericPlayer.h"

namespace qv { namespace audio { namespace core {

namespace {
// Feed slots circulate between this code and the block code: a slot is filled here, marked
// consumed once its samples are played, then emptied here. The timer cleans slots first, then
// frees requests, publishes attributes and feeds until the ring is full, the requests run out or
// the stream has nothing ready. Memory and stream feeding both pass their bytes to
// SubmitEncodedData, which creates the decoder once the format is known. That step works on
// mFeedingRequest, so the request is advanced only after its last data is submitted.
bool StreamRequestFinished(int state)
{
    return state == GenericPlayer::STREAMREQUEST_FREE || state == GenericPlayer::STREAMREQUEST_COMPLETED ||
           state == GenericPlayer::STREAMREQUEST_CANCELLED;
}
}  // namespace

void GenericPlayer::QvacTimerClient(void* instance, float)
{
    auto* p = static_cast<GenericPlayer*>(instance);
    // An expelled voice gets no clean-up, attribute update or feeding on this tick.
    if (p->mpVoice && p->mpVoice->mCurrentHomeList == VOICEHOME_EXPELLED) return;
    ExternalImplemention* e = p->mpExternal;
    // Slots come before requests because cleaning a slot reaches its stream through the request
    // that filled it.
    p->CleanFeedSlots();
    p->FreeCompletedRequests();
    if (!IsActive(p->Requests()[p->mCurrentRequest].state)) {
        // With play handlers still to run, the published handle keeps its previous value.
        if (e->mNumUnexecutedPlayHandlers == 0) p->mCurrentRequestHandle = e->mRequestHandle;
        p->UpdateAttributes();
        return;
    }
    p->UpdateAttributes();
    while (e->mNumUnexhaustedRequests > 0 && p->mDecoderFeed.feedState[p->mNextFeedSlotToFill] == FEEDSTATE_EMPTY) {
        const uint8_t f = e->mFeedingRequest;
        // A failed request has zero samples and may have lost its stream pointer, so it is passed
        // over before FeedFromStream could use that pointer.
        if (p->Requests()[f].numSamples == 0) {
            p->AdvanceFeedingRequest();
            continue;
        }
        if (!(e->mpRequest[f].pRamData ? p->FeedFromMemory() : p->FeedFromStream())) break;
    }
}

// Works from the oldest slot and stops at the first one not consumed, so slots are emptied in the
// order they were filled.
void GenericPlayer::CleanFeedSlots()
{
    ExternalImplemention* e = mpExternal;
    while (mDecoderFeed.feedState[mNextFeedSlotToClean] == FEEDSTATE_CONSUMED) {
        const uint8_t s = mNextFeedSlotToClean;
        mDecoderFeed.feedState[s] = FEEDSTATE_EMPTY;
        RequestExternal& x = e->mpRequest[mDecoderFeed.requestIndex[s]];
        qv::core::filesys::Stream::ChunkInfo*& chunk = e->mpDecoderFeedDesc[s].pChunkInfo;
        // Memory data has no chunk, and SubmitEncodedData counted zero bytes for it, so there is
        // nothing to subtract or return.
        if (chunk) {
            x.numBytesFed -= int32_t(chunk->size);
            if (x.pQvCoreStream) x.pQvCoreStream->ReleaseChunk(chunk);
        }
        chunk = nullptr;
        mNextFeedSlotToClean = NextSlot(s);
    }
}

// Stops at the first request that is not complete, so requests leave in ring order even if a later
// one is done.
void GenericPlayer::FreeCompletedRequests()
{
    ExternalImplemention* e = mpExternal;
    while (Requests()[e->mNextRequestToFree].state == REQUESTSTATE_COMPLETE) {
        RemoveRequest(e->mNextRequestToFree);
        e->mNextRequestToFree = NextRequest(e->mNextRequestToFree);
    }
}

// Position and length are in seconds: both are 0 when no request is active and -1 while the sample
// rate is unknown. For example, 24000 samples played at 48000 Hz give a position of 0.5.
void GenericPlayer::UpdateAttributes()
{
    const RequestInternal& current = Requests()[mCurrentRequest];
    double position = 0.0, length = 0.0;
    if (IsActive(current.state)) {
        position = length = -1.0;
        if (mCurrentRequestSampleRate != 0.0f) {
            const double rate = mCurrentRequestSampleRate;
            position = mCurrentRequestSamplesPlayed / rate;
            if (mCurrentRequestNumSamples != -1) {
                length = mCurrentRequestNumSamples / rate;
            } else {
                // Without a sample count, the length falls back to the estimate, which needs a
                // known asset size.
                const RequestExternal& x = mpExternal->mpRequest[mCurrentRequest];
                length = x.assetSize ? x.durationEstimate : -1.0;
            }
        }
    }
    mAttribute[ATTRIBUTE_GETCURRENTREQUEST].SetFloat(mCurrentRequestHandle);
    mAttribute[ATTRIBUTE_GETSAMPLEPOSITION].mDouble = position;
    mAttribute[ATTRIBUTE_GETSAMPLELENGTH].mDouble = length;
}

// The old request can still have fed slots to play; FEEDCOMPLETE tells Process that no more will
// follow them.
void GenericPlayer::AdvanceFeedingRequest()
{
    ExternalImplemention* e = mpExternal;
    Requests()[e->mFeedingRequest].state = REQUESTSTATE_FEEDCOMPLETE;
    e->mFeedingRequest = NextRequest(e->mFeedingRequest);
    --e->mNumUnexhaustedRequests;
}

// Cuts one chunk from the asset and submits it. The result is always true, so the timer loop ends
// through full slots or exhausted requests.
bool GenericPlayer::FeedFromMemory()
{
    ExternalImplemention* e = mpExternal;
    RequestExternal& x = e->mpRequest[e->mFeedingRequest];
    FormatReader& reader = e->mpFormatReader[e->mFeedingRequest];
    reader.mPreferredChunkSize = x.assetSize;
    const uint32_t remaining = x.assetSize > x.assetOffset ? x.assetSize - x.assetOffset : 0u;
    const uint8_t* data = x.pRamData + x.assetOffset;
    uint32_t consumed = 0;
    const ParseReturnValue result = reader.ChunkParser(data, remaining, &consumed);
    bool ended = result != PARSE_RETURN_CHUNK;
    // No more data can arrive for a memory asset, so the rest goes out as the last chunk: with
    // size 1000 and offset 600, 400 bytes are submitted and feeding ends.
    if (result == PARSE_RETURN_MORE_DATA_NEEDED) consumed = remaining;
    // A parser that cuts nothing off would hold the timer here for ever.
    if (consumed == 0) ended = true;
    SubmitEncodedData(data, consumed, nullptr);
    x.assetOffset += consumed;
    if (ended || x.assetOffset >= x.assetSize) AdvanceFeedingRequest();
    return true;
}

bool GenericPlayer::FeedFromStream()
{
    RequestExternal& x = mpExternal->mpRequest[mpExternal->mFeedingRequest];
    qv::core::filesys::Stream* stream = x.pQvCoreStream;
    // The state is read before asking for data. In the other order, a last chunk arriving between
    // the two calls could be left behind when the request is advanced.
    const bool finished = StreamRequestFinished(stream->GetRequestState(x.streamerRequestId));
    if (stream->Gettable(x.streamerRequestId) > 0) {
        if (qv::core::filesys::Stream::ChunkInfo* chunk = stream->GetChunk()) {
            // Fills in a size that was not given, since the duration estimate depends on it.
            if (x.assetSize == 0) x.assetSize = uint32_t(stream->GetFileSize());
            SubmitEncodedData(chunk->pData, chunk->size, chunk);
            return true;
        }
    }
    if (!finished) return false;
    AdvanceFeedingRequest();
    return true;
}

// Takes over the chunk: it is either attached to a feed slot until played, or released here when
// nothing was fed.
void GenericPlayer::SubmitEncodedData(const void* data, uint32_t size, qv::core::filesys::Stream::ChunkInfo* chunk)
{
    ExternalImplemention* e = mpExternal;
    const uint8_t index = e->mFeedingRequest;
    RequestInternal& r = Requests()[index];
    RequestExternal& x = e->mpRequest[index];
    FormatReader& reader = e->mpFormatReader[index];
    const void* out = nullptr;
    uint32_t outSize = 0;
    int32_t samples = 0;
    uint8_t newStream = 0, flag = 0;
    reader.ReadChunk(data, size, &out, &outSize, &samples, &newStream, &flag);

    bool failed = false;
    const GenericFileInfo& info = reader.mFileInfo;
    // Runs once per request, when the reader first reports a decoder; leaving QUEUED keeps a
    // failed request from trying again.
    if (info.decoderGuid && !r.pDecoder && r.state == REQUESTSTATE_QUEUED) {
        r.state = REQUESTSTATE_READY;
        r.numSamples = info.numSamples;
        // The count is stored in 8 bits, so values above the limit become 0 instead of wrapping.
        r.numChannels = uint8_t(info.numChannels <= kMaxFileChannels ? info.numChannels : 0u);
        r.sampleRate = info.sampleRate;
        System* system = mpSystemUseGetSystemAccessor;
        const DecoderDesc* desc = system->GetDecoderRegistry()->GetDecoderHandle(info.decoderGuid);
        // A file the instance cannot carry fails rather than overrunning its channels.
        if (desc && info.numChannels >= 1 && info.numChannels <= mMaxChannels && info.numChannels <= kMaxFileChannels &&
            info.sampleRate > 0.0f)
            r.pDecoder = DecoderFactory(desc, info.numChannels, kFeedSlots, system);
        if (r.pDecoder) {
            r.decoderInstanceSize = uint16_t(r.pDecoder->mInstanceSize);
            r.decoderModuleHandle = 0;
        } else {
            // Zero samples make both the timer loop and Process step past this request.
            r.numSamples = 0;
            r.numChannels = 0;
            r.sampleRate = 0.0f;
            r.decoderModuleHandle = kNoDecoder;
            failed = true;
        }
    }

    bool fed = false;
    // A chunk may yield no samples, such as one holding only header bytes; it then takes no slot.
    if (out && outSize && samples > 0 && r.pDecoder) {
        r.state = REQUESTSTATE_FEEDING;
        const uint8_t slot = mNextFeedSlotToFill;
        mNextFeedSlotToFill = NextSlot(slot);
        mDecoderFeed.feedState[slot] = FEEDSTATE_FED;
        mDecoderFeed.requestIndex[slot] = index;
        e->mpDecoderFeedDesc[slot].pChunkInfo = chunk;
        const uint8_t feedType = newStream ? Decoder::FEEDTYPE_NEWSTREAM : Decoder::FEEDTYPE_CONTINUE;
        mDecoderFeed.decoderRequestHandle[slot] =
            uint8_t(r.pDecoder->Feed(out, samples, feedType, 0, nullptr, 0, int32_t(outSize)));
        x.numSamplesFed += samples;
        // Counted as the timer's clean-up counts it off: by the chunk it returns.
        x.numBytesFed += int32_t(chunk ? chunk->size : 0u);
        fed = true;
    }
    if (!fed && chunk && x.pQvCoreStream) x.pQvCoreStream->ReleaseChunk(chunk);

    x.numSamplesChunked += samples;
    x.numBytesChunked += int32_t(size);
    // Scales the samples seen so far to the whole asset: 48000 samples from 20000 bytes of a
    // 1000000-byte file at 48000 Hz give 50 seconds. Starting from a double keeps the product from
    // overflowing an integer.
    if (r.sampleRate > 0.0f && x.assetSize && x.numBytesChunked > 0)
        x.durationEstimate = double(x.assetSize) * x.numSamplesChunked / (double(x.numBytesChunked) * r.sampleRate);

    // Must follow the chunk release above, because this clears the stream pointer that the release
    // needs.
    if (failed) FailRequest(index);
}

// Gives the stream back early and leaves the request in the ring to be stepped over. Memory
// requests, and a second call, return at once because they have no stream handle.
void GenericPlayer::FailRequest(uint8_t index)
{
    RequestExternal& x = mpExternal->mpRequest[index];
    if (!x.streamHandle) return;
    x.pQvCoreStream->CancelRequest(x.streamerRequestId);
    x.pStreamPool->ReleaseStream(x.streamHandle);
    x.streamHandle = nullptr;
    x.pStreamPool = nullptr;
    x.pQvCoreStream = nullptr;
    mpExternal->mpFormatReader[index].mpQvCoreStream = nullptr;
}

}}}  // namespace qv::audio::core
