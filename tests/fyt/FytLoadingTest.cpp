// Movies reach clips: names compared, files read once and shared, imports
// waited for, requests on levels, targets made, chosen and destroyed.
#include <gtest/gtest.h>

#include "FytLoadListener.h"
#include "FytPlayerFixture.h"
#include "fyt/value/FytMovieClipLoader.h"

namespace {

// Each row is a pair of names with the expected verdict. A leading "./" is skipped whole, letter
// case is ignored, and '\' equals '/'. Length counts, so "menu" differs from "menus", and a null
// name on either side compares unequal to a real one.
TEST(FytFileNameCompareTest, PrefixesCaseAndSeparators)
{
    struct Case {
        const char *a, *b;
        bool same;
    };
    const Case cases[] = {
        // A second character '/' drops the first: "a\\b" keeps its three, "a/b" becomes "/b".
        {"./Menu", "menu", true}, {"dir\\sub", "DIR/SUB", true}, {"x/menu", "/menu", true},
        {"x/menu", "menu", false}, {"a\\b", "a/b", false},
        {"menu", "menus", false}, {nullptr, "menu", false}, {"menu", nullptr, false}, {"./", "./", true},
    };
    for (const Case& c : cases) EXPECT_EQ(FileNameCompare(c.a, c.b), c.same) << (c.a ? c.a : "null");
}

// Loads are watched from two sides here. The watcher's listener writes notifications to
// FytLoadListener::sHeard, while Linker(), Loader() and Shown() look at the runtime's own state.
class FytLoadingTest : public FytPlayerTest {
protected:
    void SetUp() override
    {
        FytPlayerTest::SetUp();
        // The list is static and outlives a test, so lines from an earlier test would otherwise
        // show up in the next one's comparison.
        FytLoadListener::sHeard.clear();
        watcher = new FytMovieClipLoader();
        // A new object needs its reference taken by hand. The listener needs no such call because
        // Make() already returns it with one. TearDown gives both back.
        watcher->AddRef();
        listener = FytLoadListener::Make();
        // Call hands back a result that the caller has to release, even when it is of no interest.
        Call(watcher, "addListener", {listener})->Release();
    }
    void TearDown() override
    {
        listener->Release();
        watcher->Release();
        FytPlayerTest::TearDown();
    }
    // The watcher's loadClip of the movie into the clip at the path.
    void LoadClip(const char* movie, const char* path) { Call(watcher, "loadClip", {Str(movie), Str(path)})->Release(); }
    // Looked up afresh on each call, so after a change of the current simulation target this gives
    // the new target's linker.
    static FytLinker& Linker() { return *FytTarget::GetTargetSim()->mpLinker; }
    static FytLoader& Loader() { return *FytTarget::GetTargetSim()->mpLoader; }
    // Null covers both a missing clip and a clip that shows no movie. The IsAnimationInst() check
    // also guards the cast.
    static const FytCharacterAnimationInst* Shown(FytCIH* clip)
    {
        return clip && clip->IsAnimationInst() ? static_cast<const FytCharacterAnimationInst*>(clip->GetCharacterInst())
                                               : nullptr;
    }
    FytMovieClipLoader* watcher = nullptr;
    FytObject* listener = nullptr;
    static inline std::string sPrinted;
    // Keeps the bare format string without filling in its arguments, so a test can only look for
    // the message's fixed words. It is static because the hook is a plain function pointer, which
    // is why sPrinted is static too.
    static void Print(const char* format, ...) { sPrinted = format; }
};

TEST_F(FytLoadingTest, AResolvedMovieAttachesAtOnceAndTwoClipsShareItsFile)
{
    Offer("menu", Movie({FytSourceFrame{}}));
    FytLoadAnimation("menu", "_level0");
    LinkerUpdate();
    const FytCharacterAnimationInst* first = Shown(_FytGetAnimationAtLevel(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(movies["menu"].reads, 1);
    EXPECT_EQ(first->mpFile->GetState(), FytFile::Resolved);

    // The file is already resolved, so start and complete are both heard inside this call, before
    // any LinkerUpdate. Only the init has to wait for the next update.
    LoadClip("menu", "_level1");
    using Lines = std::vector<std::string>;
    // Complete at once, init after the attach.
    EXPECT_EQ(FytLoadListener::sHeard, (Lines{"onLoadStart s:_level1", "onLoadComplete s:_level1"}));
    LinkerUpdate();
    EXPECT_EQ(FytLoadListener::sHeard,
              (Lines{"onLoadStart s:_level1", "onLoadComplete s:_level1", "onLoadInit s:_level1"}));
    const FytCharacterAnimationInst* second = Shown(_FytGetAnimationAtLevel(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(movies["menu"].reads, 1);  // no second read
    // Each clip gets its own instance, while the file behind both is one shared object.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->mpFile.get(), second->mpFile.get());
}

TEST_F(FytLoadingTest, AnImporterLinksOnlyOnceItsExporterIsResolved)
{
    FytSourceMovie lib = Movie({FytSourceFrame{}});
    // Character ids index this list, so two entries are needed to make id 1 valid. "lib" exports
    // its shape 1 as "thing", and "ui" imports that into its own slot 1.
    lib.characters.resize(2);
    lib.characters[1].type = FytCharacterType_Shape;
    lib.exports = {{"thing", 1}};
    FytSourceMovie ui = Movie({FytSourceFrame{}});
    ui.characters.resize(2);
    ui.imports = {{"lib", "thing", 1}};
    // Later holds the answer back until AnswerPending(), while "ui" is answered during the update.
    // That leaves the importer with its data but without its exporter.
    Offer("lib", lib, Later);
    Offer("ui", ui);
    FytLoadAnimation("ui", "_level0");
    LinkerUpdate();
    EXPECT_EQ(Loader().findFile("ui")->GetState(), FytFile::WaitingForImports);
    EXPECT_EQ(Loader().findFile("lib")->GetState(), FytFile::WaitingForData);
    EXPECT_EQ(Shown(_FytGetAnimationAtLevel(0)), nullptr);

    AnswerPending();
    // A single update after the answer is enough to resolve "lib", link "ui" against it and attach
    // "ui" to its level.
    LinkerUpdate();
    EXPECT_EQ(Loader().findFile("lib")->GetState(), FytFile::Resolved);
    const FytCharacterAnimationInst* shown = Shown(_FytGetAnimationAtLevel(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(shown->mpFile->GetName().c_str(), "ui");
    // The exporter is attached nowhere: no level but 0 and the filters' shows a movie.
    for (FytCIH* c = Pool()->mDisplayList.getState()->pHead; c; c = c->mpNext)
        if (const FytCharacterAnimationInst* m = Shown(c)) {
            EXPECT_STRNE(m->mpFile->GetName().c_str(), "lib");
        }
}

TEST_F(FytLoadingTest, AMovieAskedForDuringAnAttachRestartsTheWalkWithoutAttachingTwice)
{
    // The callback is a lambda turned into a plain function pointer and cannot capture, so the
    // counter is static and has to be reset by hand.
    static int sCompleted = 0;
    sCompleted = 0;
    gFytFuncs.pfnLoadAnimationCompleted = [](const char*, const char*) { ++sCompleted; };
    Offer("b", Movie({FytSourceFrame{}}));
    // The returned pointer is held to the end of the test, so "b" is already resolved when the
    // init action asks for it and can be attached within the same update.
    FytSharedPtr<FytFile> keep = FytPreloadAnimation("b");
    LinkerUpdate();
    ASSERT_EQ(keep->GetState(), FytFile::Resolved);
    // The first frame's init actions of "a" ask for "b" on level 1 while "a" is attached.
    Offer("a", Movie({FytSourceFrame{{InitAction(1, "GetUrl \"b.swf\", \"_level1\"")}}}, {Sprite({FytSourceFrame{}})}));
    sCompleted = 0;
    FytLoadAnimation("a", "_level0");
    LinkerUpdate();
    EXPECT_NE(Shown(_FytGetAnimationAtLevel(0)), nullptr);
    EXPECT_NE(Shown(_FytGetAnimationAtLevel(1)), nullptr);
    // One completion for "a" on _level0 and one for "b" on _level1. A restarted walk that attached
    // "a" again would give 3.
    EXPECT_EQ(sCompleted, 2);
    LinkerUpdate();
    EXPECT_EQ(sCompleted, 2);
    gFytFuncs.pfnLoadAnimationCompleted = nullptr;
}

TEST_F(FytLoadingTest, AnEmptyNameOnALevelDropsItsRequestAndLeavesItPending)
{
    // With Never the read gets no answer, so the request is still with the linker when the empty
    // name arrives.
    Offer("menu", Movie({FytSourceFrame{}}), Never);
    FytLoadAnimation("menu", "_level0");
    FytCIH* level = _FytGetAnimationAtLevel(0);
    ASSERT_NE(Linker().findLinkerData(level), nullptr);
    FytLoadAnimation("", "_level0");
    EXPECT_EQ(Linker().findLinkerData(level), nullptr);
    // Only the linker's request goes. The level's clip itself survives and keeps its pending
    // state.
    EXPECT_TRUE(level->getIsDefined());
    EXPECT_EQ(level->GetCIHState(), FytCIH::LoadPending);
}

TEST_F(FytLoadingTest, TheMovieSuffixIsDroppedInAnyCase)
{
    Offer("Menu", Movie({FytSourceFrame{}}));
    FytLoadAnimation("Menu.SwF", "_level0");
    EXPECT_NE(Loader().findFile("Menu"), nullptr);
    // findFile does not strip the suffix itself. The name was shortened by the load call, before
    // the file was entered in the loader.
    EXPECT_EQ(Loader().findFile("Menu.SwF"), nullptr);
    FytLoadAnimation("notes.txt", "_level2");
    EXPECT_NE(Loader().findFile("notes.txt"), nullptr);
}

TEST_F(FytLoadingTest, AFailedReadIsReportedAndTheFileKeepsWaiting)
{
    sPrinted.clear();
    gFytFuncs.pfnDebugPrint = Print;
    Offer("broken", Movie({FytSourceFrame{}}), Never);
    LoadClip("broken", "_level0");
    LinkerUpdate();
    FytFile* file = Loader().findFile("broken");
    ASSERT_NE(file, nullptr);
    // Null data is how a failed read is passed on. The error line carries the clip's path first
    // and the movie's name second.
    FytCompleteAnimationAsyncLoad(FytSharedPtr<FytFile>(file), nullptr, nullptr, nullptr);
    EXPECT_EQ(file->GetState(), FytFile::WaitingForData);
    EXPECT_NE(sPrinted.find("could not be read"), std::string::npos);
    EXPECT_EQ(FytLoadListener::sHeard,
              (std::vector<std::string>{"onLoadStart s:_level0", "onLoadError s:_level0 s:broken"}));
    gFytFuncs.pfnDebugPrint = nullptr;
}

TEST_F(FytLoadingTest, LevelsAndTheMovieSize)
{
    // Asking for a level makes its clip if there is none, at a depth equal to the level's number.
    // A second request returns the same clip.
    FytCIH* five = _FytGetAnimationAtLevel(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->GetRenderItem()->GetDepth(), 5);
    EXPECT_TRUE(five->IsLevelInst());
    EXPECT_EQ(_FytGetAnimationAtLevel(5), five);

    int w = -1, h = -1;
    // Without a movie on level 0 both outputs are still written, as zeros. Starting from -1 tells
    // a written zero from an untouched variable.
    FytGetAnimationSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    FytSourceMovie m = Movie({FytSourceFrame{}});
    m.width = 320;
    m.height = 200;
    Offer("menu", m);
    FytLoadAnimation("menu", "_level0");
    LinkerUpdate();
    w = -1;
    // The width's pointer may be null, and the height is still delivered.
    FytGetAnimationSize(nullptr, &h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, 200);
}

TEST_F(FytLoadingTest, OnlyTheDefaultTargetPreloadsTheFiltersAndDestroyingMovesOn)
{
    EXPECT_NE(Loader().findFile(kFytFilterMovieName), nullptr);
    FytTargetInitParams params;
    void* second = FytCreateTargetInstance(&params);
    auto* t = static_cast<FytTarget*>(second);
    EXPECT_EQ(t->mpLoader->findFile(kFytFilterMovieName), nullptr);
    // Targets form a chain through mpNext. That link decides what takes over when the first one is
    // destroyed below.
    EXPECT_EQ(gpDefaultTarget->mpNext, t);

    void* first = gpCurrentTargetSim;
    // The destroyed target is both the current and the default one, so both globals have to move
    // to the survivor.
    FytDestroyTargetInstance(first);
    EXPECT_EQ(gpCurrentTargetSim, t);
    EXPECT_EQ(gpDefaultTarget, t);
    target->handle = second;  // the scoped target destroys what is left
}

TEST_F(FytLoadingTest, PerTargetFormsWorkOnTheirTargetAndPutTheCurrentOneBack)
{
    Offer("m", Movie(std::vector<FytSourceFrame>(3)));
    FytLoadAnimation("m", "_level0");
    LinkerUpdate();
    FytCIH* mine = _FytGetAnimationAtLevel(0);
    FytTarget* current = gpCurrentTargetSim;
    FytTargetInitParams params;
    void* other = FytCreateTargetInstance(&params);
    // Simulation and rendering each have a current target, and a per-target call has to restore
    // both.
    const auto same = [&] { return gpCurrentTargetSim == current && gpCurrentTargetRender == current; };

    Offer("n", Movie(std::vector<FytSourceFrame>(3)));  // a target reads its own copy
    FytTargetLoadAnimation(other, "n", "_level0");
    EXPECT_TRUE(same());
    FytUpdateTarget(other, 0, FytAnimLevel_ALL);  // nothing shown yet: its linker attaches the movie
    FytUpdateTarget(other, 33, FytAnimLevel_ALL);
    EXPECT_TRUE(same());
    EXPECT_EQ(Frame(mine), 0);
    // Levels are looked up in the current simulation target, so the test switches over to fetch
    // the other target's clip and switches back straight away.
    FytChangeSimTargetInstance(other);
    FytCIH* theirs = _FytGetAnimationAtLevel(0);
    FytChangeSimTargetInstance(current);
    ASSERT_NE(theirs, mine);
    ASSERT_TRUE(theirs->IsAnimationInst());
    // The two updates moved the other target's movie to frame 1, while this target's clip stayed
    // at frame 0.
    EXPECT_EQ(Frame(theirs), 1);

    int width = -1;
    FytTargetGetAnimationSize(other, &width, nullptr);
    EXPECT_GT(width, 0);
    FytRenderTarget(other, 0, FytAnimLevel_ALL);
    FytTargetSetMousePosition(other, 1, 2);
    FytTargetAddToInputQueue(other, FytInputType(0), FytInputState_Pressed, FytInputController(0));
    EXPECT_TRUE(same());
    FytDestroyTargetInstance(other);
    EXPECT_TRUE(same());
}

}  // namespace
