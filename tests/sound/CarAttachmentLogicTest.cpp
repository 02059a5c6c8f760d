// Which non-player cars get sound states: the audible and detach radii at
// their edges, kick-outs when a context or the combined allowance is full,
// traffic's own allowance, cars the simulation stopped, and the lists while
// the logic is inactive.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sim/interfaces/INIS.h"
#include "sound/CarAttachmentLogic.h"
#include "sound/CarSoundConn.h"
#include "sound/LodInfoState.h"
#include "sound/SndCamera.h"
#include "sound/SoundConn.h"
#include "sound/StateManagers.h"
#include "sound/ZubCarStates.h"
#include "sound/Zub_CarState.h"
#include "support/TestSound.h"
#include "tests/sim/InterfaceStubs.h"
#include "tests/sound/CarSoundFixture.h"
#include "tests/sound/SoundProbes.h"

namespace {

using zyl::Audio::CarAttachmentLogic;
using zyl::Audio::LodInfoState;

// Client end for every test car. It answers no service, so the fixture sets a car's position and
// its simulated flag by hand.
struct SilentCar : Sim::IServiceable {
    bool OnService(HSIMSERVICE, Sim::Packet*) override { return false; }
};

// A cinematic that plays, with its own audio or without.
struct PlayingCinematic : UCOM::Object, Stubs::StubNIS {
    // UCOM::Object is the first base, so it is already constructed when StubNIS receives this.
    // Nothing hands the object to the logic: a cinematic counts as playing just by existing, so
    // the tests control it by scope.
    explicit PlayingCinematic(bool ownAudio) : UCOM::Object(1), Stubs::StubNIS(this), mOwnAudio(ownAudio) {}
    bool IsPlaying() const override { return true; }
    bool UseNISAudio() const override { return mOwnAudio; }
    bool mOwnAudio;
};

// Distances (m): every context hears within 100 and lets go beyond 120.
constexpr float kAudible = 100.0f;
// The 20 m between the two radii keep a car near the edge from flickering: at 110 m a heard car
// may stay heard, while a silent one gets no state.
constexpr float kDetach = 120.0f;

// The managers keep a reference to mLogic, so it is declared before them and destroyed after them.
struct CarAttachmentLogicTest : soundprobe::RegistryScope {
    void SetUp() override
    {
        RegistryScope::SetUp();
        // Registers the four state types before Make asks the managers to create states of them.
        CSTATEMGR_Base::RegisterSTATE(&ZubAITunerCar::s_StateInfo);
        CSTATEMGR_Base::RegisterSTATE(&ZubCopCar::s_StateInfo);
        CSTATEMGR_Base::RegisterSTATE(&ZubTrafficCar::s_StateInfo);
        CSTATEMGR_Base::RegisterSTATE(&ZubTruck::s_StateInfo);
        // One listener, with camera and car both at the origin, so a test car's x is its distance.
        SndCamera::NumPlayers = 1;
        SndCamera::m_CurCamPos[0] = bVector3(0.0f, 0.0f, 0.0f);
        SndCamera::m_v3WorldCarPos[0] = bVector3(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        // The order matters: ExitWorld takes the states back while the cars still exist, then the
        // connections go, and last the sound's raw pointers to the fixture's managers are cleared
        // before those managers are destroyed.
        mLogic.ExitWorld();
        mConns.clear();
        for (CSTATEMGR_Base*& manager : mSound->m_pStateMgr) manager = nullptr;
        RegistryScope::TearDown();
    }
    // The four managers with `full` full and `light` light states each,
    // the logic entered and given these limits and radii.
    void Enter(zyl::Audio::StatesLimit ai, zyl::Audio::StatesLimit cop, zyl::Audio::StatesLimit traffic,
               int combined)
    {
        Make(mAi, eMM_AIRACECAR, ai);
        Make(mCops, eMM_COPCAR, cop);
        Make(mTraffic, eMM_TRAFFIC, traffic);
        Make(mTrucks, eMM_TRUCK, {0, 0});
        mLogic.EnterWorld();
        // One entry per context, in the order of the eCarContextType values, with trucks given
        // nothing. The values are written after EnterWorld, so they replace whatever it stored.
        const zyl::Audio::StatesLimit limits[] = {ai, cop, {0, 0}, traffic};
        for (int i = 0; i < CarAttachmentLogic::eCarContextType_Max; ++i) {
            mLogic.mCarContexts[i].statesLimit = limits[i];
            // The logic works with squared distances, so 100 m is stored as 10000.
            mLogic.mCarContexts[i].fAudibleRadSquared = kAudible * kAudible;
            mLogic.mCarContexts[i].fDetatchRadSquared = kDetach * kDetach;
        }
        mLogic.mMaxCombinedHiLodCars = combined;
    }
    void Make(zyl::Audio::CSTATEMGR_CarState& manager, eMAINMAPSTATES slot, zyl::Audio::StatesLimit limit)
    {
        manager.Initialize(slot);
        // Full states come first: a limit of {2, 1} makes three states, 0 and 1 full and 2 light.
        for (int i = 0; i < limit.MaxHiLodStates + limit.MaxLowLodStates; ++i) {
            auto* state = static_cast<LodInfoState*>(manager.CreateState(0, 0));
            state->mbIsLightLod = i >= limit.MaxHiLodStates;
            state->Setup(0);
        }
        mSound->m_pStateMgr[slot] = &manager;
    }
    // A connected, simulated car at x on the axis through the listener.
    Zub_CarState& Car(Sound::Context context, float x)
    {
        // The id grows with the list, 100, 101 and so on, so each car of a test has its own.
        SoundConn::Pkt_Car_Open open(carsound::Vehicle("car"), 100 + static_cast<unsigned int>(mConns.size()),
                                     context, true, false, nullptr);
        mConns.push_back(std::make_unique<CarSoundConn>(Sim::ConnectionData{&mClient, &open, UCrc32("CarSoundConn")}));
        // The packet opens the car as spooled, which leaves it uncommitted, so the flag is set by
        // hand.
        mConns.back()->mConnected = true;
        Zub_CarState& car = *mConns.back()->mState;
        car.mSimUpdating = true;
        carsound::PlaceCar(car, x, 0.0f, 0.0f);
        return car;
    }
    // One sound frame: the logic's choice, then the managers bind their lists.
    void Frame()
    {
        // Update has to run first, because the AttachCarState calls bind the lists it has just
        // chosen.
        mLogic.Update();
        mAi.AttachCarState(CarAttachmentLogic::eCarContextType_Ai);
        mCops.AttachCarState(CarAttachmentLogic::eCarContextType_Cop);
        mTrucks.AttachCarState(CarAttachmentLogic::eCarContextType_Truck);
        mTraffic.AttachCarState(CarAttachmentLogic::eCarContextType_Traffic);
    }
    static bool Heard(const Zub_CarState& car) { return car.GetAttachedState() != nullptr; }
    // Heard is tested first, so the attached state is dereferenced only when there is one.
    static bool Light(const Zub_CarState& car) { return Heard(car) && car.GetAttachedState()->mbIsLightLod; }

    carsound::SoundVault mVault;
    TestSound mSound;
    CarAttachmentLogic mLogic;
    zyl::Audio::CSTATEMGR_AICar mAi{mLogic};
    zyl::Audio::CSTATEMGR_CopCar mCops{mLogic};
    zyl::Audio::CSTATEMGR_TrafficCar mTraffic{mLogic};
    zyl::Audio::CSTATEMGR_Truck mTrucks{mLogic};
    SilentCar mClient;
    std::vector<std::unique_ptr<CarSoundConn>> mConns;
};

TEST_F(CarAttachmentLogicTest, AudibleStrictlyInsideTheAudibleRadiusAndHeldUpToTheDetachRadius)
{
    // Four full states for two cars, so a refusal can come only from the distance.
    Enter({4, 0}, {0, 0}, {0, 0}, 4);
    Zub_CarState& inside = Car(Sound::CONTEXT_AIRACER, kAudible - 0.01f);
    Zub_CarState& edge = Car(Sound::CONTEXT_AIRACER, kAudible);
    Frame();
    EXPECT_TRUE(Heard(inside));
    EXPECT_FALSE(Heard(edge)) << "exactly at the audible distance is not audible";

    // A heard car keeps its state out to the detach distance itself.
    carsound::PlaceCar(inside, kDetach, 0.0f, 0.0f);
    Frame();
    EXPECT_TRUE(Heard(inside));
    carsound::PlaceCar(inside, kDetach + 0.01f, 0.0f, 0.0f);
    Frame();
    EXPECT_FALSE(Heard(inside));
    EXPECT_EQ(mAi.GetNumAttachedStates(), 0);
}

TEST_F(CarAttachmentLogicTest, AFullContextFreesItsFarthestHeardCarOutsideTheAudibleRadiusForTheNearestWaitingOne)
{
    // Two states for three cars, with a combined allowance of 4, so it is the context's own limit
    // that binds. The waiting car is made first to show that table order gives no priority.
    Enter({2, 0}, {0, 0}, {0, 0}, 4);
    Zub_CarState& waiting = Car(Sound::CONTEXT_AIRACER, 90.0f);
    Zub_CarState& a = Car(Sound::CONTEXT_AIRACER, 50.0f);
    Zub_CarState& b = Car(Sound::CONTEXT_AIRACER, 60.0f);
    Frame();
    EXPECT_TRUE(Heard(a) && Heard(b)) << "the nearest first, whatever the table's order";
    EXPECT_FALSE(Heard(waiting));
    // Both drift outside the audible radius, b the farther.
    carsound::PlaceCar(a, 105.0f, 0.0f, 0.0f);
    // At 105 m and 110 m both are still within the detach radius and would keep their states if
    // nobody were waiting at 90 m.
    carsound::PlaceCar(b, 110.0f, 0.0f, 0.0f);
    Frame();
    EXPECT_TRUE(Heard(a));
    EXPECT_FALSE(Heard(b)) << "the farthest goes";
    EXPECT_FALSE(Heard(waiting)) << "the freed state is taken the next frame";
    // The waiting car takes the state freed a frame earlier. The other car stays heard at 105 m
    // because no audible car needs its state any more.
    Frame();
    EXPECT_TRUE(Heard(waiting));
    EXPECT_TRUE(Heard(a));
    EXPECT_EQ(mAi.GetNumAttachedStates(), 2);
}

TEST_F(CarAttachmentLogicTest, ACarThatFreesAFullStateWaitsForItRatherThanTakingALightOne)
{
    // One full and one light state. The newcomer at 20 m could take the light one at once, but
    // that would leave it light just as a full one comes free.
    Enter({1, 1}, {0, 0}, {0, 0}, 4);
    Zub_CarState& leaving = Car(Sound::CONTEXT_AIRACER, 50.0f);
    Frame();
    ASSERT_TRUE(Heard(leaving) && !Light(leaving));
    carsound::PlaceCar(leaving, 110.0f, 0.0f, 0.0f);
    Zub_CarState& coming = Car(Sound::CONTEXT_AIRACER, 20.0f);
    Frame();
    EXPECT_FALSE(Heard(leaving));
    EXPECT_FALSE(Heard(coming)) << "the light state stays free this frame";
    Frame();
    EXPECT_TRUE(Heard(coming) && !Light(coming));
}

TEST_F(CarAttachmentLogicTest, WithTheCombinedAllowanceUsedUpTheFarthestFullCandidateOfAnyContextGoes)
{
    // The cops at 30 m and 35 m use up the allowance of 2. Being inside the audible radius they
    // cannot be kicked out, although the AI context still has two full states free.
    Enter({2, 1}, {2, 0}, {0, 0}, 2);
    Zub_CarState& cop1 = Car(Sound::CONTEXT_COP, 30.0f);
    Zub_CarState& cop2 = Car(Sound::CONTEXT_COP, 35.0f);
    Frame();
    ASSERT_TRUE(Heard(cop1) && Heard(cop2));
    // The AI context has room, but the cops hold the whole allowance: with
    // nobody to kick out the racer gets a light state.
    Zub_CarState& racer = Car(Sound::CONTEXT_AIRACER, 10.0f);
    Frame();
    EXPECT_TRUE(Light(racer));
    // Once a cop drifts out of hearing, a second racer takes the farthest one's allowance.
    carsound::PlaceCar(cop1, 110.0f, 0.0f, 0.0f);
    carsound::PlaceCar(cop2, 115.0f, 0.0f, 0.0f);
    Zub_CarState& second = Car(Sound::CONTEXT_AIRACER, 15.0f);
    // The farthest cop, at 115 m, gives way, and the second racer stays silent for this frame
    // because the only light state is taken.
    Frame();
    EXPECT_TRUE(Heard(cop1));
    EXPECT_FALSE(Heard(cop2));
    EXPECT_FALSE(Heard(second));
    Frame();
    EXPECT_TRUE(Heard(second) && !Light(second));
    // Of the allowance of 2, one cop and the second racer hold one each, which leaves 0; the light
    // racer does not count.
    EXPECT_EQ(mLogic.mCurMaxCombinedHiLodCars, 0);
}

TEST_F(CarAttachmentLogicTest, TrafficNeverCountsAgainstTheCombinedAllowance)
{
    // A combined allowance of 0 stops the racer despite its free full state, while both traffic
    // cars are heard.
    Enter({1, 0}, {0, 0}, {2, 0}, 0);
    Zub_CarState& van = Car(Sound::CONTEXT_TRAFFIC, 10.0f);
    Zub_CarState& bus = Car(Sound::CONTEXT_TRAFFIC, 20.0f);
    Zub_CarState& racer = Car(Sound::CONTEXT_AIRACER, 5.0f);
    Frame();
    EXPECT_TRUE(Heard(van) && Heard(bus));
    EXPECT_FALSE(Heard(racer)) << "no combined allowance and no light state";
    EXPECT_EQ(mLogic.mCurMaxCombinedHiLodCars, 0);
    // A heard traffic car outside hearing is kicked out only for traffic.
    carsound::PlaceCar(bus, 110.0f, 0.0f, 0.0f);
    // Dropping the bus would free nothing the racer could use, so at 110 m it simply keeps its
    // state.
    Frame();
    EXPECT_TRUE(Heard(bus));
    EXPECT_FALSE(Heard(racer));
}

TEST_F(CarAttachmentLogicTest, ACarTheSimulationStoppedLosesItsStateUnlessACinematicPlaysItsOwnAudio)
{
    Enter({2, 0}, {0, 0}, {0, 0}, 2);
    Zub_CarState& racer = Car(Sound::CONTEXT_AIRACER, 10.0f);
    Frame();
    ASSERT_TRUE(Heard(racer));
    racer.mSimUpdating = false;
    {
        // The block ends this cinematic before the next one is made, so the two never play
        // together.
        PlayingCinematic cinematic(true);
        Frame();
        EXPECT_TRUE(Heard(racer));
    }
    {
        PlayingCinematic cinematic(false);
        Frame();
        EXPECT_FALSE(Heard(racer));
    }
    EXPECT_EQ(mAi.GetNumAttachedStates(), 0);
}

TEST_F(CarAttachmentLogicTest, InactiveTheListsAreEmptyAndLeavingTheWorldTakesEveryNonPlayerStateBack)
{
    EXPECT_TRUE(mLogic.GetHighLodAttachList(CarAttachmentLogic::eCarContextType_Ai).empty());
    Enter({2, 0}, {0, 0}, {1, 0}, 2);
    Zub_CarState& racer = Car(Sound::CONTEXT_AIRACER, 10.0f);
    Zub_CarState& van = Car(Sound::CONTEXT_TRAFFIC, 10.0f);
    // Update is called without Frame so that the chosen list can be checked before a manager binds
    // it.
    mLogic.Update();
    EXPECT_EQ(mLogic.GetHighLodAttachList(CarAttachmentLogic::eCarContextType_Ai).size(), 1u);
    mAi.AttachCarState(CarAttachmentLogic::eCarContextType_Ai);
    mTraffic.AttachCarState(CarAttachmentLogic::eCarContextType_Traffic);
    ASSERT_TRUE(Heard(racer) && Heard(van));
    // The states are taken back by ExitWorld itself, with no further frame.
    mLogic.ExitWorld();
    EXPECT_FALSE(Heard(racer));
    EXPECT_FALSE(Heard(van));
    EXPECT_TRUE(mLogic.GetHighLodAttachList(CarAttachmentLogic::eCarContextType_Ai).empty());
    // At 5 m this car is well inside the audible radius, so distance is not what keeps it silent.
    Car(Sound::CONTEXT_AIRACER, 5.0f);
    Frame();
    EXPECT_EQ(mAi.GetNumAttachedStates(), 0) << "an inactive logic attaches nothing";
}

}  // namespace
