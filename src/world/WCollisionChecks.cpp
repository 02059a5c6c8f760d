// Checks of collision packs, the world map and grid islands (see WCollisionChecks.h).
#include "world/WCollisionChecks.h"

#include <cmath>
#include <cstdint>

#include "core/tagged/UGroup.h"
#include "world/WCollisionPack.h"
#include "world/WGrid.h"

namespace {

// The low two bits of the address must be zero: 0x1004 passes, 0x1006 does not. A null pointer
// passes too.
bool Aligned4(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 3) == 0; }

// The record with the tag in g, or null.
const UData* Find(const UGroup* g, unsigned int tag)
{
    const UData* d = g->DataLocateTag(tag);
    // A failed lookup may show as null or as the end of the records; both become null, so callers
    // need one test only.
    return (d == nullptr || d == g->DataEnd()) ? nullptr : d;
}

// An array record holds count elements of the size, 4-byte aligned.
bool HoldsArray(const UData* d, unsigned int elementSize)
{
    // The count is widened before the multiplication so that the product cannot wrap. In 32 bits,
    // 0x40000000 elements of 4 bytes would come to 0 and seem to fit any record.
    return Aligned4(d->GetDataConst()) && static_cast<u64>(d->fCount) * elementSize <= d->fSize;
}

const char* CheckStrip(const WCollisionArticle* a, const WCollisionStripSphere& sphere)
{
    const unsigned int offset = sphere.fOffset;
    // NumVerts reads the strip itself, so room for two packed vertices is proved before the strip
    // is touched. The full length can be tested only once the count is known.
    if (offset % 2 != 0 || offset + 2 * sizeof(WCollisionPackedVert) > a->fStripsSize)
        return "a strip lies outside its article";
    const WCollisionStrip* strip = a->GetStrip(sphere);
    const unsigned int n = strip->NumVerts();
    if (n < 2) return "a strip has fewer than two vertices";
    if (offset + n * sizeof(WCollisionPackedVert) > a->fStripsSize) return "a strip runs past its article";
    // A face is closed by its third and each later vertex, and that vertex names the surface. A
    // strip of 5 vertices has 3 faces, checked at vertices 2, 3 and 4; a strip of 2 passes with no
    // face.
    for (unsigned int i = 2; i < n; ++i)
        if (strip->Verts()[i].fSurface.fSurface >= a->fNumSurfaces) return "a face names a surface its article lacks";
    return nullptr;
}

const char* CheckArticle(const UData* d, bool fresh)
{
    // The record must hold the whole header before any of the article's sizes or counts are read.
    if (!Aligned4(d->GetDataConst()) || d->fSize < sizeof(WCollisionArticle)) return "an article is too small";
    const WCollisionArticle* a = static_cast<const WCollisionArticle*>(d->GetDataConst());
    if (sizeof(WCollisionArticle) + a->fStripsSize + a->fEdgesSize + a->fSurfacesSize > d->fSize)
        return "an article's areas run past its record";
    // Multiples of four keep whatever is laid directly after either area on a word boundary.
    if (a->fStripsSize % 4 != 0 || a->fEdgesSize % 4 != 0) return "an article's areas are not word aligned";
    // The spheres share the strips area with the strips they point to, so both are measured
    // against fStripsSize.
    if (a->fNumStrips * sizeof(WCollisionStripSphere) > a->fStripsSize) return "an article's strip spheres overflow";
    if (a->fNumEdges * sizeof(WCollisionBarrier) > a->fEdgesSize) return "an article's barriers overflow";
    if (a->fNumSurfaces * 4u > a->fSurfacesSize) return "an article's surface table overflows";
    // Applies only to a fresh pack; in one that was prepared before, the flag may rightly be set.
    if (fresh && a->fResolvedFlag != 0) return "an article in a file claims resolved surfaces";
    // These loops come last because they read spheres and barriers by index, which is within
    // bounds only after the count checks above.
    for (unsigned int i = 0; i < a->fNumStrips; ++i)
        if (const char* why = CheckStrip(a, *a->GetStripSphere(i))) return why;
    for (unsigned int i = 0; i < a->fNumEdges; ++i)
        if (a->GetBarrier(i)->fSurface.fSurface >= a->fNumSurfaces) return "a barrier names a surface its article lacks";
    return nullptr;
}

}  // namespace

// Checks the records in place and changes nothing. A group without an array, or without one of the
// record kinds, counts as sound; the first failure found is the one returned.
const char* WCheckPackGroup(const UGroup* arti, bool fresh)
{
    if (arti->GetArray() == nullptr) return nullptr;
    if (const UData* ci = Find(arti, kWCollisionTag_Instances)) {
        if (!HoldsArray(ci, sizeof(WCollisionInstance))) return "the instances do not fit their record";
    }
    if (const UData* co = Find(arti, kWCollisionTag_Objects)) {
        if (!HoldsArray(co, sizeof(WCollisionObject))) return "the objects do not fit their record";
        const WCollisionObject* objects = static_cast<const WCollisionObject*>(co->GetDataConst());
        // A file cannot carry a surface pointer.
        for (unsigned int i = 0; fresh && i < co->fCount; ++i)
            if (objects[i].fSurface != nullptr) return "an object in a file holds a surface pointer";
    }
    // Walks all the records instead of looking one up, since a pack can hold many articles that
    // differ in the low 16 bits of the tag.
    for (const UData* d = arti->DataBegin(); d != arti->DataEnd(); ++d) {
        // Instances find their article by its whole tag, indexed or not.
        if ((d->fTag & 0xFFFF0000u) != kWCollisionTag_Article) continue;
        if (const char* why = CheckArticle(d, fresh)) return why;
    }
    return nullptr;
}

