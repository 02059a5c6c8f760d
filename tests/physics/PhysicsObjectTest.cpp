// Physics objects and their behaviours: loading by mechanic, the run order
// from "BEHAVIOR_ORDER", pausing, killing, the body service and the halts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "attrib/gen/AttribGen.h"
#include "core/memory/MemoryOperators.h"
#include "lib/EventSequenceWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "events/EventSequencerEngine.h"
#include "events/EventSequencerSystem.h"
#include "events/EventSys.h"
#include "physics/Behavior.h"
#include "physics/BehaviorSpecsPtr.h"
#include "physics/PhysicsObject.h"
#include "physics/VehicleBehavior.h"
#include "sim/InterfaceStubs.h"
#include "sim/Sim.h"
#include "sim/SimConnection.h"
#include "support/SimHost.h"
#include "support/ThrowingAsserts.h"
#include "world/WorldConn.h"

namespace {

// The probes, the object and the tests share this one list, so a test reads call order straight
// from it. It outlives the objects that write to it: a probe destroyed at the end of a test still
// adds its "gone" entry, which the next SetUp clears.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// A behaviour that logs what it is told, under its signature's name.
class Probe : public Behavior {
public:
    Probe(const BehaviorParams& bp, const char* name) : Behavior(bp, 0), mName(name) {}
    // Destruction is logged too, so a test can tell when a behaviour was really released and what
    // was notified before or after that.
    ~Probe() override { Log().push_back(mName + " gone"); }
    void Reset() override { Log().push_back(mName + " reset"); }
    void OnTaskSimulate(float) override { Log().push_back(mName); }
    void OnBehaviorChange(const UCrc32&) override { Log().push_back(mName + " changed"); }
    void OnPause() override { Log().push_back(mName + " paused"); }
    void OnUnPause() override { Log().push_back(mName + " resumed"); }
    std::string mName;
};

// The name is a template argument, so each name yields its own plain function with the signature a
// Prototype takes. The argument must be an array with static storage, which is why the names below
// are namespace-scope arrays and not string literals.
template <const char* Name>
Behavior* MakeProbe(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, Name, 0) Probe(bp, Name);
}

// A rigid-body behaviour that offers its owner IRigidBody.
class ProbeBody : public Probe, public Stubs::StubRigidBody {
public:
    // Both bases need the owner: Probe gets it inside the parameters, the stub interface gets it
    // directly from bp.fowner.
    explicit ProbeBody(const BehaviorParams& bp) : Probe(bp, "Body"), Stubs::StubRigidBody(bp.fowner) {}
    const UMath::Vector3& GetPosition() const override { return kPosition; }
    const UMath::Vector3& GetLinearVelocity() const override { return kVelocity; }
    void GetMatrix4(UMath::Matrix4& m) const override
    {
        m = UMath::Matrix4::kIdentity;
        // The 9s differ from kPosition on purpose. If the body service reported the matrix
        // translation as it stands, the checks for 1, 2, 3 in the service test would fail.
        m.v3 = UMath::Vector4{9, 9, 9, 1};  // stale: the position replaces it
    }
    static inline const UMath::Vector3 kPosition{1, 2, 3};
    static inline const UMath::Vector3 kVelocity{4, 5, 6};
    static Behavior* Make(const BehaviorParams& bp) { return new (kMemCategory_Physics, "Body", 0) ProbeBody(bp); }
};

// A behaviour of the vehicle kind that can be loaded on a plain Thing, to see what VehicleBehavior
// reports when its owner is no vehicle.
class VehicleProbe : public VehicleBehavior {
public:
    explicit VehicleProbe(const BehaviorParams& bp) : VehicleBehavior(bp, 0) {}
    void Reset() override {}
    static Behavior* Make(const BehaviorParams& bp) { return new (kMemCategory_Physics, "VP", 0) VehicleProbe(bp); }
};

