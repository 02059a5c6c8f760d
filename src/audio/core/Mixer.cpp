// The block mixer: input-stage assembly, the block chain, and the tails of
// voices whose source has run dry.
#include "audio/core/Mixer.h"

#include <cstring>

#include "audio/core/MemCpyOptimized.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "host/os/OSTime.h"

namespace qv { namespace audio { namespace core {

// Mixes one block by taking each listed voice through its chain of plug-ins, over three sample
// buffers that share one allocation. Execute first has ProcessInputPlugIns gather a whole block
// from the voice's input stages, if it has them, and then runs the other plug-ins on it in order.
// The current buffer is index 0, and the source count, rate and channel fields describe what it
// holds. When a plug-in has nothing to give, HandleBufferStatusUnavailable supplies silence until
// the voice's decay is used up, so later plug-ins can ring out.
SampleBuffer* SampleBufferModule::CreateInstanceImpl(uint32_t channels, uint32_t, uint32_t frames, void* memory,
                                                     float* storage, System* system)
{
    auto* b = static_cast<SampleBuffer*>(memory);
    b->mpSystem = system;
    b->mpStorage = storage;
    b->mpTempStore = nullptr;
    b->mNumSamples = 0;
    // Rounded up to a multiple of 8: 250 becomes 256, and 256 stays.
    b->mMaxSamples = static_cast<uint16_t>((frames + 7) / 8 * 8);
    b->mNumChannels = static_cast<uint8_t>(channels);
    return b;
}

Mixer::Mixer(System* system)
    : mpMixBuffer{nullptr, nullptr, nullptr},
      mCurrentMixTime(0.0),
      mpSystem(system),
      mpSampleBuffer{nullptr, nullptr, nullptr},
      mpMixerExecuteParams(nullptr),
      mMixerCpuCycles(0),
      mSrcNumSamples(0),
      mSrcSampleRate(0.0f),
      mTotalPitch(1.0f),
      mSrcNumChannels(0),
      mBufferHeaders{},
      mChannels(system->mMaxChannels)
{
    const uint32_t floats = mChannels * kBlockFrames;
    auto* block = static_cast<float*>(
        system->New2Alloc("qv::audio::core::mixer::mpMixBuffer", 3 * floats * sizeof(float), 32, system->mpAllocator, 1));
    if (!block) return;
    std::memset(block, 0, 3 * floats * sizeof(float));
    // Only the first pointer owns the allocation, and the destructor frees that one alone. After a
    // failed allocation all three stay null.
    for (int i = 0; i < 3; ++i) mpMixBuffer[i] = block + i * floats;
}

Mixer::~Mixer()
{
    if (mpMixBuffer[0]) mpSystem->New2Free(mpMixBuffer[0], mpSystem->mpAllocator);
}

BufferStatus Mixer::Execute(MixerExecuteParams* params)
{
    const uint32_t callStart = OSGetTick();
    mpMixerExecuteParams = params;
    // Binds the headers to their storage again, so each block starts from the same order whatever
    // the swaps of the last one left.
    for (int i = 0; i < 3; ++i)
        mpSampleBuffer[i] = SampleBufferModule::CreateInstanceImpl(mChannels, 16, kBlockFrames, &mBufferHeaders[i],
                                                                   mpMixBuffer[i], mpSystem);

    BufferStatus status = BUFFERSTATUS_AVAILABLE;
    for (uint32_t n = 0; n < params->numVoices; ++n) {
        VoiceListNode* node = &params->pVoiceListNodes[n];
        Voice* voice = node->pVoice;
        const uint32_t voiceStart = OSGetTick();
        mTotalPitch = 1.0f;
        uint32_t first = 0;
        if (voice->mInputPlugInStartPoint != Voice::kNoInputStage) {
            mCurrentMixTime = params->systemTime;
            status = ProcessInputPlugIns(voice->mpPlugInLocationDescs, node, voice);
            // Stages 0 up to the start point have run by now; with a start point of 2 the chain
            // goes on at plug-in 3.
            first = voice->mInputPlugInStartPoint + 1u;
        } else {
            status = BUFFERSTATUS_AVAILABLE;
        }
        // Set again because the input stages move the time forward as they fill the block, and the
        // chain works from the block's start.
        mCurrentMixTime = params->systemTime;
        if (status == BUFFERSTATUS_AVAILABLE) {
            for (uint32_t k = first; k < voice->mNumPlugIns; ++k) {
                PlugIn* p = voice->mpPlugIns[k];
                const uint32_t start = OSGetTick();
                if (!p->mBypass) {
                    status = voice->mpPlugInLocationDescs[k].pPlugInModule->pProcessFn(p, this,
                                                                                      k > voice->mDiscontinuityPlugIn);
                    if (status == BUFFERSTATUS_UNAVAILABLE) {
                        // When silence is supplied the status turns available and the chain goes
                        // on, which lets the plug-ins after this one play out their tails.
                        status = HandleBufferStatusUnavailable(voice, p, kBlockFrames);
                        if (status == BUFFERSTATUS_UNAVAILABLE) {
                            // The break skips the usual assignment below, so the time is stored
                            // here.
                            p->mCpuTicks = OSGetTick() - start;
                            break;
                        }
                    } else if (k == 0) {
                        // Only output from the first plug-in itself restarts the decay count; the
                        // silence put in its place must not, or the tail would never end.
                        voice->mDecayEatenSamples = 0.0f;
                    }
                }
                p->mCpuTicks = OSGetTick() - start;
            }
            // With the index at the plug-in count, the comparison passed to the process functions
            // is false for the whole chain in the next block. The end of a tail puts it back to 0,
            // making it true for all but plug-in 0.
            if (status == BUFFERSTATUS_AVAILABLE) voice->mDiscontinuityPlugIn = voice->mNumPlugIns;
        }
        voice->mCpuTicks = OSGetTick() - voiceStart;
        voice->mCpuCycleAverager.Average(static_cast<float>(voice->mCpuTicks));
    }
    mMixerCpuCycles = OSGetTick() - callStart;
    // The status is that of the last voice, or available when the list is empty.
    return status;
}

BufferStatus Mixer::ProcessInputPlugIns(const PlugInLocationDesc* locations, VoiceListNode*, Voice* voice)
{
    const uint32_t last = voice->mInputPlugInStartPoint;
    const float rate = mpMixerExecuteParams->outputSampleRate;
    int32_t filled = 0;
    uint32_t passes = 0;
    bool whole = false;
    BufferStatus status = BUFFERSTATUS_UNAVAILABLE;
    uint8_t lastChannels = 0;
    float lastRate = 0.0f;
    while (filled < static_cast<int32_t>(kBlockFrames)) {
        mTotalPitch = 1.0f;
        int32_t request = static_cast<int32_t>(kBlockFrames) - filled;
        int32_t request0 = request;
        // Runs from the last stage to the first: each turns the samples wanted from it into the
        // samples it needs, and that becomes the request to the stage before.
        for (int32_t j = static_cast<int32_t>(last); j >= 0; --j) {
            PlugIn* p = voice->mpPlugIns[j];
            // Cleared in the first pass only, since the later passes add to it.
            if (passes == 0) p->mCpuTicks = 0;
            // Taken before stage 0 changes the request, so it is what stage 0 has to put out. If
            // 200 samples are missing and stage 1 needs 150 for them, request0 is 150, the length
            // of any silence put in.
            if (j == 0) request0 = request;
            const uint32_t start = OSGetTick();
            if (auto pre = locations[j].pPlugInModule->pPreProcessFn) {
                const int32_t need = pre(p, this, j > voice->mDiscontinuityPlugIn, request);
                // Held to one block; a pass may therefore yield less than is missing, and the
                // outer loop goes round again for the rest.
                request = need < static_cast<int32_t>(kBlockFrames) ? need : static_cast<int32_t>(kBlockFrames);
            }
            p->mCpuTicks += OSGetTick() - start;
        }
        for (uint32_t j = 0; j <= last; ++j) {
            PlugIn* p = voice->mpPlugIns[j];
            const uint32_t start = OSGetTick();
            status = locations[j].pPlugInModule->pProcessFn(p, this, j > voice->mDiscontinuityPlugIn);
            if (status == BUFFERSTATUS_UNAVAILABLE) {
                status = HandleBufferStatusUnavailable(voice, p, request0);
                if (status == BUFFERSTATUS_UNAVAILABLE) {
                    p->mCpuTicks += OSGetTick() - start;
                    break;
                }
            } else if (j == 0) {
                voice->mDecayEatenSamples = 0.0f;
            }
            p->mCpuTicks += OSGetTick() - start;
        }
        ++passes;
        if (status == BUFFERSTATUS_AVAILABLE) {
            int32_t got = mSrcNumSamples;
            // A stage giving more than was asked cannot overrun the block.
            if (got > static_cast<int32_t>(kBlockFrames) - filled) got = static_cast<int32_t>(kBlockFrames) - filled;
            if (got < 0) got = 0;
            // A first pass that fills the block can stay in the current buffer, saving two copies.
            if (filled == 0 && got == static_cast<int32_t>(kBlockFrames)) whole = true;
            if (got > 0) {
                if (!whole) {
                    // Gathered in buffer 2 because the next pass reuses the current one. Passes of
                    // 100, 100 and 56 samples land at 0, 100 and 200.
                    for (uint32_t c = 0; c < mSrcNumChannels; ++c)
                        MemCpyOptimized(mpSampleBuffer[2]->LockChannel(c) + filled, mpSampleBuffer[0]->LockChannel(c),
                                        static_cast<uint32_t>(got) * sizeof(float));
                }
                // Remembered because a later pass that runs dry may change these fields, while the
                // samples already gathered still need them.
                lastChannels = mSrcNumChannels;
                lastRate = mSrcSampleRate;
                // Moves on by the duration gathered, so the next pass sees the time of its own
                // first sample: 128 samples at 48000 Hz add about 2.67 ms.
                mCurrentMixTime += got / rate;
            } else if (passes >= kBlockFrames) {
                // A stage that keeps giving nothing would hold the audio thread for ever.
                status = BUFFERSTATUS_UNAVAILABLE;
            }
            filled += got;
        }
        if (status == BUFFERSTATUS_UNAVAILABLE) {
            // A source that ends partway still delivers its samples, padded with zeros. With
            // nothing gathered the status stays unavailable and Execute skips the chain.
            if (filled > 0) {
                for (uint32_t c = 0; c < lastChannels; ++c)
                    std::memset(mpSampleBuffer[2]->LockChannel(c) + filled, 0, (kBlockFrames - filled) * sizeof(float));
                mSrcNumChannels = lastChannels;
                mSrcSampleRate = lastRate;
                status = BUFFERSTATUS_AVAILABLE;
            }
            filled = kBlockFrames;
        }
    }
    if (!whole) {
        for (uint32_t c = 0; c < mSrcNumChannels; ++c)
            MemCpyOptimized(mpSampleBuffer[1]->LockChannel(c), mpSampleBuffer[2]->LockChannel(c),
                            kBlockFrames * sizeof(float));
        // Makes the gathered block the current buffer, where the chain looks for its input.
        SwapBuffers();
    }
    // A source with fewer channels than its stage puts out (a mono stream in
    // a stereo voice) fills only its own; the others would still hold what
    // an earlier voice left in the buffer, muted or not, and the chain would
    // mix that in.
    if (status == BUFFERSTATUS_AVAILABLE) {
        uint32_t channels = voice->mpPlugIns[last]->mOutputChannels;
        if (channels > mChannels) channels = mChannels;
        for (uint32_t c = mSrcNumChannels; c < channels; ++c)
            std::memset(mpSampleBuffer[0]->LockChannel(c), 0, kBlockFrames * sizeof(float));
    }
    // The last pass may have left a smaller count, but the chain gets a full block.
    mSrcNumSamples = kBlockFrames;
    return status;
}

BufferStatus Mixer::HandleBufferStatusUnavailable(Voice* voice, PlugIn* plugIn, int32_t frames)
{
    if (voice->mExpelAfterDecaySamples < voice->mDecaySamples) voice->mExpelAfterDecaySamples = voice->mDecaySamples;
    // With a limit of 600 and blocks of 256, the count goes 256, 512, 768: three blocks of silence
    // are supplied and the fourth request is refused.
    if (voice->mDecayEatenSamples >= voice->mExpelAfterDecaySamples) {
        voice->mDiscontinuityPlugIn = 0;
        return BUFFERSTATUS_UNAVAILABLE;
    }
    // The count can come from a stage's pre-process function, so both ends are clamped before it
    // sizes the memset.
    if (frames < 0) frames = 0;
    if (frames > static_cast<int32_t>(kBlockFrames)) frames = kBlockFrames;
    voice->mDecayEatenSamples += static_cast<float>(frames);
    // Each buffer has storage for mChannels channels only, whatever the plug-in says it puts out.
    const uint32_t channels = plugIn->mOutputChannels < mChannels ? plugIn->mOutputChannels : mChannels;
    for (uint32_t c = 0; c < channels; ++c)
        std::memset(mpSampleBuffer[0]->LockChannel(c), 0, static_cast<uint32_t>(frames) * sizeof(float));
    // The silence stands in for the plug-in's output, channels included: the
    // count left by the voice mixed before would have later stages read
    // channels nobody cleared.
    mSrcNumSamples = frames;
    mSrcNumChannels = static_cast<uint8_t>(channels);
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
