// A car's drawable form: replacement tables, light states, effects and damage.
#include "../render/TexturePackTestSupport.h"
#include "RideFixture.h"

#include <cmath>

#include "cars/CarRenderGlobals.h"
#include "cars/CarRenderInfo.h"
#include "cars/CarServices.h"
#include "cars/VehicleFX.h"
#include "support/TestRenderConn.h"
#include "core/CallLog.h"
#include "render/LightMaterial.h"
#include "platform/input/KeyboardManager.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "attrib/VaultTestSupport.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "support/DatabaseAside.h"
#include "vehicle/ResetCar.h"

using namespace CarFixture;

namespace {

class CarRenderInfoTest : public RideTest {
protected:
    void SetUp() override
    {
        RideTest::SetUp();
        ride.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
        info = std::make_unique<CarRenderInfo>(&ride);
        // Stand-in models in the damage slots, so that hiding shows in the words.
        for (int slot = CARSLOTID_DAMAGE0_FRONT; slot <= CARSLOTID_DAMAGE0_REARRIGHT; ++slot)
            for (int lod = 0; lod < CARPART_LOD_NUM; ++lod)
                info->mCarPartModels[slot][lod] = reinterpret_cast<CarPartModel>(&standIn) | 1u;
    }
    void TearDown() override
    {
        for (auto& slot : info->mCarPartModels)
            for (CarPartModel& word : slot) word = 0;
        info.reset();
        RideTest::TearDown();
    }
    // Body of the effects test, kept apart because it needs info to be built while the vault with
    // the effect lengths is loaded.
    void RunEffects();
    unsigned int NewName(int entry) const { return info->MasterReplacementTextureTable[entry].hNewNameHash; }
    static unsigned int H(const char* name) { return bStringHash(name); }

    RideInfo ride;
    std::unique_ptr<CarRenderInfo> info;
    // Aligned to eight bytes so that the three low bits of its address are clear. The 1 that SetUp
    // ors into each word is then a flag beside the address and does not alter it.
    alignas(8) static inline char standIn[8] = {};
};

// Walks the global list from its head to its end marker and compares addresses only. The pack
// itself is not read, so a pack that has already been taken off the list can be asked about too.
bool RegisteredLightPack(const eDynamicLightPack* pack)
{
    for (bNode* n = DynamicLightPackList.GetHead(); n != DynamicLightPackList.EndOfList(); n = n->GetNext())
        if (n == static_cast<const bNode*>(pack)) return true;
    return false;
}

}  // namespace

TEST_F(CarRenderInfoTest, TheCarbonTableReplacesTheSkin)
{
    const eReplacementTextureTable* carbon = info->CarbonReplacementTextureTable;
    for (int entry : {0, 3, 4}) EXPECT_EQ(carbon[entry].hNewNameHash, H("CARBONFIBRE")) << entry;
    for (int entry : {1, 2}) EXPECT_EQ(carbon[entry].hNewNameHash, info->mUsedTextureInfos.ReplaceGlobalHash) << entry;
    EXPECT_EQ(carbon[REPLACETEX_DAMAGE0].hOldNameHash, H("DAMAGE0"));
    EXPECT_EQ(info->MasterReplacementTextureTable[0].hOldNameHash, H("xmodel_SKIN1"));
    EXPECT_EQ(NewName(REPLACETEX_CARSKIN), info->mUsedTextureInfos.ReplaceSkinHash);
    EXPECT_EQ(info->MasterReplacementTextureTable[REPLACETEX_BODY0].hOldNameHash, 0xa7366ae6u);
    EXPECT_EQ(info->BrakeLeftReplacementTextureTable[0].hOldNameHash, H("BRAKE_GLOBAL"));
    EXPECT_EQ(info->DecalReplacementTextureTable[1].hNewNameHash, H("DEFAULTALPHA"));
    EXPECT_EQ(info->CarbonHood, 0);
}

