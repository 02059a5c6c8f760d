// The QxLayer3 decoders. Units are found by size alone: a version-1 unit's
// size comes from its granule's side info, a version-2 block's from its
// header; a request's skip jumps whole time steps through the seek table.
// Counts and offsets of the PCM blocks are clamped to the 576 samples of a
// unit, and a request that gave its size stops at its end with silence.
#include "audio/codec/QxLayer3Dec.h"

#include <cstring>
#include <new>

#include "audio/core/GainKernels.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
constexpr int32_t kUnitSamples = int32_t(kLayer3GranuleLines);
// The largest version-1 unit: header, side info and two channels of
// 4095 bits of main data, with a little to spare.
constexpr uint32_t kMaxUnitBytes = 1200;

uint32_t ReadBig32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
}  // namespace

// The size in the low 12 bits counts the header itself. Without the top bit the block is a 2-byte
// header and a granule: 0x0062 gives size 98 and 96 granule bytes. With it, a second word packs
// mode, offset, PCM count and granule size in 2, 10, 10 and 10 bits: 0x04010064 means mode 0,
// offset 64, 64 PCM samples and a 100-byte granule, so PCM starts at byte 106.
uint32_t QxLayer32Block::Read(const uint8_t* p)
{
    const uint32_t word = uint32_t(p[0]) << 8 | p[1];
    const uint32_t size = word & 0xFFFu;
    mNumChannels = (word & 0x4000u) ? 2 : 1;
    if (word & 0x8000u) {
        const uint32_t ext = ReadBig32(p + 2);
        mBlockOffsetMode = BlockOffsetMode(ext >> 30);
        mOffsetSamples = (ext >> 20) & 0x3FFu;
        mPcmSamples = (ext >> 10) & 0x3FFu;
        mGranuleSize = ext & 0x3FFu;
        // Offset 0 stands for "no granule"; GetUsableSamples and DecodeGranule both test for it.
        mGranuleOffset = mGranuleSize ? 6 : 0;
        mPcmDataOffset = mGranuleSize + 6;
    } else {
        mBlockOffsetMode = BLOCKOFFSETMODE_IGNORE;
        mOffsetSamples = mPcmSamples = 0;
        mGranuleOffset = 2;
        mGranuleSize = size >= 2 ? size - 2 : 0;
        mPcmDataOffset = 0;
    }
    return size;
}

// Samples the block contributes before latency and skip are taken off. In the IGNORE mode an
// offset of 100 with a granule leaves 476. The result can exceed 576, as a MUTE block without a
// granule counts its PCM samples twice, so DecodeGranule caps it.
uint32_t QxLayer32Block::GetUsableSamples() const
{
    const bool granule = mGranuleOffset != 0;
    switch (mBlockOffsetMode) {
    case BLOCKOFFSETMODE_IGNORE:
        return granule ? (mOffsetSamples < 576 ? 576 - mOffsetSamples : 0) : mPcmSamples;
    case BLOCKOFFSETMODE_PRESERVE: return granule ? 576 : mPcmSamples;
    case BLOCKOFFSETMODE_MUTE: return granule ? 576 : 2 * mPcmSamples;
    default: return 576;
    }
}

// The size does not grow with the channel count, because CreateInstance allocates the cores
// separately.
uint32_t QxLayer3DecBase::GetSize(uint32_t channels, uint32_t* alignment)
{
    GetSizeOf<QxLayer3DecBase>(channels, alignment);
    *alignment = 4;
    return uint32_t(sizeof(QxLayer3DecBase));
}

namespace {
// The three classes differ only in their syntax version and GUID.
DecoderDesc QxLayer3Desc(int (*create)(Decoder*), uint32_t guid)
{
    return {&QxLayer3DecBase::GetSize, create, &QxLayer3DecBase::ReleaseEvent, &QxLayer3DecBase::DecodeEvent, {},
            guid, 576};
}
}  // namespace

DecoderDesc* QxLayer31Dec::GetDecoderDesc()
{
    static DecoderDesc desc = QxLayer3Desc(&CreateInstanceEvent, MakeGuid("QL31"));
    return &desc;
}
DecoderDesc* QxLayer32PcmDec::GetDecoderDesc()
{
    static DecoderDesc desc = QxLayer3Desc(&CreateInstanceEvent, MakeGuid("L32P"));
    return &desc;
}
DecoderDesc* QxLayer32SpikeDec::GetDecoderDesc()
{
    static DecoderDesc desc = QxLayer3Desc(&CreateInstanceEvent, MakeGuid("L32S"));
    return &desc;
}

