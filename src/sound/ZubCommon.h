// The common sound player: sounds shared by menus and the race HUD, the
// text-draw loop, the cops-and-robbers sounds and the radar sound of the
// miscellaneous sound message, at the volumes of the HUD sound object's
// mixer outputs.
#pragma once

#include "events/Dudaza.h"
#include "sound/MenuSoundTriggers.h"

class SFX_Base;
struct MMiscSound;
namespace Trel {
class PlayCommonSample;
class PlayCopsRobbersSample;
class FX_Radar;
}  // namespace Trel

class ZubCommon {
public:
    ZubCommon();
    ~ZubCommon();
    ZubCommon(const ZubCommon&) = delete;
    ZubCommon& operator=(const ZubCommon&) = delete;

    void Initialize() {}
    // Takes the HUD sound object (object type 6 of the main state) or lets it go.
    void SetSFXBaseObject(SFX_Base* object, int type);

    // -1 when sound is disabled or no HUD object is registered, else 0.
    int Play(eMenuSoundTriggers trigger);
    // Lets a finished radar sound go and clears the enter trigger's input.
    void Update();
    void MsgPlayMiscSound(const MMiscSound& msg) const;

    Trel::PlayCommonSample* m_pPlayCommonSampleHandle = nullptr;
    Trel::PlayCommonSample* m_pPlayTextLoopSampleHandle = nullptr;
    Trel::PlayCopsRobbersSample* m_pPlayCopsRobbersSample = nullptr;
    // Started by the message handler, which is const as every bus handler is.
    mutable Trel::FX_Radar* m_pRadar = nullptr;
    SFX_Base* m_pSFXOBJ_FEHUD = nullptr;
    Dudaza::HHANDLER mMsgMiscSound;
};
