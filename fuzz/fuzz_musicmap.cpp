// Fuzz target: a music map checked and added, two stream tracks on scripted
// back ends, a few events posted and service passes run, then everything
// removed. Event numbers and the back ends' answers come from the input.
#include <cstring>
#include <initializer_list>

#include "FuzzSupport.h"
#include "audio/path/PathEngine.h"
#include "core/qx/QxAllocator.h"
#include "lib/MusicBackEndStubs.h"

namespace {

using FuzzHeap = musicstubs::HostHeap;
using FuzzClock = musicstubs::StillClock;

// A back end whose answers the input picks.
class FuzzTrack : public musicstubs::FixedLevelTrack {
public:
    FuzzTrack() : FixedLevelTrack(100) {}
    unsigned seed = 1;
    // Steps a generator that wraps at 32 bits. Its lowest bit would simply alternate, so the low
    // eight are dropped before ReadyForNewRequest() tests a single bit. Results stay below 2^24,
    // so casts to int never turn negative.
    unsigned Next()
    {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
    // Each field is drawn separately, so they need not agree: timeleftinnode can exceed
    // nodeduration. playingnode runs from -1 to 6.
    int GetPathStatus(Path::PATHSTATUS* s) override
    {
        std::memset(s, 0, sizeof(*s));
        s->nodeduration = Next() % 5000;
        s->timeleftinnode = Next() % 5000;
        s->beatduration = Next() % 600;
        s->barduration = Next() % 2400;
        s->timeleftinbeat = Next() % 600;
        s->timeleftinbar = Next() % 2400;
        s->playingnode = static_cast<int>(Next() % 8) - 1;
        return 1;
    }
    int ReadyForNewRequest() override { return Next() & 1; }
    int TimeRemaining(int i) override { return i < 2 ? static_cast<int>(Next() % 4000) : -8; }
    int TimeBuffered() override { return static_cast<int>(Next() % 4000); }
    // About one request in four is answered with -9999, the rest with 0.
    int Play(int, unsigned, int, int, unsigned) override { return (Next() & 3) == 0 ? -9999 : 0; }
};

class FuzzSnd : public Path::IPathToSnd {
public:
    unsigned seed = 0;
    int CreateStreamTrack(Path::IPathTrack** out, int, float, int) override
    {
        FuzzTrack* t = new FuzzTrack;
        // Successive tracks get successive seeds, so two tracks made in one run answer
        // differently.
        t->seed = seed++;
        *out = t;
        return 0;
    }
    int CreateBankTrack(Path::IPathTrack** out, int) override { return CreateStreamTrack(out, 0, 0, 0); }
};

int Quiet(const char*, ...) { return 0; }

FuzzHeap sHeap;

}  // namespace

static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer image(data, size, 4);
    FuzzClock clock;
    clock.pathprintf = Quiet;
    FuzzSnd snd;
    snd.seed = size > 8 ? data[size - 1] : 0;
    Path::PATH_setallocator(&sHeap, Qx::TagValuePair(0u, 0ul));
    // Both pointers refer to locals of this call, so they are cleared before it returns.
    Path::IPathToPlenk::plenkimp = &clock;
    Path::IPathToSnd::sndimp = &snd;
    if (Path::PATH_addmapfile(reinterpret_cast<char*>(image.Data()), static_cast<unsigned>(size)) >= 0) {
        for (int mask : {0x11000001, 0x11000002}) {
            Path::PATH_createstreamtrack(mask, "fuzz/music.mus", 2500);
            Path::PATH_createstreamimp(mask, 3, 2.0f);
        }
        for (int pass = 0; pass < 24; ++pass) {
            // The stride scatters the reads: with 100 bytes, passes 0, 1 and 2 take bytes 0, 19
            // and 38. Empty input reads as 0.
            const uint8_t b = size > 0 ? data[(static_cast<size_t>(pass) * 7919u) % size] : 0;
            // Passes 0, 3, up to 21 post, eight events in all, numbered 0x01000000 to 0x0100000F.
            if (pass % 3 == 0) Path::PATH_event(-1, 0x01000000u | (b & 15u));
            // The same byte's top bit picks a short or long step, so the 24 passes cover 24 to
            // 1200 ms.
            clock.ms += (b & 0x80) ? 1 : 50;
            Path::PATHI_servicetask();
        }
    }
    // Runs even when the map was refused, while both back ends are still installed.
    Path::PATH_destroy(-1);
    Path::IPathToPlenk::plenkimp = nullptr;
    Path::IPathToSnd::sndimp = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
