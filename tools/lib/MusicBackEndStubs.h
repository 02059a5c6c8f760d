// Stand-ins for the music engine's back ends where no sound is made (the
// benchmark and the fuzz target): a heap on the C library, a clock the caller
// moves, and a track whose levels never change.
#pragma once

#include <cstdlib>

#include "audio/path/IPathToPlenk.h"
#include "audio/path/IPathTrack.h"
#include "core/qx/QxAllocator.h"

namespace musicstubs {

class HostHeap : public Qx::Allocator::IAllocator {
public:
    void* Alloc(size_t size, const Qx::TagValuePair&) override { return std::calloc(1, size ? size : 1); }
    void Free(void* p, size_t) override { std::free(p); }
    int AddRef() override { return 1; }
    int Release() override { return 1; }
};

// A disc with no files and a clock at `ms`.
class StillClock : public Path::IPathToPlenk {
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

// A track that takes every control and keeps its levels: what it reports
// of its stream is the deriving class's.
class FixedLevelTrack : public Path::IPathTrack {
public:
    explicit FixedLevelTrack(int volume) : mVolume(volume) {}
    void UpdateStatus() override {}
    int Stop() override { return 0; }
    int Pause(int) override { return 0; }
    int CheckStatus() override { return 0; }
    int GetVolume() override { return mVolume; }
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

private:
    int mVolume;
};

}  // namespace musicstubs