constexpr char kEngineA[] = "EngineA";
constexpr char kEngineB[] = "EngineB";
constexpr char kAi[] = "Ai";
constexpr char kStyle[] = "Style";
constexpr char kDraft[] = "Draft";
// Each entry ties a signature hash to its maker. Load hashes the string it is given in the same
// way, so the spelling here must match the one a test passes in.
Behavior::Prototype gEngineA(UCrc32(kEngineA), MakeProbe<kEngineA>);
Behavior::Prototype gEngineB(UCrc32(kEngineB), MakeProbe<kEngineB>);
Behavior::Prototype gAi(UCrc32(kAi), MakeProbe<kAi>);
Behavior::Prototype gStyle(UCrc32(kStyle), MakeProbe<kStyle>);
Behavior::Prototype gDraft(UCrc32(kDraft), MakeProbe<kDraft>);
Behavior::Prototype gBody(UCrc32("Body"), ProbeBody::Make);
Behavior::Prototype gVehicleProbe(UCrc32("VehicleProbe"), VehicleProbe::Make);

// The world's body connections, counted.
struct BodyConnection : Sim::Connection {
    explicit BodyConnection(const Sim::ConnectionData& data) : Sim::Connection(data)
    {
        // The static members record what the last opened connection was asked for, so a test can
        // check it without holding the connection, which may already have deleted itself.
        ++opened;
        lastId = Sim::Packet::Cast<WorldConn::Pkt_Body_Open>(data.pkt)->mID;
        lastServer = data.server;
    }
    // Connections delete themselves once closed.
    void OnClose() override
    {
        ++closed;
        delete this;
    }
    int OnStatusCheck() override { return 0; }
    // The connection must come from new, because OnClose ends with delete this.
    static Sim::Connection* Make(const Sim::ConnectionData& data) { return new BodyConnection(data); }
    // SetUp zeroes the two counters before each test, but lastId and lastServer keep their values,
    // so read those after checking that a connection was opened.
    static inline int opened = 0, closed = 0;
    static inline unsigned int lastId = 0;
    static inline UCrc32 lastServer;
};

// The smallest concrete object the tests can create. It has no model, and its collection name
// picks the pvehicle record that supplies BEHAVIOR_ORDER and the tuning references.
class Thing : public PhysicsObject {
public:
    Thing(const char* collection) : PhysicsObject("pvehicle", collection, SIMABLE_VEHICLE, nullptr, 0) {}
    IModel* GetModel() override { return nullptr; }
    const IModel* GetModel() const override { return nullptr; }
    // This override runs no behaviours itself, yet Step still logs them after "object". Running
    // them is therefore the work of OnTask, not of this method.
    void OnTaskSimulate(float) override { Log().push_back("object"); }
};

const UCrc32 kEngine("BEHAVIOR_MECHANIC_ENGINE");  // the key's own hash
const UCrc32 kRigid("BEHAVIOR_MECHANIC_RIGIDBODY");  // the key's own hash
const UCrc32 kAiMech("BEHAVIOR_MECHANIC_AI");  // the key's own hash
const UCrc32 kStyleMech("BEHAVIOR_MECHANIC_STYLE");  // the key's own hash
const UCrc32 kDraftMech("BEHAVIOR_MECHANIC_DRAFT");  // the key's own hash

// Builds and loads a small attribute vault for each test. Things read their records from it, so
// they have to be gone before TearDown unloads it; the tests keep them as locals or collect them
// in the test body.
class PhysicsObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs once per test, but a function-local static is constructed once per process,
        // so the connection type is registered a single time.
        static Sim::Connection::Prototype bodyConn(UCrc32("WorldBodyConn"), BodyConnection::Make);
        // The event system is created by the first test that needs it and stays up for the later
        // ones; TearDown does not close it.
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("pvehicle");
        VaultWriter::CollectionBuilder* car = db.AddCollection("pvehicle", "car");
        // AI first, then the rigid body, then the engine.
        car->SetUInt("BEHAVIOR_ORDER", BEHAVIOR_MECHANIC_AI.GetHash32(), 0);
        // The array index is the run priority: AI 0, rigid body 1, engine 2. A mechanic that is
        // not in the array gets the array's length, here 3.
        car->SetUInt("BEHAVIOR_ORDER", BEHAVIOR_MECHANIC_RIGIDBODY.GetHash32(), 1);
        car->SetUInt("BEHAVIOR_ORDER", BEHAVIOR_MECHANIC_ENGINE.GetHash32(), 2);
        // The car names its engine; a bare car names none. (A builder's
        // pointer lasts only until the next collection is added.)
        car->SetRefSpec("engine", "engine", "v8", 0);
        db.AddClass("engine");
        db.AddCollection("engine", "default");
        db.AddCollection("engine", "v8");
        db.AddCollection("pvehicle", "bare");
        // The bytes are kept in a member, not a local, so they stay in place from the load until
        // TearDown has unloaded the vault.
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        Log().clear();
        BodyConnection::opened = BodyConnection::closed = 0;
    }
    void TearDown() override
    {
        SimHost::SetExists(false);
        VaultTest::UnloadVault("db", mDb, true);
    }
    // A null sig becomes UCrc32::kNull, which asks for the mechanic's behaviour to be released.
    // The result is null in that case and also for a signature with no Prototype.
    Behavior* Load(PhysicsObject& o, UCrc32 mechanic, const char* sig)
    {
        return o.LoadBehavior(mechanic, sig ? UCrc32(sig) : UCrc32::kNull, Sim::Param());
    }
    // Runs one 60 Hz step and returns a copy of just that step's entries. Whatever was logged
    // earlier is dropped, so check older entries before calling this.
    std::vector<std::string> Step(PhysicsObject& o)
    {
        Log().clear();
        o.OnTask(o.GetSimulateTask(), 1.0f / 60.0f);
        return Log();
    }

    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
};

