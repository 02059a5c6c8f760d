// Cost of one frame of the packaged-screen engine, in microseconds: one
// Update with two directions held on the pad, three packages of 100 animated
// objects, 20 queued messages and a push and a pop through the command queue,
// and one Render of the same three packages.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "frontend/feng/FEMessages.h"
#include "frontend/feng/FEngine.h"
#include "lib/FngWriter.h"

namespace {

constexpr int kObjects = 100;
constexpr unsigned long kQueuedMessage = 0x0BE0C401u;

// A game that serves writer-made packages, holds up and right on pad 0 and
// keeps the pushed-and-popped package loaded on the idle list.
class FrameGame : public fng::SilentGame {
public:
    bool GetPackageData(const char* name, unsigned char** buffer, bool& owns, unsigned long& size) override
    {
        auto it = images.find(name);
        if (it == images.end()) return false;
        *buffer = it->second.data();
        owns = false;
        size = static_cast<unsigned long>(it->second.size());
        return true;
    }
    void PackageWasLoaded(FEPackage* package) override { package->bUseIdleList = package->name[0] == 'X'; }
    unsigned long GetJoyPadMask(unsigned char pad) override { return pad == 0 ? FEPad_Up | FEPad_Right : 0; }
    void RenderObjectList(FEObjectListEntry* list, unsigned long count) override
    {
        benchmark::DoNotOptimize(list);
        handed += count;
    }
    std::map<std::string, fng::Bytes> images;
    unsigned long handed = 0;
};

// `objects` images moving back and forth in a looping script; the first answers the queued message.
fng::Bytes Screen(const std::string& name, int objects)
{
    fng::Package p;
    p.name = name;
    for (int i = 0; i < objects; ++i) {
        fng::Object o;
        o.type = FE_Image;
        fng::Script init;
        init.length = 1200;
        init.flags = FEScript_Loop;
        init.tracks = {fng::FieldTrack(FETrack_Color, PT_Color, FEColor(255, 255, 255, 255)),
                       fng::FieldTrack(FETrack_Pivot, PT_Vector3, FEVector3()),
                       fng::FieldTrack(FETrack_Position, PT_Vector3, FEVector3(4.0f * i, 2.0f * i, 1.0f + i)),
                       fng::FieldTrack(FETrack_Rotation, PT_Quaternion, FEQuaternion()),
                       fng::FieldTrack(FETrack_Size, PT_Vector3, FEVector3(32.0f, 32.0f, 1.0f))};
        init.tracks[2].interpType = FEInterp_Linear;
        init.tracks[2].keys.push_back({1200, fng::WordsOf(FEVector3(200.0f, 0.0f, 0.0f))});
        o.scripts = {init};
        if (i == 0) o.responses = {{kQueuedMessage, {{FERC_SendSoundMessage, 1, 0, ""}}}};
        p.objects.push_back(o);
    }
    p.responses = {{0x72619778u, {{FERC_SendGameMessage, 2, 0, ""}}}};  // PAD_UP
    return fng::WritePackage(p);
}

struct Frame {
    Frame()
    {
        for (const char* name : {"A", "B", "C"}) game.images[std::string(name) + ".fng"] = Screen(name, kObjects);
        game.images["X.fng"] = Screen("X", 1);
        engine.pInterface = &game;
        engine.SetNumJoyPads(4);
        for (int i = 0; i < 3; ++i) {
            const std::string name = std::string(1, static_cast<char>('A' + i)) + ".fng";
            FEPackage* pkg = engine.PushPackage(name.c_str(), static_cast<unsigned char>(i), i == 2 ? 0x1 : 0, false);
            pkg->bInputEnabled = true;
            top = pkg;
        }
    }
    ~Frame() { engine.pInterface = nullptr; }
    void Update()
    {
        for (int i = 0; i < 20; ++i)
            engine.QueueMessage(kQueuedMessage, nullptr, top, FETargetObject(FETarget_OwnPackage), 0x1);
        engine.QueuePackagePush("X.fng", 0);
        engine.QueuePackagePop();
        engine.Update(20, 0);
    }
    FrameGame game;
    FEngine engine;
    FEPackage* top = nullptr;
};

void BM_FEngUpdate(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state) frame.Update();
    state.counters["packages"] = static_cast<double>(frame.engine.PackList.GetNumElements());
}
BENCHMARK(BM_FEngUpdate)->Unit(benchmark::kMicrosecond);

void BM_FEngRender(benchmark::State& state)
{
    Frame frame;
    frame.Update();
    for (auto _ : state) frame.engine.Render();
    state.counters["handed"] = static_cast<double>(frame.game.handed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FEngRender)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
