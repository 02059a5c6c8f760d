// The services the AI and race gameplay call around them, and the recording
// stand-ins their tests use: absent attributes, the message bus, the
// data-access answers, telemetry, pick-up sounds, the renderer's views,
// the HUD, the scripted controller and the traffic centres.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "attrib/TypeDesc.h"
#include "attrib/gen/AttribGen.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GTimer.h"
#include "gameplay/RUrTheZone.h"
#include "main/Startup.h"
#include "sound/music/SFXCTL_DynMusic.h"
#include "sound/PickupEvent.h"
#include "support/GameplayFakes.h"
#include "tests/sim/InterfaceStubs.h"

namespace {

using namespace GameplayFakes;

// Runs the fakes and small services that AI and race tests lean on, and checks that each one
// records or answers what it is told to. Much of what they stand in for is reached through
// globals, such as gTheDALManager, GRaceStatus::fObj and the traffic-centre table. A test
// therefore builds its fake as a local, or pairs Init with Shutdown, to keep its settings from the
// next test.
TEST(AIGameplayAttributes, AbsentAttributesReadAsZero)
{
    // No collection has this name, so the object is built but not valid. Its getters still have to
    // work, because game code reads attributes without asking first.
    const Attrib::Gen::aiprofile none(Attrib::StringToKey("no such profile"), 0);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.GetAttributePointer(Attrib::StringHash32("DCBDistanceLimiter"), 0), nullptr);
    EXPECT_EQ(none.Num_DCBDistanceLimiter(), 0u);
    EXPECT_FLOAT_EQ(none.BoostSkill(), 0.0f) << "the 100-byte layout reads from the zeroed area";
    EXPECT_EQ(none.SimultaneousBoosts(), 0);
    const unsigned char* area = static_cast<const unsigned char*>(Attrib::DefaultDataArea(100));
    ASSERT_NE(area, nullptr);
    // ASSERT stops at the first byte that is not zero, so a damaged area gives one message and not
    // a hundred.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(area[i], 0) << i;
}

// Notes the pick-up kinds it hears.
struct PickUpListener {
    // The handler is created from a const listener, so this method is const too and writes through
    // the pointer. The vector belongs to the test and must live as long as messages can arrive.
    void On(const MNotifyPickUpUsed& m) const { heard->push_back(static_cast<int>(m.fPickUpType)); }
    std::vector<int>* heard;
};

class AIGameplayMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The event system is created by the first test that needs it and kept for later ones.
        // Queues are therefore cleared before and after each test, or a message left over from one
        // could be heard in the next.
        if (!EventSys::Exists()) InitEventSystem();
        EventSys::ClearQueues(-1);
    }
    void TearDown() override
    {
        for (Dudaza::HHANDLER h : mHandlers) Dudaza::Handler::Destroy(h);
        EventSys::ClearQueues(-1);
    }
    // TearDown destroys only the handlers listed here, so a test must add each handler it creates.
    std::vector<Dudaza::HHANDLER> mHandlers;
};

TEST_F(AIGameplayMessages, AHandlerOnAPortHearsItsKindThereSendAtOnceEnqueueLater)
{
    const EventSys::Hash32 gameplay("Gameplay"), other("AIAction");
    std::vector<int> heard;
    const PickUpListener listener{&heard};
    mHandlers.push_back(Dudaza::Handler::Create(&listener, &PickUpListener::On, gameplay, 0));

    MNotifyPickUpUsed(0, static_cast<ePickUpType>(3)).Send(gameplay);
    EXPECT_EQ(heard, std::vector<int>{3}) << "Send delivers at once";
    // One difference at a time: first the right kind on the wrong port, then the wrong kind on the
    // right port.
    MNotifyPickUpUsed(0, static_cast<ePickUpType>(4)).Send(other);
    MJackKnife().Send(gameplay);
    EXPECT_EQ(heard.size(), 1u) << "another port or another kind is not heard";

    MNotifyPickUpUsed(0, static_cast<ePickUpType>(5)).Enqueue(gameplay, 0);
    MNotifyPickUpUsed(0, static_cast<ePickUpType>(6)).Enqueue(gameplay, 0);
    EXPECT_EQ(heard.size(), 1u) << "Enqueue waits for its queue";
    // Flushing delivers what waited in queue 0 in the order it was put there, so 5 comes before 6,
    // both after the 3 that was sent directly.
    EventSys::Flush(0);
    EXPECT_EQ(heard, (std::vector<int>{3, 5, 6}));
}

