// Pan3D's creation, its settings pipeline and the application of a record.
#include "audio/plugins/Pan3D.h"

#include <cmath>
#include <cstring>

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Turns the caller's DSPSettings records into delay, gain and filter targets for one direct path
// and a number of indirect ones. EventEvent queues a command, its handler has ReceiveSettings copy
// the record into one of three slots, and ApplyChanges later consumes the oldest waiting record.
// Each path owns two PathInfo slots, so a restarted path can fade out in one while it starts in
// the other. Stop discards waiting records and silences all slots at once.
struct SettingsCommand {
    Command head;
    const DSPSettings* settings;
};

constexpr float kDefaultMaxDelaySeconds = 1.0f;
constexpr float kMaxDelaySecondsLimit = 10.0f;

// GetSize and CreateInstance both go through this function, so the bytes reserved behind the
// object match the path count used later. Null parameters give the maximum, zero, negative or NaN
// gives none, and a fraction is cut: 2.7 becomes 2. The upper limit is tested as a float, before
// the cast could overflow.
uint32_t MaxPaths(const Param* params)
{
    if (!params) return DSPSettings::kMaxIndirectPaths;
    const float v = params[Pan3D::CONSTRUCTORPARAM_MAXINDIRECTPATHS].mSafeFloat.value;
    if (!(v > 0.0f)) return 0;
    return v >= float(DSPSettings::kMaxIndirectPaths) ? uint32_t(DSPSettings::kMaxIndirectPaths) : uint32_t(v);
}

float MaxDelay(const Param* params)
{
    if (!params) return kDefaultMaxDelaySeconds;
    const float v = params[Pan3D::CONSTRUCTORPARAM_MAXDELAY].mSafeFloat.value;
    // Written as a negated comparison so that NaN also ends up as 0.
    if (!(v > 0.0f)) return 0.0f;
    return v > kMaxDelaySecondsLimit ? kMaxDelaySecondsLimit : v;
}
}  // namespace

PlugInDescRunTime* Pan3D::GetPlugInDescRunTime() { return BindPlugInDescRunTime<Pan3D>(); }

uint32_t Pan3D::GetSize(const PlugInConfig1* config)
{
    // Two bytes per indirect path follow the object; CreateInstance points
    // mIndPathActiveSlotOffset at them.
    return uint32_t(sizeof(Pan3D)) + 2u * MaxPaths(config ? config->pConstructorParams : nullptr);
}

