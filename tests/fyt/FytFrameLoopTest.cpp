// The frame loop: whole frames from elapsed time, interval timers, the action
// queue's capacity and the order in which queued work runs or is skipped.
#include <gtest/gtest.h>

#include "FytPlayerFixture.h"
#include "fyt/FytSavedInputs.h"
#include "fyt/scene/FytActionQueue.h"
#include "fyt/script/FytIntervalTimer.h"
#include "fyt/value/FytGC.h"
#include "fyt/value/FytNativeHash.h"

namespace {

// Feeds the player chosen amounts of time and checks which frame it reaches, how much time is left
// over and in what order queued scripts ran. Show brings a movie to level 0 with its first frame
// entered; Tick then spends milliseconds, and Frame, Leftover and the log show the outcome. Other
// tests work directly on state the loop shares: the timer table, the ring of queued actions and
// the list of removed clips awaiting release. That state is global or long-lived, so tests that
// fill it by hand also empty it.
class FytFrameLoopTest : public FytPlayerTest {
protected:
    // Loads the movie on level 0 and enters its first frame.
    FytCIH* Show(const FytSourceMovie& movie)
    {
        Offer("m", movie);
        FytLoadAnimation("m", "_level0");
        LinkerUpdate();
        FytCIH* level = _FytGetAnimationAtLevel(0);
        EXPECT_TRUE(level->IsAnimationInst());
        return level;
    }
    static unsigned long Leftover(const FytCIH* level)
    {
        return static_cast<const FytCharacterAnimationInst*>(level->GetCharacterInst())->mnLeftoverTime;
    }
    // Gives n frames that each log the same word, so the log shows one word for every frame
    // entered.
    static std::vector<FytSourceFrame> Frames(int n, const std::string& word)
    {
        std::vector<FytSourceFrame> frames(n);
        for (auto& f : frames) f.controls.push_back(Log(word));
        return frames;
    }
};

TEST_F(FytFrameLoopTest, WholeFramesFromTheElapsedTime)
{
    FytCIH* level = Show(Movie(std::vector<FytSourceFrame>(5)));
    EXPECT_EQ(Frame(level), 0);
    EXPECT_TRUE(Tick(50));
    EXPECT_EQ(Frame(level), 1);
    // 50 ms pays for one frame of 33 and leaves 17, which is kept for the next update.
    EXPECT_EQ(Leftover(level), 17u);
    // 17 + 16 is exactly 33: an exact fit is enough for a frame and leaves nothing.
    EXPECT_TRUE(Tick(16));
    EXPECT_EQ(Frame(level), 2);
    EXPECT_EQ(Leftover(level), 0u);
    // Too little for a frame gives false, yet the 10 ms are kept rather than lost.
    EXPECT_FALSE(Tick(10));
    EXPECT_EQ(Frame(level), 2);
    EXPECT_EQ(Leftover(level), 10u);
    const unsigned before = gnCurTick;
    EXPECT_TRUE(Tick(90));  // 100 ms: three frames, 1 left
    EXPECT_EQ(Frame(level), 0);  // 3, 4, then back to 0
    EXPECT_EQ(Leftover(level), 1u);
    // The tick counter moves by the time the frames used, 3 x 33 = 99, and not by the 90 ms passed
    // in.
    EXPECT_EQ(gnCurTick - before, 99u);
}

TEST_F(FytFrameLoopTest, AMovieOfNoFrameLengthRunsOneFramePerUpdate)
{
    FytSourceMovie movie = Movie(std::vector<FytSourceFrame>(5));
    // With no length to divide the time by, each update is one frame, even for 0 ms, and no
    // leftover builds up.
    movie.millisecondsPerFrame = 0;
    FytCIH* level = Show(movie);
    EXPECT_TRUE(Tick(5));
    EXPECT_EQ(Frame(level), 1);
    EXPECT_EQ(Leftover(level), 0u);
    EXPECT_TRUE(Tick(0));
    EXPECT_EQ(Frame(level), 2);
}

TEST_F(FytFrameLoopTest, WhileInputsAreRecordedAnUpdateRunsOneFrame)
{
    FytCIH* level = Show(Movie(std::vector<FytSourceFrame>(5)));
    gbSavedInputsEnabled = 1;
    const bool ran = Tick(100);
    // The flag is global, so it is put back before the checks.
    gbSavedInputsEnabled = 0;
    EXPECT_TRUE(ran);
    EXPECT_EQ(Frame(level), 1);
    // 100 ms would pay for three frames, but one is run and 100 - 33 = 67 stays owed.
    EXPECT_EQ(Leftover(level), 67u);  // the next update spends it
}

TEST_F(FytFrameLoopTest, IntervalTimersFireWhenTheirTimeIsSpentAtMostOncePerFrame)
{
    struct Case {
        int interval;
        const char* expected;  // after the first frame, five more of 33 ms
    };
    // At 100 ms the timer is still short after three updates (99 ms) and fires in the fourth (132
    // ms), ahead of that frame's own F. Intervals of 0 and 20 would be due more than once in 33
    // ms, but give one T per update.
    const Case cases[] = {{100, "F F F F T F F "}, {0, "F T F T F T F T F T F "}, {20, "F T F T F T F T F T F "}};
    for (const Case& c : cases) {
        // Eight frames leave room for the first one and five updates without wrapping round to the
        // frame that sets the timer.
        std::vector<FytSourceFrame> frames = Frames(8, "F");
        // The timer is set before frame 0 logs its F. Arguments are pushed last first: the
        // interval, the function, the count 2, then the name. Pop drops the returned id.
        frames[0].controls.insert(frames[0].controls.begin(),
                                  FytDoAction("DefineFunction \"f\", (), fEnd\nGetUrl \"FSCommand:log\", \"T\"\nfEnd:\n"
                                              "Push " + std::to_string(c.interval) +
                                              "\nPushStringGetVar \"f\"\nPush 2, \"setInterval\"\nCallFunction\nPop"));
        FytCIH* level = Show(Movie(frames));
        for (int i = 0; i < 5; ++i) Tick(33);
        EXPECT_EQ(log, c.expected) << c.interval;
        EXPECT_EQ(Frame(level), 5);
        log.clear();
        FytLoadAnimation("", "_level0");  // a fresh load for the next case
        LinkerUpdate();
        RetireMovies();
    }
}

TEST_F(FytFrameLoopTest, AFullTimerTableGivesUndefinedAndIsReported)
{
    FytOverflowRecorder recorder;
    FytHighwaterMemoryMetrics::sOverflowCallback = &recorder;
    const long n = Pool()->miMaxIntervalTimers;
    // Marking the slots as taken is enough to make setInterval find no free one; no function is
    // stored in them.
    for (long i = 0; i < n; ++i) Pool()->maIntervalTimers[i].bValid = 1;
    std::vector<FytSourceFrame> frames(2);
    frames[0].controls = {FytDoAction("DefineFunction \"f\", (), fEnd\nfEnd:\nPush \"id\", 10\nPushStringGetVar \"f\"\n"
                                      "Push 2, \"setInterval\"\nCallFunction\nSetVariable")};
    FytCIH* level = Show(Movie(frames));
    const QxStringC id("id");
    // The variable must exist, as the lookup is used unchecked, but it holds undefined instead of
    // an id.
    EXPECT_FALSE(level->GetNativeHash()->Lookup(&id)->getIsDefined());
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_EQ(recorder.reports.back().type, FytHighwaterMemoryMetrics::TYPE_INTERVALS);
    // The marked slots hold no function, so they are cleared before anything can treat them as
    // running timers.
    for (long i = 0; i < n; ++i) Pool()->maIntervalTimers[i].bValid = 0;
}

TEST_F(FytFrameLoopTest, AQueueOfNSlotsTakesNMinusOneEntries)
{
    FytOverflowRecorder recorder;
    FytHighwaterMemoryMetrics::sOverflowCallback = &recorder;
    FytActionQueueC queue(4);
    static const unsigned char kEnd[] = {0};
    queue.ClearActions();
    EXPECT_EQ(queue.mpStartDeque, queue.maActionPool);
    EXPECT_EQ(queue.mpEndDeque, queue.maActionPool);
    queue.AddActionBack(kEnd, nullptr, 0);
    queue.AddActionFront(kEnd, nullptr, 0);  // wraps to the last slot
    queue.AddActionBack(kEnd, nullptr, 0);
    // Both ends start at slot 0. The first entry takes slot 0, the front one slot 3, the next slot
    // 1, leaving start at 3 and end at 2. One more would bring end to 3, equal to start, which
    // means empty; so one slot of the four stays unused.
    EXPECT_EQ(queue.GetDequeSize(), 3);
    EXPECT_TRUE(recorder.reports.empty());
    queue.AddActionBack(kEnd, nullptr, 0);
    queue.AddFunctionFront(gpUndefinedValue, gpUndefinedValue, 0, 0);
    EXPECT_EQ(queue.GetDequeSize(), 3);
    // The refused entries, one at the back and one at the front, are reported separately and
    // change nothing in the queue.
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].type, FytHighwaterMemoryMetrics::TYPE_ACTIONPOOL);
    queue.ClearActions();
    EXPECT_EQ(queue.GetDequeSize(), 0);
    EXPECT_EQ(queue.mpStartDeque, queue.maActionPool);
}

