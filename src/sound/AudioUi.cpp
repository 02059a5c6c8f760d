/*
 * Owns two sound players and passes each menu or HUD request to one of them. Init creates them,
 * AttachFeHud hands both the HUD object, and Destroy frees them. A trigger picks its player by
 * number, while requests carrying a sound description go to the front-end player. Requests are
 * dropped while sound is off or the player needed is missing.
 */
#include "sound/AudioUi.h"

#include <cstring>
#include <new>

#include "attrib/gen/AttribGen.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "main/Startup.h"
#include "sound/ZubCommon.h"
#include "sound/ZubFrontEnd.h"

namespace zyl { namespace Audio {

void AudioUi::Init()
{
    if (!IsSoundEnabled) return;
    // Each player is tested on its own, so Init can be called again after DestroyFeCommonSfx to
    // rebuild just the common one.
    if (m_pCmnSnd == nullptr) {
        m_pCmnSnd = new (kMemCategory_Audio, "AUD:ZubCommon", 1) ZubCommon();
        if (m_pCmnSnd != nullptr) m_pCmnSnd->Initialize();
    }
    if (m_pFESnd == nullptr) {
        m_pFESnd = new (kMemCategory_Audio, "AUD:ZubFrontEnd", 1) ZubFrontEnd();
        if (m_pFESnd != nullptr) m_pFESnd->Initialize();
    }
}

void AudioUi::Destroy()
{
    if (!IsSoundEnabled) return;
    DestroyFeCommonSfx();
    delete m_pFESnd;
    m_pFESnd = nullptr;
}

void AudioUi::DestroyFeCommonSfx()
{
    if (!IsSoundEnabled) return;
    delete m_pCmnSnd;
    // Cleared so that later calls skip the player and a second destroy deletes null.
    m_pCmnSnd = nullptr;
}

void AudioUi::Update()
{
    if (IsSoundEnabled && m_pCmnSnd != nullptr) m_pCmnSnd->Update();
}

void AudioUi::AttachFeHud(SFX_Base* hud)
{
    if (!IsSoundEnabled) return;
    if (m_pFESnd != nullptr) m_pFESnd->SetSFXBaseObject(hud, kFeHudObjectType);
    if (m_pCmnSnd != nullptr) m_pCmnSnd->SetSFXBaseObject(hud, kFeHudObjectType);
}

void AudioUi::PlayUISoundFX(eMenuSoundTriggers trigger)
{
    if (!IsSoundEnabled) return;
    const int t = trigger;
    // The two limits are range markers, not sounds. They must be caught here, or the else branch
    // below would send them to the common player.
    if (t == UISND_COMMON_MAX_NUM || t == UISND_FRONTEND_MAX_NUM) return;
    // For example, 250 goes to the front-end player, while 42 and 400 both go to the common one.
    if (t > UISND_COMMON_MAX_NUM && t < UISND_FRONTEND_MAX_NUM) {
        if (m_pFESnd != nullptr) m_pFESnd->Play(trigger);
    } else if (m_pCmnSnd != nullptr) {
        m_pCmnSnd->Play(trigger);
    }
}

void AudioUi::PlayUISoundFX(const FeSoundInfo& info)
{
    if (IsSoundEnabled && m_pFESnd != nullptr) m_pFESnd->PlayUIFX(info);
}

void AudioUi::PlayFESoundFX(const FeSoundInfo& info)
{
    if (IsSoundEnabled && m_pFESnd != nullptr) m_pFESnd->Play(info);
}

void AudioUi::StartFEPersistentSoundFX(const FeSoundInfo& info)
{
    if (IsSoundEnabled && m_pFESnd != nullptr) m_pFESnd->StartPersistentFESound(info);
}

void AudioUi::StopFEPersistentSoundFX(const FeSoundInfo& info)
{
    if (IsSoundEnabled && m_pFESnd != nullptr) m_pFESnd->StopPersistentFESound(info);
}

void AudioUi::PlayFengSoundFromString(const char* name)
{
    if (!IsSoundEnabled || name == nullptr) return;
    const Attrib::Gen::frontend_sfx sfx(kSoundMappingCollection, 0);
    if (!sfx.IsValid()) return;
    FeSoundInfo info;
    for (unsigned int i = 0; i < sfx.Num_QumsSoundMapping(); ++i) {
        const FESoundMapping& row = sfx.QumsSoundMapping(i);
        const char* text = row.mSoundName.GetString();
        // The match is exact and case-sensitive; rows without a text are passed over.
        if (text == nullptr || std::strcmp(text, name) != 0) continue;
        // The first row of a name decides, a disabled one by silence.
        if (!row.mIsEnabled) return;
        info = {row.Volume, static_cast<int>(row.mSoundId)};
        break;
    }
    PlayUISoundFX(info);
}

}}  // namespace zyl::Audio
