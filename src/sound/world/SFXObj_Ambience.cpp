// The ambience zone under the player's car.
#include "sound/world/SFXObj_Ambience.h"

#include "core/math/bCoordSys.h"
#include "database/DALManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "sim/interfaces/ISimable.h"
#include "sound/ZubSound.h"
#include "sound/sfxctl/SFXCTL.h"
#include "world/ParameterMaps.h"

SndBase::TypeInfo SFXObj_Ambience::s_TypeInfo = {SndTypeId(eMM_MAIN, 1), "SFXObj_Ambience", &SndBase::s_TypeInfo,
                                                 SFXObj_Ambience::CreateObject};

ParameterAccessor AmbienceAccessor("Ambience");

namespace {
constexpr int kDalNumLocalRacers = 3009;
constexpr int kMainObjectAmbience = 1;
}  // namespace

SFXObj_Ambience::SFXObj_Ambience() : mAttrib(Attrib::StringHash32("ambience"), 0) {}

void SFXObj_Ambience::InitSFX()
{
    SndBase::InitSFX();
    // Zero stands for no ambience, the same value AmbienceOfZone gives for an unlisted zone.
    m_CurrentAmbience = 0;
    if (g_pZubSound != nullptr) g_pZubSound->SetSFXBaseObject(this, eMM_MAIN, kMainObjectAmbience, 0);
    m_bIsEnabled = true;
}

int SFXObj_Ambience::AmbienceOfZone(int zone) const
{
    // The first layer with this zone wins, so a later duplicate has no effect.
    for (unsigned int i = 0; i < mAttrib.Num_Layers(); ++i)
        if (mAttrib.Layers(i).SpamLayerId == zone) return mAttrib.Layers(i).QumsId;
    return 0;
}

void SFXObj_Ambience::UpdateParams(float)
{
    if (!m_bIsEnabled) return;
    // Stays 0 if the lookup leaves it untouched, which counts as not being split screen.
    int racers = 0;
    DALManager::Get().GetInt(kDalNumLocalRacers, racers);
    if (racers > 1) {
        m_CurrentAmbience = 0;
        return;
    }
    GRaceStatus* race = GRaceStatus::fObj;
    // Without a race the previous ambience is kept, unlike split screen, which clears it. The same
    // holds when no racer is a player.
    if (race == nullptr) return;
    // With several players the last one's zone is heard.
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        const GRacerInfo* info = race->GetRacerInfo(i);
        const ISimable* simable = info != nullptr ? info->GetSimable() : nullptr;
        if (simable == nullptr || !simable->IsPlayer()) continue;
        const UMath::Vector3& p = simable->GetPosition();
        bVector3 world;
        // The map is sampled in world coordinates, so the simulation's position is converted
        // first.
        bConvertFromVesk(world, bVector3(p.x, p.y, p.z));
        // The capture selects the point that GetDataInt then reads, so the two calls must stay in
        // this order.
        AmbienceAccessor.CaptureData(world.x, world.y);
        m_CurrentAmbience = AmbienceOfZone(AmbienceAccessor.GetDataInt(0));
    }
}
