// The UI player's interpreter on a menu script's inner loop: 100,000 passes
// over integer arithmetic, a variable read and write and a member read and
// write, 16 opcodes a pass, in a clip's context. Reported in nanoseconds per
// opcode.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fyt/Fyt.h"
#include "fyt/movie/FytActionStream.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "lib/FytAssembler.h"
#include "lib/FytConstantTableWriter.h"
#include "lib/FytImageBuilder.h"

namespace {

// Must equal the limit pushed in the script below: the rate and the final check of "i" both rest
// on it.
constexpr long kPasses = 100000;
// Counted from the label "top" to BranchIfTrue; the two opcodes that set "i" to 0 run once and are
// left out.
constexpr long kOpcodesPerPass = 16;

// The names pushed early wait on the stack under the sum until SetVariable or SetMember takes
// them. The test is at the bottom: "i" goes from 0 to 1 in the first pass, and the pass that makes
// it 100000 fails the comparison and falls out, which gives exactly 100,000 passes.
const char* const kLoop = R"(
    Push "i", 0
    SetVariable
top:
    Push "i"
    PushStringGetVar "i"
    Push 1
    Add2
    SetVariable
    PushStringGetVar "o"
    Push "m"
    PushStringGetVar "o"
    PushStringGetMember "m"
    Push 3
    Add2
    SetMember
    PushStringGetVar "i"
    Push 100000
    LessThan2
    BranchIfTrue top
)";

void* BenchScriptAlloc(unsigned long size) { return std::malloc(size); }
void BenchScriptFree(void* p) { std::free(p); }
void BenchScriptFreeSize(void* p, unsigned long) { std::free(p); }

void StartScripts()
{
    gFytFuncs.pfnMemAlloc = BenchScriptAlloc;
    gFytFuncs.pfnMemAllocPerm = BenchScriptAlloc;
    gFytFuncs.pfnMemFree = BenchScriptFree;
    gFytFuncs.pfnMemFreeSize = BenchScriptFreeSize;
    FytAllocatorInitialize(2u << 20, 256u << 10, 2u << 20, 256u << 10);
    gFytInitParms = FytInitParmsT();
    FytHighwaterMemoryMetricsImpl::Initialize();
    StringPool::Initialize(gFytInitParms.iStringPoolSize);
    gpValuesToRelease = new FytValueVector(gFytInitParms.iDeferedVectorSize);
    nSwfVersion = 7;
    FytValueInitialize();
    gFytActionInterpreter.initialize(gFytInitParms);
}

void BM_ScriptLoop(benchmark::State& state)
{
    StartScripts();
    FytImageBuilder image;
    image.Alloc(16);
    FytConstantTableWriter constants;
    uint32_t streamOffset = 0;
    std::string error;
    if (!FytAssemble(kLoop, image, constants, &streamOffset, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<uint8_t> bytes = image.Finish(), constBytes = constants.Write(0);
    std::vector<uint32_t> imageWords(bytes.size() / 4 + 1), constWords(constBytes.size() / 4 + 1);
    std::memcpy(imageWords.data(), bytes.data(), bytes.size());
    std::memcpy(constWords.data(), constBytes.data(), constBytes.size());
    auto* base = reinterpret_cast<unsigned char*>(imageWords.data());
    auto* constFile = reinterpret_cast<FytConstFile*>(constWords.data());
    // This offset counts from the constant file, not from the image, and becomes a pointer before
    // resolveStream is handed the file.
    constFile->aConstants = FytResolve(constFile->aConstants, constFile);
    long count = 0;
    resolveStream(base + streamOffset, base, constFile, &count);

    // The clip is given this local's address, so the clip is released at the end of the function,
    // while the sprite still exists.
    FytCharacterSprite sprite{};
    sprite.base.eType = FytCharacterType_Sprite;
    sprite.movie.nFrames = 1;
    auto* clip = new FytCIH(&sprite.base, nullptr);
    clip->AddRef();
    auto* object = new FytObject(FytVFT_Object, 8);
    const QxStringC o("o"), m("m");
    // An integer start value keeps the script's addition of 3 to "m" in integer arithmetic. It is
    // set once, so "m" keeps growing from one run to the next, while the script resets "i" itself.
    object->Set(&m, FytInteger::Create(0));
    clip->GetNativeHash()->Set(&o, object);

    FytActionInterpreter& in = gFytActionInterpreter;
    for (auto _ : state) {
        FytActionSetup setup;
        // The token and the setup belong to one run and go back together to CleanupAfterExecution.
        // Their cost is timed too, spread over 1.6 million opcodes.
        void* token = in.PrepareForExecution(&setup);
        in.runStream(base + streamOffset, clip, -1, nullptr);
        in.CleanupAfterExecution(token, &setup);
    }
    const double opcodes = double(kPasses * kOpcodesPerPass) * double(state.iterations());
    // The rate divides by the elapsed seconds and the inversion turns that over. One run of 16 ms
    // gives 0.0016 / 0.016 = 0.1, shown as 10 ns.
    state.counters["ns_per_opcode"] =
        benchmark::Counter(opcodes * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const QxStringC iName("i");
    const FytValue* i = clip->GetNativeHash()->Lookup(&iName);
    if (!i || i->toInteger() != kPasses) state.SkipWithError("the loop did not run its passes");
    count = 0;
    // Undoes resolveStream on the same stream, with the count started from 0 again.
    unresolveStream(base + streamOffset, base, &count);
    clip->Release();
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
