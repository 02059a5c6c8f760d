// Tests of models: following their solid by name, the replacement-table
// registry, and swapping replacement textures around a draw.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TexturePackTestSupport.h"
#include "core/hash/bStringHash.h"
#include "host/os/OSReport.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "support/LoadedSolids.h"
#include "support/ThrowingAsserts.h"

namespace {

unsigned int ModelHash(const char* name) { return bStringHash(name); }

// Looks for this very object by address, since several models may share a name. The walk ends at
// the list's own end marker, not at null.
bool Unattached(const eModel& model)
{
    for (eModel* m = UnattachedModelList.GetHead(); m != UnattachedModelList.EndOfList(); m = m->GetNext())
        if (m == &model) return true;
    return false;
}

TEST(Model, FollowsItsSolidAsListsComeAndGo)
{
    eModel model(ModelHash("STATUE"), false);
    EXPECT_EQ(model.Solid, nullptr);
    EXPECT_TRUE(Unattached(model));
    bVector3 min, max;
    // Without a solid there is no box: the call returns false, and the two vectors are not to be
    // read.
    EXPECT_FALSE(model.GetBoundingBox(&min, &max));

    // Loading the list is enough to attach the waiting model; nothing is called on the model
    // itself. The lists are held by pointer so that the test can choose when each one is unloaded.
    auto first = std::make_unique<LoadedSolidList>(OneSolidList(MakeBoxSolid("STATUE", 1, 1, 1, "")));
    eSolid* one = eFindSolid(ModelHash("STATUE"));
    EXPECT_EQ(model.Solid, one);
    EXPECT_FALSE(Unattached(model));
    ASSERT_TRUE(model.GetBoundingBox(&min, &max));
    EXPECT_EQ(max.x, 1.0f);
    EXPECT_STREQ(model.GetName(), "STATUE");

    auto second = std::make_unique<LoadedSolidList>(OneSolidList(MakeBoxSolid("STATUE", 2, 2, 2, "")));
    EXPECT_EQ(model.Solid, one);  // an attached model stays where it is
    // Unloading the solid in use makes the model look for another of the same name. It finds the
    // second box, whose maximum is 2 where the first had 1.
    first.reset();
    ASSERT_NE(model.Solid, nullptr);
    EXPECT_NE(model.Solid, one);
    EXPECT_EQ(model.Solid->AABBMax[0], 2.0f);
    // With no solid of that name left, the model goes back to the unattached list and would follow
    // the next one loaded.
    second.reset();
    EXPECT_EQ(model.Solid, nullptr);
    EXPECT_TRUE(Unattached(model));
}

TEST(Model, ReplacementTablesRegisterOnceAndCountTheirModels)
{
    eReplacementTextureTable a[2], b[1];
    eModel one(ModelHash("ANY_ONE"), false), two(ModelHash("ANY_TWO"), false);
    // Other models may already hold slots, so the test counts from here and not from 0.
    const int before = NumReplacementTextureTableFixups;
    one.AttachReplacementTextureTable(a, 2, 0);
    // The same model attaching the same table again changes nothing. After three calls there is
    // one slot with a count of 2, one for each model.
    one.AttachReplacementTextureTable(a, 2, 0);
    two.AttachReplacementTextureTable(a, 2, 0);
    EXPECT_EQ(NumReplacementTextureTableFixups, before + 1);
    ReplacementTextureTableFixup* slot = nullptr;
    for (ReplacementTextureTableFixup& s : ReplacementTextureTableFixups)
        if (s.pReplacementTextureTable == a) slot = &s;
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->RefCount, 2);
    // Attaching another table first gives up the old one, so the count falls from 2 to 1 and the
    // slot stays in use.
    two.AttachReplacementTextureTable(b, 1, 0);
    EXPECT_EQ(slot->RefCount, 1);
    EXPECT_EQ(slot->pReplacementTextureTable, a);
    one.UnInit();
    // The last model's release empties the slot. The slot itself belongs to a global array, so it
    // can still be read.
    EXPECT_EQ(slot->pReplacementTextureTable, nullptr);
}

TEST(Model, TheRegistryRefusesTheHundredAndEightyThirdTable)
{
    // One table more than the registry holds. Slots already taken are subtracted below, so the
    // registry is exactly full when the last table is tried.
    std::vector<eReplacementTextureTable> tables(MAX_REPLACEMENT_TEXTURE_TABLE_FIXUPS + 1);
    const int free_slots = MAX_REPLACEMENT_TEXTURE_TABLE_FIXUPS - NumReplacementTextureTableFixups;
    for (int i = 0; i < free_slots; ++i) AddReplacementTextureTableFixup(&tables[i], 1);
    EXPECT_NE(FailureOf([&] { AddReplacementTextureTableFixup(&tables.back(), 1); })
                  .find("Overflowed ReplacementTextureTableFixups[]"),
              std::string::npos);
    // Frees the slots for later tests, and before the vector with the tables is destroyed.
    for (int i = 0; i < free_slots; ++i) RemoveReplacementTextureTableFixup(&tables[i]);
}

// Members are built in the order they stand: the textures are loaded before the solid that names
// one, and the solid before its model. They are torn down the other way round.
class ModelReplacements : public ::testing::Test {
protected:
    TextureLookupScope mScope;
    LoadedChunkStream mPack{PackStream(
        "PAINTS", {SmallTexture("BODY"), SmallTexture("RED"), SmallTexture("BLUE"), SmallTexture("RED_AMASK")})};
    LoadedSolidList mSolid{OneSolidList(MakeBoxSolid("CAR_BODY", 1, 1, 1, "BODY"))};
    eModel mModel{ModelHash("CAR_BODY"), false};
    TextureInfo** mList[64] = {};
    // Returns the solid's own texture slot and not a copy of it, so each call shows what a draw
    // would use at that moment.
    TextureInfo*& Shown() { return mModel.Solid->pTextureTable[0].pTextureInfo; }
};