TEST_F(FytFrameLoopTest, AJumpFromAFrameActionSkipsTheFramesLaterActions)
{
    std::vector<FytSourceFrame> frames(6);
    // The block that jumps still runs to its end and logs "first". "second" belongs to the frame
    // that was left, so it is dropped, while frame 5 runs its own log in the same update.
    frames[3].controls = {FytDoAction("GotoFrame 5\nStop\nGetUrl \"FSCommand:log\", \"first\""), Log("second")};
    frames[5].controls = {Log("five")};
    FytCIH* level = Show(Movie(frames));
    for (int i = 0; i < 3; ++i) Tick(33);
    EXPECT_EQ(log, "first five ");
    EXPECT_EQ(Frame(level), 5);
    Tick(33);
    EXPECT_EQ(Frame(level), 5);  // stopped
}

TEST_F(FytFrameLoopTest, AClipRemovingItselfFinishesItsActionAndIsReleasedInTheSamePass)
{
    FytSourceFrame inner{{FytDoAction("PushThis\nRemoveSprite\nGetUrl \"FSCommand:log\", \"after\""), Log("later")}};
    FytCIH* level = Show(Movie({FytSourceFrame{{Place(1, 1, "m")}}}, {Sprite({inner, FytSourceFrame{}})}));
    (void)level;
    // The removed clip's current block finishes, but the second block of the same frame does not
    // start.
    EXPECT_EQ(log, "after ");
    EXPECT_EQ(Clip("m"), nullptr);
    EXPECT_EQ(FytAnimationTarget::snDelayedReleaseCount, 0);
}

