// The level meter: window sizing, the analysis of a block, the speaker map.
#include "audio/plugins/VuMeter.h"

#include <cmath>
#include <cstring>

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Measures RMS and peak per channel for every n-th block and publishes them per speaker as
// attributes. The instance is one memory block: the object, then the RMS rings, then the peak
// rings, so GetSize and CreateInstance must compute the same layout. Process counts calls, resizes
// the window when the sample rate changes, then updates the levels and copies them to the
// attributes. A reset event does not clear the state at once but queues a command that does.
float VuParam(const Param* params, uint32_t index, float fallback)
{
    return params ? params[index].mSafeFloat.value : fallback;
}
uint32_t VuRingCapacity(float windowMs)
{
    const int32_t n = int32_t(0.1875f * windowMs + 0.5f);
    return n < 1 ? 1u : uint32_t(n);
}
constexpr uint32_t VuRingsOffset() { return (sizeof(VuMeter) + 7u) / 8u * 8u; }

// The input channel of each speaker, -1 where it has none; rows for 1, 2,
// 4, 6 and 8 channels (7 is read as 8).
constexpr int8_t kVuSpeakerMap[5][8] = {
    {-1, 0, -1, -1, -1, -1, -1, -1},
    {0, -1, 1, -1, -1, -1, -1, -1},
    {0, -1, 1, 2, 3, -1, -1, -1},
    {0, 1, 2, 3, 4, 5, -1, -1},
    {0, 1, 2, 3, 4, 7, 5, 6},
};
}  // namespace

PlugInDescRunTime* VuMeter::GetPlugInDescRunTime() { return BindPlugInDescRunTime<VuMeter>(); }

// Reserves rings for kMaxChannels whatever the input has, since the channel count is not consulted
// here. The 30 ms default must match the one in CreateInstance.
uint32_t VuMeter::GetSize(const PlugInConfig1* config)
{
    const float ms = VuParam(config->pConstructorParams, CONSTRUCTORPARAM_WINDOWSIZE, 30.0f);
    return VuRingsOffset() + 2 * kMaxChannels * VuRingCapacity(ms) * uint32_t(sizeof(float));
}

int VuMeter::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    VuMeter* v = PlugIn::Initialize<VuMeter>(memory, 0);
    v->mpAttribute = v->mAttribute;
    PlugIn::DefaultAttributes(v->mpPlugInDescRunTime, v->mAttribute);
    const float efficiency = VuParam(constructorParams, CONSTRUCTORPARAM_EFFICIENCY, 1.0f);
    v->mHistoryLength = VuParam(constructorParams, CONSTRUCTORPARAM_WINDOWSIZE, 30.0f);
    // An efficiency of 1 analyses every block and 4 every fourth; 100 or more gives 0, which
    // Process takes as never.
    v->mUpdatePeriod = efficiency < 100.0f ? uint32_t(efficiency + 0.5f) : 0u;
    v->mHistoryCapacity = VuRingCapacity(v->mHistoryLength);
    v->mRmsHistoryOffset = VuRingsOffset();
    v->mMaxHistoryOffSet = VuRingsOffset() + kMaxChannels * v->mHistoryCapacity * uint32_t(sizeof(float));
    v->mPreviousSampleRate = v->mpSystemUseGetSystemAccessor->mSampleRate;
    // Needs the capacity set above, as it caps the window to it; Reset below needs the ring
    // offsets as well.
    v->SetHistorySize(v->mPreviousSampleRate);
    v->mProcessCallCounter = 1;
    v->Reset();
    v->SetDecay(float(v->mHistorySize * v->mUpdatePeriod * Mixer::kBlockFrames));
    return 1;
}

// Turns the window from milliseconds into blocks: 30 ms at 32000 Hz gives 3.75 + 0.5, cut to 4.
// The cap keeps ring indices inside the memory reserved, so at high rates the window may be
// shorter than asked.
void VuMeter::SetHistorySize(float sampleRate)
{
    const int32_t blocks = int32_t(0.5f + mHistoryLength * sampleRate / 256000.0f);
    mHistorySize = blocks < 1 ? 1u : uint32_t(blocks);
    if (mHistorySize > mHistoryCapacity) mHistorySize = mHistoryCapacity;
}

void VuMeter::Reset()
{
    for (Param& a : mAttribute) a.SetFloat(0.0f);
    std::memset(mAccurateRmsLevel, 0, sizeof(mAccurateRmsLevel));
    std::memset(mRmsLevel, 0, sizeof(mRmsLevel));
    std::memset(mPeakLevel, 0, sizeof(mPeakLevel));
    std::memset(mMaxPeakLevel, 0, sizeof(mMaxPeakLevel));
    // The peak rings directly follow the RMS rings, so one clear from the first RMS ring covers
    // both.
    std::memset(RmsHistory(0), 0, 2 * kMaxChannels * mHistoryCapacity * sizeof(float));
    mCurrentHistory = 0;
}

