// A race status with stand-in racer cars for the race gameplay tests: each
// car reports the lap distance, speed and flags a test sets, and the race
// parameters are a plain record the test fills.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "events/EventSys.h"
#include "gameplay/GRaceStatus.h"
#include "physics/PhysicsInfo.h"
#include "sim/InterfaceStubs.h"
#include "support/GameplayVault.h"
#include "support/RaceSetup.h"
#include "support/ScriptTestSupport.h"

namespace RaceTest {

// One object answers for all the interfaces the race asks of a car. Each override returns or
// records a public field, so a test steers the car by writing fields and sees what the race did by
// reading them.
struct RacerCar : UCOM::Object, Stubs::StubSimable, Stubs::StubRigidBody, Stubs::StubVehicle, Stubs::StubVehicleAI,
                  Stubs::StubRenderable {
    // Every stub base gets this same object as its owner, so the interfaces all lead back to one
    // car.
    explicit RacerCar(bool human = false)
        : UCOM::Object(5), StubSimable(this), StubRigidBody(this), StubVehicle(this), StubVehicleAI(this),
          StubRenderable(this), mHuman(human)
    {
    }
    bool IsPlayer() const override { return mHuman; }
    ISimable* GetSimable() override { return this; }
    IModel* GetModel() override { return nullptr; }
    const IModel* GetModel() const override { return nullptr; }
    // Always succeeds with the distance the test set, whatever lap is asked for. The lap is kept
    // in mAskedLap, whose -99 means nobody has asked yet.
    bool GetVehicleRaceDistance(float& distance, int lap) override
    {
        mAskedLap = lap;
        distance = mLapDistance;
        return true;
    }
    float GetSpeed() const override { return mSpeed; }
    float GetAbsoluteSpeed() const override { return std::fabs(mSpeed); }
    float GetTopSpeed() const override { return mTopSpeed; }
    int IsStaging() const override { return mStaging ? 1 : 0; }
    bool IsActive() const override { return mActive; }
    float GetOffscreenTime() const override { return mOffscreen; }
    float DistanceToView() const override { return mCameraDistance; }
    bool IsRenderable() const override { return true; }
    // The bits add up and nothing here clears them, so a non-zero value proves that a stop was
    // asked for at some time.
    void ForceStopOn(char bits) override { mForceStop |= bits; }
    void SetAIProfile(GRace::AIRacerProfile profile) override { mProfile = profile; }
    const Attrib::Collection* GetAIProfileCollection() override { return mProfileCollection; }
    IPlayer* GetPlayer() const override { return mPlayer; }
    const UMath::Vector3& GetPosition() const override { return mPosition; }
    const Attrib::Gen::pvehicle& GetVehicleAttributes() const override
    {
        // A record supplied by the test wins over the car's own empty attributes. The pointer is
        // not owned, and the result is a reference, so the record must outlive its use.
        return mVehicleRecord != nullptr ? *mVehicleRecord : mAttributes;
    }
    bool GetPerformance(Physics::Info::Performance& performance) const override
    {
        // The figures are copied out in either case; only the returned flag says whether they
        // count.
        performance = mPerformance;
        return mHasPerformance;
    }

    bool mHuman;
    float mLapDistance = 0.0f;
    int mAskedLap = -99;
    float mSpeed = 0.0f;
    float mTopSpeed = 0.0f;
    bool mStaging = false;
    bool mActive = true;
    float mOffscreen = 0.0f;
    float mCameraDistance = 0.0f;
    char mForceStop = 0;
    int mProfile = -1;
    const Attrib::Collection* mProfileCollection = nullptr;
    IPlayer* mPlayer = nullptr;
    UMath::Vector3 mPosition = {0.0f, 0.0f, 0.0f};
    Attrib::Gen::pvehicle mAttributes;  // none
    const Attrib::Gen::pvehicle* mVehicleRecord = nullptr;
    Physics::Info::Performance mPerformance;
    bool mHasPerformance = false;
};

// Gives each test a fresh race status, with a circuit of one lap as the starting settings. Changes
// to mParms reach the race only when Rebind or a method that binds is called.
class RaceStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptTest::StartEventSys();
        // Messages left by an earlier test would otherwise be included in what Queued counts.
        EventSys::ClearQueues(-1);
        GRaceStatus::Init();
        mParms.mRaceTypeName = "circuit";
        mParms.mNumLaps = 1;
        // The tuning database is ready, with no cars rated.
        mPhysicsWasReady = Physics::Info::Physics_Info_initialized;
        Physics::Info::Physics_Info_initialized = true;
    }
    void TearDown() override
    {
        Physics::Info::Physics_Info_initialized = mPhysicsWasReady;
        // The status goes first because it points at the race parameters and the cars. The
        // parameters are cleared just after, and mCars is destroyed only with the fixture, so the
        // cars outlive the status.
        GRaceStatus::Shutdown();
        mPlayerCar.reset();
        mParms.Clear();
        EventSys::ClearQueues(-1);
        bRaceNeverFinish = false;
    }
    // Looked up on each call and not kept, since a test may shut the status down and create
    // another.
    GRaceStatus& Race() { return *GRaceStatus::fObj; }
    // The race parameters made afresh from the test's settings.
    void Rebind() { Race().mRaceParms = mParms.Bind(); }
    // Racing with the test's race parameters and lengths.
    void StartRacing(float firstLap, float laterLap, float raceLength)
    {
        Rebind();
        Race().mPlayMode = kPlayMode_Racing;
        Race().fFirstLapLength = firstLap;
        Race().fSubsequentLapLength = laterLap;
        Race().fRaceLength = raceLength;
    }
    // Binds the race with a car record for the players' cars and returns it.
    const Attrib::Gen::pvehicle& PlayerCarRecord()
    {
        mParms.mCharacters.push_back({"player_car", "", nullptr, "pvehicle"});
        Race().mRaceParms = mParms.Bind(true);
        mPlayerCar = std::make_unique<Attrib::Gen::pvehicle>(GameplayVault::Key("player_car"), 0);
        return *mPlayerCar;
    }
    // The race keeps the car's address. Each car sits in its own allocation, so that address and
    // the returned reference stay valid when the vector grows. The car is kept even if the racer
    // table is full and refuses it.
    RacerCar& AddCar(bool human = false)
    {
        mCars.push_back(std::make_unique<RacerCar>(human));
        Race().AddSimablePlayer(mCars.back().get());
        return *mCars.back();
    }
    // The index is the order of adding, not the rank, and it is not checked against the number of
    // racers.
    GRacerInfo& Racer(int i) { return Race().mRacerInfo[i]; }
    // The messages of that kind waiting to be sent.
    static int Queued(const char* kind)
    {
        // Only counts and removes nothing, so the numbers add up over a test until the queues are
        // cleared.
        int n = 0;
        for (const Dudaza::Message* m : ScriptTest::QueuedMessages())
            if (m->mKind == EventSys::Hash32(kind)) ++n;
        return n;
    }

    RaceSetup::Race mParms;
    std::vector<std::unique_ptr<RacerCar>> mCars;
    std::unique_ptr<Attrib::Gen::pvehicle> mPlayerCar;
    bool mPhysicsWasReady = false;
};

}  // namespace RaceTest
