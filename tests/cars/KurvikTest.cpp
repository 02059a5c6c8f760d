// Body morphing: zone amounts into morph weights of the region's solid, with
// the family copy, the damage and exhaust links and complex targets.
#include "RideFixture.h"
#include <memory>
#include <string>

#include "core/hash/bStringHash.h"
#include "render/eSolid.h"
#include "support/LoadedSolids.h"

using namespace CarFixture;

namespace {

// A loaded base solid whose ten targets move its one morphed vertex to
// x = 1 ... 10, found by its name.
struct MorphedSolid {
    // Target k is built from a strip whose vertex sits at x = k + 1, while the base's sits at 0.
    // With one target at weight w the posed x is therefore w * (k + 1), which lets a test work out
    // the result by hand.
    explicit MorphedSolid(const std::string& name) : NameHash(bStringHash(name.c_str()))
    {
        SolidListWriter list;
        SolidSource base = MakeMorphStripSolid(name, {0.0f, 0.0f, 0.0f});
        // The base's own hash takes entry 0 of the target list, so target k lands in entry k + 1.
        // Weight() relies on this when it reads entry zone + 1.
        base.MorphTargets.push_back(NameHash);
        for (int k = 0; k < 10; ++k) {
            const std::string target = name + "_TARGET" + std::to_string(k);
            list.Solids.push_back(MakeMorphStripSolid(target, {float(k + 1), 0.0f, 0.0f}));
            base.MorphTargets.push_back(bStringHash(target.c_str()));
        }
        list.Solids.push_back(base);
        mList = std::make_unique<LoadedSolidList>(list);
    }
    eSolid* Base() const { return eFindSolid(NameHash); }
    float Weight(int zone) const { return Base()->mMorphTargetList[zone + 1].mBlendAmnt; }
    // The posed x of the morphed vertex, packed.
    int PosedX() const { return Base()->PlatInfo->BlendedMorphVertex[0].position[0]; }

    unsigned int NameHash;

private:
    std::unique_ptr<LoadedSolidList> mList;
};

class KurvikTest : public RideTest {
protected:
    // Poses with one solid in `region`.
    void PoseWith(int region, MorphedSolid& solid, RideInfo* ride)
    {
        // The hash table is flat, with kMorphsPerRegion entries for each region. Only the first
        // entry of the chosen region is filled; the zeros leave the other regions without a solid.
        unsigned int hashes[Kurvik::kNumModelHashes] = {};
        hashes[region * Kurvik::kMorphsPerRegion] = solid.NameHash;
        kurvik.Pose(hashes, Kurvik::kNumModelHashes, ride);
    }
    // The region solids are shared by every car: forget this test's.
    void TearDown() override
    {
        // An all-zero table replaces the hashes a test posed with, so the next test doesn't start
        // with this one's solids.
        unsigned int none[Kurvik::kNumModelHashes] = {};
        kurvik.Pose(none, Kurvik::kNumModelHashes, nullptr);
        RideTest::TearDown();
    }
    Kurvik kurvik;
};

}  // namespace

TEST_F(KurvikTest, SmallChangesLeaveTheSolidUnposed)
{
    MorphedSolid bumper("BUMPER");
    PoseWith(RegionFrontBumper, bumper, nullptr);
    EXPECT_EQ(bumper.Base()->Flags & eSolid::kMorphResolved, eSolid::kMorphResolved);
    // The ten targets are zones 0 to 9, so 9 is the last one in use. The skirt was given no solid
    // and reports 0.
    EXPECT_EQ(Kurvik::GetLastActiveZoneID(RegionFrontBumper), 9);
    EXPECT_EQ(Kurvik::GetLastActiveZoneID(RegionSkirt), 0);
    const int posed = bumper.PosedX();
    kurvik.mRegionList[RegionFrontBumper].SetSculptZoneAmount(1, 0.005f);
    // Posing without a hash table keeps the solids from the last full pose, so only the amounts
    // matter here. The change of 0.005 is too small to be applied: neither the weight nor the
    // vertex moves.
    kurvik.Pose(nullptr);
    EXPECT_EQ(bumper.PosedX(), posed);
    EXPECT_EQ(bumper.Weight(1), 0.0f);
    kurvik.mRegionList[RegionFrontBumper].SetSculptZoneAmount(1, 0.5f);
    kurvik.Pose(nullptr);
    // Zone 1's target sits at x = 2: half way is x = 1.
    EXPECT_EQ(bumper.PosedX(), 256);
    // Weight 0.5 of a target at x = 2 gives x = 1, which packs to 256, so one unit of length is
    // 256 packed steps.
    EXPECT_EQ(bumper.Weight(1), 0.5f);
    // The front damage region follows the bumper.
    EXPECT_EQ(kurvik.mRegionList[RegionDamageFront].GetSculptZoneAmount(1), 0.5f);
}

