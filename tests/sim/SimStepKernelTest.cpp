// Tests of the kernel's reach into the simulation's objects: the kernel
// activity's speed, state and input pause, silencing players when input
// pauses, evicting a sleeping body to make room, and the kernel's own tasks
// fetching player input, running every model and collecting released objects.
#include "SimStepTestSupport.h"

#include <string>
#include <vector>

#include "InterfaceStubs.h"
#include "attrib/Instance.h"
#include "physics/RigidBody.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/IFeedback.h"
#include "sim/SimActivity.h"
#include "sim/SimModel.h"
#include "sim/SimSystem.h"

namespace {

// ---- The kernel activity -----------------------------------------------------

struct KernelScript {
    // The first three fields are the answers ManagingKernel gives, the vectors record what it was
    // asked with. The defaults describe a kernel that runs at normal speed with input on.
    float speed = 1.0f;
    Sim::State state = Sim::STATE_ACTIVE;
    bool pause = false;
    std::vector<float> steps, speeds;
    std::vector<Sim::State> states;
};
// Global because the factory builds the kernel inside Sim::Init, so a test holds no pointer
// through which to script it.
KernelScript gScript;

class ManagingKernel : public Sim::Activity, public Sim::ITimeManager, public Sim::IStateManager {
public:
    ManagingKernel() : Sim::Activity(2), Sim::ITimeManager(this), Sim::IStateManager(this) {}
    // Gets the step and the speed in force, and returns the speed to use from now on. With 0.5
    // returned, a 1/60 s step advances simulated time by 1/120 s.
    float OnManageTime(float step, float speed) override
    {
        gScript.steps.push_back(step);
        gScript.speeds.push_back(speed);
        return gScript.speed;
    }
    // The return value becomes the simulation's state, and the argument is the state it had before
    // the call.
    Sim::State OnManageState(Sim::State current) override
    {
        gScript.states.push_back(current);
        return gScript.state;
    }
    bool ShouldPauseInput() override { return gScript.pause; }
    static Sim::IActivity* Construct(Sim::Param) { return new (kMemCategory_Gameplay, "Test", 0) ManagingKernel(); }
};
// Registers the class during static initialisation. The key must match the name given to
// StartWith, or Init finds no kernel activity.
UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::Prototype gManagingKernel(UCrc32("SimStepManagingKernel"),
                                                                             &ManagingKernel::Construct);

class SimKernelTest : public SimStepFixture {
protected:
    // Replaces the running simulation with one under the named kernel. It also resets gScript, so
    // a test must set its script after this call, not before. Tests that use it end with
    // Sim::Shutdown.
    void StartWith(const char* kernel)
    {
        SimHost::SetExists(false);
        gScript = KernelScript();
        Sim::Init(UCrc32(kernel), Sim::USER_SINGLE);
    }
};

TEST_F(SimKernelTest, TheKernelActivitySetsSpeedStateAndInputPauseEachStep)
{
    StartWith("SimStepManagingKernel");
    gScript.speed = 0.5f;
    Frame(kStep);
    EXPECT_FLOAT_EQ(Sim::GetSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(Sim::GetTimeStep(), 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(Sim::GetTime(), 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(mLastEnd.ElapsedSim, 1.0f / 120.0f) << "half-speed steps";
    EXPECT_FLOAT_EQ(mLastEnd.ElapsedReal, kStep) << "the real cadence stays 1/60 s";
    EXPECT_EQ(CountOf("ESimTask"), 20);

    Frame(kStep);
    ASSERT_EQ(gScript.steps.size(), 2u);
    EXPECT_FLOAT_EQ(gScript.steps[1], kStep);
    // The first call gets the initial speed 1, since no answer had been given yet. The step passed
    // in stays 1/60 s even at half speed, so a manager must not expect it to be scaled.
    EXPECT_FLOAT_EQ(gScript.speeds[0], 1.0f);
    EXPECT_FLOAT_EQ(gScript.speeds[1], 0.5f) << "the manager gets the speed it gave last";
    // STATE_NONE is what a new simulation starts in; the second entry is the answer to the first
    // call.
    EXPECT_EQ(gScript.states, (std::vector<Sim::State>{Sim::STATE_NONE, Sim::STATE_ACTIVE}));

    // Frozen with input paused: no step, input disabled until the kernel says otherwise.
    gScript.state = Sim::STATE_IDLE;
    gScript.pause = true;
    Frame(kStep);
    EXPECT_EQ(Sim::GetState(), Sim::STATE_IDLE);
    EXPECT_EQ(CountOf("ESimTask"), 0);
    EXPECT_FALSE(Sim::IsInputEnabled());
    gScript.pause = false;
    gScript.state = Sim::STATE_ACTIVE;
    // The state is active again, so speed 0 is the only thing left that can hold back the step.
    gScript.speed = 0.0f;
    Frame(kStep);
    EXPECT_TRUE(Sim::IsInputEnabled());
    EXPECT_EQ(CountOf("ESimTask"), 0) << "speed 0 makes no step even while active";
    Sim::Shutdown();
}

TEST_F(SimKernelTest, WithoutAKernelActivityTheSimulationRunsAtSpeedOneAndNeverActivates)
{
    // No prototype is registered under this name, so GetKernel returns null. With nobody to answer
    // OnManageState the state stays STATE_NONE, and no simulation task runs although the frame is
    // two steps long.
    StartWith("SimStepNoSuchKernel");
    ASSERT_EQ(Sim::Internal::mSystem->GetKernel(), nullptr);
    Frame(2 * kStep);
    EXPECT_EQ(Sim::GetState(), Sim::STATE_NONE);
    EXPECT_FLOAT_EQ(Sim::GetSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(Sim::GetTimeStep(), kStep);
    EXPECT_EQ(CountOf("ESimTask"), 0);
    Sim::Shutdown();
}

// ---- Input pause ---------------------------------------------------------------

std::vector<std::string> gLog;

// Writes each call to gLog under the player's name, so one comparison checks both which devices
// were called and the order across players.
class Feedback : public Stubs::StubFeedback {
public:
    Feedback(UCOM::Object* owner, const char* name) : Stubs::StubFeedback(owner), mName(name) {}
    void PauseEffects() override { gLog.push_back(mName + ".PauseEffects"); }
    void ResumeEffects() override { gLog.push_back(mName + ".ResumeEffects"); }
    void ResetEffects() override { gLog.push_back(mName + ".ResetEffects"); }
    std::string mName;
};

// A car whose driver controls can be cleared.
struct Car : UCOM::Object {
    // Sits on the same UCOM::Object as the simable. The player hands out only the simable, so the
    // input has to be found through the object they share.
    struct Input : Stubs::StubInput {
        using StubInput::StubInput;
        void ClearInput() override { gLog.push_back("ClearInput"); }
    };
    Car() : UCOM::Object(2), simable(this), input(this) {}
    Stubs::StubSimable simable;
    Input input;
};

// A player with an optional feedback device and car, entered in the given lists.
struct Player : UCOM::Object {
    struct Iface : Stubs::StubPlayer {
        using StubPlayer::StubPlayer;
        IFeedback* GetFFB() override { return ffb; }
        ISimable* GetSimable() const override { return car != nullptr ? &car->simable : nullptr; }
        bool IsLocal() const override { return local; }
        IFeedback* ffb = nullptr;
        Car* car = nullptr;
        bool local = true;
    };
    // The Feedback member exists even without a device; withFeedback only decides whether GetFFB
    // returns it or null. Every player enters PLAYER_ALL, so leaving out PLAYER_LOCAL is what sets
    // the remote one apart.
    Player(const char* name, bool withFeedback, Car* car, bool inLocalList)
        : UCOM::Object(2), player(this), feedback(this, name)
    {
        player.ffb = withFeedback ? &feedback : nullptr;
        player.car = car;
        player.AddToList(PLAYER_ALL);
        if (inLocalList) player.AddToList(PLAYER_LOCAL);
    }
    Iface player;
    Feedback feedback;
};

TEST_F(SimKernelTest, PausingInputSilencesLocalPlayersDisablesQueuesAndClearsDriverInputOnce)
{
    gLog.clear();
    // Declared before the players so that it is destroyed after them, as p1 keeps a pointer to it.
    Car car;
    Player p1("p1", true, &car, true), p2("p2", true, nullptr, true), noDevice("none", false, nullptr, true);
    Player remote("remote", true, nullptr, false);
    ActionQueue enabled(false), disabled(false);
    enabled.Enable(true);
    disabled.Enable(false);

    Sim::Internal::mSystem->PauseInput(true);
    // Each device is paused and then reset before the next player's turn. noDevice adds nothing
    // because its GetFFB is null, remote because it is not in PLAYER_LOCAL, and p2 has no car
    // whose input could be cleared.
    EXPECT_EQ(gLog, (std::vector<std::string>{"p1.PauseEffects", "p1.ResetEffects", "p2.PauseEffects",
                                              "p2.ResetEffects", "ClearInput"}));
    EXPECT_FALSE(enabled.IsEnabled());
    EXPECT_FALSE(disabled.IsEnabled());

    gLog.clear();
    Sim::Internal::mSystem->PauseInput(true);
    EXPECT_TRUE(gLog.empty()) << "already paused";

    Sim::Internal::mSystem->PauseInput(false);
    EXPECT_EQ(gLog, std::vector<std::string>{"ClearInput"}) << "no feedback calls when resuming";
    EXPECT_TRUE(enabled.IsEnabled());

    // A player in the local list that reports itself remote keeps its controls.
    gLog.clear();
    p1.player.local = false;
    Sim::Internal::mSystem->PauseInput(true);
    // ClearInput came last in the first pause, so a log ending with p2's reset shows that it was
    // skipped. Feedback goes by list membership, driver input also by IsLocal.
    EXPECT_EQ(gLog.back(), "p2.ResetEffects");
}

// ---- Eviction to make room for a rigid body ----------------------------------

std::vector<std::string> gKilled;

// A disposable simable with a collision body and a rigid body at `at`.
struct Prop : UCOM::Object {
    struct Disposable : Stubs::StubDisposable {
        using StubDisposable::StubDisposable;
        bool IsRequired() const override { return required; }
        bool required = false;
    };
    struct Simable : Stubs::StubSimable {
        using StubSimable::StubSimable;
        // Only records the request. The prop stays alive and RigidBody::mCount is untouched, so
        // one prop can be asked again in a later call.
        void Kill() override { gKilled.push_back(name); }
        IRigidBody* GetRigidBody() override { return rigid; }
        const IRigidBody* GetRigidBody() const override { return rigid; }
        IRigidBody* rigid = nullptr;
        std::string name;
    };
    struct Body : Stubs::StubCollisionBody {
        using StubCollisionBody::StubCollisionBody;
        bool IsSleeping() const override { return sleeping; }
        bool sleeping = true;
    };
    struct Rigid : Stubs::StubRigidBody {
        using StubRigidBody::StubRigidBody;
        const UMath::Vector3& GetPosition() const override { return at; }
        UMath::Vector3 at{};
    };
    // With isSimable false the object has no simable interface at all, which is why that part is
    // created on the heap here and not held as a member like the others.
    Prop(const char* name, float x, bool sleeping = true, bool required = false, bool isSimable = true)
        : UCOM::Object(4), disposable(this), body(this), rigid(this)
    {
        disposable.required = required;
        body.sleeping = sleeping;
        rigid.at = UMath::Vector3{x, 0.0f, 0.0f};
        if (isSimable) {
            simable = new Simable(this);
            simable->rigid = &rigid;
            simable->name = name;
        }
    }
    // Runs before the members and the UCOM::Object base are destroyed, so the simable goes while
    // its owner is still whole. Deleting null does nothing.
    ~Prop() { delete simable; }
    Disposable disposable;
    Body body;
    Rigid rigid;
    Simable* simable = nullptr;
};

TEST_F(SimKernelTest, SpawningAFullBodyBeyondTheLimitAsksTheFarthestSleepingDisposableToDie)
{
    gKilled.clear();
    const UMath::Vector3 here{0.0f, 0.0f, 0.0f};
    // firstFar and secondFar tie at distance 20, and the earlier one wins. The three farther
    // props, at 50, 60 and 70, each fail one condition: not required, asleep, and having a simable
    // to kill.
    Prop atSpawn("atSpawn", 0.0f), near("near", 10.0f), firstFar("firstFar", -20.0f), secondFar("secondFar", 20.0f);
    Prop required("required", 50.0f, true, true), awake("awake", 60.0f, false), notSimable("notSimable", 70.0f, true,
                                                                                             false, false);

    RigidBody::mCount = 52;
    EXPECT_FALSE(Sim::CanSpawnRigidBody(here, false));
    EXPECT_TRUE(gKilled.empty()) << "at the limit nothing is evicted";

    // Eviction starts only above the limit: 53 with false, and 65 with true further down, while 52
    // and 64 leave every prop alone.
    RigidBody::mCount = 53;
    EXPECT_FALSE(Sim::CanSpawnRigidBody(here, false)) << "the kill is only a request: the count stays";
    EXPECT_EQ(gKilled, std::vector<std::string>{"firstFar"}) << "one, the first of the farthest";

    gKilled.clear();
    RigidBody::mCount = 64;
    EXPECT_FALSE(Sim::CanSpawnRigidBody(here, true));
    EXPECT_TRUE(gKilled.empty());
    RigidBody::mCount = 65;
    // Seen from x = -20, firstFar is at distance 0, atSpawn at 20, near at 30 and secondFar at 40,
    // so distance counts from the spawn point, not the origin.
    Sim::CanSpawnRigidBody(UMath::Vector3{-20.0f, 0.0f, 0.0f}, true);
    EXPECT_EQ(gKilled, std::vector<std::string>{"secondFar"});

    // Only a body at the spawn point is left: it is never chosen.
    gKilled.clear();
    // atSpawn still sleeps and the count is still 65, so a search does take place; a candidate
    // must be farther than 0 to be chosen.
    near.body.sleeping = firstFar.body.sleeping = secondFar.body.sleeping = false;
    Sim::CanSpawnRigidBody(here, false);
    EXPECT_TRUE(gKilled.empty());
    // The count is a static that this test wrote directly, so it must be put back or later tests
    // would start with 65 bodies.
    RigidBody::mCount = 0;
}

// ---- The kernel's own tasks ------------------------------------------------------

int gFetches = 0;
std::vector<float> gModelSteps;

// Constructing one is enough for the kernel's input task to find it; no test code adds it to a
// list.
struct InputPlayer : UCOM::Object {
    struct Iface : Stubs::StubInputPlayer {
        using StubInputPlayer::StubInputPlayer;
        void FetchInput() override { ++gFetches; }
    };
    InputPlayer() : UCOM::Object(1), iface(this) {}
    Iface iface;
};

class StepModel : public Sim::Model {
public:
    StepModel() : Sim::Model(nullptr, nullptr, UCrc32("SimStepModel"), 0), mAttributes(nullptr, 0) {}
    // Counted in a static because the model is gone when a test looks. The count runs on across
    // tests, so they compare it with a value taken beforehand.
    ~StepModel() override { ++sDeleted; }
    void OnProcessFrame(float dt) override { gModelSteps.push_back(dt); }
    void GetTransform(UMath::Matrix4& transform) const override { transform = UMath::Matrix4::kIdentity; }
    const Attrib::Instance& GetAttributes() const override { return mAttributes; }
    Attrib::Instance mAttributes;
    static inline int sDeleted = 0;

protected:
    bool OnDraw(Sim::Packet*) override { return false; }
};

TEST_F(SimKernelTest, KernelTasksFetchInputEveryStepAndRunModelsWithTheLastFramesTime)
{
    gFetches = 0;
    gModelSteps.clear();
    InputPlayer a, b;
    // Not deleted by the test: the simulation deletes a model after ReleaseModel or when it shuts
    // down. Constructing it is enough to make Sim::IsEmpty false.
    StepModel* model = new StepModel();
    EXPECT_FALSE(Sim::IsEmpty());
    SimHost::SetState(Sim::STATE_ACTIVE);
    // Allows two steps in one frame, so a frame of 2 * kStep gives two players two fetches each, 4
    // in all.
    MaxSimStages = 2;

    Frame(2 * kStep);
    EXPECT_EQ(gFetches, 2 * 2) << "every input player on each step that runs tasks";
    EXPECT_TRUE(gModelSteps.empty()) << "models run on the variable step: not in the first frame";
    Frame(kStep);
    ASSERT_EQ(gModelSteps.size(), 1u);
    // This frame was only kStep long, but the model gets the 2 * kStep of the frame before it.
    EXPECT_FLOAT_EQ(gModelSteps[0], 2 * kStep);

    // A released model is deleted at the start of the next step and runs no more.
    const int deleted = StepModel::sDeleted;
    // Only marks the model for deletion, and the pointer must not be used after the next Frame.
    // The deletion comes before models run, so gModelSteps keeps its single entry.
    model->ReleaseModel();
    Frame(kStep);
    EXPECT_EQ(StepModel::sDeleted, deleted + 1);
    EXPECT_EQ(gModelSteps.size(), 1u);
}

TEST_F(SimKernelTest, ShutdownDeletesModelsStillAlive)
{
    const int deleted = StepModel::sDeleted;
    new StepModel();
    SimHost::SetExists(false);
    EXPECT_EQ(StepModel::sDeleted, deleted + 1);
    EXPECT_TRUE(Sim::IsEmpty());
}

}  // namespace
