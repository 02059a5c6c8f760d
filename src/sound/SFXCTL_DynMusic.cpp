// The dynamic music controller's view of the race.
#include "sound/SFXCTL_DynMusic.h"

#include "gameplay/GRaceStatus.h"

bool zyl::Audio::SFXCTL_DynMusic::GetMusicTakeOverProbability(int& racerIdx, float& prob)
{
    if (GRaceStatus::fObj == nullptr) return false;
    return GRaceStatus::fObj->GetTakeOverProbability(racerIdx, prob);
}
