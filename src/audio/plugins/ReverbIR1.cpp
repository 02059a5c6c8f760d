// The convolution reverb's commands (apply, stop) and its block.
#include "audio/plugins/ReverbIR1.h"

#include <cmath>
#include <cstring>

#include "audio/core/SampleBuffer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "host/os/OSReport.h"

namespace qv { namespace audio { namespace core {

namespace {
// Runs up to two impulse responses through one shared convolution engine. Events are queued as
// commands whose handlers change the slots: applying a response checks the file, sizes the engine
// and marks the slot pending, and the next Process configures it, sets it running and convolves.
// Stopping one slot while the other plays is likewise left to Process, whereas stopping the last
// one resets the engine at once. mStatus carries a slot between the handlers and Process, and
// mFilterState tells whether Process convolves or writes silence.
int32_t Blocks(uint32_t samples, uint32_t block) { return block ? int32_t((samples + block - 1) / block) : 0; }

// A slot number from its parameter: -1, 0 or 1, anything else 2 (none).
int32_t SlotNumber(float v) { return v == 0.0f ? 0 : v == 1.0f ? 1 : v == -1.0f ? -1 : 2; }
}  // namespace

PlugInDescRunTime* ReverbIR1::GetPlugInDescRunTime() { return BindPlugInDescRunTime<ReverbIR1>(); }

uint32_t ReverbIR1::GetSize(const PlugInConfig1*) { return sizeof(ReverbIR1); }

int ReverbIR1::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    ReverbIR1* p = PlugIn::Initialize<ReverbIR1>(memory, 0);
    // The attributes live inside the object, so GetSize needs no room behind it and Initialize
    // gets offset 0.
    p->mpAttribute = p->mAttribute;
    PlugIn::DefaultAttributes(p->mpPlugInDescRunTime, p->mAttribute);
    const float length = constructorParams ? constructorParams[CONSTRUCTORPARAM_MAXREVERBLENGTH].mSafeFloat.value : 0.0f;
    // Zero, negative and NaN lengths all become 0, and anything longer is cut to
    // kMaxReverbSeconds.
    p->mMaxReverbLength = length > 0.0f ? (length < kMaxReverbSeconds ? length : kMaxReverbSeconds) : 0.0f;
    p->mEnvelopingEnabled =
        constructorParams && constructorParams[CONSTRUCTORPARAM_ENVELOPINGMODE].mSafeFloat.value != 0.0f;
    p->mStatus[0] = p->mStatus[1] = REVERBSTATUS_STOPPED;
    for (int k = 0; k < 2; ++k) p->mLastEnvelopeType[k] = p->mLastEnvelopeStart[k] = p->mLastEnvelopeLength[k] = 0.0f;
    std::memset(p->mFilter, 0, sizeof(p->mFilter));
    std::memset(p->mPendingFilter, 0, sizeof(p->mPendingFilter));
    p->mFastFirEngine.SetChannels(p->mInputChannels ? p->mInputChannels : 1, p->mOutputChannels);
    p->mFilterState = FILTERSTATE_OFF;
    p->mInitialize = true;
    return 1;
}

// The parameter count given here must match the one in the handler's ParamCommandSize: 2 for
// apply, 0 for stop and 1 for stopping a single reverb.
void ReverbIR1::EventEvent(int32_t event, Param* params)
{
    System* system = mpSystemUseGetSystemAccessor;
    switch (event) {
    case EVENT_APPLYREVERB: system->SetParamHandler(&ApplyReverbCommand, this, 2, params); break;
    case EVENT_STOPREVERB: system->SetParamHandler(&StopReverbCommand, this, 0, nullptr); break;
    case EVENT_STOPREVERB1: system->SetParamHandler(&StopReverb1Command, this, 1, params); break;
    default: break;
    }
}

uint32_t ReverbIR1::ApplyReverbCommand(Command* command)
{
    // The parameters lie directly behind the command header.
    const Param* params = reinterpret_cast<const Param*>(command + 1);
    static_cast<ReverbIR1*>(command->pObject)
        ->ApplyReverbHandler(params[APPLYREVERBPARAM_REVERBFILE].mSafePointer.value,
                             SlotNumber(params[APPLYREVERBPARAM_REVERBNUMBER].mSafeFloat.value));
    return System::ParamCommandSize(2);
}

uint32_t ReverbIR1::StopReverbCommand(Command* command)
{
    static_cast<ReverbIR1*>(command->pObject)->ResetAll();
    return System::ParamCommandSize(0);
}

uint32_t ReverbIR1::StopReverb1Command(Command* command)
{
    const Param* params = reinterpret_cast<const Param*>(command + 1);
    static_cast<ReverbIR1*>(command->pObject)->StopReverb1Handler(SlotNumber(params[0].mSafeFloat.value));
    return System::ParamCommandSize(1);
}

// Drops both slots at once. With the filter state off, Process writes silence until a pending
// response is configured.
void ReverbIR1::ResetAll()
{
    mFastFirEngine.Reset();
    mFilterState = FILTERSTATE_OFF;
    mStatus[0] = mStatus[1] = REVERBSTATUS_STOPPED;
    mLastEnvelopeType[0] = mLastEnvelopeType[1] = 0.0f;
}

// Takes 0 or 1 for one slot and -1 for both. A slot that stops while the other plays is only
// marked, and Process then clears its part of the engine without touching the other.
void ReverbIR1::StopReverb1Handler(int32_t number)
{
    if (number < -1 || number > 1) {
        OSReport("ReverbIR1: no reverb %d to stop\n", int(number));
        return;
    }
    // The range test comes first because `number ^ 1` names the other slot only for 0 and 1; -1
    // would index outside mStatus.
    if ((number == 0 || number == 1) && IsPlaying(number ^ 1)) {
        if (mStatus[number] != REVERBSTATUS_STOPPED) mStatus[number] = REVERBSTATUS_STOPPING;
        return;
    }
    ResetAll();
}

// Prepares a response in mPendingFilter without touching mFilter, which Process reads. A true
// result means the slot is pending, not yet sounding.
bool ReverbIR1::ApplyReverbHandler(const void* file, int32_t number)
{
    if (number != 0 && number != 1) {
        OSReport("ReverbIR1: no reverb slot %d\n", int(number));
        return false;
    }
    // The sizes come from data: they must agree with each other and with
    // the file's length before the engine lays buffers out by them.
    const auto* h = static_cast<const ImpulseResponseFileHeader*>(file);
    if (const char* fault = CheckImpulseResponseFile(h)) {
        OSReport("ReverbIR1: impulse response refused: %s\n", fault);
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(file);
    // The sample data is not copied here, only pointed to, so the file must stay in memory at
    // least until Process passes it to the engine.
    mPendingFilter[number] = {h->id,
                              h->version,
                              h->numChannels,
                              h->numSamplesPerChannel,
                              h->sampleRate,
                              h->samplesPerBlock,
                              h->samplesPerBlockRetained,
                              h->samplesPerFFTRetained,
                              bytes + 32,
                              reinterpret_cast<const int16_t*>(bytes + sizeof(ImpulseResponseFileHeader))};
    const FilterInfo& f = mPendingFilter[number];
    const int32_t other = number ^ 1;
    const int32_t B = int32_t(f.samplesPerBlock), R = int32_t(f.samplesPerFFTRetained);
    bool ok;
    // While the other slot plays, the engine is resized around it; otherwise it is allocated
    // afresh, and mInitialize makes the next Configure start from scratch.
    if (IsPlaying(other)) {
        ok = mFastFirEngine.ReAllocateMemory(B, R, int32_t(f.numSamplesPerChannel));
    } else {
        if (mStatus[number] != REVERBSTATUS_STOPPED || mStatus[other] == REVERBSTATUS_STOPPING) ResetAll();
        // The longest reverb in samples: 2 seconds at 48000 give 96000. The 2e9 limit below keeps
        // the cast within int32_t.
        const float longest = std::ceil(mpSystemUseGetSystemAccessor->mSampleRate * mMaxReverbLength);
        ok = mFastFirEngine.AllocateMemory(kMixFrame, B, R, int32_t(f.numSamplesPerChannel),
                                           longest < 2e9f ? int32_t(longest) : 0);
        mInitialize = true;
    }
    if (!ok) {
        // Nothing half-made is used: this response stays stopped.
        OSReport("ReverbIR1: no memory for reverb %d (block %d, %u samples)\n", int(number), int(B),
                 unsigned(f.numSamplesPerChannel));
        if (!IsPlaying(other)) ResetAll();
        return false;
    }
    if (mEnvelopingEnabled && !mFastFirEngine.AllocateEnvelope(number, B, int32_t(f.numSamplesPerChannel)))
        OSReport("ReverbIR1: no memory for the envelope of reverb %d; it plays without\n", int(number));
    mStatus[number] = REVERBSTATUS_PENDING;

    int32_t blocks[2] = {0, 0};
    uint32_t longestOther = 0;
    for (int32_t k = 0; k < 2; ++k) {
        if (!IsPlaying(k)) continue;
        // The other slot may itself still wait for Process, and then its sizes exist only in
        // mPendingFilter. Until a slot is first configured, the pFilter of its mFilter entry is
        // null from the memset in CreateInstance.
        const FilterInfo& s = k == number ? f : mFilter[k].pFilter ? mFilter[k] : mPendingFilter[k];
        // A partial block counts as a whole one: 48000 samples in blocks of 1024 make 47.
        blocks[k] = Blocks(s.numSamplesPerChannel, s.samplesPerBlock);
        if (k != number) longestOther = s.numSamplesPerChannel;
    }
    const float load = mFastFirEngine.EstimateLoad(blocks, B, int32_t(f.samplesPerBlockRetained), kMixFrame);
    // The running average knows only past blocks, so a much heavier load is announced before the
    // first convolution. A missing voice skips this.
    if (mpVoice && load > kLoadOverrideFactor * mpVoice->mCpuCycleAverager.mAverage)
        mpVoice->mCpuCycleAverager.OverRide(load);
    // A block has to fill before it can be transformed, which delays the output by what it holds
    // beyond one mix frame; a block of exactly kMixFrame adds no delay.
    mLatencyInSamples = float(B - kMixFrame);
    // The decay covers the longer of the two responses, so replacing one with a shorter one does
    // not cut off the other's tail.
    const uint32_t longest = f.numSamplesPerChannel > longestOther ? f.numSamplesPerChannel : longestOther;
    SetDecay(mLatencyInSamples + float(longest));
    return true;
}

BufferStatus ReverbIR1::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<ReverbIR1*>(plugIn);
    FastFirEngine& engine = p->mFastFirEngine;
    const uint32_t outputs = p->mOutputChannels;
    // Stopping slots are handled before pending ones, and the break limits this to one slot per
    // block.
    if (p->mFilterState == FILTERSTATE_ON)
        for (int32_t k = 0; k < 2; ++k)
            if (p->mStatus[k] == REVERBSTATUS_STOPPING) {
                p->mStatus[k] = REVERBSTATUS_STOPPED;
                engine.ResetReverb(k);
                break;
            }
    bool configured = false;
    for (int32_t k = 0; k < 2; ++k) {
        if (p->mStatus[k] != REVERBSTATUS_PENDING) continue;
        // From here on the slot plays from its own copy, and a later apply can refill
        // mPendingFilter without disturbing it.
        p->mFilter[k] = p->mPendingFilter[k];
        const FilterInfo& f = p->mFilter[k];
        if (!engine.Configure(kMixFrame, int32_t(f.samplesPerBlock), int32_t(f.samplesPerBlockRetained),
                              int32_t(f.samplesPerFFTRetained), int32_t(f.numChannels),
                              int32_t(f.numSamplesPerChannel), f.pFilter, k, p->mInitialize)) {
            OSReport("ReverbIR1: reverb %d does not fit the engine; stopped\n", int(k));
            p->mStatus[k] = REVERBSTATUS_STOPPED;
            continue;
        }
        p->mStatus[k] = REVERBSTATUS_RUNNING;
        p->mLastEnvelopeType[k] = -1.0f;  // rebuilds the envelope
        // Cleared after the first success, so a second slot configured in the same pass joins the
        // engine instead of initialising it again.
        p->mInitialize = false;
        configured = true;
    }
    if (configured) {
        // Runs once after both slots are settled, and only in a block where at least one was
        // configured.
        engine.LoadDistributionCalc(p->mpSystemUseGetSystemAccessor);
        p->mFilterState = FILTERSTATE_ON;
    }
    if (p->mFilterState == FILTERSTATE_ON && engine.IsAllocated()) {
        bool enveloped[2] = {false, false};
        if (p->mEnvelopingEnabled)
            for (int32_t k = 0; k < 2; ++k) {
                // The three envelope attributes of reverb 1 must follow those of reverb 0 in the
                // same order, since slot k is reached by adding 3 * k.
                const float type = p->mAttribute[ATTRIBUTE_REVERB0ENVELOPETYPE + 3 * k].mSafeFloat.value;
                if (!p->IsPlaying(k) || type == 0.0f) continue;
                const float start = p->mAttribute[ATTRIBUTE_REVERB0ENVELOPESTARTLEVEL + 3 * k].mSafeFloat.value;
                const float length = p->mAttribute[ATTRIBUTE_REVERB0ENVELOPELENGTH + 3 * k].mSafeFloat.value;
                // The envelope is rebuilt only when one of its three values differs from the last
                // ones used.
                if (type != p->mLastEnvelopeType[k] || start != p->mLastEnvelopeStart[k] ||
                    length != p->mLastEnvelopeLength[k]) {
                    p->mLastEnvelopeType[k] = type, p->mLastEnvelopeStart[k] = start;
                    p->mLastEnvelopeLength[k] = length;
                    // The ramp's share of the response's length.
                    const float samples = float(p->mFilter[k].numSamplesPerChannel);
                    // The length is in seconds: 0.5 at 48000 is 24000 samples, a fraction of 0.25
                    // for a response of 96000. An empty response gives 0 instead of dividing by
                    // zero.
                    const float fraction = samples > 0.0f ? length * p->mpSystemUseGetSystemAccessor->mSampleRate / samples : 0.0f;
                    engine.InitializeEnvelope(k, type, start, fraction, p->mpSystemUseGetSystemAccessor);
                }
                enveloped[k] = true;
            }
        engine.Filter(mixer->mpSampleBuffer[0], mixer->mpSampleBuffer[1], p->mpSystemUseGetSystemAccessor, nullptr,
                      nullptr, p->mAttribute[ATTRIBUTE_REVERB0GAIN].mSafeFloat.value,
                      p->mAttribute[ATTRIBUTE_REVERB1GAIN].mSafeFloat.value, enveloped);
    } else {
        // The swap below happens in either case, so buffer 1 must be cleared or its old contents
        // would be heard.
        for (uint32_t c = 0; c < outputs; ++c)
            std::memset(mixer->mpSampleBuffer[1]->LockChannel(c), 0, kMixFrame * sizeof(float));
    }
    mixer->SwapBuffers();
    // Both branches fill the output channels, whatever count the source had.
    mixer->mSrcNumChannels = uint8_t(outputs);
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
