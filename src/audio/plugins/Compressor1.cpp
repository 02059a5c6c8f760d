// The compressor and the limiter: no-op settings, configuration from the
// attributes at the mix rate, and the kernel run.
#include "audio/plugins/Compressor1.h"

#include <cmath>

#include "audio/core/MemCpyOptimized.h"
#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

namespace {
// At or above this threshold nothing is ever reduced.
constexpr float kNoOpThreshold = 20.0f;
// The off threshold sits a little under the on threshold.
constexpr float kThresholdOffFactor = 0.95f;

float DynamicsAttribute(const PlugIn* p, int index) { return p->mpAttribute[index].mSafeFloat.value; }
// Rounds to whole samples: 0.05 s at 48000 Hz is 2400.
int32_t TimeSamples(float seconds, float rate) { return FToI::Round(rate * seconds); }
// Decibels to amplitude: 0 gives 1, -20 gives 0.1 and 20 gives 10.
float LinearThreshold(float db) { return std::pow(10.0f, db / 20.0f); }
float MixRate(const Mixer* mixer) { return mixer->mpMixerExecuteParams->outputSampleRate; }
}  // namespace

PlugInDescRunTime* Compressor1::GetPlugInDescRunTime() { return BindPlugInDescRunTime<Compressor1>(); }
PlugInDescRunTime* Limiter1::GetPlugInDescRunTime() { return BindPlugInDescRunTime<Limiter1>(); }

int Compressor1::CreateInstance(PlugIn* memory, const Param*)
{
    // The attributes sit behind the instance, in the space GetSize adds for them.
    PlugIn::Initialize<Compressor1>(memory, AttributeOffset<Compressor1>());
    return 1;
}

int Limiter1::CreateInstance(PlugIn* memory, const Param*)
{
    PlugIn::Initialize<Limiter1>(memory, AttributeOffset<Limiter1>());
    return 1;
}

void Compressor1::EventEvent(int32_t event, Param* params)
{
    // The connector parameter is handed over by address so the answer can be written into it;
    // other events are ignored.
    if (event == EVENT_GETSUBMIXCONNECTOR) AnswerSubMixConnector(this, &params[GETSUBMIXCONNECTORPARAM_CONNECTOR]);
}

void Limiter1::EventEvent(int32_t event, Param* params)
{
    if (event == EVENT_GETSUBMIXCONNECTOR) AnswerSubMixConnector(this, &params[GETSUBMIXCONNECTORPARAM_CONNECTOR]);
}

// Turns the attributes into the kernel's units: amplitudes for thresholds, samples for times.
// Process hands it to ProcessDynamics as a member pointer.
void Compressor1::Configure(float rate)
{
    float threshold = DynamicsAttribute(this, ATTRIBUTE_SETTHRESHOLD);
    if (threshold < kMinThreshold) {
        threshold = kMinThreshold;
        // The floor is written back, so the attribute itself then reads -500. That is an amplitude
        // of 1e-25, still above zero in a float.
        mpAttribute[ATTRIBUTE_SETTHRESHOLD].SetFloat(threshold);
    }
    const float attack = ClampTime(DynamicsAttribute(this, ATTRIBUTE_SETATTACKTIME), kMaxAttackTime);
    const float release = ClampTime(DynamicsAttribute(this, ATTRIBUTE_SETRELEASETIME), kMaxReleaseTime);
    const float on = LinearThreshold(threshold);
    // A ratio of 4 gives an exponent of -0.75, and 2 gives -0.5; a ratio of 1 would give 0, no
    // reduction. The off threshold, 0.95 of the on one, lies about 0.45 dB lower.
    mCompressorLimiter1.Configure(on, kThresholdOffFactor * on, 1.0f / DynamicsAttribute(this, ATTRIBUTE_SETRATIO) - 1.0f,
                                  TimeSamples(attack, rate), TimeSamples(release, rate),
                                  DynamicsAttribute(this, ATTRIBUTE_SETCHANNELMODE) == float(CHANNELMODE_GROUPED));
}

BufferStatus Compressor1::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* c = static_cast<Compressor1*>(plugIn);
    const float rate = MixRate(mixer);
    // Entries pair by position with the pointers in last, so both arrays and the count of 6 must
    // change together. The rate belongs here because the times in samples depend on it.
    const float settings[] = {DynamicsAttribute(c, ATTRIBUTE_SETTHRESHOLD), DynamicsAttribute(c, ATTRIBUTE_SETRATIO),
                              DynamicsAttribute(c, ATTRIBUTE_SETATTACKTIME), DynamicsAttribute(c, ATTRIBUTE_SETRELEASETIME),
                              DynamicsAttribute(c, ATTRIBUTE_SETCHANNELMODE), rate};
    float* const last[] = {&c->mLastThreshold,   &c->mLastRatio,       &c->mLastAttackTime,
                           &c->mLastReleaseTime, &c->mLastChannelMode, &c->mLastSampleRate};
    // Either condition is enough: a threshold of 20 dB, amplitude 10, or a ratio that wouldn't
    // reduce anything.
    const bool noOp = settings[0] >= kNoOpThreshold || settings[1] <= 1.0f;
    ProcessDynamics(c, mixer, noOp, settings, last, 6, 2, &Compressor1::Configure, rate);
    return BUFFERSTATUS_AVAILABLE;
}

void Limiter1::Configure(float rate)
{
    const float on = LinearThreshold(DynamicsAttribute(this, ATTRIBUTE_SETTHRESHOLD));
    const float release = ClampTime(DynamicsAttribute(this, ATTRIBUTE_SETRELEASETIME), kMaxReleaseTime);
    // Unlike the compressor, the limiter has a fixed exponent and attack; only threshold, release
    // and channel mode come from attributes. The mode counts as grouped only when it equals that
    // value exactly.
    mCompressorLimiter1.Configure(on, kThresholdOffFactor * on, kExponent, TimeSamples(kAttackTime, rate),
                                  TimeSamples(release, rate),
                                  DynamicsAttribute(this, ATTRIBUTE_SETCHANNELMODE) == float(CHANNELMODE_GROUPED));
}

BufferStatus Limiter1::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* l = static_cast<Limiter1*>(plugIn);
    const float rate = MixRate(mixer);
    // The same pairing by position as in the compressor, here with 4 entries and without ratio or
    // attack. The threshold alone decides the no-op.
    const float settings[] = {DynamicsAttribute(l, ATTRIBUTE_SETTHRESHOLD), DynamicsAttribute(l, ATTRIBUTE_SETRELEASETIME),
                              DynamicsAttribute(l, ATTRIBUTE_SETCHANNELMODE), rate};
    float* const last[] = {&l->mLastThreshold, &l->mLastReleaseTime, &l->mLastChannelMode, &l->mLastSampleRate};
    ProcessDynamics(l, mixer, settings[0] >= kNoOpThreshold, settings, last, 4, 1, &Limiter1::Configure, rate);
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
