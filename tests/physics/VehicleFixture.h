// Vehicles for the tests: small behaviours registered under the class names
// the vehicle chooses (suspensions, engines, AI drivers, drawing, sound ...),
// a vault of car tunings, a bounds pack with the cars' collision shapes, and
// a fixture that makes cars through the "PVehicle" factory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "camera/CameraAI.h"
#include "core/com/UCOMFactory.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventQueue.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "lib/BoundsPackWriter.h"
#include "lib/ChunkWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/ChunkLoaders.h"
#include "main/Startup.h"
#include "physics/PVehicle.h"
#include "physics/VehicleBehavior.h"
#include "sim/InterfaceStubs.h"
#include "sim/SimEntity.h"
#include "sim/interfaces/IRaceEngine.h"
#include "support/CarBoxBounds.h"
#include "support/PhysicsCars.h"
#include "support/SimHost.h"

namespace VehicleFixture {

// Never destroyed: a car still alive at the end of the program logs its
// behaviours' release after every static of the test has gone.
inline std::vector<std::string>& Log()
{
    // Being inline, the function gives every source file that includes this header the same
    // vector.
    static std::vector<std::string>* log = new std::vector<std::string>();
    return *log;
}

// A behaviour that logs its making, release, pauses and resets under its
// class name.
class Probe : public VehicleBehavior {
public:
    // The entry is written once the VehicleBehavior base is built, so the order of "+" lines is
    // the order in which behaviours were made. The interface count must match the interfaces a
    // derived class adds.
    Probe(const BehaviorParams& bp, const char* name, unsigned int interfaces)
        : VehicleBehavior(bp, interfaces), mName(name)
    {
        Log().push_back("+" + mName);
    }
    ~Probe() override { Log().push_back("-" + mName); }
    // Resets are counted in mResets and leave no log line, so comparing the log does not reveal
    // them.
    void Reset() override { ++mResets; }
    void OnPause() override { Log().push_back(mName + " paused"); }
    void OnUnPause() override { Log().push_back(mName + " resumed"); }
    std::string mName;
    int mResets = 0;
};

// Answers come from public fields. A test fetches the behaviour with Find, sets the fields and
// then steps the car.
class TestSuspension : public Probe, public Stubs::StubSuspension {
public:
    TestSuspension(const BehaviorParams& bp, const char* name)
        : Probe(bp, name, 1), Stubs::StubSuspension(bp.fowner)
    {
        // Odd wheels sit at x = 0.8 and even ones at -0.8; wheels 0 and 1 are at z = 1.4, wheels 2
        // and 3 at -1.4. Wheel 1, for example, is at (0.8, -0.3, 1.4).
        for (unsigned int i = 0; i < 4; ++i)
            mLocal[i] = UMath::Vector3{i % 2 ? 0.8f : -0.8f, -0.3f, i < 2 ? 1.4f : -1.4f};
    }
    unsigned int GetNumWheels() const override { return 4; }
    int GetNumWheelsOnGround() const override { return mOnGround; }
    // The index is not checked, here or in GetRideHeight, so it must be below the 4 that
    // GetNumWheels reports.
    const UMath::Vector3& GetWheelLocalPos(unsigned int i) const override { return mLocal[i]; }
    float GetRideHeight(unsigned int i) const override { return mRideHeight[i]; }
    float GuessCompression(unsigned int, float) const override { return mCompression; }
    bool IsPowersliding() const override { return mPowersliding; }
    bool GetPerfectLaunched() const override { return mPerfectLaunched; }
    void MatchSpeed(float speed) override { mMatched = speed; }
    const SimSurface& GetWheelRoadSurface(unsigned int i, bool) const override
    {
        // Wheels numbered below mNullWheels have no surface. With 2, wheels 0 and 1 get kNull and
        // wheels 2 and 3 get mRoad; with the default 0 every wheel is on mRoad.
        return i < mNullWheels ? SimSurface::kNull : mRoad;
    }
    WRoadNav* GetRoadNav() override { return mNav; }
    UMath::Vector3 mLocal[4];
    // Set by a test and not deleted here, so the test keeps ownership.
    WRoadNav* mNav = nullptr;
    int mOnGround = 4;
    float mRideHeight[4] = {0.3f, 0.3f, 0.3f, 0.3f};
    float mCompression = 0.1f;
    bool mPowersliding = false;
    bool mPerfectLaunched = false;
    // A negative start value shows that MatchSpeed has not been called, as distinct from a call
    // with 0.
    float mMatched = -1.0f;
    unsigned int mNullWheels = 0;
    SimSurface mRoad;
};

// One behaviour serves as engine, transmission and race engine together, hence the interface count
// of 3. Code that looks for any of them on the car reaches the same fields.
class TestEngine : public Probe, public Stubs::StubEngine, public Stubs::StubTransmission, public IRaceEngine {
public:
    TestEngine(const BehaviorParams& bp, const char* name)
        : Probe(bp, name, 3), Stubs::StubEngine(bp.fowner), Stubs::StubTransmission(bp.fowner), IRaceEngine(bp.fowner)
    {
    }
    // ---- IEngine
    float GetRPM() const override { return mRPM; }
    float GetNOSCapacity() const override { return mNOS; }
    // Adds without clamping, so a negative amount drains the charge and a test sees the exact sum
    // of the calls.
    void ChargeNOS(float amount) override { mNOS += amount; }
    float GetPowerslideNOSCapacity() const override { return mPowerslideNOS; }
    void ChargePowerslideNOS(float amount) override { mPowerslideNOS += amount; }
    float GetStagingMaxNitro() const override { return mStagingMax; }
    float GetStagingNitroFillRate() const override { return mFillRate; }
    float GetStagingNitroEmptyRate() const override { return mEmptyRate; }
    void SetStagingRPMRange(float range) override { mRPMRange = range; }
    float OverRevStagingRumbleStrength() override { return mRumbleStrength; }
    void SetPowerslideNOSLockBarsDelay(float delay) override { mLockDelay = delay; }
    void MatchSpeed(float speed) override { mMatched = speed; }
    // ---- ITransmission
    bool IsGearChanging() const override { return mGearChanging; }
    bool IsReversing() const override { return mReversing; }
    float GetSpeedometer() const override { return mSpeedometer; }
    // ---- IRaceEngine
    float GetPerfectLaunchRange(float& range) override
    {
        // The width goes out through the reference and the start is the return value. By default
        // the window runs from 4000 to 4000 + 1000 = 5000.
        range = mWindowWidth;
        return mWindowStart;
    }