TEST_F(ModelReplacements, SwapForADrawAndBackAndSkipDisabledRows)
{
    TextureInfo* body = Shown();
    ASSERT_STREQ(body->DebugName, "BODY");
    // Without a table only the terminator is written.
    mList[0] = reinterpret_cast<TextureInfo**>(1);
    mModel.ApplyReplacementTextureTable(mList, 1);
    EXPECT_EQ(mList[0], nullptr);
    EXPECT_EQ(mList[1], reinterpret_cast<TextureInfo**>(0xBAADF00D));
    mModel.RestoreReplacementTextureTable(mList);
    EXPECT_EQ(Shown(), body);

    eReplacementTextureTable rows[2];
    rows[0].hOldNameHash = ModelHash("BODY");  // disabled: no new name
    rows[1].hOldNameHash = ModelHash("BODY");
    rows[1].SetNewNameHash(ModelHash("RED"));
    mModel.AttachReplacementTextureTable(rows, 2, 0);
    // Applying exchanges pointers: the solid's slot gets RED and the row keeps BODY. Restoring
    // exchanges them back, so the row and the list must stay unchanged between the two calls.
    mModel.ApplyReplacementTextureTable(mList, 1);
    EXPECT_STREQ(Shown()->DebugName, "RED");
    EXPECT_EQ(rows[1].pTextureInfo, body);
    // One replacement fills two entries of the list, so the terminator stands at index 2.
    EXPECT_EQ(mList[2], nullptr);
    mModel.RestoreReplacementTextureTable(mList);
    EXPECT_EQ(Shown(), body);
    EXPECT_STREQ(rows[1].pTextureInfo->DebugName, "RED");
    // A departing replacement is forgotten until the next update.
    eFixupReplacementTexturesAfterUnloading(rows[1].pTextureInfo);
    // The row is set to a special value instead of keeping a pointer to a texture that is going
    // away. Update then looks the name up again.
    EXPECT_EQ(rows[1].pTextureInfo, eReplacementTextureTable::Unresolved());
    rows[1].Update();
    EXPECT_STREQ(rows[1].pTextureInfo->DebugName, "RED");
    // The model belongs to the fixture and outlives the local rows, so it has to let go of them
    // here.
    mModel.AttachReplacementTextureTable(nullptr, 0, 0);
}

TEST_F(ModelReplacements, AlphaMasksFollowTheReplacedTextureOfEachPolyGroup)
{
    EXPECT_EQ(mModel.GetAMaskTextureInfo(0), nullptr);
    mModel.PrecomputeAMask();
    EXPECT_EQ(mModel.GetAMaskTextureInfo(0), nullptr);  // no "BODY_AMASK"
    eReplacementTextureTable row;
    row.hOldNameHash = ModelHash("BODY");
    row.SetNewNameHash(ModelHash("RED"));
    mModel.AttachReplacementTextureTable(&row, 1, 0);
    // Masks are worked out only when asked for, so a new table needs a new call. The group's BODY
    // is replaced by RED, and its mask is then sought as RED_AMASK.
    mModel.PrecomputeAMask();
    ASSERT_NE(mModel.GetAMaskTextureInfo(0), nullptr);
    EXPECT_STREQ(mModel.GetAMaskTextureInfo(0)->DebugName, "RED_AMASK");
    // The solid has one polygon group; an index past the last gives null.
    EXPECT_EQ(mModel.GetAMaskTextureInfo(1), nullptr);
    EXPECT_STREQ(Shown()->DebugName, "BODY");  // restored after
    mModel.AttachReplacementTextureTable(nullptr, 0, 0);
}

TEST(ModelReplacementLimit, StopsAtThirtyOneReplacementsWithAReport)
{
    TextureLookupScope scope;
    SolidSource solid = MakeBoxSolid("MANY_TEXTURES", 1, 1, 1, "T");
    // Forty texture slots with one name, so the single row below matches each of them and would
    // need forty replacements.
    for (int i = 1; i < 40; ++i) solid.Textures.push_back("T");
    LoadedSolidList list(OneSolidList(solid));
    eModel model(ModelHash("MANY_TEXTURES"), false);
    eReplacementTextureTable row;
    row.hOldNameHash = ModelHash("T");
    row.SetNewNameHash(ModelHash("U"));
    model.AttachReplacementTextureTable(&row, 1, 0);
    static std::string reports;
    reports.clear();
    OSHostReportHook saved = OSHostSetReportHook([](const char* t) { reports += t; });
    TextureInfo** replaced[64];
    model.ApplyReplacementTextureTable(replaced, 1);
    OSHostSetReportHook(saved);
    // At two entries each, 31 replacements fill 0 to 61. The terminator at 62 and the marker at 63
    // then use up the 64 entries, so one more replacement would run past the end.
    EXPECT_EQ(replaced[62], nullptr);
    EXPECT_EQ(replaced[63], reinterpret_cast<TextureInfo**>(0xBAADF00D));
    EXPECT_NE(reports.find("more than 31 texture replacements"), std::string::npos);
    // Restores while the row is still attached, as the row holds the textures that were exchanged.
    model.RestoreReplacementTextureTable(replaced);
    model.AttachReplacementTextureTable(nullptr, 0, 0);
}

}  // namespace
