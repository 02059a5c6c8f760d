/*
 * Registers the front-end sound object with the sound system on init, clears that entry on
 * destruction, and copies the game-flow sound states into the mixer's inputs.
 */
#include "sound/carsfx/SFXObj_FEHUD.h"

#include "sound/ZubSound.h"
#include "sound/sfxctl/SFXCTL.h"

SndBase::TypeInfo SFXObj_FEHUD::s_TypeInfo = {SndTypeId(eMM_MAIN, zyl::Audio::kFeHudObjectType), "SFXObj_FEHUD",
                                              &SndBase::s_TypeInfo, SFXObj_FEHUD::CreateObject};
SndBase::TypeInfo SFXObj_Movies::s_TypeInfo = {SndTypeId(eMM_MAIN, 2), "SFXObj_Movies", &SndBase::s_TypeInfo,
                                               SFXObj_Movies::CreateObject};

SFXObj_FEHUD::~SFXObj_FEHUD()
{
    if (g_pZubSound != nullptr) g_pZubSound->SetSFXBaseObject(nullptr, eMM_MAIN, zyl::Audio::kFeHudObjectType, 0);
}

void SFXObj_FEHUD::InitSFX()
{
    SndBase::InitSFX();
    if (g_pZubSound != nullptr) g_pZubSound->SetSFXBaseObject(this, eMM_MAIN, zyl::Audio::kFeHudObjectType, 0);
}

void SFXObj_FEHUD::UpdateMixerOutputs()
{
    // State i lands in input i, so the block must hold at least kNumGameFlowSndStates ints; a null
    // block skips the copy.
    int* inputs = GetDMixInputPtr();
    if (inputs == nullptr) return;
    for (int i = 0; i < kNumGameFlowSndStates; ++i) inputs[i] = GameFlowSndState[i];
}
