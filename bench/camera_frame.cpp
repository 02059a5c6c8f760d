// Cost of the camera work of one frame for four player views: the directors
// running their drive actions (anchor fed from the car, zoom, shakes), then
// each view's chase camera with every reaction behaviour on (the demo disc's
// tuning; argument 1) or with none (argument 0), keeping clear of 8 avoided
// cars and publishing its matrix with vibration and shake, then the four
// shakers. Counts the camera-category allocations it makes (none are
// expected per frame).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchGameplayManager.h"
#include "camera/CameraAI.h"
#include "camera/CameraMover.h"
#include "camera/DrivingCameraMover.h"
#include "core/memory/XAllocator.h"
#include "events/EventSys.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "main/TimeManager.h"
#include "tests/camera/CameraTestSupport.h"
#include "tests/support/SimHost.h"
#include "world/WorldConn.h"

namespace {

using CameraTestSupport::AvoidedBody;
using CameraTestSupport::DriveCar;
using CameraTestSupport::Player;

constexpr float kStep = 1.0f / 60.0f;

unsigned int CameraAllocations()
{
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Camera);
    return info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs;
}

// The demo disc's tuning as the attribute database, loaded once for every run.
bool LoadDemoTuning()
{
    static std::vector<uint8_t> pack;
    static bool loaded = false;
    if (loaded) return true;
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/attrib/ATTRIBUTES.json");
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    if (!VaultWriter::BuildVaultPackFromJson(text.str(), pack, error)) return false;
    loaded = LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size())) !=
             nullptr;
    return loaded;
}

void BM_CameraFrameFourViews(benchmark::State& state)
{
    if (!LoadDemoTuning()) {
        state.SkipWithError("the demo tuning does not load");
        return;
    }
    if (!EventSys::Exists()) InitEventSystem();
    BenchGameplayManager();  // the cameras ask it which car each view follows
    WorldConn::InitServices();
    // The simulation brings the camera AI up with its sub-systems (and takes
    // it down with them).
    SimHost::SetExists(true);
    std::vector<std::unique_ptr<DriveCar>> cars;
    std::vector<std::unique_ptr<Player>> players;
    for (int view = 1; view <= 4; ++view) {
        cars.push_back(std::make_unique<DriveCar>(view));
        players.push_back(std::make_unique<Player>(view));
        players.back()->mCar = cars.back().get();
    }
    // Eight cars near the players' lanes, coming the other way.
    std::vector<std::unique_ptr<AvoidedBody>> avoided;
    for (int i = 0; i < 8; ++i) {
        avoided.push_back(std::make_unique<AvoidedBody>(bVector3(20.0f + 3.0f * i, 4.0f * (i % 4 + 1), 0.7f), 1.0f,
                                                        0.7f, 2.3f));
        avoided.back()->mVelocity = UMath::Vector3{0.0f, 0.0f, -15.0f};
        CameraAI::AddAvoidable(avoided.back().get());
    }
    CameraAI::Update(kStep);  // the directors and their drive actions are made here, once
    // Argument 0 measures the same frame with the reaction behaviours taken
    // out, so their share shows as a ratio of the two runs.
    if (state.range(0) == 0) {
        for (int view = 1; view <= 4; ++view) {
            CameraMover* mover = CameraAI::GetMover(static_cast<EVIEW_ID>(view));
            if (mover != nullptr && mover->GetType() == CM_DRIVE_CUBIC)
                static_cast<DrivingCameraMover*>(mover)->mBehaviors.DeleteAllElements();
        }
    }
    float time = 0.0f;
    auto drive = [&]() {
        time += kStep;
        TimeManager::WorldTimer = Timer(100.0f + time);
        for (int view = 1; view <= 4; ++view) {
            WorldConn::Server::Body* body = WorldConn::_Server->mBodies.at(view);
            body->matrix.v3 = bVector4(30.0f * time, 4.0f * view, 0.0f, 1.0f);
            body->velocity = bVector3(30.0f, 0.0f, 0.0f);
        }
    };
    for (int i = 0; i < 60; ++i) {  // a second of driving to settle
        drive();
        CameraAI::Update(kStep);
        Camera::UpdateAll(kStep);
    }

    const unsigned int allocsBefore = CameraAllocations();
    for (auto _ : state) {
        drive();
        CameraAI::Update(kStep);
        Camera::UpdateAll(kStep);
        benchmark::DoNotOptimize(Player1Camera.CurrentKey.Position);
    }
    state.counters["camera_allocs_per_frame"] =
        static_cast<double>(CameraAllocations() - allocsBefore) / static_cast<double>(state.iterations());
    for (auto& body : avoided) CameraAI::RemoveAvoidable(body.get());
    SimHost::SetExists(false);  // the directors let go of the cars first
    players.clear();
    cars.clear();
    WorldConn::RestoreServices();
}

BENCHMARK(BM_CameraFrameFourViews)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
