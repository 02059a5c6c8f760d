// The HUD package sources' moving and looping scripts, as the engine plays
// them, and the sources they refuse.
#include <gtest/gtest.h>

#include <string>

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"
#include "frontend/feng/FEngine.h"
#include "frontend/fonts/FontMetrics.h"
#include "lib/HudPackageWriter.h"
#include "support/ScopedFEng.h"

namespace {

// Three forms of script: UP has two offset keys over 1200 ticks, AWAY a single offset and no
// length, PULSE three alpha keys in a loop. The offsets are relative to the group's place at (10,
// 20).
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
    // The source names the package HUD_Moves, but the engine knows it with the .fng ending.
    feng->PushNoControlPackage("HUD_Moves.fng", 102);
    FEPackage* pushed = feng->FindPackage("HUD_Moves.fng");
    ASSERT_NE(pushed, nullptr);
    FEObject* mover = FE::Object::FindObject("HUD_Moves.fng", FEHashUpper("MOVER"));
    ASSERT_NE(mover, nullptr);
    // Advances by `ticks` from wherever the script stands, not to an absolute time: two calls with
    // 600 reach 1200.
    const auto at = [&](long ticks) {
        pushed->Update(feng->mFEng, ticks);
        return mover->GetObjData()->Pos;
    };

    FE::Object::SetScript(mover, FEHashUpper("UP"), true);
    // Half of the 1200 ticks gives half of the offset: 20 - 15 = 5.
    EXPECT_FLOAT_EQ(at(600).y, 5.0f) << "half way up";
    // The second 600 ticks complete the script: 20 - 30 = -10.
    EXPECT_FLOAT_EQ(at(600).y, -10.0f);
    EXPECT_FLOAT_EQ(mover->GetObjData()->Pos.x, 10.0f);
    FE::Object::SetScript(mover, FEHashUpper("AWAY"), true);
    // UP left the object at y = -10, yet AWAY counts from the place in the source: 20 + 5 = 25,
    // not -5. One tick is enough because the script has a single key.
    const FEVector3 away = at(1);
    EXPECT_FLOAT_EQ(away.x, 15.0f);
    EXPECT_FLOAT_EQ(away.y, 25.0f);

    FE::Object::SetScript(mover, FEHashUpper("PULSE"), true);
    // 900 ticks run past the length of 600, so a script without the loop would have ended by now.
    at(900);
    EXPECT_TRUE(FE::Object::IsScriptSet(mover, FEHashUpper("PULSE")));
    EXPECT_TRUE(FE::Object::IsScriptRunning(mover, FEHashUpper("PULSE"))) << "past its length, still playing";
}

// A script that moves and fades an object in: the engine animates the colour
// of an invisible object only from the script's first track, so the fade
// must come first for the object to appear, and then move.
TEST(HudPackageSource, AScriptThatMovesAndFadesInAnInvisibleObjectShowsItWhereItMoved)
{
    // INTRO lists its offset before its alpha on purpose: the writer has to put the fade first
    // whatever the order in the source. Both offset keys are the same, so the row jumps to its new
    // place and only the fade takes time.
    constexpr const char* kFadeIn = R"({"package": "HUD_Fade", "objects": [
      {"group": "ROW", "at": [0, 10],
       "scripts": [{"name": "Init", "alpha": 0}, {"name": "INTRO", "length": 600, "offset": [[0, 56], [0, 56]], "alpha": [0, 255]}],
       "children": [{"string": "ROW_TEXT", "text": "2"}]}
    ]})";
    fng::Package package;
    std::string error;
    ASSERT_TRUE(HudPackageWriter::ParseHudPackage(kFadeIn, package, error)) << error;
    ScopedFEng feng;
    ScopedFEng::AddPackage(fng::WritePackage(package));
    feng->PushNoControlPackage("HUD_Fade.fng", 102);
    FEPackage* pushed = feng->FindPackage("HUD_Fade.fng");
    ASSERT_NE(pushed, nullptr);
    FEObject* row = FE::Object::FindObject("HUD_Fade.fng", FEHashUpper("ROW"));
    ASSERT_NE(row, nullptr);
    // One tick lets the Init script take effect. Without a row that starts at alpha 0 the test
    // would prove nothing, hence the ASSERT.
    pushed->Update(feng->mFEng, 1);
    ASSERT_EQ(row->GetObjData()->Col.a, 0) << "hidden before its intro";

    FE::Object::SetScript(row, FEHashUpper("INTRO"), true);
    pushed->Update(feng->mFEng, 300);
    // 300 of 600 ticks is half of 255, about 127; the bounds of 100 and 155 leave room for how the
    // engine interpolates.
    EXPECT_GT(row->GetObjData()->Col.a, 100) << "half faded in";
    EXPECT_LT(row->GetObjData()->Col.a, 155);
    pushed->Update(feng->mFEng, 300);
    EXPECT_EQ(row->GetObjData()->Col.a, 255);
    // The place plus the offset: 10 + 56 = 66.
    EXPECT_FLOAT_EQ(row->GetObjData()->Pos.y, 66.0f);
}

// A string centred on its place and wrapped at a width reaches the engine
// with those format bits and its width; a plain one begins at its place, unwrapped.
TEST(HudPackageSource, AStringCanBeCentredAndWrappedAtAWidth)
{
    constexpr const char* kStrings = R"({"package": "HUD_Texts", "objects": [
      {"string": "BOXED", "text": "a long message", "centred": true, "width": 120},
      {"string": "PLAIN", "text": "plain"}
    ]})";
    fng::Package package;
    std::string error;
    ASSERT_TRUE(HudPackageWriter::ParseHudPackage(kStrings, package, error)) << error;
    ScopedFEng feng;
    ScopedFEng::AddPackage(fng::WritePackage(package));
    feng->PushNoControlPackage("HUD_Texts.fng", 102);
    const FEString* boxed = FE::String::FindString("HUD_Texts.fng", FEHashUpper("BOXED"));
    const FEString* plain = FE::String::FindString("HUD_Texts.fng", FEHashUpper("PLAIN"));
    ASSERT_NE(boxed, nullptr);
    ASSERT_NE(plain, nullptr);
    // Equality, not a bit test, so a stray format bit fails too. The cast gives both sides the
    // same unsigned type.
    EXPECT_EQ(boxed->Format, static_cast<unsigned long>(kFormatCentreX | kFormatWordWrap));
    EXPECT_EQ(boxed->MaxWidth, 120u);
    EXPECT_EQ(plain->Format, 0u);
    EXPECT_EQ(plain->MaxWidth, 0u);
}

// Three ways to go wrong: three numbers in place of two, a second key with one number, and a word
// where a number belongs.
TEST(HudPackageSource, AnOffsetThatIsNoPairIsRefused)
{
    for (const char* offset : {"[1, 2, 3]", "[[0, 0], [1]]", "[\"up\", 1]"}) {
        // The pieces join into well-formed JSON, so the refusal has to come from the offset and
        // not from broken syntax.
        const std::string source = std::string(R"({"package": "P", "objects": [{"group": "G", "scripts": [{"name": "S", "offset": )") +
                                   offset + "}]}]}";
        // Both are fresh for each case, so a message left by one cannot pass for the next one's.
        fng::Package package;
        std::string error;
        EXPECT_FALSE(HudPackageWriter::ParseHudPackage(source, package, error)) << offset;
        EXPECT_NE(error, "") << offset;
    }
}

}  // namespace
