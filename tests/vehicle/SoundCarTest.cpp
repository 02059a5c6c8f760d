// The car audio behaviours: what a car tells game audio at each service.
#include <gtest/gtest.h>

#include <vector>

#include "attrib/VaultTestSupport.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventSys.h"
#include "gameplay/GArcadeStatus.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "physics/PhysicsObject.h"
#include "sim/InterfaceStubs.h"
#include "sim/SimConnection.h"
#include "sim/interfaces/IDamageableVehicle.h"
#include "sim/interfaces/IEngineDamage.h"
#include "support/SimHost.h"
#include "vehicle/SoundCar.h"

namespace {

// Game audio's side of a car connection: records the opening and asks for packets.
struct RecordingAudioConn : Sim::Connection {
    // The packet is cast without a type check, so the opener has to pass a Pkt_Car_Open.
    explicit RecordingAudioConn(const Sim::ConnectionData& data) : Sim::Connection(data)
    {
        const auto* open = static_cast<const SoundConn::Pkt_Car_Open*>(data.pkt);
        opened.push_back(open->mCarContext);
        last = this;
    }
    // The connection deletes itself here, so no pointer to it may be used after closing. Clearing
    // last only when it points to this object keeps a newer connection reachable when an older one
    // closes.
    void OnClose() override
    {
        ++closed;
        if (last == this) last = nullptr;
        delete this;
    }
    // The sound's IsAudible follows this answer, so a test switches audibility through accepted.
    int OnStatusCheck() override { return accepted ? 1 : 0; }
    static Sim::Connection* Make(const Sim::ConnectionData& data) { return new RecordingAudioConn(data); }
    // These are static because the car's side creates the connection and closing deletes it; a
    // test can still read the counts afterwards. SetUp resets the first three, while last is
    // cleared by OnClose.
    static inline std::vector<Sound::Context> opened;
    static inline int closed = 0;
    static inline bool accepted = false;
    static inline RecordingAudioConn* last = nullptr;
};

// Load and traction differ by wheel, so a value that lands in the wrong packet slot shows: wheel 2
// carries 300 and wheel 3 carries 400.
struct Wheels : Stubs::StubSuspension {
    using Stubs::StubSuspension::StubSuspension;
    unsigned int GetNumWheels() const override { return 4; }
    float GetWheelSlip(unsigned int i, bool) const override { return slip[i]; }
    float GetToleratedSlip(unsigned int) const override { return 1.0f; }
    float GetWheelLoad(unsigned int i) const override { return 100.0f * static_cast<float>(i + 1); }
    float GetWheelTraction(unsigned int i) const override { return 0.1f * static_cast<float>(i + 1); }
    float slip[4] = {};
};

// Redline and maximum RPM differ on purpose, so the result tells which of them ended the audible
// range.
struct Engine : Stubs::StubEngine {
    using Stubs::StubEngine::StubEngine;
    float GetAudioRPM() const override { return rpm; }
    float GetMinRPM() const override { return 1000.0f; }
    float GetRedline() const override { return 6000.0f; }
    float GetMaxRPM() const override { return 7000.0f; }
    float rpm = 3500.0f;
};

// Gas and steering lie outside their ranges, so the packet shows whether they were clamped.
struct Driver : Stubs::StubInput {
    using Stubs::StubInput::StubInput;
    bool IsAutomaticShift() const override { return automatic; }
    float GetControlGas() const override { return 1.5f; }
    float GetControlSteering() const override { return -2.0f; }
    bool automatic = true;
};

struct EngineDamage : IEngineDamage {
    using IEngineDamage::IEngineDamage;
    bool IsBlown() const override { return blown; }
    void Blow() override {}
    void Sabotage(float) override {}
    bool IsSabotaged() const override { return sabotaged; }
    void Repair() override {}
    bool blown = false, sabotaged = false;
};

// The damage is a bit mask, and a query for a group of lights is true as soon as one of its bits
// is set.
struct Lights : IDamageableVehicle {
    using IDamageableVehicle::IDamageableVehicle;
    bool IsLightDamaged(VehicleFX::ID lights) const override { return (damaged & lights) != 0; }
    void DamageLight(VehicleFX::ID, bool) override {}
    void SetHitPointsOverride(float) override {}
    unsigned int damaged = 0;
};

// A car of stub parts that a test sets.
class Car : public PhysicsObject, public Stubs::StubVehicle {
public:
    Car()
        : PhysicsObject("pvehicle", "car", SIMABLE_VEHICLE, nullptr, 0), Stubs::StubVehicle(this),
          arcade(this, attributes), engine(this), gearbox(this), wheels(this), driver(this), damage(this),
          lights(this)
    {
    }
    IModel* GetModel() override { return nullptr; }
    const IModel* GetModel() const override { return nullptr; }
    void OnTaskSimulate(float) override {}
    ISimable* GetSimable() override { return this; }
    const ISimable* GetSimable() const override { return this; }
    int IsStaging() const override { return staging ? 1 : 0; }
    DriverClass GetDriverClass() const override { return driver_class; }
    GArcadeStatus& GetArcadeStatus() override { return arcade; }