int QxLayer3DecBase::CreateInstance(Decoder* decoder, uint8_t version)
{
    auto* d = ConstructOver<QxLayer3DecBase>(decoder);
    const uint32_t channels = d->mNumChannels;
    d->mTotalChannels = uint8_t(channels);
    d->mVersion = version;
    // One core per channel pair, the last one mono for an odd count: 5 channels need 3 cores.
    const uint32_t cores = (channels + 1) / 2;
    d->mNumQxLayer3CoreInstances = 0;
    if (cores == 0) return 0;
    System* system = d->GetSystem();
    void* memory = system->New2Alloc("qv::audio::core::QxLayer3Cores", uint32_t(cores * sizeof(QxLayer3Core)), 16,
                                     nullptr, 0);
    if (!memory) return 0;
    d->mpQxLayer3Cores = static_cast<QxLayer3Core*>(memory);
    bool ok = true;
    for (uint32_t k = 0; k < cores; ++k) {
        QxLayer3Core* core = new (d->mpQxLayer3Cores + k) QxLayer3Core();
        // Counted as each core is constructed, so ReleaseEvent destroys exactly the cores that
        // exist, even when an Initialize fails.
        d->mNumQxLayer3CoreInstances = uint8_t(k + 1);
        // The core's destructor hands its filterbank state back through this pointer.
        core->mpSystemUseGetSystemAccessor = system;
        const uint32_t coreChannels = (k == cores - 1 && (channels & 1u)) ? 1 : 2;
        ok = ok && core->Initialize(coreChannels, system) == 0;
    }
    d->mNewFeed = 0;
    d->mOpenDecoders = uint8_t(cores);
    d->mLatency = kQxLayer3Latency;
    d->mSkipSamples = 0;
    d->mpEncodedSample = nullptr;
    d->mRemainingSamples = 0;
    d->mNextBlockSize = 0;
    d->mpEncodedDataEnd = nullptr;
    return ok ? 1 : 0;
}

// The cores were built by placement new, so their destructors are called by hand, and before the
// block holding them is freed. Clearing the pointer turns a second call into a no-op.
void QxLayer3DecBase::ReleaseEvent(Decoder* decoder)
{
    auto* d = static_cast<QxLayer3DecBase*>(decoder);
    if (!d->mpQxLayer3Cores) return;
    for (uint32_t k = 0; k < d->mNumQxLayer3CoreInstances; ++k) d->mpQxLayer3Cores[k].~QxLayer3Core();
    d->GetSystem()->New2Free(d->mpQxLayer3Cores, nullptr);
    d->mpQxLayer3Cores = nullptr;
    d->mNumQxLayer3CoreInstances = 0;
}

void QxLayer3DecBase::Reset()
{
    mLatency = kQxLayer3Latency;
    mNextBlockSize = 0;
    mpEncodedDataEnd = nullptr;
    mSkipSamples = 0;
}

