// The car sounds' level of detail: which sound objects each car state gets.
#include "sound/LodSettings.h"

#include "core/Korb.hpp"
#include "database/DALManager.h"

namespace {

constexpr int kDalNumLocalRacers = 3009;
// Indexed by the number of racers minus one, so the order matters and the 1 to 4 check in
// EnterWorld must match the length.
const char* const kCollections[] = {"single_player", "two", "three", "four"};

// Object class numbers of the car states' flags.
constexpr unsigned int Bit(int n) { return 1u << n; }
constexpr int kEngine = 0, kLightEngine = 19;

// Sets at most one of the two engine bits, never both: on and light gives 0x80000, on alone gives
// 1, off gives 0.
unsigned int EngineBit(bool on, bool light) { return on ? Bit(light ? kLightEngine : kEngine) : 0u; }

}  // namespace

namespace zyl { namespace Audio {

void LodSettings::EnterWorld()
{
    // Starting from 0 means a lookup that leaves n untouched fails the range check below.
    int n = 0;
    DALManager::Get().GetInt(kDalNumLocalRacers, n);
    // Set before the range check: with 5 racers this turns true while mSettingsAttrib keeps its
    // earlier binding.
    mbIsMultiplayer = n > 1;
    if (n < 1 || n > 4) {
        bAssertFailPrint("false", "LodSettings", __LINE__);
        return;
    }
    mSettingsAttrib = Attrib::Gen::audio_lod(
        Attrib::FindCollectionWithDefault(Attrib::Gen::audio_lod::ClassKey(), Attrib::StringHash32(kCollections[n - 1])),
        0);
}

// Several local racers use a separate, shorter set of flags, in which isTruck has no say.
unsigned int LodSettings::GetPlayerCarSfxIds(bool isTruck) const
{
    unsigned int mask = 0;
    if (mbIsMultiplayer) {
        const MultiplayerCarSfx& f = mSettingsAttrib.MultiplayerCarSfx();
        const bool flags[] = {f.useEngine, f.usePrecolWoosh, f.useShifts, f.useNitro, f.useSkids, f.useSiren,
                              f.useColortake};
        // Paired with flags by position: engine and skids alone give bits 0 and 5, mask 0x21. A
        // new effect needs an entry at the same place in both arrays and a higher loop bound.
        const int bits[] = {0, 15, 1, 3, 5, 14, 21};
        for (int i = 0; i < 7; ++i)
            if (flags[i]) mask |= Bit(bits[i]);
        return mask;
    }
    const PlayerCarSfx& f = mSettingsAttrib.PlayerCarSfx();
    // Truck effects only for a player who drives a truck.
    const bool flags[] = {f.usePrecolWoosh, f.useEngine,   f.useWindWeather,  f.useShifts,    f.useTurbos,
                          f.useNitro,       f.useSkids,    f.useRoadNoize,    f.useSparkChatter, f.useWindNoize,
                          f.useBottomOut,   f.useDrafter,  f.useReverb,       f.useTruckFx && isTruck, f.useColortake};
    // Same pairing by position, here with 15 entries; the truck entry, bit 16, also depends on
    // isTruck.
    const int bits[] = {15, 0, 9, 1, 2, 3, 5, 7, 4, 8, 10, 18, 13, 16, 21};
    for (int i = 0; i < 15; ++i)
        if (flags[i]) mask |= Bit(bits[i]);
    return mask;
}

// For example, a light engine with skids and no turbo gives 0x80020.
unsigned int LodSettings::GetAiCarSfxIds(bool lightEngine) const
{
    const AiCarSfx& f = mSettingsAttrib.AiCarSfx();
    return EngineBit(f.useEngine, lightEngine) | (f.useTurbo ? Bit(2) : 0u) | (f.useSkids ? Bit(5) : 0u);
}

unsigned int LodSettings::GetCopCarSfxIds(bool lightEngine) const
{
    const CopCarSfx& f = mSettingsAttrib.CopCarSfx();
    return EngineBit(f.useEngine, lightEngine) | (f.useSiren ? Bit(14) : 0u) | (f.useSkids ? Bit(5) : 0u) |
           (f.useSpeech ? Bit(20) : 0u);
}

unsigned int LodSettings::GetTruckSfxIds(bool lightEngine) const
{
    const TruckSfx& f = mSettingsAttrib.TruckSfx();
    return EngineBit(f.useEngine, lightEngine) | (f.useTruckFx ? Bit(16) : 0u) | (f.useWoosh ? Bit(11) : 0u) |
           (f.useHorn ? Bit(17) : 0u);
}

// Numbers its objects differently from the other masks: skids are bit 3 instead of 5, the woosh 1
// instead of 11, the horn 2 instead of 17. All four flags give 0xF, which would mean other objects
// in a player's mask.
unsigned int LodSettings::GetTrafficCarSfxIds() const
{
    const TrafficCarSfx& f = mSettingsAttrib.TrafficCarSfx();
    return (f.useEngine ? Bit(0) : 0u) | (f.useSkids ? Bit(3) : 0u) | (f.useWoosh ? Bit(1) : 0u) |
           (f.useHorn ? Bit(2) : 0u);
}

}}  // namespace zyl::Audio