    float mRPM = 0.0f, mNOS = 0.0f, mPowerslideNOS = 0.0f, mStagingMax = 10.0f, mFillRate = 6.0f, mEmptyRate = 3.0f;
    // -1 in mRPMRange and mMatched means the setter has not been called yet.
    float mRPMRange = -1.0f, mRumbleStrength = 0.001f, mLockDelay = 0.0f, mMatched = -1.0f, mSpeedometer = 0.0f;
    float mWindowStart = 4000.0f, mWindowWidth = 1000.0f;
    bool mGearChanging = false, mReversing = false;
};

// Plays both the driver's input and the vehicle AI, so the interface count is 2. Tests press
// pedals by writing the fields.
class TestAI : public Probe, public Stubs::StubInput, public Stubs::StubVehicleAI {
public:
    TestAI(const BehaviorParams& bp, const char* name)
        : Probe(bp, name, 2), Stubs::StubInput(bp.fowner), Stubs::StubVehicleAI(bp.fowner)
    {
    }
    float GetControlBrake() const override { return mBrake; }
    bool GetControlPowerslideBrake() const override { return mPowerslideBrake; }
    float GetControlGas() const override { return mGas; }
    bool GetControlPowerslideNOS() const override { return mPowerslideNOS; }
    // Writes the field that the getter reads, so when the car's code switches the control off,
    // both the car and the test see it.
    void SetControlPowerslideNOS(bool on) override { mPowerslideNOS = on; }
    // Counts the call but leaves brake and gas as they were; a test that needs them released must
    // set them itself.
    void ClearInput() override { ++mCleared; }
    // Skills other than the start-up boost read as 0, so they cannot affect a result unnoticed.
    float GetSkill(AISkill skill, bool) override { return skill == kAISkill_StartUpBoostSkill ? mStartSkill : 0.0f; }
    float mBrake = 0.0f, mGas = 0.0f, mStartSkill = 0.0f;
    bool mPowerslideBrake = false, mPowerslideNOS = false;
    int mCleared = 0;
};

// Visible and renderable unless a test says otherwise. AddCar names this class as the draw
// behaviour of its cars.
class TestDraw : public Probe, public Stubs::StubRenderable {
public:
    TestDraw(const BehaviorParams& bp, const char* name) : Probe(bp, name, 1), Stubs::StubRenderable(bp.fowner) {}
    bool InView() const override { return mInView; }
    bool IsRenderable() const override { return mRenderable; }
    bool mInView = true, mRenderable = true;
};

// A local player as an entity, as the game attaches players to their cars.
struct TestPlayer : Sim::Entity, Stubs::StubPlayer {
    // Sim::Entity is listed first among the bases, so it is already built when the stub receives
    // this as its owner.
    TestPlayer() : Stubs::StubPlayer(this) {}
};

// The name is a template argument so that each class name gets its own plain function, which a
// Prototype can hold. String literals cannot be template arguments, which is why the k-names below
// are arrays.
template <typename T, const char* Name>
Behavior* Make(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, Name, 0) T(bp, Name);
}
template <const char* Name>
Behavior* MakeProbe(const BehaviorParams& bp)
{
    // A bare Probe adds no interface, hence the 0. It serves class names whose making and release
    // are all a test needs to see.
    return new (kMemCategory_Physics, Name, 0) Probe(bp, Name, 0);
}