using Names = std::vector<std::string>;

// The loading order is Draft, EngineA, Style, Ai, so a list that merely kept that order would
// fail. Sorted by priority, Ai (0) and EngineA (2) come first; Draft and Style tie at 3 and keep
// the order in which they were loaded.
TEST_F(PhysicsObjectTest, RunOrderFollowsBehaviorOrderAndUnlistedRunLastInLoadingOrder)
{
    Thing car("car");
    Load(car, kDraftMech, kDraft);
    Load(car, kEngine, kEngineA);
    Load(car, kStyleMech, kStyle);
    Load(car, kAiMech, kAi);
    EXPECT_EQ(car.FindBehavior(kEngine)->GetPriority(), 2);
    EXPECT_EQ(car.FindBehavior(kAiMech)->GetPriority(), 0);
    EXPECT_EQ(car.FindBehavior(kDraftMech)->GetPriority(), 3);  // the array's length
    EXPECT_EQ(car.FindBehavior(kStyleMech)->GetPriority(), 3);
    EXPECT_EQ(Step(car), (Names{"object", "Ai", "EngineA", "Draft", "Style"}));
    EXPECT_EQ(car.GetBehaviors().size(), 4u);
}

TEST_F(PhysicsObjectTest, LoadingTheSameSignatureKeepsTheBehaviourAndNullReleasesIt)
{
    Thing car("car");
    Behavior* engine = Load(car, kEngine, kEngineA);
    ASSERT_NE(engine, nullptr);
    Log().clear();
    // The same pointer must come back. A behaviour rebuilt for an unchanged signature would lose
    // its state.
    EXPECT_EQ(Load(car, kEngine, kEngineA), engine);
    EXPECT_TRUE(Log().empty());  // no change, no notification

    Load(car, kAiMech, kAi);
    Log().clear();
    EXPECT_NE(Load(car, kEngine, kEngineB), nullptr);  // replaced: released, then built
    // The order shows two separate steps. The old engine is destroyed and Ai hears of the release,
    // then the new engine is bound and both Ai and EngineB hear of that, so Ai is told twice.
    EXPECT_EQ(Log(), (Names{"EngineA gone", "Ai changed", "Ai changed", "EngineB changed"}));

    Log().clear();
    EXPECT_EQ(Load(car, kEngine, nullptr), nullptr);
    EXPECT_EQ(Log(), (Names{"EngineB gone", "Ai changed"}));  // one notification
    EXPECT_EQ(car.FindBehavior(kEngine), nullptr);
    EXPECT_FALSE(car.IsBehaviorActive(kEngine));
    // The mechanic is already empty here, and an unknown signature leaves it empty, so the reset
    // that follows finds nothing to act on.
    EXPECT_EQ(Load(car, kEngine, "NoSuchBehavior"), nullptr);
    EXPECT_FALSE(car.ResetBehavior(kEngine));
}

