// The decoder base: request ring, decode loop and factory.
#include "audio/codec/Decoder.h"

#include <algorithm>
#include <cstring>

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Queues feed requests in a ring, decodes them into planar floats, and builds and frees the
// decoders themselves. Three cursors walk the ring: Feed fills slots at one, the codec takes up
// their data at another, and AdvanceDecodeState frees them at the last once their samples are
// delivered. DecoderFactory puts the codec instance, the ring and any block buffer into one
// allocation, with block samples in a second; Release gives both back.
constexpr uintptr_t RoundUpDecoderLayout(uintptr_t v, uintptr_t a) { return (v + a - 1) / a * a; }

// Rows of `from` starting at sample `first`, `n` of them, into `to` at `at`.
void CopyBlockRows(const SampleBuffer& from, uint32_t first, SampleBuffer* to, uint32_t at, uint32_t n, uint32_t channels)
{
    for (uint32_t ch = 0; ch < channels; ++ch)
        std::memcpy(to->LockChannel(ch) + at, from.LockChannel(ch) + first, n * sizeof(float));
}
}  // namespace

int Decoder::Feed(const void* pSrc, int32_t numSamples, uint8_t feedType, int32_t decoderSkip, const void* pSeekData,
                  uint8_t seekDataVersion, int32_t numBytes)
{
    const int slot = mFeedSlot;
    RequestDesc& r = Requests()[slot];
    // A nonzero numSamples marks a slot not yet fully delivered, so a full ring refuses the
    // request and leaves the queued ones intact.
    if (r.numSamples != 0) return 0;
    r.pSrc = pSrc;
    r.pSeekData = pSeekData;
    r.decoderSkip = decoderSkip;
    r.numSamples = numSamples;
    r.numBytes = numBytes;
    r.feedType = feedType;
    r.seekDataVersion = seekDataVersion;
    FeedEvent(slot);
    // Equal cursors here mean nothing else is queued, since a full ring has already returned.
    // AdvanceDecodeState reached this slot before it was filled, so the skip it loaded then was
    // not this request's.
    if (mFeedSlot == mDecodeSlot) mDecodeSlotSamplesDecoded = decoderSkip;
    AdvanceSlot(&mFeedSlot);
    return slot;
}

// Wraps at mMaxSlots: with 4 slots, 3 is followed by 0.
uint8_t Decoder::AdvanceSlot(uint8_t* cursor) const
{
    *cursor = static_cast<uint8_t>(*cursor + 1 == mMaxSlots ? 0 : *cursor + 1);
    return *cursor;
}

// Moves only the prepare cursor; the slot stays busy until AdvanceDecodeState frees it, so a codec
// can take up data ahead of delivery.
RequestDesc* Decoder::GetCurrentRequestDesc()
{
    RequestDesc* r = &Requests()[mPrepareSlot];
    if (r->numSamples == 0) return nullptr;
    AdvanceSlot(&mPrepareSlot);
    return r;
}

RequestDesc* Decoder::GetDecodingRequestDesc()
{
    RequestDesc* r = &Requests()[mDecodeSlot];
    return r->numSamples == 0 ? nullptr : r;
}

// Counts delivered samples, starting from the skip: a request of 1000 samples with a skip of 100
// is done after 900. Zeroing numSamples then frees the slot for Feed. An excess is not carried
// into the next request, so n must not pass the current one's end.
void Decoder::AdvanceDecodeState(int32_t n)
{
    mDecodeSlotSamplesDecoded += n;
    RequestDesc& r = Requests()[mDecodeSlot];
    if (mDecodeSlotSamplesDecoded < r.numSamples) return;
    r.numSamples = 0;
    AdvanceSlot(&mDecodeSlot);
    mDecodeSlotSamplesDecoded = Requests()[mDecodeSlot].decoderSkip;
}

int32_t Decoder::GetSamplesRemaining(int slot) const
{
    const RequestDesc& r = Requests()[slot];
    if (r.numSamples == 0) return 0;
    if (slot == mDecodeSlot) return r.numSamples - mDecodeSlotSamplesDecoded;
    return r.numSamples - r.decoderSkip;
}

void Decoder::Release()
{
    // Saved first, because the member is gone after the destructor. The release event runs while
    // the codec is still whole.
    System* system = mpSystemUseGetSystemAccessor;
    if (mpReleaseEvent) mpReleaseEvent(this);
    if (mSampleBufferStorage) system->New2Free(mSampleBufferStorage, nullptr);
    this->~Decoder();
    system->New2Free(this, nullptr);
}