// Every class name the selection rules produce, each a small test behaviour.
#define VEHICLE_TEST_BEHAVIORS(X)                                                                       \
    X(SuspensionRacer, TestSuspension) X(SuspensionSimple, TestSuspension) X(SuspensionSpline, TestSuspension) \
    X(EngineRacer, TestEngine) X(EngineSpline, TestEngine) X(EngineDragster, TestEngine)                   \
    X(AIVehicleHuman, TestAI) X(AIVehicleRacecar, TestAI) X(AIVehicleTraffic, TestAI)                      \
    X(AIVehicleCopCar, TestAI) X(AIVehicleEmpty, TestAI) X(AIVehicleScripted, TestAI)                      \
    X(AIVehicleGhost, TestAI)
// One-argument entries, unlike the list above, because these are all made as plain Probe.
#define VEHICLE_TEST_PROBES(X) \
    X(SoundRacer) X(EffectsPlayer) X(StyleIdentifier) X(DraftEffect) X(DamageDragster)
// Test-only names, and the rigid bodies other tests of this program use for real.
#define VEHICLE_TEST_OWN_BEHAVIORS(X) X(TestDraw, TestDraw)
// These names are registered during static initialisation, whereas the two lists above wait for
// RegisterTestBehaviors.
#define VEHICLE_TEST_OWN_PROBES(X) X(TestDamage) X(TestReset) X(RBGhost)

// The variadic tail swallows the type, so one macro serves lists with one and two arguments:
// X(EngineRacer, TestEngine) and X(SoundRacer) give kEngineRacer and kSoundRacer. Inline makes
// each array a single object across source files.
#define VEHICLE_TEST_NAME(name, ...) inline constexpr char k##name[] = #name;
VEHICLE_TEST_BEHAVIORS(VEHICLE_TEST_NAME)
VEHICLE_TEST_PROBES(VEHICLE_TEST_NAME)
VEHICLE_TEST_OWN_BEHAVIORS(VEHICLE_TEST_NAME)
VEHICLE_TEST_OWN_PROBES(VEHICLE_TEST_NAME)
#undef VEHICLE_TEST_NAME
#define VEHICLE_TEST_REGISTER(name, T) inline Behavior::Prototype g##name(UCrc32(#name), Make<T, k##name>);
VEHICLE_TEST_OWN_BEHAVIORS(VEHICLE_TEST_REGISTER)
#undef VEHICLE_TEST_REGISTER
#define VEHICLE_TEST_REGISTER_PROBE(name) inline Behavior::Prototype g##name(UCrc32(#name), MakeProbe<k##name>);
VEHICLE_TEST_OWN_PROBES(VEHICLE_TEST_REGISTER_PROBE)
#undef VEHICLE_TEST_REGISTER_PROBE
// The game registers its own suspensions, engines, sounds and AI under these
// names when its libraries start; the factory takes the newest registration, so
// the test ones are registered when the first vehicle test starts.
inline void RegisterTestBehaviors()
{
// Unlike the namespace-scope version above, these are function-local statics: they are built on
// the first call and later calls do nothing. SetUp can therefore call this for each test without
// registering twice.
#define VEHICLE_TEST_REGISTER(name, T) static Behavior::Prototype g##name(UCrc32(#name), Make<T, k##name>);
    VEHICLE_TEST_BEHAVIORS(VEHICLE_TEST_REGISTER)
#undef VEHICLE_TEST_REGISTER
#define VEHICLE_TEST_REGISTER_PROBE(name) static Behavior::Prototype g##name(UCrc32(#name), MakeProbe<k##name>);
    VEHICLE_TEST_PROBES(VEHICLE_TEST_REGISTER_PROBE)
#undef VEHICLE_TEST_REGISTER_PROBE
}

