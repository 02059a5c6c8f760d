// Quick-spline chunks: loading wires each spline to its points and lists it; unloading unlists it.
#include <bit>

#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"
#include "core/math/bEndian.h"
#include "core/memory/MemoryOperators.h"
#include "core/spline/QuickSpline.h"

// Turns the spline records of a loaded pack into usable splines in place and keeps a list of them.
// LoaderQuickSpline walks the pack's containers: QuickSplineParts bounds the chunks and yields the
// record and points, the record is brought into platform order, QuickSplineCheck validates it, and
// the spline is tied to its points and appended. UnloaderQuickSpline repeats the walk and hands
// each record to UnloadSpline. The list owns only its nodes; splines and points stay in chunk
// memory, which must outlive their entries.
bPList<QuickSpline> LoadedSplineList;

// The tools write spline records little-endian; the swap into the
// platform's order is the identity on a little-endian platform.
constexpr bool kQuickSplineDataNeedsSwap = std::endian::native != std::endian::little;

// Works in place, so it must run once per loaded image: a second pass would bring back the file's
// order.
static void SwapQuickSplineRecord(QuickSpline* s)
{
    bEndianSwap32(&s->nHash);
    bEndianSwap32(&s->EndPointType);
    bEndianSwap32(&s->BasisType);
    bEndianSwap32(&s->MaxParam);
    bEndianSwap32(&s->MinParam);
    bEndianSwap32(&s->Length);
    bEndianSwap16(&s->MaxControlPoints);
    bEndianSwap16(&s->NumControlPoints);
}

// A sub-chunk whose header and payload lie before `end`.
static bool QuickSplineChunkFits(const bChunk* c, const char* end)
{
    const char* at = reinterpret_cast<const char*>(c);
    // The room left is measured before Size is used; 8 bytes go to the chunk header. With 40 bytes
    // left a Size of 32 passes and 33 fails. A negative Size is refused, as it would lead the walk
    // backwards.
    return at <= end && end - at >= 8 && c->Size >= 0 && c->Size <= end - at - 8;
}

// Checks a spline's record and points against its chunks; every parameter a
// later evaluation may be given must keep to the points the buffer holds.
static void QuickSplineCheck(const QuickSpline* s, bChunk* points)
{
    bAssertMsg(s->NumControlPoints <= s->MaxControlPoints, "QuickSpline 0x%08X: %u points with room for %u",
               s->nHash, s->NumControlPoints, s->MaxControlPoints);
    // Three vectors beyond MaxControlPoints are required, so 5 points need 8 vectors. The loader's
    // point swap runs over the same count and relies on this.
    bAssertMsg(points->GetAlignedSize(16) >= (s->MaxControlPoints + 3) * static_cast<int>(sizeof(bVector4)),
               "QuickSpline 0x%08X: the points chunk holds fewer than %u points", s->nHash, s->MaxControlPoints + 3);
    bAssertMsg(s->BasisType == QUICKSPLINE_OVERHAUSER, "QuickSpline 0x%08X: unknown basis %d", s->nHash,
               static_cast<int>(s->BasisType));
    const float n = static_cast<float>(s->NumControlPoints);
    switch (s->EndPointType) {
    case QUICKSPLINE_LOOP:
        // A loop over 5 points accepts a MaxParam up to 5, a line only up to 4. With no points
        // neither range can be met, so both cases refuse an empty spline; a NaN MaxParam fails the
        // comparisons too.
        bAssertMsg(s->MaxParam > 0.0f && s->MaxParam <= n, "QuickSpline 0x%08X: loop range 0..%g over %u points",
                   s->nHash, s->MaxParam, s->NumControlPoints);
        break;
    case QUICKSPLINE_LINE:
        bAssertMsg(s->MinParam >= 0.0f && s->MinParam <= s->MaxParam && s->MaxParam <= n - 1.0f,
                   "QuickSpline 0x%08X: line range %g..%g over %u points", s->nHash, s->MinParam, s->MaxParam,
                   s->NumControlPoints);
        break;
    case QUICKSPLINE_EXTRAPOLATED:
        bAssertMsg(s->NumControlPoints >= 2, "QuickSpline 0x%08X: extrapolation needs two points", s->nHash);
        break;
    default:
        bAssertMsg(false, "QuickSpline 0x%08X: unknown end point type %d", s->nHash,
                   static_cast<int>(s->EndPointType));
    }
}

