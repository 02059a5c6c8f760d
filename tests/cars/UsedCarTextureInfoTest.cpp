// The textures a car needs: mapped and replacement names, the permanent and
// temporary lists, and what a car costs the vehicle budget.
#include "RideFixture.h"
#include "cars/CarSkinTextures.h"
#include "cars/UsedCarTextureInfo.h"
#include "main/GameFlowManager.h"

using namespace CarFixture;

namespace {

// The tests fill a UsedCarTextureInfo from a RideInfo and check the name hashes in its fields and
// load lists; Lists searches such a list. The fixture adds a wheel and a headlight that name their
// own textures to what RideTest sets up. The global game flow state decides part of the result, so
// it is saved in SetUp and put back in TearDown. The last tests cover the table helper, the
// temporary skin list and the memory cost of a car type.
bool Lists(const unsigned int* table, int count, unsigned int hash)
{
    return std::find(table, table + count, hash) != table + count;
}

class UsedTexturesTest : public RideTest {
protected:
    void SetUp() override
    {
        RideTest::SetUp();
        wheels = std::make_unique<LoadedCarChunks>(WheelPack());
        wheels->Load();
        savedState = TheGameFlowManager.CurrentGameFlowState;
    }
    void TearDown() override
    {
        TheGameFlowManager.CurrentGameFlowState = savedState;
        // The extra parts are released before the base class tears down, the reverse of the order
        // in SetUp.
        wheels.reset();
        RideTest::TearDown();
    }
    // A wheel of the shared WHEELS type naming its texture and spinner, and a
    // headlight naming its own light texture.
    static std::vector<unsigned char> WheelPack()
    {
        CarDataWriter::PartPack pack;
        pack.AddPart("WHEELS", Named("RIM_STAR", CARSLOTID_FRONT_WHEEL, 0,
                                     {Attribute::Hash("TEXTURE_NAME_KEY", "RIMSTAR"),
                                      Attribute::Hash("SPINNER_TEXTURE", "SPIN_A")}));
        // The last part is still the rim here; after the next AddPart it would be the headlight.
        pack.parts.back().attributes.push_back(Attribute::Key(kCarPartTextureNameKey, bStringHash("RIMSTAR")));
        pack.AddPart("X", Named("HEADLIGHT_ROUND", CARSLOTID_HEADLIGHT, 0,
                                {Attribute::Key(kCarPartTextureNameKey, bStringHash("ROUND_LAMP"))}));
        ChunkWriter w;
        pack.Write(w);
        return w.GetBuffer();
    }
    static unsigned int H(const char* name) { return bStringHash(name); }

    std::unique_ptr<LoadedCarChunks> wheels;
    GameFlowState savedState{};
};

}  // namespace

TEST_F(UsedTexturesTest, WheelAndSpinnerComeFromTheFittedWheel)
{
    RideInfo ride;
    ride.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
    UsedCarTextureInfo info;
    ride.SetPart(CARSLOTID_FRONT_WHEEL, nullptr);
    GetUsedCarTextureInfo(&info, &ride, 0, 1);
    EXPECT_EQ(info.MappedWheelHash, 0u);
    EXPECT_EQ(info.MappedSpinnerHash, 0u);

    ride.SetPart(CARSLOTID_FRONT_WHEEL, CarPartDB.GetCarPart("t", CarType(0), CARSLOTID_FRONT_WHEEL, H("RIM_STAR"), nullptr, -1));
    ASSERT_NE(ride.GetPart(CARSLOTID_FRONT_WHEEL), nullptr);
    GetUsedCarTextureInfo(&info, &ride, 0, 1);
    // The hash of the name is passed on as the start value, so the result is that of RIMSTAR_WHEEL
    // without building the string.
    EXPECT_EQ(info.MappedWheelHash, bStringHash("_WHEEL", H("RIMSTAR")));
    EXPECT_EQ(info.MappedSpinnerHash, H("SPIN_A"));
}

