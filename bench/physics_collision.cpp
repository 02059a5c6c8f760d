// Cost of the collision maths: a two-body reaction at 32 iterations, and the
// box-box and moving sphere-box intersection tests, each per call. The
// inverse world tensor, a few dozen multiplies, is measured as the unit the
// others are compared against within one run.
#include <benchmark/benchmark.h>

#include "physics/dynamics/DynamicsGeometry.h"
#include "physics/dynamics/DynamicsInertia.h"
#include "physics/dynamics/DynamicsMoment.h"

namespace {

using namespace Dynamics;
using namespace Dynamics::Collision;

const UMath::Matrix4 kTurned{{0.8f, 0.0f, -0.6f, 0}, {0, 1, 0, 0}, {0.6f, 0.0f, 0.8f, 0}, {0, 0, 0, 1}};

void BM_InverseWorldTensor(benchmark::State& state)
{
    const Inertia::Tensor tensor = Inertia::Box(1500.0f, 1.8f, 1.3f, 4.5f);
    UMath::Matrix4 out;
    for (auto _ : state) {
        tensor.GetInverseWorldTensor(kTurned, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_InverseWorldTensor);

// Two cars meeting at an angle, off their centres: friction and spin take part.
void BM_ReactTwoBodies32(benchmark::State& state)
{
    const Inertia::Tensor inertia = Inertia::Box(1500.0f, 1.8f, 1.3f, 4.5f);
    Plane plane;
    plane.point = UVector3(0.3f, 0.5f, 1.0f);
    plane.normal = UVector3(-0.8f, 0.0f, -0.6f);
    plane.friction = Friction{0.6f, 0.8f};
    for (auto _ : state) {
        Moment a(UMath::Matrix4::kIdentity, 1500.0f, inertia, UMath::Vector3{0, -0.2f, 0}, UMath::Vector3{12, 0, 3},
                 UMath::Vector3{0, 0.4f, 0}, UMath::Vector3{-1, 0.5f, 0});
        Moment b(kTurned, 1300.0f, inertia, UMath::Vector3{0, -0.2f, 0}, UMath::Vector3{-8, 0, -2},
                 UMath::Vector3{0, -0.1f, 0}, UMath::Vector3{1.5f, 0.5f, 2.0f});
        a.mElasticity = b.mElasticity = 0.2f;
        benchmark::DoNotOptimize(a.React(b, plane, 32));
        benchmark::DoNotOptimize(a.mLinearVelocity);
    }
}
BENCHMARK(BM_ReactTwoBodies32);

void BM_FindIntersectionBoxBox(benchmark::State& state)
{
    Geometry a, b;
    a.Set(UMath::Matrix4::kIdentity, UMath::Vector3{0, 0, 0}, UMath::Vector3{0.9f, 0.65f, 2.25f}, Geometry::BOX,
          UMath::Vector3{0.2f, 0, 0});
    b.Set(kTurned, UMath::Vector3{1.6f, 0.1f, 0.5f}, UMath::Vector3{0.9f, 0.65f, 2.25f}, Geometry::BOX,
          UMath::Vector3{-0.2f, 0, 0});
    for (auto _ : state) benchmark::DoNotOptimize(Geometry::FindIntersection(&a, &b, &a));
}
BENCHMARK(BM_FindIntersectionBoxBox);

void BM_FindIntersectionMovingSphereBox(benchmark::State& state)
{
    Geometry sphere, box;
    sphere.Set(UMath::Matrix4::kIdentity, UMath::Vector3{1.2f, 1.2f, 0.3f}, UMath::Vector3{0.5f, 0.5f, 0.5f},
               Geometry::SPHERE, UMath::Vector3{-1.0f, -0.3f, 0});
    box.Set(kTurned, UMath::Vector3{0, 0, 0}, UMath::Vector3{1, 1, 1}, Geometry::BOX, UMath::Vector3{0, 0, 0});
    for (auto _ : state) benchmark::DoNotOptimize(Geometry::FindIntersection(&sphere, &box, &sphere));
}
BENCHMARK(BM_FindIntersectionMovingSphereBox);

}  // namespace

BENCHMARK_MAIN();