TEST_F(FytFrameLoopTest, ADuplicatedClipRunsItsFirstFrameBeforeTheNextQueuedEntry)
{
    // The copy's first frame places its child before the next entry looks for
    // it; the copy's frame actions join the back of the queue, after that entry.
    const std::string look = "Push \"seen\", \"copy.kid\"\nGetVariable\nTypeOf\nSetVariable\nGetUrl \"FSCommand:log\", \"next\"";
    FytCIH* level = Show(Movie({FytSourceFrame{{Place(1, 1, "menu")}},
                                FytSourceFrame{{FytDoAction("Push \"menu\", \"copy\", 5\nCloneSprite"), FytDoAction(look)}},
                                FytSourceFrame{}},
                               {Sprite({FytSourceFrame{{Place(1, 2, "kid"), Log("first")}}}), Sprite({FytSourceFrame{}})}));
    EXPECT_EQ(log, "first ");
    Tick(33);
    // The second "first" is the copy's own frame action, which had to queue behind "next".
    EXPECT_EQ(log, "first next first ");
    const QxStringC key("seen");
    FytValue* seen = level->GetNativeHash()->Lookup(&key);
    ASSERT_NE(seen, nullptr);
    // Had the copy's frame not been entered at once, copy.kid would be missing and the type would
    // read "undefined".
    EXPECT_EQ(Text(seen), "movieclip");
}