TEST_F(KurvikTest, RoofHeightDrivesItsFamily)
{
    // No solid is posed in this test: the amount is copied between the regions themselves, whether
    // or not they have a model.
    kurvik.mRegionList[RegionRoofHeight].SetSculptZoneAmount(2, 0.4f);
    kurvik.Pose(nullptr);
    // The loop needs the family's regions to stay consecutive in the enum, from the front window
    // to the doorline inclusive. A region inserted between them would be expected to follow the
    // roof height too.
    for (int r = RegionFrontWindow; r <= RegionDoorline; ++r)
        EXPECT_EQ(kurvik.mRegionList[r].GetSculptZoneAmount(2), 0.4f) << "region " << r;
    EXPECT_EQ(kurvik.mRegionList[RegionExhaust].GetSculptZoneAmount(2), 0.0f);
}

TEST_F(KurvikTest, ComplexTargetsDriveTwoOppositeMorphs)
{
    // The expected weight is twice the distance of the amount from the middle, 0.5. For the wheels
    // 0.25 gives (0.5 - 0.25) * 2 = 0.5 on the zone's own target, and 0.75 gives 0.5 on the next
    // one. The roof scoop works the other way round: 0.25 drives the next target.
    struct Case {
        int region, slot, zone;
        float amount, lower, upper;
    };
    const Case cases[] = {
        {RegionWheels, CARSLOTID_FRONT_WHEEL, 5, 0.25f, 0.5f, 0.0f},
        {RegionWheels, CARSLOTID_FRONT_WHEEL, 5, 0.75f, 0.0f, 0.5f},
        {RegionRoofScoops, CARSLOTID_ROOF_SCOOP, 3, 0.25f, 0.0f, 0.5f},
    };
    CarDataWriter::PartPack pack;
    pack.AddPart("X", {Attribute::Key(0x87557E1Eu, 1)});
    ChunkWriter w;
    pack.Write(w);
    LoadedCarChunks complex(w.GetBuffer());
    complex.Load();
    for (const Case& c : cases) {
        RideInfo ride(CarType(0), 0, 0, 0);
        // The part goes in the slot that belongs to the case's region, and the ride is handed to
        // Pose so that it can be looked up there.
        ride.mPartsTable[c.slot] = &CarPartPartsTable[0];
        MorphedSolid solid("COMPLEX");
        Kurvik k;
        k.mRegionList[c.region].SetSculptZoneAmount(c.zone, c.amount);
        unsigned int hashes[Kurvik::kNumModelHashes] = {};
        hashes[c.region * Kurvik::kMorphsPerRegion] = solid.NameHash;
        k.Pose(hashes, Kurvik::kNumModelHashes, &ride);
        const float lower = solid.Weight(c.zone), upper = solid.Weight(c.zone + 1);
        // The weights are read first, then the shared regions are cleared while the solid still
        // exists, as it is destroyed at the end of each turn of the loop.
        unsigned int none[Kurvik::kNumModelHashes] = {};
        k.Pose(none, Kurvik::kNumModelHashes, nullptr);
        EXPECT_EQ(lower, c.lower) << c.region << " at " << c.amount;
        EXPECT_EQ(upper, c.upper) << c.region << " at " << c.amount;
    }
}

TEST_F(KurvikTest, PoseNeedsEveryRegionsHashes)
{
    unsigned int hashes[Kurvik::kNumModelHashes] = {};
    // The count must match kNumModelHashes exactly. Matching the text of the condition makes sure
    // that this check failed and not some other one.
    EXPECT_NE(FailureOf([&] { kurvik.Pose(hashes, 251, nullptr); }).find("num_model_hashes == maxNumHashes"),
              std::string::npos);
}

TEST_F(KurvikTest, SaveAndLoadKeepEveryAmount)
{
    kurvik.mRegionList[RegionSpoilers].SetSculptZoneAmount(10, 0.9f);
    EXPECT_TRUE(kurvik.mRegionList[RegionSpoilers].mModified);
    Kurvik::KurvikStateRecord record;
    kurvik.Save(&record);
    // Loading into a second object proves that the amount came through the record.
    Kurvik other;
    other.Load(&record);
    EXPECT_EQ(other.mRegionList[RegionSpoilers].GetSculptZoneAmount(10), 0.9f);
}

TEST_F(KurvikTest, RenderHelperBindsEveryRegionMorphOnce)
{
    unsigned int hashes[Kurvik::kNumModelHashes] = {};
    // Each hash is 0x3000 plus its index, so a model bound to the wrong region or morph shows in
    // its NameHash.
    for (unsigned int i = 0; i < Kurvik::kNumModelHashes; ++i) hashes[i] = 0x3000u + i;
    kurvik.Pose(hashes, Kurvik::kNumModelHashes, nullptr);
    auto render = std::make_unique<KurvikRender>();
    CarRenderInfo* info = reinterpret_cast<CarRenderInfo*>(&hashes[0]);  // only remembered
    render->Init(info);
    EXPECT_TRUE(render->mInitialized);
    EXPECT_EQ(render->mRenderInfo, info);
    // Region 8 with 12 morphs each, morph 3: index 8 * 12 + 3 = 99, so the hash is 0x3063.
    EXPECT_EQ(render->mModels[RegionExhaust][3].NameHash, 0x3000u + 8 * 12 + 3);
    // A second Init changes nothing until DeInit: the null passed here doesn't replace the
    // remembered info.
    render->Init(nullptr);  // already made
    EXPECT_EQ(render->mRenderInfo, info);
    render->DeInit();
    EXPECT_FALSE(render->mInitialized);
    EXPECT_EQ(render->mRenderInfo, nullptr);
}
