// The sample player's block: the stop fade, the wait for a request's start
// time, and the decoded samples of the current request, moving on to the
// next request without a gap.
#include <cmath>

#include "audio/core/System.h"
#include "audio/plugins/PlayerDeclick.h"
#include "audio/sndplayer/SndPlayer1.h"

namespace qv { namespace audio { namespace core {

// Only keeps the block's frame count; Process reads it as the most samples to deliver. The field
// is 16 bits wide, so a count has to stay below 65536.
int32_t SndPlayer1::PreProcess(PlugIn* plugIn, Mixer*, bool, int32_t frames)
{
    static_cast<SndPlayer1*>(plugIn)->mSamplesRequested = uint16_t(frames);
    return 0;
}

// Returns output frames, not samples of the request: -1 when the start lies a whole block or more
// ahead, otherwise the frames of silence before it, and 0 when it is due or past.
int32_t SndPlayer1::WaitForStartTime(RequestInternal& r, Mixer* mixer)
{
    const double rate = mixer->mpMixerExecuteParams ? double(mixer->mpMixerExecuteParams->outputSampleRate)
                                                     : double(mpSystemUseGetSystemAccessor->mSampleRate);
    // Adding 0.5 before the floor rounds to the nearest frame. At 48000 a start 0.001 s ahead
    // gives 48, and one 0.4 frames ahead gives 0 and plays now.
    const double ahead = std::floor((r.startTime - mixer->mCurrentMixTime) * rate + 0.5);
    if (ahead >= double(Mixer::kBlockFrames)) return -1;
    if (ahead >= 1.0) return int32_t(ahead);
    // Zero means no wait is pending, so later calls for this request skip the time test. The field
    // stays set in the two cases above, and the next block measures again.
    r.startTime = 0.0;
    return 0;
}

// Releases the slots first, while mCurrentRequest still names the ending request, then marks it
// finished and makes the next one current with its position and length.
void SndPlayer1::FinishCurrentRequest()
{
    // Chunks of a request ended early are never decoded.
    while (mFeedDesc[mNextFeedSlotToFree].state == FEEDSTATE_FED && mFeedDesc[mNextFeedSlotToFree].request == mCurrentRequest) {
        mFeedDesc[mNextFeedSlotToFree].state = FEEDSTATE_CONSUMED;
        mNextFeedSlotToFree = uint8_t((mNextFeedSlotToFree + 1) % kFeedSlots);
    }
    Requests()[mCurrentRequest].state = REQUESTSTATE_FINISHED;
    mCurrentRequest = NextRequest(mCurrentRequest);
    const RequestInternal& next = Requests()[mCurrentRequest];
    // Samples that the decoder or the stream skips count as already played. With 1000 samples and
    // skips of 100 and 50, the position starts at 150 and 850 are left.
    mCurrentRequestSamplesPlayed = next.decoderSkip + next.streamSkip;
    mCurrentRequestNumSamples = next.numSamples;
}

BufferStatus SndPlayer1::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<SndPlayer1*>(plugIn);
    // A pending fade takes the whole call and leaves the requests and slots untouched. Both a
    // sample count and a valid last value are needed; PlayerDeclick's result decides whether the
    // next call fades again.
    if (p->mNumDeclickSamples && p->mIsDeclickDataValid) {
        p->mIsDeclickDataValid = PlayerDeclick(mixer, p->DeclickValues(), p->mMaxChannels, p->mSamplesRequested,
                                               &p->mNumDeclickSamples, p->mPreviousSampleRate);
        return BUFFERSTATUS_AVAILABLE;
    }
    p->mNumDeclickSamples = 0;
    // Sets an empty result in the last known format first, so that each early return below leaves
    // the mixer with defined values.
    mixer->mSrcNumSamples = 0;
    mixer->mSrcNumChannels = p->mPreviousNumChannels;
    mixer->mSrcSampleRate = p->mPreviousSampleRate;
    RequestInternal* r = &p->Requests()[p->mCurrentRequest];
    // A request ended for bad data, or never started, is passed over.
    for (uint32_t n = 0; n < p->mMaxRequests && r->state != REQUESTSTATE_FREE && r->numSamples == 0; ++n) {
        // Finishing moves mCurrentRequest, so r has to be fetched again. The limit of mMaxRequests
        // passes ends the loop even when no free request turns up.
        p->FinishCurrentRequest();
        r = &p->Requests()[p->mCurrentRequest];
    }
    if (r->state != REQUESTSTATE_STARTED && r->state != REQUESTSTATE_FED) return BUFFERSTATUS_UNAVAILABLE;
    // Storing the new format here is what lets the next call pass this test and decode. Nothing
    // has been consumed yet, so no sample is lost.
    if (r->sampleRate != p->mPreviousSampleRate || r->numChannels != p->mPreviousNumChannels) {
        // A new format costs one call without samples.
        mixer->mSrcNumChannels = p->mPreviousNumChannels = r->numChannels;
        mixer->mSrcSampleRate = p->mPreviousSampleRate = r->sampleRate;
        return BUFFERSTATUS_AVAILABLE;
    }
    // Steps over free slots but stops at the fill position, so an empty ring ends the loop.
    while (p->mNextFeedSlotToFree != p->mNextFeedSlotToFill && p->mFeedDesc[p->mNextFeedSlotToFree].state == FEEDSTATE_FREE)
        p->mNextFeedSlotToFree = uint8_t((p->mNextFeedSlotToFree + 1) % kFeedSlots);
    SndPlayer1FeedDesc* f = &p->mFeedDesc[p->mNextFeedSlotToFree];
    // The oldest slot has to hold a chunk of the current request; until one is fed there is
    // nothing to decode.
    if (f->state != FEEDSTATE_FED || f->request != p->mCurrentRequest) return BUFFERSTATUS_UNAVAILABLE;
    int32_t requested = p->mSamplesRequested;
    if (r->startTime != 0.0) {
        const int32_t wait = p->WaitForStartTime(*r, mixer);
        if (wait < 0) return BUFFERSTATUS_UNAVAILABLE;
        if (wait > 0) {
            const float pitch = mixer->mTotalPitch > 0.0f ? mixer->mTotalPitch : 1.0f;
            int32_t n = int32_t(float(wait) * r->sampleRate / (mixer->mpMixerExecuteParams
                                                                   ? mixer->mpMixerExecuteParams->outputSampleRate
                                                                   : r->sampleRate) / pitch);
            if (n > requested) n = requested;
            for (uint32_t c = 0; c < r->numChannels; ++c)
                for (int32_t i = 0; i < n; ++i) mixer->mpSampleBuffer[0]->LockChannel(c)[i] = 0.0f;
            // The silence is a result of its own. startTime is still set, so the next call asks
            // again and starts decoding once the mix time has caught up.
            mixer->mSrcNumSamples = n;
            return BUFFERSTATUS_AVAILABLE;
        }
    }