// Moves mpEncodedSample over the whole time steps that the skip covers and leaves the remainder in
// mSkipSamples for DecodeGranule to drop. Without the delay, a skip of 1500 jumps 2 steps, covers
// 1152 and leaves 348.
void QxLayer3DecBase::SkipBlocks()
{
    const int32_t skip = mSkipSamples;
    const bool countsDelay = mNewFeed && mVersion != 1;
    // The same test as steps < 2 below. In that case one unit comes off the latency and none of
    // the skip is covered; from two steps on, the jump takes in the whole delay and the rest
    // counts against the skip.
    if (countsDelay && skip < kUnitSamples - (kQxLayer3Latency - kUnitSamples))
        mLatency -= kUnitSamples;
    else
        mLatency = 0;
    int32_t steps, covered;
    if (countsDelay) {
        steps = (skip + kQxLayer3Latency) / kUnitSamples;
        covered = steps > 1 ? steps * kUnitSamples - kQxLayer3Latency : 0;
    } else {
        steps = skip / kUnitSamples;
        covered = steps * kUnitSamples;
    }
    mSkipSamples -= covered;
    // mVersion 0 has one seek entry per step, the others one per ten steps. For 25 steps two
    // entries cover 20 and the last 5 are walked block by block; the -1 leaves at least one step
    // to walk when steps is a multiple of ten.
    const int32_t entries = mVersion == 0 ? steps : (steps - 1) / 10;
    uint32_t offset = 0;
    for (int32_t e = 0; e < entries && mpSeekData; ++e) {
        const auto* b = reinterpret_cast<const uint8_t*>(mpSeekData + e);
        // Entries are unsigned big-endian byte counts that add up, so they are assembled from
        // bytes despite the signed type of mpSeekData.
        offset += uint16_t(b[0] << 8 | b[1]);
    }
    if (mVersion != 0)
        for (int32_t s = (entries > 0 ? entries : 0) * 10; s < steps; ++s)
            for (uint32_t k = 0; k < mNumQxLayer3CoreInstances; ++k) {
                if (BytesLeft(mpEncodedSample + offset) < 2) break;
                offset += QxLayer32Block::ReadBlockSize(mpEncodedSample + offset);
            }
    mpEncodedSample += offset;
}

// Without a known end the result is the largest value, which lets the length checks pass; at or
// past the end it is 0.
uint32_t QxLayer3DecBase::BytesLeft(const uint8_t* p) const
{
    if (!mpEncodedDataEnd) return 0xFFFFFFFFu;
    return p < mpEncodedDataEnd ? uint32_t(mpEncodedDataEnd - p) : 0u;
}

// Reads interleaved big-endian 16-bit samples, stores them as whole numbers and then scales the
// row: 0xC000 becomes -16384 and then -0.5. The caller limits count to the room in the rows.
void QxLayer3DecBase::DecodePcm(float* const* outputs, const uint8_t* src, uint32_t channels, uint32_t count)
{
    for (uint32_t ch = 0; ch < channels; ++ch) {
        const uint8_t* p = src + 2 * ch;
        for (uint32_t i = 0; i < count; ++i, p += 2 * channels) outputs[ch][i] = float(int16_t(p[0] << 8 | p[1]));
        ScaleSamples(outputs[ch], 1.0f / 32768.0f, int32_t(count));
    }
}

// Unlike a version-2 block's PCM, the samples lie channel after channel, hence one mono DecodePcm
// call per channel. The offset counts from the first sample after the dropped latency: first 100,
// offset 20 and count 500 start at 120 and write only 456 samples. The returned size still covers
// all 500, so the next unit is found.
uint32_t QxLayer3DecBase::DecodeSpecialBlock(const uint8_t* p, float* const* outputs, uint32_t channels, uint32_t first)
{
    const uint32_t count = ReadBig32(p), offset = ReadBig32(p + 4);
    const uint32_t size = 8 + channels * count * 2;
    const uint32_t start = first + offset;
    const uint32_t room = start < 576 ? 576 - start : 0;
    const uint32_t n = count < room ? count : room;
    for (uint32_t ch = 0; ch < channels; ++ch) {
        float* row[1] = {outputs[ch] + start};
        if (n) DecodePcm(row, p + 8 + ch * count * 2, 1, n);
    }
    return size;
}

