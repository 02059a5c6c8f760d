// Cars for the suspension tests: the demo disc's tuning, a four-wheeled test
// suspension built on the base, a test driver (controls) and a test engine
// (nitrous, gearbox, tyre damage), made through the "PVehicle" factory. The
// test behaviours register under names the catalogue does not use, and the
// car's vehicle class is not "CAR", so its tuning names them.
#pragma once

#include "support/DemoAttributePack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ai/AITarget.h"
#include "attrib/VaultTestSupport.h"
#include "camera/CameraAI.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventQueue.h"
#include "events/EventSys.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/ChunkLoaders.h"
#include "main/Startup.h"
#include "physics/PVehicle.h"
#include "physics/PhysicsInfo.h"
#include "physics/VehicleBehavior.h"
#include "sim/SimEntity.h"
#include "sim/InterfaceStubs.h"
#include "support/CarBoxBounds.h"
#include "support/PhysicsCars.h"
#include "support/ScriptedDriver.h"
#include "support/SimHost.h"
#include "support/WorldRecords.h"
#include "vehicle/Suspension.h"
#include "world/FlatGround.h"
#include "world/WWorld.h"

namespace SuspensionFixture {

// The step the tests advance by: one frame at 60 Hz.
constexpr float kDt = 1.0f / 60.0f;

// The demo disc's attribute source as a vault pack.
inline std::vector<uint8_t> DemoPack() { return DemoAttributePack(); }

// The base with four wheels whose ground contact, skid and steer a test sets.
class TestSuspension : public Suspension {
public:
    explicit TestSuspension(const BehaviorParams& bp) : Suspension(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "TestSuspension", 0) TestSuspension(bp);
    }

    float GetWheelTraction(unsigned int) const override { return 1.0f; }
    const UMath::Vector3& GetWheelForce(unsigned int) const override { return mZero; }
    unsigned int GetNumWheels() const override { return 4; }
    const UMath::Vector3& GetWheelPos(unsigned int) const override { return mZero; }
    const UMath::Vector3& GetWheelLocalPos(unsigned int) const override { return mZero; }
    UMath::Vector3 GetWheelCenterPos(unsigned int) const override { return mZero; }
    float GetWheelLoad(unsigned int) const override { return 0.0f; }
    void ApplyVehicleEntryForces(bool, const UMath::Vector3&, bool) override {}
    float GetWheelRoadHeight(unsigned int) const override { return 0.0f; }
    bool IsWheelOnGround(unsigned int i) const override { return static_cast<int>(i) < mOnGround; }
    float GetCompression(unsigned int) const override { return 0.0f; }
    float GetWheelSlip(unsigned int, bool) const override { return 0.0f; }
    float GetToleratedSlip(unsigned int) const override { return 0.0f; }
    float GetWheelSkid(unsigned int i, bool) const override { return mSkid[i]; }
    float GetWheelSlipAngle(unsigned int) const override { return 0.0f; }
    const UMath::Vector4& GetWheelRoadNormal(unsigned int) const override { return mUp; }
    const SimSurface& GetWheelRoadSurface(unsigned int i, bool) const override
    {
        return mSurface[i] != nullptr ? *mSurface[i] : SimSurface::kNull;
    }
    const UMath::Vector3& GetWheelVelocity(unsigned int) const override { return mZero; }
    int GetNumWheelsOnGround() const override { return mOnGround; }
    float GetWheelAngularVelocity(int i) const override { return mWheelSpin[i]; }
    void SetWheelAngularVelocity(int i, float w) override { mWheelSpin[i] = w; }
    float GetWheelSteer(unsigned int i) const override { return i < 2 ? mSteer : 0.0f; }
    float GetWheelRadius(unsigned int) const override { return 0.3f; }
    float GetMaxSteering() const override { return 0.1f; }
    void MatchSpeed(float) override {}