    // Read by the arcade status while it is built, so declared before it.
    bool staging = false;
    DriverClass driver_class = DRIVER_HUMAN;
    // Passed to the constructor of arcade, so it has to stay declared before it: members are built
    // in declaration order, whatever the initializer list says.
    Attrib::Gen::pvehicle attributes{0u, 0};
    GArcadeStatus arcade;
    Engine engine;
    Stubs::StubTransmission gearbox;
    Wheels wheels;
    Driver driver;
    EngineDamage damage;
    Lights lights;
};

class SoundCarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A function-local static registers the connection maker once per process, however many
        // tests run SetUp.
        static Sim::Connection::Prototype audioConn(UCrc32("CarSoundConn"), RecordingAudioConn::Make);
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("pvehicle");
        // The Car constructor asks for this class and collection by name, so the vault has to be
        // loaded before a test builds a car.
        db.AddCollection("pvehicle", "car");
        // Kept in a member because the loader gets a raw pointer into these bytes; they stay alive
        // until after TearDown has unloaded the vault.
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        RecordingAudioConn::opened.clear();
        RecordingAudioConn::closed = 0;
        RecordingAudioConn::accepted = false;
    }
    void TearDown() override
    {
        SimHost::SetExists(false);
        VaultTest::UnloadVault("db", mDb, true);
    }
    // The cast is valid because T::Construct builds a T, and a null result passes through as null.
    // The caller ends the sound with Behavior::Destroy while the car still exists.
    template <typename T>
    T* Make(Car& car, const char* name)
    {
        const UCrc32 sig(name);
        const UCrc32 mechanic("BEHAVIOR_MECHANIC_AUDIO");
        return static_cast<T*>(T::Construct(BehaviorParams(Sim::Param(), &car, sig, mechanic)));
    }
    // What the car sends when audio asks with a fresh packet.
    static SoundConn::Pkt_Car_Service Serve(float audiblePct = 0.0f)
    {
        SoundConn::Pkt_Car_Service svc;
        svc.mAudibleRPMPct = audiblePct;
        EXPECT_NE(RecordingAudioConn::last, nullptr);
        EXPECT_TRUE(RecordingAudioConn::last->Service(&svc));
        return svc;
    }

    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
};

TEST_F(SoundCarTest, ConnectionOpensAtBuildAndClosesAtDestruction)
{
    Car car;
    SoundRacer* sound = Make<SoundRacer>(car, "SoundRacer");
    ASSERT_NE(sound, nullptr);
    // Comparing the whole list also proves that building the sound opened exactly one connection.
    EXPECT_EQ(RecordingAudioConn::opened, std::vector<Sound::Context>{Sound::CONTEXT_PLAYER}) << "a human drives it";
    EXPECT_FALSE(sound->IsAudible());
    RecordingAudioConn::accepted = true;
    EXPECT_TRUE(sound->IsAudible());
    Behavior::Destroy(sound);
    EXPECT_EQ(RecordingAudioConn::closed, 1);
}

TEST_F(SoundCarTest, AudibleRangeEndsAtMaxRpmForManualAndRedlineForAutomatic)
{
    Car car;
    SoundRacer* sound = Make<SoundRacer>(car, "SoundRacer");
    SoundConn::Pkt_Car_Service svc = Serve(1.0f);
    // An audible share of 1 asks for the top of the range, which for an automatic is the redline.
    EXPECT_FLOAT_EQ(sound->GetRPM(), 6000.0f);
    EXPECT_FLOAT_EQ(svc.mRPMPercent, 0.5f);  // 3500 between 1000 and 6000
    car.driver.automatic = false;
    // The same sound now gives another range, so the shift mode is read at service time and not
    // fixed when the sound is built.
    svc = Serve(1.0f);
    EXPECT_FLOAT_EQ(sound->GetRPM(), 7000.0f);
    // The range now runs from 1000 to 7000, so 3500 sits at 2500 / 6000, about 0.417.
    EXPECT_FLOAT_EQ(svc.mRPMPercent, 2500.0f / 6000.0f);
    // Controls are clamped and a human driver is named.
    EXPECT_FLOAT_EQ(svc.mThrottlePercent, 1.0f);
    EXPECT_FLOAT_EQ(svc.mSteering, -1.0f);
    EXPECT_EQ(svc.mContext, Sound::CONTEXT_PLAYER);
    Behavior::Destroy(sound);
}

