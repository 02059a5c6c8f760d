// Tests of morphing solids between shapes and of smoothing normals across solids.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "render/eSolid.h"
#include "render/eSolidMorph.h"
#include "support/LoadedSolids.h"

namespace {

unsigned int MorphHash(const std::string& name) { return bStringHash(name.c_str()); }

// A base of two morphed vertices at x = 2 and x = -2 with one target that
// moves them to x = 4 and x = 0, and turns their normals.
class SolidMorph : public ::testing::Test {
protected:
    void SetUp() override
    {
        SolidListWriter list;
        SolidSource base = MakeMorphStripSolid("BASE", {2, 0, 0, -2, 0, 0});
        // All eleven slots start with a name that is not loaded, and then slots 0 and 1 are
        // filled. The tests expect the morph to resolve, so the nine missing targets do not
        // prevent it.
        base.MorphTargets.assign(11, MorphHash("MISSING"));
        base.MorphTargets[0] = MorphHash("BASE");
        base.MorphTargets[1] = MorphHash("TARGET");
        ePositionMarker marker = {};
        marker.NameHash = MorphHash("EXHAUST");
        marker.Matrix = SolidSource::Identity();
        base.Markers.push_back(marker);
        ePositionMarker shape0 = marker, shape1 = marker;
        // The hash of EXHAUST seeds the hash of the suffix, which ties both shape markers to the
        // marker they pose.
        shape0.NameHash = bStringHash("_T0", MorphHash("EXHAUST"));
        shape0.Matrix.v3 = bVector4(1, 0, 0, 1);
        shape1.NameHash = bStringHash("_T1", MorphHash("EXHAUST"));
        shape1.Matrix.v3 = bVector4(3, 0, 0, 1);
        // The _T0 marker is stored in the base and the _T1 marker in the target, so posing needs
        // markers from both solids. Their x positions are 1 and 3.
        base.Markers.push_back(shape0);
        SolidSource target = MakeMorphStripSolid("TARGET", {4, 0, 0, 0, 0, 0});
        // The target's normals point along x, while the base has 0 there, so the blended normal x
        // shows how much of the target was taken.
        for (eMorphVertexGC& v : target.Plat.MorphVertices) v.normal[0] = 64, v.normal[2] = 0;
        target.Markers.push_back(shape1);
        list.Solids = {base, target};
        mList = std::make_unique<LoadedSolidList>(list);
        mBase = eFindSolid(MorphHash("BASE"));
        ASSERT_NE(mBase, nullptr);
        // Called after the whole list is loaded, because the targets are looked up among loaded
        // solids.
        mBase->InitMorph();
    }
    // Sets the weight of slot 1, the TARGET solid, and then poses the vertices and the markers.
    // These are separate calls, and both read the weight.
    void Pose(float weight)
    {
        mBase->mMorphTargetList[1].mBlendAmnt = weight;
        mBase->PoseMorph();
        mBase->PosePositionMarkers();
    }
    int DrawnX(int vertex) const
    {
        const eSolidPlatInfo* p = mBase->PlatInfo;
        // Reads the positions that are drawn, three 16-bit values to a vertex, so vertex 1 has its
        // x at index 3.
        return reinterpret_cast<const s16*>(p->StripDataStart + p->DataOffset0)[3 * vertex];
    }
    std::unique_ptr<LoadedSolidList> mList;
    eSolid* mBase = nullptr;
};

TEST_F(SolidMorph, WeightsBlendPositionsNormalsAndMarkers)
{
    ASSERT_EQ(mBase->Flags & eSolid::SOLID_MORPH_RESOLVED, eSolid::SOLID_MORPH_RESOLVED);
    // Packed positions come to about 256.5 a unit: x = 2 is 513 and x = 4 is 1026. At weight 0.5
    // vertex 0 is 513 + 0.5 * 513 = 769.5 and vertex 1 is -256.5, hence the tolerance of 1. The
    // marker is at 1 + 0.5 * (3 - 1) = 2.
    struct Case {
        float weight;
        int x0, x1;      // packed blended positions
        int normalX;     // packed blended normal x of vertex 0
        float markerX;   // the marker's position
    } cases[] = {
        {0.0f, 513, -513, 0, 1.0f},
        {1.0f, 1026, 0, 64, 3.0f},
        {0.5f, 769, -257, 32, 2.0f},
    };
    // The weight goes to 1 and then back to 0.5, so a pose built on the previous blend instead of
    // the original shapes would miss the last row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        Pose(c.weight);
        const eMorphVertexGC* blended = mBase->PlatInfo->BlendedMorphVertex;
        EXPECT_NEAR(blended[0].position[0], c.x0, 1);
        EXPECT_NEAR(blended[1].position[0], c.x1, 1);
        EXPECT_NEAR(blended[0].normal[0], c.normalX, 1);
        // The drawn geometry takes the blend.
        EXPECT_EQ(DrawnX(0), blended[0].position[0]);
        EXPECT_EQ(DrawnX(1), blended[1].position[0]);
        EXPECT_FLOAT_EQ(mBase->PositionMarkerTable[0].Matrix.v3.x, c.markerX);
    }
}