    // The protected helpers and state, for the tests.
    using Suspension::ComputeAckerman;
    using Suspension::ComputeLateralGripScale;
    using Suspension::ComputeMaxSlip;
    using Suspension::ComputeState;
    using Suspension::ComputeTractionScale;
    using Suspension::DoMosk;
    using Suspension::DoSleep;
    using Suspension::HasRoadFlagSet;
    using Suspension::IsWrongWay;
    using Suspension::mDistanceTraveled;
    using Suspension::mLastRoadFlags;
    using Suspension::mBoostSwitch;
    using Suspension::mPowerslideSwitch;
    using Suspension::mPrevAngularVel;
    using Suspension::mRoadFlags;
    using Suspension::mTrackDirection;
    using Suspension::SetCOG;
    using Suspension::UpdateZeroToHundredMphTime;
    // The handling: traction modes, drift, spin-out, assists and responses.
    using Suspension::DoAerodynamics;
    using Suspension::DoCollisionDamage;
    using Suspension::DoComputeAssist;
    using Suspension::DoGroundResistance;
    using Suspension::DoJumpStabilizer;
    using Suspension::mGForces;
    using Suspension::DoLimitSpeed;
    using Suspension::DoLowSpeedAndUphillBoost;
    using Suspension::DoPowerslide;
    using Suspension::DoPowerslideForces;
    using Suspension::mPhysicsErrorText;
    using Suspension::mPhysicsErrorTime;
    using Suspension::mTrackCenterDirection;
    using Suspension::DoSpinOut;
    using Suspension::DoWallCollisionResponse;
    using Suspension::mEnableHighAssist;
    using Suspension::mInstantRumble;
    using Suspension::mIsDoingSpinoutCorrection;
    using Suspension::mLimitSpeedVelErrSum;
    using Suspension::mPowerslideInfo;
    using Suspension::mPowerslideWallCollisionIntensitySum;
    using Suspension::mRightSideOfTrack;
    using Suspension::mRoadNav;
    using Suspension::mSpinoutSlowdownFinalSpeed;
    using Suspension::mSurfaceTrackCenterDirAssist;
    using Suspension::mSurfaceTrackDirAssist;
    using Suspension::mSurfaceTrackDirAssistMult;
    using Suspension::mTrackCarDirAngle;
    using Suspension::mTrackCenterDirAngle;
    using Suspension::mTractionModeVars;
    using Suspension::mWallCollisionScrapingTimer1;
    using Suspension::SetTractionMode;
    using Suspension::StartRumble;
    using Suspension::UpdateAIPowerslide;
    using Suspension::UpdateDragHardStop;
    using Suspension::UpdateRumble;
    using Suspension::UpdateSpinout;
    using Suspension::UpdateTractionMode;
    using Suspension::UpdateVehicleCollisionResponse;
    using Suspension::UpdateWallCollisionResponse;

    int mOnGround = 4;
    const SimSurface* mSurface[4] = {};
    float mSkid[4] = {};
    float mSteer = 0.0f;
    float mWheelSpin[4] = {5.0f, 5.0f, 5.0f, 5.0f};
    UMath::Vector3 mZero{0.0f, 0.0f, 0.0f};
    UMath::Vector4 mUp{0.0f, 1.0f, 0.0f, 0.0f};
};

// The driver's controls.
using TestDriver = ScriptedDriver;

