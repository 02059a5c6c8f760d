// The granular player on the audio thread: block decoding, reading with
// resampling, the jump spread and the process call.
#include <cmath>
#include <cstring>

#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/slicko/SlickoPlayer.h"
#include "host/os/OSReport.h"

namespace qv { namespace audio { namespace core {

namespace {

constexpr int kSlickoChunkInputs = 64;  // the pitch ratio is recomputed at least this often
constexpr double kSlickoJumpPeriod = 0.01;
constexpr double kSlickoOverlapSeconds = 0.0005;

// The requested RPM within the attribute's range: a negative or NaN value
// would make the read lengths negative.
float SlickoRequestedRpm(const Param& attribute)
{
    const float f = attribute.mSafeFloat.value;
    if (!(f > 0.0f)) return 0.0f;
    return f < 20000.0f ? f : 20000.0f;
}

// Input samples for a crossfade of L outputs, within the history's room.
int SlickoFadeInputs(float inputs, int room)
{
    return inputs < float(room) ? int(inputs) : room;
}

}  // namespace

float slickoRandom(float range, uint32_t& seed)
{
    const float result = float(seed % 0x7FFFFFFFu) * (1.0f / 2147483648.0f) * range;
    const uint32_t e = seed ^ 0x1D872B41u;
    seed = (e >> 5) ^ ((e ^ (e >> 5)) << 27);
    return result;
}

void SlickoPlayer::SlickoSynthData::DecodeBlock(int block, bool fromOld, System*)
{
    const int inCopy = block - mOldDataBlockIndex;
    // A crossfade longer than the copy reads on in the recording, which holds
    // the same bytes.
    const bool old = fromOld && mOldDataBlockIndex >= 0 && inCopy >= 0 && inCopy < mOldDataBlockCount;
    SlickoDecodeBlock(old ? mOldDataBlock + kSlickoBlockBytes * inCopy : mSampleData + kSlickoBlockBytes * block,
                      mSample);
    mCurrentBlock = block;
}

bool SlickoPlayer::SlickoSynthData::GetSamples(int start, int nIn, int nOut, float* dst, float* scratch, bool fromOld,
                                               System* system)
{
    if (start < 0 || nIn < 0 || int64_t(start) + nIn - 1 >= mSampleCount) {
        OSReport("SlickoSynthData::GetSamples FAILED! Startsample=%d numInputSamples=%d mSampleCount=%d\n", start, nIn,
                 mSampleCount);
        // Silence: the caller counts these samples as produced.
        for (int i = 0; i < nOut; ++i) dst[i] = 0.0f;
        return false;
    }
    if (nIn != nOut && nOut <= 0) return true;  // nothing to write
    const bool resample = nIn != nOut;
    float* to = resample ? scratch + 1 : dst;
    if (resample) scratch[0] = mLastInputSample;
    int block = start / int(kSlickoBlockSamples);
    int idx = start % int(kSlickoBlockSamples);
    for (int i = 0; i < nIn; ++i) {
        if (idx == int(kSlickoBlockSamples)) ++block, idx = 0;
        if (block != mCurrentBlock) DecodeBlock(block, fromOld, system);
        to[i] = mSample[idx++] / 32768.0f;
    }
    if (resample) {
        // 16.16 fixed point; the last output takes the last input exactly.
        const int64_t step = int64_t(nIn) * 65536 / nOut;
        int64_t u = step;
        for (int i = 0; i < nOut - 1; ++i, u += step) {
            const int64_t k = u >> 16;
            const float frac = float(u & 0xFFFF) / 65536.0f;
            dst[i] = scratch[k] + frac * (scratch[k + 1] - scratch[k]);
        }
        dst[nOut - 1] = scratch[nIn];
    }
    mLastInputSample = nIn > 0 ? to[nIn - 1] : 0.0f;
    return true;
}

void SlickoPlayer::SlickoSynthData::StoreDataForCrossfades(int pos)
{
    const int blocks = (mSampleCount + int(kSlickoBlockSamples) - 1) / int(kSlickoBlockSamples);
    mOldDataBlockIndex = pos / int(kSlickoBlockSamples);
    int count = blocks - mOldDataBlockIndex;
    count = count < 0 ? 0 : count > kOldBlocks ? kOldBlocks : count;
    mOldDataBlockCount = count;
    if (count > 0)
        std::memcpy(mOldDataBlock, mSampleData + kSlickoBlockBytes * mOldDataBlockIndex, kSlickoBlockBytes * count);
}

int32_t SlickoPlayer::PreProcess(PlugIn* plugIn, Mixer*, bool, int32_t frames)
{
    static_cast<SlickoPlayer*>(plugIn)->mOutputSamplesRequested = frames;
    return 0;
}

BufferStatus SlickoPlayer::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* s = static_cast<SlickoPlayer*>(plugIn);
    if (!s->mPlaying) return BUFFERSTATUS_UNAVAILABLE;
    SlickoSynthData& d = s->mSynthData;
    System* system = s->mpSystemUseGetSystemAccessor;
    if (s->mSampleRate != s->mPrevSampleRate) {
        // This call only tells the mixer the data's rate.
        mixer->mSrcNumSamples = 0;
        mixer->mSrcNumChannels = s->mOutputChannels;
        mixer->mSrcSampleRate = s->mSampleRate;
        s->mPrevSampleRate = s->mSampleRate;
        return BUFFERSTATUS_AVAILABLE;
    }
    SampleBuffer* buffer = mixer->mpSampleBuffer[1];
    const int room = buffer->mMaxSamples;
    if (s->mOutputSamplesRequested > room) s->mOutputSamplesRequested = room;
    if (s->mOutputSamplesRequested < 0) s->mOutputSamplesRequested = 0;
    float width = s->mAttribute[ATTRIBUTE_SETSHUFFLEWIDTH].mSafeFloat.value;
    if (!(width > 0.0f)) width = 0.0f;
    const float shuffle = width < float(d.mCycleCount - 1) ? width : float(d.mCycleCount - 1);
    mixer->mSrcNumSamples = s->mOutputSamplesRequested;
    mixer->mSrcNumChannels = s->mOutputChannels;
    mixer->mSrcSampleRate = s->mSampleRate;
    const float rate = s->mSampleRate;
    const int X = int(kSlickoOverlapSeconds * double(rate));
    float* out = buffer->mpStorage;
    float* scratch = out + 2 * room;
    float* history = out + 3 * room;
    const int historyRoom = (buffer->mNumChannels - 3) * room - 1;
    const float rpm = SlickoRequestedRpm(s->mAttribute[ATTRIBUTE_SETFREQUENCY]);
    // Output samples per engine cycle at the requested RPM.
    const float D = rpm > 0.0f ? 120.0f * rate / rpm : INFINITY;
    int& pos = s->mPlaybackPos;
    int written = 0;

