// The cinematic and camera events: starting scenes (one at a time, moments
// and their pursuers, unknown types), scenery detail, light rigs, steering,
// the look's restored light-material scale and the one-player camera moment.
#include <cstring>
#include <memory>

#include "activities/NISActivity.h"
#include "ai/AITarget.h"
#include "camera/KIVManager.h"
#include "core/hash/bStringHash.h"
#include "events/Dudaza.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "physics/VehicleClass.h"
#include "render/CinematicTuning.h"
#include "render/LightMaterial.h"
#include "render/ShaperLights.h"
#include "sim/interfaces/INISCarControl.h"
#include "world/SceneryGroup.h"
#include "tests/activities/RaceFixture.h"
#include "support/ScopedFEProfiles.h"
#include "support/MomentMarkers.h"

using namespace RaceTest;

namespace {

// Drives the cinematic and camera events by building them and checking the state they leave
// behind. Make constructs an event in memory taken from the event system. Scene, steering and look
// events are checked straight after Make, while detail, light-rig and camera-moment events are
// checked once RunQueue has flushed the queue. Stub cars and players stand in for the game's
// objects through its interface lists, and the fixture clears away a scene still running after a
// test.
template <typename Event, typename... Args>
void Make(Args... args)
{
    new (EventSys::Event::Allocate(sizeof(Event), 0)) Event(args...);
}

void RunQueue() { EventSys::Flush(0); }

int gCompletes = 0;
void OnComplete(const MNISComplete&) { ++gCompletes; }

// A car at a position, with an AI whose target can be set.
class PlacedCar : public UCOM::Object, public Stubs::StubSimable, public Stubs::StubVehicle, public Stubs::StubVehicleAI {
public:
    // The 3 matches the three interface bases built on this object; Player passes 1 and
    // ControlledCar 2 in the same way.
    PlacedCar(unsigned int worldID, const UMath::Vector3& position)
        : UCOM::Object(3), StubSimable(this), StubVehicle(this), StubVehicleAI(this), worldID(worldID), position(position)
    {
    }
    // Cars live on a test's stack, so they must leave the interface lists before they die, or the
    // lists would keep dangling entries.
    ~PlacedCar() override { UnList(); }
    const UMath::Vector3& GetPosition() const override { return position; }
    unsigned int GetWorldID() const override { return worldID; }
    void GetTransform(UMath::Matrix4& m) const override
    {
        m = UMath::Matrix4::kIdentity;
        m.v3 = {position.x, position.y, position.z, 1.0f};
    }
    ISimable* GetSimable() const override { return const_cast<PlacedCar*>(this); }
    bool IsActive() const override { return true; }
    const UCrc32& GetVehicleClass() const override { return VehicleClass::CAR; }
    IVehicleAI* GetAIVehiclePtr() const override { return const_cast<PlacedCar*>(this); }
    AITarget* GetTarget() const override { return const_cast<AITarget*>(&target); }
    unsigned int worldID;
    UMath::Vector3 position;
    AITarget target;
};

class Player : public UCOM::Object, public Stubs::StubPlayer {
public:
    explicit Player(ISimable* car) : UCOM::Object(1), Stubs::StubPlayer(this), car(car)
    {
        AddToList(PLAYER_ALL);
        AddToList(PLAYER_LOCAL);
    }
    ~Player() override { UnList(); }
    ISimable* GetSimable() const override { return car; }
    bool IsLocal() const override { return true; }
    ISimable* car;
};

class CinematicEventsTest : public RaceFixture {
protected:
    // The options the data interfaces read.
    ScopedFEProfiles mProfiles;
    void SetUp() override
    {
        RaceFixture::SetUp();
        StartSim(Sim::USER_SINGLE);
        gCompletes = 0;
        mHandler = Dudaza::Handler::Create(&OnComplete, EventSys::Hash32("Gameplay"), 0);
        // With this setting at 0 a moment starts no scene, as the test of disabled moments checks,
        // so it is switched on before each test.
        DALManager::Get().SetInt(5056, 1);
    }
    void TearDown() override
    {
        // The order matters: the scene goes first, then the flush delivers what is still queued
        // while the handler exists, and the player leaves its lists before the base fixture shuts
        // down.
        if (INIS::mInstance != nullptr) {
            UCOM::QueryInterface<Sim::IActivity>(INIS::mInstance)->Release();
            Sim::Activity::Garbage::_mCollector.Collect();
        }
        EventSys::Flush(0);
        Dudaza::Handler::Destroy(mHandler);
        mPlayer.reset();
        RaceFixture::TearDown();
    }
    static void PlayMoment(const char* name = "MOMENT01")
    {
        Make<EPlayRaceNIS>(EventSys::Hash32(0u), name, "Moment", 0L, 0L, "", "", "");
    }
    // Null when no scene runs and also when the instance is of another class, so one ASSERT_NE
    // covers both.
    NISActivity* Cinematic() { return dynamic_cast<NISActivity*>(INIS::mInstance); }