TEST(AIGameplayDataAccess, AnswersAsConfigured)
{
    DataAccess dal;
    dal.Answer(DataAccess::kLocalRacers, 2);
    dal.Answer(DataAccess::kCarClass, 3);
    dal.Answer(DataAccess::kQuickRaceCar, 17, 1);
    dal.Answer(DataAccess::kCareerCup, 2);
    struct Case {
        // The numbers are the raw ids game code asks with, and p1 picks the player where an answer
        // differs by player. For 7000, player 1 was given 17, while player 0 was given nothing and
        // reads 0.
        int id, p1, want;
    } cases[] = {{3009, -1, 2}, {6000, -1, 2}, {7016, -1, 3}, {7000, 0, 0}, {7000, 1, 17}};
    for (const Case& c : cases) {
        // A value that is never a real answer, so an answer of 0 can be told from an output that
        // was not written.
        int value = -99;
        EXPECT_TRUE(gTheDALManager.GetInt(c.id, value, c.p1, -1, -1)) << c.id;
        EXPECT_EQ(value, c.want) << c.id << " " << c.p1;
    }
    int value = -99;
    EXPECT_FALSE(gTheDALManager.GetInt(7000, value, 4, -1, -1)) << "only four players";
    // A refused question leaves the caller's variable alone. Players run from 0 to 3, so 4 is the
    // first one refused.
    EXPECT_EQ(value, -99);
}

TEST(AIGameplayTelemetry, NothingIsSentUntilTheLinkConnects)
{
    Telemetry link;
    EXPECT_FALSE(Mosk::MoskInterface::IsConnected());
    // These calls come before the link is up. They must do no harm, and they must not be saved for
    // later either.
    Mosk::ZYLWiiTelemetry::RaceEvent("Start", "test_racer", Mosk::Coordinate3d(1, 2, 3));
    Mosk::ZYLWiiTelemetry::SetState_Car("test_racer");
    EXPECT_EQ(link.mPlugin.mEvents, 0);
    EXPECT_EQ(link.mPlugin.mSent, 0);

    link.Connect();
    ASSERT_TRUE(Mosk::MoskInterface::IsConnected());
    Mosk::ZYLWiiTelemetry::RaceEvent("Start", "test_racer", Mosk::Coordinate3d(1, 2, 3));
    Mosk::MoskInterface::GetTelemetryPlugin()->LogEvent("Cops", "Spawn", "Patrol", Mosk::Coordinate3d(0, 0, 0));
    // Exactly the two events logged since connecting: the earlier race event was dropped, not sent
    // on.
    EXPECT_EQ(link.mPlugin.mEvents, 2);
    EXPECT_STREQ(link.mPlugin.mLastEventCategory, "Cops");
    EXPECT_STREQ(link.mPlugin.mLastEventText1, "Patrol");
}

TEST(AIGameplayAudio, OneShotsLoopsAndSpeechAreRecorded)
{
    Audio audio;
    struct Car : UCOM::Object {
        // The base is built before simable, so the car can already be handed to its own member
        // here.
        Car() : UCOM::Object(1), simable(this) {}
        Stubs::StubSimable simable;
    } car;
    const unsigned long lap = Attrib::StringHash32("race_lap_complete"), last = Attrib::StringHash32("race_last_lap");
    zyl::Audio::PickupEvent::PlaySingleShotPickup(lap, &car.simable);
    zyl::Audio::PickupEvent::PlaySingleShotPickup(last, &car.simable);
    EXPECT_EQ(Audio::OneShots(), (std::vector<unsigned long>{lap, last}));

    zyl::Audio::AudioEventParams params;
    params.attribKey = Attrib::StringHash32("rocket_homing");
    zyl::Audio::AudioEvent* loop =
        zyl::Audio::AudioEvent::CreateInstance(Attrib::StringHash32("audio_pickup"), params);
    ASSERT_NE(loop, nullptr);
    // The value passed to Update is what the record later shows as the loop's level.
    loop->Update(0.25f);
    // The loop is not touched through this pointer after its release; the checks below read the
    // fake's own record of it.
    loop->Release();
    ASSERT_EQ(Audio::Loops().size(), 3u) << "the two one-shots and the loop";
    // One-shots share this list with loops, so the loop is at index 2. The collection recorded is
    // params.attribKey, not the name handed to CreateInstance.
    EXPECT_EQ(Audio::Loops()[2].collection, Attrib::StringHash32("rocket_homing"));
    EXPECT_FLOAT_EQ(Audio::Loops()[2].level, 0.25f);
    EXPECT_TRUE(Audio::Loops()[2].released);
    EXPECT_FALSE(Audio::Loops()[2].dropped);

    zyl::Audio::SpeechManager& speech = Audio::Speech();
    speech.Update(60.0f);  // well past any least silence between two lines
    // Goes through the game's global pointer while the checks read the fake's reference, which
    // shows that both lead to the same speech manager.
    g_pZubSound->GetSpeechManager()->AddAction(eSpeechActor_Female);
    EXPECT_TRUE(speech.mNewAction);
    EXPECT_EQ(speech.mCurrentAction.Actor, eSpeechActor_Female);
}

