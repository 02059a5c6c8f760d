// Cost of one step of knocked props with the prop tables as full as they go:
// 10 full bodies (the most the manager keeps) and 96 simple ones (every
// simple-body slot; the 150 simple props a full table of 160 would want do
// not fit in the 96 slots). A step is the simple-body and full-body passes
// and every prop's physics task; the management pass (every prop's own
// management task and the manager's sort, each every tenth tick) is measured
// apart. The props float, weightless, in a grid clear of each other, and
// never die. The full-body pass alone is measured in the same run as the unit
// the others are compared against.
#include <benchmark/benchmark.h>

#include <vector>

#include "events/EventSys.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "physics/SimpleRigidBody.h"
#include "tests/support/PhysicsCars.h"
#include "tests/support/PropScene.h"
#include "tests/support/SimHost.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpacing = 4.0f;

class Scene {
public:
    Scene()
    {
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        if (mVault == nullptr) {
            VaultWriter::VaultBuilder db("propbench");
            RigidBodyScene::AddDefaults(db);
            VaultWriter::CollectionBuilder* c = db.AddCollection("smackable", "prop");
            c->Set("MASS", 0, PhysicsCars::Value(20.0f));
            c->Set("ALLOW_OFF_WORLD", 0, PhysicsCars::Value(true));
            mPack = VaultWriter::BuildVaultPack({&db});
            mVault = LoadAttributeVaultFromPack("PROPBENCH.BIN", "propbench", mPack.data(),
                                                static_cast<unsigned int>(mPack.size()));
        }
        // Full props first; each one past ten demotes the oldest full one,
        // until every simple-body slot is taken.
        for (int i = 0; SimpleRigidBody::mCount < SimpleRigidBody::kMaxBodies && i < 200; ++i) {
            const UMath::Vector3 at{kSpacing * static_cast<float>(i % 12), RigidBodyScene::kHeight,
                                    kSpacing * static_cast<float>(i / 12)};
            Smackable* p = PropScene::Spawn(new PropScene::PropModel(nullptr, "prop", mBounds.Root(), at));
            if (p != nullptr) mProps.push_back(p);
        }
    }
    ~Scene()
    {
        PropScene::Clear();
        SimHost::SetExists(false);
    }
    int Full() const { return Smackable_RigidCount; }
    int Simple() const { return SimpleRigidBody::mCount; }

    void BodyPasses()
    {
        SimpleRigidBody::Update(kDt, nullptr);
        RigidBody::PushSP(nullptr);
        RigidBody::Update(kDt);
        RigidBody::PopSP();
    }
    void PropTasks()
    {
        for (Smackable* p : mProps) p->OnTask(p->GetSimulateTask(), kDt);
    }
    void Manage()
    {
        for (Smackable* p : mProps) p->Manage(kDt * 10.0f);
        Smackable::Manager::mInstance->Sort();
    }

private:
    static inline Attrib::Vault* mVault = nullptr;
    static inline std::vector<uint8_t> mPack;
    RigidBodyScene::Bounds mBounds = PropScene::BoxBounds({0.4f, 0.4f, 0.4f});
    std::vector<Smackable*> mProps;
};

void Report(benchmark::State& state, const Scene& scene)
{
    state.counters["full"] = scene.Full();
    state.counters["simple"] = scene.Simple();
}

void BM_FullBodyPass(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        RigidBody::PushSP(nullptr);
        RigidBody::Update(kDt);
        RigidBody::PopSP();
    }
    Report(state, scene);
}
BENCHMARK(BM_FullBodyPass)->Unit(benchmark::kMicrosecond);

void BM_PropStep(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.BodyPasses();
        scene.PropTasks();
    }
    Report(state, scene);
}
BENCHMARK(BM_PropStep)->Unit(benchmark::kMicrosecond);

void BM_PropManagement(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) scene.Manage();
    Report(state, scene);
}
BENCHMARK(BM_PropManagement)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
