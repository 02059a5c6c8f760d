// The car effect objects' shared table and checks.
#include "sound/carsfx/CarSfxUtil.h"

#include <cmath>

#include "main/Startup.h"
#include "sim/interfaces/INIS.h"
#include "sound/STATE_Base.h"
#include "sound/SndBase.h"
#include "sound/SoundPause.h"
#include "sound/Zub_CarState.h"

namespace carsfx {

int g_nArrayCosTable[513];

namespace {
// Filled before the first frame; nothing reads it during static start-up.
[[maybe_unused]] const bool kCosTableFilled = [] {
    // The divisor is twice 511, so the quarter wave runs from 32767 at entry 0 down to 0 at entry
    // 511.
    for (int i = 0; i < 512; ++i)
        g_nArrayCosTable[i] = static_cast<int>(32767.0 * std::cos(i * 3.14159265358979323846 / 1022.0));
    // The loop ends at 511, and CosTableAt can return entry 512, so that one is set by hand.
    g_nArrayCosTable[512] = 0;
    return true;
}();
}  // namespace

// Out-of-range indices take the nearest end: -5 reads entry 0 and 600 reads entry 512.
int CosTableAt(int i) { return g_nArrayCosTable[i < 0 ? 0 : (i > 512 ? 512 : i)]; }

bool SoundOn() { return IsSoundEnabled != 0; }
bool SoundPaused() { return zyl::Audio::SoundPause::Instance().IsPaused(); }
// True as soon as an instance exists, whether or not it is playing.
bool CinematicExists() { return INIS::mInstance != nullptr; }

Zub_CarState* CarOf(const SndBase& object)
{
    return object.m_pStateBase != nullptr ? object.m_pStateBase->m_pCar : nullptr;
}

float CarSpeed(const Zub_CarState* car) { return car != nullptr ? bLength(&car->mVel0) : 0.0f; }

}  // namespace carsfx

#include "sound/AssetManager.h"

Attrib::StringKey carsfx::LoadAttributeKey(unsigned int key)
{
    // The lookup yields an untyped pointer, so the caller must pass the key of an attribute that
    // really holds a string key. The result is a copy.
    const void* p = zyl::Audio::AssetManagement::AssetManager::GetLoadAttributes().GetAttributePointer(key, 0);
    return p != nullptr ? *static_cast<const Attrib::StringKey*>(p) : Attrib::StringKey();
}
