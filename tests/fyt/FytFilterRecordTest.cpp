// Filter records in a written movie: their relocation with the image and
// the check that refuses damaged ones.
#include "fyt/FytMovieFixture.h"
#include "fyt/FytTestRuntime.h"
#include "fyt/render/FytFilter.h"

namespace {

// Fixture that writes a one-frame movie with two filters on one clip. The tests relocate the
// image, undo that, or damage it before the check.
class FytFilterRecordTest : public FytRuntimeTest {
protected:
    // A root frame placing one clip with a drop shadow and a gradient glow.
    static FytMoviePair MakePair()
    {
        FytSourceControl place;
        place.type = FytControlType_PlaceObject3;
        place.depth = 1;
        place.floatCxform = FytFloatArrayCXForm{{1.0f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0}};
        FytSourceFilter shadow;
        shadow.id = FytFilterID_DropShadow;
        shadow.argb = 0xFF000000u;
        shadow.angle = 0x0001921Fu;
        FytSourceFilter glow;
        glow.id = FytFilterID_GradientGlow;
        glow.colors = {0xFF112233u, 0x80445566u, 0x00778899u};
        // One ratio for each of the three colours; the record stores a single count for both
        // tables.
        glow.ratios = {0, 128, 255};
        place.filters = {shadow, glow};
        FytSourceMovie movie;
        movie.characters.resize(1);
        movie.frames = FytOneFrame({place});
        return FytWriteTestMovie(movie);
    }
    // Reads the first control of the first frame through real pointers, so the image must have
    // been relocated before the call.
    static FytControlPlaceObject3* Place(FytCharacterAnimation* main)
    {
        return reinterpret_cast<FytControlPlaceObject3*>(main->movie.aFrames[0].apControls[0]);
    }
};

TEST_F(FytFilterRecordTest, GradientOffsetsRelocateWithTheImageAndBack)
{
    FytMoviePair pair = MakePair();
    // Copied before relocation, which rewrites the offsets inside the image as pointers.
    const std::vector<uint8_t> stored = pair.ImageBytes();
    const FytMovieCheck check = pair.Check();
    ASSERT_TRUE(check.ok) << check.message;
    FytCharacterAnimation* main = pair.Relocate(nullptr);
    FytControlPlaceObject3* place = Place(main);
    // The float colour is packed into bytes with the fraction cut off: 0.5 x 255 is 127.5, stored
    // as 7F.
    EXPECT_EQ(place->place.ncxform.nScale, 0xFF7F7F7Fu);
    ASSERT_EQ(place->nNumFilters, 2u);
    EXPECT_EQ(place->ppFilters[0]->mnFilterID, 0u);
    const auto* glow = reinterpret_cast<const FytFilterGradientGlow*>(place->ppFilters[1]);
    ASSERT_EQ(glow->mnNumColors, 3u);
    EXPECT_EQ(glow->mpGradColors[1], 0x80445566u);
    EXPECT_EQ(glow->mpGradRatios[2], 255);
    // Turns the pointers back into offsets; comparing all bytes would reveal a pointer field that
    // was missed.
    main->Unresolve(pair.Image());
    EXPECT_EQ(pair.ImageBytes(), stored);
}

TEST_F(FytFilterRecordTest, DamagedFiltersAreRefusedByName)
{
    struct Case {
        const char* what;
        void (*damage)(FytMoviePair&, uint32_t glow);
        const char* message;
    } cases[] = {
        {"an unknown id", [](FytMoviePair& p, uint32_t glow) { *reinterpret_cast<uint32_t*>(p.Image() + glow) = 12; },
         "unknown type 12"},
        {"colours past the image",
         [](FytMoviePair& p, uint32_t glow) {
             // 65535 colours of four bytes each need 262140 bytes, far more than this small movie
             // holds.
             reinterpret_cast<FytFilterGradientGlow*>(p.Image() + glow)->mnNumColors = 0xFFFF;
         },
         "a gradient's colours"},
        {"a misaligned ratio table",
         [](FytMoviePair& p, uint32_t glow) {
             auto* g = reinterpret_cast<FytFilterGradientGlow*>(p.Image() + glow);
             // The field still holds an offset here, so adding one shifts the table by a single
             // byte and breaks its alignment.
             g->mpGradRatios = reinterpret_cast<unsigned char*>(reinterpret_cast<uintptr_t>(g->mpGradRatios) + 1);
         },
         "a gradient's ratios"},
    };
    // Each case gets a newly written movie, so damage from one cannot cause the refusal expected
    // in the next.
    for (const Case& c : cases) {
        FytMoviePair pair = MakePair();
        // Find the glow record from the stored offsets.
        FytCharacterAnimation* main = FytResolve(pair.Const()->pMainCharacter, pair.Image());
        // The image is not relocated yet, so the pointer fields still hold offsets, and each step
        // has to add the image's start before reading on.
        const auto frames = reinterpret_cast<uintptr_t>(main->movie.aFrames);
        const auto* frame = reinterpret_cast<const FytFrame*>(pair.Image() + frames);
        const auto control = *reinterpret_cast<const uint32_t*>(pair.Image() + reinterpret_cast<uintptr_t>(frame->apControls));
        const auto* place = reinterpret_cast<const FytControlPlaceObject3*>(pair.Image() + control);
        // Filter table slots are four bytes wide in the image, so adding 4 skips the shadow and
        // reads the glow's offset.
        const uint32_t glow =
            *reinterpret_cast<const uint32_t*>(pair.Image() + reinterpret_cast<uintptr_t>(place->ppFilters) + 4);
        c.damage(pair, glow);
        const FytMovieCheck check = pair.Check();
        EXPECT_FALSE(check.ok) << c.what;
        // Looks for the expected words anywhere in the message, which may say more around them.
        EXPECT_NE(std::string(check.message).find(c.message), std::string::npos) << c.what << ": " << check.message;
    }
}

}  // namespace
