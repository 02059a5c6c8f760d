// The menu and HUD sound front of the sound system: screens, HUD elements
// and UI command translators ask it for a trigger, a mapped UI string or a
// sound by id; it routes them to the front-end and common players.
#pragma once

#include "sound/MenuSoundTriggers.h"

class SFX_Base;
class ZubCommon;
class ZubFrontEnd;

namespace zyl { namespace Audio {

class AudioUi {
public:
    // The key of the one collection of front-end sound mappings.
    static constexpr unsigned int kSoundMappingCollection = 0xC831160Au;

    AudioUi() = default;
    AudioUi(const AudioUi&) = delete;
    AudioUi& operator=(const AudioUi&) = delete;

    // Makes whichever player is missing.
    void Init();
    void Destroy();
    void DestroyFeCommonSfx();
    void Update();
    // Gives the HUD sound object (or null) to both players.
    void AttachFeHud(SFX_Base* hud);

    // Routed by value: 200..398 to the front-end player, 199 and 399 to
    // nothing, every other value to the common player.
    void PlayUISoundFX(eMenuSoundTriggers trigger);
    void PlayUISoundFX(const FeSoundInfo& info);
    // The vector menus' sounds: once, or persistent until stopped.
    void PlayFESoundFX(const FeSoundInfo& info);
    void StartFEPersistentSoundFX(const FeSoundInfo& info);
    void StopFEPersistentSoundFX(const FeSoundInfo& info);
    // The sound the front-end mapping gives a UI string ("P_01_INTRO").
    void PlayFengSoundFromString(const char* name);

    ZubFrontEnd* m_pFESnd = nullptr;
    ZubCommon* m_pCmnSnd = nullptr;
};

}}  // namespace zyl::Audio