// Decodes one core's unit into 576-sample rows, lays any PCM over it, then shifts the kept samples
// to the front. Returns the bytes to advance, and through the pointers the samples kept and those
// charged to latency and skip. It leaves mLatency and mSkipSamples alone, since the other cores of
// the same time step must see the same values.
uint32_t QxLayer3DecBase::DecodeGranule(const uint8_t* unit, float* const* outputs, QxLayer3Core* core,
                                        int32_t* usable, int32_t* latencyDropped, int32_t* skipDropped,
                                        uint32_t channels)
{
    int32_t u = kUnitSamples, trim = 0, mute = 0;
    *latencyDropped = *skipDropped = 0;
    const uint32_t left = BytesLeft(unit);
    // Past the end a unit has size 0 and yields silence, so a request can still deliver its full
    // sample count.
    const bool ended = left < 2;
    QxLayer32Block block;
    const uint8_t* granule = nullptr;
    uint32_t granuleBytes = 0;
    if (!ended) {
        if (mVersion == 0) {
            granule = unit + 1;
            granuleBytes = left - 1 < kMaxUnitBytes ? left - 1 : kMaxUnitBytes;
        } else {
            const uint32_t size = block.Read(unit);
            // A granule must fit both its block and the data left; otherwise it is not decoded and
            // the rows become silence.
            if (block.mGranuleOffset && block.mGranuleOffset + block.mGranuleSize <= (left < size ? left : size)) {
                granule = unit + block.mGranuleOffset;
                granuleBytes = block.mGranuleSize;
            }
        }
    }
    bool decoded = false;
    if (granule) {
        // The core reads without an end; near the data's end it reads a
        // zero-padded copy of the granule instead.
        uint8_t padded[kQxLayer3CoreReadBytes];
        const uint8_t* from = granule;
        if (BytesLeft(granule) < kQxLayer3CoreReadBytes) {
            const uint32_t n = granuleBytes < kQxLayer3CoreReadBytes ? granuleBytes : kQxLayer3CoreReadBytes;
            std::memcpy(padded, granule, n);
            std::memset(padded + n, 0, sizeof(padded) - n);
            from = padded;
        }
        // Open clears the filterbank state, while FeedEncodedData keeps the overlap that joins
        // this granule to the previous one.
        if (mOpenDecoders > 0) {
            core->Open(from);
            --mOpenDecoders;
        } else {
            core->FeedEncodedData(from);
        }
        // A granule whose side info reaches past its bytes is silence.
        decoded = core->Decode(outputs) == 0 && core->mFrameSize <= granuleBytes;
    }
    // Zeroed before the PCM step, because a block without a granule can still write its PCM
    // samples into these rows.
    if (!decoded)
        for (uint32_t ch = 0; ch < channels; ++ch) std::memset(outputs[ch], 0, sizeof(float) * kUnitSamples);

    int32_t latency = 0;
    if (mVersion == 0 || ended) {
        // A latency of 200 trims 200 and keeps 376 samples; one of 700 uses up the whole unit and
        // leaves 124 for the next.
        if (mVersion == 0 && mLatency > 0) {
            if (mLatency < u) {
                latency = trim = mLatency;
                u -= mLatency;
            } else {
                latency = u;
                u = 0;
            }
        }
    } else {
        u = int32_t(block.GetUsableSamples());
        if (u > kUnitSamples) u = kUnitSamples;
        // IGNORE cuts the samples before the offset away, whereas MUTE keeps their time and
        // silences them further down.
        if (block.mBlockOffsetMode == BLOCKOFFSETMODE_IGNORE) trim = int32_t(block.mOffsetSamples);
        if (block.mBlockOffsetMode == BLOCKOFFSETMODE_MUTE) mute = int32_t(block.mOffsetSamples);
    }
    *latencyDropped = latency;
    // The skip comes on top of the trim already made: with trim 200, 376 usable and a skip of 100,
    // 276 samples remain from position 300.
    if (mSkipSamples > 0) {
        if (mSkipSamples < u) {
            *skipDropped = mSkipSamples;
            u -= mSkipSamples;
            trim += mSkipSamples;
        } else {
            *skipDropped = u;
            u = 0;
        }
    }

    uint32_t size = 0;
    if (ended) {
        size = 0;
    } else if (mVersion == 0) {
        // The leading byte plus the granule; mFrameSize is also set when Decode failed.
        size = 1 + core->mFrameSize;
        if (unit[0] == 0xEE && BytesLeft(unit + size) >= 8) {
            const uint32_t count = ReadBig32(unit + size);
            // The 64-bit product keeps a huge count from wrapping to a small size. A block that
            // does not fit moves the cursor to the end of the data.
            if (BytesLeft(unit + size) >= 8 + uint64_t(channels) * count * 2)
                size += DecodeSpecialBlock(unit + size, outputs, channels, uint32_t(latency));
            else
                size = left;
        }
    } else {
        size = block.Read(unit);
        // A zero size would leave the cursor on the same block; with a known end, the bytes left
        // take it there instead.
        if (size == 0 || size > left) size = left;
        const uint32_t offset = block.mOffsetSamples < 576 ? block.mOffsetSamples : 576;
        // An offset of 500 with 200 PCM samples writes only 76. Offsets refer to untrimmed
        // positions, so the PCM has to be written before the shift below.
        uint32_t count = block.mPcmSamples < 576 - offset ? block.mPcmSamples : 576 - offset;
        const uint32_t pcmBytes = block.mPcmDataOffset + count * channels * 2;
        if (pcmBytes > size) count = 0;
        if (count) {
            float* rows[2] = {outputs[0] + offset, channels > 1 ? outputs[1] + offset : nullptr};
            DecodePcm(rows, unit + block.mPcmDataOffset, channels, count);
        }
    }
    // Keeps the move inside the 576-sample row: an IGNORE block without a granule, with offset 300
    // and 400 PCM samples, gives 276.
    if (trim + u > kUnitSamples) u = trim < kUnitSamples ? kUnitSamples - trim : 0;
    if (u > 0 && trim > 0)
        for (uint32_t ch = 0; ch < channels; ++ch)
            std::memmove(outputs[ch], outputs[ch] + trim, sizeof(float) * size_t(u));
    // The trim has already moved the muted part towards the front: an offset of 100 after a skip
    // of 30 leaves 70 samples to silence.
    if (mute - trim > 0)
        for (uint32_t ch = 0; ch < channels; ++ch) std::memset(outputs[ch], 0, sizeof(float) * size_t(mute - trim));
    *usable = u;
    return size;
}

