// The particle and flare work of one frame at its heaviest: 4096 particles
// (one racer's budget) moved, aged and recoloured, then recorded as display
// lists into one and into four player views; and 300 pooled flares drawn
// into one view. Milliseconds a frame, beside the share of the 2 ms that
// the frame gives to effects.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "camera/Camera.h"
#include "core/chunk/bChunk.h"
#include "core/chunk/bChunkLoader.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "lib/ChunkWriter.h"
#include "lib/TexturePackWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "render/EmitterSystem.h"
#include "render/FrameSync.h"
#include "render/LightFlare.h"
#include "render/RenderEngine.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayerMemory.h"
#include "render/layers/PacketDisplayList.h"
#include "render/particles/EmitterData.h"

namespace {

constexpr u32 kParticles = 4096;
constexpr int kFlares = 300;
constexpr float kDt = 1.0f / 60.0f;
constexpr double kEffectsBudgetMs = 2.0;

// Once: the graphics, a vault with one emitter, a flare texture and the system.
void Start()
{
    // The library can call a benchmark function several times while it settles the iteration
    // count, and both benchmarks call Start, so the setup has to run once per process.
    static bool started = false;
    if (started) return;
    started = true;
    GXHostReset();
    // Neither benchmark here clears the host log between frames, so recording is turned off before
    // anything is drawn.
    GXHostSetRecording(false);
    VideoOutput::init();
    FrameSync::init();
    VtxAttrMan::init();
    epInitViews();
    SetScreenBuffers();
    Rendering::Engine::init();
    Rendering::Engine::updateViewports(true);
    Rendering::Engine::updateProjections(true, 0, 0, 0, 0);
    Rendering::LayerManager::init();
    if (!Rendering::LayerMemory::instanceExists()) Rendering::LayerMemory::init();

    static VaultWriter::VaultBuilder db("particles");
    db.AddDatabase();
    db.AddClass("emittergroup");
    db.AddClass("emitterdata");
    VaultWriter::CollectionBuilder* smoke = db.AddCollection("emitterdata", "smoke");
    smoke->SetFloat("Life", 60.0f);
    smoke->SetFloat("Drag", 0.5f);
    smoke->SetFloat("Gravity", 1.0f);
    VaultWriter::Element keys;
    const EmitterColourKeys colours{{0x80808040u, 0xA0A0A080u, 0xC0C0C0C0u, 0xFFFFFFFFu}};
    keys.bytes.resize(sizeof(colours));
    // The four colour keys go into the attribute as raw bytes, in the host's byte order.
    std::memcpy(keys.bytes.data(), &colours, sizeof(colours));
    smoke->Set("ColourKeys", 0, keys);
    // Static, because the loader is given a bare pointer to these bytes and they must outlive this
    // function.
    static std::vector<uint8_t> pack = VaultWriter::BuildVaultPack({&db});
    LoadAttributeVaultFromPack("PARTICLES.BIN", "particles", pack.data(), unsigned(pack.size()));

    TexturePackWriter textures("FLARES");
    TextureSource lamp;
    lamp.Name = "LAMPPOSTFLARE";
    lamp.Width = lamp.Height = 8;
    lamp.Image.assign(4 * 8 * 8, 0x80);
    textures.Add(lamp);
    ChunkWriter out;
    textures.Write(out);
    static std::vector<unsigned char> stream;
    stream = out.GetBuffer();
    // aligned_alloc needs a size that is a multiple of the alignment, so 300 bytes become 384. The
    // block is kept for the life of the process, as the loaders receive pointers into it.
    static unsigned char* block = static_cast<unsigned char*>(std::aligned_alloc(128, (stream.size() + 127) & ~size_t(127)));
    std::memcpy(block, stream.data(), stream.size());
    // Each step skips an 8-byte header and the chunk's own size: a chunk of 120 bytes at 0 puts
    // the next at 128. A chunk whose ID has no loader is passed over.
    for (size_t at = 0; at < stream.size(); at += 8 + reinterpret_cast<bChunk*>(block + at)->GetSize()) {
        bChunk* chunk = reinterpret_cast<bChunk*>(block + at);
        if (bChunkLoader* loader = bChunkLoader::FindLoader(chunk->GetID())) loader->LoaderFunction(chunk);
    }

    for (int i = 1; i <= 4; ++i) {
        View* v = View::Get(i);
        v->pCamera->CurrentKey.Position = bVector3(-20.0f, 0.0f, 2.0f);
        v->pCamera->CurrentKey.Direction = bVector3(1.0f, 0.0f, 0.0f);
        v->H = 500.0f;
        // With a zero normal, a plane gives the same value for every point, so a particle's or
        // flare's position cannot change the outcome of a plane test.
        for (bVector4& plane : v->GetPlatInfo()->ClippingPlanes) plane = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    gEmitterSystem.Init();
    eInitLightFlarePool();
}

// 4096 particles in four clouds, alive for a minute (the system starts
// afresh, its cached emitter data with it).
void Fill()
{
    gEmitterSystem.KillEverything();
    gEmitterSystem.Init();
    // Fetched again on each fill, because the restart above drops the cached data and a pointer
    // from an earlier fill would be stale.
    EmitterDataAttribWrapper* data = gEmitterSystem.GetEmitterData(
        Attrib::FindCollection(Attrib::StringHash32("emitterdata"), Attrib::StringHash32("smoke")));
    u32 left = kParticles, n = 0;
    while (left > 0) {
        AcidParticleCloud* cloud = gEmitterSystem.RequestUnusedGeometryCloud(data);
        // Running out of clouds ends the fill early; the particles counter then shows the smaller
        // number.
        if (cloud == nullptr) break;
        // Moves the cloud to the list that Frame updates. Removing entry 0 relies on the cloud
        // just requested being there, with the list otherwise empty.
        gEmitterSystem.mInUseGeometryClouds.Remove(0);
        gEmitterSystem.mInUseClouds.AddHead(cloud);
        for (; left > 0 && cloud->GetNumParticles() < AcidParticleCloud::NUM_PARTICLES_PER_CLOUD; --left, ++n) {
            EmitterParticle p;
            // One second of life is 1024 units here, so a minute is 61440.
            p.mLife = 60 * 1024;
            p.mVel = bVector3(1.0f, 0.5f, 2.0f);
            p.SetSizeVariance(1.0f);
            p.SetColorVariance(1.0f);
            const int slot = cloud->AddParticle(p, data);
            // AddParticle returns the slot, and the position is stored separately under it. As n
            // runs on across clouds, the particles form a 64 by 64 grid: n = 130 lands at (2, 2).
            cloud->Position(u32(slot)) = ParticlePosition{float(n % 64), float(n / 64), 1.0f, 0.5f, 0, 0, 1, 1};
        }
    }
}

void Frame(int views)
{
    Rendering::LayerManager::update();
    Rendering::PacketDisplayList::swapPool();
    const AcidCloudList& clouds = gEmitterSystem.mInUseClouds;
    // The clouds move once a frame, before any view is recorded, so every view shows the same
    // positions and extra views add recording work alone.
    for (u32 i = 0; i < clouds.mCount; ++i) clouds.mClouds[i]->Update(kDt, &gEmitterSystem.mAcidForceFields);
    for (int v = 1; v <= views; ++v) gEmitterSystem.Render(View::Get(v), EmitterPostProcessingEffect_ALL);
}

void BM_ParticleFrame(benchmark::State& state)
{
    Start();
    const int views = int(state.range(0));
    Fill();
    int frames = 0;
    for (auto _ : state) {
        // A fill lasts at most 3000 frames of 1/60 s, which is 50 of the particles' 60 seconds.
        // Timing is paused so that the refill does not count.
        if (++frames == 3000) {  // before the first particles age out
            state.PauseTiming();
            Fill();
            frames = 0;
            state.ResumeTiming();
        }
        Frame(views);
    }
    state.counters["particles"] = double(gEmitterSystem.GetNumParticles());
    // An inverted rate is elapsed seconds divided by the value. 1000 frames in 0.5 s give 0.5 / 1,
    // or 0.5 ms a frame; the next counter divides by 2 as well and gives 0.25.
    state.counters["ms_per_frame"] =
        benchmark::Counter(double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["share_of_2ms"] = benchmark::Counter(double(state.iterations()) / 1000.0 * kEffectsBudgetMs,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_FlarePool(benchmark::State& state)
{
    Start();
    for (auto _ : state) {
        Rendering::LayerManager::update();
        // The pool is written directly and reset after each draw, so it has to be filled again
        // every frame, and that filling is part of the measured time.
        ActivePoolIndex = kFlares;
        for (int i = 0; i < kFlares; ++i) {
            eLightFlare& f = PoolLightFlareList[i];
            f.Type = 15;
            // Ten rows of thirty flares, 5 units apart, ahead of the camera at x = -20. Flare 47
            // is at x = 85, y = -20.
            f.PositionX = float(i % 30) * 5.0f;
            f.PositionY = float(i / 30) * 5.0f - 25.0f;
            f.PositionZ = 6.0f;
            // Bit 1 is set, matching view 1, the one drawn below.
            PoolLightFlareViewMask[i] = 0x2;
        }
        eRenderLightFlarePool(View::Get(1));
        eResetLightFlarePool();
    }
    state.counters["ms_per_frame"] =
        benchmark::Counter(double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["share_of_2ms"] = benchmark::Counter(double(state.iterations()) / 1000.0 * kEffectsBudgetMs,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlarePool)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
