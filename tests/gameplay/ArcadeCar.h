// A racer stand-in with its own arcade state, a nose direction and a police
// record (heat and the rival that called the police on it).
#pragma once

#include "RaceStatusFixture.h"
#include "gameplay/GArcadeStatus.h"
#include "sim/interfaces/IResetable.h"

namespace RaceTest {

// GArcadeStatus takes a pointer to this car while the car is still being built. It is declared
// last, so the bases and the plain fields are set up before it; keep it after them.
struct ArcadeCar : RacerCar, Stubs::StubPerpetrator, IResetable {
    explicit ArcadeCar(bool human = false, const Attrib::Gen::pvehicle& record = Attrib::Gen::pvehicle())
        : RacerCar(human), StubPerpetrator(this), IResetable(this), mArcade(this, record)
    {
    }
    GArcadeStatus& GetArcadeStatus() override { return mArcade; }
    // The car is its own rigid body, so the position and speed a test sets on it are the body's.
    IRigidBody* GetRigidBody() override { return this; }
    const IRigidBody* GetRigidBody() const override { return this; }
    void GetForwardVector(UMath::Vector3& out) const override { out = mForward; }
    void SetHeat(float heat) override { mHeat = heat; }
    float GetHeat() const override { return mHeat; }
    void AddHeat(float heat) override { mHeat += heat; }
    HSIMABLE GetAttacker() override { return mAttacker; }
    void SetAttacker(HSIMABLE attacker) override { mAttacker = attacker; }
    bool HasResetPosition() override { return false; }
    // Reports success from the first call and only counts: the car is not moved, and tests read
    // mResets.
    bool ResetVehicle(bool, float) override { return ++mResets > 0; }
    void SetResetPosition(const UMath::Vector3&, const UMath::Vector3&) override {}
    void ClearResetPosition() override {}

    UMath::Vector3 mForward{1.0f, 0.0f, 0.0f};
    // Above zero, so a test that expects 0 after a bust or a reset sees a real change.
    float mHeat = 0.5f;
    HSIMABLE mAttacker = nullptr;
    int mResets = 0;
    GArcadeStatus mArcade;
};

// The race status fixture with arcade cars as racers.
class ArcadeRaceTest : public RaceStatusTest {
protected:
    ArcadeCar& AddArcadeCar(const UMath::Vector3& at, bool human = false)
    {
        // The race keeps the car's address, and the unique_ptr keeps that address fixed while the
        // vector grows.
        mArcadeCars.push_back(std::make_unique<ArcadeCar>(human));
        ArcadeCar& car = *mArcadeCars.back();
        car.mPosition = at;
        car.AddToList(VEHICLE_RACERS);
        Race().AddSimablePlayer(&car);
        return car;
    }
    void TearDown() override
    {
        // The cars go before the base fixture is torn down.
        mArcadeCars.clear();
        RaceStatusTest::TearDown();
    }
    std::vector<std::unique_ptr<ArcadeCar>> mArcadeCars;
};

}  // namespace RaceTest
