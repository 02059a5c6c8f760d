// A car's texture-replacement tables: skin, carbon hood, decals, light states
// and damage, and its per-frame effect state.
#include "cars/CarRenderInfo.h"

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "main/TimeManager.h"
#include "vehicle/ResetCar.h"

// Global overrides read by UpdateLightStateTextures for every car. In each pair On beats Off when
// both are set; ForceHeadlightsOn has no effect alone, because headlights are lit by default.
bool ForceHeadlightsOff = false, ForceHeadlightsOn = false, ForceBrakelightsOn = false, ForceBrakelightsOff = false;

namespace {
unsigned int H(const char* name) { return bStringHash(name); }

// Names count from one, so index 0 hashes DECAL01 and index 25 hashes DECAL26.
unsigned int DecalHash(int i)
{
    char name[16];
    bSNPrintf(name, sizeof(name), "DECAL%02d", i + 1);
    return bStringHash(name);
}
}  // namespace

// These are the old names that UpdateDecalTextures writes into the master table, entry by entry,
// from REPLACETEX_DECALS on.
const unsigned int CarRenderInfo::CarReplacementDecalHash[kNumDecalHashes] = {
    DecalHash(0),  DecalHash(1),  DecalHash(2),  DecalHash(3),  DecalHash(4),  DecalHash(5),  DecalHash(6),
    DecalHash(7),  DecalHash(8),  DecalHash(9),  DecalHash(10), DecalHash(11), DecalHash(12), DecalHash(13),
    DecalHash(14), DecalHash(15), DecalHash(16), DecalHash(17), DecalHash(18), DecalHash(19), DecalHash(20),
    DecalHash(21), DecalHash(22), DecalHash(23), DecalHash(24), DecalHash(25),
};

float CarRenderInfo::CarFXDuration(int index) const
{
    // The despawn fade (effect 2) lasts as long as a vehicle reset waits
    // before it moves the car; the others are the look's, by index.
    if (index == 2) return Tweak_ResetVehicleEffectsTime;
    return mVisualLook.CarEffectDuration(static_cast<unsigned int>(index));
}

// Rebuilds the master table from nothing: first the old names, by which a model's textures are
// found, then the new names that replace them. SwitchSkin and UpdateDecalTextures must follow the
// clearing loop, which would wipe what they set. The light entries get their new names from
// UpdateLightStateTextures, which Render calls before it draws.
void CarRenderInfo::UpdateReplacementTextures()
{
    GetUsedCarTextureInfo(&mUsedTextureInfos, pRideInfo, 0, 1);
    const UsedCarTextureInfo& used = mUsedTextureInfos;
    eReplacementTextureTable* t = MasterReplacementTextureTable;
    for (int i = 0; i < REPLACETEX_NUM; ++i) t[i] = eReplacementTextureTable();
    // The position in this list is the table index, so the order must match CarReplacementTexID
    // from 0 to REPLACETEX_DAMAGE0.
    const unsigned int oldNames[REPLACETEX_DAMAGE0 + 1] = {
        used.MappedSkinHash, used.MappedSkinBHash, used.MappedGlobalHash,    0xa7366ae6u,
        0x3c84d757u,         used.MappedBadging,   used.MappedWheelHash,     used.MappedSpinnerHash,
        used.MappedSpoilerHash, used.MappedRoofScoopHash, used.MappedDashSkinHash, H("DRIVER"),
        used.MappedTireHash, H("DAMAGE0"),
    };
    for (int i = 0; i <= REPLACETEX_DAMAGE0; ++i) t[i].hOldNameHash = oldNames[i];
    const char* const windows[7] = {"WINDOW_FRONT",       "WINDOW_REAR",       "WINDOW_LEFT_FRONT", "WINDOW_LEFT_REAR",
                                    "WINDOW_RIGHT_FRONT", "WINDOW_RIGHT_REAR", "REAR_DEFROSTER"};
    // Each window name is stored twice, in the run from REPLACETEX_WINDOW_FRONT and in entries 21
    // to 27. SetPlayerDamage addresses the windows through the named entries.
    for (int i = 0; i < 7; ++i) t[REPLACETEX_WINDOW_FRONT + i].hOldNameHash = t[21 + i].hOldNameHash = H(windows[i]);
    // Entries 28 to 37: the light textures by their own names, which the
    // light states swap (the brake lights' at 30 to 32 and 35 to 37).
    for (int i = 0; i < 10; ++i) t[REPLACETEX_HEADLIGHT_LEFT + i].hOldNameHash = H(kCarLightTextureNames[i]);
    // The same ten lights again, this time by the car's own mapped hashes. The order must match
    // the loop above, because UpdateLightStateTextures treats both runs alike.
    for (int i = 0; i < 10; ++i) t[REPLACETEX_MAPPED_LIGHTS + i].hOldNameHash = used.MappedLightHash[i];
    t[REPLACETEX_LICENSEPLATE].hOldNameHash = H("LICENSEPLATE");
    // The brake tables are separate from the master table and hold two entries each. SwitchSkin
    // fills in the new name of entry 1.
    for (eReplacementTextureTable* brake : {BrakeLeftReplacementTextureTable, BrakeRightReplacementTextureTable}) {
        brake[0].hOldNameHash = H("BRAKE_GLOBAL");
        brake[1].hOldNameHash = used.MappedGlobalHash;
    }
    UpdateCarReplacementTextures();
    SwitchSkin(pRideInfo);
    UpdateDecalTextures(pRideInfo);
    // SwitchSkin has already refreshed the carbon table, but before the decals were set; this copy
    // carries them over.
    UpdateCarReplacementTextures();
}