TEST_F(PhysicsObjectTest, PausedBehaviourKeepsItsPlaceAndResumesInIt)
{
    Thing car("car");
    Load(car, kEngine, kEngineA);
    Load(car, kAiMech, kAi);
    Log().clear();
    car.PauseBehavior(kAiMech, true);
    // The repeated call must have no effect: the log below holds one "Ai paused", so pausing is a
    // state and not a count, and a single unpause is enough.
    car.PauseBehavior(kAiMech, true);
    EXPECT_EQ(Log(), (Names{"Ai paused"}));
    EXPECT_FALSE(car.IsBehaviorActive(kAiMech));
    EXPECT_TRUE(car.IsBehaviorActive(kEngine));
    EXPECT_EQ(Step(car), (Names{"object", "EngineA"}));
    car.PauseBehavior(kAiMech, false);
    // Ai was loaded after EngineA but has priority 0. It must come back in front of EngineA, not
    // be added again at the end.
    EXPECT_EQ(Step(car), (Names{"object", "Ai", "EngineA"}));
    Log().clear();
    car.Reset();
    // Reset walks the behaviours in run order too, not in loading order.
    EXPECT_EQ(Log(), (Names{"Ai reset", "EngineA reset"}));
}

TEST_F(PhysicsObjectTest, KilledObjectLoadsNothingAndStepsWithoutSimulating)
{
    // Allocated on the heap because Kill leaves the object to the garbage collector, which
    // destroys it later. The pointer stays usable until Collect below and must not be used after
    // it.
    Thing* car = new (kMemCategory_Physics, "Thing", 0) Thing("car");
    Load(*car, kEngine, kEngineA);
    const unsigned int handle = reinterpret_cast<unsigned int>(car->GetInstanceHandle());
    // The world ID is the instance handle with one extra bit set. The body connection receives
    // this same ID when it opens.
    EXPECT_EQ(car->GetWorldID(), handle | 0x1000000u);
    car->Kill();
    EXPECT_EQ(Load(*car, kAiMech, kAi), nullptr);
    Log().clear();
    // A killed object still accepts its own simulate task and returns true, but neither "object"
    // nor "EngineA" is logged. A task that is not its own gets false.
    EXPECT_TRUE(car->OnTask(car->GetSimulateTask(), 0.1f));
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(car->OnTask(nullptr, 0.1f));  // not its task
    Log().clear();
    PhysicsObject::Garbage::_mCollector.Collect();  // what the kernel does at the next step
    // Kill did not destroy the behaviour at once: "EngineA gone" appears when the collector runs.
    EXPECT_EQ(Log(), (Names{"EngineA gone"}));
}

TEST_F(PhysicsObjectTest, RigidBodyOpensTheWorldBodyServiceOnce)
{
    Thing car("car");
    // Without a rigid body the object still answers: a zero position and an identity transform,
    // which callers can use without checking for a body.
    EXPECT_EQ(car.GetRigidBody(), nullptr);
    EXPECT_EQ(car.GetPosition().x, 0.0f);
    UMath::Matrix4 m;
    car.GetTransform(m);
    EXPECT_EQ(m.v0.x, 1.0f);

    ASSERT_NE(Load(car, kRigid, "Body"), nullptr);
    EXPECT_NE(car.GetRigidBody(), nullptr);
    EXPECT_EQ(BodyConnection::opened, 1);
    EXPECT_EQ(BodyConnection::lastServer, UCrc32(0x998c21c0u));
    EXPECT_EQ(BodyConnection::lastId, car.GetWorldID());
    HSIMSERVICE service = car.GetBodyService();
    ASSERT_NE(service, nullptr);

    // The connection asks for the body's placement and velocity.
    WorldConn::Pkt_Body_Service packet;
    ASSERT_TRUE(service->Service(&packet));
    EXPECT_EQ(packet.mMatrix.v0.x, 1.0f);
    // The translation row comes from GetPosition (1, 2, 3) and not from the 9s that GetMatrix4
    // writes, while the rotation part stays the identity.
    EXPECT_EQ(packet.mMatrix.v3.x, 1.0f);
    EXPECT_EQ(packet.mMatrix.v3.y, 2.0f);
    EXPECT_EQ(packet.mMatrix.v3.z, 3.0f);
    EXPECT_EQ(packet.mMatrix.v3.w, 1.0f);
    EXPECT_EQ(packet.mVelocity.x, 4.0f);
    EXPECT_EQ(packet.mVelocity.z, 6.0f);
    EXPECT_FALSE(car.OnService(nullptr, &packet));  // not its service

    // Replaced by another body: the service stays as it is.
    Load(car, kRigid, nullptr);
    EXPECT_EQ(car.GetRigidBody(), nullptr);
    // Releasing the body does not close the service. The handle stays valid, but a request fails
    // until a body is bound again.
    EXPECT_FALSE(service->Service(&packet));  // no body to report
    Load(car, kRigid, "Body");
    // The count is still 1: the second body takes over the open service instead of opening
    // another. Kill is what closes it.
    EXPECT_EQ(BodyConnection::opened, 1);
    car.Kill();
    EXPECT_EQ(BodyConnection::closed, 1);
    EXPECT_EQ(car.GetBodyService(), nullptr);
}