// Returns 0 when the heap block cannot be had, leaving mpMemoryOnHeap null, which ReleaseEvent
// accepts.
int Pan3D::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    Pan3D* p = PlugIn::Initialize<Pan3D>(memory, 0);
    p->mpAttribute = p->mAttribute;
    PlugIn::DefaultAttributes(p->mpPlugInDescRunTime, p->mAttribute);
    System* system = p->mpSystemUseGetSystemAccessor;
    p->mMaxDelaySeconds = MaxDelay(constructorParams);
    p->mMaxNumberOfIndirectPaths = MaxPaths(constructorParams);
    p->mSampleRate = p->mLastSampleRate = system->mSampleRate;
    p->mSampleRateInverse = p->mSampleRate > 0.0f ? 1.0f / p->mSampleRate : 0.0f;
    p->mMaxDelaySamples = uint32_t(p->mMaxDelaySeconds * p->mSampleRate);
    const uint32_t b = p->mMaxDelaySamples;
    // Rounds up to whole blocks of 256 and adds 512: 48000 samples become 48128 + 512 = 48640.
    // Even a maximum delay of 0 leaves a line of 512, enough for the 256 sample minimum that
    // GetDelayInSamples returns.
    p->mDelayLineLength = (b + 255u) / 256u * 256u + 512u;
    p->mDirPathInfoSize = 2u * sizeof(DirPathInfo);
    p->mIndPathInfoSize = p->mMaxNumberOfIndirectPaths * 2u * uint32_t(sizeof(PathInfo));

    // One block: scratch, the line, three settings slots, the path records.
    uintptr_t cursor = 0;
    // The cursor starts at 0, so these pointers hold offsets, not addresses, until the base is
    // added below. They must not be dereferenced before that.
    float *internal, *line;
    DSPSettings* settings;
    DirPathInfo* direct;
    PathInfo* indirect;
    System::LinearAlloc(&internal, &cursor, kInternalBufferFloats * 4u, 32);
    System::LinearAlloc(&line, &cursor, p->mDelayLineLength * 4u, 16);
    System::LinearAlloc(&settings, &cursor, 3u * sizeof(DSPSettings), 16);
    System::LinearAlloc(&direct, &cursor, p->mDirPathInfoSize, 16);
    System::LinearAlloc(&indirect, &cursor, p->mIndPathInfoSize, 32);
    const uint32_t bytes = uint32_t(cursor);
    // The block is aligned to 32, the largest alignment asked of any part, so each offset stays
    // aligned once the base is added.
    p->mpMemoryOnHeap =
        system->New2Alloc("qv::audio::core::Pan3D::Delay line, internal buffer and DSPSettingsLocal", bytes, 32, nullptr, 0);
    if (!p->mpMemoryOnHeap) return 0;
    std::memset(p->mpMemoryOnHeap, 0, bytes);
    const uintptr_t base = reinterpret_cast<uintptr_t>(p->mpMemoryOnHeap);
    p->mpInternalBuffer = reinterpret_cast<float*>(base + reinterpret_cast<uintptr_t>(internal));
    p->mpDelayLine = reinterpret_cast<float*>(base + reinterpret_cast<uintptr_t>(line));
    p->mpDSPSettingsLocal = reinterpret_cast<DSPSettings*>(base + reinterpret_cast<uintptr_t>(settings));
    p->mpDirPathInfo = reinterpret_cast<DirPathInfo*>(base + reinterpret_cast<uintptr_t>(direct));
    for (int i = 0; i < 2; ++i) new (&p->mpDirPathInfo[i]) DirPathInfo();
    // Measured between the two offsets instead of taken from mDirPathInfoSize, because aligning
    // the indirect records to 32 can leave a gap.
    p->mDirToIndPathInfoOffset = uint32_t(reinterpret_cast<uintptr_t>(indirect) - reinterpret_cast<uintptr_t>(direct));
    p->mPathInfoSizeTotal = p->mDirPathInfoSize + p->mIndPathInfoSize;
    p->mIndPathActiveSlotOffset = uint16_t(sizeof(Pan3D));
    std::memset(p->ActiveSlots(), 0, 2u * p->mMaxNumberOfIndirectPaths);

    p->mChangeSamplesRemaining = 0;
    p->mWriteOffset = 0;
    p->mError = 0;
    p->mPanState = p->mLastPanState = PANSTATE_OFF_0QUEUED;
    p->mDspSettingPending[0] = p->mDspSettingPending[1] = 0;
    p->mDirPathActiveSlot = 0;
    p->mDspSettingsWriteIndex = p->mDspSettingsReadIndex = 0;
    // Both maps start out equal, index 0 on slot 0 and index 1 on slot 1, which leaves slot 2 as
    // the spare for an overflow. Stop restores the same arrangement.
    p->mDSPSettingsWriteIndexMap[0] = p->mDSPSettingsReadIndexMap[0] = 0;
    p->mDSPSettingsWriteIndexMap[1] = p->mDSPSettingsReadIndexMap[1] = 1;
    p->mDSPSettingsOverflow = 0;
    p->SetDecay(float(p->mDelayLineLength));

    // mPanChannels bounds the gain loops. With 6 or 8 outputs it is one less than the output
    // count, so one output gets no gain from the paths. Any count other than 2, 4 or 6 is treated
    // as 8.
    switch (p->mOutputChannels) {
    case 2: p->mPan2DKernel.SpeakerConfig(2, 90.0f, 0.0f, 0.0f), p->mPanChannels = 2; break;
    case 4: p->mPan2DKernel.SpeakerConfig(4, 45.0f, 135.0f, 0.0f), p->mPanChannels = 4; break;
    case 6: p->mPan2DKernel.SpeakerConfig(6, 45.0f, 135.0f, 0.0f), p->mPanChannels = 5; break;
    default: p->mPan2DKernel.SpeakerConfig(8, 30.0f, 90.0f, 150.0f), p->mPanChannels = 7; break;
    }
    return 1;
}