TEST_F(UsedTexturesTest, SkinChoiceAndItsMaskLeadThePermanentList)
{
    RideInfo ride;
    ride.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
    // With no composite skin, the skin number picks the texture. Once the composite hash is set
    // further down, it wins over number 2.
    ride.mCompositeSkinHash = 0;
    UsedCarTextureInfo info;
    GetUsedCarTextureInfo(&info, &ride, 0, 1);
    EXPECT_EQ(info.MappedSkinHash, H("xmodel_SKIN1"));
    EXPECT_EQ(info.ReplaceSkinHash, H("xmodel_SKIN1"));
    GetUsedCarTextureInfo(&info, &ride, 0, 2);
    EXPECT_EQ(info.ReplaceSkinHash, H("xmodel_SKIN2"));
    EXPECT_EQ(info.ReplaceGlobalHash, info.ReplaceSkinHash);
    EXPECT_EQ(info.TexturesToLoadPerm[0], H("xmodel_SKIN2"));
    EXPECT_EQ(info.TexturesToLoadPerm[1], bStringHash("_AMASK", H("xmodel_SKIN2")));

    ride.mCompositeSkinHash = H("CAR_SKIN0");
    GetUsedCarTextureInfo(&info, &ride, 0, 2);
    EXPECT_EQ(info.ReplaceSkinHash, H("CAR_SKIN0"));
    EXPECT_EQ(info.TexturesToLoadPerm[0], H("CAR_SKIN0"));
    EXPECT_EQ(info.TexturesToLoadPerm[1], H("CAR_SKIN0_AMASK"));
}

TEST_F(UsedTexturesTest, LightsInteriorAndFrontEndTextures)
{
    RideInfo ride;
    ride.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
    UsedCarTextureInfo info;
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    GetUsedCarTextureInfo(&info, &ride, 0, 1);
    // perm points into info and n belongs to the first call, so the checks after the second call
    // read the count again.
    const unsigned int* perm = info.TexturesToLoadPerm;
    const int n = info.NumTexturesToLoadPerm;
    EXPECT_EQ(info.ReplaceHeadlightHash[0], H("xmodel_KIT00_HEADLIGHT_OFF"));
    EXPECT_EQ(info.ReplaceBrakelightGlassHash[2], H("xmodel_KIT00_BRAKELIGHT_GLASS_DAMAGE0"));
    // The second reverse light entry has no texture, and its 0 must not reach the list, which the
    // count of zeros below confirms.
    EXPECT_EQ(info.ReplaceReverselightHash[1], 0u);
    EXPECT_TRUE(Lists(perm, n, H("xmodel_KIT00_BRAKELIGHT_DAMAGE0")));
    EXPECT_FALSE(Lists(perm, n, H("xmodel_KIT00_HEADLIGHT_DAMAGE0")));
    EXPECT_FALSE(Lists(perm, n, H("xmodel_INTERIOR")));
    EXPECT_FALSE(Lists(perm, n, H("xmodel_GRADIENT")));
    EXPECT_FALSE(Lists(perm, n, H("AUDIO_SKIN")));
    EXPECT_FALSE(Lists(perm, n, H("xmodel_LICENSE_PLATE")));
    EXPECT_TRUE(Lists(perm, n, H("xmodel_SHADOW")));
    EXPECT_EQ(info.ShadowHash, H("xmodel_SHADOW"));
    EXPECT_EQ(perm[n - 1], H("xmodel_TREAD_N"));
    EXPECT_EQ(std::count(perm, perm + n, 0u), 0);

    // The front-end case differs in the game state and in the third argument, and it must list the
    // interior, gradient and audio textures that racing leaves out.
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
    ride.SetPart(CARSLOTID_HEADLIGHT, Find(CARSLOTID_HEADLIGHT, "HEADLIGHT_ROUND"));
    GetUsedCarTextureInfo(&info, &ride, 1, 1);
    EXPECT_EQ(info.ReplaceHeadlightHash[1], H("ROUND_LAMP_ON"));
    for (const char* name : {"xmodel_INTERIOR", "xmodel_INTERIOR_N", "xmodel_GRADIENT", "xmodel_SKIN1_PICKING", "AUDIO_SKIN"})
        EXPECT_TRUE(Lists(info.TexturesToLoadPerm, info.NumTexturesToLoadPerm, H(name))) << name;
}

