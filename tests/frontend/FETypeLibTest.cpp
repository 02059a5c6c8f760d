// The object type library and the objects it creates.
#include <gtest/gtest.h>

#include <cstring>

#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FETypeLib.h"
#include "frontend/feng/FEngine.h"
#include "support/ThrowingAsserts.h"

namespace {
struct TypeLibFixture : ::testing::Test {
    // The library has no types to find until Startup has run. Each test gets its own library, so a
    // changed flag does not carry over.
    TypeLibFixture() { lib.Startup(); }
    FETypeLib lib;
};
}  // namespace

TEST_F(TypeLibFixture, DataSizesAndFieldsFollowTheTypeTable)
{
    struct Case { unsigned long type; unsigned long size; } cases[] = {
        {FE_Image, 84}, {FE_ColoredImage, 148}, {FE_AnimImage, 88}, {FE_MultiImage, 144}, {FE_SimpleImage, 68},
        {FE_String, 68}, {FE_Model, 68}, {FE_Movie, 68}, {FE_Effect, 68}, {FE_List, 68}, {FE_Group, 68},
        {FE_CodeList, 68}};
    for (const Case& c : cases) {
        // An ASSERT, because the next line reads through the pointer.
        ASSERT_NE(lib.FindType(c.type), nullptr) << c.type;
        EXPECT_EQ(lib.FindType(c.type)->GetTypeSize(), c.size) << lib.FindType(c.type)->name;
    }
    EXPECT_EQ(lib.FindType(FE_UserMin), nullptr) << "user types are not in the library";

    FETypeNode* multi = lib.FindType(FE_MultiImage);
    // The lookup ignores case: "position" finds the field whose stored name is "Position".
    FEFieldNode* position = multi->GetField("position");
    ASSERT_NE(position, nullptr);
    EXPECT_STREQ(position->name, "Position");
    EXPECT_EQ(position->Offset, 28ul);
    ASSERT_NE(multi->GetField("Mask 3: Lower Right"), nullptr);
    // 27 * 4 + 16 = 124. The 8 bytes from there reach 132, where the pivot field checked below
    // begins, within the type's 144 bytes.
    EXPECT_EQ(multi->GetField("Mask 3: Lower Right")->Offset, 27ul * 4 + 16);
    EXPECT_FALSE(multi->GetField("Mask 2: Upper Left")->showInUI);
    EXPECT_TRUE(multi->GetField("Mask: Upper Left")->showInUI);
    EXPECT_EQ(multi->GetField("Pivot Rot (Z)")->Offset, 132ul);
    EXPECT_EQ(lib.FindType(FE_ColoredImage)->GetField("Bottom Left")->Offset, 132ul);
    // PT_ParamTypeCount is one past the last real type, so it is the smallest value the assert
    // must reject.
    EXPECT_NE(FailureOf([&] { multi->AddField("Bad", PT_ParamTypeCount); }).find("Type < PT_ParamTypeCount"),
              std::string::npos);
}

TEST_F(TypeLibFixture, ANewObjectIsZeroUntilItsInitScriptRuns)
{
    FEngine engine;
    FEObject* obj = lib.CreateFEObject(lib.FindType(FE_Image), true);
    EXPECT_EQ(obj->Type, FE_Image);
    EXPECT_NE(dynamic_cast<FEImage*>(obj), nullptr);
    ASSERT_EQ(obj->DataSize, 84ul);
    // The defaults live in the base keys of the Init script's tracks. Nothing is written to the
    // object's data before an update applies them.
    for (unsigned long i = 0; i < obj->DataSize; ++i) ASSERT_EQ(obj->pData[i], 0) << "byte " << i;
    ASSERT_NE(obj->pCurrentScript, nullptr);
    EXPECT_EQ(obj->pCurrentScript->ID, 0x001744B3u);
    EXPECT_EQ(obj->pCurrentScript->TrackCount, 7ul);

    // Neither object is deleted in this test: obj hangs in the package's list and the package in
    // the engine's.
    FEPackage* package = new FEPackage;
    package->Objects.AddTail(obj);
    engine.PackList.AddPackage(package);
    package->bExecuting = true;
    package->Update(&engine, 0);
    // An update of zero time is enough to copy the base keys: opaque white, size 1, a rotation
    // with w of 1, lower right corner 1 and position 0.
    const FEImageData* data = reinterpret_cast<const FEImageData*>(obj->pData);
    EXPECT_EQ(static_cast<unsigned long>(data->Col), 0xFFFFFFFFul);
    EXPECT_EQ(data->Size.x, 1.0f);
    EXPECT_EQ(data->Rot.w, 1.0f);
    EXPECT_EQ(data->LowerRight.y, 1.0f);
    EXPECT_EQ(data->Pos.x, 0.0f);
    for (unsigned long i = 0; i < obj->pCurrentScript->TrackCount; ++i)
        EXPECT_TRUE(obj->pCurrentScript->pTracks[i].IsAtRest()) << "track " << i << " has only its base";
}

TEST_F(TypeLibFixture, HideScriptsAreTransparentBlack)
{
    // Must be set before the object is created, because the scripts are made during creation.
    lib.bAutoCreateHideScripts = true;
    FEObject* obj = lib.CreateFEObject(lib.FindType(FE_Group), true);
    // Looks for Hide only if Init exists, so the one null check below covers both scripts.
    FEScript* hide = obj->FindScript(0x001744B3u) != nullptr ? obj->FindScript(FEHashUpper("Hide")) : nullptr;
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(static_cast<unsigned long>(hide->FindTrack(FETrack_Color)->BaseKey.Get<FEColor>()), 0ul);
    EXPECT_EQ(obj->pCurrentScript->ID, 0x001744B3u) << "Init stays current";
    EXPECT_EQ(obj->Type, FE_Group);
    // This object was put in no package, so the test has to delete it.
    delete obj;
}