// Changes the new names only, so the old names from UpdateReplacementTextures must already be in
// place. The car keeps the ride pointer, and Render reads through it later, so the ride has to
// outlive that use.
void CarRenderInfo::SwitchSkin(RideInfo* ride)
{
    pRideInfo = ride;
    GetUsedCarTextureInfo(&mUsedTextureInfos, ride, 0, 1);
    const UsedCarTextureInfo& used = mUsedTextureInfos;
    eReplacementTextureTable* t = MasterReplacementTextureTable;
    t[REPLACETEX_CARSKIN].SetNewNameHash(used.ReplaceSkinHash);
    t[REPLACETEX_CARSKINB].SetNewNameHash(used.ReplaceSkinBHash);
    // The range includes both ends: every entry from GLOBALSKIN to BODY1 shares the one global
    // replacement.
    for (int i = REPLACETEX_GLOBALSKIN; i <= REPLACETEX_BODY1; ++i) t[i].SetNewNameHash(used.ReplaceGlobalHash);
    t[REPLACETEX_WHEEL].SetNewNameHash(used.ReplaceWheelHash);
    t[REPLACETEX_SPINNER].SetNewNameHash(used.ReplaceSpinnerHash);
    t[REPLACETEX_SPOILER].SetNewNameHash(used.ReplaceSpoilerHash);
    t[REPLACETEX_ROOFSCOOP].SetNewNameHash(used.ReplaceRoofScoopHash);
    UpdateCarReplacementTextures();
    // The copy above covers the master table only, so the brakes' entries are set one by one.
    BrakeLeftReplacementTextureTable[1].SetNewNameHash(used.ReplaceGlobalHash);
    BrakeRightReplacementTextureTable[1].SetNewNameHash(used.ReplaceGlobalHash);
}

// The carbon table is the master table with a few entries overridden. A new name set in the master
// table reaches it only when this runs again, apart from the light states, which are written to
// both. The overrides must come after the copy, which would undo them.
void CarRenderInfo::UpdateCarReplacementTextures()
{
    for (int i = 0; i < REPLACETEX_NUM; ++i) CarbonReplacementTextureTable[i] = MasterReplacementTextureTable[i];
    const unsigned int carbon = H("CARBONFIBRE");
    for (int i : {REPLACETEX_CARSKIN, REPLACETEX_BODY0, REPLACETEX_BODY1}) CarbonReplacementTextureTable[i].SetNewNameHash(carbon);
    // The second skin and the global skin fall back to the global replacement here, not to the
    // carbon texture.
    for (int i : {REPLACETEX_CARSKINB, REPLACETEX_GLOBALSKIN})
        CarbonReplacementTextureTable[i].SetNewNameHash(mUsedTextureInfos.ReplaceGlobalHash);
}