TEST_F(UsedTexturesTest, CopModelsAlwaysLoadTheirInterior)
{
    RideInfo cop;
    cop.Init(CarType(3), CarRenderUsage_AICop, 0, 0, 0);
    // The expected names start with BaseModelName, so the cop type is given a model name before
    // the textures are worked out.
    std::strcpy(GetCarTypeInfo(CarType(3))->BaseModelName, "COPCAR");
    UsedCarTextureInfo info;
    GetUsedCarTextureInfo(&info, &cop, 0, 1);
    EXPECT_TRUE(Lists(info.TexturesToLoadPerm, info.NumTexturesToLoadPerm, H("COPCAR_INTERIOR")));
    EXPECT_TRUE(Lists(info.TexturesToLoadPerm, info.NumTexturesToLoadPerm, H("COPCAR_INTERIOR_N")));
    // A cop composites no skin.
    EXPECT_EQ(info.NumTexturesToLoadTemp, 0);
}

TEST(UsedCarTextureTable, AddsEachNonZeroHashOnce)
{
    unsigned int table[3] = {};
    int n = 0;
    // n is both the running total and the next free index: 5 adds one, 0 and the repeated 5 add
    // none, and 7 adds one, which gives 2.
    for (unsigned int hash : {5u, 0u, 5u, 7u}) n += UsedCarTextureAddToTable(table, n, 3, hash);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(table[0], 5u);
    EXPECT_EQ(table[1], 7u);
    // The third entry fills the table. Adding what the next call returns would give 3 + 3 = 6, so
    // a caller can tell an overflow by a total above the maximum.
    n += UsedCarTextureAddToTable(table, n, 3, 9u);
    // A full list stores nothing and pushes the total past its maximum.
    EXPECT_EQ(UsedCarTextureAddToTable(table, n, 3, 11u), 3);
}

TEST_F(UsedTexturesTest, TemporarySkinTexturesOfAComposite)
{
    RideInfo ride;
    ride.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
    ride.SetPart(CARSLOTID_HOOD, Find(CARSLOTID_HOOD, "HOOD"));
    unsigned int table[UsedCarTextureInfo::kMaxTextures] = {};
    const int n = GetTempCarSkinTextures(table, 0, UsedCarTextureInfo::kMaxTextures, &ride);
    const std::vector<unsigned int> got(table, table + n);
    // The comparison covers order as well as content, with the skin and the hood each followed
    // directly by its mask.
    const std::vector<unsigned int> want = {H("xmodel_SKIN1"),       H("xmodel_SKIN1_AMASK"), H("HOOD"),
                                            H("HOOD_AMASK"),         bStringHashUpper("XMODEL_GRADIENT"),
                                            H("LOGO_DEFAULT"),       H("CTK_DEFAULT")};
    EXPECT_EQ(got, want);
    // The list is shared with the permanent textures: nothing twice.
    EXPECT_EQ(GetTempCarSkinTextures(table, n, UsedCarTextureInfo::kMaxTextures, &ride), n);

    // Traffic gets no temporary skin textures, so the same parts now yield nothing.
    ride.mMyCarRenderUsage = CarRenderUsage_AITraffic;
    EXPECT_EQ(GetTempCarSkinTextures(table, 0, UsedCarTextureInfo::kMaxTextures, &ride), 0);
}

TEST_F(RideTest, ResourceCostByMemoryClass)
{
    EXPECT_EQ(CarInfo_GetResourceCost(CarType(0), false, false, false), 800 * 1024);
    EXPECT_EQ(CarInfo_GetResourceCost(CarType(0), true, false, false), 800 * 1024);
    EXPECT_EQ(CarInfo_GetResourceCost(CarType(2), false, false, false), 24 * 1024);
    // The extra cost is counted in kilobytes and added to the 24 found before: 24 + 100 = 124. It
    // is a global, so it is set to 0 right after the check.
    CarInfoResourceCost[2] = 100;
    EXPECT_EQ(CarInfo_GetResourceCost(CarType(2), false, false, false), 124 * 1024);
    CarInfoResourceCost[2] = 0;
    // The shared wheel type has no memory class.
    EXPECT_EQ(CarInfo_GetResourceCost(CarType(1), false, false, false), 0);
    // The second flag makes type 1 cost 800 KB, the same as type 0, although it costs nothing
    // without the flag.
    EXPECT_EQ(CarInfo_GetResourceCost(CarType(1), false, true, false), 800 * 1024);
    EXPECT_FALSE(CarInfo_IsSkinned(CarType(0)));
}
