// Cost of the rigid-body step with 52 box bodies (2 x 1 x 4 m) resting on
// the ground plane, eight of them overlapping in pairs: integration, the
// world pass with its ground probe, and the records it posts. Bodies do not
// fall asleep (no sleep speed), and half of them query the world each tick
// as in a race. The pairs collide with each other once object collisions
// take part in the step.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/umath/VU0.h"
#include "events/EventSys.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "physics/BehaviorParams.h"
#include "physics/RigidBody.h"
#include "sim/SimSurface.h"
#include "tests/support/PhysicsCars.h"

namespace {

constexpr int kBodies = 52;
constexpr int kPairs = 4;
constexpr float kDt = 1.0f / 60.0f;

std::vector<uint8_t> MakeTuning()
{
    VaultWriter::VaultBuilder db("db");
    db.AddDatabase();
    db.AddClass("rigidbodyspecs");
    VaultWriter::CollectionBuilder* c = db.AddCollection("rigidbodyspecs", "default");
    c->SetFloat("GRAVITY", -9.81f);
    c->Set("WORLD_MOMENT_SCALE", 0, PhysicsCars::Value(UMath::Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
    c->Set("GROUND_MOMENT_SCALE", 0, PhysicsCars::Value(UMath::Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
    c->SetFloat("GROUND_FRICTION", 0.8f, 0);
    c->SetFloat("GROUND_FRICTION", 0.6f, 1);
    return VaultWriter::BuildVaultPack({&db});
}

RigidBody* MakeBody(const UMath::Vector3& pos)
{
    const UMath::Matrix4 mat = UMath::Matrix4::kIdentity;
    const UMath::Vector3 zero{0.0f, 0.0f, 0.0f}, moment{1000.0f, 1200.0f, 500.0f}, dim{1.0f, 0.5f, 2.0f};
    const RBComplexParams params{pos, zero, zero, mat, 1000.0f, moment, dim, true, nullptr, 0u};
    const Sim::Param p = Sim::Param::Of(params);
    auto* body = static_cast<RigidBody*>(RigidBody::Construct(
        BehaviorParams(p, nullptr, UCrc32("RigidBody"), UCrc32("BEHAVIOR_MECHANIC_RIGIDBODY"))));
    const unsigned int all =
        RigidBody::Primitive::kWorld | RigidBody::Primitive::kObjects | RigidBody::Primitive::kInstance;
    body->AddCollisionBox(dim, zero, SimSurface(), UMath::Vector4::kIdentity, all, UCrc32::kNull);
    return body;
}

// The step with the bodies at height y: 0.5 rests them on the ground; high
// up, and held there, they probe the ground and find none, the unit the
// resting case is compared against within one run.
void RunStep(benchmark::State& state, float y)
{
    if (!EventSys::Exists()) InitEventSystem();
    EventSys::ClearQueues(-1);
    static std::vector<uint8_t> pack = MakeTuning();
    static const bool loaded =
        LoadAttributeVaultFromPack("BENCH.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size())) != nullptr;
    if (!loaded) {
        state.SkipWithError("tuning did not load");
        return;
    }

    std::vector<RigidBody*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        // A grid 4 m apart across and 8 m along; the first pairs half a metre apart.
        const float x = 4.0f * static_cast<float>(i % 8), z = 8.0f * static_cast<float>(i / 8);
        const float nudge = i < 2 * kPairs && i % 2 == 1 ? -3.5f : 0.0f;
        bodies.push_back(MakeBody({x + nudge, y, z}));
        if (y > 0.5f) bodies.back()->AttachedToWorld(true, 0.0f);  // no gravity
    }
    for (auto _ : state) {
        RigidBody::Update(kDt);
        // The posted records are dropped unperformed, as cheap as it gets.
        EventSys::ClearQueues(0);
    }
    int contacts = 0;
    for (RigidBody* b : bodies) contacts += static_cast<int>(b->GetNumContactPoints());
    state.counters["contacts"] = static_cast<double>(contacts);
    for (RigidBody* b : bodies) Behavior::Destroy(b);
    EventSys::ClearQueues(-1);
}

void BM_RigidBodyStepOnGround(benchmark::State& state) { RunStep(state, 0.5f); }
BENCHMARK(BM_RigidBodyStepOnGround)->Unit(benchmark::kMicrosecond);

void BM_RigidBodyStepInTheAir(benchmark::State& state) { RunStep(state, 20.0f); }
BENCHMARK(BM_RigidBodyStepInTheAir)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
