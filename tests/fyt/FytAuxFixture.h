// The auxiliary core started the way the game starts it, over the host
// doubles: the game attached, the core created with a policy of recording
// factories, targets made and destroyed by the test, and everything the game
// lent back in its allocators at the end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FytAuxDoubles.h"
#include "FytMovieFixture.h"
#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytRuntime.h"
#include "fyt/FytSavedInputs.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/fytaux/AnimationTargetImpl.h"
#include "fyt/fytaux/Core.h"
#include "fyt/fytaux/CoreImpl.h"

class FytAuxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fytaux_test::gAuxLog.clear();
        fytaux_test::gAuxDrawLog.clear();
        fytaux_test::gAuxFreedImages.clear();
        fytaux_test::gAuxImagesAtFree.clear();
        trackedAtStart = Qx::fytaux::runtime::ITrackedObject::suObjectsAllocated;
        // Script fixtures that ran before leave their own movie version behind.
        nSwfVersion = 0;
        gFytFuncs = FytUserFunctions();
        policy.mpAssetPackageFactory = &packages;
        policy.mpGeometryFactory = &geometry;
        policy.mpTextureFactory = &textures;
        policy.mpStringFactory = &strings;
        policy.mpFontFactory = &fonts;
        policy.mpRenderPropertyStack = &renderStack;
        Qx::fytaux::runtime::Core::AttachGame(&game);
        const Qx::fytaux::runtime::CoreInitParams params = Params();
        core = Qx::fytaux::runtime::Core::CreateInstance(&params, &policy);
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override
    {
        while (!targets.empty()) Destroy(targets.back());
        Qx::fytaux::runtime::Core::DeleteInstance();
        Qx::fytaux::runtime::Core::Shutdown();
        gbSavedInputsEnabled = 0;
        gSIPlayback = SavedInputPlayback();
        gFytFuncs = FytUserFunctions();
        FytHighwaterMemoryMetrics::sOverflowCallback = &defaultOverflowCallbackSingleton;
        EXPECT_TRUE(fytaux_test::AuxFreedImagesUntouched()) << "the runtime wrote into a movie image it had freed";
        // Whatever the core and the runtime took from the game went back.
        EXPECT_EQ(game.core.live, 0);
        EXPECT_EQ(game.runtime.live, 0);
        // The packages opened stay with the factory until the test is gone.
        EXPECT_EQ(Qx::fytaux::runtime::ITrackedObject::suObjectsAllocated, trackedAtStart + packages.packages.size());
    }
    virtual Qx::fytaux::runtime::CoreInitParams Params() const { return {}; }

    Qx::fytaux::runtime::CoreImpl& Impl() { return *Qx::fytaux::runtime::CoreImpl::sSingleton; }
    Qx::fytaux::runtime::AnimationTargetImpl* Target(Qx::fytaux::runtime::AnimationPolicy* p = nullptr)
    {
        auto* t = static_cast<Qx::fytaux::runtime::AnimationTargetImpl*>(core->CreateAnimationTarget(p));
        targets.push_back(t);
        return t;
    }
    void Destroy(Qx::fytaux::runtime::AnimationTargetImpl* t)
    {
        targets.erase(std::find(targets.begin(), targets.end(), t));
        Qx::fytaux::runtime::IAnimationTarget* base = t;
        FYTAUX_DELETE(base, Qx::fytaux::runtime::kFytAuxAllocatorCore);
    }
    void Offer(const std::string& name, const FytSourceMovie& movie, std::map<long, std::vector<uint8_t>> data = {})
    {
        FytMoviePair pair = FytWriteTestMovie(movie);
        packages.Offer(name, {pair.ImageBytes(), pair.ConstBytes(), std::move(data)});
    }
    // Simulated frames until the movie is on _level0 (at most `frames`).
    bool Settle(Qx::fytaux::runtime::AnimationTargetImpl* t, int frames = 4)
    {
        for (int i = 0; i < frames && !t->IsRootAnimationLoaded(); ++i) t->SimulateFrame(FytAnimLevel_ALL);
        return t->IsRootAnimationLoaded();
    }

    fytaux_test::TestGame game;
    fytaux_test::MemoryAssetPackageFactory packages;
    fytaux_test::RecordingGeometryFactory geometry;
    fytaux_test::RecordingTextureFactory textures;
    fytaux_test::RecordingStringFactory strings;
    fytaux_test::TestFontFactory fonts;
    fytaux_test::TestRenderPropertyStack renderStack;
    Qx::fytaux::runtime::AnimationPolicy policy;
    Qx::fytaux::runtime::Core* core = nullptr;
    std::vector<Qx::fytaux::runtime::AnimationTargetImpl*> targets;
    unsigned trackedAtStart = 0;
};

// A root movie of 640 x 480 on two frames: its first frame sets the
// background, defines getStatus() and places shape 1; more characters follow.
inline FytSourceMovie FytAuxRootMovie(std::vector<FytSourceCharacter> extra = {})
{
    FytSourceMovie m;
    m.characters.resize(1);
    FytSourceCharacter shape;
    shape.type = FytCharacterType_Shape;
    shape.bounds = FytRect{0, 0, 10, 10};
    m.characters.push_back(shape);
    for (auto& c : extra) m.characters.push_back(std::move(c));
    FytSourceControl colour;
    colour.type = FytControlType_BackgroundColour;
    colour.value = 0x00336699;
    FytSourceControl place;
    place.type = FytControlType_PlaceObject2;
    place.flags = FytPlaceObjectFlags_Character;
    place.depth = 1;
    place.characterId = 1;
    place.clipDepth = -1;
    m.frames.push_back(FytSourceFrame{{colour, FytDoAction(R"(
        DefineFunction "getStatus", (), gEnd
        Push "Hello"
        Return
    gEnd:
    )"), place}});
    m.frames.push_back(FytSourceFrame{});
    return m;
}