// Every decal starts as DEFAULTALPHA, so a decal removed from the ride does not linger from an
// earlier call. The ride is read without a test and must not be null.
void CarRenderInfo::UpdateDecalTextures(RideInfo* ride)
{
    for (int i = 0; i < kNumDecalHashes; ++i) {
        MasterReplacementTextureTable[REPLACETEX_DECALS + i].hOldNameHash = CarReplacementDecalHash[i];
        MasterReplacementTextureTable[REPLACETEX_DECALS + i].SetNewNameHash(H("DEFAULTALPHA"));
    }
    const int decals[2][2] = {{CARSLOTID_DECAL_FRONT_WINDOW, CARSLOTID_DECAL_FRONT_WINDOW_TEX0},
                              {CARSLOTID_DECAL_REAR_WINDOW, CARSLOTID_DECAL_REAR_WINDOW_TEX0}};
    for (int i = 0; i < 2; ++i) {
        DecalReplacementTextureTable[i].hOldNameHash = H("DUMMY_DECAL1");
        DecalReplacementTextureTable[i].SetNewNameHash(H("DEFAULTALPHA"));
        const DBCarPart* texture = ride->GetPart(decals[i][1]);
        // A window decal shows only when both its part and its texture part are fitted; with
        // either one absent the entry stays at DEFAULTALPHA.
        if (ride->GetPart(decals[i][0]) != nullptr && texture != nullptr)
            DecalReplacementTextureTable[i].SetNewNameHash(texture->GetPartNameHash());
    }
}

void CarRenderInfo::UpdateLightStateTextures()
{
    const UsedCarTextureInfo& used = mUsedTextureInfos;
    // Index 0 is the unlit texture and 1 the lit one. Only ForceHeadlightsOff without
    // ForceHeadlightsOn gives 0.
    const int head = ForceHeadlightsOff && !ForceHeadlightsOn ? 0 : 1;
    int brake[3];
    const unsigned int bits[3] = {0x8, 0x10, 0x20};
    for (int i = 0; i < 3; ++i) {
        // State 2 is broken, 1 lit and 0 dark, and broken beats lit. With mBrokenLights 0x10 and
        // mOnLights 0x38 the three states are 1, 2, 1. The third light has no broken state, and
        // the overrides below replace even a broken one.
        brake[i] = i < 2 && (mBrokenLights & bits[i]) ? 2 : (mOnLights & bits[i]) ? 1 : 0;
        if (ForceBrakelightsOn)
            brake[i] = 1;
        else if (ForceBrakelightsOff)
            brake[i] = 0;
    }
    // Both tables are written directly, so the light states need no full copy through
    // UpdateCarReplacementTextures.
    for (eReplacementTextureTable* t : {MasterReplacementTextureTable, CarbonReplacementTextureTable}) {
        for (int i : {28, 29, 38, 39}) t[i].SetNewNameHash(used.ReplaceHeadlightHash[head]);
        for (int i : {33, 34, 43, 44}) t[i].SetNewNameHash(used.ReplaceHeadlightGlassHash[head]);
        for (int i = 0; i < 3; ++i) {
            t[30 + i].SetNewNameHash(used.ReplaceBrakelightHash[brake[i]]);
            t[40 + i].SetNewNameHash(used.ReplaceBrakelightHash[brake[i]]);
            t[35 + i].SetNewNameHash(used.ReplaceBrakelightGlassHash[brake[i]]);
            t[45 + i].SetNewNameHash(used.ReplaceBrakelightGlassHash[brake[i]]);
        }
    }
}

// --- effects ------------------------------------------------------------------

void CarRenderInfo::TriggerCarFX(unsigned char index)
{
    // Index 0 stops whatever runs, regardless of the order of effects tested below.
    if (index == 0) {
        mFxIndex = 0;
        mFxProgress = 0.0f;
        return;
    }
    // A higher index outranks a lower one: while effect 3 runs, a request for 2 is ignored, 3
    // starts again from full progress and 5 takes over.
    if (index < mFxIndex) return;
    mFxIndex = index;
    mFxProgress = 1.0f;
}