// FindBehavior looks mechanics up by UCrc32, so the 32-bit hash of the attribute key is wrapped in
// one.
inline UCrc32 Mech(const Attrib::StringKey& key) { return UCrc32(key.GetHash32()); }

// The signature of the behaviour loaded for a mechanic, or kNull.
inline UCrc32 Loaded(const PVehicle& car, const Attrib::StringKey& mechanic)
{
    const Behavior* b = car.FindBehavior(Mech(mechanic));
    return b != nullptr ? b->GetSignature() : UCrc32::kNull;
}

// Null has two meanings: no behaviour is loaded for the mechanic, or the loaded one is not a T. T
// may be a test class or one of its interfaces.
template <typename T>
T* Find(const PVehicle& car, const Attrib::StringKey& mechanic)
{
    return dynamic_cast<T*>(car.FindBehavior(Mech(mechanic)));
}

// A car tuning: name, car type, collision shape, mass, class and the
// behaviours its tuning names.
inline VaultWriter::CollectionBuilder* AddCar(VaultWriter::VaultBuilder& db, const std::string& name,
                                              const char* vehicleClass = "CAR")
{
    // The builder is returned so that AddCars overrides can add further attributes to the tuning.
    VaultWriter::CollectionBuilder* car = db.AddCollection("pvehicle", name);
    car->SetStringKey("VehicleName", name);
    car->SetStringKey("MODEL", "MKESTREL8");
    // Must name the shape held in the CarBoxBounds chunk that SetUp loads.
    car->SetUInt("CollisionKey", Attrib::StringHash32("carbox"));
    car->SetFloat("Mass", 1500.0f);
    car->Set("TENSOR_SCALE", 0, PhysicsCars::Value(UMath::Vector3{1.0f, 1.0f, 1.0f}));
    car->SetUInt("VehicleClass", Attrib::StringHash32(vehicleClass));
    car->SetStringKey("BEHAVIOR_MECHANIC_RIGIDBODY", "RigidBody");
    // Together with the two below, these name the test's own behaviours; the rigid body above is
    // the real one.
    car->SetStringKey("BEHAVIOR_MECHANIC_DRAW", "TestDraw");
    car->SetStringKey("BEHAVIOR_MECHANIC_DAMAGE", "TestDamage");
    car->SetStringKey("BEHAVIOR_MECHANIC_RESET", "TestReset");
    return car;
}

// A chunk stream copied to 16-byte aligned storage, as the loader holds it.
struct AlignedChunk {
    // Rounds up to whole 16-byte lines: 20 bytes need (20 + 15) / 16 = 2 lines. The vector zeroes
    // its elements, so the padding after the copied bytes is zero.
    explicit AlignedChunk(const std::vector<unsigned char>& bytes) : storage((bytes.size() + 15) / 16)
    {
        std::memcpy(storage.data(), bytes.data(), bytes.size());
    }
    // Points into storage, so it is valid only while this object lives and the vector is not
    // resized.
    bChunk* chunk() { return reinterpret_cast<bChunk*>(storage.data()); }
    // The alignment of the element type is what aligns the vector's buffer; a vector of plain
    // bytes would not promise 16.
    struct alignas(16) Line {
        unsigned char b[16];
    };
    std::vector<Line> storage;
};

// Builds a small world for each test: behaviours, events, a tuning vault and collision bounds.
// Derived fixtures add tunings through AddCars; tests make cars with Make and advance them with
// Step.
class VehicleTest : public ::testing::Test {
protected:
    // Tunings beyond the plain "car"; called before the vault is built.
    virtual void AddCars(VaultWriter::VaultBuilder&) {}

