// A racer's display name: the character's own, a preset one, or a random
// localised racer name that no other racer of the race has.
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/random/bRandom.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"

namespace {

// Whether another racer of the race already goes by that name.
bool IsNameTaken(const GRacerInfo& self, const char* name)
{
    if (!GRaceStatus::Exists()) return false;
    GRaceStatus& race = GRaceStatus::Get();
    for (int i = 0; i < race.GetNumRacers(); ++i) {
        const GRacerInfo* other = race.GetRacerInfo(i);
        if (other != &self && bStrCmp(other->GetName(), name) == 0) return true;
    }
    return false;
}

}  // namespace

bool GRacerInfo::ChooseRacerName()
{
    if (!GRaceStatus::Exists() || mGameCharacter == nullptr) return false;
    return ChooseRacerName(mGameCharacter->GetNameString());
}

bool GRacerInfo::ChooseRacerName(const char* name)
{
    if (name == nullptr) return false;
    SetName(name[0] == '$' ? name + 1 : GetLocalizedString(bStringHash(name)));
    return true;
}

void GRacerInfo::ChooseRandomName()
{
    if (DoesStringExist(bStringHash("RACERNAME_000"))) {
        // A bounded number of draws: a table whose names repeat, or that
        // lacks a key, falls back to the plain names below.
        for (int attempt = 0; attempt < kNumRacerNames; ++attempt) {
            char key[32];
            const int written = bSNPrintf(key, sizeof(key), "RACERNAME_%03d", bRandom(kNumRacerNames));
            bAssertMsg(written < static_cast<int>(sizeof(key)), "key shorter than 32 characters");
            const unsigned int hash = bStringHash(key);
            if (!DoesStringExist(hash)) {
                bWarning(!"racer name key without a localised text");
                break;
            }
            const char* name = GetLocalizedString(hash);
            if (IsNameTaken(*this, name)) continue;
            SetName(name);
            mNameHash = static_cast<int>(hash);
            return;
        }
    }
    char fallback[kNameSize];
    bSNPrintf(fallback, sizeof(fallback), "racer%d", mNextFallbackName + 1);
    mNextFallbackName = (mNextFallbackName + 1) % kNumFallbackNames;
    SetName(fallback);
}