TEST_F(FytFrameLoopTest, TheRootListTicksOnlyTheLevelsInTheMask)
{
    FytCIH* zero = Show(Movie(std::vector<FytSourceFrame>(3)));
    Offer("one", Movie(std::vector<FytSourceFrame>(3)));
    FytLoadAnimation("one", "_level1");
    LinkerUpdate();
    FytCIH* one = _FytGetAnimationAtLevel(1);
    ASSERT_TRUE(one->IsAnimationInst());
    Tick(33, FytAnimLevel_1);
    // A level outside the mask stands still although time passes. The mask holds one bit per
    // level, so the second Tick moves both.
    EXPECT_EQ(Frame(zero), 0);
    EXPECT_EQ(Frame(one), 1);
    Tick(33, FytAnimLevelE(FytAnimLevel_0 | FytAnimLevel_1));
    EXPECT_EQ(Frame(zero), 1);
    EXPECT_EQ(Frame(one), 2);
}

TEST_F(FytFrameLoopTest, AReleaseListSlotWhoseClipIsReplacedByNothingHoldsTheEmptyClip)
{
    Show(Movie({FytSourceFrame{}}));
    auto* clip = new FytCIH(nullptr, nullptr);
    // The test's own reference keeps the clip alive once the list lets go, so its count can still
    // be read: the 1 left is this one.
    clip->AddRef();
    FytAnimationTarget::AddToRemList(clip);
    ASSERT_EQ(FytAnimationTarget::snDelayedReleaseCount, 1);
    FytGC::ReplaceReferences(clip, nullptr, nullptr, 0);
    // The slot is neither null nor taken out of the list. It holds the shared empty clip, which
    // must itself survive the clean-up.
    EXPECT_EQ(FytAnimationTarget::sapDelayedReleaseList[0], gpUndefinedCIH);
    EXPECT_EQ(clip->getRefCount(), 1u);
    FytAnimationTarget::CleanRemList();  // passes over the empty clip
    EXPECT_EQ(FytAnimationTarget::snDelayedReleaseCount, 0);
    EXPECT_TRUE(gpUndefinedCIH->isCIH(true));
    clip->Release();
}

// Gives the release list room for one clip, so that a second removal in the same script has to
// flush it.
class FytShortReleaseListTest : public FytFrameLoopTest {
protected:
    FytInitParmsT Params() const override
    {
        FytInitParmsT p;
        p.iMaxNewMovieClipsPerFrame = 1;
        return p;
    }
};

TEST_F(FytShortReleaseListTest, AListFlushedWhileAScriptRunsLeavesItTheClipsItHolds)
{
    // Removing b fills the list while a, removed before it, is still on the
    // script's stack: a is emptied but stays with its holder.
    const std::string code = "Push \"x\"\nPushStringGetVar \"a\"\nPushStringGetVar \"a\"\nRemoveSprite\n"
                             "PushStringGetVar \"b\"\nRemoveSprite\nSetVariable";
    // The script leaves "x" and one reference to a on the stack, removes a through a second
    // reference, then removes b. The flush this causes comes before SetVariable has taken its
    // operands, so x is given a clip already emptied.
    FytCIH* level = Show(Movie({FytSourceFrame{{Place(1, 1, "a"), Place(2, 1, "b")}}, FytSourceFrame{{FytDoAction(code)}},
                                FytSourceFrame{}},
                               {Sprite({FytSourceFrame{}})}));
    Tick(33);
    EXPECT_EQ(Clip("a"), nullptr);
    EXPECT_EQ(Clip("b"), nullptr);
    const QxStringC key("x");
    FytValue* x = level->GetNativeHash()->Lookup(&key);
    ASSERT_NE(x, nullptr);
    // The variable exists, but the clip it was given has been emptied and so reads as undefined.
    EXPECT_FALSE(x->getIsDefined());
    Tick(33);  // the end of the next pass lets go of what is left
    EXPECT_EQ(FytAnimationTarget::snDelayedReleaseCount, 0);
}

}  // namespace
