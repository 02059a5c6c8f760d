// The partitioned convolution: sizing, the per-frame work plan and the
// frame-by-frame filtering.
#include "audio/core/FastFirEngine.h"

#include <cmath>
#include <cstring>

#include "audio/core/SampleBuffer.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Convolves a stream of mix frames with up to two block-partitioned responses. AllocateMemory
// sizes the buffers from the channel counts set before it, Configure attaches a response, and
// LoadDistributionCalc must then plan the work, because Filter does no more per frame than the
// plan allows. Filter queues input into one buffer while the block queued before it goes through
// forward transforms, multiply-accumulates over a ring of signal spectra and inverse transforms,
// with counters carrying progress from frame to frame. EndOfPeriod overlap-adds the result, flips
// the double buffers and steps the ring.
int32_t CeilDiv(int32_t a, int32_t b) { return b > 0 ? (a + b - 1) / b : 0; }
uint32_t Round16(uint32_t bytes) { return (bytes + 15u) / 16u * 16u; }

// Null when there is no System or no bytes are asked for, so one null test covers these cases and
// a refused request.
void* Alloc(const char* name, uint32_t bytes)
{
    System* system = System::spInstance;
    return system && bytes ? system->New2Alloc(name, bytes, 32, nullptr, 0) : nullptr;
}

void Free(void* p)
{
    if (p && System::spInstance) System::spInstance->New2Free(p, nullptr);
}

// v & (v - 1) clears the lowest set bit: 12 & 11 leaves 8, so 12 fails, while 16 & 15 leaves 0.
bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

// Rounds up between powers, 5 giving 3. AllocateMemory passes twice a checked power of two, so 512
// gives exactly 9.
int32_t Log2(int32_t v)
{
    int32_t n = 0;
    while ((1 << n) < v) ++n;
    return n;
}
}  // namespace

// Call this before AllocateMemory: buffer sizes come from these counts, and Configure and Filter
// use them again as strides, so a change needs a new allocation. Reset keeps them. A count of 0
// makes AllocateMemory fail.
void FastFirEngine::SetChannels(int32_t in, int32_t out)
{
    mInputChannels = in < 0 ? 0 : in > kMaxChannels ? kMaxChannels : in;
    mOutputChannels = out < 0 ? 0 : out > kMaxChannels ? kMaxChannels : out;
}

// Drops the old buffers, envelopes and attached responses before checking an argument, so a
// refused call leaves the engine empty too. Envelopes have to be allocated after this call.
bool FastFirEngine::AllocateMemory(int32_t mixFrame, int32_t B, int32_t R, int32_t length0, int32_t length1)
{
    Reset();
    // The block is a power of two made of whole mix frames; the retained
    // spectrum is whole bins of at most the B + 1 there are.
    if (mixFrame <= 0 || !IsPowerOfTwo(B) || B < mixFrame || B % mixFrame || B > (1 << 16) || R <= 0 || R % 2 ||
        R > 2 * B + 2 || length0 < 0 || length1 < 0 || mInputChannels <= 0 || mOutputChannels <= 0)
        return false;
    // A partly filled last block counts as a whole one: 1000 samples at B = 256 take 4 blocks.
    const int32_t blocks0 = CeilDiv(length0, B), blocks1 = CeilDiv(length1, B);
    mMaxSignalBlocks = blocks0 > blocks1 ? blocks0 : blocks1;
    // With no response there is still one slot, because Filter stores the spectrum of each input
    // block and EndOfPeriod advances modulo this count.
    if (mMaxSignalBlocks < 1) mMaxSignalBlocks = 1;
    // The product is formed in 64 bits so it cannot wrap before the test; once it passes, the
    // 32-bit byte counts below hold it.
    if (uint64_t(R) * uint64_t(mMaxSignalBlocks) * uint64_t(mInputChannels) * 4u > kMaxSignalBytes) {
        mMaxSignalBlocks = 0;
        return false;
    }
    mNumMixFrameSamples = mixFrame;
    mFFTInputSamples = B;
    // 2B real samples give B + 1 complex bins, hence two extra floats: B = 256 needs 514, which
    // the stride pads to 528.
    mFFTSamples = 2 * B + 2;
    mFFTSamplesRetained = R;
    mFFTBufStride = (mFFTSamples + 15) / 16 * 16;
    mSignalBufStride = R;
    mOADDBufStride = B;
    mFramesPerFFT = B / mixFrame;
    mIFFTBufStride = mFFTBufStride;
    mIFFTBufSize = mOutputChannels * mIFFTBufStride;

    // This sum has to match the carving in Configure: two input buffers, the inverse rows, two
    // overlap buffers, then the work plan.
    const uint32_t floats = uint32_t(2 * mInputChannels * mFFTBufStride + mIFFTBufSize + 2 * mOutputChannels * B);
    const uint32_t bytes = Round16(floats * 4u + uint32_t(mFramesPerFFT) * sizeof(MixFrameWork));
    mpBufStart = static_cast<float*>(Alloc("Reverb IR Buffer", bytes));
    mpSignalBuf = static_cast<float*>(
        Alloc("Signal IR Buffer", uint32_t(R) * uint32_t(mMaxSignalBlocks) * uint32_t(mInputChannels) * 4u));
    // Only lays out the transform tables; Filter computes them on its first frame.
    const bool fft = FFT_Alloc(uint32_t(Log2(2 * B)), false, &mFFTInstance) == 0;
    if (!mpBufStart || !mpSignalBuf || !fft) {
        Reset();
        return false;
    }
    // Zeroed history is silence, and the zeroed plan below lets Filter do no transforms until
    // LoadDistributionCalc has run.
    std::memset(mpSignalBuf, 0, uint32_t(R) * uint32_t(mMaxSignalBlocks) * uint32_t(mInputChannels) * 4u);
    std::memset(mpBufStart, 0, bytes);
    // Run with no response, just to set the pointers into the new block.
    return Configure(mixFrame, B, B, R, 1, 0, nullptr, 0, true);
}

