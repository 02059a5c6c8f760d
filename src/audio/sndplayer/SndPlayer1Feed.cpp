// The sample player's timer side: cleans used feed slots, removes finished
// requests, keeps the attributes, and makes each request's decoder and
// feeds it chunk by chunk from the RAM data, looping where the sample loops.
#include <cstdio>
#include <cstring>

#include "audio/codec/DecoderRegistry.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/sndplayer/SndPlayer1.h"
#include "host/os/OSReport.h"

namespace qv { namespace audio { namespace core {

void SndPlayer1::QvacTimerClient(void* instance, float)
{
    auto* p = static_cast<SndPlayer1*>(instance);
    if (p->mpVoice && p->mpVoice->mCurrentHomeList == VOICEHOME_EXPELLED) return;
    p->CleanFeedSlots();
    // A player of one request finishes it in place: its ring never moves on,
    // so the state alone says what may go.
    while (p->Requests()[p->mNextRequestToFree].state == REQUESTSTATE_FINISHED) {
        p->RemoveRequest(p->mNextRequestToFree);
        p->mNextRequestToFree = p->NextRequest(p->mNextRequestToFree);
    }
    p->UpdateAttributes();
    int32_t submitted = 0;
    uint8_t i = p->mCurrentRequest;
    // The step bound keeps a tick finite whatever the data say.
    for (uint32_t moved = 0, steps = 0; moved < p->mMaxRequests && submitted <= kMaxSamplesPerTick && steps < 4 * kFeedSlots + p->mMaxRequests; ++steps) {
        RequestInternal& r = p->Requests()[i];
        RequestExternal& x = p->mpRequestExternal[i];
        const int32_t before = x.numSamplesFed;
        if (r.state == REQUESTSTATE_QUEUED) {
            if (!p->StartRequest(i)) return;
        } else if (r.state == REQUESTSTATE_FED) {
            i = p->NextRequest(i);
            ++moved;
            continue;
        } else if (r.state != REQUESTSTATE_STARTED) {
            return;
        } else if (x.numSamplesFed >= r.numSamples) {
            p->HandleSampleEnd(i);
            continue;
        } else {
            if (r.loopStart >= 0 && x.numSamplesFed == r.loopStart) p->HandleLoopStart(i);
            // A request ended for bad data lets the next one start in this tick.
            if (!p->SubmitChunk(i) && r.state != REQUESTSTATE_FED) return;
        }
        if (x.numSamplesFed > before) submitted += x.numSamplesFed - before;
    }
}

void SndPlayer1::UpdateAttributes()
{
    const RequestInternal& r = Requests()[mCurrentRequest];
    if (IsActive(r) && r.numSamples > 0) {
        mCurrentRequestHandle = r.requestHandle;
        mAttribute[ATTRIBUTE_GETCURRENTREQUEST].SetFloat(r.requestHandle);
        mAttribute[ATTRIBUTE_GETSAMPLEPOSITION].mDouble = double(mCurrentRequestSamplesPlayed) / double(r.sampleRate);
        mAttribute[ATTRIBUTE_GETSAMPLELENGTH].mDouble = double(r.numSamples) / double(r.sampleRate);
        return;
    }
    if (*mpNumUnexecutedPlayHandlers == 0) {
        mCurrentRequestHandle = *mpRequestHandle;
        mAttribute[ATTRIBUTE_GETCURRENTREQUEST].SetFloat(*mpRequestHandle);
    }
    mAttribute[ATTRIBUTE_GETSAMPLEPOSITION].mDouble = 0.0;
    mAttribute[ATTRIBUTE_GETSAMPLELENGTH].mDouble = 0.0;
}

void SndPlayer1::CleanFeedSlots()
{
    // Slots a removed request left free are passed over like consumed ones.
    while (mNextFeedSlotToClean != mNextFeedSlotToFree && mFeedDesc[mNextFeedSlotToClean].state != FEEDSTATE_FED) {
        SndPlayer1FeedDesc& f = mFeedDesc[mNextFeedSlotToClean];
        RequestExternal& x = mpRequestExternal[f.request < mMaxRequests ? f.request : 0];
        if (f.pChunk) x.numBytesFed -= int32_t(f.pChunk->size);
        if (f.pChunk && !mStopping && x.pQvCoreStream) x.pQvCoreStream->ReleaseChunk(f.pChunk);
        f = {};
        mNextFeedSlotToClean = uint8_t((mNextFeedSlotToClean + 1) % kFeedSlots);
    }
}

bool SndPlayer1::FeedsFromRam(const RequestInternal&, const RequestExternal& x) const
{
    if (!x.pRamSampleData) return false;
    return x.playType == PLAYTYPE_RAM || (x.playType == PLAYTYPE_GIGASTREAM && x.numSamplesFed < x.numSamplesInRam);
}

bool SndPlayer1::TakeStreamHeader(uint8_t index)
{
    RequestInternal& r = Requests()[index];
    RequestExternal& x = mpRequestExternal[index];
    qv::core::filesys::Stream* stream = x.pQvCoreStream;
    if (!stream) return DropRequest(index, "no stream"), false;
    if (stream->Gettable() <= 0) {
        if (stream->GetRequestState(x.streamerRequestId) == 0) DropRequest(index, "stream read failed");
        return false;
    }
    qv::core::filesys::Stream::ChunkInfo* chunk = stream->GetChunk();
    if (!chunk) return false;
    SndPlayerChunk c;
    SndPlayerHeader h{};
    // The header is read from a zero-padded copy: its optional words may lie past a short chunk.
    uint8_t copy[kChunkHeaderBytes1 + 20] = {};
    const bool isHeader = ReadChunk(1, chunk->pData, chunk->size, &c) && c.type == CHUNKTYPE_HEADER;
    if (isHeader) std::memcpy(copy, chunk->pData, c.size < sizeof(copy) ? c.size : sizeof(copy));
    if (isHeader) UnpackHeader(copy, &h);
    const bool ok = isHeader && c.size >= kChunkHeaderBytes1 + PackedHeaderSize(h);
    stream->ReleaseChunk(chunk);
    System* system = mpSystemUseGetSystemAccessor;
    if (ok && SndPlayerDecoderGuid(h.codec) == 0) {
        char why[40];
        std::snprintf(why, sizeof(why), "codec %u has no decoder", unsigned(h.codec));
        DropRequest(index, why);
        return false;
    }
    if (!ok || h.numChannels > system->mMaxChannels || h.numChannels > mMaxChannels ||
        h.playType != PLAYTYPE_STREAM || (h.loopFlag && (h.loopStart < 0 || h.loopStart >= h.numSamples))) {
        DropRequest(index, "stream header unusable");
        return false;
    }
    r.numChannels = h.numChannels;
    r.sampleRate = float(h.sampleRate);
    r.numSamples = h.numSamples;
    r.loopStart = h.loopFlag ? h.loopStart : -1;
    x.codec = h.codec;
    x.loopStartStreamOffset = h.loopStartStreamOffset;
    if (h.loopFlag)
        for (int k = 0; k < 2; ++k) QueueStreamRead(x, x.streamFileOffset + h.loopStartStreamOffset);
    return true;
}

bool SndPlayer1::StartRequest(uint8_t index)
{
    RequestInternal& r = Requests()[index];
    RequestExternal& x = mpRequestExternal[index];
    if (x.areReadsDeferred) {
        x.areReadsDeferred = 0;
        if (!QueueRequestReads(index)) return DropRequest(index, "stream read refused"), true;
    }
    if (r.numChannels == 0 && !TakeStreamHeader(index)) return r.state != REQUESTSTATE_QUEUED;
    System* system = mpSystemUseGetSystemAccessor;
    system->Lock();
    const DecoderDesc* desc = system->GetDecoderRegistry()->GetDecoderHandle(SndPlayerDecoderGuid(x.codec));
    r.pDecoder = desc ? DecoderFactory(desc, r.numChannels, kFeedSlots, system) : nullptr;
    system->Unlock();
    if (!r.pDecoder) {
        // Tried again on the next tick; the requests behind it wait.
        r.decoderModuleHandle = kNoDecoder;
        return false;
    }
    r.decoderModuleHandle = 0;
    r.decoderInstanceSize = uint16_t(r.pDecoder->mInstanceSize);
    r.state = REQUESTSTATE_STARTED;
    if (index == mCurrentRequest) {
        mCurrentRequestSamplesPlayed = r.decoderSkip + r.streamSkip;
        mCurrentRequestNumSamples = r.numSamples;
    }
    return SubmitChunk(index) || r.state != REQUESTSTATE_FREE;
}

void SndPlayer1::HandleLoopStart(uint8_t index)
{
    // A streamed loop just goes on with the stream's next chunk.
    RequestExternal& x = mpRequestExternal[index];
    if (FeedsFromRam(Requests()[index], x)) x.pLoopStartChunk = x.pNextChunk;
}

void SndPlayer1::HandleSampleEnd(uint8_t index)
{
    RequestInternal& r = Requests()[index];
    RequestExternal& x = mpRequestExternal[index];
    if (r.loopStart < 0) {
        r.state = REQUESTSTATE_FED;
        return;
    }
    x.numSamplesFed = r.loopStart;
    if (FeedsFromRam(r, x)) x.pNextChunk = x.pLoopStartChunk;
    // A streamed part plays again: one more read keeps two passes ahead.
    const bool streamedLoop = x.playType == PLAYTYPE_STREAM || (x.playType == PLAYTYPE_GIGASTREAM && r.loopStart >= x.numSamplesInRam);
    const bool longerThanRam = x.playType == PLAYTYPE_GIGASTREAM && r.numSamples > x.numSamplesInRam;
    if (streamedLoop || longerThanRam) QueueStreamRead(x, x.streamFileOffset + x.loopStartStreamOffset);
}

void SndPlayer1::DropRequest(uint8_t index, const char* why)
{
    RequestInternal& r = Requests()[index];
    const char* path = mpRequestExternal[index].pStreamPath;
    OSReport("SndPlayer1: %s: %s; request ended\n", path && !FeedsFromRam(r, mpRequestExternal[index]) ? path : "RAM sample", why);
    r.numSamples = 0;
    if (index == mCurrentRequest) mCurrentRequestNumSamples = 0;
    r.state = REQUESTSTATE_FED;
}

qv::core::filesys::Stream::ChunkInfo* SndPlayer1::StreamNextChunk(RequestExternal& x)
{
    qv::core::filesys::Stream* stream = x.pQvCoreStream;
    return stream && stream->Gettable() > 0 ? stream->GetChunk() : nullptr;
}

bool SndPlayer1::SubmitChunk(uint8_t index)
{
    RequestInternal& r = Requests()[index];
    RequestExternal& x = mpRequestExternal[index];
    for (;;) {
        SndPlayer1FeedDesc& f = mFeedDesc[mNextFeedSlotToFill];
        if (f.state != FEEDSTATE_FREE) return false;
        const bool ram = FeedsFromRam(r, x);
        const uint8_t* data = x.pNextChunk;
        // RAM data carry no byte count: a chunk is bounded by its own size and
        // by the samples the request still has; a stream's by what it delivered.
        uint32_t available = 0x7FFFFFFFu;
        qv::core::filesys::Stream::ChunkInfo* info = nullptr;
        if (!ram) {
            qv::core::filesys::Stream* stream = x.pQvCoreStream;
            if (!stream) return DropRequest(index, "no stream"), false;
            if (!(info = StreamNextChunk(x))) return false;
            data = static_cast<const uint8_t*>(info->pData);
            available = info->size;
        }
        auto release = [&] {
            if (info) x.pQvCoreStream->ReleaseChunk(info);
        };
        SndPlayerChunk chunk;
        if (!data || !ReadChunk(x.formatVersion, data, available, &chunk)) {
            release();
            DropRequest(index, "chunk size below its header or beyond its data");
            return false;
        }
        if (x.formatVersion == 1 && !chunk.pBlock) {
            release();
            if (!ram) continue;
            if (chunk.type == CHUNKTYPE_END) {
                // The RAM data end here: a loop goes back to its start; else
                // the request ends with what it fed.
                if (r.loopStart >= 0 && x.pLoopStartChunk) {
                    x.pNextChunk = x.pLoopStartChunk;
                    x.numSamplesFed = r.loopStart;
                    continue;
                }
                r.numSamples = x.numSamplesFed;
                if (index == mCurrentRequest) mCurrentRequestNumSamples = r.numSamples;
                r.state = REQUESTSTATE_FED;
                return false;
            }
            x.pNextChunk += chunk.size;
            continue;
        }
        const int32_t end = r.loopStart >= 0 && x.numSamplesFed < r.loopStart ? r.loopStart : r.numSamples;
        const bool pcm = x.codec == SNDPLAYER_CODEC_SIGN16BIG_INT;
        if (chunk.numSamples <= 0 || chunk.numSamples > end - x.numSamplesFed ||
            (pcm && uint64_t(chunk.numSamples) * r.numChannels * 2u > chunk.blockBytes)) {
            release();
            DropRequest(index, "chunk runs past the sample data");
            return false;
        }
        const bool first = x.isFirstChunk != 0;
        const int32_t skip = first ? r.decoderSkip : 0;
        // A seek into a chunk that does not start a new feed enters the coded
        // stream part-way: the fresh decoder takes it as continuing data (no
        // stream-start discard), and the player's skip covers its warm-up.
        const bool seeking = r.decoderSkip + r.streamSkip + x.playerSkip > 0;
        const bool newStream = first && !(seeking && !x.isSeekChunkNewFeed);
        const int handle = r.pDecoder->Feed(chunk.pBlock, chunk.numSamples,
                                            newStream ? Decoder::FEEDTYPE_NEWSTREAM : Decoder::FEEDTYPE_CONTINUE, skip,
                                            first ? x.pSeekData : nullptr, first ? x.seekDataVersion : 0,
                                            int32_t(chunk.blockBytes));
        x.isFirstChunk = 0;
        f.state = FEEDSTATE_FED;
        f.request = index;
        f.pChunk = info;
        f.decoderRequestHandle = uint8_t(handle);
        f.numSamples = chunk.numSamples - skip;
        f.samplesPlayed = 0;
        x.feedSlotLatest = mNextFeedSlotToFill;
        mNextFeedSlotToFill = uint8_t((mNextFeedSlotToFill + 1) % kFeedSlots);
        x.numSamplesFed += chunk.numSamples;
        if (info) x.numBytesFed += int32_t(info->size);
        if (ram) x.pNextChunk += chunk.size;
        return true;
    }
}

}}}  // namespace qv::audio::core