const char* WCheckMapGroup(const UGroup* root)
{
    if (root->GetArray() == nullptr) return nullptr;
    const UGroup* cdat = root->GroupLocateTag(kWGridTag_CDat);
    if (cdat == nullptr || cdat == root->GroupEnd() || cdat->GetArray() == nullptr) return nullptr;
    const UData* grd = Find(cdat, kWGridTag_CGrd);
    const int islands = cdat->DataCountType(kWGridTag_IslandType);
    // A map with neither layout nor islands is sound. Islands need the layout because their
    // extents are checked against its rows and columns.
    if (grd == nullptr) return islands > 0 ? "islands without a grid layout" : nullptr;
    if (!Aligned4(grd->GetDataConst()) || grd->fSize < sizeof(WGridLayout)) return "the grid layout is too small";
    const WGridLayout* layout = static_cast<const WGridLayout*>(grd->GetDataConst());
    // Written as a negated comparison so that NaN is refused as well: NaN > 0 is false. Infinity
    // passes that test and is caught by isfinite.
    if (!(layout->fEdgeSize > 0.0f) || !std::isfinite(layout->fEdgeSize) || !std::isfinite(layout->fMin.x) ||
        !std::isfinite(layout->fMin.z))
        return "the grid layout has no usable cell size or corner";
    // With both counts at most 0xFFFF, rows times columns still fits in 32 unsigned bits.
    if (layout->fNumRows == 0 || layout->fNumCols == 0 || layout->fNumRows > 0xFFFF || layout->fNumCols > 0xFFFF)
        return "the grid layout's row or column count is out of range";
    for (const UData* d = cdat->DataBegin(); d != cdat->DataEnd(); ++d) {
        if (d->Type() != kWGridTag_IslandType) continue;
        // The low 16 bits of the tag are the island's number and must be below the island count:
        // with 3 islands, 2 passes and 3 is refused.
        if (!d->fIndexed || (d->fTag & 0xFFFFu) >= static_cast<unsigned int>(islands))
            return "island records are not numbered from 0";
        // Two-byte alignment is enough for an island record, where the layout needs four.
        if ((reinterpret_cast<uintptr_t>(d->GetDataConst()) & 1) != 0 || d->fSize < sizeof(WGridIsland))
            return "an island record is too small";
        const WGridIsland* isl = static_cast<const WGridIsland*>(d->GetDataConst());
        // Origin plus size is one past the last cell, so equality is allowed: in a grid of 100
        // columns, origin 90 with width 10 fits and origin 91 does not.
        if (isl->fWidth == 0 || isl->fHeight == 0 || isl->fOriginCol + isl->fWidth > layout->fNumCols ||
            isl->fOriginRow + isl->fHeight > layout->fNumRows)
            return "an island lies outside the grid";
        // Node records name their cells with 16 bits.
        if (static_cast<u32>(isl->fWidth) * isl->fHeight > 0x10000u) return "an island has more cells than nodes can name";
    }
    return nullptr;
}

// Nodes vary in length, so they can only be found by walking from one to the next; each size is
// checked before it is used to step on.
const char* WCheckIslandGroup(const UGroup* island, bool fresh)
{
    if (island->GetArray() == nullptr) return nullptr;
    const UGroup* arti = island->GroupLocateTag(kWCollisionTag_Arti);
    if (arti == nullptr || arti == island->GroupEnd() || arti->GetArray() == nullptr) return nullptr;
    const UData* cgcn = Find(arti, kWGridTag_CGcn);
    if (cgcn == nullptr) return nullptr;
    if (!Aligned4(cgcn->GetDataConst())) return "the node records are not word aligned";
    const char* p = static_cast<const char*>(cgcn->GetDataConst());
    u32 left = cgcn->fSize;
    for (unsigned int i = 0; i < cgcn->fCount; ++i) {
        // The header has to lie within the remaining bytes before TotalSize may read the node.
        if (left < WGridNode::kHeaderSize) return "the node records run past their record";
        const WGridNode* node = reinterpret_cast<const WGridNode*>(p);
        const unsigned int size = node->TotalSize();
        // Also keeps the subtraction at the end of the loop from wrapping below zero.
        if (size > left) return "a node's index lists run past their record";
        if (fresh && node->fDynElems != nullptr) return "a node in a file holds a dynamic list";
        for (unsigned int t = 0; t < WGrid_kElemTypeCount; ++t) {
            // Offsets count from the end of the header and each index takes 4 bytes. With offset 8
            // and 3 indices, the list ends 20 bytes past the header, and the node's size must
            // reach that far.
            const unsigned int offset = node->fElemOffsets[t];
            if (offset % 4 != 0 || WGridNode::kHeaderSize + offset + 4u * node->fElemCounts[t] > size)
                return "a node's index list lies outside the node";
        }
        p += size;
        left -= size;
    }
    return nullptr;
}
