// Tests of the update and system event actions: what each reaches, the probe
// the sound update queues, and the events that must not write or print
// beyond what they were given.
#include "SimStepTestSupport.h"

#include <cstring>

#include "database/memcard/WiiMemcardManager.h"
#include "devlink/ScreenPrintf.h"
#include "support/ScreenPrintfLines.h"
#include "main/TimeManager.h"
#include "sound/SndCamera.h"
#include "sim/SimServer.h"
#include "sound/CarSoundConn.h"
#include "sound/SoundConn.h"
#include "support/TestSound.h"
#include "world/WorldConn.h"

namespace {

// Posts single update and system events by hand, with no frame around them, and checks what their
// actions reach: world bodies, sound, the memory card, the sound state table and the screen. Post
// only places an event on queue 0; its action happens when RunQueues pops it, so expectations come
// after that call. The actions work on globals, which the tests save or reset around their own
// use.
template <typename E, typename... Args>
void Post(Args... args)
{
    // Allocate reserves room in the queue and placement new builds the event there, so the test
    // holds no object to delete. The arguments are deduced, so callers write the types the
    // constructor takes, such as 0.02f or 40L.
    new (EventSys::Event::Allocate(sizeof(E), 0)) E(args...);
}

class SimUpdateEventsTest : public SimStepFixture {};

TEST_F(SimUpdateEventsTest, SoundUpdateQueuesTheBarrierProbeAndWorldUpdateFeedsTheWorld)
{
    Post<ESoundUpdate>(0.02f);
    RunQueues();
    // RunQueues goes on until both queues are empty, so the probe posted by the sound update runs
    // in the same call and appears second.
    EXPECT_EQ(mTrace, (std::vector<std::string>{"ESoundUpdate", "EAudioWorldTest"}));

    // The world update services the world's body connections with its time step.
    struct Body : Sim::IServiceable {
        bool OnService(HSIMSERVICE, Sim::Packet*) override { return true; }
    } body;
    // Services are set up before the connection opens, and the connection is closed before they
    // are restored.
    WorldConn::InitServices();
    WorldConn::Pkt_Body_Open open(3, UMath::Matrix4::kIdentity);
    HSIMSERVICE service = Sim::OpenService(UCrc32(WorldConn::kServiceKey), &open, &body);
    // The world update acts on this flag and clears it; the elapsed count starts at zero so that
    // the check below sees only this update.
    TimeManager::NeedToPrepareWorldTimestep = 1;
    TimeManager::WorldTimeElapsedSinceLastFrame = 0;
    Post<EWorldUpdate>(0.5f);
    RunQueues();
    // The server files the body under 3, the ID given in its open packet.
    EXPECT_EQ(WorldConn::_Server->mBodies.at(3)->time, 0.5f);
    Sim::CloseService(service);
    WorldConn::RestoreServices();
    EXPECT_EQ(TimeManager::NeedToPrepareWorldTimestep, 0);
    // Half a second comes to 0.5 * 60750000 = 30375000, give or take one for rounding.
    EXPECT_NEAR(static_cast<double>(TimeManager::WorldTimeElapsedSinceLastFrame), 0.5 * 60750000.0, 1.0);
    TimeManager::WorldTimeElapsedSinceLastFrame = 0;
}

TEST_F(SimUpdateEventsTest, WorldBodyPacketsNameTheirConnectionAndCastBackToThemselves)
{
    const UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    WorldConn::Pkt_Body_Open open(7, m);
    WorldConn::Pkt_Body_Send send(9, m);
    // Through the base pointer the code no longer knows which packet it holds, so class, type and
    // cast must work from the object itself. The IDs 7 and 9 differ so that a mix-up would show.
    Sim::Packet* p = &open;
    EXPECT_EQ(p->ConnectionClass(), UCrc32("WorldBodyConn"));
    EXPECT_EQ(p->Type(), UCrc32("Pkt_Body_Open"));
    EXPECT_EQ(Sim::Packet::Cast<WorldConn::Pkt_Body_Open>(p)->mID, 7u);
    p = &send;
    EXPECT_EQ(p->ConnectionClass(), UCrc32("World_UpdateBody"));
    EXPECT_EQ(p->Type(), UCrc32("Pkt_Body_Send"));
    EXPECT_EQ(Sim::Packet::Cast<WorldConn::Pkt_Body_Send>(p)->mID, 9u);
}

TEST_F(SimUpdateEventsTest, AssetCommitsAndAutosaveNeedTheirSystems)
{
    ZubSound* savedSound = g_pZubSound;
    MemcardManager* savedCard = MemcardManager::spInstance;
    // Both pointers are cleared so that the first round of events finds neither a sound system nor
    // a memory card.
    g_pZubSound = nullptr;
    MemcardManager::spInstance = nullptr;
    Post<ECommitAudioAssets>();
    Post<EAutoSave>();
    Post<ECommitRenderAssets>();
    RunQueues();  // nothing to reach, nothing happens

    {
        TestSound sound;
        SoundConn::Pkt_Car_Open open(nullptr, 0, Sound::CONTEXT_TRAFFIC, true, false, nullptr);
        CarSoundConn conn(Sim::ConnectionData{nullptr, &open, UCrc32("CarSoundConn")});
        WiiMemcardManager card;
        card.mProfileLoaded = true;  // autosaves are taken once a profile is loaded
        // The instance now points to a local object, so no event may run between the end of this
        // block and the restore below.
        MemcardManager::spInstance = &card;
        Post<ECommitAudioAssets>();
        Post<EAutoSave>();
        RunQueues();
        EXPECT_TRUE(conn.mConnected) << "the car's audio is committed";
        EXPECT_TRUE(card.mAutosaveRequested);
    }
    g_pZubSound = savedSound;
    MemcardManager::spInstance = savedCard;
}

TEST_F(SimUpdateEventsTest, SoundGameStatesAreSetAndClearedOnlyInsideTheTable)
{
    int saved[kNumGameFlowSndStates];
    std::memcpy(saved, GameFlowSndState, sizeof saved);
    std::memset(GameFlowSndState, 0, sizeof GameFlowSndState);
    // State 3 is set and stays at 0x7fff; state 14 is set and cleared again, ending at 0. The
    // indices -1 and kNumGameFlowSndStates lie just outside either end and must change nothing.
    Post<ESndGameState>(3, true);
    Post<ESndGameState>(14, true);
    Post<ESndGameState>(14, false);
    Post<ESndGameState>(-1, true);
    Post<ESndGameState>(kNumGameFlowSndStates, true);
    RunQueues();
    for (int i = 0; i < kNumGameFlowSndStates; ++i) EXPECT_EQ(GameFlowSndState[i], i == 3 ? 0x7fff : 0) << i;
    std::memcpy(GameFlowSndState, saved, sizeof saved);
}

TEST_F(SimUpdateEventsTest, DebugScreenMessageShowsItsTextAsItStands)
{
    ClearScreenPrintf();
    // The text holds conversion signs on purpose: used as a format string, it would ask for
    // arguments that nobody passed.
    Post<EDebugScreenMessage>("lap 100%s %d", 2.5f, 40L, 60L);
    RunQueues();
    ASSERT_EQ(ShownScreenLineCount(), 1);
    const ShownScreenLine line = ShownScreenLineAt(0);
    EXPECT_EQ(line.x, 40);
    EXPECT_EQ(line.y, 60);
    EXPECT_FLOAT_EQ(line.lifetime, 2.5f);
    EXPECT_EQ(line.text, "lap 100%s %d");
    ClearScreenPrintf();
}

}  // namespace