// Ignores the requested sample count and returns what one time step yields, at most 576 samples; 0
// means there is no request.
int32_t QxLayer3DecBase::DecodeEvent(Decoder* decoder, SampleBuffer* out, int32_t)
{
    auto* d = static_cast<QxLayer3DecBase*>(decoder);
    if (d->mRemainingSamples <= 0) {
        const RequestDesc* r = d->GetCurrentRequestDesc();
        if (!r) return 0;
        // Only a new stream reopens the cores and restores the latency; other requests continue
        // with the filterbank state they find.
        if (r->feedType == FEEDTYPE_NEWSTREAM) {
            d->mOpenDecoders = d->mNumQxLayer3CoreInstances;
            d->mNewFeed = 1;
            d->Reset();
        }
        const auto* src = static_cast<const uint8_t*>(r->pSrc);
        d->mpEncodedSample = src;
        d->mpEncodedDataEnd = r->numBytes > 0 ? src + r->numBytes : nullptr;
        d->mpSeekData = static_cast<const int16_t*>(r->pSeekData);
        d->mNextBlockSize = 0;
        // Set after Reset, which zeroes it, and before SkipBlocks, which also needs the source,
        // end and seek pointers above.
        d->mSkipSamples = r->decoderSkip;
        d->mRemainingSamples = r->numSamples - r->decoderSkip;
        if (r->decoderSkip > 0) d->SkipBlocks();
    }
    int32_t produced = 0;
    // A step lost entirely to latency or skip yields nothing, so decoding goes on until at least
    // one sample is left.
    while (produced < 1) {
        int32_t usable = 0, latency = 0, skip = 0;
        for (uint32_t k = 0; k < d->mNumQxLayer3CoreInstances; ++k) {
            const uint32_t first = 2 * k;
            const uint32_t channels = first + 1 < d->mTotalChannels ? 2 : 1;
            // Core k fills channels 2k and 2k + 1; with 5 channels, core 2 gets channel 4 alone.
            float* rows[2] = {out->LockChannel(first), channels > 1 ? out->LockChannel(first + 1) : nullptr};
            d->mpEncodedSample += d->DecodeGranule(d->mpEncodedSample, rows, &d->mpQxLayer3Cores[k], &usable,
                                                   &latency, &skip, channels);
        }
        produced = usable;
        d->mNewFeed = 0;
        // Charged once per time step, after every core has trimmed by the same amounts.
        if (d->mLatency > 0) d->mLatency -= latency;
        if (d->mSkipSamples > 0) d->mSkipSamples -= skip;
    }
    // The last unit is cut to the request: with 200 samples remaining and 576 decoded, 200 are
    // returned and the next call fetches a new request.
    if (d->mRemainingSamples < produced) produced = d->mRemainingSamples;
    if (d->mRemainingSamples >= 0) d->mRemainingSamples -= produced;
    return produced;
}

}}}  // namespace qv::audio::core