void Pan3D::ReleaseEvent()
{
    if (mpMemoryOnHeap) mpSystemUseGetSystemAccessor->New2Free(mpMemoryOnHeap, nullptr);
    // Cleared so that a second release does not free the block again.
    mpMemoryOnHeap = nullptr;
}

void Pan3D::EventEvent(int32_t event, Param* params)
{
    System* system = mpSystemUseGetSystemAccessor;
    switch (event) {
    case EVENT_APPLYDSPSETTINGS: {
        // Only the pointer travels in the command. The record is copied when the handler runs, so
        // it must stay valid and unchanged until then.
        auto* c = static_cast<SettingsCommand*>(system->GetCommandSlot(sizeof(SettingsCommand)));
        *c = {{&ApplyDSPSettingsHandler, this},
              static_cast<const DSPSettings*>(params[APPLYDSPSETTINGSPARAM_DSPSETTINGS].mSafePointer.value)};
        break;
    }
    case EVENT_STOP: {
        auto* c = static_cast<Command*>(system->GetCommandSlot(sizeof(Command)));
        *c = {&StopHandler, this};
        break;
    }
    default: break;
    }
}

uint32_t Pan3D::ApplyDSPSettingsHandler(Command* command)
{
    // The cast relies on head being the first member of SettingsCommand.
    auto* c = reinterpret_cast<SettingsCommand*>(command);
    auto* p = static_cast<Pan3D*>(command->pObject);
    if (c->settings) p->ReceiveSettings(c->settings);
    else p->Stop();
    // The size returned has to equal the one EventEvent reserved for this command.
    return sizeof(SettingsCommand);
}

uint32_t Pan3D::StopHandler(Command* command)
{
    static_cast<Pan3D*>(command->pObject)->Stop();
    return sizeof(Command);
}

// Two indices alternate, and the maps say which of the three slots each one means. A third waiting
// record shares its index with the oldest: the write map moves to the spare slot while the read
// map keeps the old one. Example: records A and B fill slots 0 and 1, C goes to slot 2 under index
// 0 and sets the overflow flag. A fourth record D drops A, B becomes the oldest, and D takes slot
// 0.
void Pan3D::ReceiveSettings(const DSPSettings* settings)
{
    switch (mPanState) {
    case PANSTATE_OFF_0QUEUED: mPanState = PANSTATE_OFF_1QUEUED; break;
    case PANSTATE_OFF_1QUEUED: mPanState = PANSTATE_OFF_2QUEUED; break;
    case PANSTATE_ON_0QUEUED: mPanState = PANSTATE_ON_1QUEUED; break;
    case PANSTATE_ON_1QUEUED: mPanState = PANSTATE_ON_2QUEUED; break;
    default: break;
    }
    const uint8_t w = mDspSettingsWriteIndex;
    // Equal indices mean either empty or full; the pending flag tells which.
    const bool full = mDspSettingsReadIndex == w && mDspSettingPending[w];
    if (full || mDSPSettingsOverflow) {
        if (mDSPSettingsOverflow) {
            // Drop the oldest record not yet applied.
            mDSPSettingsReadIndexMap[mDspSettingsReadIndex] = mDSPSettingsWriteIndexMap[mDspSettingsReadIndex];
            mDspSettingsReadIndex ^= 1;
        } else {
            mDSPSettingsOverflow = 1;
        }
        // Two of the three slots are in the write map, so one is always left. It is unread too:
        // either no overflow was in force or its record was just dropped.
        for (uint8_t slot = 0; slot < 3; ++slot)
            if (slot != mDSPSettingsWriteIndexMap[0] && slot != mDSPSettingsWriteIndexMap[1]) {
                mDSPSettingsWriteIndexMap[w] = slot;
                break;
            }
        mChangeSamplesRemaining = -100;
    }
    std::memcpy(&mpDSPSettingsLocal[mDSPSettingsWriteIndexMap[w]], settings, sizeof(DSPSettings));
    mDspSettingPending[w] = 1;
    mDspSettingsWriteIndex = w ^ 1;
}

