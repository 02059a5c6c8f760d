// Cost of the simple-body step with all 96 simple bodies alive among the 64
// full bodies (an 8 x 8 grid of boxes 4 m apart): the simple bodies sit
// between the boxes, a third of them tested against the boxes as boxes, a
// third as moving spheres and a third as plain spheres, half of them also as
// boxes against each other, all moving, turning and damped; they are put back
// before each step so the scene stays the same. Then the joint pass for one
// hitched trailer with two limits, one of them violated each step. The
// full-body step of the same 64 boxes is measured in the same run as the unit
// the others are compared against.
#include <benchmark/benchmark.h>

#include <vector>

#include "events/EventSys.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "physics/Articulation.h"
#include "physics/ArticulationMath.h"
#include "physics/SimpleRigidBody.h"
#include "tests/support/DynamicsBody.h"
#include "tests/support/RigidBodyScene.h"
#include "tests/support/SimHost.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFull = 64;
constexpr float kSpacing = 4.0f;

class Scene {
public:
    Scene()
    {
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        if (mVault == nullptr) {
            VaultWriter::VaultBuilder db("sbbench");
            RigidBodyScene::AddDefaults(db);
            mPack = VaultWriter::BuildVaultPack({&db});
            mVault = LoadAttributeVaultFromPack("SBBENCH.BIN", "sbbench", mPack.data(),
                                                static_cast<unsigned int>(mPack.size()));
        }
        for (int i = 0; i < kFull; ++i) {
            RigidBodyScene::Box box;
            box.pos = {kSpacing * static_cast<float>(i % 8), RigidBodyScene::kHeight,
                       kSpacing * static_cast<float>(i / 8)};
            mFull.push_back(box.Make());
        }
        const UMath::Vector3 zero{0.0f, 0.0f, 0.0f};
        for (int i = 0; i < SimpleRigidBody::kMaxBodies; ++i) {
            const UMath::Vector3 pos = Start(i);
            const RBSimpleParams params{pos, zero, zero, UMath::Matrix4::kIdentity, 0.3f, 5.0f};
            const Sim::Param p = Sim::Param::Of(params);
            const UCrc32 sig("SimpleRigidBody"), mech("BEHAVIOR_MECHANIC_RIGIDBODY");
            auto* b = static_cast<SimpleRigidBody*>(SimpleRigidBody::Construct(BehaviorParams(p, nullptr, sig, mech)));
            if (b == nullptr) continue;
            unsigned int flags = SimpleRigidBody::kMoves | SimpleRigidBody::kRotates | SimpleRigidBody::kDamped;
            if (i % 3 == 0) flags |= SimpleRigidBody::kBoxVsFull;
            if (i % 3 == 1) flags |= SimpleRigidBody::kSweptSphere;
            if (i % 2 == 0) flags |= SimpleRigidBody::kBoxVsSimple;
            b->ModifyFlags(0, flags);
            mSimple.push_back(b);
        }
        Place();
    }
    ~Scene()
    {
        for (SimpleRigidBody* b : mSimple) Behavior::Destroy(b);
        for (RigidBody* b : mFull)
            if (b != nullptr) Behavior::Destroy(b);
        SimHost::SetExists(false);
    }
    bool Ready() const
    {
        if (mVault == nullptr || static_cast<int>(mSimple.size()) != SimpleRigidBody::kMaxBodies) return false;
        for (const RigidBody* b : mFull)
            if (b == nullptr) return false;
        return true;
    }
    // Three simple bodies in each gap of the grid, close enough to one
    // another and to the boxes to take part in both passes.
    static UMath::Vector3 Start(int i)
    {
        const int cell = i / 3 % 32;
        const float x = kSpacing * static_cast<float>(cell % 8) + 0.8f + 0.4f * static_cast<float>(i % 3);
        const float z = kSpacing * static_cast<float>(cell / 8) + 0.5f;
        return {x, RigidBodyScene::kHeight, z};
    }
    void Place()
    {
        for (int i = 0; i < static_cast<int>(mSimple.size()); ++i) {
            mSimple[i]->SetPosition(Start(i));
            mSimple[i]->SetLinearVelocity({-3.0f, 0.0f, 1.0f});
            mSimple[i]->SetAngularVelocity({0.0f, 2.0f, 1.0f});
        }
    }
    void StepSimple()
    {
        Place();
        SimpleRigidBody::Update(kDt, nullptr);
        for (const SimCollisionMap& map : SimpleRigidBody::mCollisionMap)
            for (uint64_t word : map.fBitMap) mBits += __builtin_popcountll(word);
    }
    long long Bits() const { return mBits; }

private:
    std::vector<RigidBody*> mFull;
    std::vector<SimpleRigidBody*> mSimple;
    long long mBits = 0;
    static inline std::vector<uint8_t> mPack;
    static inline Attrib::Vault* mVault = nullptr;
};

void BM_SimpleRigidBodyUpdate96Among64(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("scene did not build");
        return;
    }
    for (auto _ : state) scene.StepSimple();
    state.counters["overlapBits"] = benchmark::Counter(static_cast<double>(scene.Bits()),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SimpleRigidBodyUpdate96Among64)->Unit(benchmark::kMicrosecond);

// The unit: the full-body step of the same 64 boxes, with the simple bodies present.
void BM_RigidBodyUpdate64(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("scene did not build");
        return;
    }
    for (auto _ : state) RigidBody::Update(kDt);
}
BENCHMARK(BM_RigidBodyUpdate64)->Unit(benchmark::kMicrosecond);

void BM_ArticulationResolveOneJointTwoLimits(benchmark::State& state)
{
    using namespace Dynamics::Articulation;
    const UMath::Vector3 wheel{0.0f, 0.5f, -2.0f}, kingpin{0.0f, 0.4f, 4.0f};
    DynamicsBody tractor(8000.0f, {0.0f, 1.0f, 0.0f});
    DynamicsBody trailer(12000.0f, {0.3f, 1.1f, -6.0f});
    trailer.mCG = tractor.mCG = {0.0f, -0.3f, 0.0f};
    const HJOINT h = Create(&tractor, wheel, &trailer, kingpin, 0);
    // A cone the trailer's upright post stays in, and a yaw limit its
    // forward post breaks: the trailer is put back at 40 degrees each step.
    Constrain(h, &tractor, UMath::Matrix4::kIdentity, 15.0f, 15.0f, {0.0f, 2.0f, 0.0f}, CONICAL);
    Constrain(h, &tractor, UMath::Matrix4::kIdentity, 30.0f, 30.0f, {0.0f, 0.0f, -4.0f}, PRISMATIC);
    const UMath::Vector4 turned = Quaternion(UMath::Vector3{0.0f, 1.0f, 0.0f}, 40.0f / 360.0f);
    for (auto _ : state) {
        trailer.SetOrientation(turned);
        trailer.SetPosition({0.3f, 1.1f, -6.0f});
        trailer.SetLinearVelocity({0.0f, 0.0f, 10.0f});
        tractor.SetOrientation({0.0f, 0.0f, 0.0f, 1.0f});
        tractor.SetPosition({0.0f, 1.0f, 0.0f});
        tractor.SetLinearVelocity({0.5f, 0.0f, 12.0f});
        Resolve();
    }
    Release(&tractor);
}
BENCHMARK(BM_ArticulationResolveOneJointTwoLimits);

}  // namespace

BENCHMARK_MAIN();