int32_t DecoderBaseModule::DecodeImpl(Decoder* d, SampleBuffer* out, int32_t n)
{
    int32_t count = 0;
    if (!d->mIsBlockBased) {
        while (count < n) {
            const RequestDesc* r = d->GetDecodingRequestDesc();
            if (!r) break;
            // Stops at the request's end, so one decode call never spans two requests.
            const int32_t k = std::min(n - count, r->numSamples - d->mDecodeSlotSamplesDecoded);
            if (k <= 0) break;
            SampleBuffer at = *out;
            at.mpStorage = out->mpStorage + count;
            d->mpDecodeEvent(d, &at, k);
            d->AdvanceDecodeState(k);
            count += k;
        }
        return count;
    }

    SampleBuffer* b = d->BlockBuffer();
    if (d->mDecodedSamplesAvailable > 0) {
        const int32_t m = std::min<int32_t>(d->mDecodedSamplesAvailable, n);
        // Leftovers sit at the block's tail: if 500 of 1152 samples were delivered last time, 652
        // remain and start at 1152 - 652 = 500.
        CopyBlockRows(*b, b->mNumSamples - d->mDecodedSamplesAvailable, out, 0, m, d->mNumChannels);
        d->mDecodedSamplesAvailable = static_cast<uint16_t>(d->mDecodedSamplesAvailable - m);
        d->AdvanceDecodeState(m);
        count = m;
    }
    while (count < n) {
        const RequestDesc* r = d->GetDecodingRequestDesc();
        if (!r) break;
        const int32_t left = r->numSamples - d->mDecodeSlotSamplesDecoded;
        const int32_t e = d->mpDecodeEvent(d, b, std::min<int32_t>(n - count, b->mMaxSamples));
        // A codec that produced nothing for a busy slot would loop here for ever.
        if (e <= 0) break;
        // The last block of a request may run past its end: with 300 samples left and 1152
        // decoded, only 300 are kept. Only the t samples copied out are counted, so the slot stays
        // busy while the block holds leftovers.
        const int32_t v = std::min(e, left);
        b->mNumSamples = static_cast<uint16_t>(v);
        d->mDecodedSamplesAvailable = static_cast<uint16_t>(v);
        const int32_t t = std::min(v, n - count);
        CopyBlockRows(*b, 0, out, count, t, d->mNumChannels);
        d->mDecodedSamplesAvailable = static_cast<uint16_t>(d->mDecodedSamplesAvailable - t);
        d->AdvanceDecodeState(t);
        count += t;
    }
    return count;
}

Decoder* DecoderFactory(const DecoderDesc* desc, uint32_t numChannels, uint32_t slots, System* system)
{
    uint32_t alignment = 0;
    const uint32_t instance = desc->pGetSize(numChannels, &alignment);
    // Rounds up to the next multiple of 8: an instance of 2401 bytes puts the ring at 2408.
    const uintptr_t ringOffset = RoundUpDecoderLayout(instance, 8);
    uintptr_t size = ringOffset + slots * sizeof(RequestDesc);
    uintptr_t bufferOffset = 0;
    const bool blockBased = desc->maxBlockSize != 0;
    if (blockBased) {
        uint32_t bufferAlignment = 0;
        const uint32_t bufferSize = SampleBufferModule::GetSizeImpl(&bufferAlignment);
        bufferOffset = RoundUpDecoderLayout(size, bufferAlignment);
        size = bufferOffset + bufferSize;
        alignment = std::max(alignment, bufferAlignment);
    }

    void* mem = system->New2Alloc(nullptr, static_cast<uint32_t>(size), alignment, nullptr, 0);
    if (!mem) return nullptr;
    Decoder* d = new (mem) Decoder();
    // Clears just the base fields; the virtual table pointer lies outside them. The null storage
    // pointer lets Release run before any block storage exists.
    std::memset(static_cast<DecoderFields*>(d), 0, sizeof(DecoderFields));
    d->mpReleaseEvent = desc->pReleaseEvent;
    d->mNumChannels = static_cast<uint8_t>(numChannels);
    d->mpSystemUseGetSystemAccessor = system;
    d->mRequestDescOffset = static_cast<uint32_t>(ringOffset);
    d->mMaxSlots = static_cast<uint8_t>(slots);
    for (uint32_t i = 0; i < slots; ++i) {
        d->Requests()[i].pSrc = nullptr;
        d->Requests()[i].numSamples = 0;
    }
    // The ring, channel count and system must be set by now, as the codec may use them while it is
    // built. On refusal Release still calls the codec's release event, which must cope with a
    // partly built instance.
    if (!desc->pCreateInstanceEvent(d)) {
        d->Release();
        return nullptr;
    }
    // The base takes its final values once the codec is built over it.
    d->mpDecoder = d;
    d->mpDecodeEvent = desc->pDecodeEvent;
    d->mGuid = desc->guid;
    d->mInstanceSize = static_cast<uint32_t>(size);
    d->mDecodedSamplesAvailable = 0;
    d->mDecodeSlotSamplesDecoded = 0;
    d->mFeedSlot = d->mPrepareSlot = d->mDecodeSlot = 0;
    d->mMaxSlots = static_cast<uint8_t>(slots);
    d->mIsBlockBased = blockBased ? 1 : 0;
    d->mRequestDescOffset = static_cast<uint32_t>(ringOffset);
    if (blockBased) {
        d->mSampleBufferOffset = static_cast<uint32_t>(bufferOffset & 0xFFFF);
        // Rounds each row up to 8 floats, or 32 bytes, to match the allocation's alignment: 100
        // samples take 104.
        const uint32_t rowSamples = (desc->maxBlockSize + 7u) / 8u * 8u;
        d->mSampleBufferStorage = static_cast<float*>(
            system->New2Alloc("Decoder block storage", numChannels * rowSamples * sizeof(float), 32, nullptr, 0));
        if (!d->mSampleBufferStorage) {
            d->Release();
            return nullptr;
        }
        SampleBufferModule::CreateInstanceImpl(numChannels, 16, desc->maxBlockSize,
                                               reinterpret_cast<uint8_t*>(d) + bufferOffset, d->mSampleBufferStorage,
                                               system);
    }
    return d;
}

}}}  // namespace qv::audio::core