// Nitrous, gearbox and tyre damage in one behaviour.
class TestEngine : public VehicleBehavior,
                   public Stubs::StubEngine,
                   public Stubs::StubTransmission,
                   public Stubs::StubSpikeable {
public:
    explicit TestEngine(const BehaviorParams& bp)
        : VehicleBehavior(bp, 3),
          Stubs::StubEngine(InterfaceHost(bp, this)),
          Stubs::StubTransmission(InterfaceHost(bp, this)),
          Stubs::StubSpikeable(InterfaceHost(bp, this))
    {
    }
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "TestEngine", 0) TestEngine(bp);
    }
    void Reset() override {}
    using Stubs::StubEngine::IsPowerslideNOSEngaged;
    using Stubs::StubEngine::MatchSpeed;
    bool IsPowerslideNOSEngaged() const override { return mPowerslideNosOn; }
    float GetNOSBoost() const override { return mNos; }
    float GetPowerslideNOSBoost() const override { return mPowerslideNos; }
    GearID GetGear() const override { return mGear; }
    float GetDriveTorque() const override { return mDriveTorque; }
    eTireDamage GetTireDamage(unsigned int i) const override
    {
        return i < 8 && mBlown[i] ? TIRE_DAMAGE_BLOWN : TIRE_DAMAGE_NONE;
    }
    bool GetMissedLaunch() const override { return mMissedLaunch; }
    void SetInvisiblePowerslideNOSBoost(float amount) override { mInvisibleBoost = amount; }
    void ChargePowerslideNOS(float amount) override { mCharged += amount; }
    const Attrib::Gen::nos& GetNOSAttributes() override { return mNosInfo; }
    Attrib::Gen::nos mNosInfo{static_cast<unsigned int>(Attrib::StringToKey("demo_coupe")), 0};
    float mNos = 1.5f, mPowerslideNos = 1.25f, mCharged = 0.0f;
    float mDriveTorque = 0.0f;
    GearID mGear = G_THIRD;
    bool mBlown[8] = {};
    bool mPowerslideNosOn = false;
    bool mMissedLaunch = false;
    float mInvisibleBoost = 1.0f;
};

// An AI driver that answers whether it faces the wrong way and whom it chases;
// it drives the racers, cops and scripted cars of the tests.
class TestRacerAI : public VehicleBehavior, public Stubs::StubInput, public Stubs::StubVehicleAI {
public:
    explicit TestRacerAI(const BehaviorParams& bp)
        : VehicleBehavior(bp, 1), Stubs::StubInput(InterfaceHost(bp, this)), Stubs::StubVehicleAI(InterfaceHost(bp, this))
    {
    }
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "TestRacerAI", 0) TestRacerAI(bp);
    }
    void Reset() override {}
    bool IsFacingWrongWay() const override { return mWrongWay; }
    AITarget* GetTarget() const override { return const_cast<AITarget*>(&mTarget); }
    // The controls a test scripts in place of the AI's driving.
    float GetControlGas() const override { return mGas; }
    float GetControlBrake() const override { return mBrake; }
    float GetControlHandBrake() const override { return mHandBrake; }
    float GetControlSteering() const override { return mSteering; }
    float mGas = 0.0f, mBrake = 0.0f, mHandBrake = 0.0f, mSteering = 0.0f;
    bool mWrongWay = false;
    AITarget mTarget;
};

// A local player to attach to a car, making it the player's car.
struct DrivingPlayer : Sim::Entity, Stubs::StubPlayer {
    DrivingPlayer() : Stubs::StubPlayer(this) {}
};

inline Behavior::Prototype gTestSuspension(UCrc32("TestSuspension"), TestSuspension::Construct);
inline Behavior::Prototype gTestEngine(UCrc32("TestEngine"), TestEngine::Construct);

class SuspensionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The game registers its own drivers; the test's, registered at run
        // time, are the newer and so the ones made.
        static Behavior::Prototype testDriver(UCrc32("AIVehicleHuman"), TestDriver::Construct);
        static Behavior::Prototype testRacerAI(UCrc32("AIVehicleRacecar"), TestRacerAI::Construct);
        static Behavior::Prototype testCopAI(UCrc32("AIVehicleCopCar"), TestRacerAI::Construct);
        static Behavior::Prototype testScriptedAI(UCrc32("AIVehicleScripted"), TestRacerAI::Construct);
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        CameraAI::Init();
        // The demo car, as a test vehicle of its own class with the test behaviours.
        mPack = DemoPack();
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        mExtra = MakeTestCars();
        mExtraVault =
            LoadAttributeVaultFromPack("EXTRA.BIN", "extra", mExtra.data(), static_cast<unsigned int>(mExtra.size()));
        ASSERT_NE(mExtraVault, nullptr);

        const std::vector<unsigned char> bytes = CarBoxBounds();
        mBounds.assign((bytes.size() + 15) / 16, Line{});
        std::memcpy(mBounds.data(), bytes.data(), bytes.size());
        ASSERT_TRUE(CallChunkLoader(Chunk()));
    }
    void TearDown() override
    {
        while (PVehicle* car = PVehicle::mInstances.GetHead()) {
            if (car == PVehicle::mInstances.EndOfList()) break;
            delete car;
        }
        CallChunkUnloader(Chunk());
        CameraAI::Shutdown();
        SimHost::SetExists(false);
        VaultTest::UnloadVault("extra", mExtraVault, false);
        VaultTest::UnloadVault("db", mDb, true);
    }

    // A test car of its own vehicle class (so that its tuning names its
    // behaviours) with the box bounds, a rigid body and the named suspension.
    static VaultWriter::CollectionBuilder* AddTestCar(VaultWriter::VaultBuilder& vault, const char* name,
                                                      const char* suspension)
    {
        return PhysicsCars::AddBoxCar(vault, name, suspension);
    }

    // "test_coupe" (the demo car's records, the test behaviours),
    // "test_plain" (no references: every record falls back to "default") and
    // "test_bare" (no engine behaviour) and "test_nobase" (a chassis without
    // wheel base or track).
    static std::vector<uint8_t> MakeTestCars()
    {
        VaultWriter::VaultBuilder extra("extra");
        extra.AddClass("pvehicle");
        extra.AddCollection("chassis", "test_nobase");
        for (const char* name : {"test_coupe", "test_plain", "test_bare", "test_nobase"}) {
            VaultWriter::CollectionBuilder* car = AddTestCar(extra, name, "TestSuspension");
            if (std::string(name) != "test_bare") car->SetStringKey("BEHAVIOR_MECHANIC_ENGINE", "TestEngine");
            if (std::string(name) == "test_coupe") {
                for (const char* cls : {"chassis", "tires", "brakes", "engine", "transmission", "nos"})
                    car->SetRefSpec(cls, cls, "demo_coupe");
                car->SetRefSpec("powerslide", "powerslide", "test_drift");
                SetHandling(*car);
            }
            if (std::string(name) == "test_nobase") car->SetRefSpec("chassis", "chassis", "test_nobase");
        }
        // "test_player_racer": the demo car's records on the player's suspension.
        VaultWriter::CollectionBuilder* racer = AddTestCar(extra, "test_player_racer", "TestRacer");
        racer->SetStringKey("BEHAVIOR_MECHANIC_ENGINE", "TestEngine");
        for (const char* cls : {"chassis", "tires", "brakes", "engine", "transmission", "nos"})
            racer->SetRefSpec(cls, cls, "demo_coupe");
        // "test_wall_racer": the same with world hits that damage it, from
        // 100 divided by 60000.
        VaultWriter::CollectionBuilder* wallRacer = AddTestCar(extra, "test_wall_racer", "TestRacer");
        wallRacer->SetStringKey("BEHAVIOR_MECHANIC_ENGINE", "TestEngine");
        for (const char* cls : {"chassis", "tires", "brakes", "engine", "transmission", "nos"})
            wallRacer->SetRefSpec(cls, cls, "demo_coupe");
        const std::pair<const char*, float> wallHits[] = {
            {"EnvironmentScalar", 1.0f}, {"WallCollisionMinForce", 100.0f}, {"WallCollisionForceDivisor", 60000.0f}};
        for (const auto& [field, value] : wallHits) wallRacer->SetFloat(field, value);
        wallRacer->Set("EnableCarDamage", 0, PhysicsCars::Value(true));
        // "test_ai": the demo car's records on the AI car's suspension.
        VaultWriter::CollectionBuilder* ai = AddTestCar(extra, "test_ai", "TestSimple");
        ai->SetStringKey("BEHAVIOR_MECHANIC_ENGINE", "TestEngine");
        for (const char* cls : {"chassis", "tires", "brakes", "engine", "transmission", "nos"})
            ai->SetRefSpec(cls, cls, "demo_coupe");
        SetHandling(*ai);
        // "test_bodiless": its tuning names a body the game cannot make.
        AddTestCar(extra, "test_bodiless", "TestSimple")->SetStringKey("BEHAVIOR_MECHANIC_RIGIDBODY", "NoSuchBody");
        AddDriftTuning(extra);
        // A slow surface: 50 mph, 60 mph boosting.
        extra.AddClass("simsurface");
        VaultWriter::CollectionBuilder* mud = extra.AddCollection("simsurface", "test_mud");
        mud->SetFloat("MAX_SPEED", 50.0f);
        mud->SetFloat("MAX_BOOST_SPEED", 60.0f);
        mud->SetFloat("GROUND_RUMBLE", 0.4f);
        // A slippery one: half the cornering grip, a quarter of the drive grip.
        VaultWriter::CollectionBuilder* ice = extra.AddCollection("simsurface", "test_ice");
        ice->SetFloat("LATERAL_GRIP", 0.5f);
        ice->SetFloat("DRIVE_GRIP", 0.25f);
        // The sound system's debug switches with its road-noise display on.
        extra.AddClass("audiosystem");
        VaultWriter::Element on;
        on.bytes = {1};
        extra.AddCollection("audiosystem", "test_road_noise_debug")->Set("PrintRoadNoiseInfo", 0, on);
        return VaultWriter::BuildVaultPack({&extra});
    }

    static void SetArray(VaultWriter::CollectionBuilder& c, const char* field, std::initializer_list<float> values)
    {
        unsigned int i = 0;
        for (float v : values) c.SetFloat(field, v, i++);
    }
    // Traction tables that tell the modes apart (the player's and the AI's
    // differ in the base traction), and the car's response tuning.
    static void SetHandling(VaultWriter::CollectionBuilder& car)
    {
        for (const std::string prefix : {"TractionMode_", "TractionModeAI_"}) {
            const float base = prefix == "TractionMode_" ? 1.0f : 0.8f;
            SetArray(car, (prefix + "Normal").c_str(), {base, base, -1.0f, -1.0f, -1.0f, 0.0f});
            for (const char* mode : {"PowerslideInit", "Powersliding"})
                SetArray(car, (prefix + mode).c_str(), {0.9f, 0.9f, 0.0f, 0.0f, 0.0f, 0.0f});
            SetArray(car, (prefix + "Spinout").c_str(), {0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f});
            SetArray(car, (prefix + "Busted").c_str(), {0.2f, 0.4f, 0.3f, 0.3f, 2.0f, 1.0f});
            for (const char* mode : {"WallCollisionAssist", "WallCollisionDumbDrift"})
                SetArray(car, (prefix + mode).c_str(), {1.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.0f});
        }
        car.SetFloat("SurfaceMaxSpeedScale", 1.0f);
        car.SetFloat("SurfaceMaxBoostSpeedScale", 1.0f);
        car.SetFloat("TopSpeedModifierScale", 1.0f);
        car.SetFloat("WallColAssistMinAngle", 10.0f);
        car.SetFloat("WallColAssistTimeMin", 1.0f);
        car.SetFloat("WallColAssistTimeMax", 2.0f);
        car.SetFloat("WallColImpactIntensityMax", 10000.0f);
        car.SetFloat("WallColDesiredAngBaseSpeed", 2.0f);
        car.SetFloat("GroundRumbleScale", 0.5f);
    }
    // The drift tuning of "test_coupe" (speeds mph, slip angles turns).
    static void AddDriftTuning(VaultWriter::VaultBuilder& vault)
    {
        vault.AddClass("powerslide");
        VaultWriter::CollectionBuilder* d = vault.AddCollection("powerslide", "test_drift");
        const std::pair<const char*, float> fields[] = {
            {"DriftStartMinSpeed", 20.0f},   {"AIDriftStartMinSpeed", 20.0f},  {"DriftSlipAngleStart", 0.02f},
            {"AIDriftSlipAngleStart", 0.02f}, {"DriftSlipAngleStop", 0.01f},   {"AIDriftSlipAngleStop", 0.01f},
            {"DriftMinSpeed", 10.0f},        {"AIDriftMinSpeed", 10.0f},       {"DriftMaxSpeed", 150.0f},
            {"AIDriftMaxSpeed", 150.0f},     {"DriftMinSlipAngle", 0.03f},     {"AIDriftMinSlipAngle", 0.03f},
            {"DriftMaxSlipAngle", 0.08f},    {"AIDriftMaxSlipAngle", 0.08f},   {"DriftWallCollisionMaxIntensity", 1e6f},
            {"DriftCounterSteerExitInput", 0.5f}, {"DriftCopCollisionMinForce", 1000.0f},
            {"DriftCopCollisionTime", 1.0f}, {"DriftSmoothEndTime", 0.5f},     {"DriftWallCollisionTime", 0.5f},
        };
        for (const auto& [field, value] : fields) d->SetFloat(field, value);
        SetArray(*d, "DriftSplineLockEasyInputRange", {0.0f, 0.4f});
        SetArray(*d, "DriftSplineLockMedInputRange", {0.4f, 0.7f});
        SetArray(*d, "DriftSplineLockHardInputRange", {0.7f, 1.0f});
    }

    PVehicle* Make(const char* name = "test_coupe", DriverClass driver = DRIVER_HUMAN)
    {
        const UMath::Vector3 heading{0.0f, 0.0f, 1.0f}, spot{0.0f, 0.0f, 0.0f};
        const VehicleParams params(nullptr, driver, Attrib::StringToKey(name), heading, spot, 0);
        return static_cast<PVehicle*>(UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(
            UCrc32("PVehicle"), Sim::Param::Of(params)));
    }
    // The demo AI car on the suspension registered under the given name,
    // level at height y (negative: at rest on its springs).
    template <typename T>
    T* MakeOn(const char* suspension, float y = -1.0f)
    {
        PVehicle* car = Make("test_ai", DRIVER_RACER);
        EXPECT_NE(car, nullptr);
        if (car == nullptr) return nullptr;
        car->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_SUSPENSION.GetHash32()), UCrc32(suspension));
        car->CommitBehaviorOverrides();
        car->Activate();
        T* s = Find<T>(*car, BEHAVIOR_MECHANIC_SUSPENSION);
        EXPECT_NE(s, nullptr);
        const float rest = car->GetRigidBody()->GetDimension().y + 4.0f * 0.0254f;
        car->GetRigidBody()->PlaceObject(UMath::Matrix4::kIdentity, UMath::Vector3{0.0f, y < 0.0f ? rest : y, 0.0f});
        return s;
    }
    template <typename T>
    static T* Find(const PVehicle& car, const Attrib::StringKey& mechanic)
    {
        return dynamic_cast<T*>(car.FindBehavior(UCrc32(mechanic.GetHash32())));
    }
    static TestSuspension* SuspensionOf(const PVehicle& car)
    {
        return Find<TestSuspension>(car, BEHAVIOR_MECHANIC_SUSPENSION);
    }

    struct alignas(16) Line {
        unsigned char b[16];
    };
    bChunk* Chunk() { return reinterpret_cast<bChunk*>(mBounds.data()); }

    std::vector<uint8_t> mPack, mExtra;
    Attrib::Vault* mDb = nullptr;
    Attrib::Vault* mExtraVault = nullptr;
    std::vector<Line> mBounds;
};

// The test cars over a flat asphalt world.
class FlatGroundTest : public SuspensionTest {
protected:
    void SetUp() override
    {
        SuspensionTest::SetUp();
        mGround = std::make_unique<FlatGround>(std::vector<CollisionPackWriter::Barrier>{}, 0.0f, false);
    }
    void TearDown() override
    {
        while (PVehicle* car = PVehicle::mInstances.GetHead()) {
            if (car == PVehicle::mInstances.EndOfList()) break;
            delete car;
        }
        mGround.reset();
        ForgetWorldRecords();
        SuspensionTest::TearDown();
    }

    std::unique_ptr<FlatGround> mGround;
};

}  // namespace SuspensionFixture