    Dudaza::HHANDLER mHandler = nullptr;
    std::unique_ptr<Player> mPlayer;
};

TEST_F(CinematicEventsTest, ASecondSceneOnlyEmbedsItsTexts)
{
    Make<EPlayRaceNIS>(EventSys::Hash32(0u), "COUNT01", "Countdown", 0L, 0L, "", "", "");
    NISActivity* first = Cinematic();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetState(), NISACTIVITY_CREATING);
    // The countdown is still being created when the outro is asked for. The request must leave it
    // in place, with its type unchanged and the outro's pre.vp6 not taken over.
    Make<EPlayRaceNIS>(EventSys::Hash32(0u), "ENDING01", "Outro", 0L, 0L, "pre.vp6", "post.vp6", "");
    EXPECT_EQ(Cinematic(), first);
    EXPECT_EQ(first->GetType(), CAnimChooser::Countdown);
    EXPECT_STREQ(first->GetPreMovie(), "");
}

// A script may ask for an intro without naming its race: it plays where it
// was placed, with no race's offsets.
TEST_F(CinematicEventsTest, AnIntroWithoutAnEventIdStartsWithoutTheRacesOffsets)
{
    Make<EPlayRaceNIS>(EventSys::Hash32(0u), "INTRO01", "Intro", 0L, 0L, "", "", "");
    ASSERT_NE(Cinematic(), nullptr);
    EXPECT_EQ(Cinematic()->GetType(), CAnimChooser::Intro);
}

TEST_F(CinematicEventsTest, UnknownSceneTypesAndDisabledMomentsStartNothing)
{
    Make<EPlayRaceNIS>(EventSys::Hash32(0u), "SCENE01", "Sideways", 0L, 0L, "", "", "");
    EXPECT_EQ(INIS::mInstance, nullptr) << "an unknown type is reported and ignored";
    DALManager::Get().SetInt(5056, 0);
    PlayMoment();
    EXPECT_EQ(INIS::mInstance, nullptr);
}

TEST_F(CinematicEventsTest, AMomentCompletesAtOnceUnlessAPoliceCarChasesThePlayerNearby)
{
    PlacedCar player(1, {0.0f, 0.0f, 0.0f});
    mPlayer = std::make_unique<Player>(&player);
    // The moment's marker lies at the player's car, so the scene plays.
    MomentMarkers moments;
    moments.AddMoment("MOMENT01", 0);
    moments.AddMarker(0, bVector3(0.0f, 0.0f, 0.0f), 0);

    // At 100 units the chase holds the completion back; at 130 the cop is too far off and one
    // message arrives. The limit lies between the two.
    for (auto [distance, completes] : {std::pair{100.0f, 0}, {130.0f, 1}}) {
        PlacedCar cop(2, {0.0f, 50.0f, distance});  // height does not count
        cop.AddToList(VEHICLE_AICOPS);
        cop.target.mValid = true;
        cop.target.mTargetSimable = &player;
        gCompletes = 0;
        PlayMoment();
        ASSERT_NE(Cinematic(), nullptr) << distance;
        EXPECT_EQ(Cinematic()->GetState(), NISACTIVITY_PLAYING) << distance;
        EventSys::Flush(0);
        EXPECT_EQ(gCompletes, completes) << distance;
        // A scene still alive would keep the next request from starting its own, so it is released
        // and collected before the second distance. The last flush empties the queue ahead of the
        // next count.
        UCOM::QueryInterface<Sim::IActivity>(INIS::mInstance)->Release();
        Sim::Activity::Garbage::_mCollector.Collect();
        EventSys::Flush(0);
    }
}

TEST_F(CinematicEventsTest, SceneryDetailOutsideItsLevelsIsNone)
{
    for (auto [detail, expected] : {std::pair{7L, -1}, {3L, 3}, {-1L, -1}, {0L, 0}, {-2L, -1}}) {
        // Starts from 2, a value no row expects, so an event that changed nothing would fail.
        // Levels 0 and 3 are kept; 7 and -2 fall outside and become -1, the value for none.
        ForceAllSceneryDetailLevels = 2;
        Make<ENISDetail>(detail);
        RunQueue();
        EXPECT_EQ(ForceAllSceneryDetailLevels, expected) << detail;
    }
}