TEST_F(SoundCarTest, SlipAboveToleranceAndRearWheelsSwap)
{
    Car car;
    SoundRacer* sound = Make<SoundRacer>(car, "SoundRacer");
    car.wheels.slip[0] = -0.5f;
    car.wheels.slip[1] = 0.1f;
    car.wheels.slip[2] = 0.7f;
    SoundConn::Pkt_Car_Service svc = Serve();
    // The sent slip is the size beyond 0.2 with its sign kept: -0.5 becomes -0.3, 0.7 becomes 0.5,
    // and 0.1 stays inside the margin and becomes 0.
    EXPECT_FLOAT_EQ(svc.mWheelSlip[Sound::Zub4WD_FL].x, -0.3f);
    EXPECT_FLOAT_EQ(svc.mWheelSlip[Sound::Zub4WD_FR].x, 0.0f);
    // Car wheel 2 is the packet's rear left, wheel 3 its rear right.
    EXPECT_FLOAT_EQ(svc.mWheelSlip[Sound::Zub4WD_RL].x, 0.5f);
    EXPECT_FLOAT_EQ(svc.mWheelLoad[Sound::Zub4WD_RL], 300.0f);
    EXPECT_FLOAT_EQ(svc.mWheelLoad[Sound::Zub4WD_RR], 400.0f);
    EXPECT_FLOAT_EQ(svc.mTractionPct[Sound::Zub4WD_RR], 0.4f);
    // While staging only the slip's size counts.
    car.staging = true;
    svc = Serve();
    // The margin still applies while staging; only the sign goes, so -0.5 now gives 0.3.
    EXPECT_FLOAT_EQ(svc.mWheelSlip[Sound::Zub4WD_FL].x, 0.3f);
    EXPECT_EQ(svc.mIsStaging, 1);
    Behavior::Destroy(sound);
}

TEST_F(SoundCarTest, BlownAndSabotagedEngineSendsTwoAndBrokenCopLightsKillTheSiren)
{
    Car car;
    car.driver_class = DRIVER_RACER;
    SoundRacer* racer = Make<SoundRacer>(car, "SoundRacer");
    car.damage.blown = true;
    // A blown engine alone sends 1; sabotage on top of it raises the value to 2.
    EXPECT_EQ(Serve().mEngineBlown, 1);
    car.damage.sabotaged = true;
    SoundConn::Pkt_Car_Service svc = Serve();
    EXPECT_EQ(svc.mEngineBlown, 2);
    EXPECT_EQ(svc.mContext, Sound::CONTEXT_AIRACER);
    // The racer's sound goes before the cop's is made, so last then points to the cop's
    // connection.
    Behavior::Destroy(racer);

    SoundCop* cop = Make<SoundCop>(car, "SoundCop");
    EXPECT_EQ(Serve().mSirenState, SIREN_OFF);
    car.lights.damaged = 0x1000;  // one of the cop lights
    svc = Serve();
    EXPECT_EQ(svc.mSirenState, SIREN_DIE);
    // The driver class is still DRIVER_RACER here, so the cop context comes from the sound
    // behaviour and not from the driver.
    EXPECT_EQ(svc.mContext, Sound::CONTEXT_COP);
    Behavior::Destroy(cop);
}

TEST_F(SoundCarTest, ScriptedSceneAndForeignHandlesAreNotServed)
{
    Car car;
    SoundRacer* sound = Make<SoundRacer>(car, "SoundRacer");
    SoundConn::Pkt_Car_Service svc;
    // A null handle is not the connection this sound opened, so the request is refused.
    EXPECT_FALSE(sound->OnService(nullptr, &svc));
    {
        // The scene is attached to the car only within this block; once it is destroyed, the same
        // connection is served again below.
        Stubs::StubNIS nis(&car);
        // A marker value: if the refused service wrote to the packet, the gear would no longer be
        // 7.
        svc.mGear = 7;
        EXPECT_FALSE(RecordingAudioConn::last->Service(&svc));
        EXPECT_EQ(svc.mGear, 7);  // left as audio built it
    }
    EXPECT_TRUE(RecordingAudioConn::last->Service(&svc));
    Behavior::Destroy(sound);
}

TEST_F(SoundCarTest, TrafficAndRacerNeedAVehicle)
{
    // A physics object with no vehicle interface, although it is created with the vehicle kind and
    // the same record as Car.
    struct Box : PhysicsObject {
        Box() : PhysicsObject("pvehicle", "car", SIMABLE_VEHICLE, nullptr, 0) {}
        IModel* GetModel() override { return nullptr; }
        const IModel* GetModel() const override { return nullptr; }
        void OnTaskSimulate(float) override {}
    } box;
    const UCrc32 mechanic("BEHAVIOR_MECHANIC_AUDIO");
    EXPECT_EQ(SoundTraffic::Construct(BehaviorParams(Sim::Param(), &box, UCrc32("SoundTraffic"), mechanic)), nullptr);
    EXPECT_EQ(SoundRacer::Construct(BehaviorParams(Sim::Param(), &box, UCrc32("SoundRacer"), mechanic)), nullptr);
    // The refusal has to come before the connection is opened; otherwise audio would hold a
    // connection with no sound behind it.
    EXPECT_TRUE(RecordingAudioConn::opened.empty());
}

}  // namespace