// Never shrinks: a response that already fits returns true at once. B and R must be those of the
// allocation, since they fix the layout of the spectra being kept.
bool FastFirEngine::ReAllocateMemory(int32_t B, int32_t R, int32_t length)
{
    if (!mpSignalBuf || B != mFFTInputSamples || R != mFFTSamplesRetained) return false;
    const int32_t blocks = CeilDiv(length, B);
    if (blocks <= mMaxSignalBlocks) return true;
    if (uint64_t(R) * uint64_t(blocks) * uint64_t(mInputChannels) * 4u > kMaxSignalBytes) return false;
    const uint32_t blockFloats = uint32_t(R) * uint32_t(mInputChannels);
    auto* grown = static_cast<float*>(Alloc("Signal IR Buffer", blockFloats * uint32_t(blocks) * 4u));
    if (!grown) return false;
    // Ring order kept: blocks before the current one at the front, the rest
    // at the end, the new ones (no history yet) zeroed between them.
    const int32_t front = mCurrentBlock + 1 <= mMaxSignalBlocks ? mCurrentBlock + 1 : mMaxSignalBlocks;
    // Growing 4 slots to 6 with slot 1 current keeps 0 and 1, moves 2 and 3 to 4 and 5, and zeroes
    // 2 and 3. Two blocks back was slot 3 and is now slot 5, the same spectrum.
    const int32_t back = mMaxSignalBlocks - front;
    std::memcpy(grown, mpSignalBuf, blockFloats * uint32_t(front) * 4u);
    std::memset(grown + blockFloats * uint32_t(front), 0, blockFloats * uint32_t(blocks - mMaxSignalBlocks) * 4u);
    std::memcpy(grown + blockFloats * uint32_t(blocks - back), mpSignalBuf + blockFloats * uint32_t(front),
                blockFloats * uint32_t(back) * 4u);
    Free(mpSignalBuf);
    mpSignalBuf = grown;
    mMaxSignalBlocks = blocks;
    return true;
}

// Holds one gain per response block, at least as many as the signal history has. On failure the
// pointer is null and the size 0, and Filter then applies no envelope.
bool FastFirEngine::AllocateEnvelope(int32_t index, int32_t B, int32_t length)
{
    if (index < 0 || index > 1 || B <= 0) return false;
    int32_t n = CeilDiv(length, B);
    if (n < mMaxSignalBlocks) n = mMaxSignalBlocks;
    Free(mEnvelope[index]);
    mEnvelopeSize[index] = 0;
    mEnvelope[index] = static_cast<float*>(Alloc("Envelope Buffer", uint32_t((n + 3) / 4 * 4) * 4u));
    if (!mEnvelope[index]) return false;
    // Unity gain until InitializeEnvelope shapes it.
    for (int32_t j = 0; j < n; ++j) mEnvelope[index][j] = 1.0f;
    mEnvelopeSize[index] = n;
    return true;
}

