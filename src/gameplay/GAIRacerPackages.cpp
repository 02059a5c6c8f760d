// The AI racer package and preset ride tables.
#include "gameplay/GAIRacerPackages.h"

#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "main/Startup.h"

namespace {

// The modulus of the skin number: for a sum of zero or more, names run from QR_AI_SKIN_1 to
// QR_AI_SKIN_20.
constexpr int kNumQuickRaceSkins = 20;

}  // namespace

const char* const kAIPackages[kNumAIPackages] = {
    "airacers_1", "airacers_2", "airacers_3", "airacers_4", "airacers_5", "airacers_6", "airacers_7",
};

const char* const kPresetPackages[kNumPresetRows * kNumPresetColumns] = {
    "presetrides_1st_class1", "presetrides_1st_class2", "presetrides_1st_class3",
    "presetrides_2nd_class1", "presetrides_2nd_class2", "presetrides_2nd_class3",
    "presetrides_3rd_class1", "presetrides_3rd_class2", "presetrides_3rd_class3",
    "presetrides_4th_class1", "presetrides_4th_class2", "presetrides_4th_class3",
    "presetrides_5th_class1", "presetrides_5th_class2", "presetrides_5th_class3",
    "presetrides_6th_class1", "presetrides_6th_class2", "presetrides_6th_class3",
    "presetrides_7th_class1", "presetrides_7th_class2", "presetrides_7th_class3",
};

Attrib::Collection* FindAIRacerProfile(int numAIRacers, int aiIndex)
{
    // Both bounds matter, as the count less one indexes kAIPackages: 7 racers read "airacers_7",
    // while 0 would read before the table. A negative aiIndex must go here because it is cast to
    // unsigned below.
    if (numAIRacers < 1 || numAIRacers > kNumAIPackages || aiIndex < 0) return nullptr;
    const Attrib::Gen::airacerpackage package(Attrib::StringToKey(kAIPackages[numAIRacers - 1]), 0);
    if (!package.IsValid() || static_cast<unsigned int>(aiIndex) >= package.Num_AIRacers()) return nullptr;
    return package.AIRacers(static_cast<unsigned int>(aiIndex)).GetCollection();
}

// Gives the row only; the caller adds the column. The third profile gives row 2, which with column
// 1 is entry 3 * 2 + 1 = 7, "presetrides_3rd_class2".
int PresetPackageRow(GRace::AIRacerProfile profile)
{
    switch (profile) {
    case GRace::kAIRacerProfile_1st_veryeasy: return 0;
    case GRace::kAIRacerProfile_2nd_veryeasy: return 1;
    case GRace::kAIRacerProfile_3rd_veryeasy: return 2;
    case GRace::kAIRacerProfile_4th_veryeasy: return 3;
    case GRace::kAIRacerProfile_5th_veryeasy: return 4;
    case GRace::kAIRacerProfile_6th_veryeasy: return 5;
    case GRace::kAIRacerProfile_7th_veryeasy: return 6;
    default: return -1;
    }
}

void AIRacerSkinName(char (&name)[32], int numLocal, int racerIndex, int randomSeed)
{
    // The order is the position order used below: four player skins at 0 to 3, then four AI skins
    // at 4 to 7.
    static const Util::PooledString* const kForced[] = {&ForcePlayerCarSkin, &ForcePlayer2CarSkin, &ForcePlayer3CarSkin,
                                                       &ForcePlayer4CarSkin, &ForceAICarSkin,      &ForceAI2CarSkin,
                                                       &ForceAI3CarSkin,     &ForceAI4CarSkin};
    constexpr int kNumForced = static_cast<int>(sizeof(kForced) / sizeof(kForced[0]));
    bool allForced = true;
    // A single empty setting switches the forced skins off for every car.
    for (const Util::PooledString* s : kForced) allForced = allForced && s->c_str()[0] != '\0';
    // With numLocal 1 and racerIndex 4 the position is 4, ForceAICarSkin. A position outside 0 to
    // 7 falls through to the numbered skins.
    const int position = numLocal + racerIndex - 1;
    if (allForced && position >= 0 && position < kNumForced) {
        bSNPrintf(name, sizeof(name), "%s", kForced[position]->c_str());
        return;
    }
    // With racerIndex 3 and randomSeed 18, 21 mod 20 + 1 gives QR_AI_SKIN_2.
    bSNPrintf(name, sizeof(name), "QR_AI_SKIN_%d", (racerIndex + randomSeed) % kNumQuickRaceSkins + 1);
}