TEST(AIGameplayAudio, MusicTakeOverNeedsARaceStatus)
{
    int racer = -1;
    float prob = -1.0f;
    // The first check means something only while no race status exists, so one left behind by
    // another test stops this one here.
    ASSERT_EQ(GRaceStatus::fObj, nullptr);
    EXPECT_FALSE(zyl::Audio::SFXCTL_DynMusic::GetMusicTakeOverProbability(racer, prob));
    GRaceStatus::Init();
    EXPECT_FALSE(zyl::Audio::SFXCTL_DynMusic::GetMusicTakeOverProbability(racer, prob)) << "no take-over is likely";
    // Still -1 after two refusals: a false answer does not write a racer index.
    EXPECT_EQ(racer, -1);
    GRaceStatus::fObj->mTakeOverRacerIdx = 2;
    GRaceStatus::fObj->mTakeOverProb = 0.75f;
    EXPECT_TRUE(zyl::Audio::SFXCTL_DynMusic::GetMusicTakeOverProbability(racer, prob));
    EXPECT_EQ(racer, 2);
    EXPECT_FLOAT_EQ(prob, 0.75f);
    // The checks after Init are EXPECTs, which carry on after a failure, so the global status is
    // always taken down.
    GRaceStatus::Shutdown();
}

TEST(AIGameplayRenderer, ViewsSeeWhatTheTestSays)
{
    Renderer renderer;
    bMatrix4 camera{};
    // An unturned camera, with its position in the last row as row vectors need it.
    camera.v0 = bVector4(1, 0, 0, 0);
    camera.v1 = bVector4(0, 1, 0, 0);
    camera.v2 = bVector4(0, 0, 1, 0);
    camera.v3 = bVector4(5, 6, 7, 1);
    renderer.SetView(View::PLAYER1, camera);
    renderer.SetVisible(View::PLAYER2, false);
    EXPECT_NE(View::Get(View::PLAYER1)->Active, 0);
    const bVector3 point(0, 0, 0);
    EXPECT_NE(View::Get(View::PLAYER1)->GetVisibleStateSB(&point, nullptr), 0);
    // The same point gets a different answer from each view, so visibility is set for one view and
    // does not depend on the point.
    EXPECT_EQ(View::Get(View::PLAYER2)->GetVisibleStateSB(&point, nullptr), 0);
}

TEST(AIGameplayHud, GenericMessagesAreKeptUntilFlushedByPlacement)
{
    Hud hud;
    // Requests go through the interface, as game code makes them, while the stored messages are
    // read from the fake itself.
    IGenericMessage& messages = hud;
    messages.RequestGenericMessage("BUSTED", 1, 2, MESSAGE_MODE_ONE_OFF, MESSAGE_PLACEMENT_PRIMARY,
                                   MESSAGE_PRIORITY_ONE);
    messages.RequestGenericMessage("HEAT", 0, 3, MESSAGE_MODE_LOOP, MESSAGE_PLACEMENT_SECONDARY, MESSAGE_PRIORITY_TWO);
    EXPECT_TRUE(messages.IsGenericMessageVisible(MESSAGE_PLACEMENT_PRIMARY, "BUSTED"));
    messages.FlushGenericMessages(MESSAGE_PLACEMENT_PRIMARY);
    EXPECT_FALSE(messages.AreAnyGenericMessagesVisible(MESSAGE_PLACEMENT_PRIMARY));
    // Only the flushed placement is emptied. The size is asserted because the next line reads
    // element 0.
    ASSERT_EQ(hud.mMessages.size(), 1u);
    EXPECT_EQ(hud.mMessages[0].text, "HEAT");
}

TEST(AIGameplayInput, ScriptedActionsReachTheQueueInOrder)
{
    ScriptedController pad(0);
    pad.Press(GAMEACTION_GAS, 0.5f);
    pad.Press(GAMEACTION_BRAKE);
    ASSERT_FALSE(pad.mQueue.IsEmpty());
    // GetAction shows the front of the queue without removing it, so it can be called twice for
    // the same press. PopAction is what moves on to the brake.
    EXPECT_EQ(pad.mQueue.GetAction()->id, GAMEACTION_GAS);
    EXPECT_FLOAT_EQ(pad.mQueue.GetAction()->data, 0.5f);
    pad.mQueue.PopAction();
    EXPECT_EQ(pad.mQueue.GetAction()->id, GAMEACTION_BRAKE);
    pad.mQueue.PopAction();
    EXPECT_TRUE(pad.mQueue.IsEmpty());
}