TEST(SolidMorphUnresolved, MissingShapesLeaveTheSolidUntouched)
{
    SolidSource lone = MakeMorphStripSolid("LONE", {2, 0, 0});
    lone.MorphTargets.assign(11, MorphHash("NOBODY"));
    ePositionMarker marker = {};
    marker.NameHash = 7;
    marker.Matrix = SolidSource::Identity();
    lone.Markers.push_back(marker);
    LoadedSolidList list(OneSolidList(lone));
    eSolid* s = eFindSolid(MorphHash("LONE"));
    ASSERT_NE(s, nullptr);
    s->InitMorph();
    EXPECT_EQ(s->Flags & eSolid::SOLID_MORPH_RESOLVED, 0);
    // 99 is a value that no blend of this solid gives. The full weight set next would overwrite it
    // if PoseMorph ran on an unresolved solid.
    s->PlatInfo->BlendedMorphVertex[0].position[0] = 99;
    s->mMorphTargetList[1].mBlendAmnt = 1.0f;
    s->PoseMorph();
    s->PosePositionMarkers();
    EXPECT_EQ(s->PlatInfo->BlendedMorphVertex[0].position[0], 99);
    // The marker keeps its identity matrix, whose x translation is 0.
    EXPECT_EQ(s->PositionMarkerTable[0].Matrix.v3.x, 0.0f);
}

// Smoothing records: a plat vertex of `hash` smoothing over `groups`.
SolidSource SmoothedSolid(const std::string& name, std::vector<eSmoothVertex> records, unsigned int hash,
                          unsigned int groups)
{
    SolidSource s = MakeBoxSolid(name, 1, 1, 1, "");
    s.WithNormalSmoother = true;
    s.SmoothVertices = std::move(records);
    s.SmoothVerticesPlat = {{hash, groups, 0}};
    return s;
}

TEST(SmoothNormals, EqualHashesAcrossSolidsSmoothTogetherWithinTheirGroups)
{
    SolidListWriter list;
    // A record holds a hash, a group number and a normal. Queries give groups as a bit mask: group
    // 0 is 0x1 and group 3 is 0x8.
    list.Solids = {SmoothedSolid("LEFT", {{5, 0, 127, 0, 0}, {7, 0, 127, 0, 0}}, 7, 0x1),
                   SmoothedSolid("RIGHT", {{7, 0, 0, 127, 0}, {7, 3, 0, 0, 127}}, 7, 0x8),
                   MakeBoxSolid("PLAIN", 1, 1, 1, "")};
    LoadedSolidList loaded(list);
    eSolid* table[3] = {eFindSolid(MorphHash("LEFT")), eFindSolid(MorphHash("RIGHT")), eFindSolid(MorphHash("PLAIN"))};
    EXPECT_EQ(eSmoothNormals(table, 3), 1);
    // eSmoothNormals clears the entries it cannot use in the caller's own table, so table[2] must
    // not be followed afterwards.
    EXPECT_EQ(table[2], nullptr);  // no normal smoother
    // A null table is an error and returns 0, while a count of zero simply leaves nothing to do
    // and returns 1.
    EXPECT_EQ(eSmoothNormals(static_cast<eSolid**>(nullptr), 1), 0);
    EXPECT_EQ(eSmoothNormals(table, 0), 1);

    // The merged table, smallest hash first, the earlier solid first on a tie.
    eSmoothVertex* merged[4] = {&table[0]->NormalSmoother->SmoothVertexTable[0],
                                &table[0]->NormalSmoother->SmoothVertexTable[1],
                                &table[1]->NormalSmoother->SmoothVertexTable[0],
                                &table[1]->NormalSmoother->SmoothVertexTable[1]};
    // For hash 7 and mask 0x1 the normals (127, 0, 0) and (0, 127, 0) add up and are scaled to
    // length 1, giving 0.7071 in x and y. Mask 0x4 matches no group, so the first record with the
    // hash supplies its normal, (1, 0, 0).
    struct Case {
        unsigned int hash, groups;
        float x, y, z;
    } cases[] = {
        {7, 0x1, 0.70710677f, 0.70710677f, 0.0f},  // both solids' group 0
        {7, 0x8, 0.0f, 0.0f, 1.0f},                // only group 3
        {7, 0x4, 1.0f, 0.0f, 0.0f},                // no record in its groups
        {5, 0x1, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hash << " " << c.groups);
        bVector3 n;
        ASSERT_TRUE(eSmoothedNormal({c.hash, c.groups, 0}, merged, 4, &n));
        EXPECT_NEAR(n.x, c.x, 1e-6f);
        EXPECT_NEAR(n.y, c.y, 1e-6f);
        EXPECT_NEAR(n.z, c.z, 1e-6f);
    }
    bVector3 n;
    // 6 lies between the hashes 5 and 7 in the sorted table, so the search must report a miss and
    // not settle for a neighbour.
    EXPECT_FALSE(eSmoothedNormal({6, 1, 0}, merged, 4, &n));
}

TEST(SmoothNormals, KeepsTheFirstTwoHundredFiftySixSolidsFound)
{
    SolidListWriter list;
    std::vector<unsigned int> names;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "PIECE" + std::to_string(i);
        list.Solids.push_back(MakeBoxSolid(name, 1, 1, 1, ""));
        names.push_back(MorphHash(name));
    }
    // An unknown name comes first to show that it takes no place in the result. If it did,
    // found[0] would not be PIECE0 and the last entry would be PIECE254.
    names.insert(names.begin(), MorphHash("NOT_LOADED"));
    LoadedSolidList loaded(list);
    eSolid* found[MAX_SMOOTHED_SOLIDS];
    // 301 names go in and 300 solids exist, but the output array has MAX_SMOOTHED_SOLIDS entries.
    // The search must stop at 256 or it would write past the array's end.
    EXPECT_EQ(eFindSolidsToSmooth(names.data(), static_cast<unsigned int>(names.size()), found), 256);
    EXPECT_STREQ(found[0]->Name, "PIECE0");
    EXPECT_STREQ(found[255]->Name, "PIECE255");
    // The version that takes names must cope with the same oversized list, and still succeeds when
    // the solids are plain boxes with no normal smoother.
    EXPECT_EQ(eSmoothNormals(names.data(), static_cast<unsigned int>(names.size())), 1);
}

}  // namespace