TEST_F(CarRenderInfoTest, EachCarFlickersOnItsOwnClock)
{
    CarRenderInfo second(&ride), third(&ride);
    // All three cars share one ride, so a difference in start times cannot come from the ride. The
    // range is half open: 0 is allowed and 1 is not.
    for (const CarRenderInfo* car : {info.get(), &second, &third}) {
        EXPECT_GE(car->CarTimebaseStart, 0.0f);
        EXPECT_LT(car->CarTimebaseStart, 1.0f);
    }
    EXPECT_NE(info->CarTimebaseStart, second.CarTimebaseStart);
    EXPECT_NE(second.CarTimebaseStart, third.CarTimebaseStart);
}

TEST_F(CarRenderInfoTest, ACustomPaintGetsItsShadingDataForAsLongAsTheCarIsDrawn)
{
    // The paint is marked valid before the painted car is built, because the car chooses its skin
    // material in its constructor.
    ride.mCustomPaintValid[0] = true;
    eLightMaterial* paint = ride.GetCustomPaint(0);
    ASSERT_NE(paint, nullptr);
    {
        // The inner scope ends this car's life before the last check on PlatInfo. The paint came
        // from the ride, not from the car, so it can still be read afterwards.
        CarRenderInfo painted(&ride);
        EXPECT_EQ(painted.LightMaterial_CarSkin, paint);
        EXPECT_NE(paint->PlatInfo, nullptr);
    }
    EXPECT_EQ(paint->PlatInfo, nullptr);
    ride.mCustomPaintValid[0] = false;
}

TEST_F(CarRenderInfoTest, LightStatesFollowOnBrokenAndForced)
{
    const UsedCarTextureInfo& used = info->mUsedTextureInfos;
    // Bit 0x8 is set in both words and bit 0x10 only in the on word. A light that is both broken
    // and on must show as broken: entry 30 takes texture 2, while entry 41 takes texture 1 for a
    // light that is merely on.
    info->mBrokenLights = 0x8;
    info->mOnLights = 0x18;
    // The two light words are plain fields, so writing them changes no texture until this call.
    info->UpdateLightStateTextures();
    // The swapped entries name the textures they swap.
    for (int entry = 28; entry <= 37; ++entry)
        EXPECT_EQ(info->MasterReplacementTextureTable[entry].hOldNameHash,
                  info->MasterReplacementTextureTable[entry + 10].hOldNameHash)
            << entry;
    EXPECT_EQ(info->MasterReplacementTextureTable[30].hOldNameHash, H("BRAKELIGHT_LEFT"));
    EXPECT_EQ(info->MasterReplacementTextureTable[37].hOldNameHash, H("BRAKELIGHT_GLASS_CENTRE"));
    EXPECT_EQ(NewName(30), used.ReplaceBrakelightHash[2]);
    EXPECT_EQ(NewName(41), used.ReplaceBrakelightHash[1]);
    // The centre light has no bit in either word and so keeps texture 0.
    EXPECT_EQ(NewName(37), used.ReplaceBrakelightGlassHash[0]);
    // Headlight entry 28 takes texture 1 although neither word has a bit below 0x8 set.
    EXPECT_EQ(NewName(28), used.ReplaceHeadlightHash[1]);
    // This flag is a global, so it is put back straight after the update and before the checks,
    // leaving later tests unaffected.
    ForceHeadlightsOff = true;
    info->UpdateLightStateTextures();
    ForceHeadlightsOff = false;
    // Forcing reaches both headlight entries and their partners ten places on, in the carbon table
    // as well as in the master table.
    for (int entry : {28, 29, 38, 39}) {
        EXPECT_EQ(NewName(entry), H("xmodel_KIT00_HEADLIGHT_OFF")) << entry;
        EXPECT_EQ(info->CarbonReplacementTextureTable[entry].hNewNameHash, H("xmodel_KIT00_HEADLIGHT_OFF")) << entry;
    }
    EXPECT_STREQ(GetCarRenderUsageString(CarRenderUsage(9)), "Error!");
    EXPECT_STREQ(GetCarRenderUsageString(CarRenderUsage_AITraffic), "AITraffic");
}

