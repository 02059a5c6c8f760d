// Frame controls: the background colour sent once per load, init actions run
// once per load (inner sprites first), labels, and the filter movie's class
// definitions on _level24.
#include <gtest/gtest.h>

#include "FytPlayerFixture.h"
#include "fyt/render/FytFilter.h"
#include "fyt/value/FytArray.h"

namespace {

// Builds small movies from source frames, loads them and compares what the player did with them:
// the colours and log text it recorded, the timeline it linked, the bitmaps it asked for. Show
// offers a movie by name, loads it on level 0, runs the linker and hands back the level's clip;
// Main then leads from that clip to the main character with its timeline and character table. Tick
// adds 33 ms, the length of one frame, to enter the next.
class FytFrameControlsTest : public FytPlayerTest {
protected:
    // The clip is fetched after LinkerUpdate, so it belongs to the new movie. Its first frame has
    // been entered by then, which is why tests read colours or the log straight after Show.
    FytCIH* Show(const std::string& name, const FytSourceMovie& movie)
    {
        Offer(name, movie);
        FytLoadAnimation(name.c_str(), "_level0");
        LinkerUpdate();
        return _FytGetAnimationAtLevel(0);
    }
    static FytSourceControl Colour(int32_t rgb)
    {
        FytSourceControl c;
        c.type = FytControlType_BackgroundColour;
        c.value = rgb;
        return c;
    }
    // The casts are unchecked: the level must hold an animation instance, not an empty clip.
    static FytCharacterAnimation* Main(FytCIH* level)
    {
        return static_cast<FytCharacterAnimationInst*>(level->GetCharacterInst())->mpFile->GetMainCharacter();
    }
};

TEST_F(FytFrameControlsTest, OneBackgroundColourPerLoad)
{
    // Two colours compete in the first frame and a third waits in the second. Just 0x112233 gets
    // through, so the first control met wins for the whole load.
    Show("a", Movie({FytSourceFrame{{Colour(0x112233), Colour(0x445566)}}, FytSourceFrame{{Colour(0x010101)}}}));
    Tick(33);
    EXPECT_EQ(colours, (std::vector<unsigned>{0x112233}));
    Show("b", Movie({FytSourceFrame{{Colour(0x778899)}}}));
    EXPECT_EQ(colours, (std::vector<unsigned>{0x112233, 0x778899}));
}

TEST_F(FytFrameControlsTest, InitActionsRunOncePerLoadInnerSpritesFirst)
{
    // Place takes the depth, then the character. Character 1 is the outer sprite, and its own
    // frame places character 2, the inner one. The second frame puts character 1 at another depth,
    // which must not run its action again.
    FytSourceFrame first{{InitAction(1, "GetUrl \"FSCommand:log\", \"outer\""),
                          InitAction(2, "GetUrl \"FSCommand:log\", \"inner\""), Place(1, 1)}};
    FytSourceMovie movie = Movie({first, FytSourceFrame{{Place(2, 1)}}, FytSourceFrame{}},
                                 {Sprite({FytSourceFrame{{Place(1, 2)}}}), Sprite({FytSourceFrame{}})});
    FytCIH* level = Show("m", movie);
    Tick(33);
    Tick(33);
    EXPECT_EQ(log, "outer inner ");  // the frame's own order, once although placed twice

    // Armed again, a placement runs the inner sprite's before the outer one's.
    log.clear();
    Main(level)->ResetInitIndicators();
    Main(level)->ExecuteInitActions(level, 1);
    // The repeated call adds nothing to the log, because the first one used up the reset.
    Main(level)->ExecuteInitActions(level, 1);
    EXPECT_EQ(log, "inner outer ");

    // A new load runs them again.
    log.clear();
    FytLoadAnimation("", "_level0");
    LinkerUpdate();
    FytLoadAnimation("m", "_level0");
    LinkerUpdate();
    EXPECT_EQ(log, "outer inner ");
}

TEST_F(FytFrameControlsTest, LabelsNameTheirFrame)
{
    FytSourceControl label;
    label.type = FytControlType_FrameLabel;
    label.label = "menu";
    FytCIH* level = Show("m", Movie({FytSourceFrame{}, FytSourceFrame{{label}}}));
    const FytMovie& timeline = Main(level)->movie;
    const QxStringC known("menu"), unknown("credits");
    // Frames count from 0, so the second frame gives 1. A name that is unknown or null gives -1,
    // as 0 is a real frame.
    EXPECT_EQ(timeline.labelToFrame(&known), 1);
    EXPECT_EQ(timeline.labelToFrame(&unknown), -1);
    EXPECT_EQ(timeline.labelToFrame(nullptr), -1);
}

TEST_F(FytFrameControlsTest, TheFilterMovieDefinesItsClassesOnLevel24Once)
{
    LinkerUpdate();
    FytCIH* filters = _FytGetAnimationAtLevel(24);
    ASSERT_TRUE(filters->IsAnimationInst());
    const FytFrame& frame = Main(filters)->movie.aFrames[0];
    int ran = 0;
    // A negative nSpriteID counts as an init action that has run. The type is tested first because
    // the cast is valid for that kind of control alone.
    for (int32_t i = 0; i < frame.nControls; ++i)
        if (frame.apControls[i]->eType == FytControlType_DoInitAction)
            ran += reinterpret_cast<FytControlDoInitAction*>(frame.apControls[i])->nSpriteID < 0;
    EXPECT_EQ(ran, 11);
    // The definitions hang their classes on _global.
    const char* const paths[][3] = {{"flash", "filters", "DropShadowFilter"}, {"fyt", "effects", "Specular"}};
    for (const auto& path : paths) {
        FytValue* v = gpGlobalGlobalObject;
        // The walk stops at a missing member, so the assertion below reports it instead of Member
        // being called on null.
        for (int k = 0; k < 3 && v; ++k) v = Member(v, path[k]);
        ASSERT_NE(v, nullptr) << path[2];
        EXPECT_TRUE(v->isScriptFunction()) << path[2];
    }
}

TEST_F(FytFrameControlsTest, ADropShadowPlacementGivesTheClipAShadowObject)
{
    LinkerUpdate();  // the filter movie defines its classes first
    FytSourceControl place = Place(1, 1, "s");
    place.type = FytControlType_PlaceObject3;
    FytSourceFilter shadow;
    shadow.id = FytFilterID_DropShadow;
    shadow.angle = 102944;  // a quarter turn in 16.16 radians
    place.filters = {shadow};
    Show("f", Movie({FytSourceFrame{{place}}}, {Sprite({FytSourceFrame{}})}));
    FytCIH* clip = Clip("s");
    ASSERT_NE(clip, nullptr);
    FytValue* filters = Member(clip, "filters");
    ASSERT_TRUE(filters && filters->isArray());
    ASSERT_EQ(filters->c_array()->GetLength(), 1);
    FytValue* object = filters->c_array()->get(0);
    ASSERT_TRUE(object && object->isObject());
    EXPECT_EQ(Member(object, "filterType")->toInteger(), 0);
    // 102944 / 65536 is 1.5708 radians, or 90 degrees to within rounding, hence the tolerance.
    EXPECT_NEAR(Member(object, "angle")->toFloat(), 90.0f, 0.01f);
}

TEST_F(FytFrameControlsTest, TheFirstDrawOfATexturedShapeLoadsEveryBitmapOfItsMovieOnce)
{
    FytSourceCharacter shape, plain, bitmap;
    shape.type = plain.type = FytCharacterType_Shape;
    shape.flags = 1;  // drawn with texture 1
    shape.bounds = plain.bounds = FytRect{0, 0, 10, 10};
    bitmap.type = FytCharacterType_Bitmap;
    FytCIH* level =
        Show("t", Movie({FytSourceFrame{{Place(1, 1), Place(2, 2)}}}, {shape, plain, bitmap, bitmap}));
    // Linking bound each bitmap to its index; drawing is what loads them.
    static std::vector<std::string> calls;
    calls.clear();
    // Without a capture the lambda converts to a plain function pointer. It can still reach calls,
    // which is static and is therefore emptied before use.
    const auto loadTexture = [](void*, int index) -> void* {
        calls.push_back("load " + std::to_string(index));
        return reinterpret_cast<void*>(static_cast<uintptr_t>(0x1000 + index));
    };
    const auto bindTexture = [](void*, int index, void* texture) {
        calls.push_back("bind " + std::to_string(index) + " " + std::to_string(reinterpret_cast<uintptr_t>(texture)));
    };
    gFytFuncs.pfnLoadTexture = loadTexture;
    gFytFuncs.pfnBindTexture = bindTexture;
    FytCharacterAnimation* main = Main(level);
    FytCharacter* textured = main->apCharacters[1];
    FytCharacter* untextured = main->apCharacters[2];
    untextured->LoadResourcesFromCharacter();
    EXPECT_TRUE(calls.empty()) << "a shape without a texture loads nothing";
    textured->LoadResourcesFromCharacter();
    // The bitmaps are characters 3 and 4. The fake texture is 0x1000 plus the index, so 4096 + 3
    // gives 4099; each load is followed by its bind.
    EXPECT_EQ(calls, (std::vector<std::string>{"load 3", "bind 3 4099", "load 4", "bind 4 4100"}));
    calls.clear();
    textured->LoadResourcesFromCharacter();
    EXPECT_TRUE(calls.empty()) << "later draws load nothing";
    // The function table is global, so the hooks come out before another movie is loaded, and
    // again when the test ends.
    gFytFuncs.pfnLoadTexture = nullptr;
    gFytFuncs.pfnBindTexture = nullptr;

    // A bitmap imported from another movie is loaded there and bound in both.
    FytSourceMovie lib = Movie({FytSourceFrame{}});
    lib.characters.resize(3);
    lib.characters[2].type = FytCharacterType_Bitmap;
    lib.exports = {{"bmp", 2}};
    FytSourceMovie ui = Movie({FytSourceFrame{{Place(1, 1)}}}, {shape});
    ui.characters.resize(4);
    ui.imports = {{"lib", "bmp", 3}};
    Offer("lib", lib);
    level = Show("ui", ui);
    calls.clear();
    gFytFuncs.pfnLoadTexture = loadTexture;
    gFytFuncs.pfnBindTexture = bindTexture;
    Main(level)->apCharacters[1]->LoadResourcesFromCharacter();
    // The bitmap is character 2 in lib and 3 in ui. One load under lib's index gives 4096 + 2 =
    // 4098, and that same texture is bound as 3 for ui and as 2 for lib.
    EXPECT_EQ(calls, (std::vector<std::string>{"load 2", "bind 3 4098", "bind 2 4098"}));
    gFytFuncs.pfnLoadTexture = nullptr;
    gFytFuncs.pfnBindTexture = nullptr;
}

}  // namespace