// Silences both slots of each path without a fade and clears the filter histories, so nothing of
// the old sound rings on in the next one. Waiting records are left alone; Stop deals with those.
void Pan3D::Reset()
{
    mDirPathActiveSlot = 0;
    mChangeSamplesRemaining = 0;
    auto off = [](PathInfo* s) {
        s->pathState = PATH_OFF;
        for (int c = 0; c < PathInfo::kChannels; ++c)
            s->channelState[c] = CHANNEL_SILENT, s->gainCurrent[c] = 0.0f, s->gainInc[c] = 0.0f;
        s->lowPassFilterData.x1 = s->lowPassFilterData.x2 = s->lowPassFilterData.y1 = s->lowPassFilterData.y2 = 0.0f;
    };
    for (int i = 0; i < 2; ++i) {
        off(&mpDirPathInfo[i]);
        mpDirPathInfo[i].lowShelfFilter.ClearBuffer();
    }
    for (uint32_t i = 0; i < mMaxNumberOfIndirectPaths; ++i)
        for (uint8_t s = 0; s < 2; ++s) off(IndirectSlot(i, s));
    std::memset(ActiveSlots(), 0, mMaxNumberOfIndirectPaths);
}

void Pan3D::Stop()
{
    Reset();
    mDspSettingPending[0] = mDspSettingPending[1] = 0;
    mDSPSettingsWriteIndexMap[0] = mDSPSettingsReadIndexMap[0] = 0;
    mDSPSettingsWriteIndexMap[1] = mDSPSettingsReadIndexMap[1] = 1;
    mDspSettingsWriteIndex = mDspSettingsReadIndex = 0;
    mDSPSettingsOverflow = 0;
    mPanState = PANSTATE_OFF_0QUEUED;
}

// The result lies between 256 and mMaxDelaySamples, or is 256 if that maximum is smaller. At 48000
// Hz with a 1 second maximum, 0.5 s gives 24000, 0.002 s gives 96 and is raised to 256, and 2 s
// gives 48000 with clampToMax or 256 without.
float Pan3D::GetDelayInSamples(float seconds, float rate, bool clampToMax) const
{
    float d;
    if (seconds < mMaxDelaySeconds) d = std::floor(seconds * rate);
    else d = clampToMax ? float(mMaxDelaySamples) : 0.0f;
    // A changed mix rate must not reach past the line either.
    if (d > float(mMaxDelaySamples)) d = float(mMaxDelaySamples);
    return d < 256.0f ? 256.0f : d;
}

void Pan3D::VbapCoeffCalc(float radius, float azimuth, float level, float centerLevel, float* gains) const
{
    Pan2DKernel::Emitter e;
    mPan2DKernel.SingleEmitterConfig(&e, azimuth, radius);
    // The stereo branch has no use for centerLevel. The gains array must have room for all the
    // panned channels; ApplyPath passes kMaxChannels entries.
    if (mPanChannels >= 4) mPan2DKernel.ComputeLevelsMultiChan(e, level, centerLevel, 1.0f, gains);
    else mPan2DKernel.ComputeLevelsStereo(e, level, 1.0f, gains);
}

