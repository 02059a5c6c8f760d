// Cost of one rigid-body step with 52 box bodies: all at rest apart from each
// other, and the same with eight of them colliding in pairs every step (each
// pair put back into contact before the step). The tuning has no gravity and
// there is no ground yet, so "at rest" means floating still; each response
// posts its collision record, and the queue is run inside the measured loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "events/EventSys.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "physics/RigidBody.h"
#include "tests/support/RigidBodyScene.h"
#include "tests/support/SimHost.h"

namespace {

constexpr int kBodies = 52;
constexpr int kColliding = 8;
constexpr float kDt = 1.0f / 60.0f;

class Scene {
public:
    explicit Scene(bool collide) : mCollide(collide)
    {
        if (!EventSys::Exists()) InitEventSystem();
        EventSys::ClearQueues(-1);
        SimHost::SetExists(true);
        if (mVault == nullptr) {
            VaultWriter::VaultBuilder db("rbbench");
            RigidBodyScene::AddDefaults(db);
            mPack = VaultWriter::BuildVaultPack({&db});
            mVault = LoadAttributeVaultFromPack("RBBENCH.BIN", "rbbench", mPack.data(),
                                                static_cast<unsigned int>(mPack.size()));
        }
        // A grid of cars 2 x 1.5 x 4.5 m, 6 m apart.
        for (int i = 0; i < kBodies; ++i) {
            RigidBodyScene::Box box;
            box.dim = {1.0f, 0.75f, 2.25f};
            box.mass = 1500.0f;
            box.moment = {900.0f, 1000.0f, 500.0f};
            box.pos = {6.0f * static_cast<float>(i % 8), 0.0f, 6.0f * static_cast<float>(i / 8)};
            mBodies.push_back(box.Make());
        }
        Place();
    }
    ~Scene()
    {
        for (RigidBody* b : mBodies) Behavior::Destroy(b);
        EventSys::ClearQueues(-1);
        SimHost::SetExists(false);
    }
    // Puts each colliding pair back 0.1 m into each other, closing at 5 m/s.
    void Place()
    {
        if (!mCollide) return;
        for (int i = 0; i < kColliding; i += 2) {
            RigidBody* a = mBodies[i];
            RigidBody* b = mBodies[i + 1];
            const UMath::Vector3 base{6.0f * static_cast<float>(i), 0.0f, 0.0f};
            a->SetPosition(base);
            b->SetPosition({base.x + 1.9f, 0.0f, 0.0f});
            a->SetLinearVelocity({2.5f, 0.0f, 0.0f});
            b->SetLinearVelocity({-2.5f, 0.0f, 0.0f});
            a->SetAngularVelocity({0.0f, 0.0f, 0.0f});
            b->SetAngularVelocity({0.0f, 0.0f, 0.0f});
            a->SetOrientation(UMath::Matrix4::kIdentity);
            b->SetOrientation(UMath::Matrix4::kIdentity);
        }
    }
    void Step()
    {
        Place();
        RigidBody::Update(kDt);
        mPosted += EventSys::Flush(0);
    }
    int Posted() const { return mPosted; }

private:
    bool mCollide;
    int mPosted = 0;
    std::vector<RigidBody*> mBodies;
    static inline std::vector<uint8_t> mPack;
    static inline Attrib::Vault* mVault = nullptr;
};

void BM_RigidBodyUpdate52AtRest(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state) scene.Step();
    state.counters["records"] = benchmark::Counter(scene.Posted(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RigidBodyUpdate52AtRest)->Unit(benchmark::kMicrosecond);

void BM_RigidBodyUpdate52FourPairsColliding(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state) scene.Step();
    state.counters["records"] = benchmark::Counter(scene.Posted(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RigidBodyUpdate52FourPairsColliding)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
