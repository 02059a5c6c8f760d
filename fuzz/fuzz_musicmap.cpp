// Fuzz target: a music map checked and added, two stream tracks on scripted
// back ends, a few events posted and service passes run, then everything
// removed. Event numbers and the back ends' answers come from the input.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "FuzzSupport.h"
#include "audio/path/PathEngine.h"
#include "core/qx/QxAllocator.h"

namespace {

class FuzzHeap : public Qx::Allocator::IAllocator {
public:
    void* Alloc(size_t size, const Qx::TagValuePair&) override { return std::calloc(1, size ? size : 1); }
    void Free(void* p, size_t) override { std::free(p); }
    int AddRef() override { return 1; }
    int Release() override { return 1; }
};

class FuzzClock : public Path::IPathToPlenk {
public:
    unsigned ms = 0;
    unsigned GetMilliseconds() override { return ms; }
    int GetMinStreamBufferSize(int) override { return 0; }
    char* LoadFile(const char*, int&, int) override { return nullptr; }
    int LoadFileDone(int, char*&) override { return 1; }
    char* LoadFileSync(const char*, int) override { return nullptr; }
    int FileExists(const char*) override { return 0; }
    int FileSize(const char*) override { return 0; }
};

// A back end whose answers the input picks.
class FuzzTrack : public Path::IPathTrack {
public:
    unsigned seed = 1;
    unsigned Next()
    {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
    void UpdateStatus() override {}
    int Stop() override { return 0; }
    int Pause(int) override { return 0; }
    int CheckStatus() override { return 0; }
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
    int Play(int, unsigned, int, int, unsigned) override { return (Next() & 3) == 0 ? -9999 : 0; }
    int GetVolume() override { return 100; }
    int SetVolume(int) override { return 0; }
    int GetDryLevel() override { return 127; }
    int SetDryLevel(int) override { return 0; }
    int GetFXSendLevel(int) override { return 0; }
    int SetFXSendLevel(int, int) override { return 0; }
    int GetPitchMult() override { return 4096; }
    int SetPitchMult(int) override { return 0; }
    int GetStretchMult() override { return 4096; }
    int SetStretchMult(int) override { return 0; }
    void SetName(const char*) override {}
    void SetFilePath(char*) override {}
};

class FuzzSnd : public Path::IPathToSnd {
public:
    unsigned seed = 0;
    int CreateStreamTrack(Path::IPathTrack** out, int, float, int) override
    {
        FuzzTrack* t = new FuzzTrack;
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
    Path::IPathToPlenk::plenkimp = &clock;
    Path::IPathToSnd::sndimp = &snd;
    if (Path::PATH_addmapfile(reinterpret_cast<char*>(image.Data()), static_cast<unsigned>(size)) >= 0) {
        for (int mask : {0x11000001, 0x11000002}) {
            Path::PATH_createstreamtrack(mask, "fuzz/music.mus", 2500);
            Path::PATH_createstreamimp(mask, 3, 2.0f);
        }
        for (int pass = 0; pass < 24; ++pass) {
            const uint8_t b = size > 0 ? data[(static_cast<size_t>(pass) * 7919u) % size] : 0;
            if (pass % 3 == 0) Path::PATH_event(-1, 0x01000000u | (b & 15u));
            clock.ms += (b & 0x80) ? 1 : 50;
            Path::PATHI_servicetask();
        }
    }
    Path::PATH_destroy(-1);
    Path::IPathToPlenk::plenkimp = nullptr;
    Path::IPathToSnd::sndimp = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