    System* system = p->mpSystemUseGetSystemAccessor;
    StackMemoryHandle scratch;
    // The allocation and mpLoadedDecoder are held until the end of the slot loop below. A return
    // added in between would skip the Free.
    system->mpStackAllocator->Alloc(&scratch, r->decoderInstanceSize);
    p->mpLoadedDecoder = r->pDecoder;
    int32_t skipped = 0;
    // Decodes samples to be dropped, in pieces of at most kSkipPiece, into buffer 1, which the
    // real decode then overwrites. If the decoder runs dry with 40 still to skip, playerSkip keeps
    // the 40, nothing is output, and the next call goes on from there.
    while (r->playerSkip > 0) {
        const int32_t piece = r->playerSkip < kSkipPiece ? r->playerSkip : kSkipPiece;
        const int32_t got = DecoderBaseModule::DecodeImpl(r->pDecoder, mixer->mpSampleBuffer[1], piece);
        if (got <= 0) break;
        r->playerSkip -= got;
        skipped += got;
    }
    const int32_t left = r->numSamples - p->mCurrentRequestSamplesPlayed;
    // Caps the output at the request's end: with 1000 samples, 900 played and 256 requested, want
    // is 100. The next request then begins in a later call.
    const int32_t want = requested < left ? requested : left;
    const int32_t decoded = r->playerSkip > 0 ? 0 : DecoderBaseModule::DecodeImpl(r->pDecoder, mixer->mpSampleBuffer[1], want);
    // The decode went to buffer 1; the swap makes it buffer 0, which the lines below read.
    mixer->SwapBuffers();
    if (decoded > 0) {
        const uint32_t n = r->numChannels < p->mMaxChannels ? r->numChannels : p->mMaxChannels;
        // Keeps the last sample of each channel as the value a later fade starts from. No fade
        // begins until mNumDeclickSamples is set as well.
        for (uint32_t c = 0; c < n; ++c) p->DeclickValues()[c] = mixer->mpSampleBuffer[0]->LockChannel(c)[decoded - 1];
        p->mIsDeclickDataValid = 1;
    }
    mixer->mSrcNumSamples = decoded;
    // Skipped samples move the position too, since numSamples counts them.
    p->mCurrentRequestSamplesPlayed += decoded + skipped;
    // Feed slots the decoder has used up.
    while (f->state == FEEDSTATE_FED && f->request == p->mCurrentRequest &&
           r->pDecoder->GetSamplesRemaining(f->decoderRequestHandle) == 0) {
        // A slot is given up only when the decoder has no samples left from its chunk. This runs
        // before the request can be finished below, because the loop compares with
        // mCurrentRequest.
        f->state = FEEDSTATE_CONSUMED;
        p->mNextFeedSlotToFree = uint8_t((p->mNextFeedSlotToFree + 1) % kFeedSlots);
        f = &p->mFeedDesc[p->mNextFeedSlotToFree];
    }
    p->mpLoadedDecoder = nullptr;
    system->mpStackAllocator->Free(scratch);
    if (p->mCurrentRequestSamplesPlayed >= r->numSamples) {
        // A looping request stays current and only its position goes back. With 1000 samples and a
        // loop start of 200, each further round has 800 left.
        if (r->loopStart >= 0)
            p->mCurrentRequestSamplesPlayed = r->loopStart;
        else
            p->FinishCurrentRequest();
    }
    // Reports a shortage only if samples were asked for and none were decoded or skipped. A call
    // that only skipped still made progress.
    if (decoded == 0 && skipped == 0 && requested > 0) return BUFFERSTATUS_UNAVAILABLE;
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
