// Cost of a packaged screen's file and of its drawing, in microseconds: the
// reader over a 150-object package of our writer's (each object with a
// five-track "Init" script and two responses), and one render walk of it
// (150 drawable objects at different depths, radix-sorted and handed to the game).
#include <benchmark/benchmark.h>

#include "frontend/feng/FEngine.h"
#include "lib/FngWriter.h"

namespace {

constexpr int kObjects = 150;

// Counts the objects handed over to be drawn.
class CountingGame : public fng::SilentGame {
public:
    void RenderObjectList(FEObjectListEntry* list, unsigned long count) override
    {
        benchmark::DoNotOptimize(list);
        // Adds up over every Render of a run, so a per-frame figure needs dividing by the
        // iterations.
        handed += count;
    }
    unsigned long handed = 0;
};

fng::Bytes Screen()
{
    fng::Package p;
    p.name = "Bench";
    p.resources = {{1, "a.tpl"}, {2, "b.tpl"}};
    for (int i = 0; i < kObjects; ++i) {
        fng::Object o;
        // Objects 0, 3, 6 and so on are strings: 50 strings and 100 images out of 150.
        o.type = i % 3 == 0 ? FE_String : FE_Image;
        o.name = "Item" + std::to_string(i);
        o.resource = static_cast<unsigned long>(i % 2);
        if (o.type == FE_String) o.text = u"Bench item";
        fng::Script init;
        init.length = 600;
        // 37 shares no factor with 150, so the depths are 1 to 150, each used once, in scrambled
        // order: i = 1 gives 38, i = 5 gives 185 % 150 + 1 = 36. The sort meets neither ties nor
        // sorted input. Changing kObjects to a multiple of 37 would bring ties.
        const float depth = 1.0f + static_cast<float>((i * 37) % kObjects);
        init.tracks = {fng::FieldTrack(FETrack_Color, PT_Color, FEColor(255, 255, 255, 255)),
                       fng::FieldTrack(FETrack_Pivot, PT_Vector3, FEVector3()),
                       fng::FieldTrack(FETrack_Position, PT_Vector3, FEVector3(4.0f * i, 2.0f * i, depth)),
                       fng::FieldTrack(FETrack_Rotation, PT_Quaternion, FEQuaternion()),
                       fng::FieldTrack(FETrack_Size, PT_Vector3, FEVector3(32.0f, 32.0f, 1.0f))};
        // Index 2 is the position track, so this depends on the order of the list above. Its
        // second key sits at 600, the script's full length.
        init.tracks[2].interpType = FEInterp_Linear;
        init.tracks[2].keys.push_back({600, fng::WordsOf(FEVector3(100.0f, 0.0f, 0.0f))});
        o.scripts = {init};
        // The first message differs between neighbours, with four ids in all, while the second is
        // shared by every object. That gives each object three response commands to read.
        o.responses = {{0x11110000u + static_cast<unsigned long>(i % 4), {{FERC_StartScript, 0x001744B3u, 0, ""}}},
                       {0x22220000u, {{FERC_SendGameMessage, 7, 0, ""}, {FERC_SendSoundMessage, 8, 0, ""}}}};
        p.objects.push_back(o);
    }
    return fng::WritePackage(p);
}

void BM_FEngReadPackage(benchmark::State& state)
{
    const fng::Bytes image = Screen();
    CountingGame game;
    FEngine engine;
    engine.pInterface = &game;
    for (auto _ : state) {
        // The package is never added to PackList, so the loop owns it and must delete it. The
        // measured time therefore covers freeing as well as reading.
        FEPackage* pkg = engine.LoadPackage(image.data(), static_cast<unsigned long>(image.size()), false);
        benchmark::DoNotOptimize(pkg);
        delete pkg;
    }
    engine.pInterface = nullptr;
    state.counters["objects"] = kObjects;
    state.counters["bytes"] = static_cast<double>(image.size());
}
BENCHMARK(BM_FEngReadPackage)->Unit(benchmark::kMicrosecond);

void BM_FEngRenderWalk(benchmark::State& state)
{
    const fng::Bytes image = Screen();
    CountingGame game;
    FEngine engine;
    engine.pInterface = &game;
    // Loading happens once, before timing. The list holds the package from here until Purge, which
    // runs while the game is still attached.
    engine.PackList.AddPackage(engine.LoadPackage(image.data(), static_cast<unsigned long>(image.size()), false));
    for (auto _ : state) engine.Render();
    // The game is new for each call, so its total belongs to this run alone; with all 150 objects
    // drawn per Render the figure is 150.
    state.counters["handed"] = static_cast<double>(game.handed) / static_cast<double>(state.iterations());
    engine.PackList.Purge();
    engine.pInterface = nullptr;
}
BENCHMARK(BM_FEngRenderWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
