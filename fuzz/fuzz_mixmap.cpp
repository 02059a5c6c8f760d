// Fuzz target: a mix map image checked and built against fixed copy counts
// (a race's), run for a few frames with every connected object's inputs set
// from the input, destroyed and built again from the same image.
#include <cstdarg>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "audio/mixer/DMixIO.h"
#include "audio/mixer/IDynamicMixer.h"

namespace {

class FuzzHeap : public Qx::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char*, unsigned int) override { return std::malloc(size); }
    void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int, unsigned int) override
    {
        return Alloc(size, name, flags);
    }
    void Free(void* p, size_t) override { std::free(p); }
};

// One player car, three AI cars, the collision and pick-up states full.
const int kRaceCopies[11] = {1, 1, 1, 3, 2, 4, 1, 32, 1, 1, 32};

class FuzzMixer : public Morvex::IDynamicMixer {
public:
    bool ConnectDMixIO(Morvex::DMixIO* io) override
    {
        mConnected.push_back(io);
        return true;
    }
    int GetStateCount(int state) override { return state >= 0 && state < 11 ? kRaceCopies[state] : 0; }
    void DMixPrintf(const char*, ...) override {}
    std::vector<Morvex::DMixIO*> mConnected;
};

FuzzHeap sHeap;

}  // namespace

static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer image(data, size, 4);
    FuzzMixer mixer;
    Morvex::IDynamicMixer::MAP_CREATE_PARAMS params;
    params.NumMixStates = 11;
    params.MixerPermAllocator = params.MixerTempAllocator = params.MixerDebugAllocator = &sHeap;
    mixer.CreateMixer(params);
    for (int build = 0; build < 2; ++build) {
        mixer.mConnected.clear();
        if (!mixer.InitMap(reinterpret_cast<int*>(image.Data()), size, "fuzz.mxb")) break;
        for (int frame = 0; frame < 4; ++frame) {
            uint32_t seed = static_cast<uint32_t>(frame * 2654435761u);
            for (Morvex::DMixIO* io : mixer.mConnected) {
                for (int slot = 0; slot < 16; ++slot) {
                    seed = seed * 1664525u + 1013904223u;
                    const uint8_t b = size > 0 ? data[seed % size] : 0;
                    io->SetDMixInput(slot, static_cast<int>(seed >> 8) * (b & 1 ? 1 : -1) >> (b & 15));
                }
                if (frame == 2) io->TurnOffMixOutput();
                for (int out = 0; out < 30; ++out) io->GetDMixOutput(out, Morvex::DMixIO::DMX_PITCH);
            }
            mixer.SetCameraState(frame);
            mixer.ProcessMixMap(1.0f / 60.0f);
        }
        mixer.DestroyMap();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
