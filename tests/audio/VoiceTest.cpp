// Voices: their block, their place in the active array, the pause
// handshake, expulsion and release, and the load balancer on real voices.
#include "PlugInTestSupport.h"
#include "audio/core/System.h"
#include "host/os/OSTime.h"

namespace {

using namespace audiotest;

// Takes voices through creation, the active array, pausing, expulsion and release on a real
// system. Tests make them with Plain, whose one Recorder plug-in is handed the fixture's log, and
// compare the array's order through Active. Pausing, resuming and Release finish only in
// ExecuteCommands, so the tests check the state on both sides of that call. TearDown releases what
// is left before the system goes down.
struct Voices : AudioSystem {
    Voice* Plain(uint8_t stage)
    {
        Param p = PointerParam(&log);
        return MakeActiveVoice(system, stage, {Config(Recorder::Desc(), 1, &p)});
    }
    std::vector<Voice*> Active() const
    {
        std::vector<Voice*> v;
        for (uint32_t i = 0; i < system->mNumActiveVoices; ++i) v.push_back(system->mpVoiceListNodes[i].pVoice);
        return v;
    }
    void TearDown() override
    {
        // Every voice goes, from whichever list holds it.
        while (system->mNumActiveVoices) system->mpVoiceListNodes[0].pVoice->ReleaseImmediate(false);
        for (ListDStack* l : {&system->mExpelledVoiceList, &system->mPausedVoiceList, &system->mUnpausingVoiceList})
            while (l->phead) Voice::FromNode(l->phead)->ReleaseImmediate(false);
        AudioSystem::TearDown();
    }
    Recorder::Log log;
};

TEST_F(Voices, TheActiveArrayIsOrderedByStageNewestFirstWithinAStage)
{
    Voice* first1 = Plain(1);
    Voice* only0 = Plain(0);
    Voice* second1 = Plain(1);
    EXPECT_EQ(Active(), (std::vector<Voice*>{only0, second1, first1}));
    EXPECT_EQ(first1->mInputPlugInStartPoint, Voice::kNoInputStage);

    Script script;
    Param s = PointerParam(&script), r = PointerParam(&log);
    // The source is plug-in 0, so the input stage starts there and it has no input channels; the
    // Recorder after it takes the source's one output as its input.
    Voice* sourced = MakeActiveVoice(system, 2, {Config(ScriptedSource::Desc(), 1, &s), Config(Recorder::Desc(), 1, &r)});
    ASSERT_NE(sourced, nullptr);
    EXPECT_EQ(sourced->mInputPlugInStartPoint, 0);
    EXPECT_EQ(sourced->GetPlugIn(1)->mInputChannels, 1);
    EXPECT_EQ(sourced->GetPlugIn(0)->mInputChannels, 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(sourced->GetPlugIn(1)) % 16, 0u);
    EXPECT_STREQ(sourced->mpName, "Unknown");
    EXPECT_EQ(sourced->mPauseState, PAUSESTATE_RUNNING);
    EXPECT_EQ(Active().back(), sourced);
}

TEST_F(Voices, TheThirtyThirdActiveVoiceGrowsTheArrayFrom32To64)
{
    for (int i = 0; i < 32; ++i) ASSERT_NE(Plain(0), nullptr);
    EXPECT_EQ(system->mMaxActiveVoices, 32);
    // From here the list holds only what the 33rd voice allocates.
    allocator.made.clear();
    Plain(0);
    EXPECT_EQ(system->mMaxActiveVoices, 64);
    EXPECT_EQ(system->mNumActiveVoices, 33);
    EXPECT_EQ(system->mVoiceHighWater, 33u);
    ASSERT_EQ(allocator.made.size(), 2u);  // the voice, then the array
    EXPECT_EQ(allocator.made[1].name, "qv::audio::core::System::mpVoiceListNodes");
    EXPECT_EQ(allocator.made[1].size, 64 * sizeof(VoiceListNode));
}

TEST_F(Voices, AVoiceThatCannotJoinTheArrayIsExpelledAsAnError)
{
    // The count is the index of the next allocation, so count + 1 lets the voice's own block
    // through and fails the one after it. The first voice is also the one that needs the array.
    allocator.failAt = allocator.count + 1;  // the voice is made, the array is not
    Voice* v = Plain(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->mCurrentHomeList, VOICEHOME_EXPELLED);
    EXPECT_EQ(v->mExpelReason, EXPELREASON_ERROR);
    EXPECT_EQ(system->mNumActiveVoices, 0);
}

TEST_F(Voices, PauseThenResumeReturnsTheVoiceToItsStagesPlace)
{
    Voice* a = Plain(0);
    Voice* b = Plain(1);
    Voice* c = Plain(2);
    b->SetPauseState(PAUSESTATE_PAUSEREQUESTED);
    EXPECT_EQ(b->mPauseState, PAUSESTATE_PAUSEREQUESTED);
    // Confirming the pause only moves the voice to the pausing list; ExecuteCommands completes the
    // move to the paused one.
    b->SetPauseState(PAUSESTATE_PAUSED);
    EXPECT_EQ(b->mCurrentHomeList, VOICEHOME_PAUSING);
    b->ExpelAfterDecay();  // only an active voice starts expelling
    EXPECT_EQ(b->mCurrentHomeList, VOICEHOME_PAUSING);
    system->ExecuteCommands();
    EXPECT_EQ(b->mCurrentHomeList, VOICEHOME_PAUSED);
    EXPECT_EQ(Active(), (std::vector<Voice*>{a, c}));
    b->ExpelAfterDecay();
    EXPECT_EQ(b->mCurrentHomeList, VOICEHOME_PAUSED);

    b->SetPauseState(PAUSESTATE_RESUMEREQUESTED);
    EXPECT_EQ(b->mCurrentHomeList, VOICEHOME_UNPAUSING);
    system->ExecuteCommands();
    // The voice is put back by its stage, 1, between stages 0 and 2, and not at the end as the
    // latest arrival.
    EXPECT_EQ(Active(), (std::vector<Voice*>{a, b, c}));
    b->SetPauseState(PAUSESTATE_RUNNING);
    EXPECT_EQ(b->mPauseState, PAUSESTATE_RUNNING);
    EXPECT_EQ(b->mCurrentHomeList, VOICEHOME_ACTIVE);
}

TEST_F(Voices, ExpellingKeepsTheFirstReasonAndReleasingAnExpelledVoiceLeavesTheArray)
{
    Voice* a = Plain(0);
    Voice* b = Plain(0);
    b->ExpelAfterDecay();
    EXPECT_EQ(b->mCurrentHomeList, VOICEHOME_EXPELLING);
    b->ExpelAfterDecay();  // already expelling: nothing changes
    // A second insertion would link the node to itself or change the head; a lone head with no
    // successor shows that neither happened.
    EXPECT_EQ(system->mExpellingVoiceList.phead, &b->mVoiceNode);
    EXPECT_EQ(b->mVoiceNode.pnext, nullptr);
    b->ExpelImmediate(EXPELREASON_CPULIMIT);
    // The voice is already expelled, so this later reason must not replace the CPU limit.
    b->ExpelImmediate(EXPELREASON_PLAYBACKOVER);
    EXPECT_EQ(b->mExpelReason, EXPELREASON_CPULIMIT);
    EXPECT_TRUE(system->mExpellingVoiceList.IsEmpty());
    EXPECT_EQ(Active(), (std::vector<Voice*>{a}));

    const size_t live = allocator.live.size();
    b->ReleaseImmediate(false);
    // One allocation fewer: the voice and its plug-in share a single block.
    EXPECT_EQ(allocator.live.size(), live - 1);
    EXPECT_TRUE(system->mExpelledVoiceList.IsEmpty());
    EXPECT_EQ(Active(), (std::vector<Voice*>{a}));

    a->Release();  // by command
    EXPECT_EQ(system->mNumActiveVoices, 1);
    system->ExecuteCommands();
    EXPECT_EQ(system->mNumActiveVoices, 0);
}

TEST_F(Voices, TheIteratorVisitsTheActiveArrayThenTheExpelledList)
{
    Voice* a = Plain(0);
    Voice* b = Plain(1);
    Voice* gone1 = Plain(2);
    Voice* gone2 = Plain(2);
    gone1->ExpelImmediate(EXPELREASON_ERROR);
    gone2->ExpelImmediate(EXPELREASON_ERROR);
    VoiceIterator it;
    std::vector<Voice*> seen;
    for (it.Reset(system); it.GetVoice(); it.Next()) seen.push_back(it.GetVoice());
    // Both expelled voices were put in at the head, so the last one expelled comes out first.
    EXPECT_EQ(seen, (std::vector<Voice*>{a, b, gone2, gone1}));  // the expelled list from its head
    EXPECT_EQ(a->GetPpuTicks(), 0u);
}

// The Recorder is built before the Refuser turns the voice down, so the failure comes with one
// plug-in already in place. The live allocations and the command index must both end where they
// started: a command left behind would later activate a voice that no longer exists.
TEST_F(Voices, APlugInThatRefusesReleasesTheHalfBuiltVoiceAndNoCommandIsWritten)
{
    Refuser::released = Refuser::destroyed = 0;
    Param p = PointerParam(&log);
    PlugInConfig1 configs[] = {Config(Recorder::Desc(), 1, &p), Config(Refuser::Desc(), 1)};
    const size_t live = allocator.live.size();
    const uint32_t commands = system->mCommandIndex;
    EXPECT_EQ(Voice::CreateInstance(system, 0, 2, configs), nullptr);
    EXPECT_EQ(Refuser::released, 1);
    EXPECT_EQ(Refuser::destroyed, 1);
    EXPECT_EQ(allocator.live.size(), live);
    EXPECT_EQ(system->mCommandIndex, commands);

    PlugInConfig1 unknown = Config(nullptr, 1);  // a plug-in nobody registered
    EXPECT_EQ(Voice::CreateInstance(system, 0, 1, &unknown), nullptr);
    EXPECT_EQ(allocator.live.size(), live);

    // Here the very next allocation fails, which is the voice's block itself, so there is nothing
    // to undo.
    allocator.failAt = allocator.count;  // no memory for the block
    EXPECT_EQ(Voice::CreateInstance(system, 0, 1, configs), nullptr);
    EXPECT_EQ(system->mCommandIndex, commands);
}

TEST_F(Voices, TheBalancerCullsTheNewestBatchFirstAndNeverPriorityOneHundred)
{
    system->SetSampleRate(32000.0f);
    CpuLoadBalancer balancer;
    balancer.Init(system);
    Voice* older = Plain(0);  // batch 1
    Param p = PointerParam(&log);
    PlugInConfig1 config = Config(Recorder::Desc(), 1, &p);
    // Created without running the commands, so this voice and the next one join in the same later
    // batch, newer than the first voice's.
    Voice* newer = Voice::CreateInstance(system, 0, 1, &config);
    Voice* keeper = Voice::CreateInstance(system, 0, 1, &config);
    older->SetPriority(50.0f);
    newer->SetPriority(50.0f);
    system->ExecuteCommands();  // batch 2: newer and keeper made
    // Fixed averages replace measured time, which makes the load exact: 3,000,000 + 3,000,000 + 0.
    // Culling one voice leaves 3,000,000, under the budget, so the second must survive the first
    // pass.
    for (Voice* v : {older, newer}) v->mCpuCycleAverager.OverRide(3000000.0f);
    keeper->mCpuCycleAverager.OverRide(0.0f);
    // Restarts the overhead count at the present tick, so the time spent setting up the test is
    // not charged to the load.
    balancer.mOverheadCounter.mCpuCycleStart = OSGetTick();
    balancer.Balance();  // 6,000,000 cycles against a budget of 5,248,800: one goes
    EXPECT_EQ(newer->mExpelReason, EXPELREASON_CPULIMIT);
    EXPECT_EQ(older->mExpelReason, EXPELREASON_NOTEXPELLED);

    // The keeper alone now exceeds the budget, so no cull can bring the load under it. The older
    // voice still goes, and the keeper stays because its priority was left at 100.
    keeper->mCpuCycleAverager.OverRide(100000000.0f);
    balancer.mOverheadCounter.mCpuCycleStart = OSGetTick();
    balancer.Balance();
    EXPECT_EQ(older->mExpelReason, EXPELREASON_CPULIMIT);
    EXPECT_EQ(keeper->mCurrentHomeList, VOICEHOME_ACTIVE);
    EXPECT_FLOAT_EQ(keeper->mPriority, 100.0f);
}

}  // namespace