// Sets where the delay tap starts, how far it moves per sample, and how long delay and gain
// changes last. The caller must have set delayTarget, and mChangeSamplesRemaining must already
// hold the new record's interval.
void Pan3D::SetupDelayParams(PathInfo* s, const Path& path, bool restart)
{
    const int32_t glide = mChangeSamplesRemaining;
    if (restart) {
        // Outside what the tap reader serves a slope is clamped, as glides are.
        float slope = path.delayDelta;
        // NaN is the one value unequal to itself; it would slip through both comparisons of the
        // clamp below.
        if (!(slope == slope)) slope = 0.0f;
        slope = slope < kMinDelayDelta ? kMinDelayDelta : slope > kMaxDelayDelta ? kMaxDelayDelta : slope;
        s->delayOffset = s->delayTarget, s->delayDelta = 0.0f;
        s->timeLeftDelayChange = FADE_IN_OUT_SAMPLES;
        if (slope != 0.0f && glide > 0) {
            // Starts the tap so that it lands on the target when the glide ends: target 1000 with
            // slope 0.25 over 400 samples starts at 900. If that start lies outside the line's
            // usable range, the tap stays on the target without gliding.
            const float start = s->delayTarget - slope * float(glide);
            if (start >= 256.0f && start <= float(mMaxDelaySamples))
                s->delayOffset = start, s->delayDelta = slope, s->timeLeftDelayChange = glide;
        }
        // A restart fades in over the fixed fade length even when the delay glides for longer.
        s->timeLeftGainChange = FADE_IN_OUT_SAMPLES;
        for (int c = 0; c < PathInfo::kChannels; ++c) s->gainCurrent[c] = 0.0f;
        IIR2Data& f = s->lowPassFilterData;
        f.x1 = f.x2 = f.y1 = f.y2 = 0.0f;
        return;
    }
    if (glide <= 0) {
        s->delayOffset = s->delayTarget, s->delayDelta = 0.0f;
        // Zero here tells SetupChannelParams to take its gains at once.
        s->timeLeftDelayChange = s->timeLeftGainChange = 0;
        return;
    }
    // From 900 to 1000 in 400 samples is 0.25 per sample. If the clamp takes effect, the tap
    // covers only part of the distance within the interval.
    float slope = (s->delayTarget - s->delayOffset) / float(glide);
    slope = slope < -kMaxDelayDelta ? -kMaxDelayDelta : slope > kMaxDelayDelta ? kMaxDelayDelta : slope;
    s->delayDelta = slope;
    s->timeLeftDelayChange = s->timeLeftGainChange = glide;
}

// Runs after SetupDelayParams, whose timeLeftGainChange sets the ramp length: from 0.2 to 0.8 in
// 300 samples is 0.002 per sample. A sounding channel with target 0 becomes fading, not silent, so
// that its ramp down is still heard; a silent one stays silent.
void Pan3D::SetupChannelParams(PathInfo* s, const float* gains)
{
    for (uint32_t c = 0; c < mPanChannels; ++c) {
        const float target = gains[c];
        if (target != 0.0f) s->channelState[c] = CHANNEL_SOUNDING;
        else if (s->channelState[c] == CHANNEL_SOUNDING) s->channelState[c] = CHANNEL_FADING;
        if (s->timeLeftGainChange > 0) {
            s->gainInc[c] = (target - s->gainCurrent[c]) / float(s->timeLeftGainChange);
        } else {
            // No interval: the gains are taken at once.
            s->gainCurrent[c] = target, s->gainInc[c] = 0.0f;
            if (target == 0.0f) s->channelState[c] = CHANNEL_SILENT;
        }
    }
}

void Pan3D::SetupFadeOut(PathInfo* s)
{
    for (uint32_t c = 0; c < mPanChannels; ++c) {
        if (s->gainCurrent[c] <= 0.0f) {
            s->channelState[c] = CHANNEL_SILENT, s->gainCurrent[c] = 0.0f, s->gainInc[c] = 0.0f;
        } else {
            s->channelState[c] = CHANNEL_FADING;
            // Scaled to each channel's own gain, so all channels reach zero together at the end of
            // the fade.
            s->gainInc[c] = -s->gainCurrent[c] / float(FADE_IN_OUT_SAMPLES);
        }
    }
    // The tap stops gliding and keeps its current delay while the path fades.
    s->delayDelta = 0.0f;
    s->timeLeftDelayChange = s->timeLeftGainChange = FADE_IN_OUT_SAMPLES;
    s->pathState = PATH_FADING;
}

void Pan3D::ApplyPath(PathInfo* s, const Path& path, bool restart, float target, float radius, float level,
                      float centerLevel, float nyquist)
{
    float cutoff = path.lowPassCutoffFrequency;
    // Negative and NaN cutoffs both become 0, and the next line keeps the filter below half the
    // sample rate: 23760 Hz at most when nyquist is 24000.
    if (!(cutoff > 0.0f)) cutoff = 0.0f;
    if (cutoff > 0.99f * nyquist) cutoff = 0.99f * nyquist;
    s->delayTarget = target;
    // A slot that is not sounding starts afresh: there is no tap to glide from.
    SetupDelayParams(s, path, restart || s->pathState == PATH_OFF);
    FcToLowPassIir2Coef(&s->lowPassFilterData, cutoff * mSampleRateInverse);
    float gains[Pan2DKernel::kMaxChannels] = {};
    // A cutoff of 0 lets nothing through, so the gains stay zero and the path fades to silence
    // while its slot remains on.
    if (cutoff > 0.0f) VbapCoeffCalc(radius, path.azimuth, level, centerLevel, gains);
    SetupChannelParams(s, gains);
    s->pathState = PATH_ON;
}