TEST_F(CinematicEventsTest, LightRigsChangeOnlyLightsOneToFour)
{
    eShaperLightRig* rigs[] = {&ShaperLightsCharacter1, &ShaperLightsCharacter2, &ShaperLightsCarsInGame1};
    eShaperLight before[3][4];
    for (int r = 0; r < 3; ++r) std::memcpy(before[r], rigs[r]->Lights, sizeof(before[r]));
    // Lights count from 1, so 0 and 5 are the nearest numbers outside the range. Either must be
    // refused without touching the three rigs.
    for (unsigned long light : {0ul, 5ul}) {
        Make<ENISLightRigs>(1ul, light, 1L, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
        RunQueue();
    }
    for (int r = 0; r < 3; ++r) EXPECT_EQ(std::memcmp(before[r], rigs[r]->Lights, sizeof(before[r])), 0) << r;

    // Rig 3 and light 4 land in the third rig's Lights[3]. The first float, 1, arrives as Theta
    // and the last, 6, as Scale.
    Make<ENISLightRigs>(3ul, 4ul, 1L, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
    RunQueue();
    EXPECT_EQ(ShaperLightsCarsInGame1.Lights[3].CameraSpace, LIGHT_CAMERA_SPACE);
    EXPECT_FLOAT_EQ(ShaperLightsCarsInGame1.Lights[3].Theta, 1.0f);
    EXPECT_FLOAT_EQ(ShaperLightsCarsInGame1.Lights[3].Scale, 6.0f);
    // The rigs are globals, so the changed one is put back for the tests that follow.
    std::memcpy(ShaperLightsCarsInGame1.Lights, before[2], sizeof(before[2]));
}

// Records the steering call alone; the other controls are inert.
class ControlledCar : public UCOM::Object, public Stubs::StubSimable, public INISCarControl {
public:
    ControlledCar() : UCOM::Object(2), StubSimable(this), INISCarControl(this) {}
    float GetBurnout() const override { return 0.0f; }
    void SetBurnout(float) override {}
    void SetBrakeLock(bool, bool) override {}
    void SetConstraintAngle(float) override {}
    void SetSteering(float s, float blend) override
    {
        steering = s;
        weight = blend;
    }
    bool SetNISPosition(const UMath::Matrix4&, bool, float) override { return true; }
    void RestoreState() override {}
    void FullAnimationControl(int) override {}
    bool IsUnderFullAnimationControl() override { return false; }
    void SetAnimPitch(float, float) override {}
    void SetAnimRoll(float, float) override {}
    void SetAnimShake(float, float, float, float) override {}
    float GetAnimPitch() const override { return 0.0f; }
    float GetAnimRoll() const override { return 0.0f; }
    float GetAnimShake() const override { return 0.0f; }
    float steering = 0.0f;
    float weight = 0.0f;
};

TEST_F(CinematicEventsTest, SteeringIsGivenInTurns)
{
    ControlledCar car;
    // 90 degrees is 90 / 360 = 0.25 turns; the blend weight passes through unscaled. No queue is
    // run before the checks, so the event has to act while it is built.
    Make<ENISSteering>(90.0f, 0.5f, car.GetInstanceHandle());
    EXPECT_FLOAT_EQ(car.steering, 0.25f);
    EXPECT_FLOAT_EQ(car.weight, 0.5f);
}

TEST_F(CinematicEventsTest, TheLookRestoresTheFacingScaleSavedBeforeItsFirstOverride)
{
    eLightMaterial listed;
    listed.NameHash = 0x93c0eaf6u;
    eLightMaterialData& material = listed.feData;
    material.EnvmapMaxScale = 0.75f;
    material.EnvmapMinScale = 0.25f;
    LightMaterialList.AddTail(&listed);
    Make<ENISVisualLook>(0.0f, 0.0f, 0.0f, 0L, 1.5f, -1.0f);
    EXPECT_FLOAT_EQ(material.EnvmapMaxScale, 1.5f);
    EXPECT_FLOAT_EQ(material.EnvmapMinScale, 0.25f);
    // A second override tells the saved value from the current one: had 1.5 been saved here, the
    // reset below would bring back 1.5 and not 0.75. The minimum is given as -1 throughout, which
    // leaves it at 0.25.
    Make<ENISVisualLook>(0.0f, 0.0f, 0.0f, 0L, 1.8f, -1.0f);
    EXPECT_FLOAT_EQ(material.EnvmapMaxScale, 1.8f);
    Make<ENISVisualLook>(0.0f, 0.0f, 0.0f, 0L, -1.0f, -1.0f);
    EXPECT_FLOAT_EQ(material.EnvmapMaxScale, 0.75f);
    // The material is on the stack and must leave the global list before it goes out of scope.
    listed.Remove();
}

TEST_F(CinematicEventsTest, ACinematicMomentNeedsASinglePlayer)
{
    PlacedCar a(1, {0.0f, 0.0f, 0.0f});
    PlacedCar b(2, {0.0f, 0.0f, 0.0f});
    Player one(&a);
    Player two(&b);
    TheKIVManager.SetGenericCameraToPlay("", -1);
    Make<ECinematicMoment>("CRASHCAMS", 2L);
    RunQueue();
    EXPECT_EQ(TheKIVManager.nPlayGenericTakeIndex, -1) << "split screen";

    // Leaves one listed player; the same event now goes through, with the name stored as its hash
    // and the take as given.
    two.UnList();
    Make<ECinematicMoment>("CRASHCAMS", 2L);
    RunQueue();
    EXPECT_EQ(TheKIVManager.nPlayGenericGroupHash, bStringHash("CRASHCAMS"));
    EXPECT_EQ(TheKIVManager.nPlayGenericTakeIndex, 2);
    TheKIVManager.SetGenericCameraToPlay("", -1);
}

}  // namespace
