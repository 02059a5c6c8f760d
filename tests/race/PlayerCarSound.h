// The player car's sound state in a race run in the test's process, its
// sound objects by class number, whether an object's module sounds, and how
// much a band of the race's mix rises at a moment.
#pragma once

#include <algorithm>
#include <vector>

#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/QumsModulePlayers.h"
#include "support/WavBands.h"
#include "support/WavFile.h"

inline CSTATE_Base* PlayerCarState()
{
    CSTATEMGR_Base* cars = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_PLAYERCAR] : nullptr;
    for (CSTATE_Base* s = cars != nullptr ? cars->m_pHeadStateObj : nullptr; s != nullptr; s = s->m_pNextState)
        if (s->bIsAttached) return s;
    return nullptr;
}

template <typename Object>
Object* PlayerCarObject(int classNumber)
{
    CSTATE_Base* state = PlayerCarState();
    return state != nullptr ? static_cast<Object*>(state->GetSFXObject(classNumber)) : nullptr;
}

// A class instance's module sounds.
template <typename Fx>
bool Sounding(const Fx* fx)
{
    if (fx == nullptr || fx->mpClass == nullptr) return false;
    for (Snd9::QumsDef::PLAYERSTATE* p : ModulePlayers(fx->mpClass->mpClassDesc))
        if (p->pSamplePlayer != nullptr) return true;
    return false;
}

// Whether a module bound to the class sounds.
inline bool ClassSounding(const Trel::InterfaceId& id)
{
    Trel::ClassHandle cls;
    if (cls.Set(&id) != Trel::RESULT_OK) return false;
    for (Snd9::QumsDef::PLAYERSTATE* p : ModulePlayers(cls.mpPrivate))
        if (p->pSamplePlayer != nullptr) return true;
    return false;
}

// The level of the band about `hz` over `window` samples from `from`, against the same before it.
inline double Rise(const WavFile& wav, double hz, size_t from, size_t window)
{
    std::vector<float> mono(window * 2);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = wav.Mono(from - window + i);
    const std::vector<double> levels = Levels(BandPass(mono, hz, 0.3, 3), 0, mono.size(), window);
    return levels.at(1) - levels.at(0);
}

// The level in dBFS of the band about `hz`, `octaves` wide, over the last
// three quarters of `window` samples from `from` (the first quarter lets the
// filter settle).
inline double BandLevel(const WavFile& wav, double hz, double octaves, size_t from, size_t window)
{
    std::vector<float> mono(window);
    for (size_t i = 0; i < window; ++i) mono[i] = wav.Mono(from + i);
    return Levels(BandPass(mono, hz, octaves, 3), window / 4, window, window * 3 / 4).at(0);
}

// The level in dBFS of the quietest tenth of `window` samples from `from` in
// the band about `hz`, `octaves` wide (the filter settles over the quarter
// window before): a loop that sounds throughout lifts it, where the music's
// notes and the one-shots that come and go in the band do not.
inline double BandFloor(const WavFile& wav, double hz, double octaves, size_t from, size_t window)
{
    const size_t settle = std::min(from, window / 4);
    std::vector<float> mono(settle + window);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = wav.Mono(from - settle + i);
    const std::vector<double> tenths = Levels(BandPass(mono, hz, octaves, 3), settle, mono.size(), window / 10);
    return *std::min_element(tenths.begin(), tenths.end());
}
