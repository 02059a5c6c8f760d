// Fakes under the audio asset manager: a malloc allocator, file loads the
// test completes by hand, and a game interface over them.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio/assets/AudioAssetManager.h"
#include "core/qx/QxAllocator.h"

namespace FakeAudioAssets {

using namespace zyl::Audio::AssetManagement;

// Stands in for the game beneath the asset manager: FakeGame hands out its own allocator and
// loader, and the loader makes a FakeOp for each asynchronous load. An op stays busy until the
// test changes its status or it is cancelled. Flags and counters record the calls, so a test can
// check them afterwards.
struct MallocAllocator : Qx::Allocator::ICoreAllocator {
    void* Alloc(size_t size, const char*, unsigned int) override { return std::malloc(size); }
    void* Alloc(size_t size, const char*, unsigned int, unsigned int, unsigned int) override { return std::malloc(size); }
    void Free(void* p, size_t) override { std::free(p); }
};

struct FakeOp : ASyncLoadOp {
    eASyncLoadStatus GetStatus() override { return status; }
    const char* GetFileName() override { return name.c_str(); }
    void Cancel() override { cancelled = true, status = kASyncLoadStatus_Canceled; }
    // The data handed out is the op's own four-byte buffer, so it lives only as long as the op and
    // must not be freed.
    void Release(void** data, int* size) override { *data = buffer, *size = 4, released = true; }
    void Release() override { released = true; }
    eASyncLoadStatus status = kASyncLoadStatus_Busy;
    std::string name;
    char buffer[4] = {1, 2, 3, 4};
    bool cancelled = false, released = false;
};

// Owns every op until it is destroyed itself, so a test can still inspect one after its release.
struct FakeLoader : FileLoader {
    void* SyncLoad(int, const Attrib::StringKey&, int*, unsigned long, unsigned long) override { return nullptr; }
    ASyncLoadOp* ASyncLoad(int, const Attrib::StringKey& name, unsigned long, unsigned long) override
    {
        // Growing the vector moves the unique_ptrs, not the ops, so pointers returned earlier stay
        // valid.
        ops.emplace_back(new FakeOp);
        ops.back()->name = name.GetString();
        return ops.back().get();
    }
    // The destination pointer is ignored; the bytes still come from the op's buffer.
    ASyncLoadOp* ASyncLoadAt(int p, const Attrib::StringKey& n, void*, unsigned long) override { return ASyncLoad(p, n, 0, 0); }
    bool IsSerializedAsync() override { return serialized; }
    // Only counts, since the buffer belongs to the op.
    void ReleaseData(void*) override { ++releases; }
    std::vector<std::unique_ptr<FakeOp>> ops;
    bool serialized = true;
    int releases = 0;
};

// Three banks of four slots; bank 2 is permanent.
struct FakeGame : GameInterface {
    Qx::Allocator::ICoreAllocator* GetAllocator() override { return &allocator; }
    FileLoader* GetFileLoader() override { return &loader; }
    int GetAlignment(long) override { return 32; }
    // Counts up before returning, so the first call gives 1 and each later one a new number.
    int ResolveData(void*, long, int, int, const Attrib::StringKey&, int) override { return ++resolves; }
    bool UnresolveData(int, long) override { return freeAtOnce; }
    // Attempt 0 answers false and attempt 1 onwards true, whatever freeAtOnce says.
    bool IsDataUnresolved(int, long, int attempt) override { return attempt >= 1; }
    void GetGameParameters(int& banks, int& slots, int& loads, int& extra) override { banks = 3, slots = 4, loads = 6, extra = 0; }
    bool IsPermanentBank(int bank) override { return bank == 2; }
    MallocAllocator allocator;
    FakeLoader loader;
    int resolves = 0;
    bool freeAtOnce = true;
};

}  // namespace FakeAudioAssets
