// The generic player's block: it announces a new format, plays a start
// time's lead-in of silence, skips and decodes from the current feed slot
// and moves on to the next request when one is played out.
#include <cstring>

#include "audio/core/System.h"
#include "audio/plugins/GenericPlayer.h"
#include "audio/plugins/PlayerDeclick.h"

namespace qv { namespace audio { namespace core {

// Each block yields one result: a piece of declick fade, a format announcement, lead-in silence,
// or samples from a single feed slot. PreProcess must run first, since its frame count bounds what
// Process and Declick produce. Process reads the slots the timer filled and marks a finished one
// consumed, leaving the chunk's release to the timer. The last decoded sample of each channel is
// kept as the starting level for a later fade.
int32_t GenericPlayer::PreProcess(PlugIn* plugIn, Mixer*, bool, int32_t frames)
{
    static_cast<GenericPlayer*>(plugIn)->mSamplesRequested = uint16_t(frames);
    return 0;
}

// The result becomes the valid flag, so Process keeps coming back here until that flag or the
// remaining count reaches zero.
void GenericPlayer::Declick(Mixer* mixer)
{
    mIsDeclickDataValid = PlayerDeclick(mixer, DeclickValues(), mOutputChannels, mSamplesRequested,
                                        &mNumDeclickSamples, mPreviousSampleRate);
}

namespace {
// The request's lead-in of silence before its start time, in samples: 0
// when it starts now; -1 when it starts in a later block.
int32_t LeadIn(double startTime, const Mixer* mixer)
{
    const double ahead = startTime - mixer->mCurrentMixTime;
    if (ahead <= 0.0) return 0;
    const double samples = ahead * mixer->mpMixerExecuteParams->outputSampleRate;
    // The limit applies to output samples, before pitch. At 48000 Hz, 2 ms ahead is 96 samples,
    // which pitch 2.0 turns into 192 source samples; 10 ms is 480, so it waits.
    if (samples >= GenericPlayer::kMaxStartLeadIn) return -1;
    const double leadIn = samples * mixer->mTotalPitch;
    return leadIn > 0.0 ? int32_t(leadIn + 0.5) : 0;
}
}  // namespace

BufferStatus GenericPlayer::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<GenericPlayer*>(plugIn);
    // A pending fade takes the whole block, before any request is looked at.
    if (p->mNumDeclickSamples && p->mIsDeclickDataValid) {
        p->Declick(mixer);
        return BUFFERSTATUS_AVAILABLE;
    }
    p->mNumDeclickSamples = 0;
    mixer->mSrcNumSamples = 0;
    RequestInternal* requests = p->Requests();
    int32_t decoded = 0, skipped = 0;
    StackMemoryHandle scratch{};
    bool reserved = false;
    System* system = p->mpSystemUseGetSystemAccessor;
    do {
        // Past requests that are played out or have nothing to play.
        RequestInternal* r = &requests[p->mCurrentRequest];
        bool decodable = IsDecodable(r->state);
        while (decodable) {
            const uint8_t s = p->mNextFeedSlotToFree;
            // Drained means feeding has ended and the next slot is empty or belongs to another
            // request. Without FEEDCOMPLETE, an empty slot only means that data is late.
            const bool drained = r->state == REQUESTSTATE_FEEDCOMPLETE &&
                                 (p->mDecoderFeed.feedState[s] == FEEDSTATE_EMPTY ||
                                  p->mDecoderFeed.requestIndex[s] != p->mCurrentRequest);
            if (r->numSamples != 0 && !drained) break;
            decodable = p->AdvanceCurrentRequest();
            r = &requests[p->mCurrentRequest];
        }
        if (!decodable) break;

        // The announced format is remembered, so the next call passes this test and no slot is
        // used up meanwhile.
        if (r->sampleRate != p->mPreviousSampleRate || r->numChannels != p->mOutputChannels) {
            // A new format costs this call; decoding starts on the next.
            mixer->mSrcSampleRate = r->sampleRate;
            mixer->mSrcNumChannels = r->numChannels;
            mixer->mSrcNumSamples = 0;
            p->mPreviousSampleRate = r->sampleRate;
            p->mOutputChannels = r->numChannels;
            return BUFFERSTATUS_AVAILABLE;
        }

        // Stops at the fill position, so the search cannot run round the ring for ever.
        while (p->mNextFeedSlotToFree != p->mNextFeedSlotToFill &&
               p->mDecoderFeed.feedState[p->mNextFeedSlotToFree] == FEEDSTATE_EMPTY)
            p->mNextFeedSlotToFree = NextSlot(p->mNextFeedSlotToFree);
        const uint8_t slot = p->mNextFeedSlotToFree;
        if (p->mDecoderFeed.feedState[slot] != FEEDSTATE_FED) break;  // starving

        if (r->startTime != 0.0) {
            const int32_t leadIn = LeadIn(r->startTime, mixer);
            // The start time is kept and the fed slot stays untouched, so a later block tests
            // again.
            if (leadIn < 0) {
                p->mCurrentRequestSamplesPlayed = 0;
                break;
            }
            if (leadIn > 0) {
                // A lead-in longer than the block is cut to it. The start time stays set, so the
                // next call works out the rest from the new mix time.
                const int32_t n = leadIn < p->mSamplesRequested ? leadIn : p->mSamplesRequested;
                for (uint32_t c = 0; c < r->numChannels; ++c)
                    std::memset(mixer->mpSampleBuffer[1]->LockChannel(c), 0, size_t(n) * sizeof(float));
                mixer->SwapBuffers();
                mixer->mSrcNumSamples = n;
                mixer->mSrcNumChannels = r->numChannels;
                mixer->mSrcSampleRate = r->sampleRate;
                p->mCurrentRequestSamplesPlayed = 0;
                return BUFFERSTATUS_AVAILABLE;
            }
            // Clearing it lets the request's later blocks go straight to decoding.
            r->startTime = 0.0;
        }

        // Taken only after the early returns above, so every path that reserves it reaches the
        // Free below.
        system->mpStackAllocator->Alloc(&scratch, r->decoderInstanceSize);
        reserved = true;
        Decoder* decoder = r->pDecoder;
        const uint8_t handle = p->mDecoderFeed.decoderRequestHandle[slot];
        const int32_t remaining = decoder->GetSamplesRemaining(handle);
        // The skip is limited to this slot and the rest carries over. With 1000 to skip and 600
        // remaining, steps of 256, 256 and 88 leave 400 for the next slot.
        const int32_t skip = r->playerSkipRemaining < remaining ? r->playerSkipRemaining : remaining;
        while (skipped < skip) {
            const int32_t step = skip - skipped < kSkipStep ? skip - skipped : kSkipStep;
            const int32_t got = DecoderBaseModule::DecodeImpl(decoder, mixer->mpSampleBuffer[1], step);
            if (got <= 0) break;
            skipped += got;
        }
        r->playerSkipRemaining -= skipped;
        const int32_t left = remaining - skipped;
        const int32_t want = p->mSamplesRequested < left ? p->mSamplesRequested : left;
        decoded = want > 0 ? DecoderBaseModule::DecodeImpl(decoder, mixer->mpSampleBuffer[1], want) : 0;

        if (decoded > 0) {
            // Read before SwapBuffers, while the decoded samples are still in buffer 1.
            p->mIsDeclickDataValid = 1;
            for (uint32_t c = 0; c < r->numChannels; ++c)
                p->DeclickValues()[c] = mixer->mpSampleBuffer[1]->LockChannel(c)[decoded - 1];
        }
        mixer->SwapBuffers();
        mixer->mSrcNumSamples = decoded;
        mixer->mSrcNumChannels = r->numChannels;
        mixer->mSrcSampleRate = r->sampleRate;

        p->mCurrentRequestHandle = r->requestHandle;
        // The first block starts from the samples already skipped in the stream and decoder, so
        // the position counts from the start of the file. Skips of 4096 and 100, then 28 skipped
        // and 256 decoded here, give 4480.
        if (p->mCurrentRequestSamplesPlayed == 0) p->mCurrentRequestSamplesPlayed = r->streamSkip + r->decoderSkip;
        p->mCurrentRequestSamplesPlayed += decoded + skipped;
        p->mCurrentRequestSampleRate = r->sampleRate;
        p->mCurrentRequestNumSamples = r->numSamples;

        if (decoder->GetSamplesRemaining(handle) == 0) {
            p->mDecoderFeed.feedState[slot] = FEEDSTATE_CONSUMED;
            p->mNextFeedSlotToFree = NextSlot(slot);
            const uint8_t next = p->mNextFeedSlotToFree;
            // Moves on at once when no fed slot of this request follows; if feeding is still going
            // on, the request stays current and waits.
            if (r->state == REQUESTSTATE_FEEDCOMPLETE &&
                !(p->mDecoderFeed.feedState[next] == FEEDSTATE_FED &&
                  p->mDecoderFeed.requestIndex[next] == p->mCurrentRequest))
                p->AdvanceCurrentRequest();
        }
    } while (false);

    if (reserved) system->mpStackAllocator->Free(scratch);
    // Also covers the early breaks, so the mixer sees the last announced format even when nothing
    // was decoded.
    mixer->mSrcNumChannels = p->mOutputChannels;
    mixer->mSrcSampleRate = p->mPreviousSampleRate;
    // A block spent wholly on skipping still counts as available, because it made progress.
    if (decoded == 0 && skipped == 0 && p->mSamplesRequested > 0) return BUFFERSTATUS_UNAVAILABLE;
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
