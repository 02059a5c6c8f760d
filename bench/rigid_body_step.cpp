// Cost of one rigid-body step with 52 box bodies (2 x 1 x 4 m) resting on
// the ground plane under gravity: integration, the broad phase, the world
// pass with its ground probe, and the records posted and run. Once with all
// of them apart, and once with eight of them colliding in pairs every step
// (each pair put back into contact, closing, before the step). Bodies do not
// fall asleep (no sleep speed), and half of them query the world each tick
// as in a race. The ground's inertial scale of ten keeps a box at rest: the
// probe answers one corner a tick, and at a scale of one that corner's
// impulse rocks the box until it tumbles.
#include <benchmark/benchmark.h>

#include <vector>

#include "events/EventSys.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "physics/RigidBody.h"
#include "tests/support/PhysicsCars.h"
#include "tests/support/RigidBodyScene.h"
#include "tests/support/SimHost.h"

namespace {

constexpr int kBodies = 52;
constexpr int kColliding = 8;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRest = 0.5f;  // height of a box resting on the ground

std::vector<uint8_t> MakeTuning()
{
    using PhysicsCars::Value;
    VaultWriter::VaultBuilder db("rbbench");
    db.AddDatabase();
    db.AddClass("rigidbodyspecs");
    VaultWriter::CollectionBuilder* c = db.AddCollection("rigidbodyspecs", "default");
    c->SetFloat("GRAVITY", -9.81f);
    for (const char* scale : {"OBJ_MOMENT_SCALE", "WORLD_MOMENT_SCALE"})
        c->Set(scale, 0, Value(UMath::Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
    c->Set("GROUND_MOMENT_SCALE", 0, Value(UMath::Vector4{10.0f, 10.0f, 10.0f, 0.0f}));
    c->SetFloat("GROUND_FRICTION", 0.8f, 0);
    c->SetFloat("GROUND_FRICTION", 0.6f, 1);
    c->SetFloat("OBJ_FRICTION", 0.5f, 0);
    c->SetFloat("OBJ_FRICTION", 0.4f, 1);
    return VaultWriter::BuildVaultPack({&db});
}

class Scene {
public:
    explicit Scene(bool collide) : mCollide(collide)
    {
        if (!EventSys::Exists()) InitEventSystem();
        EventSys::ClearQueues(-1);
        SimHost::SetExists(true);
        if (mVault == nullptr) {
            mPack = MakeTuning();
            mVault = LoadAttributeVaultFromPack("RBBENCH.BIN", "rbbench", mPack.data(),
                                                static_cast<unsigned int>(mPack.size()));
        }
        // A grid 4 m apart across and 8 m along; the first row holds the pairs.
        for (int i = 0; i < kBodies; ++i) {
            RigidBodyScene::Box box;
            box.dim = {1.0f, kRest, 2.0f};
            box.moment = {1000.0f, 1200.0f, 500.0f};
            box.pos = {4.0f * static_cast<float>(i % 8), kRest, 8.0f * static_cast<float>(i / 8)};
            mBodies.push_back(box.Make());
        }
        Place();
    }
    ~Scene()
    {
        for (RigidBody* b : mBodies)
            if (b != nullptr) Behavior::Destroy(b);
        EventSys::ClearQueues(-1);
        SimHost::SetExists(false);
    }
    bool Ready() const
    {
        for (const RigidBody* b : mBodies)
            if (b == nullptr) return false;
        return mVault != nullptr;
    }
    // Puts each colliding pair back on the ground 0.1 m into each other,
    // closing at 5 m/s.
    void Place()
    {
        if (!mCollide) return;
        for (int i = 0; i < kColliding; i += 2) {
            const float x = 4.0f * static_cast<float>(i);
            RigidBody* pair[2] = {mBodies[i], mBodies[i + 1]};
            for (int k = 0; k < 2; ++k) {
                pair[k]->SetPosition({x + 1.9f * static_cast<float>(k), kRest, 0.0f});
                pair[k]->SetLinearVelocity({k == 0 ? 2.5f : -2.5f, 0.0f, 0.0f});
                pair[k]->SetAngularVelocity({0.0f, 0.0f, 0.0f});
                pair[k]->SetOrientation(UMath::Matrix4::kIdentity);
            }
        }
    }
    void Step()
    {
        Place();
        RigidBody::Update(kDt);
        mPosted += EventSys::Flush(0);
        for (int i = 0; i < kColliding; ++i) mPairHits += mBodies[i]->HasHadObjectCollision() ? 1 : 0;
    }
    // Bodies no longer upright: none while they rest.
    int Tilted() const
    {
        int n = 0;
        for (const RigidBody* b : mBodies) n += b->GetUpVector().y < 0.99f ? 1 : 0;
        return n;
    }
    void Report(benchmark::State& state) const
    {
        int contacts = 0;
        for (const RigidBody* b : mBodies) contacts += static_cast<int>(b->GetNumContactPoints());
        state.counters["records"] = benchmark::Counter(mPosted, benchmark::Counter::kAvgIterations);
        state.counters["pairBodiesHit"] = benchmark::Counter(mPairHits, benchmark::Counter::kAvgIterations);
        state.counters["contacts"] = static_cast<double>(contacts);
        state.counters["tilted"] = static_cast<double>(Tilted());
    }

private:
    bool mCollide;
    int mPosted = 0;
    int mPairHits = 0;
    std::vector<RigidBody*> mBodies;
    static inline std::vector<uint8_t> mPack;
    static inline Attrib::Vault* mVault = nullptr;
};

void Run(benchmark::State& state, bool collide)
{
    Scene scene(collide);
    if (!scene.Ready()) {
        state.SkipWithError("scene did not build");
        return;
    }
    for (auto _ : state) scene.Step();
    scene.Report(state);
}

void BM_RigidBodyUpdate52OnGroundApart(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_RigidBodyUpdate52OnGroundApart)->Unit(benchmark::kMicrosecond);

void BM_RigidBodyUpdate52OnGroundFourPairsColliding(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_RigidBodyUpdate52OnGroundFourPairsColliding)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