void VuMeter::EventEvent(int32_t event, Param*)
{
    if (event != EVENT_RESET) return;
    auto* c = static_cast<Command*>(mpSystemUseGetSystemAccessor->GetCommandSlot(sizeof(Command)));
    *c = {&ResetHandler, this};
}

uint32_t VuMeter::ResetHandler(Command* command)
{
    static_cast<VuMeter*>(command->pObject)->Reset();
    return sizeof(Command);
}

void VuMeter::UpdateRunningPeakandRMS(Mixer* mixer)
{
    const uint32_t channels = mInputChannels < kMaxChannels ? mInputChannels : kMaxChannels;
    for (uint32_t c = 0; c < channels; ++c) {
        const float* x = mixer->mpSampleBuffer[0]->LockChannel(c);
        float sum = 0.0f, peak = 0.0f;
        for (uint32_t i = 0; i < Mixer::kBlockFrames; ++i) {
            sum += x[i] * x[i];
            const float a = std::fabs(x[i]);
            if (a > peak) peak = a;
        }
        // Dividing by the window length as well makes the plain sum of a ring the mean square.
        // With 4 blocks of constant 0.5, each adds 0.25 / 4 = 0.0625, and the sum is 0.25, whose
        // root is 0.5 again.
        const float contribution = sum / float(Mixer::kBlockFrames) / float(mHistorySize);
        float& ring = RmsHistory(c)[mCurrentHistory];
        // The slot still holds the contribution from one full turn ago, which leaves the window
        // now, so it must be read before it is overwritten below.
        mRmsLevel[c] += contribution - ring;
        // Rounding could leave a tiny negative sum, and UpdateAttributes takes its square root.
        if (mRmsLevel[c] < 0.0f) mRmsLevel[c] = 0.0f;
        mAccurateRmsLevel[c] += contribution;
        mPeakLevel[c] = peak;
        if (peak > mMaxPeakLevel[c]) mMaxPeakLevel[c] = peak;
        ring = contribution;
        MaxHistory(c)[mCurrentHistory] = peak;
        if (mCurrentHistory == mHistorySize - 1) {
            // The exact sum replaces the running one, so rounding cannot drift.
            mRmsLevel[c] = mAccurateRmsLevel[c];
            mAccurateRmsLevel[c] = 0.0f;
        }
    }
    // Advances once per block, after the loop, so all channels write the same slot.
    mCurrentHistory = (mCurrentHistory + 1) % mHistorySize;
}

void VuMeter::UpdateAttributes()
{
    const uint32_t channels = mInputChannels;
    // Other channel counts, such as 3 or 5, have no row, and the attributes then keep their last
    // values.
    const int row = channels == 1 ? 0 : channels == 2 ? 1 : channels == 4 ? 2 : channels == 6 ? 3 : channels == 7 || channels == 8 ? 4 : -1;
    if (row < 0) return;
    // Speakers 0-5 lead each group of six; the far rears follow all three groups.
    for (uint32_t s = 0; s < 8; ++s) {
        const int8_t c = kVuSpeakerMap[row][s];
        if (c < 0) continue;
        // Speaker 2 writes attributes 2, 8 and 14; speaker 7 writes 19, 21 and 23.
        const uint32_t rms = s < 6 ? s : 18 + (s - 6), peak = s < 6 ? 6 + s : 20 + (s - 6), largest = s < 6 ? 12 + s : 22 + (s - 6);
        // With 7 channels the last row still names channel 7, which the input lacks, so that
        // speaker reads zero.
        const bool live = uint32_t(c) < channels;
        mAttribute[rms].SetFloat(live ? std::sqrt(mRmsLevel[c]) : 0.0f);
        mAttribute[peak].SetFloat(live ? mPeakLevel[c] : 0.0f);
        mAttribute[largest].SetFloat(live ? mMaxPeakLevel[c] : 0.0f);
    }
}

BufferStatus VuMeter::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* v = static_cast<VuMeter*>(plugIn);
    const uint32_t count = v->mProcessCallCounter++;
    // The counter starts at 1, so a period of 4 analyses the fourth call, the eighth and so on.
    if (v->mUpdatePeriod == 0 || count % v->mUpdatePeriod != 0) return BUFFERSTATUS_AVAILABLE;
    const float rate = mixer->mpMixerExecuteParams ? mixer->mpMixerExecuteParams->outputSampleRate : v->mPreviousSampleRate;
    if (rate != v->mPreviousSampleRate) {
        v->mPreviousSampleRate = rate;
        v->SetHistorySize(rate);
        std::memset(v->RmsHistory(0), 0, 2 * kMaxChannels * v->mHistoryCapacity * sizeof(float));
        v->mCurrentHistory = 0;
    }
    v->UpdateRunningPeakandRMS(mixer);
    v->UpdateAttributes();
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