void CarRenderInfo::UpdateCarFX(float dt)
{
    // Only effects 1 to 10 run down by themselves; any other index keeps its progress unchanged.
    if (mFxIndex < 1 || mFxIndex > 10) return;
    const float duration = CarFXDuration(mFxIndex);
    // Progress falls from 1 to 0 over the duration: at 2 seconds, a step of 0.5 takes off 0.25. A
    // duration of zero or less ends the effect at once and avoids the division.
    mFxProgress = duration > 0.0f ? mFxProgress - dt / duration : 0.0f;
    if (mFxProgress > 1.0f) mFxProgress = 1.0f;
    if (mFxProgress > 0.0f) return;
    mFxProgress = 0.0f;
    // Some effects hand over to a follow-up effect.
    if (mFxIndex == 3 || mFxIndex == 9) {
        mFxIndex = 10;
        mFxProgress = 1.0f;
    } else if (mFxIndex == 8) {
        // The index is set directly because TriggerCarFX would refuse 7 while 8 is current.
        // Effects 7 and 10 have no follow-up, so each chain ends after one step.
        mFxIndex = 7;
        mFxProgress = 1.0f;
    } else {
        mFxIndex = 0;
    }
}

void CarRenderInfo::UpdateFlashing()
{
    if (!mFlashing) return;
    // Real time is used, not the dt of the effects. The value normally runs from about -0.07 to
    // 0.05, so the car is hidden for 0.05 s and shown for 0.07 s: 0.06 becomes -0.06. Render makes
    // the test for positive values.
    mFlashInterval += TimeManager::GetRealTimeElapsedInSeconds();
    // A 0.12 s cycle: hidden while positive.
    if (mFlashInterval > 0.05f) mFlashInterval -= 0.12f;
}

void CarRenderInfo::SetWheelWobble(unsigned int wheel, bool on)
{
    bAssertMsg(wheel < 4, "wheelInd<4");
    // The index is tested again so that 4 or more writes nothing even if execution passes the
    // assert.
    if (wheel < 4) mWheelWobbleEnabled[wheel] = on;
}

// --- damage ---------------------------------------------------------------------

void CarRenderInfo::SetDamageInfo(const DamageZone::Info& info)
{
    mDamageZoneInfo = info;
    SetPlayerDamage(info);
}

void CarRenderInfo::SetPlayerDamage(const DamageZone::Info& info)
{
    // All zones are compared at once through the packed value, so the work below is done only when
    // some zone has changed.
    if (info.Value == mDamageInfoCache.Value) return;
    mDamageInfoCache.Value = info.Value;
    using namespace DamageZone;
    struct Zone {
        ID id;
        int slot;
    };
    static const Zone kZones[6] = {{DZ_FRONT, CARSLOTID_DAMAGE0_FRONT},         {DZ_REAR, CARSLOTID_DAMAGE0_REAR},
                                   {DZ_LFRONT, CARSLOTID_DAMAGE0_FRONTLEFT},    {DZ_RFRONT, CARSLOTID_DAMAGE0_FRONTRIGHT},
                                   {DZ_LREAR, CARSLOTID_DAMAGE0_REARLEFT},      {DZ_RREAR, CARSLOTID_DAMAGE0_REARRIGHT}};
    for (const Zone& z : kZones)
        SetCarDamageState(info.Get(z.id), z.slot, z.slot, H("DAMAGE0"), H("DAMAGE1"), H("DAMAGE2"));
    struct Glass {
        CarReplacementTexID entry;
        ID id;
    };
    static const Glass kGlass[7] = {{REPLACETEX_WINDOW_FRONT, DZ_FRONT},        {REPLACETEX_WINDOW_REAR, DZ_REAR},
                                    {REPLACETEX_WINDOW_LEFT_FRONT, DZ_LFRONT},  {REPLACETEX_WINDOW_LEFT_REAR, DZ_LREAR},
                                    {REPLACETEX_WINDOW_RIGHT_FRONT, DZ_RFRONT}, {REPLACETEX_WINDOW_RIGHT_REAR, DZ_RREAR},
                                    {REPLACETEX_WINDOW_REAR_DEFROST, DZ_REAR}};
    for (const Glass& g : kGlass) {
        // Every pane shares one intact texture name, while the defroster keeps its own.
        const unsigned int intact = H(g.entry == REPLACETEX_WINDOW_REAR_DEFROST ? "REAR_DEFROSTER" : "WINDOW_FRONT");
        SetCarGlassDamageState(info.Get(g.id), g.entry, intact, H("WINDOW_DAMAGE0"), H("WINDOW_DAMAGE1"), H("WINDOW_DAMAGE2"));
    }
}

