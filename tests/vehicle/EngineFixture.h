// Cars for the engine tests: the demo car's tuning with the racing engine
// (through a probe that opens its workings), a suspension whose wheels,
// slip, drift and air time a test sets, and a driver with every control.
// "test_racer" keeps the demo records; "test_tuned" adds engine braking, a
// speed limiter, staging values, drift-nitrous bars and sound curves;
// "test_turbo" and "test_blower" add induction to it and "test_flat" is
// an engine without torque.
#pragma once

#include <vector>

#include "SuspensionFixture.h"
#include "events/generated/EventClasses.h"
#include "sim/SimInternal.h"
#include "vehicle/EngineRacer.h"

namespace EngineFixture {

using namespace SuspensionFixture;

// Engine speed: radians a second to revolutions a minute.
constexpr float kRadToRPM = 60.0f / 6.2831855f;

// The engine with its protected workings open to the tests.
class ProbeEngine : public EngineRacer {
public:
    explicit ProbeEngine(const BehaviorParams& bp) : EngineRacer(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "ProbeEngine", 0) ProbeEngine(bp);
    }
    using EngineRacer::CompactPowerslideNos;
    using EngineRacer::DoInduction;
    using EngineRacer::DoNos;
    using EngineRacer::DoPowerslideNos;
    using EngineRacer::DoShifting;
    using EngineRacer::DoWarpSpeedNos;
    using EngineRacer::FindShiftPotential;
    using EngineRacer::GetEngineTorque;
    using EngineRacer::CalcSpeedometer;
    using EngineRacer::mAngularAcceleration;
    using EngineRacer::mAngularVelocity;
    using EngineRacer::mClutch;
    using EngineRacer::mGear;
    using EngineRacer::mGearShiftTimer;
    using EngineRacer::mNOSCapacity;
    using EngineRacer::mNOSWeight;
    using EngineRacer::mPowerslideNOSCapacities;
    using EngineRacer::mPowerslideNOSDischargeMult;
    using EngineRacer::mPowerslideNOSEngaged;
    using EngineRacer::mPowerslideNOSSwapping;
    using EngineRacer::mRPM;
    using EngineRacer::mShiftDownRPM;
    using EngineRacer::mShiftPotential;
    using EngineRacer::mShiftUpRPM;
    using EngineRacer::mSportShifting;
    using EngineRacer::mSpool;
    using EngineRacer::mThrottle;
    using EngineRacer::mTransmissionVelocity;
    using EngineRacer::mWarpSpeedNOSCapacity;
};

// Wheels whose slip, drift and air time the test sets as well.
class EngineTestSuspension : public TestSuspension {
public:
    explicit EngineTestSuspension(const BehaviorParams& bp) : TestSuspension(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "EngineTestSuspension", 0) EngineTestSuspension(bp);
    }
    float GetWheelSlip(unsigned int i, bool) const override { return mSlip[i]; }
    bool IsPowersliding() const override { return mSliding; }
    float GetAirTime() const override { return mAir; }
    UMath::Vector3 GetGForces() const override { return mG; }
    // Every wheel turning at the speed of a road speed (m/s).
    void Roll(float speed)
    {
        for (float& w : mWheelSpin) w = speed / 0.325725f;  // the mean wheel radius
    }
    float mSlip[4] = {};
    bool mSliding = false;
    float mAir = 0.0f;
    UMath::Vector3 mG{0.0f, 0.0f, 0.0f};
};

// Every control the engine reads.
class EngineDriver : public TestDriver {
public:
    explicit EngineDriver(const BehaviorParams& bp) : TestDriver(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "EngineDriver", 0) EngineDriver(bp);
    }
    bool IsAutomaticShift() const override { return mAutomatic; }
    void SetControlGas(float gas) override { mGas = gas; }
    float GetControlClutch() const override { return mClutch; }
    bool GetControlNOS() const override { return mNos; }
    bool GetControlPowerslideNOS() const override { return mPowerslideNos; }
    void SetControlPowerslideNOS(bool on) override { mPowerslideNos = on; }
    bool GetControlWarpSpeedNOS() const override { return mWarp; }
    bool mAutomatic = true;
    float mClutch = 0.0f;
    bool mNos = false, mPowerslideNos = false, mWarp = false;
};

inline Behavior::Prototype gProbeEngine(UCrc32("ProbeEngine"), ProbeEngine::Construct);
inline Behavior::Prototype gEngineTestSuspension(UCrc32("EngineTestSuspension"), EngineTestSuspension::Construct);
inline Behavior::Prototype gEngineDriver(UCrc32("EngineDriver"), EngineDriver::Construct);

