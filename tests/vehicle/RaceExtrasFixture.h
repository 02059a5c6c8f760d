// Cars for the tests of damage, spike strips, drafting, the drag engine and
// style scoring. "x_racer" has the racer's damage and a two-second shock,
// "x_plain" the base damage, "x_dragster" the drag car's damage,
// "x_dragengine" the drag engine (through a probe) with an optimal shift
// window of 200 to 600 rpm, "x_dragone" the same with first gear only, and
// "x_draft" a car of racing class 1 that drafts class 1.
#pragma once

#include "EngineFixture.h"
#include "vehicle/DamageRacer.h"
#include "vehicle/EngineDragster.h"

namespace RaceExtrasFixture {

using namespace EngineFixture;

class ProbeDragster : public EngineDragster {
public:
    explicit ProbeDragster(const BehaviorParams& bp) : EngineDragster(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "ProbeDragster", 0) ProbeDragster(bp);
    }
    using EngineDragster::ComputeEngineHeat;
    using EngineDragster::GetEngineTorque;
    using EngineDragster::mBoost;
    using EngineDragster::mHeat;
    using EngineDragster::mOverrev;
    using EngineDragster::mPerfectShiftTime;
    using EngineDragster::OnGearChange;
    using EngineDragster::UpdateShiftPotential;
    using EngineDragster::UseRevLimiter;
    using EngineRacer::mGear;
    using EngineRacer::mGearShiftTimer;
    using EngineRacer::mPowerslideNOSCapacities;
    using EngineRacer::mRPM;
    using EngineRacer::mShiftPotential;
    using EngineRacer::mShiftUpRPM;
};
inline Behavior::Prototype gProbeDragster(UCrc32("ProbeDragster"), ProbeDragster::Construct);

// An engine that records the drafting bonus and the drift nitrous it is given.
class DraftEngine : public VehicleBehavior, public Stubs::StubEngine {
public:
    explicit DraftEngine(const BehaviorParams& bp) : VehicleBehavior(bp, 1), Stubs::StubEngine(InterfaceHost(bp, this)) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "DraftEngine", 0) DraftEngine(bp);
    }
    void Reset() override {}
    using Stubs::StubEngine::IsPowerslideNOSEngaged;
    bool IsPowerslideNOSEngaged() const override { return false; }
    void ChargePowerslideNOS(float amount) override { mCharged += amount; }
    void NotifyDrafting(float bonus) override { mBonus = bonus; }
    float mCharged = 0.0f, mBonus = 0.0f;
};
inline Behavior::Prototype gDraftEngine(UCrc32("DraftEngine"), DraftEngine::Construct);

// A local player attached to a car as the game does; it leaves the car when
// it goes out of scope (a test's local, so before the cars are deleted).
struct ExtrasPlayer : Sim::Entity, Stubs::StubPlayer {
    ExtrasPlayer() : Stubs::StubPlayer(this) {}
    ~ExtrasPlayer() override { Leave(); }
    int GetSettingsIndex() const override { return 0; }
    void Enter(PVehicle* car)
    {
        Leave();
        mCar = car;
        if (mCar != nullptr) mCar->Attach(static_cast<Sim::IEntity*>(this));
    }
    void Leave()
    {
        if (mCar != nullptr) mCar->Detach(static_cast<Sim::IEntity*>(this));
        mCar = nullptr;
    }
    PVehicle* mCar = nullptr;
};

class RaceExtrasTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        mExtrasPack = MakeCars();
        mExtrasVault = LoadAttributeVaultFromPack("EXTRAS.BIN", "extrastest", mExtrasPack.data(),
                                                  static_cast<unsigned int>(mExtrasPack.size()));
        ASSERT_NE(mExtrasVault, nullptr);
    }
    void TearDown() override
    {
        while (PVehicle* car = PVehicle::mInstances.GetHead()) {
            if (car == PVehicle::mInstances.EndOfList()) break;
            delete car;
        }
        VaultTest::UnloadVault("extrastest", mExtrasVault, false);
        EngineTest::TearDown();
    }

    static std::vector<uint8_t> MakeCars()
    {
        VaultWriter::VaultBuilder v("extrastest");
        v.AddClass("pvehicle");
        VaultWriter::CollectionBuilder* shock = v.AddCollection("damagespecs", "x_shock");
        shock->SetFloat("SHOCK_TIME", 2.0f);
        shock->SetFloat("SHOCK_ACCELERATION", 10.0f);
        // Gearboxes of the demo car's ratios: all of them with the shift window,
        // and reverse, neutral and first only.
        const float ratios[] = {3.2f, 0.0f, 3.5f, 2.2f, 1.5f, 1.1f, 0.9f};
        for (const unsigned int gears : {7u, 3u}) {
            VaultWriter::CollectionBuilder* box = v.AddCollection("transmission", gears == 7 ? "x_trany" : "x_onegear");
            for (unsigned int i = 0; i < gears; ++i) {
                box->SetFloat("GEAR_RATIO", ratios[i], i);
                box->SetFloat("GEAR_EFFICIENCY", 0.9f, i);
            }
            box->SetFloat("FINAL_GEAR", 3.7f);
            box->SetFloat("SHIFT_SPEED", 0.1f);
            box->SetFloat("CLUTCH_SLIP", 0.5f);
            box->SetFloat("OPTIMAL_SHIFT_RANGE_LOW", 200.0f);
            box->SetFloat("OPTIMAL_SHIFT_RANGE_HIGH", 600.5f);
        }
        for (const char* name : {"x_racer", "x_plain", "x_dragster"}) {
            VaultWriter::CollectionBuilder* car = AddTestCar(v, name, "TestSuspension");
            const std::string n(name);
            car->SetStringKey("BEHAVIOR_MECHANIC_DAMAGE",
                              n == "x_racer" ? "DamageRacer" : n == "x_plain" ? "DamageVehicle" : "DamageDragster");
            car->SetRefSpec("damagespecs", "damagespecs", "x_shock");
        }
        for (const char* name : {"x_dragengine", "x_dragone"}) {
            VaultWriter::CollectionBuilder* drag = AddTestCar(v, name, "EngineTestSuspension");
            drag->SetStringKey("BEHAVIOR_MECHANIC_ENGINE", "ProbeDragster");
            for (const char* cls : {"chassis", "tires", "brakes"}) drag->SetRefSpec(cls, cls, "demo_coupe");
            drag->SetRefSpec("engine", "engine", "test_engine");
            drag->SetRefSpec("induction", "induction", "demo_coupe");
            drag->SetRefSpec("nos", "nos", "test_nos");
            drag->SetRefSpec("transmission", "transmission",
                             std::string(name) == "x_dragengine" ? "x_trany" : "x_onegear");
            drag->SetFloat("DRAG_PERFECT_SHIFT_NOS", 40.0f);  // 0.1 a perfect shift over four judged shifts
            drag->SetFloat("DRAG_MISSED_SHIFT_NOS", 20.0f);
        }

        // A spike strip prop: a light body that carries the strip's behaviour.
        v.AddClass("smackable");
        VaultWriter::CollectionBuilder* strip = v.AddCollection("smackable", "strip");
        strip->Set("MASS", 0, PhysicsCars::Value(5.0f));
        strip->Set("SimplePhysics", 0, PhysicsCars::Value(true));
        strip->SetStringKey("BEHAVIORS", "SpikeStrip", 0);

        VaultWriter::CollectionBuilder* draft = AddTestCar(v, "x_draft", "EngineTestSuspension");
        draft->SetStringKey("BEHAVIOR_MECHANIC_ENGINE", "DraftEngine");
        draft->SetUInt("RACING_CLASS", 1);
        draft->SetInt("RacingClassesWeCanDraft", 1);
        const std::pair<const char*, float> tuning[] = {
            {"DRAFT_TANGENT_FORCE", 0.01f}, {"DRAFT_TANGENT_FORCE_DRAG", 0.02f}, {"DRAFT_FACTOR", 1.0f},
            {"DRAFT_PUSH_MAX_DIST", 5.0f},  {"DRAFT_PUSH_FORCE", 0.1f},          {"DRAFT_PUSH_DAMPER", 0.05f},
            {"DRAFT_NOS_RECHARGE_RATE", 0.5f}, {"DRAFT_MIN_SPEED", 30.0f},      {"DRAFT_MIN_DIST", 1.0f},
            {"DRAFT_MAX_DIST", 30.0f},      {"DRAFT_LATERAL_FORCE", 0.2f},      {"DRAFT_LATERAL_DAMPER", 0.0f},
            {"DRAFT_CONE_MIN_ALIGNMENT", 0.9f}, {"DRAFT_CONE_MIN_ALIGNMENT_DRAG", 0.95f},
            {"DRAFT_CONE_HEAD_OFFSET", 10.0f}};
        for (const auto& [field, value] : tuning) draft->SetFloat(field, value);
        return VaultWriter::BuildVaultPack({&v});
    }

    // How many events of that name the queue held (posting one may post others).
    static int Posted(const char* name)
    {
        int n = 0;
        for (const std::string& e : DrainEvents()) n += e == name;
        return n;
    }
    // Runs one behaviour for n steps of dt.
    static void Step(Behavior* behavior, int n, float dt)
    {
        for (int i = 0; i < n; ++i) {
            Sim::Internal::mTime += dt;
            behavior->OnTaskSimulate(dt);
        }
    }

    std::vector<uint8_t> mExtrasPack;
    Attrib::Vault* mExtrasVault = nullptr;
};

}  // namespace RaceExtrasFixture