void CarRenderInfo::SetCarDamageState(unsigned int level, unsigned int firstSlot, unsigned int lastSlot, unsigned int tex0,
                                      unsigned int tex1, unsigned int tex2)
{
    for (int lod = mMinLodLevel; lod <= mMaxLodLevel; ++lod) {
        for (unsigned int slot = firstSlot; slot <= lastSlot && slot < unsigned(kNumSlots); ++slot) {
            // The word is a model pointer with two flag bits at the bottom. A value below 4 has no
            // pointer, so there is nothing to show or hide. The reference matters, as the flags
            // are changed in place.
            CarPartModel& word = mCarPartModels[slot][lod];
            if (word < 4) continue;
            word &= ~CarPartModel(3);
            // Undamaged: the damage model is hidden.
            if (level == 0) word |= 1u;
        }
    }
    // Levels 0 and 1 both choose tex0, 2 chooses tex1, and 3 or more chooses tex2.
    MasterReplacementTextureTable[REPLACETEX_DAMAGE0].SetNewNameHash(level <= 1 ? tex0 : level == 2 ? tex1 : tex2);
}

void CarRenderInfo::SetCarGlassDamageState(unsigned int level, CarReplacementTexID entry, unsigned int tex0,
                                           unsigned int tex1, unsigned int tex2, unsigned int tex3)
{
    // Unlike the body, glass has a texture of its own for level 0, so each level moves one
    // further: 1 gives tex1 and 3 or more gives tex3.
    MasterReplacementTextureTable[entry].SetNewNameHash(level == 0 ? tex0 : level == 1 ? tex1 : level == 2 ? tex2 : tex3);
}

const char* GetCarRenderUsageString(CarRenderUsage usage)
{
    static const char* const kNames[8] = {"Player", "RemotePlayer", "AIRacer", "AICop",
                                          "AITraffic", "AIHeli", "NISCar", "Invalid"};
    // The unsigned cast turns a negative value into a large one, so a single comparison catches
    // both ends.
    const unsigned int i = static_cast<unsigned int>(usage);
    return i < 8 ? kNames[i] : "Error!";
}

namespace {
// Marker names per effect position: up to four, and their count (255: the
// position is derived from the tyres).
struct FXMarkerNameHashMapping {
    unsigned int hashes[4];
    unsigned char count;
};
// The rows are filled on the first call and reused afterwards. Positions before CARFXPOS_EXHAUST
// get 255, and later ones without a marker name get 0.
const FXMarkerNameHashMapping* FXMarkerNameHashMappings()
{
    static FXMarkerNameHashMapping rows[CARFXPOS_NUM];
    static bool built = false;
    if (!built) {
        for (int i = 0; i < CARFXPOS_NUM; ++i)
            rows[i] = {{0, 0, 0, 0}, static_cast<unsigned char>(i < CARFXPOS_EXHAUST ? 255 : 0)};
        rows[CARFXPOS_EXHAUST] = {{bStringHash("EXHAUST_FX"), 0, 0, 0}, 1};
        rows[CARFXPOS_SPEEDLINE] = {{bStringHash("SPEEDLINE_FX"), 0, 0, 0}, 1};
        rows[CARFXPOS_LICENSE_PLATE_REAR] = {{bStringHash("REAR_LICENSE_PLATE"), 0, 0, 0}, 1};
        built = true;
    }
    return rows;
}
}  // namespace

bool GetNumCarEffectMarkerHashes(CarEffectPosition position, int& count)
{
    count = 0;
    // False means an invalid position or one placed from the tyres. A position that merely has no
    // marker name returns true with a count of 0, so callers must test the count as well.
    if (position < 0 || position >= CARFXPOS_NUM || FXMarkerNameHashMappings()[position].count == 255) return false;
    count = FXMarkerNameHashMappings()[position].count;
    return true;
}

const unsigned int* GetCarEffectMarkerHashes(CarEffectPosition position)
{
    // The array has four places, unused ones being 0, so read no more than the count. Tyre
    // positions also return a non-null pointer; GetNumCarEffectMarkerHashes tells them apart.
    return position >= 0 && position < CARFXPOS_NUM ? FXMarkerNameHashMappings()[position].hashes : nullptr;
}

void RenderVehicleFlares() {}
void RenderVehicleBackFire() {}
void DrawTestCars() {}
void DrawTestCars_NoFade() {}