TEST(AIGameplayTraffic, ACentreIsListedWhileItLives)
{
    // Counted from whatever is already in the table, so centres that exist for other reasons do
    // not upset the test.
    const int before = static_cast<int>(ITrafficCenter::_mTable.size());
    {
        TrafficCenter centre;
        centre.mBasis.v3 = {10, 0, 20, 1};
        centre.mVelocity = {0, 0, 5};
        EXPECT_EQ(static_cast<int>(ITrafficCenter::_mTable.size()), before + 1);
        UMath::Matrix4 basis;
        UMath::Vector3 velocity;
        ASSERT_TRUE(centre.GetTrafficBasis(basis, velocity));
        EXPECT_FLOAT_EQ(basis.v3.z, 20.0f);
        EXPECT_FLOAT_EQ(velocity.z, 5.0f);
        // A centre that is not following stays in the table but refuses to give a basis, so
        // callers have to check the result.
        centre.mFollowing = false;
        EXPECT_FALSE(centre.GetTrafficBasis(basis, velocity));
    }
    // The inner block has ended, and destroying the centre took it off the list.
    EXPECT_EQ(static_cast<int>(ITrafficCenter::_mTable.size()), before);
}

TEST(AIGameplayStatus, StyleKindsBustAndSpinOut)
{
    RUrTheZone::Init();
    RUrTheZone::Enable(true);
    RUrTheZone* zone = RUrTheZone::Get(0);
    ASSERT_NE(zone, nullptr);
    zone->AddStylePoints(RUrTheZone::kStyleDrift, 120.0f);
    // Points of another style, and negative ones at that, leave the drift total at 120.
    zone->AddStylePoints(RUrTheZone::kStyleWrongWay, -3.0f);
    EXPECT_EQ(zone->GetDriftPoints(), 120);
    RUrTheZone::Enable(false);
    zone->AddStylePoints(RUrTheZone::kStyleDrift, 50.0f);
    EXPECT_EQ(zone->GetDriftPoints(), 120) << "a disabled tracker adds nothing";
    // Valid players are 0 to MAX_NUM_PLAYERS - 1, so the count itself is the first index to give
    // null.
    EXPECT_EQ(RUrTheZone::Get(RUrTheZone::MAX_NUM_PLAYERS), nullptr);
    RUrTheZone::Shutdown();

    const Attrib::Gen::pvehicle none(0u, 0);
    GArcadeStatus status(nullptr, none);
    GArcadeStatus::SpinOutSettings first, second;
    first.numberSpins = 2;
    second.numberSpins = 5;
    status.InitiateSpinout(first);
    // The second request comes while the first is still running, so the settings keep 2 spins and
    // not 5. SpinoutComplete is what ends the running one.
    status.InitiateSpinout(second);
    ASSERT_NE(status.GetSpinoutSettings(), nullptr);
    EXPECT_EQ(status.GetSpinoutSettings()->numberSpins, 2) << "a running spin-out is not replaced";
    status.SpinoutComplete();
    EXPECT_FALSE(status.mIsDoingSpinOut);
    status.SetIsBusted(true, nullptr);
    EXPECT_TRUE(status.mBusted);
    status.Reset();
    EXPECT_FALSE(status.mBusted);
    EXPECT_FLOAT_EQ(status.mVehicleDamage.GetHitpoints(), 1.0f);
}

TEST(AIGameplayStatus, TimerReadingsWithoutTimePassing)
{
    GTimer t;
    EXPECT_FLOAT_EQ(t.GetTime(), 0.0f);
    EXPECT_FALSE(t.IsRunning());
    t.Reset(5.0f);
    t.AddTime(-2.0f);
    // The penalty given while stopped is not saved up: after Start, a single further penalty gives
    // 7 and not 9.
    EXPECT_FLOAT_EQ(t.GetTime(), 5.0f) << "a stopped timer reads the same after a penalty";
    t.Start();
    EXPECT_TRUE(t.IsRunning());
    t.AddTime(-2.0f);
    // AddTime takes its argument away from the reading: 5 - (-2) = 7, so a negative amount makes
    // the time longer. The exact values hold only because no game time passes between the calls.
    EXPECT_FLOAT_EQ(t.GetTime(), 7.0f) << "a running one reads the penalty at once";
    t.Stop();
    EXPECT_FLOAT_EQ(t.GetTime(), 7.0f);
    t.Start();
    t.SetTime(1.0f);
    // Setting a time also stops a running timer, so a caller that wants it to go on must start it
    // again.
    EXPECT_FALSE(t.IsRunning());
    EXPECT_FLOAT_EQ(t.GetTime(), 1.0f);
}

}  // namespace