    if (mixer->mCurrentMixTime >= s->mNextJumpTime && s->mOutputSamplesRequested >= X) {
        const int target = d.FrequencyToSample(rpm);
        const float cur = d.SampleToCycle(pos);
        const float tc = d.SampleToCycle(target);
        float start = tc - shuffle / 2.0f;
        if (start < 0.0f) start = 0.0f;
        else if (start > float(d.mCycleCount) - shuffle - 2.0f) start = float(d.mCycleCount) - shuffle - 2.0f;
        start += slickoRandom(shuffle, s->mRandomSeed);
        // Whole cycles only, so the phase inside the cycle is kept; a target
        // less than a cycle ahead is no jump.
        const int cand = d.CycleToSample(start);
        int next = pos;
        if (cand < pos) {
            const float k = float(int(cur - start));
            if (k > 0.0f) next = d.CycleToSample(cur - k);
        } else if (cand > pos + int(d.CyclePeriod(cur))) {
            next = d.CycleToSample(cur + float(int(start - cur)));
        }
        s->mNextJumpTime = mixer->mCurrentMixTime + kSlickoJumpPeriod;
        if (next != pos) {
            // Nothing kept yet (the first jump): no crossfade.
            const int L = d.mOldDataBlockIndex == -1 ? 0 : X;
            d.GetSamples(pos, SlickoFadeInputs(float(L) * d.CyclePeriod(cur) / D, historyRoom), L, scratch, history,
                         true, system);
            for (int i = 0; i < L; ++i) out[i] = scratch[i] * (1.0f - float(i) / float(L));
            pos = next;
            const float period = d.CyclePeriod(d.SampleToCycle(pos));
            const int n = SlickoFadeInputs(float(L) * period / D, historyRoom);
            d.GetSamples(pos, n, L, scratch, history, false, system);
            for (int i = 0; i < L; ++i) out[i] += scratch[i] * float(i) / float(L);
            s->mOutputSamplesRequested -= L;
            written = L;
            pos += n;
        }
    }

    while (s->mOutputSamplesRequested > 0) {
        const float P = d.CyclePeriod(d.SampleToCycle(pos));
        int nOut = s->mOutputSamplesRequested;
        const float inputs = float(nOut) * P / D;
        int nIn;
        if (inputs >= float(kSlickoChunkInputs + 1)) {
            nIn = kSlickoChunkInputs;
            nOut = int(float(kSlickoChunkInputs) * D / P);
            // Above a pitch ratio of 64 a chunk would give nothing and the
            // request would never finish.
            if (nOut < 1) nOut = 1;
        } else {
            nIn = int(inputs);
        }
        d.GetSamples(pos, nIn, nOut, out + written, history, false, system);
        s->mOutputSamplesRequested -= nOut;
        written += nOut;
        pos += nIn;
    }
    d.StoreDataForCrossfades(pos);
    mixer->SwapBuffers();
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
