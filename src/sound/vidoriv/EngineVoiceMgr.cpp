/*
 * Builds the patches behind a car's engine sound and passes the mix settings on to them as patch
 * parameters. Create picks the high or the low manager, whose constructor builds its submix patch,
 * so the submix exists before a source voice is asked for. CreateSndVoice and CreateSlickoVoice
 * then build one source patch per call, connect its send to the plug-in that GetEngineSubmix
 * returns, and wrap the patch in a voice object that takes it over. The two managers differ in
 * their patch type and therefore in the parameter handles they write to.
 */
#include "sound/vidoriv/EngineVoiceMgr.h"

#include "audio/controller/Patch.h"
#include "audio/core/Voice.h"
#include "audio/product/AudioAssert.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "sound/ZubSound.h"
#include "sound/vidoriv/VidorivPlayerVoices.h"
#include "sound/voice/VoiceBuilderPatches.h"

namespace zyl { namespace Audio {

using VoiceBuilder::EngineSubmix_Patch;
using VoiceBuilder::EngineSubmixLow_Patch;
using VoiceBuilder::VidorivSlickoPlayer_Patch;
using VoiceBuilder::VidorivSndPlayer_Patch;

namespace {

// The sound audio core has to be set before a manager or a voice is created. It is fetched again
// on each call, and no manager stores it.
AudioCore* EngineCore()
{
    ZYL_AUDIO_ASSERT(GetSoundAudioCore() != nullptr, "AudioCore", "EngineVoiceMgr");
    return GetSoundAudioCore();
}

// Builds the submix for either manager. The wrapper member has a different name in each patch
// type, so voiceOf tells the template where to find it. The caller holds the returned patch until
// DestroyEngineSubmix releases it.
template <typename Patch>
Patch* CreateEngineSubmix(VoiceWrapper& (*voiceOf)(Patch*))
{
    QvPatchManager* manager = EngineCore()->GetPatchMan();
    Patch* patch = QvPatchManager::Create<Patch>();
    ZYL_AUDIO_ASSERT(patch != nullptr, "mpEngineSubmix", "EngineVoiceMgr");
    manager->InitializePatch(patch);
    manager->ConstructPatch(patch);
    patch->Update();
    // The system lock covers just the naming of the core voice. A patch without a core voice is
    // left unnamed.
    EngineCore()->AudioSysLock();
    if (qv::audio::core::Voice* v = voiceOf(patch).mQvVoice) v->mpName = "SFXObj_engine Player engine submix Voice";
    EngineCore()->AudioSysUnlock();
    return patch;
}

// Takes the pointer by reference so that the manager's member is null after the release. A null
// pointer is accepted, which makes a second call do nothing.
template <typename Patch>
void DestroyEngineSubmix(Patch*& patch)
{
    if (patch != nullptr) patch->Release();
    patch = nullptr;
}

VoiceWrapper& HighVoice(EngineSubmix_Patch* p) { return p->mEngineSubmixVoice; }
VoiceWrapper& LowVoice(EngineSubmixLow_Patch* p) { return p->mEngineSubmixLowVoice; }

// Works on the base patch type, so both managers can share it. The handle must come from the same
// patch that is passed in.
void SetSubmixFloat(BasePatch* patch, const qv::audio::controller::ParameterHandle& h, float value)
{
    patch->getQvPatch()->SetParameter(h, value);
}

// A source patch created, given its engine data (when it takes any),
// constructed, its core voice named and its send connected to `submix`.
template <typename Patch, typename Wrapper>
Patch* CreateSourcePatch(Wrapper Patch::*voice, const char* name, qv::audio::core::PlugIn* submix,
                         void (*beforeConstruct)(Patch*, void*), void* data)
{
    AudioCore* core = EngineCore();
    QvPatchManager* manager = core->GetPatchMan();
    Patch* patch = QvPatchManager::Create<Patch>();
    // Unlike the submix, a source patch that cannot be created is no assertion: the null travels
    // up to the crossfade player, which must expect it.
    if (patch == nullptr) return nullptr;
    manager->InitializePatch(patch);
    // The hook runs between InitializePatch and ConstructPatch, so the engine data is already a
    // parameter of the patch when its chain is built.
    if (beforeConstruct != nullptr) beforeConstruct(patch, data);
    manager->ConstructPatch(patch);
    patch->Update();
    Wrapper& w = patch->*voice;
    // Both pointers are tested before the naming and the send connection below depend on them. No
    // voice object owns the patch yet, so it has to be released here.
    if (w.mQvVoice == nullptr || w.mppPluginPtrs == nullptr) {
        patch->Release();  // the patch's chain could not be built
        return nullptr;
    }
    w.mQvVoice->mpName = name;
    core->SendConnectByPointer(w.GetSendEngineSubmixPlugin(), submix, false);
    return patch;
}

// Has the signature of the beforeConstruct hook; CreateSlickoVoice passes it along with its data
// pointer.
void GiveEngineData(VidorivSlickoPlayer_Patch* patch, void* data)
{
    patch->getQvPatch()->SetParameter(patch->Slk_file_ptr_BDAA7A9E_Handle, data);
}

}  // namespace

// The caller owns the manager. Deleting it through the base pointer works because the destructor
// is virtual, and that releases the submix patch.
EngineVoiceMgr* EngineVoiceMgr::Create(bool high)
{
    if (high) return new (kMemCategory_AudioTemp, "EngineVoiceMgrHigh", 0) EngineVoiceMgrHigh();
    return new (kMemCategory_AudioTemp, "EngineVoiceMgrLow", 0) EngineVoiceMgrLow();
}

// No hook and no data are needed here, because a sample voice receives its sample later, in Play.
VidoRiv::SndVoice* EngineVoiceMgr::CreateSndVoice()
{
    auto* patch = CreateSourcePatch<VidorivSndPlayer_Patch>(&VidorivSndPlayer_Patch::mVidorivSndPlayerVoice,
                                                            "VidoRivSndPlayerVoice", GetEngineSubmix(), nullptr, nullptr);
    if (patch == nullptr) return nullptr;
    auto* voice = new (kMemCategory_AudioTemp, "VidorivSndPlayerVoice", 0) VidoRiv::VidorivSndPlayerVoice(patch);
    // The patch is normally released by the voice's destructor. Without a voice this is its only
    // release.
    if (voice == nullptr) patch->Release();
    return voice;
}

// A granular voice is tied to its engine data from creation on, which is why its Play takes no
// argument. Other data needs another voice.
VidoRiv::SlickoVoice* EngineVoiceMgr::CreateSlickoVoice(void* data)
{
    auto* patch = CreateSourcePatch<VidorivSlickoPlayer_Patch>(&VidorivSlickoPlayer_Patch::mVidorivSlickoPlayerVoice,
                                                               "VidoRivSlickoVoice", GetEngineSubmix(), &GiveEngineData,
                                                               data);
    if (patch == nullptr) return nullptr;
    auto* voice = new (kMemCategory_AudioTemp, "VidorivSlickoPlayerVoice", 0) VidoRiv::VidorivSlickoPlayerVoice(patch);
    if (voice == nullptr) patch->Release();
    return voice;
}

EngineVoiceMgrHigh::EngineVoiceMgrHigh() : mpEngineSubmix(CreateEngineSubmix<EngineSubmix_Patch>(&HighVoice)) {}
EngineVoiceMgrHigh::~EngineVoiceMgrHigh() { DestroyEngineSubmix(mpEngineSubmix); }

// The two levels go unscaled to two separate gain parameters, neither of which is the overall gain
// that SetGain writes.
void EngineVoiceMgrHigh::SetReverbLevels(float a, float b)
{
    SetSubmixFloat(mpEngineSubmix, mpEngineSubmix->Gain_8512C72F_Handle, a);
    SetSubmixFloat(mpEngineSubmix, mpEngineSubmix->Gain_BD729FE4_Handle, b);
}

// Only the high submix has this filter. The low manager overrides the call with an empty body, so
// a caller can send it without knowing the variant.
void EngineVoiceMgrHigh::SetHarmonicParams(float frequency, float gain, float q)
{
    SetSubmixFloat(mpEngineSubmix, mpEngineSubmix->Frequency_9162D1AC_Handle, frequency);
    SetSubmixFloat(mpEngineSubmix, mpEngineSubmix->Gain_2F40F6EA_Handle, gain);
    SetSubmixFloat(mpEngineSubmix, mpEngineSubmix->Q_4CAC466B_Handle, q);
}

void EngineVoiceMgrHigh::Update() { mpEngineSubmix->Update(); }
void EngineVoiceMgrHigh::SetGain(float g) { SetSubmixFloat(mpEngineSubmix, mpEngineSubmix->Gain_64B6F2EC_Handle, g); }
void EngineVoiceMgrHigh::SetAzimuth(float degrees)
{
    SetSubmixFloat(mpEngineSubmix, mpEngineSubmix->Pan_angle_B15B3C9C_Handle, degrees);
}
qv::audio::core::PlugIn* EngineVoiceMgrHigh::GetEngineSubmix() { return mpEngineSubmix->mEngineSubmixVoice.GetSubMixPlugin(); }

EngineVoiceMgrLow::EngineVoiceMgrLow() : mpEngineSubmix(CreateEngineSubmix<EngineSubmixLow_Patch>(&LowVoice)) {}
EngineVoiceMgrLow::~EngineVoiceMgrLow() { DestroyEngineSubmix(mpEngineSubmix); }

// Same meaning as in the high manager, but the low patch has its own handles, so the two bodies
// cannot be merged by swapping the patch pointer.
void EngineVoiceMgrLow::SetReverbLevels(float a, float b)
{
    SetSubmixFloat(mpEngineSubmix, mpEngineSubmix->Gain_8EBD89B8_Handle, a);
    SetSubmixFloat(mpEngineSubmix, mpEngineSubmix->Gain_4A7ECA0D_Handle, b);
}

// The counterpart of SetHarmonicParams: only the low submix has a high-pass, and the high manager
// ignores the call.
void EngineVoiceMgrLow::SetHighPass(float frequency)
{
    SetSubmixFloat(mpEngineSubmix, mpEngineSubmix->Frequency_ED43CFFC_Handle, frequency);
}

void EngineVoiceMgrLow::Update() { mpEngineSubmix->Update(); }
void EngineVoiceMgrLow::SetGain(float g) { SetSubmixFloat(mpEngineSubmix, mpEngineSubmix->Gain_CE7D47E7_Handle, g); }
void EngineVoiceMgrLow::SetAzimuth(float degrees)
{
    SetSubmixFloat(mpEngineSubmix, mpEngineSubmix->Pan_angle_D811F5E6_Handle, degrees);
}
// Called through the base class whenever a source voice is created, to find the target of its
// send.
qv::audio::core::PlugIn* EngineVoiceMgrLow::GetEngineSubmix()
{
    return mpEngineSubmix->mEngineSubmixLowVoice.GetSubMixPlugin();
}

}}  // namespace zyl::Audio