TEST_F(PhysicsObjectTest, QueryBehaviorAnswersOnlyForTheBoundMechanic)
{
    {
        Thing car("car");
        Load(car, kRigid, "Body");
        // A marker that is not null and is never dereferenced. It shows that a failed query leaves
        // the caller's pointer alone instead of clearing it.
        IRigidBody* body = reinterpret_cast<IRigidBody*>(0x1);
        EXPECT_FALSE(car.QueryBehavior(kEngine, &body));
        EXPECT_EQ(body, reinterpret_cast<IRigidBody*>(0x1));  // untouched
        EXPECT_TRUE(car.QueryBehavior(kRigid, &body));
        EXPECT_EQ(body, car.GetRigidBody());
        IEngine* engine = nullptr;
        EXPECT_FALSE(car.QueryBehavior(kEngine, &engine));  // no engine loaded
        // Loaded under the draft mechanic so that the rigid body bound above is not replaced. The
        // static_cast holds because VehicleProbe::Make builds a VehicleBehavior.
        VehicleBehavior* vb = static_cast<VehicleBehavior*>(Load(car, kDraftMech, "VehicleProbe"));
        ASSERT_NE(vb, nullptr);
        EXPECT_EQ(vb->GetVehicle(), nullptr);  // the owner is no vehicle
    }
}

// A thing driven by an event sequencer.
class SequencedThing : public Thing {
public:
    SequencedThing(EventSequencer::IEngine* sequencer) : Thing("car"), mSequencer(sequencer) {}
    // ProcessStimulus reaches the sequencer through this override. The plain Thing below has none,
    // and the same stimulus does nothing there.
    EventSequencer::IEngine* GetEventSequencer() override { return mSequencer; }
    EventSequencer::IEngine* mSequencer;
};

TEST_F(PhysicsObjectTest, StimulusGoesToTheObjectsSequencer)
{
    EventSequenceWriter w;
    const uint32_t kick = EventSys::ConstHash32("kick");
    const uint32_t action = w.AddAction(EventSys::ConstHash32("roll"), 1.0f, {}, {});
    // The one state answers "kick" by going back to itself through the "roll" action. It has no
    // entry for "shove", so that stimulus must leave the engine idle.
    const uint32_t rest = w.AddState(0, 0, 0, {{kick, EventSys::ConstHash32("rest"), action}});
    const uint32_t restId = EventSys::ConstHash32("rest");
    w.AddEngine("thing", {{EventSys::ConstHash32("main"), w.AddSystem(restId, restId, {{restId, rest}})}});
    const std::vector<unsigned char> built = w.BuildImage();
    // The image stays at one aligned address from registration to unregistration, which names it
    // by that same pointer. The assertion below guards the fixed size before the copy.
    alignas(16) static unsigned char image[1024];
    ASSERT_LE(built.size(), sizeof(image));
    std::copy(built.begin(), built.end(), image);
    ASSERT_EQ(1, EventSequencer::RegisterEngines(image, unsigned(built.size())));
    EventSequencer::IEngine* engine = EventSequencer::Create(nullptr, EventSys::Hash32("thing"), Sim::GetTime(), 1.0f);
    ASSERT_NE(engine, nullptr);

    Thing plain("car");
    plain.ProcessStimulus(kick);  // no sequencer: nothing happens
    SequencedThing thing(engine);
    thing.ProcessStimulus(EventSys::ConstHash32("shove"));
    EXPECT_FALSE(engine->AnySystemInAction());
    thing.ProcessStimulus(kick);
    // No time passes after the kick, so the action of length 1 is still under way and the system
    // is caught in transition.
    EXPECT_TRUE(engine->GetSystemByIndex(0)->IsInTransition());

    // The engine was created from the registered image, so it is released before the image is
    // unregistered.
    engine->Release();
    EXPECT_EQ(1, EventSequencer::UnregisterEngines(image));
}

