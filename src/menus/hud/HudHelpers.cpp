// The HUD elements' shared look-ups of the race and of their package.
#include "menus/hud/HudHelpers.h"

#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sound/PickupEvent.h"

namespace HudUtil {

// Gives the HUD elements null-tolerant access to race state and wraps the package's strings,
// images and scripts. The race look-ups test that the race status exists before they touch it, and
// HasFinished builds on RacerOf, so a missing player, race or racer comes out as null or false.
// The text helpers work in two steps: FindTextAsSet prepares a string once, then PrintLabel and
// PrintNumber fill it.
int PlayerIndex(IPlayer* player, int playerNumber) { return player != nullptr ? player->GetSettingsIndex() : playerNumber; }

GRacerInfo* RacerOf(IPlayer* player)
{
    if (player == nullptr || !GRaceStatus::Exists()) return nullptr;
    return GRaceStatus::Get().GetRacerInfo(player->GetSimable());
}

bool HasFinished(IPlayer* player)
{
    const GRacerInfo* racer = RacerOf(player);
    return racer != nullptr && racer->IsFinishReason(kFinishReason_Completed);
}

ISimable* LeaderCar()
{
    if (!GRaceStatus::Exists()) return nullptr;
    // Ranks count from 1, so this asks for first place.
    const GRacerInfo* leader = GRaceStatus::Get().GetRacerInfoAtRanking(1);
    return leader != nullptr ? leader->GetSimable() : nullptr;
}

void PlaySound(unsigned long key, ISimable* car) { zyl::Audio::PickupEvent::PlaySingleShotPickup(key, car); }

bool IsPlayersCar(IPlayer* player, HSIMABLE car)
{
    const ISimable* own = player != nullptr ? player->GetSimable() : nullptr;
    // Without a player or a car the answer is false, whatever the handle holds.
    return own != nullptr && own->GetInstanceHandle() == car;
}

FEMultiImage* FindMultiImage(const char* package, unsigned int hash)
{
    FEObject* object = FE::Object::FindObject(package, hash);
    return object != nullptr && object->Type == FE_MultiImage ? static_cast<FEMultiImage*>(object) : nullptr;
}

FEString* FindTextAsSet(const char* package, unsigned int hash)
{
    FEString* string = FE::String::FindString(package, hash);
    // Adds the flag and keeps the others already set on the string.
    if (string != nullptr) string->Flags |= kTextAsSet;
    return string;
}

void PrintLabel(FEString* string, unsigned int label)
{
    if (string != nullptr) FE::String::Printf(string, "%s", GetLocalizedString(label));
}

void PrintNumber(FEString* string, FEString* shadow, int value)
{
    FE::String::Printf(string, "%d", value);
    FE::String::Printf(shadow, "%d", value);
}

// With 5 steps and level 2, steps 0 and 1 get SHOW and steps 2 to 4 get HIDE. A level of 0 hides
// them all, and one above the count shows them all. The result is true only when the last step
// switches to SHOW in this call, so repeated calls at full level report it once.
bool ShowHeatSteps(FEImage* const* steps, int count, int level)
{
    bool lastShown = false;
    for (int i = 0; i < count; ++i) {
        FEImage* step = steps[i];
        if (step == nullptr) continue;
        const char* script = i < level ? "SHOW" : "HIDE";
        // Leaves a step alone when its script is already set, which also keeps it from counting as
        // newly shown.
        if (ScriptIs(step, script)) continue;
        RunScript(step, script, false);
        lastShown = lastShown || (i == count - 1 && i < level);
    }
    return lastShown;
}

}  // namespace HudUtil
