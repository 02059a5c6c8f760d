// The front end's vector UI host at work on the demo disc's movies: one
// front-end update (a simulated 16 ms step with the controllers) plus one
// render of the root movie "main" with a screen of 20 solid shapes on level
// 1, drawn through the render bridge into the front-end layer's packets on
// the graphics recorder; and one shape request of a screen's asset package
// (the shape file read, checked, relocated, searched and freed; there is no
// cache of shape files). Reported in microseconds. It runs natively or
// emulated as build/run32 starts it: say which with the figures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LayerBenchGraphics.h"
#include "frontend/fyt/FytAssetPackage.h"
#include "frontend/fyt/FytIntegration.h"
#include "host/gx/GXHostLog.h"
#include "lib/FytGeoWriter.h"
#include "lib/FytMovieSource.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayersFrontEnd.h"
#include "render/layers/PacketDisplayList.h"
#include "tests/support/DiscFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kShapes = 20;
constexpr const char* kGridScreen = "screens/bench/Grid";

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A screen of 20 shapes in a grid of 5 x 4, each a solid rectangle.
bool WriteGridScreen(const fs::path& screens)
{
    std::string source = R"({"width": 640, "height": 480, "millisecondsPerFrame": 32, "characters": [)";
    std::string places;
    for (int i = 1; i <= kShapes; ++i) {
        const int x = 40 + ((i - 1) % 5) * 112, y = 60 + ((i - 1) / 5) * 96;
        source += std::string(i > 1 ? "," : "") + R"({"id": )" + std::to_string(i) +
                  R"(, "kind": "shape", "bounds": [0, 0, 96, 80], "elements": [{"type": "solid", "colour": [0.2, 0.5, )" +
                  std::to_string(0.04 * i) + R"(, 1], "rect": [0, 0, 96, 80]}]})";
        places += std::string(i > 1 ? "," : "") + R"({"type": "PlaceObject2", "depth": )" + std::to_string(i) +
                  R"(, "character": )" + std::to_string(i) + R"(, "matrix": [1, 0, 0, 1, )" + std::to_string(x) + ", " +
                  std::to_string(y) + "]}";
    }
    source += R"(], "frames": [{"controls": [)" + places + "]}]}";
    FytSourceMovie movie;
    std::vector<FytGeoSourceShape> shapes;
    FytMovieImages images;
    std::string error;
    if (!FytReadMovieSource(source, &movie, &shapes, &error) || !FytWriteMovie(movie, &images, &error)) {
        std::fprintf(stderr, "bench: grid screen: %s\n", error.c_str());
        return false;
    }
    const fs::path base = screens / kGridScreen;
    WriteFile(base.string() + ".fyt", images.image);
    WriteFile(base.string() + ".const", images.constFile);
    WriteFile(base.string() + ".geo", FytWriteGeo(shapes));
    return true;
}

// The disc folder of the demo's UI movies and the grid screen, mounted, and
// the vector UI started on it with the grid screen shown; once a run.
FytIntegration* StartFrontEnd()
{
    static FytIntegration* fyt = [] () -> FytIntegration* {
        StartLayerGraphics();
        Rendering::PacketDisplayList::initPool(0x40000);
        const fs::path disc = fs::temp_directory_path() / ("bench_fyt_frontend_" + std::to_string(getpid()));
        fs::remove_all(disc);
        if (!FytBuildDemoMovies(ZYL_DEMO_DATA_DIR, disc.string()) || !WriteGridScreen(disc / "FRONTEND" / "FytScreens") ||
            !MountDiscFolder(disc.c_str()))
            return nullptr;
        FytIntegration::CreateInstance();
        FytIntegration* ui = FytIntegration::mFytIntegrationInst;
        ui->Initialize();
        ui->ChangeScreen(kGridScreen, nullptr, true);
        return ui;
    }();
    return fyt;
}

void BM_FytFrontEndUpdateAndRender(benchmark::State& state)
{
    FytIntegration* fyt = StartFrontEnd();
    if (fyt == nullptr) {
        state.SkipWithError("the demo disc's movies could not be mounted");
        return;
    }
    auto* layer = Rendering::LayerManager::get<Rendering::LayerFyt>(Rendering::LAYER_FYT);
    unsigned long packets = 0;
    for (auto _ : state) {
        Rendering::LayerManager::update();
        Rendering::PacketDisplayList::swapPool();  // a frame's display lists, as the display frame swaps them
        fyt->Update();
        fyt->Render();
        packets += layer->packetCount(0);
        GXHostClearLog();
    }
    state.counters["strips_drawn"] = double(packets) / double(state.iterations());
}
BENCHMARK(BM_FytFrontEndUpdateAndRender)->Unit(benchmark::kMicrosecond);

void BM_FytShapeRequest(benchmark::State& state)
{
    if (StartFrontEnd() == nullptr) {
        state.SkipWithError("the demo disc's movies could not be mounted");
        return;
    }
    struct Opened : Qx::fytaux::runtime::IAssetPackageLoadedCallback {
        void LoadComplete(Qx::fytaux::runtime::IAssetPackage* p, long) override { package = p; }
        Qx::fytaux::runtime::IAssetPackage* package = nullptr;
    } opened;
    FytAssetPackageFactory factory;
    factory.CreatePackage(kGridScreen, &opened);
    unsigned long found = 0;
    for (auto _ : state) {
        Qx::fytaux::runtime::IAsset* asset = nullptr;
        opened.package->LoadAsset(kShapes / 2, &asset);
        found += asset != nullptr && asset->GetSize() == 16;
        delete asset;
    }
    opened.package->Release();
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_FytShapeRequest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