    void SetUp() override
    {
        // Comes before any car is made, because the factory picks behaviours by name at that
        // moment.
        RegisterTestBehaviors();
        // TearDown leaves the event system running, so only the first test to get here starts it.
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        CameraAI::Init();
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        // Classes are declared before the collections that belong to them are added.
        for (const char* c : {"pvehicle", "rigidbodyspecs", "nos", "engine", "transmission", "tires", "chassis",
                              "induction", "brakes", "partoptions"})
            db.AddClass(c);
        VaultWriter::CollectionBuilder* specs = db.AddCollection("rigidbodyspecs", "default");
        specs->SetFloat("GRAVITY", -9.81f);
        specs->Set("VEHICLE_MOMENT_SCALE", 0, PhysicsCars::Value(UMath::Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
        specs->Set("OBJ_MOMENT_SCALE", 0, PhysicsCars::Value(UMath::Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
        db.AddCollection("partoptions", "default");
        AddCar(db, "car");
        AddCars(db);
        // The pack is a member because the vault is loaded from a pointer to its bytes, which a
        // local would free at the end of SetUp.
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);

        mBounds = std::make_unique<AlignedChunk>(CarBoxBounds());
        ASSERT_TRUE(CallChunkLoader(mBounds->chunk()));
        // Loading may leave events behind, so the queue and the log are emptied to let a test
        // compare exact lists.
        DrainEvents();
        Log().clear();
    }
    void TearDown() override
    {
        DrainEvents();
        // Deleting a car takes it out of the list, so the head moves on and the loop ends. An
        // empty list returns its end marker as head rather than null, hence the test before the
        // delete.
        while (PVehicle* car = PVehicle::mInstances.GetHead()) {
            if (car == PVehicle::mInstances.EndOfList()) break;
            delete car;
        }
        // The cars use these shapes, so the bounds are unloaded after the last car is gone.
        CallChunkUnloader(mBounds->chunk());
        CameraAI::Shutdown();
        SimHost::SetExists(false);
        VaultTest::UnloadVault("db", mDb, true);
    }

    // A car made through the factory; null when it is refused.
    PVehicle* Make(const char* name = "car", DriverClass driver = DRIVER_HUMAN, unsigned int flags = 0,
                   IVehicleCache* cache = nullptr)
    {
        // Heading and spot are read at the time of the call; a test changes mHeading or mSpot
        // first to place the next car.
        const VehicleParams params(cache, driver, Attrib::StringToKey(name), mHeading, mSpot, flags);
        ISimable* made = UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("PVehicle"),
                                                                                     Sim::Param::Of(params));
        // Sound only because the "PVehicle" entry makes nothing but PVehicle objects. A null from
        // the factory stays null through the cast.
        return static_cast<PVehicle*>(made);
    }
    // Runs the simulate task of this one car directly, so other cars and tasks do not advance.
    void Step(PVehicle& car, float dt = 1.0f / 60.0f) { car.OnTask(car.GetSimulateTask(), dt); }

    static int CountCars()
    {
        int n = 0;
        // The walk stops at the list's end marker, since the last node's GetNext is not null.
        for (PVehicle* v = PVehicle::mInstances.GetHead(); v != PVehicle::mInstances.EndOfList(); v = v->GetNext()) ++n;
        return n;
    }
    // Runs event queue 0 to the end; the names of the events it held. The
    // bonus of the last EPerfectLaunch is kept.
    std::vector<std::string> DrainEvents()
    {
        // Names are copied into strings because the event's memory may be reused after it is
        // popped.
        std::vector<std::string> names;
        EventSys::Internal::Queue* q = EventSys::Internal::Queues[0];
        // Both points are read again on each pass, so events posted while another one runs are
        // drained and listed too.
        while (q->mDeletionPoint != q->mCreationPoint) {
            const EventSys::Event* e = reinterpret_cast<const EventSys::Event*>(q->mDeletionPoint);
            names.push_back(e->GetEventName());
            // The downcast is valid because the name was compared first. It must happen before
            // Pop, which removes the event.
            if (names.back() == "EPerfectLaunch") mBonus = static_cast<const EPerfectLaunch*>(e)->fBonus;
            EventSys::Pop(0);
        }
        return names;
    }
    // Keeps its value when a later drain finds no EPerfectLaunch, so a test that launches twice
    // should reset it in between.
    float mBonus = 0.0f;

    UMath::Vector3 mHeading{0.0f, 0.0f, 1.0f};
    UMath::Vector3 mSpot{0.0f, 0.0f, 0.0f};
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    std::unique_ptr<AlignedChunk> mBounds;
};

}  // namespace VehicleFixture