// The instance and points chunks of one spline container, checked.
static void QuickSplineParts(bChunk* c, const char* packEnd, bChunk** instance, bChunk** points)
{
    // Each chunk is bounded before its ID is read. The inner two are held to the container's own
    // end, not the pack's, so one spline cannot take chunks of the next.
    bAssertMsg(QuickSplineChunkFits(c, packEnd), "QuickSpline: a spline chunk runs past its pack");
    bAssert(BCHUNK_VELD_QUICKSPLINE == c->GetID());
    const char* end = reinterpret_cast<const char*>(c->GetNext());
    bChunk* pInstance = c->GetFirstChunk();
    bAssertMsg(QuickSplineChunkFits(pInstance, end), "QuickSpline: the instance chunk runs past its spline");
    bAssert(BCHUNK_VELD_QUICKSPLINE_INSTANCE == pInstance->GetID());
    bChunk* pControlPoints = pInstance->GetNext();
    bAssertMsg(QuickSplineChunkFits(pControlPoints, end), "QuickSpline: the points chunk runs past its spline");
    bAssert(BCHUNK_VELD_QUICKSPLINE_POINTS == pControlPoints->GetID());
    *instance = pInstance;
    *points = pControlPoints;
}

int LoaderQuickSpline(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_VELD_QUICKSPLINE_PACK) return 0;
    const char* packEnd = reinterpret_cast<const char*>(chunk->GetLastChunk());
    // The loop tests for equality with the end, which works because QuickSplineParts stops on a
    // chunk that would run past it.
    for (bChunk* c = chunk->GetFirstChunk(); c != chunk->GetLastChunk(); c = c->GetNext()) {
        bChunk *pInstance, *pControlPoints;
        QuickSplineParts(c, packEnd, &pInstance, &pControlPoints);
        bAssertMsg(pInstance->GetAlignedSize(16) >= static_cast<int>(sizeof(QuickSpline)),
                   "QuickSpline: instance chunk too small for its record");
        QuickSpline* spline = reinterpret_cast<QuickSpline*>(pInstance->GetAlignedData(16));
        // The swap comes first because the check reads the counts and ranges; the check precedes
        // the point swap because MaxControlPoints bounds that loop.
        if (kQuickSplineDataNeedsSwap) SwapQuickSplineRecord(spline);
        QuickSplineCheck(spline, pControlPoints);
        bVector4* points = reinterpret_cast<bVector4*>(pControlPoints->GetAlignedData(16));
        if (kQuickSplineDataNeedsSwap) {
            for (int i = 0; i < spline->MaxControlPoints + 3; ++i) bPlatEndianSwap(&points[i]);
        }
        spline->MemoryImageLoad(points);
        LoadedSplineList.AddTail(new (kMemCategory_SystemMEM2, "QuickSpline", 0) bPNode(spline));
    }
    return 1;
}

void UnloadSpline(QuickSpline* spline)
{
    for (bPNode* node = LoadedSplineList.GetHead(); node != LoadedSplineList.EndOfList(); node = node->GetNext()) {
        // Matches by hash, not by address, and drops the first match; an unlisted spline changes
        // nothing. The return must follow the delete, since the node can no longer be stepped
        // from.
        if (bPList<QuickSpline>::GetObject(node)->nHash == spline->nHash) {
            delete LoadedSplineList.Remove(node);
            return;
        }
    }
}

int UnloaderQuickSpline(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_VELD_QUICKSPLINE_PACK) return 0;
    const char* packEnd = reinterpret_cast<const char*>(chunk->GetLastChunk());
    for (bChunk* c = chunk->GetFirstChunk(); c != chunk->GetLastChunk(); c = c->GetNext()) {
        bChunk *pInstance, *pControlPoints;
        QuickSplineParts(c, packEnd, &pInstance, &pControlPoints);
        // The record has been in platform order since loading, so its hash is read without a swap.
        UnloadSpline(reinterpret_cast<QuickSpline*>(pInstance->GetAlignedData(16)));
    }
    return 1;
}