TEST_F(PhysicsObjectTest, OwnershipChainsEndOnCycles)
{
    Thing a("car"), b("car"), c("car");
    EXPECT_FALSE(a.IsOwnedBy(&b));
    a.SetOwnerObject(&b);
    b.SetOwnerObject(&c);
    EXPECT_EQ(a.GetOwner(), static_cast<ISimable*>(&b));
    EXPECT_TRUE(a.IsOwnedBy(&b));
    // Ownership is followed through the chain: a belongs to b and b to c, so a also belongs to c.
    // The next check shows that it does not work backwards.
    EXPECT_TRUE(a.IsOwnedBy(&c));
    EXPECT_FALSE(c.IsOwnedBy(&a));
    c.SetOwnerObject(&a);  // a loop: the walks still end
    // No link matches null, so this walk and the player check have to go round the whole loop a,
    // b, c. They must notice the cycle and answer false instead of running forever.
    EXPECT_FALSE(a.IsOwnedBy(nullptr));
    EXPECT_FALSE(a.IsOwnedByPlayer());
    // Once the loop is closed, a is reached again through b and c, so it counts as its own owner.
    EXPECT_TRUE(a.IsOwnedBy(&a));
}

TEST_F(PhysicsObjectTest, TuningRecordsComeFromTheOwnersReferenceItsOwnRecordOrDefault)
{
    using Specs = BehaviorSpecsPtr<Attrib::Gen::engine>;
    const unsigned long kDefault = 0xEEC2271A;
    Thing car("car"), bare("bare"), none("no_such_car");  // pvehicle has no "default": no record at all
    // The lookup tries the owner's reference at the given index, then the owner's own collection
    // key, then the default key when the owner has no valid record. The lines below take these
    // cases in turn.
    EXPECT_EQ(Specs::LookupKey(&car, 0), Attrib::StringToKey("v8"));
    EXPECT_EQ(Specs::LookupKey(&car, 1), Attrib::StringToKey("car"));  // no element 1: the car's own key
    EXPECT_EQ(Specs::LookupKey(&bare, 0), Attrib::StringToKey("bare"));
    ASSERT_FALSE(none.GetAttributes().IsValid());
    EXPECT_EQ(Specs::LookupKey(&none, 0), kDefault);
    // The car holds no chassis reference, so the key falls back to the car's own name.
    EXPECT_EQ(BehaviorSpecsPtr<Attrib::Gen::chassis>::LookupKey(&car, 0), Attrib::StringToKey("car"));

    // LookupKey only yields a key, which need not exist in the engine class. Constructing the
    // pointer settles that: "v8" is found, while "bare" is missing and gives way to the default
    // collection.
    EXPECT_EQ(Specs(&car, 0).GetCollection(), Attrib::StringToKey("v8"));
    EXPECT_EQ(Specs(&bare, 0).GetCollection(), kDefault);  // no engine "bare": the engine default
}

TEST_F(PhysicsObjectTest, NullAttachAndUnknownRemovalHalt)
{
    Thing car("car");
    // While this guard lives, a halt arrives as an exception the test can catch. It is declared
    // after car and so destroyed first, which means car is torn down with the guard already gone.
    ThrowingAsserts guard;
    try {
        car.Attach(nullptr);
        FAIL() << "no halt";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("object!=NULL"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("PhysicsObject"), std::string::npos) << e.what();
    }
    EXPECT_THROW(car.Detach(nullptr), AssertionThrown);

    Behavior* engine = Load(car, kEngine, kEngineA);
    // An empty list that never held the engine, so Remove cannot find it and must halt. The engine
    // itself stays bound to car.
    PhysicsObject::Behaviors other;
    try {
        other.Remove(engine);
        FAIL() << "no halt";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("iter!=end()"), std::string::npos) << e.what();
    }
}

}  // namespace
