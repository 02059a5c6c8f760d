// Fuzz target: quick-spline packs, loaded, evaluated along their range and unloaded.
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "core/spline/QuickSpline.h"

namespace {

void Evaluate(QuickSpline* s)
{
    const float params[] = {s->MinParam, s->MaxParam, 0.5f * (s->MinParam + s->MaxParam), -1.0f, 1e9f, 0.25f};
    for (float t : params) {
        bVector4 out;
        for (int basis = 0; basis < 3; ++basis) s->GetPoint(&out, t, basis);
        s->ClampParam(t);
    }
    s->CalibrateLength(2);
}

// Forgets every loaded spline: after a refused pack the list may still hold
// splines of the freed input.
void ForgetSplines()
{
    while (LoadedSplineList.GetHead() != LoadedSplineList.EndOfList())
        delete LoadedSplineList.Remove(LoadedSplineList.GetHead());
}

}  // namespace

// Input: a chunk stream; each top-level chunk that lies inside it goes to the loader.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    FuzzEachTopChunk(block.Data(), size, [](bChunk* chunk) {
        if (!LoaderQuickSpline(chunk)) return;
        for (bPNode* n = LoadedSplineList.GetHead(); n != LoadedSplineList.EndOfList(); n = n->GetNext())
            Evaluate(bPList<QuickSpline>::GetObject(n));
        UnloaderQuickSpline(chunk);
    });
    ForgetSplines();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