// With 8 blocks, fraction 0.5 and level 1, type 1 gives 1, 0.75, 0.5, 0.25 and type 2 gives 1,
// 0.5625, 0.25, 0.0625, followed by four zeros. Another type leaves the first four gains as they
// were.
void FastFirEngine::InitializeEnvelope(int32_t index, float type, float level, float fraction, System*)
{
    if (index < 0 || index > 1 || !mEnvelope[index]) return;
    const int32_t m = mEnvelopeSize[index];
    const int32_t r = fraction > 1.0f ? m : fraction > 0.0f ? int32_t(fraction * float(m)) : 0;
    float* gain = mEnvelope[index];
    for (int32_t j = 0; j < r; ++j) {
        const float x = float(j) / float(r);
        if (type == 1.0f) gain[j] = level - float(j) * level / float(r);
        else if (type == 2.0f) gain[j] = level * (1.0f - x) * (1.0f - x);
    }
    for (int32_t j = r; j < m; ++j) gain[j] = 0.0f;
}

// Keeps a pointer to the response without copying it, so that memory must outlive its use here.
bool FastFirEngine::Configure(int32_t mixFrame, int32_t B, int32_t blockRetained, int32_t R, int32_t filterChannels,
                              int32_t length, const int16_t* filter, int32_t index, bool global)
{
    if (!mpBufStart || index < 0 || index > 1 || B != mFFTInputSamples || R != mFFTSamplesRetained ||
        mixFrame != mNumMixFrameSamples || filterChannels < 1 || filterChannels > kMaxChannels)
        return false;
    // A response longer than the history is cut to fit; call ReAllocateMemory first to keep all of
    // it.
    int32_t blocks = CeilDiv(length, B);
    if (blocks > mMaxSignalBlocks) blocks = mMaxSignalBlocks;
    mBlocks[index] = filter ? blocks : 0;
    mpFilterBuf[index] = filter;
    // Restarting the count makes the response meet only input transformed from now on, not older
    // blocks still in the ring.
    mBlocksProcessed[index] = 0;
    // Channel count and stride serve both responses, so the latest call sets them for the two.
    mFilterChannels = filterChannels;
    mFilterBlockStride = R + kFilterBlockHeaderWords;
    if (global) {
        float* p = mpBufStart;
        for (float*& q : mpFFTBuf) q = p, p += mInputChannels * mFFTBufStride;
        mpIFFTBuf = p, p += mIFFTBufSize;
        for (float*& q : mpOverlapAddBuf) q = p, p += mOutputChannels * mOADDBufStride;
        mpMixFrameWork = reinterpret_cast<MixFrameWork*>(p);
        if (blockRetained < 0) blockRetained = 0;
        if (blockRetained > B) blockRetained = B;
        // Keeping 192 of 256 gives a cut of 25 percent, which LoadDistributionCalc takes off the
        // multiply-accumulate cost.
        mPercentHighFrequencyCut = 100.0f * float(B - blockRetained) / float(B);
    }
    return true;
}

float FastFirEngine::EstimateLoad(const int32_t blocks[2], int32_t B, int32_t blockRetained, int32_t mixFrame) const
{
    if (B <= 0 || mixFrame <= 0) return 0.0f;
    const float n = float(B);
    const float mx = float(blocks[0] > blocks[1] ? blocks[0] : blocks[1]);
    const float mn = float(blocks[0] > blocks[1] ? blocks[1] : blocks[0]);
    const float load = K_FFT * n * std::log2(n) * float(mInputChannels + mOutputChannels) +
                       K_MAC * float(mOutputChannels) * (mx + K_MACRATIO * mn) * (float(blockRetained) / n) +
                       K_OADD * n * float(mOutputChannels);
    // The cost of a block is shared by the frames it spans: 256 samples in frames of 64 divide it
    // by 4.
    return load / (n / float(mixFrame));
}

