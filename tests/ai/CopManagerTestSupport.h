// What the police manager tests share: pool cars that can be parked and put
// on the road and that forget a pursuit once it lets them go, a manager with
// the lockout lifted and the police allowed in the race, and a record of the
// unspawn notes sent to the sound side.
#pragma once

#include <memory>
#include <vector>

#include "PursuitTestSupport.h"
#include "ai/AICopManager.h"
#include "database/DALManager.h"
#include "gameplay/GArcadeStatus.h"
#include "sim/interfaces/IRenderable.h"
#include "support/RunningRace.h"

namespace CopTest {

using V3 = UMath::Vector3;

// A police car of the pool: parked until the manager activates it; keeps
// what the manager asks of its driver.
struct PoolCop : PursuitTest::Cop, Stubs::StubRenderable {
    PoolCop(const char* name, const V3& at) : Cop(name, at), StubRenderable(this), mArcade(this, Attrib::Gen::pvehicle())
    {
    }

    bool IsActive() const override { return mActive; }
    void Activate() override { mActive = true; }
    void Deactivate() override { mActive = false; }
    void SetSpawned() override { ++mSpawns; }
    void UnSpawn() override
    {
        mActive = false;
        ++mUnspawns;
    }
    void SetGoal(const UCrc32& goal) override { mGoal = goal; }
    bool SetVehicleOnGround(const V3& at, const V3&) override
    {
        mPosition = at;
        return true;
    }
    void SetViewportFlags(int flags) override { mViewports = flags; }
    int GetViewportFlags() const override { return mViewports; }
    float GetOffscreenTime() const override { return mOffscreen; }
    void IncPursuitTimer(float dt) override { mPursuitTimer += dt; }
    float GetPursuitTimer() override { return mPursuitTimer; }
    void SetAIProfile(GRace::AIRacerProfile profile) override { mProfile = profile; }
    void SetOldTarget(ISimable* target) override { mOld = target; }
    ISimable* GetOldTarget() override { return mOld; }
    float GetTimerBeforeReturning() override { return mReturnTimer; }
    bool CanRespawn(bool) override { return mCanRespawn; }
    void StartPatrol() override
    {
        mInPursuit = false;
        ++mPatrols;
    }
    IRigidBody* GetRigidBody() override { return this; }
    const IRigidBody* GetRigidBody() const override { return this; }
    float GetRadius() const override { return 2.0f; }
    GArcadeStatus& GetArcadeStatus() override { return mArcade; }
    PhysicsMode GetPhysicsMode() const override { return PHYSICS_MODE_SIMULATED; }
    float DistanceToView() const override { return mDistanceToView; }
    // As a driver does: a pursuit that lets the car go is forgotten.
    void OnDetached(IAttachable* other) override
    {
        if (mPursuit != nullptr && other == static_cast<IAttachable*>(mPursuit)) mPursuit = nullptr;
    }

    bool Wrecked() const { return const_cast<PoolCop*>(this)->mArcade.GetVehicleDamage()->GetHitpoints() <= 0.0f; }

    bool mActive = false;
    int mSpawns = 0, mUnspawns = 0, mPatrols = 0;
    int mViewports = 0;
    float mOffscreen = 0.0f;
    float mPursuitTimer = 0.0f;
    float mReturnTimer = 1.0f;
    float mDistanceToView = 0.0f;
    bool mCanRespawn = false;
    GRace::AIRacerProfile mProfile = {};
    ISimable* mOld = nullptr;
    GArcadeStatus mArcade;
};

// A manager over the pursuit fixture's vault, with the police allowed and
// no lockout; the unspawn notes sent to "SoundAI" are kept in order.
class Fixture : public PursuitTest::Fixture {
protected:
    void SetUp() override
    {
        PursuitTest::Fixture::SetUp();
        DALManager::Get().Reset();
        mRace = std::make_unique<RunningRace>("circuit", true);
        ICopMgr::mDisableCops = 0;
        mManager = std::make_unique<AICopManager>(Sim::Param());
        mManager->LockoutCops(false);
        sUnspawns.clear();
        mUnspawnHandler = Dudaza::Handler::Create(&OnUnspawn, EventSys::Hash32("SoundAI"), 0);
    }
    void TearDown() override
    {
        Dudaza::Handler::Destroy(mUnspawnHandler);
        mManager->ResetCopsForRestart(false);
        Collect();
        mManager.reset();
        mPool.clear();
        ICopMgr::mDisableCops = 0;
        mRace.reset();
        DALManager::Get().Reset();
        PursuitTest::Fixture::TearDown();
    }
    // A car of the manager's pool; an active one is counted as on the road.
    PoolCop& Pool(const V3& at = {0.0f, 0.0f, 300.0f}, bool active = false, const char* name = "copmidsize")
    {
        mPool.push_back(std::make_unique<PoolCop>(name, at));
        PoolCop& cop = *mPool.back();
        EXPECT_TRUE(mManager->Attach(static_cast<IVehicle*>(&cop)));
        cop.mActive = active;
        if (active) ++mManager->mNumActiveCopCars;
        return cop;
    }
    // A manager step; ended pursuits are deleted first, as the kernel does.
    void Step(float dt = 0.25f)
    {
        Collect();
        mManager->OnTask(mManager->mSimulateTask, dt);
    }
    static void Collect() { Sim::Activity::Garbage::_mCollector.Collect(); }
    static void OnUnspawn(const MUnspawnCop& m) { sUnspawns.push_back(m.fParam); }

    static inline std::vector<int> sUnspawns;
    Dudaza::HHANDLER mUnspawnHandler = nullptr;
    std::unique_ptr<AICopManager> mManager;
    // A race with police; a test that makes its own race status drops it first.
    std::unique_ptr<RunningRace> mRace;
    std::vector<std::unique_ptr<PoolCop>> mPool;
};

}  // namespace CopTest
