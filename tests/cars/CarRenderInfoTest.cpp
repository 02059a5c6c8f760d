// A car's drawable form: replacement tables, light states, effects and damage.
#include "RideFixture.h"
#include "cars/CarRenderInfo.h"
#include "cars/VehicleFX.h"
#include "render/LightMaterial.h"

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
    unsigned int NewName(int entry) const { return info->MasterReplacementTextureTable[entry].hNewNameHash; }
    static unsigned int H(const char* name) { return bStringHash(name); }

    RideInfo ride;
    std::unique_ptr<CarRenderInfo> info;
    alignas(8) static inline char standIn[8] = {};
};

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

TEST_F(CarRenderInfoTest, LightStatesFollowOnBrokenAndForced)
{
    const UsedCarTextureInfo& used = info->mUsedTextureInfos;
    info->mBrokenLights = 0x8;
    info->mOnLights = 0x18;
    info->UpdateLightStateTextures();
    EXPECT_EQ(NewName(30), used.ReplaceBrakelightHash[2]);
    EXPECT_EQ(NewName(41), used.ReplaceBrakelightHash[1]);
    EXPECT_EQ(NewName(37), used.ReplaceBrakelightGlassHash[0]);
    EXPECT_EQ(NewName(28), used.ReplaceHeadlightHash[1]);
    ForceHeadlightsOff = true;
    info->UpdateLightStateTextures();
    ForceHeadlightsOff = false;
    for (int entry : {28, 29, 38, 39}) {
        EXPECT_EQ(NewName(entry), H("xmodel_KIT00_HEADLIGHT_OFF")) << entry;
        EXPECT_EQ(info->CarbonReplacementTextureTable[entry].hNewNameHash, H("xmodel_KIT00_HEADLIGHT_OFF")) << entry;
    }
    EXPECT_STREQ(GetCarRenderUsageString(CarRenderUsage(9)), "Error!");
    EXPECT_STREQ(GetCarRenderUsageString(CarRenderUsage_AITraffic), "AITraffic");
}

TEST_F(CarRenderInfoTest, EffectsChainAndLowerOnesWait)
{
    info->TriggerCarFX(5);
    info->TriggerCarFX(2);
    EXPECT_EQ(info->mFxIndex, 5);
    info->TriggerCarFX(0);
    EXPECT_EQ(info->mFxIndex, 0);
    EXPECT_EQ(info->mFxProgress, 0.0f);
    struct Case {
        unsigned char start, next;
    };
    for (const Case c : {Case{8, 7}, Case{3, 10}, Case{9, 10}, Case{4, 0}}) {
        info->TriggerCarFX(0);
        info->TriggerCarFX(c.start);
        info->UpdateCarFX(0.1f);
        EXPECT_EQ(info->mFxIndex, c.start);
        info->UpdateCarFX(10.0f);
        EXPECT_EQ(info->mFxIndex, c.next) << int(c.start);
        EXPECT_EQ(info->mFxProgress, c.next != 0 ? 1.0f : 0.0f);
    }
    EXPECT_NE(FailureOf([&] { info->SetWheelWobble(4, true); }).find("wheelInd<4"), std::string::npos);
}

TEST(DamageZones, LevelsPackThreeBitsAZone)
{
    DamageZone::Info info;
    info.Set(DamageZone::DZ_RREAR, 5);
    EXPECT_EQ(info.Value, 0x00A00000u);
    info.Set(DamageZone::DZ_RREAR, 2);
    EXPECT_EQ(info.Value, 0x00400000u);
    info.Set(DamageZone::DZ_FRONT, 9);
    EXPECT_EQ(info.Get(DamageZone::DZ_FRONT), 1u);
    info.Set(DamageZone::DZ_MAX, 7);
    EXPECT_EQ(info.Value, 0x00400001u);
    EXPECT_EQ(DamageZone::GetImpactStimulus(0), 0x4867478Bu);
    EXPECT_EQ(DamageZone::GetImpactStimulus(6), 0x89B3FB50u);
    EXPECT_NE(FailureOf([] { DamageZone::GetImpactStimulus(7); }).find("level < DamageZone::MaxLevel"), std::string::npos);
    EXPECT_STREQ(DamageZone::GetSystemName(DamageZone::DZ_RFRONT).GetString(), "DZ_RFRONT");
    EXPECT_NE(FailureOf([] { DamageZone::GetSystemName(DamageZone::DZ_MAX); }).find("id < DamageZone::DZ_MAX"),
              std::string::npos);
}

TEST_F(CarRenderInfoTest, DamageShowsModelsAndCracksWindows)
{
    const int lo = info->mMinLodLevel, hi = info->mMaxLodLevel;
    DamageZone::Info damage;
    damage.Set(DamageZone::DZ_REAR, 2);
    info->SetDamageInfo(damage);
    for (int lod = lo; lod <= hi; ++lod) {
        EXPECT_TRUE(info->IsHidden(CARSLOTID_DAMAGE0_FRONT, lod));
        EXPECT_FALSE(info->IsHidden(CARSLOTID_DAMAGE0_REAR, lod));
    }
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
    EXPECT_TRUE(info->IsHidden(CARSLOTID_DAMAGE0_REAR, hi));

    // The same word again is not applied again.
    info->MasterReplacementTextureTable[REPLACETEX_DAMAGE0].SetNewNameHash(1);
    info->SetDamageInfo(rearRight);
    EXPECT_EQ(NewName(REPLACETEX_DAMAGE0), 1u);
    info->Init();
    info->SetDamageInfo(rearRight);
    EXPECT_EQ(NewName(REPLACETEX_DAMAGE0), H("DAMAGE2"));
}

TEST_F(CarRenderInfoTest, SideTopAndBottomDamageDrawNothing)
{
    eReplacementTextureTable before[REPLACETEX_NUM];
    std::copy(std::begin(info->MasterReplacementTextureTable), std::end(info->MasterReplacementTextureTable), before);
    CarPartModel words[CarRenderInfo::kNumSlots][CARPART_LOD_NUM];
    std::memcpy(words, info->mCarPartModels, sizeof(words));
    for (DamageZone::ID zone : {DamageZone::DZ_LEFT, DamageZone::DZ_RIGHT, DamageZone::DZ_TOP, DamageZone::DZ_BOTTOM}) {
        DamageZone::Info damage;
        damage.Set(zone, 3);
        info->SetDamageInfo(damage);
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
        int count = -1;
        EXPECT_EQ(GetNumCarEffectMarkerHashes(c.position, count), c.hasMarkers) << c.position;
        EXPECT_EQ(count, c.count) << c.position;
        if (c.first == nullptr) continue;
        EXPECT_EQ(GetCarEffectMarkerHashes(c.position)[0], bStringHash(c.first));
    }
}

TEST_F(RideTest, MaterialsFollowTheFittedParts)
{
    eLightMaterial carbon{}, windshield{}, chrome{}, traffic{};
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
        EXPECT_EQ(info.LightMaterial_CarSkin, elGetDefaultLightMaterial());
        EXPECT_EQ(info.LightMaterial_Caliper, nullptr);
    }
    RideInfo van;
    van.Init(CarType(2), CarRenderUsage_AITraffic, 0, 0, 0);
    {
        CarRenderInfo info(&van);
        EXPECT_EQ(info.LightMaterial_CarSkin, &traffic);
    }
    for (eLightMaterial* m : {&carbon, &windshield, &chrome, &traffic}) m->Remove();
}