// Consumes the record at the read index; the caller must make sure that one is waiting. The
// interval comes first because every path's glide and ramp depends on it, and the record is given
// up only after the last path has read it.
void Pan3D::ApplyChanges()
{
    if (mSampleRate != mLastSampleRate) {
        mSampleRateInverse = mSampleRate > 0.0f ? 1.0f / mSampleRate : 0.0f;
        mLastSampleRate = mSampleRate;
    }
    const DSPSettings& r = mpDSPSettingsLocal[mDSPSettingsReadIndexMap[mDspSettingsReadIndex]];
    const float nyquist = mSampleRate * 0.5f;
    // The added half rounds to the nearest sample. NaN or a negative time gives 0, meaning an
    // immediate change, and the cap keeps the integer cast within range.
    const float interval = r.calculateTime * mSampleRate + 0.5f;
    mChangeSamplesRemaining = interval > 0.0f ? (interval < 1e9f ? int32_t(interval) : 1000000000) : 0;
    const float master = mAttribute[ATTRIBUTE_SETMASTERLEVEL].mSafeFloat.value;

    const DirectPath& d = r.directPath;
    const bool dRestart = (d.flags & PATHFLAG_RESTART) != 0, dActive = (d.flags & PATHFLAG_ACTIVE) != 0;
    // A restarted or inactive path leaves its slot to fade and moves to the other. An active path
    // without a restart keeps its slot and glides from its present delay and gains.
    if (dRestart || !dActive) {
        DirPathInfo* old = &mpDirPathInfo[mDirPathActiveSlot];
        if (old->pathState != PATH_OFF) SetupFadeOut(old);
        mDirPathActiveSlot ^= 1;
    }
    // Computed even when the direct path is inactive, since it is the lower limit for the delays
    // of the indirect paths.
    const float directTarget = GetDelayInSamples(d.delay, mSampleRate, true);
    if (dActive) {
        DirPathInfo* s = &mpDirPathInfo[mDirPathActiveSlot];
        GainToLowShelfIir2Coef(&s->lowShelfFilterCoefficients, 1000.0f * mSampleRateInverse, d.lowShelfGain);
        if (dRestart) s->lowShelfFilter.ClearBuffer();
        ApplyPath(s, d, dRestart, directTarget, d.radius, d.mainLevel * master, r.centerLevel, nyquist);
    }

    uint8_t* active = ActiveSlots();
    for (uint32_t i = 0; i < mMaxNumberOfIndirectPaths; ++i) {
        const Path& p = r.indirectPaths[i];
        const bool restart = (p.flags & PATHFLAG_RESTART) != 0, on = (p.flags & PATHFLAG_ACTIVE) != 0;
        if (restart || !on) {
            PathInfo* old = IndirectSlot(i, active[i]);
            if (old->pathState != PATH_OFF) SetupFadeOut(old);
            active[i] ^= 1;
        }
        if (!on) continue;
        float target = GetDelayInSamples(p.delay, mSampleRate, true);
        if (target <= directTarget) target = directTarget;  // an echo never comes before the sound
        // Records of version 3 or lower do not have their indirect radius read; they are panned
        // with radius 1.
        ApplyPath(IndirectSlot(i, active[i]), p, restart, target, r.version > 3 ? p.radius : 1.0f,
                  p.mainLevel * master, r.centerLevel, nyquist);
    }

    // On overflow this index has a newer record in another slot, so the read map moves on to it
    // and the pending flag stays set. Otherwise the index is empty now and the flag is cleared.
    if (mDSPSettingsOverflow) {
        mDSPSettingsReadIndexMap[mDspSettingsReadIndex] = mDSPSettingsWriteIndexMap[mDspSettingsReadIndex];
        mDSPSettingsOverflow = 0;
    } else {
        mDspSettingPending[mDspSettingsReadIndex] = 0;
    }
    mDspSettingsReadIndex ^= 1;
}

}}}  // namespace qv::audio::core
