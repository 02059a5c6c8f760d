// Splice samples: the delay before queueing, the voice's start and per-frame
// values, fades, and the end when the voice stops or the time is up.
#include <cmath>

#include "audio/splicer/Splice.h"
#include "audio/splicer/SpliceManager.h"
#include "audio/splicer/SpliceRandom.h"
#include "audio/splicer/SpliceVoice.h"

namespace zyl { namespace Audio { namespace Splicer {

namespace {
// Takes one sample from its trigger delay through queueing and playback to its end. Play draws the
// random volume and pitch once, Update counts down the delay and then drives the voice each frame,
// and StartVoice expects the sample to be in the queued state. BeginDestory is the common way out
// for a natural end, a cull and the destructor. The manager's tables hold plain pointers to
// samples, so a queued or playing sample must be removed from them before it goes.
SpliceManager& Manager() { return *SpliceManager::spSpliceManager; }
// A voice that keeps playing ends this long after its expected end.
constexpr float kEndTolerance = 0.16f;
}  // namespace

// Being noexcept, a null result makes the new expression yield null without running the
// constructor, so callers must test it.
void* SpliceSample::operator new(size_t size) noexcept
{
    SpliceManager* m = SpliceManager::spSpliceManager;
    return m ? m->Allocate(size, "SpliceSample") : nullptr;
}

void SpliceSample::operator delete(void* p)
{
    if (p && SpliceManager::spSpliceManager) SpliceManager::spSpliceManager->Free(p);
}

SpliceSample::SpliceSample(SPLICE_SampleRef* ref)
    : mpNextSpliceSample(nullptr), mpVoice(nullptr), mLocalPitch(0.0f), mLastPitch(0.0f), mfLocalVolume(0.0f),
      meSampleState(E_OFF), mtTimeToTrigger(0.0f), mtTimeIntoPlayback(0.0f), mpData(ref), mbIsStereo(false)
{
}

SpliceSample::~SpliceSample()
{
    BeginDestory();
    if (mpVoice) Manager().Assert("mpVoice == NULL");
}

// Setting the state a sample already has is reported, so callers must only make real transitions.
void SpliceSample::SetState(eSampleState state)
{
    if (state == meSampleState) Manager().Assert("Rendundant State change");
    meSampleState = state;
}

void SpliceSample::Queue(Splice& splice, const SpliceUpdateParams& p)
{
    SpliceSamplePair pair(&splice, this, mpData->Priority, p);
    Manager().AddQueuedSample(pair);
}

void SpliceSample::Play(Splice& splice, const SplicePlayParams&, const SpliceUpdateParams& p)
{
    if (meSampleState != E_OFF) Manager().Assert("GetState() == E_OFF");
    // Has to precede Queue below, which may hand the sample to the manager within this same call.
    SetState(E_WAITING_TO_BE_QUEUED);
    mfLocalVolume = Random::GenerateRandomVolume(mpData->RND_Vol) * mpData->Volume;
    const float r = Random::Unit();
    // The weighting bends the draw: with Pitch 1, RND_Pitch 0.2, weighting 2 and r = 0.5 the
    // result is 1 + 0.2 * 0.25 = 1.05. Weightings above 1 favour values near Pitch.
    mLocalPitch = mLastPitch = mpData->Pitch + mpData->RND_Pitch * std::pow(r, mpData->PitchWeighting);
    mtTimeToTrigger = mpData->Offset;
    // With Offset 0.1 and RND_Offset 0.3 the delay falls between 0.1 and 0.4. A delay of zero or
    // less queues at once instead of waiting for Update.
    if (mpData->RND_Offset != 0.0f) mtTimeToTrigger += Random::Unit() * mpData->RND_Offset;
    if (mtTimeToTrigger <= 0.0f) Queue(splice, p);
}

void SpliceSample::CreateVoiceInstance(const SplicePlayParams&)
{
    mbIsStereo = mpData->Az == kStereoAzimuth;
    mpVoice = Manager().GetVoiceFactory()->CreateVoice();
    if (!mpVoice) Manager().Assert("failed to create voice");
}

void SpliceSample::StartVoice(const SplicePlayParams& pp, const SpliceUpdateParams& p)
{
    if (meSampleState != E_QUEUED) Manager().Assert("GetState() == E_QUEUED");
    // Set before the gain is computed below, since the envelope is evaluated at this time.
    mtTimeIntoPlayback = mpData->SeekPoint;
    SetState(E_PLAYING);
    CreateVoiceInstance(pp);
    if (!mpVoice) return;
    SpliceContainer* bank = Manager().GetContainer(mpData->eSpliceType);
    void* sample = bank->GetSample(mpData->SampleIndex);
    // The seek table is passed only when playback starts part way into the sample.
    if (mpData->SeekPoint == 0.0f)
        mpVoice->Play(sample, 0.0f, nullptr);
    else
        mpVoice->Play(sample, mpData->SeekPoint * mpData->Pitch / mpData->TimeStretch,
                      bank->GetSeekTable(mpData->SampleIndex));
    mpVoice->SetPitch(p.mfPitch * mLocalPitch);
    mpVoice->SetGain(GetEnvelopeVolume(mfLocalVolume * p.mfVol));
    // A stereo sample's Az holds the marker value, not an angle, so it must not reach the voice.
    if (!mbIsStereo) mpVoice->SetAzimuth(mpData->Az * p.mfSpread + p.mfAz);
    mpVoice->SetTimeStretch(LimitTimeStretch(mpData->TimeStretch * p.mfTimeStretch));
    mpVoice->Update();
}

void SpliceSample::Update(Splice& splice, SpliceUpdateParams& p)
{
    // While the delay runs nothing else is updated, and the frame in which it expires only queues
    // the sample.
    if (mtTimeToTrigger > 0.0f) {
        mtTimeToTrigger -= p.mfDelta;
        if (mtTimeToTrigger <= 0.0f) Queue(splice, p);
        return;
    }
    if (meSampleState != E_PLAYING) return;
    const float v = p.mfVol * mfLocalVolume;
    const float pitch = mLocalPitch * p.mfPitch;
    const float azimuth = mpData->Az * p.mfSpread + p.mfAz;
    const float stretch = p.mfTimeStretch * mpData->TimeStretch;
    // The elapsed frame is scaled by the pitch stored before it, so this must run before
    // mLastPitch is replaced.
    mtTimeIntoPlayback += p.mfDelta * mLastPitch;
    mLastPitch = p.mfPitch;
    const float gain = GetEnvelopeVolume(v);
    // A raised pitch ends the sample sooner: Duration 2, Pitch 1 and mLocalPitch 1.25 give 1.6,
    // and the voice is cut once the time passes 1.76.
    const float expectedEnd = mpData->Duration * mpData->Pitch / mLocalPitch;
    if (!mpVoice) {
        Manager().Assert("mpVoice");
        return;
    }
    if (mtTimeIntoPlayback - expectedEnd > kEndTolerance || !mpVoice->IsPlaying()) {
        // The voice is silenced and updated before it is stopped. BeginDestory then releases it
        // and clears mpVoice, so the code below must not run.
        mpVoice->SetPitch(0.0f);
        mpVoice->SetGain(0.0f);
        mpVoice->Update();
        mpVoice->Stop();
        BeginDestory();
        return;
    }
    if (!mbIsStereo) mpVoice->SetAzimuth(azimuth);
    mpVoice->SetTimeStretch(LimitTimeStretch(stretch));
    mpVoice->SetPitch(pitch);
    mpVoice->SetGain(gain);
    mpVoice->Update();
}

float SpliceSample::GetEnvelopeVolume(float v) const
{
    const SPLICE_SampleRef& r = *mpData;
    const float t = mtTimeIntoPlayback;
    if (r.FadeIn != 0.0f && t < r.FadeIn)
        return v * Curve::Get(r.FadeCurveTypes & 0x0F, (t - r.SeekPoint) / (r.FadeIn - r.SeekPoint));
    if (r.FadeOut != 0.0f && t > r.FadeOut)
        return v * Curve::Get(r.FadeCurveTypes >> 4, 1.0f - (t - r.FadeOut) / (r.Duration - r.FadeOut));
    return v;
}

bool SpliceSample::Cull()
{
    // Set first so that BeginDestory takes the culled case, which releases the voice without
    // calling RemoveEntry.
    SetState(E_CULLED);
    BeginDestory();
    return true;
}

// May be called again after the end: finished and culled samples keep their state, which lets the
// destructor call it unconditionally.
void SpliceSample::BeginDestory()
{
    switch (meSampleState) {
        case E_OFF:
        case E_WAITING_TO_BE_QUEUED: SetState(E_FINISHED); break;
        case E_QUEUED:
            Manager().RemoveEntry(this);
            SetState(E_FINISHED);
            break;
        case E_PLAYING:
            Manager().RemoveEntry(this);
            ReleaseQVACVoice();
            SetState(E_FINISHED);
            break;
        case E_CULLED:
            if (mpVoice) ReleaseQVACVoice();
            break;
        case E_FINISHED: break;
    }
    if (mpVoice) Manager().Assert("mpVoice == NULL");
    if (!(meSampleState == E_FINISHED || meSampleState == E_CULLED))
        Manager().Assert("GetState() == E_FINISHED || GetState() == E_CULLED");
}

void SpliceSample::ReleaseQVACVoice()
{
    if (!mpVoice) {
        Manager().Assert("mpVoice != NULL");
        return;
    }
    mpVoice->Release();
    // Clearing the pointer prevents a second release and satisfies the check at the end of
    // BeginDestory.
    mpVoice = nullptr;
}

}}}  // namespace zyl::Audio::Splicer
