/*
 * Turns the output gains of a track block into running voices. Initialize checks a table and binds
 * it, after which AssignOutParms fills the output list. Update evaluates the block each frame,
 * reads the RPM input, and for each output either releases its voice or has PlayOutput create and
 * feed one. An output and its voice share one index in two parallel arrays. Voices are released
 * and fed while the audio system's lock is held.
 */
#include "sound/tmix/VidoRivPlayer.h"

#include <cmath>

#include "audio/core/System.h"
#include "audio/product/AudioAssert.h"
#include "host/os/OSReport.h"
#include "sound/tmix/TMixCheck.h"
#include "sound/vidoriv/VidorivVoice.h"

namespace zyl { namespace Audio { namespace VidoRiv {

namespace {

// The voices are processed on the audio thread: they change under its lock.
class AudioSystemLock {
public:
    // The pointer is kept so that the destructor unlocks the same system that was locked; with no
    // system, both do nothing.
    AudioSystemLock() : mpSystem(qv::audio::core::System::spInstance)
    {
        if (mpSystem) mpSystem->Lock();
    }
    ~AudioSystemLock()
    {
        if (mpSystem) mpSystem->Unlock();
    }
    AudioSystemLock(const AudioSystemLock&) = delete;
    AudioSystemLock& operator=(const AudioSystemLock&) = delete;

private:
    qv::audio::core::System* mpSystem;
};

}  // namespace

VidoRivPlayer::~VidoRivPlayer()
{
    AudioSystemLock lock;
    for (uint32_t i = 0; i < MAX_TMIX_ASSETS_PER_TRACKBLOCK; ++i) ReleaseVoice(i);
}

void VidoRivPlayer::AssignOutParms(TMIX::OutParms* output)
{
    ZYL_AUDIO_ASSERT(mNumAssets < MAX_TMIX_ASSETS_PER_TRACKBLOCK, "mNumAssets<=MAX_TMIX_ASSETS_PER_TRACKBLOCK",
                     "VidoRivPlayer");
    mpOutputParams[mNumAssets++] = output;
}

// The caller holds the AudioSystemLock. An empty slot is skipped, so all slots can be passed
// without looking first.
void VidoRivPlayer::ReleaseVoice(uint32_t i)
{
    if (mVoiceParams[i] == nullptr) return;
    mVoiceParams[i]->Release();
    mVoiceParams[i] = nullptr;
}

void VidoRivPlayer::Disconnect(const void*, bool)
{
    AudioSystemLock lock;
    for (uint32_t i = 0; i < MAX_TMIX_ASSETS_PER_TRACKBLOCK; ++i) {
        ReleaseVoice(i);
        mpOutputParams[i] = nullptr;
    }
    mNumAssets = 0;
}

bool VidoRivPlayer::Initialize(VidorivVoiceFactory* factory, void* table, size_t length, const char* fileName)
{
    TMIX::TableFault fault;
    // A refused table returns before the player's own state changes, so an earlier binding stays
    // in place.
    if (!TMIX::CheckTable(table, length, MAX_TMIX_ASSETS_PER_TRACKBLOCK, fault)) {
        OSReport("%s: crossfade table refused: %s\n", fileName != nullptr ? fileName : "(unnamed)", fault.text);
        return false;
    }
    // Without this, mNumAssets would go on from its old value: binding 8 outputs twice would need
    // 16 of the 12 slots.
    if (m_bAttached) Disconnect(nullptr, false);  // bound again: its outputs are assigned afresh
    mpFactory = factory;
    TrackBlock::Initialize(table, true);
    return m_bAttached;
}

void VidoRivPlayer::SetRpmInputParams(uint32_t group, uint32_t slot)
{
    ZYL_AUDIO_ASSERT(group < VidoRivEnums::max_input_types, "luRpmEnumType < VidoRivEnums::max_input_types",
                     "VidoRivPlayer");
    mRpmInEnumType = group;
    mRpmInIndex = slot;
}

float* VidoRivPlayer::GetInParameter(uint32_t group, uint32_t slot, int maxGroup, int maxSlot)
{
    ZYL_AUDIO_ASSERT(m_bAttached, "m_bAttached", "VidoRivPlayer");
    ZYL_AUDIO_ASSERT(maxGroup < 0 || group < uint32_t(maxGroup), "luEnumType < maxEnumType", "VidoRivPlayer");
    ZYL_AUDIO_ASSERT(maxSlot < 0 || slot <= uint32_t(maxSlot), "luIndex <= maxIndex", "VidoRivPlayer");
    TMIX::InParms* g = GetInParms(group);
    ZYL_AUDIO_ASSERT(g != nullptr, "pInParms", "VidoRivPlayer");
    // maxSlot is the highest index and not a count: 3 requires a group of exactly 4 slots.
    ZYL_AUDIO_ASSERT(maxSlot < 0 || g->numslots == uint32_t(maxSlot) + 1, "pInParms->numslots == maxIndex + 1",
                     "VidoRivPlayer");
    ZYL_AUDIO_ASSERT(slot < g->numslots, "luIndex < pInParms->numslots", "VidoRivPlayer");
    float* value = g->pSlots + slot;
    ZYL_AUDIO_ASSERT(!std::isnan(*value), "*pValue == *pValue", "VidoRivPlayer");
    return value;
}

// Gives 0 while unattached, and when the RPM group is not found or has no slots.
float VidoRivPlayer::GetMinRpm() const
{
    const TMIX::InParms* g = m_bAttached ? GetInParms(mRpmInEnumType) : nullptr;
    return g != nullptr && g->numslots > 0 ? g->pInRange[0].min : 0.0f;
}

float VidoRivPlayer::GetMaxRpm() const
{
    const TMIX::InParms* g = m_bAttached ? GetInParms(mRpmInEnumType) : nullptr;
    return g != nullptr && g->numslots > 0 ? g->pInRange[0].max : 0.0f;
}

void VidoRivPlayer::PlayOutput(uint32_t i, float rpm, float gain, const VidoRivPlayerUpdateParams& params)
{
    TMIX::OutParms* out = mpOutputParams[i];
    switch (out->OutID) {
        case TMIX::kOutSlk: {
            auto* v = static_cast<SlickoVoice*>(mVoiceParams[i]);
            if (v == nullptr) {
                v = mpFactory->CreateSlickoVoice(out->pData);
                // The slot stays null when no voice could be made, so the next Update with a
                // positive gain tries again.
                if (v == nullptr) return;
                mVoiceParams[i] = v;
                v->Play();
            }
            // A granular voice takes the RPM itself, whereas a looped sample below takes a pitch
            // ratio.
            v->SetSlickoFrequency(rpm);
            v->SetShuffleWidth(params.shuffle);
            v->SetPitch(params.pitch);
            v->SetGain(gain);
            v->Update();
            return;
        }
        case TMIX::kOutCtrl: return;
        case TMIX::kOutSnr: {
            auto* v = static_cast<SndVoice*>(mVoiceParams[i]);
            if (v == nullptr) {
                v = mpFactory->CreateSndVoice();
                if (v == nullptr) return;
                mVoiceParams[i] = v;
                v->Play(out->pData);
            }
            ZYL_AUDIO_ASSERT(out->unity >= 0.0f, "mpOutputParams[i]->unity >= 0.0f", "VidoRivPlayer");
            // With unity 3000, 4500 RPM gives 1.5, which is then scaled by params.pitch and held
            // within 0 to 12. A unity of 0 avoids the division and leaves the RPM without effect.
            float pitch = out->unity > 0.0f ? rpm / out->unity : 1.0f;
            pitch *= params.pitch;
            pitch = pitch < 0.0f ? 0.0f : pitch > 12.0f ? 12.0f : pitch;
            v->SetPitch(pitch);
            v->SetGain(gain);
            v->Update();
            return;
        }
        default: ZYL_AUDIO_ASSERT(false, "This VidoRiv asset type is not handled", "VidoRivPlayer"); return;
    }
}

void VidoRivPlayer::Update(float dt, const VidoRivPlayerUpdateParams& params)
{
    if (!m_bAttached) return;
    // Runs before the RPM and gains are read, so that they are taken after this frame's
    // evaluation.
    TrackBlock::Update(dt);
    const TMIX::InParms* g = GetInParms(mRpmInEnumType);
    if (g == nullptr || mRpmInIndex >= g->numslots) return;
    const float rpm = g->pSlots[mRpmInIndex];
    // Not positive (or not a number): every voice keeps its last values.
    if (!(rpm > 0.0f)) return;
    AudioSystemLock lock;
    for (uint32_t i = 0; i < mNumAssets; ++i) {
        const float gain = *mpOutputParams[i]->pslot * mfGain;
        // Negated so that a NaN gain releases the voice as well. Since mfGain is a factor, setting
        // it to 0 releases every voice at the next Update that gets past the RPM test.
        if (!(gain > 0.0f)) {
            ReleaseVoice(i);
            continue;
        }
        PlayOutput(i, rpm, gain, params);
    }
}

}}}  // namespace zyl::Audio::VidoRiv
