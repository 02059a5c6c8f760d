// A 70,000-byte save (five 16 KiB blocks) written through the flash driver,
// atomic replacement of the entry included, and loaded back; and a search
// of a folder of 40 saves. On a scratch folder under /tmp.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "database/savelib/rev_driver.h"

namespace {

class BenchAllocator : public Qx::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 32, 0); }
    void* Alloc(size_t size, const char*, unsigned, unsigned, unsigned) override
    {
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up: 70000 becomes 70016. The result can go to plain free, which is what Free uses.
        return std::aligned_alloc(32, (size + 31) / 32 * 32);
    }
    void Free(void* p, size_t) override { std::free(p); }
};

constexpr int kSaveBytes = 70000;

// The save folder and a driver over it for one benchmark.
struct SaveBench {
    SaveBench()
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // string literal.
        char tmpl[] = "/tmp/zyl-bench-save-XXXXXX";
        dir = mkdtemp(tmpl);
        NANDHostReset();
        NANDHostSetRoot(dir.c_str());
        // The allocator is installed before the driver is built, so that whatever the driver
        // allocates through it, from its constructor on, has a matching Free.
        Plenkmc::SetMemAllocator(&allocator);
        driver = new Plenkmc::REVDriver(nullptr);
        data.assign(kSaveBytes, 'x');
    }
    ~SaveBench()
    {
        // The driver goes first, while its allocator is still installed and its folder still
        // exists. The allocator is a member of this struct, so the library's pointer to it must be
        // cleared before the struct is gone.
        delete driver;
        Plenkmc::SetMemAllocator(nullptr);
        NANDHostReset();
        std::filesystem::remove_all(dir);
    }
    bool Save(const char* name)
    {
        Plenkmc::FileInfo info = {};
        info.fileName = const_cast<char*>(name);
        info.fileByteSize = kSaveBytes;
        Plenkmc::OpenFileDescriptor* h = nullptr;
        if (driver->OpenFile(0, &info, Plenkmc::FOM_CREATE, &h) != Plenkmc::CR_SUCCESS) return false;
        const bool wrote = driver->WriteFile(h, data.data(), kSaveBytes, nullptr) == Plenkmc::CR_SUCCESS;
        // CloseFile stands on the left of the && so that the handle is closed even when the write
        // failed. Success needs both results.
        return driver->CloseFile(h) == Plenkmc::CR_SUCCESS && wrote;
    }

    std::filesystem::path dir;
    BenchAllocator allocator;
    Plenkmc::REVDriver* driver = nullptr;
    std::vector<char> data;
};

void BM_SaveWrite(benchmark::State& state)
{
    SaveBench bench;
    for (auto _ : state) {
        // The name stays the same, so each save after the first replaces an existing entry.
        if (!bench.Save("GPR_ZYLP")) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * kSaveBytes);
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveLoad(benchmark::State& state)
{
    SaveBench bench;
    // Written once before the loop, so the timing covers only open, read and close.
    if (!bench.Save("GPR_ZYLP")) state.SkipWithError("save failed");
    std::vector<char> back(kSaveBytes);
    for (auto _ : state) {
        Plenkmc::FileInfo info = {};
        info.fileName = const_cast<char*>("GPR_ZYLP");
        Plenkmc::OpenFileDescriptor* h = nullptr;
        if (bench.driver->OpenFile(0, &info, Plenkmc::FOM_READ, &h) != Plenkmc::CR_SUCCESS) {
            state.SkipWithError("open failed");
            break;
        }
        bench.driver->ReadFile(h, back.data(), kSaveBytes, nullptr);
        bench.driver->CloseFile(h);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * kSaveBytes);
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);

void BM_FindAmongFortySaves(benchmark::State& state)
{
    SaveBench bench;
    for (int i = 0; i < 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "UPR_%02d", i);
        // Empty files made directly in the folder, UPR_00 to UPR_39, without going through the
        // driver: the search needs entries, not contents.
        std::FILE* f = std::fopen((bench.dir / name).c_str(), "wb");
        if (f) std::fclose(f);
    }
    Plenkmc::FindInfoStruct find;
    for (auto _ : state) {
        int found = 0;
        // FindNext takes no argument, so the driver itself keeps the place in the search. Any
        // result other than CR_SUCCESS ends the count.
        for (auto r = bench.driver->FindFirst(nullptr, &find); r == Plenkmc::CR_SUCCESS; r = bench.driver->FindNext()) {
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindAmongFortySaves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
