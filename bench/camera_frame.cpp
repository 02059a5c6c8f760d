// Cost of the camera work of one frame for four player views: the directors'
// update, then each view's mover keeping its eye out of the ground and clear
// of 8 avoided cars, publishing its matrix with hand-held noise and shake,
// then the four shakers. Counts the camera-category allocations it makes
// (none are expected per frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "camera/CameraAI.h"
#include "camera/CameraMover.h"
#include "core/memory/XAllocator.h"
#include "render/eMath.h"
#include "tests/camera/CameraTestSupport.h"

namespace {

using CameraTestSupport::AvoidedBody;
using CameraTestSupport::Car;
using CameraTestSupport::Player;

constexpr float kStep = 1.0f / 60.0f;

unsigned int CameraAllocations()
{
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Camera);
    return info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs;
}

// A chase camera reduced to the shared work every driving mover does.
class ChaseMover : public CameraMover {
public:
    explicit ChaseMover(int view) : CameraMover(view, CM_DRIVE_CUBIC) {}
    void Update(float dt) override
    {
        mTime += dt;
        const float x = mTime * 20.0f;
        const bVector3 target(x, 4.0f * ViewID, 0.8f);
        const bVector3 velocity(20.0f, 0.0f, 0.0f);
        bMatrix4 m;
        eCreateLookAtMatrix(&m, bVector3(x - 6.0f, 4.0f * ViewID, 1.6f), target, bVector3(0.0f, 0.0f, 1.0f));
        MinGapTopology(&m, &target);
        MinGapCars(&m, &target, &velocity, dt, 0.2f, 0.2f, 0.5f, 0.01f, ViewID);
        pCamera->ApplyNoise(&m, mTime, 1.0f);
        ApplyCameraShake(ViewID, &m);
        pCamera->SetCameraMatrix(m, dt);
    }
    float mTime = 0.0f;
};

class Chase : public CameraAI::Action {
public:
    explicit Chase(CameraAI::Director* director) : mMover(director->GetViewID()) {}
    static CameraAI::Action* Construct(CameraAI::Director* director)
    {
        return new (kMemCategory_Camera, "CDActionDrive", 0) Chase(director);
    }
    void Update(float) override {}
    void Reset() override {}
    const Attrib::StringKey& GetName() const override
    {
        static const Attrib::StringKey name("CDActionDrive");
        return name;
    }
    Attrib::StringKey GetNext() const override { return Attrib::StringKey(); }
    CameraMover* GetMover() override { return &mMover; }
    ChaseMover mMover;
};
CameraAI::Action::Prototype gChase("CDActionDrive", &Chase::Construct);

void BM_CameraFrameFourViews(benchmark::State& state)
{
    CameraAI::Init();
    std::vector<std::unique_ptr<Car>> cars;
    std::vector<std::unique_ptr<Player>> players;
    for (int view = 1; view <= 4; ++view) {
        cars.push_back(std::make_unique<Car>());
        cars.back()->mWorldID = view;
        players.push_back(std::make_unique<Player>(view));
        players.back()->mCar = cars.back().get();
    }
    // Eight cars near the players' lanes, two of them under the cameras' path.
    std::vector<std::unique_ptr<AvoidedBody>> avoided;
    for (int i = 0; i < 8; ++i) {
        avoided.push_back(std::make_unique<AvoidedBody>(bVector3(3.0f * i, 4.0f * (i % 4 + 1), 0.7f), 1.0f, 0.7f, 2.3f));
        CameraAI::AddAvoidable(avoided.back().get());
    }
    for (int view = 1; view <= 4; ++view) {
        Camera& camera = *View::Get(view)->pCamera;
        bVector4 freq(1.3f, 0.7f, 0.9f, 1.1f);
        bVector4 amp(0.05f, 0.03f, 0.4f, 0.2f);
        for (int layer = 0; layer < MAX_CAMERA_NOISE_NUM; ++layer) {
            camera.SetNoiseFrequency(layer, freq);
            camera.SetNoiseAmplitude(layer, amp);
        }
    }
    for (int p = 0; p < MAX_NUM_PLAYERS; ++p) {
        bVector3 hit(0.0f, 0.3f, 1.0f);
        ForceCameraShake(p, &hit, 1000.0f, 0.0f, 1.0f);  // long enough to stay on for the whole run
    }
    CameraAI::Update(kStep);  // the directors and their drive actions are made here, once

    const unsigned int allocsBefore = CameraAllocations();
    for (auto _ : state) {
        CameraAI::Update(kStep);
        Camera::UpdateAll(kStep);
        benchmark::DoNotOptimize(Player1Camera.CurrentKey.Position);
    }
    state.counters["camera_allocs_per_frame"] =
        static_cast<double>(CameraAllocations() - allocsBefore) / static_cast<double>(state.iterations());
    for (auto& body : avoided) CameraAI::RemoveAvoidable(body.get());
    players.clear();
    CameraAI::Shutdown();
}

BENCHMARK(BM_CameraFrameFourViews)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
