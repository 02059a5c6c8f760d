// Fuzz target: a UI movie pair checked, then, when the check passes,
// relocated with its streams prepared, linked and unrelocated.
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "fyt/Fyt.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieCheck.h"
#include "fyt/movie/FytMovieFormat.h"

namespace {

void* FuzzFytAlloc(unsigned long size) { return std::malloc(size); }
void FuzzFytFree(void* p) { std::free(p); }
void FuzzFytFreeSize(void* p, unsigned long) { std::free(p); }
// Hands back a made-up non-null handle, such as 0x1003 for index 3. No object lies behind it, so
// it must not be dereferenced.
void* FuzzFytUnit(void*, int i) { return reinterpret_cast<void*>(0x1000 + i); }

// The value system the streams' constants become, started once.
void FuzzFytStart()
{
    static bool started = false;
    if (started) return;
    started = true;
    gFytFuncs = FytUserFunctions();
    // The hooks are set before the initialisers below, so memory those request through them
    // already comes from malloc.
    gFytFuncs.pfnMemAlloc = FuzzFytAlloc;
    gFytFuncs.pfnMemAllocPerm = FuzzFytAlloc;
    gFytFuncs.pfnMemFree = FuzzFytFree;
    gFytFuncs.pfnMemFreeSize = FuzzFytFreeSize;
    gFytFuncs.pfnLoadRenderingUnit = FuzzFytUnit;
    FytInitParmsT params;
    FytAllocatorInitialize(1024 * 1024, 64 * 1024, 1024 * 1024, 64 * 1024);
    gFytInitParms = params;
    FytHighwaterMemoryMetricsImpl::Initialize();
    StringPool::Initialize(params.iStringPoolSize);
    gpValuesToRelease = new FytValueVector(params.iDeferedVectorSize);
    FytValueInitialize();
}

}  // namespace

// Input: the image's size as a word, the image, then the constant file.
static void Run(const uint8_t* data, size_t size)
{
    FuzzFytStart();
    const uint32_t imageSize = FuzzTakeWord(data, size);
    // The word is already taken off size here. With 20 bytes left and an image size of 12, the
    // constant file gets 8; an image size of 20 leaves it empty.
    if (imageSize > size) return;
    FuzzBuffer image(data, imageSize, 4);
    FuzzBuffer constFile(data + imageSize, size - imageSize, 4);
    try {
        const FytMovieCheck check = FytCheckMovie(image.Data(), image.Size(), constFile.Data(), constFile.Size(), "fuzz");
        if (!check.ok) {
            if (std::getenv("FUZZ_VERBOSE")) std::fprintf(stderr, "%s\n", check.message);
            return;
        }
        // Only a pair that passed the check gets this far, because the main character is found
        // through an offset stored in the input itself.
        auto* cf = reinterpret_cast<FytConstFile*>(constFile.Data());
        auto* main = FytResolve(cf->pMainCharacter, image.Data());
        // Resolving comes before linking, and Unresolve gets the same image base that Resolve
        // used. Both buffers are declared outside the try block, so they outlive all three steps.
        main->Resolve(image.Data(), cf, nullptr, FytSharedPtr<FytFile>());
        FytCharacterAnimation::Link(&main->base, nullptr);
        main->Unresolve(image.Data());
    } catch (const FuzzRejected& rejected) {
        // A rejection ends here and skips Unresolve; the image is a per-run buffer, so its
        // half-relocated state does not reach the next input.
        FuzzReport(rejected);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