// Run again after the block counts change. Costs are in units of one channel's transform, and each
// frame gets an equal share of what remains.
void FastFirEngine::LoadDistributionCalc(System*)
{
    if (!mpMixFrameWork) return;
    const int32_t frames = mFramesPerFFT;
    const int32_t maxBlocks = mBlocks[0] > mBlocks[1] ? mBlocks[0] : mBlocks[1];
    const int32_t minBlocks = mBlocks[0] > mBlocks[1] ? mBlocks[1] : mBlocks[0];
    const float fftUnit = K_FFT * std::log2(float(2 * mFFTInputSamples));
    float g = 0.0f, macCost = 0.0f;
    if (maxBlocks > 0) {
        g = (1.0f + K_MACRATIO * float(minBlocks) / float(maxBlocks)) * (1.0f - mPercentHighFrequencyCut / 100.0f) *
            float(mOutputChannels) * K_MAC * float(maxBlocks) / fftUnit;
        // Block j of both responses is handled in one step, so the step count follows the longer
        // response and the shorter one only raises the cost per step.
        macCost = g / float(maxBlocks);
    }
    float total = float(mInputChannels + mOutputChannels) + g + K_OADD * float(mOutputChannels) / fftUnit;
    int32_t ffts = mInputChannels, macs = maxBlocks, iffts = mOutputChannels;
    for (int32_t l = 0; l < frames; ++l) {
        // For 2 inputs, 2 outputs, no response blocks, B = 256 and 4 frames, the total is about
        // 4.28 and the first share 1.07, so each frame gets one transform.
        const float budget = total / float(frames - l);
        float left = budget;
        // An item is taken when at least half its cost is left, which rounds to the nearest count.
        // The zero tests keep the stages in order: products need the spectra of all inputs, and
        // inverses need finished sums.
        MixFrameWork w{0, 0, 0};
        while (ffts > 0 && left >= 0.5f) --ffts, ++w.FFTChannels, left -= 1.0f;
        while (ffts == 0 && macs > 0 && left >= 0.5f * macCost) --macs, ++w.MACBlocks, left -= macCost;
        while (ffts == 0 && macs == 0 && iffts > 0 && left >= 0.5f) --iffts, ++w.IFFTChannels, left -= 1.0f;
        if (l == frames - 1) {
            // The last frame completes the block whatever the estimate left.
            w.FFTChannels = uint16_t(w.FFTChannels + ffts);
            w.MACBlocks = uint16_t(w.MACBlocks + macs);
            w.IFFTChannels = uint16_t(w.IFFTChannels + iffts);
            ffts = macs = iffts = 0;
        }
        mpMixFrameWork[l] = w;
        // Subtracts what was really spent; left may be negative, and the later frames then get
        // smaller shares.
        total -= budget - left;
    }
}

const int16_t* FastFirEngine::FilterBlock(int32_t index, int32_t block, int32_t channel) const
{
    const int16_t* f = mpFilterBuf[index];
    if (!f) return nullptr;
    if (mFilterChannels == 1) return f + block * mFilterBlockStride;
    // Blocks are stored in order with their channels side by side, and outputs beyond the stored
    // channels wrap around: with 2 channels, block 4 for output 3 is at 1 + 4 * 2 = 9 strides.
    return f + (channel % mFilterChannels + block * mFilterChannels) * mFilterBlockStride;
}

void FastFirEngine::MultiplyAccumulateComplex(const float* s, const int16_t* f0, const int16_t* f1, float* out,
                                              float gain0, float gain1) const
{
    const int32_t bins = mFFTSamplesRetained / 2;
    const int16_t* b0 = f0 ? f0 + kFilterBlockHeaderWords : nullptr;
    const int16_t* b1 = f1 ? f1 + kFilterBlockHeaderWords : nullptr;
    for (int32_t k = 0; k < bins; ++k) {
        // Summing the two responses first means one complex multiply per bin, whether one or both
        // are present.
        float fr = 0.0f, fi = 0.0f;
        if (b0) fr += float(b0[2 * k]) * gain0, fi += float(b0[2 * k + 1]) * gain0;
        if (b1) fr += float(b1[2 * k]) * gain1, fi += float(b1[2 * k + 1]) * gain1;
        const float sr = s[2 * k], si = s[2 * k + 1];
        out[2 * k] += sr * fr - si * fi;
        out[2 * k + 1] += sr * fi + si * fr;
    }
}

