// The HUD package sources' moving and looping scripts, as the engine plays
// them, and the sources they refuse.
#include <gtest/gtest.h>

#include <string>

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEngine.h"
#include "lib/HudPackageWriter.h"
#include "support/ScopedFEng.h"

namespace {

constexpr const char* kSource = R"({"package": "HUD_Moves", "objects": [
  {"group": "MOVER", "at": [10, 20],
   "scripts": [{"name": "UP", "length": 1200, "offset": [[0, 0], [0, -30]]},
               {"name": "AWAY", "offset": [5, 5]},
               {"name": "PULSE", "length": 600, "alpha": [255, 0, 255], "loop": true}]}
]})";

TEST(HudPackageSource, ScriptsMoveFromTheObjectsPlaceAndLoopWhenAsked)
{
    fng::Package package;
    std::string error;
    ASSERT_TRUE(HudPackageWriter::ParseHudPackage(kSource, package, error)) << error;
    ScopedFEng feng;
    ScopedFEng::AddPackage(fng::WritePackage(package));
    feng->PushNoControlPackage("HUD_Moves.fng", 102);
    FEPackage* pushed = feng->FindPackage("HUD_Moves.fng");
    ASSERT_NE(pushed, nullptr);
    FEObject* mover = FE::Object::FindObject("HUD_Moves.fng", FEHashUpper("MOVER"));
    ASSERT_NE(mover, nullptr);
    const auto at = [&](long ticks) {
        pushed->Update(feng->mFEng, ticks);
        return mover->GetObjData()->Pos;
    };

    FE::Object::SetScript(mover, FEHashUpper("UP"), true);
    EXPECT_FLOAT_EQ(at(600).y, 5.0f) << "half way up";
    EXPECT_FLOAT_EQ(at(600).y, -10.0f);
    EXPECT_FLOAT_EQ(mover->GetObjData()->Pos.x, 10.0f);
    FE::Object::SetScript(mover, FEHashUpper("AWAY"), true);
    const FEVector3 away = at(1);
    EXPECT_FLOAT_EQ(away.x, 15.0f);
    EXPECT_FLOAT_EQ(away.y, 25.0f);

    FE::Object::SetScript(mover, FEHashUpper("PULSE"), true);
    at(900);
    EXPECT_TRUE(FE::Object::IsScriptSet(mover, FEHashUpper("PULSE")));
    EXPECT_TRUE(FE::Object::IsScriptRunning(mover, FEHashUpper("PULSE"))) << "past its length, still playing";
}

TEST(HudPackageSource, AnOffsetThatIsNoPairIsRefused)
{
    for (const char* offset : {"[1, 2, 3]", "[[0, 0], [1]]", "[\"up\", 1]"}) {
        const std::string source = std::string(R"({"package": "P", "objects": [{"group": "G", "scripts": [{"name": "S", "offset": )") +
                                   offset + "}]}]}";
        fng::Package package;
        std::string error;
        EXPECT_FALSE(HudPackageWriter::ParseHudPackage(source, package, error)) << offset;
        EXPECT_NE(error, "") << offset;
    }
}

}  // namespace