// A Bezier curve whose four control values are ys.
inline UMath::Matrix4 CurveOf(float y0, float y1, float y2, float y3)
{
    UMath::Matrix4 m{};
    m.v0.y = y0;
    m.v1.y = y1;
    m.v2.y = y2;
    m.v3.y = y3;
    return m;
}

class EngineTest : public SuspensionTest {
protected:
    void SetUp() override
    {
        SuspensionTest::SetUp();
        mEnginePack = MakeEngineCars();
        mEngineVault = LoadAttributeVaultFromPack("ENGINE.BIN", "enginetest", mEnginePack.data(),
                                                  static_cast<unsigned int>(mEnginePack.size()));
        ASSERT_NE(mEngineVault, nullptr);
        Sim::Internal::mTime = 0.0f;
        DrainEvents();
    }
    void TearDown() override
    {
        while (PVehicle* car = PVehicle::mInstances.GetHead()) {
            if (car == PVehicle::mInstances.EndOfList()) break;
            delete car;
        }
        VaultTest::UnloadVault("enginetest", mEngineVault, false);
        SuspensionTest::TearDown();
    }

    static std::vector<uint8_t> MakeEngineCars()
    {
        using PhysicsCars::SetFloats;
        VaultWriter::VaultBuilder v("enginetest");
        v.AddClass("pvehicle");
        VaultWriter::CollectionBuilder* engine = v.AddCollection("engine", "test_engine");
        engine->SetFloat("IDLE", 1000.0f);
        engine->SetFloat("RED_LINE", 6500.0f);
        engine->SetFloat("MAX_RPM", 7000.0f);
        engine->SetFloat("ENGINE_INERTIA", 1.0f);
        SetFloats(engine, "TORQUE", {150.0f, 200.0f, 250.0f, 280.0f, 300.0f, 290.0f, 270.0f, 240.0f, 200.0f});
        SetFloats(engine, "ENGINE_BRAKING", {0.2f, 0.4f, 0.6f});
        SetFloats(engine, "SPEED_LIMITER", {60.0f, 10.0f});
        engine->SetFloat("STAGING_MAX_NITRO", 0.5f);
        engine->SetFloat("STAGING_MIN_RANGE_FACTOR", 0.2f);
        engine->SetFloat("STAGING_NITRO_RPM_OFFSET", 400.0f);
        VaultWriter::CollectionBuilder* turbo = v.AddCollection("induction", "test_turbo");
        turbo->SetFloat("SPOOL_TIME_UP", 1.0f);
        turbo->SetFloat("SPOOL_TIME_DOWN", 0.5f);
        turbo->SetFloat("MAX_PSI", 15.0f);
        turbo->SetFloat("LOW_BOOST", 0.2f);
        turbo->SetFloat("HIGH_BOOST", 0.4f);
        turbo->SetFloat("ENGAGEMENT", 0.5f);  // boost from 3750 rpm
        VaultWriter::CollectionBuilder* blower = v.AddCollection("induction", "test_blower");
        blower->SetFloat("MAX_PSI", 10.0f);
        blower->SetFloat("LOW_BOOST", 0.3f);
        blower->SetFloat("HIGH_BOOST", 0.3f);
        VaultWriter::CollectionBuilder* nos = v.AddCollection("nos", "test_nos");
        nos->SetFloat("NOS_CAPACITY", 4.0f);
        nos->SetFloat("TORQUE_BOOST", 0.5f);
        nos->SetFloat("TWO_BAR_CAPACITY", 1.5f);
        nos->SetFloat("BOOST_ONE_BAR", 1.3f);
        nos->SetFloat("BOOST_TWO_BARS", 1.6f);
        nos->SetFloat("RECHARGE_MIN_SPEED", 20.0f);
        nos->SetFloat("RECHARGE_MAX_SPEED", 100.0f);
        nos->SetFloat("RECHARGE_MIN", 20.0f);
        nos->SetFloat("RECHARGE_MAX", 10.0f);
        nos->SetFloat("NOS_DISENGAGE", 0.5f);
        for (unsigned int i = 0; i < 8; ++i) nos->SetFloat("CHARGE_RANK_MULTIPLIER", 1.0f, i);

        VaultWriter::CollectionBuilder* flat = v.AddCollection("engine", "test_flat");
        flat->SetFloat("IDLE", 1000.0f);
        flat->SetFloat("RED_LINE", 6500.0f);
        flat->SetFloat("MAX_RPM", 7000.0f);

        struct Car {
            const char* name;
            const char* engine;
            const char* induction;
            const char* nos;
        };
        for (const Car& c : {Car{"test_racer", "demo_coupe", "demo_coupe", "demo_coupe"},
                             Car{"test_tuned", "test_engine", "demo_coupe", "test_nos"},
                             Car{"test_turbo", "test_engine", "test_turbo", "test_nos"},
                             Car{"test_blower", "test_engine", "test_blower", "test_nos"},
                             Car{"test_flat", "test_flat", "demo_coupe", "test_nos"},
                             Car{"test_upgradable", "test_engine", "demo_coupe", "test_nos"}}) {
            VaultWriter::CollectionBuilder* car = AddTestCar(v, c.name, "EngineTestSuspension");
            car->SetStringKey("BEHAVIOR_MECHANIC_ENGINE", "ProbeEngine");
            for (const char* cls : {"tires", "brakes", "transmission"}) car->SetRefSpec(cls, cls, "demo_coupe");
            // The default chassis, its centre of gravity 20 in high: the
            // drive figures of these tests were taken on it.
            car->SetRefSpec("chassis", "chassis", "default");
            car->SetRefSpec("engine", "engine", c.engine);
            car->SetRefSpec("induction", "induction", c.induction);
            car->SetRefSpec("nos", "nos", c.nos);
            if (std::string(c.name) == "test_upgradable") {  // a nitrous part of one level to install
                car->SetRefSpec("nos", "nos", c.nos, 1);
                car->SetInt("nos_upgrades", 1);
            }
            if (std::string(c.name) != "test_racer") {
                car->Set("AUDIO_BURNOUT_RPM_CURVE", 0, PhysicsCars::Value(CurveOf(0.0f, 0.5f, 1.0f, 1.0f)));
                car->Set("AUDIO_SPEED_LOAD_CURVE", 0, PhysicsCars::Value(CurveOf(1.0f, 1.0f, 1.0f, 1.0f)));
                car->SetFloat("AUDIO_MIN_LOAD", 0.0f);
                car->SetFloat("AUDIO_MAX_LOAD", 1.0f);
                car->SetFloat("AUDIO_BURNOUT_RAMP_TIME", 1.0f);
            }
        }
        // The shake of a player's gear change ("gearchange").
        v.AddClass("camerashake");
        VaultWriter::CollectionBuilder* shake = v.AddCollection("camerashake", 0x58a438c2u);
        shake->Set("Shake", 0, PhysicsCars::Value(UMath::Vector3{1.0f, 2.0f, 3.0f}));
        shake->SetFloat("Duration", 0.4f);
        shake->SetFloat("Frequency", 9.0f);
        return VaultWriter::BuildVaultPack({&v});
    }