void FastFirEngine::Filter(const SampleBuffer* in, SampleBuffer* out, System*, int32_t*, int32_t*, float gain0,
                           float gain1, const bool useEnvelope[2])
{
    // Leaves out as the caller passed it.
    if (!mpBufStart || !mpMixFrameWork) return;
    const int32_t B = mFFTInputSamples, frame = mNumMixFrameSamples, R = mFFTSamplesRetained;
    // At the first period buffer 1 stands in for the block before, so it must be silent. The
    // overlap buffers are adjacent, so one clear covers both.
    if (!mBuffersInitialized) {
        std::memset(mpFFTBuf[1], 0, uint32_t(mInputChannels * mFFTBufStride) * 4u);
        std::memset(mpIFFTBuf, 0, uint32_t(mIFFTBufSize) * 4u);
        std::memset(mpOverlapAddBuf[0], 0, uint32_t(2 * mOutputChannels * B) * 4u);
        FFT_Init(mFFTInstance);
        mBuffersInitialized = true;
    }
    float* queuing = mpFFTBuf[mFFTBufQueuing];
    float* complete = mpFFTBuf[mFFTBufQueuing ^ 1];
    for (int32_t ch = 0; ch < mInputChannels; ++ch)
        std::memcpy(queuing + ch * mFFTBufStride + mFrameCounter * frame, in->LockChannel(uint32_t(ch)),
                    uint32_t(frame) * 4u);

    const MixFrameWork& work = mpMixFrameWork[mFrameCounter];
    const int32_t blockFloats = R * mInputChannels;
    // The counter persists between frames, so this resumes at the first channel not yet
    // transformed in this period.
    for (int32_t i = 0; i < work.FFTChannels && mChannelsFFTd < mInputChannels; ++i, ++mChannelsFFTd) {
        float* x = complete + mChannelsFFTd * mFFTBufStride;
        // B samples padded to 2B leave room for the tail of a convolution with a B-sample
        // partition, which would otherwise wrap onto the start.
        std::memset(x + B, 0, uint32_t(B + 2) * 4u);
        FFT_ForwardReal(mFFTInstance, x);
        std::memcpy(mpSignalBuf + mCurrentBlock * blockFloats + mChannelsFFTd * R, x, uint32_t(R) * 4u);
        // Counted once the last input is in, so the products of this same period can already use
        // the current block.
        if (mChannelsFFTd + 1 == mInputChannels)
            for (int32_t k = 0; k < 2; ++k)
                if (mBlocksProcessed[k] < mBlocks[k]) ++mBlocksProcessed[k];
    }
    const int32_t maxBlocks = mBlocks[0] > mBlocks[1] ? mBlocks[0] : mBlocks[1];
    for (int32_t i = 0; i < work.MACBlocks && mBlocksMACd < maxBlocks; ++i, ++mBlocksMACd) {
        const int32_t j = mBlocksMACd;
        // With 8 slots, slot 2 current and j = 5, this gives -3 and then 5. One correction is
        // enough because Configure keeps the block count within the ring.
        int32_t signalBlock = mCurrentBlock - j;
        if (signalBlock < 0) signalBlock += mMaxSignalBlocks;
        for (int32_t ch = 0; ch < mOutputChannels; ++ch) {
            float* row = mpIFFTBuf + ch * mIFFTBufStride;
            // Clears the whole row, since the products reach only the retained bins and the rest
            // still holds old samples.
            if (j == 0) std::memset(row, 0, uint32_t(mIFFTBufStride) * 4u);
            const int16_t* f[2] = {nullptr, nullptr};
            float g[2] = {0.0f, 0.0f};
            for (int32_t k = 0; k < 2; ++k) {
                if (j >= mBlocks[k] || j >= mBlocksProcessed[k]) continue;
                const int16_t* block = FilterBlock(k, j, ch);
                if (!block || block[0] == 0) continue;  // no divisor: nothing to scale by
                float gain = k == 0 ? gain0 : gain1;
                if (useEnvelope && useEnvelope[k] && mEnvelope[k] && j < mEnvelopeSize[k]) gain *= mEnvelope[k][j];
                f[k] = block;
                // Undoes the block's integer scaling: gain 0.5 with divisor 4 multiplies the
                // stored values by 0.125.
                g[k] = gain / float(block[0]);
            }
            // Outputs beyond the inputs reuse the last input: with 2 inputs, output 5 reads input
            // 1.
            const int32_t input = mInputChannels > 1 ? (ch < mInputChannels ? ch : mInputChannels - 1) : 0;
            MultiplyAccumulateComplex(mpSignalBuf + signalBlock * blockFloats + input * R, f[0], f[1], row, g[0],
                                      g[1]);
        }
    }
    for (int32_t i = 0; i < work.IFFTChannels && mChannelsIFFTd < mOutputChannels; ++i, ++mChannelsIFFTd) {
        float* row = mpIFFTBuf + mChannelsIFFTd * mIFFTBufStride;
        // Without response blocks the loop above never ran, so the row is cleared here to give
        // silence.
        if (maxBlocks == 0) std::memset(row, 0, uint32_t(mIFFTBufStride) * 4u);
        FFT_InverseReal(mFFTInstance, row);
    }
    // Copy before EndOfPeriod, which overwrites this buffer with new tails.
    const float* finished = mpOverlapAddBuf[mOverlapAddBufActive];
    for (int32_t ch = 0; ch < mOutputChannels; ++ch)
        std::memcpy(out->LockChannel(uint32_t(ch)), finished + ch * B + mFrameCounter * frame, uint32_t(frame) * 4u);
    if (++mFrameCounter == mFramesPerFFT) EndOfPeriod();
}

