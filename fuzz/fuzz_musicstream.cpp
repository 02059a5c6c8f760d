// Fuzz target: a music stream file's head, searched for positions taken from
// its own entries and from the input, directly and through a stream track
// that loads it and starts its voices. The search must stay inside the bytes
// given and only hand out headers that lie whole inside them.
#include <cstring>

#include "FuzzSupport.h"
#include "audio/path/PathEngine.h"
#include "audio/path/PathStreamHead.h"
#include "audio/path/PathTrackQVAudioCore.h"
#include "lib/MusicBackEndStubs.h"

namespace {

// The input as the only file, loaded whole or in part as asked.
class InputFiles : public musicstubs::StillClock {
public:
    const uint8_t* data = nullptr;
    size_t size = 0;
    char* LoadFile(const char*, int& handle, int want) override
    {
        if (want <= 0 || static_cast<size_t>(want) > size) return nullptr;
        char* buffer = static_cast<char*>(Path::PATHI_memalloc(want));
        if (buffer) std::memcpy(buffer, data, static_cast<size_t>(want));
        handle = 1;
        return buffer;
    }
    int FileSize(const char*) override { return static_cast<int>(size); }
};

// A voice that takes every request and checks the header it plays from.
class CheckedVoice : public Path::PathVoice {
public:
    const Path::PathTrackQVAudioCoreStream* track = nullptr;
    float next = 0.0f;
    void Release() override { delete this; }
    void GetPlayStatus(float& r, double& p, double& l) override { r = 0.0f, p = 0.0, l = 1.0; }
    bool IsExpelled() override { return false; }
    void SetGain(float) override {}
    void SetPitch(float) override {}
    void SetStretch(float) override {}
    void Pause() override {}
    void Resume() override {}
    float Play(double, double, void* ram, const char*, unsigned, float) override
    {
        const char* h = static_cast<const char*>(ram);
        const char* lo = track->Head();
        if (!lo || h < lo || h + Path::kStreamHeadHeaderRoom > lo + track->HeadSize()) std::abort();
        return next++;
    }
    void StopPlaying() override {}
};

class CheckedFactory : public Path::PathVoiceFactory {
public:
    const Path::PathTrackQVAudioCoreStream* track = nullptr;
    Path::PathVoice* CreateVoice(void*, int, Path::PathVoice::eVoiceType) override
    {
        CheckedVoice* v = new CheckedVoice;
        v->track = track;
        return v;
    }
    void Release() override {}
};

int Quiet(const char*, ...) { return 0; }

musicstubs::HostHeap sHeap;

}  // namespace

static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer image(data, size, 4);
    const uint8_t* head = static_cast<const uint8_t*>(image.Data());
    Path::StreamHeadEntry e;
    for (size_t at = 0; at + 4 <= size && at < 256; at += 4) {
        uint32_t position;
        std::memcpy(&position, head + at, sizeof(position));
        if (Path::FindStreamHeadEntry(head, size, position, &e) &&
            (e.headerPos + Path::kStreamHeadHeaderRoom > size || e.headerPos < Path::kStreamHeadTableStart))
            std::abort();
    }

    Path::PATH_setallocator(&sHeap, Qx::TagValuePair(0u, 0ul));
    InputFiles files;
    files.pathprintf = Quiet;
    files.data = head;
    files.size = size;
    Path::IPathToPlenk::plenkimp = &files;
    CheckedFactory voices;
    Path::PathTrackQVAudioCoreStream* track = new Path::PathTrackQVAudioCoreStream(3, &voices);
    char path[] = "fuzz/music.mus";
    track->SetFilePath(path);
    const uint32_t maxaram = size > 4 ? (data[0] | data[1] << 8) : 0;
    const Path::PATHTRACKINFO info{0, 0, 0, 0, maxaram, 0};
    track->SetTrackInfo(&info);
    voices.track = track;
    for (int pass = 0; pass < 12; ++pass) {
        const unsigned offset = size > 0 ? data[(static_cast<size_t>(pass) * 31u) % size] : 0;
        track->Play(pass, offset, -1, 0, 500);
        track->CheckStatus();
    }
    delete track;
    Path::IPathToPlenk::plenkimp = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