    // A car with the test driver and its engine of type T; null when not made.
    template <typename T>
    T* MakeDriven(const char* name, DriverClass driver)
    {
        mCar = Make(name, driver);
        if (mCar == nullptr) return nullptr;
        mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("EngineDriver"));
        mCar->CommitBehaviorOverrides();
        mDriver = Find<EngineDriver>(*mCar, BEHAVIOR_MECHANIC_AI);
        mWheels = Find<EngineTestSuspension>(*mCar, BEHAVIOR_MECHANIC_SUSPENSION);
        if (mDriver == nullptr || mWheels == nullptr) return nullptr;
        return Find<T>(*mCar, BEHAVIOR_MECHANIC_ENGINE);
    }
    // A car with the probe engine and the test driver; null when not made.
    ProbeEngine* MakeEngine(const char* name = "test_racer", DriverClass driver = DRIVER_HUMAN)
    {
        mEngine = MakeDriven<ProbeEngine>(name, driver);
        DrainEvents();  // the car's own start (its audio commit), not the engine's
        return mEngine;
    }
    // Runs the engine alone for n steps of dt.
    void Run(int n, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < n; ++i) {
            Sim::Internal::mTime += dt;
            mEngine->OnTaskSimulate(dt);
        }
    }
    // Runs event queue 0 to the end; the names of the events it held.
    static std::vector<std::string> DrainEvents()
    {
        std::vector<std::string> names;
        EventSys::Internal::Queue* q = EventSys::Internal::Queues[0];
        while (q->mDeletionPoint != q->mCreationPoint) {
            names.push_back(reinterpret_cast<const EventSys::Event*>(q->mDeletionPoint)->GetEventName());
            EventSys::Pop(0);
        }
        return names;
    }

    std::vector<uint8_t> mEnginePack;
    Attrib::Vault* mEngineVault = nullptr;
    PVehicle* mCar = nullptr;
    ProbeEngine* mEngine = nullptr;
    EngineDriver* mDriver = nullptr;
    EngineTestSuspension* mWheels = nullptr;
};

}  // namespace EngineFixture
