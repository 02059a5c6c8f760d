// The sample player's timer side: cleans used feed slots, removes finished
// requests, keeps the attributes, and makes each request's decoder and
// feeds it chunk by chunk from the RAM data, looping where the sample loops.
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
    while (p->mNextRequestToFree != p->mCurrentRequest &&
           p->Requests()[p->mNextRequestToFree].state == REQUESTSTATE_FINISHED) {
        p->RemoveRequest(p->mNextRequestToFree);
        p->mNextRequestToFree = p->NextRequest(p->mNextRequestToFree);
    }
    p->UpdateAttributes();
    int32_t submitted = 0;
    uint8_t i = p->mCurrentRequest;
    for (uint32_t moved = 0; moved < p->mMaxRequests && submitted <= kMaxSamplesPerTick;) {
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
        mFeedDesc[mNextFeedSlotToClean] = {};
        mNextFeedSlotToClean = uint8_t((mNextFeedSlotToClean + 1) % kFeedSlots);
    }
}

bool SndPlayer1::StartRequest(uint8_t index)
{
    RequestInternal& r = Requests()[index];
    System* system = mpSystemUseGetSystemAccessor;
    system->Lock();
    const DecoderDesc* desc = system->GetDecoderRegistry()->GetDecoderHandle(SndPlayerDecoderGuid(mpRequestExternal[index].codec));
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
    mpRequestExternal[index].pLoopStartChunk = mpRequestExternal[index].pNextChunk;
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
    x.pNextChunk = x.pLoopStartChunk;
}

void SndPlayer1::DropRequest(uint8_t index, const char* why)
{
    RequestInternal& r = Requests()[index];
    OSReport("SndPlayer1: RAM sample: %s; request ended\n", why);
    r.numSamples = 0;
    if (index == mCurrentRequest) mCurrentRequestNumSamples = 0;
    r.state = REQUESTSTATE_FED;
}

bool SndPlayer1::SubmitChunk(uint8_t index)
{
    RequestInternal& r = Requests()[index];
    RequestExternal& x = mpRequestExternal[index];
    for (;;) {
        SndPlayer1FeedDesc& f = mFeedDesc[mNextFeedSlotToFill];
        if (f.state != FEEDSTATE_FREE) return false;
        SndPlayerChunk chunk;
        // RAM data carry no byte count: a chunk is bounded by its own size
        // and by the samples the request still has.
        if (!x.pNextChunk || !ReadChunk(x.formatVersion, x.pNextChunk, 0x7FFFFFFFu, &chunk)) {
            DropRequest(index, "chunk size below its header");
            return false;
        }
        if (x.formatVersion == 1 && !chunk.pBlock) {
            if (chunk.type == CHUNKTYPE_END) {
                // The data end here: a loop goes back to its start; else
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
            DropRequest(index, "chunk runs past the sample data");
            return false;
        }
        const bool first = x.isFirstChunk != 0;
        const int32_t skip = first ? r.decoderSkip : 0;
        const int handle = r.pDecoder->Feed(chunk.pBlock, chunk.numSamples,
                                            first ? Decoder::FEEDTYPE_NEWSTREAM : Decoder::FEEDTYPE_CONTINUE, skip,
                                            first ? x.pSeekData : nullptr, first ? x.seekDataVersion : 0,
                                            int32_t(chunk.blockBytes));
        x.isFirstChunk = 0;
        f.state = FEEDSTATE_FED;
        f.request = index;
        f.decoderRequestHandle = uint8_t(handle);
        f.numSamples = chunk.numSamples - skip;
        f.samplesPlayed = 0;
        x.feedSlotLatest = mNextFeedSlotToFill;
        mNextFeedSlotToFill = uint8_t((mNextFeedSlotToFill + 1) % kFeedSlots);
        x.numSamplesFed += chunk.numSamples;
        x.pNextChunk += chunk.size;
        return true;
    }
}

}}}  // namespace qv::audio::core