// The effects' lengths are the car look's, by index; the despawn fade (2)
// lasts as long as a vehicle reset waits.
TEST_F(CarRenderInfoTest, EffectsRunTheirLooksLengthsChainAndLowerOnesWait)
{
    // Same clearing as in TearDown, since the car is destroyed here in mid-test.
    for (auto& slot : info->mCarPartModels)
        for (CarPartModel& word : slot) word = 0;
    info.reset();
    {
        // Declared first in the block, so it is destroyed last, after the test vault has been
        // unloaded.
        const DatabaseAside aside;
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("visuallook");
        VaultWriter::CollectionBuilder* look = db.AddCollection("visuallook", kCarVisualLookKey);
        // Entry 2 is a decoy: it says 9 seconds, but RunEffects expects effect 2 to last
        // Tweak_ResetVehicleEffectsTime. The other lengths are at most 1 second.
        const float lengths[11] = {0.0f, 0.5f, 9.0f, 0.5f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f};
        for (unsigned int i = 0; i < 11; ++i) look->SetFloat("CarEffectDuration", lengths[i], i);
        std::vector<uint8_t> pack = VaultWriter::BuildVaultPack({&db});
        Attrib::Vault* vault =
            LoadAttributeVaultFromPack("TEST.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
        ASSERT_NE(vault, nullptr);
        // Built only now, with the vault loaded, so that the car finds the test's look row. It is
        // destroyed again before that vault is unloaded.
        info = std::make_unique<CarRenderInfo>(&ride);
        RunEffects();
        info.reset();
        VaultTest::UnloadVault("db", vault, true);
    }
    // TearDown goes through info without a null check, so the fixture needs a car again.
    info = std::make_unique<CarRenderInfo>(&ride);
}

// Checks run in sequence on one car, each starting from the state the previous one left.
// TriggerCarFX(0) is the way back to no effect between them.
void CarRenderInfoTest::RunEffects()
{
    EXPECT_EQ(info->CarFXDuration(4), 0.25f);
    EXPECT_EQ(info->CarFXDuration(9), 1.0f);
    EXPECT_EQ(info->CarFXDuration(2), Tweak_ResetVehicleEffectsTime);

    info->TriggerCarFX(4);
    // Progress counts down from 1 to 0 as the share still left: 0.2 of 0.25 seconds have passed,
    // so 1 - 0.8 = 0.2 remains.
    info->UpdateCarFX(0.2f);
    EXPECT_NEAR(info->mFxProgress, 0.2f, 1e-6f);
    // The total is now 0.26 seconds, past the 0.25 of effect 4, which has no follower, so the
    // index falls back to 0.
    info->UpdateCarFX(0.06f);
    EXPECT_EQ(info->mFxIndex, 0);
    info->TriggerCarFX(2);
    info->UpdateCarFX(Tweak_ResetVehicleEffectsTime * 0.5f);
    EXPECT_NEAR(info->mFxProgress, 0.5f, 1e-6f);

    info->TriggerCarFX(0);
    info->TriggerCarFX(5);
    // A lower index does not replace a running higher one, so 5 stays. Zero is the exception: it
    // is lower still, yet it stops the effect and clears the progress.
    info->TriggerCarFX(2);
    EXPECT_EQ(info->mFxIndex, 5);
    info->TriggerCarFX(0);
    EXPECT_EQ(info->mFxIndex, 0);
    EXPECT_EQ(info->mFxProgress, 0.0f);
    struct Case {
        unsigned char start, next;
    };
    // Pairs of an effect and the one that follows when it runs out: 8 leads to 7, 3 and 9 lead to
    // 10, and 4 leads to nothing.
    for (const Case c : {Case{8, 7}, Case{3, 10}, Case{9, 10}, Case{4, 0}}) {
        // Needed between cases because a chained effect is still running. After the first case
        // that is 7, and the lower 3 would not take its place.
        info->TriggerCarFX(0);
        info->TriggerCarFX(c.start);
        // A step of 0.1 is shorter than every length used here, so the effect must still be
        // running.
        info->UpdateCarFX(0.1f);
        EXPECT_EQ(info->mFxIndex, c.start);
        // Ten seconds outlast every effect in the list, yet only one link of the chain is taken.
        // The time left over is not charged to the follower, which starts at a full 1.0.
        info->UpdateCarFX(10.0f);
        // The cast makes a failure print a number, since an unsigned char would be streamed as a
        // character.
        EXPECT_EQ(info->mFxIndex, c.next) << int(c.start);
        EXPECT_EQ(info->mFxProgress, c.next != 0 ? 1.0f : 0.0f);
    }
    // Wheels are numbered 0 to 3, so 4 is the first index to trip the assertion.
    EXPECT_NE(FailureOf([&] { info->SetWheelWobble(4, true); }).find("wheelInd<4"), std::string::npos);
}

TEST(DamageZones, LevelsPackThreeBitsAZone)
{
    DamageZone::Info info;
    // The rear right zone starts at bit 21: 5 << 21 is 0x00A00000.
    info.Set(DamageZone::DZ_RREAR, 5);
    EXPECT_EQ(info.Value, 0x00A00000u);
    // Set clears the zone's old bits first. Merely or-ing 2 onto 5 would leave 7, that is
    // 0x00E00000.
    info.Set(DamageZone::DZ_RREAR, 2);
    EXPECT_EQ(info.Value, 0x00400000u);
    // Levels are cut to three bits: 9 is 1001 in binary and leaves 1, without spilling into the
    // next zone.
    info.Set(DamageZone::DZ_FRONT, 9);
    EXPECT_EQ(info.Get(DamageZone::DZ_FRONT), 1u);
    // DZ_MAX is no zone, and setting it changes nothing. The word still holds 2 << 21 for the rear
    // right and 1 for the front.
    info.Set(DamageZone::DZ_MAX, 7);
    EXPECT_EQ(info.Value, 0x00400001u);
    EXPECT_EQ(DamageZone::GetImpactStimulus(0), 0x4867478Bu);
    EXPECT_EQ(DamageZone::GetImpactStimulus(6), 0x89B3FB50u);
    // Three bits can hold a 7, but impact levels end at 6, so 7 fails the assertion.
    EXPECT_NE(FailureOf([] { DamageZone::GetImpactStimulus(7); }).find("level < DamageZone::MaxLevel"), std::string::npos);
    EXPECT_STREQ(DamageZone::GetSystemName(DamageZone::DZ_RFRONT).GetString(), "DZ_RFRONT");
    EXPECT_NE(FailureOf([] { DamageZone::GetSystemName(DamageZone::DZ_MAX); }).find("id < DamageZone::DZ_MAX"),
              std::string::npos);
}

TEST_F(CarRenderInfoTest, DamageShowsModelsAndCracksWindows)
{
    // Only the levels of detail between these two bounds are checked for this car.
    const int lo = info->mMinLodLevel, hi = info->mMaxLodLevel;
    DamageZone::Info damage;
    damage.Set(DamageZone::DZ_REAR, 2);
    info->SetDamageInfo(damage);
    for (int lod = lo; lod <= hi; ++lod) {
        EXPECT_TRUE(info->IsHidden(CARSLOTID_DAMAGE0_FRONT, lod));
        EXPECT_FALSE(info->IsHidden(CARSLOTID_DAMAGE0_REAR, lod));
    }
    // Texture numbers run one behind the damage level: level 2 shows WINDOW_DAMAGE1 and level 3
    // shows WINDOW_DAMAGE2. The defrost entry follows the same zone.
    EXPECT_EQ(NewName(REPLACETEX_WINDOW_REAR), H("WINDOW_DAMAGE1"));
    EXPECT_EQ(NewName(REPLACETEX_WINDOW_REAR_DEFROST), H("WINDOW_DAMAGE1"));
    EXPECT_EQ(NewName(REPLACETEX_WINDOW_FRONT), H("WINDOW_FRONT"));
    // The shared damage texture follows the last zone written, the rear right.
    EXPECT_EQ(NewName(REPLACETEX_DAMAGE0), H("DAMAGE0"));

    DamageZone::Info rearRight;
    rearRight.Set(DamageZone::DZ_RREAR, 3);
    info->SetDamageInfo(rearRight);
    EXPECT_EQ(NewName(REPLACETEX_DAMAGE0), H("DAMAGE2"));
    EXPECT_EQ(NewName(REPLACETEX_WINDOW_RIGHT_REAR), H("WINDOW_DAMAGE2"));
    // The new word replaces the old one and does not add to it. Its rear zone is 0, so the rear
    // model shown before is hidden again.
    EXPECT_TRUE(info->IsHidden(CARSLOTID_DAMAGE0_REAR, hi));

    // The same word again is not applied again.
    info->MasterReplacementTextureTable[REPLACETEX_DAMAGE0].SetNewNameHash(1);
    info->SetDamageInfo(rearRight);
    EXPECT_EQ(NewName(REPLACETEX_DAMAGE0), 1u);
    // Init makes the car take up an unchanged word once more, so the planted 1 gives way to the
    // damage texture.
    info->Init();
    info->SetDamageInfo(rearRight);
    EXPECT_EQ(NewName(REPLACETEX_DAMAGE0), H("DAMAGE2"));
}

TEST_F(CarRenderInfoTest, SideTopAndBottomDamageDrawNothing)
{
    eReplacementTextureTable before[REPLACETEX_NUM];
    std::copy(std::begin(info->MasterReplacementTextureTable), std::end(info->MasterReplacementTextureTable), before);
    CarPartModel words[CarRenderInfo::kNumSlots][CARPART_LOD_NUM];
    // The words are copied whole, so the later comparison covers the hidden flag in the low bit as
    // well as the model address.
    std::memcpy(words, info->mCarPartModels, sizeof(words));
    for (DamageZone::ID zone : {DamageZone::DZ_LEFT, DamageZone::DZ_RIGHT, DamageZone::DZ_TOP, DamageZone::DZ_BOTTOM}) {
        DamageZone::Info damage;
        damage.Set(zone, 3);
        info->SetDamageInfo(damage);
        // Shows that the word was accepted, so the unchanged tables are not the result of an
        // ignored call.
        EXPECT_EQ(info->mDamageZoneInfo.Value, damage.Value);
        for (int i = 0; i < REPLACETEX_NUM; ++i) EXPECT_EQ(NewName(i), before[i].hNewNameHash) << zone << "/" << i;
        EXPECT_EQ(std::memcmp(words, info->mCarPartModels, sizeof(words)), 0) << zone;
    }
}

TEST(VehicleLights, SingleLightsNameTheirMarkers)
{
    const VehicleFX::LightMap* maps = VehicleFX::GetMaps();
    EXPECT_EQ(maps[0].id, 0x1u);
    EXPECT_EQ(maps[0].marker, bStringHash("LEFT_HEADLIGHT"));
    EXPECT_EQ(maps[5].marker, bStringHash("CENTRE_BRAKELIGHT"));
    EXPECT_EQ(maps[14].marker, bStringHash("COPLIGHTWHITE"));
    // Signals and groups show no marker of their own.
    EXPECT_EQ(maps[8].marker, 0u);
    // 0x7000 has three bits set, so this entry stands for several lights at once.
    EXPECT_EQ(maps[15].id, 0x7000u);
    EXPECT_EQ(maps[15].marker, 0u);
    EXPECT_EQ(maps[21].id, 0u);
    EXPECT_EQ(VehicleFX::LookupID(UCrc32("LIGHT_LHEAD")), 0u);
}

TEST(CarEffectMarkers, OnlyExhaustSpeedlineAndPlateCollectMarkers)
{
    struct Case {
        int position;
        bool hasMarkers;
        int count;
        const char* first;
    };
    for (const Case c : {Case{3, false, 0, nullptr}, Case{10, true, 1, "EXHAUST_FX"}, Case{11, true, 1, "SPEEDLINE_FX"},
                         Case{12, true, 1, "REAR_LICENSE_PLATE"}, Case{13, true, 0, nullptr}, Case{29, false, 0, nullptr}}) {
        // Starts at -1 so that a call that leaves the count unwritten fails even where 0 is
        // expected.
        int count = -1;
        EXPECT_EQ(GetNumCarEffectMarkerHashes(CarEffectPosition(c.position), count), c.hasMarkers) << c.position;
        EXPECT_EQ(count, c.count) << c.position;
        // Positions with no marker have no first hash to compare. Position 13 is one of them,
        // although the call returns true for it.
        if (c.first == nullptr) continue;
        EXPECT_EQ(GetCarEffectMarkerHashes(CarEffectPosition(c.position))[0], bStringHash(c.first));
    }
}

TEST_F(RideTest, MaterialsFollowTheFittedParts)
{
    eLightMaterial carbon{}, windshield{}, chrome{}, traffic{};
    // The materials are registered by name before any car is built, because the car picks its
    // materials up in its constructor.
    PaintMaterials::Set(carbon, "CARBONFIBER", 0.3f);
    PaintMaterials::Set(windshield, "WINDSHIELD", 0.4f);
    PaintMaterials::Set(chrome, "MAGSILVER", 0.5f);
    PaintMaterials::Set(traffic, "TRAFFIC", 0.7f);
    RideInfo racer;
    racer.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
    {
        CarRenderInfo info(&racer);
        EXPECT_EQ(info.LightMaterial_Carbon, &carbon);
        EXPECT_EQ(info.LightMaterial_WindowTint, &windshield);
        EXPECT_EQ(info.LightMaterial_WheelRim, &chrome);
        // No paint was registered for this car, so the skin falls back to the default material,
        // while the caliper simply stays null.
        EXPECT_EQ(info.LightMaterial_CarSkin, elGetDefaultLightMaterial());
        EXPECT_EQ(info.LightMaterial_Caliper, nullptr);
    }
    RideInfo van;
    van.Init(CarType(2), CarRenderUsage_AITraffic, 0, 0, 0);
    {
        CarRenderInfo info(&van);
        EXPECT_EQ(info.LightMaterial_CarSkin, &traffic);
    }
    // The materials are locals, so they must leave the global list before the function returns and
    // their storage goes away.
    for (eLightMaterial* m : {&carbon, &windshield, &chrome, &traffic}) m->Remove();
}

TEST_F(CarRenderInfoTest, TyreEmitterRowsAreBuiltOnceFromTheFirstTyres)
{
    // Without markers in its models the car collects no marker points.
    for (int row = 0; row < CarRenderInfo::kNumEmitterPositions; ++row)
        EXPECT_TRUE(info->EmitterPositionList[row].IsEmpty()) << row;
    // Order is front left, front right, rear right, rear left, with y positive on the left.
    bVector4 tyres[4] = {{1.4f, 0.8f, 0.3f, 0}, {1.4f, -0.8f, 0.3f, 0}, {-1.3f, -0.8f, 0.35f, 0}, {-1.3f, 0.8f, 0.35f, 0}};
    info->InitEmitterPositions(tyres);
    EXPECT_EQ(info->mEmitterPositionsInitialized, 1);
    struct Case {
        int row;
        float x, y, z;
    };
    // Row 0 is the car's origin and the others derive from the tyres. Rows 1 and 2 are the axle
    // middles, rows 3 and 4 the middles of the sides: x is (1.4 - 1.3) / 2 = 0.05 and z is (0.3 +
    // 0.35) / 2 = 0.325. Row 9 lies above the front axle's middle, at 0.3 + 0.32 = 0.62.
    for (const Case c : {Case{0, 0, 0, 0}, Case{1, 1.4f, 0, 0.3f}, Case{2, -1.3f, 0, 0.35f}, Case{3, 0.05f, 0.8f, 0.325f},
                         Case{4, 0.05f, -0.8f, 0.325f}, Case{5, 1.4f, 0.8f, 0.3f}, Case{8, -1.3f, 0.8f, 0.35f},
                         Case{9, 1.4f, 0, 0.3f + 0.2f * 1.6f}}) {
        const CarEmitterPosition* p = info->EmitterPositionList[c.row].GetHead();
        ASSERT_NE(p, info->EmitterPositionList[c.row].EndOfList()) << c.row;
        EXPECT_NEAR(p->X, c.x, 1e-5f) << c.row;
        EXPECT_NEAR(p->Y, c.y, 1e-5f) << c.row;
        EXPECT_NEAR(p->Z, c.z, 1e-5f) << c.row;
        // These points are computed from the tyres, so no model marker stands behind them.
        EXPECT_EQ(p->PositionMarker, nullptr);
        EXPECT_EQ(p->Next, info->EmitterPositionList[c.row].EndOfList()) << "one point in row " << c.row;
    }
    // Later tyre positions change nothing.
    bVector4 moved[4] = {{9, 9, 9, 0}, {9, 9, 9, 0}, {9, 9, 9, 0}, {9, 9, 9, 0}};
    info->InitEmitterPositions(moved);
    EXPECT_NEAR(info->EmitterPositionList[5].GetHead()->X, 1.4f, 1e-5f);
    // The second call must not append either, so the row still holds a single point.
    EXPECT_EQ(info->EmitterPositionList[5].GetHead()->Next, info->EmitterPositionList[5].EndOfList());
}

TEST_F(CarRenderInfoTest, TheHeadAndTailLightsArePackedUnderTheTypeName)
{
    const std::string type = info->pCarTypeInfo->CarTypeName;
    EXPECT_STREQ(info->DynamicLightPack.Name, "Car Lights");
    EXPECT_TRUE(RegisteredLightPack(&info->DynamicLightPack));
    const eLight& head = info->DynamicLightsTable[0].Light;
    const eLight& tail = info->DynamicLightsTable[1].Light;
    EXPECT_EQ(std::string(head.Name), type + ":HEADLIGHT");
    EXPECT_EQ(std::string(tail.Name), type + ":TAILLIGHT");
    EXPECT_EQ(head.Type, 5);
    EXPECT_EQ(head.Colour, 0x80605050u);
    EXPECT_FLOAT_EQ(head.Size, 90.0f);
    EXPECT_FLOAT_EQ(head.FarEnd, 12288.0f);
    EXPECT_EQ(tail.Type, 3);
    EXPECT_EQ(tail.Colour, 144u);
    EXPECT_FLOAT_EQ(tail.FarEnd, 16384.0f);
    for (const eLight* light : {&head, &tail}) {
        EXPECT_EQ(light->AttenuationType, 2);
        EXPECT_EQ(light->State, 1);
        EXPECT_FLOAT_EQ(light->DirectionZ, 1.0f);
        EXPECT_FLOAT_EQ(light->Falloff, 10.0f);
    }
    eDynamicLightPack* pack = &info->DynamicLightPack;
    // Closing takes the pack off the global list and empties its own list of lights. The pack is a
    // member of the car, so it can still be inspected afterwards.
    info->CloseCarDynamicLights();
    EXPECT_FALSE(RegisteredLightPack(pack));
    EXPECT_TRUE(pack->DynamicLightList.IsEmpty());
}

TEST_F(CarRenderInfoTest, LightCachesArePerViewPlayerAndFreedOnReset)
{
    // A null view is served from the first player's cache, index 0. The second player's view below
    // gets index 1 for the same slot and level.
    TLightCacheStruct* first = info->GetLightCache(3, info->mMinLodLevel, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, &info->mLightCache[3][info->mMinLodLevel][0]);
    EXPECT_EQ(info->GetLightCache(3, info->mMinLodLevel, View::Get(EVIEW_PLAYER1 + 1)),
              &info->mLightCache[3][info->mMinLodLevel][1]);
    // An index equal to the count is already out of range, for the slot here and for the level of
    // detail next, and gives null.
    EXPECT_EQ(info->GetLightCache(CarRenderInfo::kNumLightCacheSlots, 0, nullptr), nullptr);
    EXPECT_EQ(info->GetLightCache(0, CARPART_LOD_NUM, nullptr), nullptr);
    // Ownership passes to the cache: ResetLightCache frees the array, so the test does not. The
    // entry count is set to match the length allocated.
    first->pLitColourTable = new unsigned int[8];
    first->uAllocatedColourEntries = 8;
    info->ResetLightCache();
    EXPECT_EQ(first->pLitColourTable, nullptr);
    EXPECT_EQ(first->uAllocatedColourEntries, 0);
}

TEST(CarPartCuller, PartsTakeUnitPlanesTheirPositionsAndVisibleCounts)
{
    CarPartCuller culler;
    culler.InitPart(CULLABLE_CAR_PART_BRAKE_FL, bVector3(1.3f, 0.8f, 0.3f));
    const CarPartCullingPlaneInfo& planes = culler.Planes(CULLABLE_CAR_PART_BRAKE_FL);
    EXPECT_EQ(planes.Type, CULLABLE_CAR_PART_BRAKE_FL);
    EXPECT_EQ(planes.NumPlanes, 2);
    // (0.22, -1, 0) made unit length.
    const float length = std::sqrt(0.22f * 0.22f + 1.0f);
    // The length is about 1.0239, so the normal becomes roughly (0.2149, -0.9766).
    EXPECT_FLOAT_EQ(planes.Normal[0].x, 0.22f / length);
    EXPECT_FLOAT_EQ(planes.Normal[0].y, -1.0f / length);
    EXPECT_FLOAT_EQ(CarPartCullingPlaneInfoTable[CULLABLE_CAR_PART_BRAKE_FL].Normal[0].x, 0.22f);  // the table stays
    EXPECT_FLOAT_EQ(culler.CarPartInfoTable[CULLABLE_CAR_PART_BRAKE_FL].Position.x, 1.3f);

    // Parts count as not visible until the first cull has run.
    EXPECT_FALSE(culler.IsPartVisible(CULLABLE_CAR_PART_TIRE_FL));
    bVector3 eye(0.0f, 10.0f, 2.0f);
    culler.CullParts(&eye, 0, false);
    // Culling twice shows that the visible counts add up from call to call and do not start over.
    culler.CullParts(&eye, 0, false);
    // Only one part was given a position, but with these arguments every part must come out
    // visible.
    for (int part = 0; part < NUM_CULLABLE_CAR_PARTS; ++part) {
        EXPECT_TRUE(culler.IsPartVisible(static_cast<eCullableCarParts>(part)));
        EXPECT_EQ(culler.CarPartInfoTable[part].NumCulledVisible, 2);
    }
    // The count itself is not a part, and asking about it answers false.
    EXPECT_FALSE(culler.IsPartVisible(NUM_CULLABLE_CAR_PARTS));
}

TEST(CarRenderStartUp, TheLODKeyStepsTheForcedLevelsRoundFromOff)
{
    InitCarRender();
    EXPECT_TRUE(KeyboardManager::IsEventSet(KeyboardManager::eKey_L, KeyboardManager::eKeyboardMode_Rendering));
    EXPECT_EQ(ForceCarLOD, -1);
    // Five levels are stepped through from -1, and after 4 comes 0. The key does not lead back to
    // -1.
    for (int expected : {0, 1, 2, 3, 4, 0}) {
        debugChangeCarLOD();
        EXPECT_EQ(ForceCarLOD, expected);
        EXPECT_EQ(ForceTireLOD, expected);
    }
    // The left tyres turn half round about z; the mirrors negate y.
    EXPECT_FLOAT_EQ(LeftTireRotateZMatrix.v0.x, -1.0f);
    EXPECT_FLOAT_EQ(LeftTireRotateZMatrix.v1.y, -1.0f);
    EXPECT_FLOAT_EQ(ExhaustMirrorMatrix.v1.y, -1.0f);
    EXPECT_FLOAT_EQ(ExhaustMirrorMatrix.v0.x, 1.0f);
    // The loop leaves the forced level at 0. Starting up again sets it back to -1, which also
    // keeps it from forcing a level in later tests.
    InitCarRender();
    EXPECT_EQ(ForceCarLOD, -1);
}

TEST_F(RideTest, TheShadowIsTheTypesOwnElseTheSharedOne)
{
    TextureLookupScope lookup;
    RideInfo ride;
    ride.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
    {
        LoadedChunkStream shared(PackStream("SHADOWS", {SmallTexture("CARSHADOW")}));
        // The car is a temporary and is gone at the end of this statement, before the type's own
        // shadow is loaded.
        EXPECT_EQ(CarRenderInfo(&ride).ShadowTexture, GetTextureInfo(bStringHash("CARSHADOW"), 0, 0));
        LoadedChunkStream own(PackStream("XSHADOW", {SmallTexture("X_SHADOW")}));
        // The lookup is reset after the set of loaded textures changes, here and after the block,
        // so that the next car searches afresh.
        TextureLookupScope::Reset();
        // Both shadows are loaded at this point, so finding X_SHADOW shows that the type's own one
        // wins over the shared one. At the end of the block the car is destroyed before either
        // texture pack.
        CarRenderInfo info(&ride);
        ASSERT_NE(info.ShadowTexture, nullptr);
        EXPECT_EQ(info.ShadowTexture, GetTextureInfo(bStringHash("X_SHADOW"), 0, 0));
    }
    TextureLookupScope::Reset();
    EXPECT_EQ(CarRenderInfo(&ride).ShadowTexture, nullptr);
}