void FastFirEngine::EndOfPeriod()
{
    const int32_t B = mFFTInputSamples;
    float* next = mpOverlapAddBuf[mOverlapAddBufActive ^ 1];
    float* done = mpOverlapAddBuf[mOverlapAddBufActive];
    for (int32_t ch = 0; ch < mOutputChannels; ++ch) {
        const float* row = mpIFFTBuf + ch * mIFFTBufStride;
        float* head = next + ch * B;
        float* tail = done + ch * B;
        // The inactive buffer already holds the previous block's tail; adding this block's first
        // half completes it for playing. The second half replaces samples just played and waits
        // for the next period.
        for (int32_t i = 0; i < B; ++i) head[i] += row[i];
        std::memcpy(tail, row + B, uint32_t(B) * 4u);
    }
    if (mMaxSignalBlocks > 0) mCurrentBlock = (mCurrentBlock + 1) % mMaxSignalBlocks;
    mFFTBufQueuing ^= 1;
    mOverlapAddBufActive ^= 1;
    mFrameCounter = 0;
    mChannelsFFTd = mBlocksMACd = mChannelsIFFTd = 0;
}

// Detaches one response and leaves the signal history and the other response running. The plan
// stays as it was until LoadDistributionCalc runs.
void FastFirEngine::ResetReverb(int32_t index)
{
    if (index < 0 || index > 1) return;
    mBlocks[index] = 0;
    mBlocksProcessed[index] = 0;
    mpFilterBuf[index] = nullptr;
}

// Can be called repeatedly, as the pointers are nulled. The inner buffers lie within mpBufStart
// and are not freed singly; the responses are not owned.
void FastFirEngine::Reset()
{
    Free(mpBufStart);
    Free(mpSignalBuf);
    for (float*& e : mEnvelope) Free(e), e = nullptr;
    FFT_Free(&mFFTInstance);
    mpBufStart = mpSignalBuf = mpIFFTBuf = nullptr;
    mpFFTBuf[0] = mpFFTBuf[1] = mpOverlapAddBuf[0] = mpOverlapAddBuf[1] = nullptr;
    mpFilterBuf[0] = mpFilterBuf[1] = nullptr;
    mpMixFrameWork = nullptr;
    mIFFTBufSize = mIFFTBufStride = mFilterChannels = mMaxSignalBlocks = mCurrentBlock = 0;
    mNumMixFrameSamples = mFFTInputSamples = mFFTSamples = mFFTSamplesRetained = 0;
    mFFTBufStride = mSignalBufStride = mOADDBufStride = mFramesPerFFT = mFilterBlockStride = 0;
    mFrameCounter = mOverlapAddBufActive = mFFTBufQueuing = 0;
    mChannelsFFTd = mBlocksMACd = mChannelsIFFTd = 0;
    for (int32_t k = 0; k < 2; ++k) mBlocks[k] = mBlocksProcessed[k] = mEnvelopeSize[k] = 0;
    mPercentHighFrequencyCut = 0.0f;
    mBuffersInitialized = false;
}

}}}  // namespace qv::audio::core
