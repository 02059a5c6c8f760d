// Morphing a solid between its base and target shapes, moving its position
// markers with it, and smoothing normals across solids that share vertices.
#include <cstdio>

#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "render/eSolid.h"
#include "render/eSolidMorph.h"

// Turns morph target names into solid pointers, blends those solids into a pose, and averages
// normals between solids that share vertices. Entry 0 of mMorphTargetList is the base shape and
// the later entries are weighted targets, so InitMorph has to resolve the names before PoseMorph
// or PosePositionMarkers finds anything to work with. A pose is built in the base's blended vertex
// buffer and then scattered into the arrays of the solid being posed. Normal smoothing is a
// separate path: names become solids, their records are merged into one table sorted by hash, and
// each solid looks its own vertices up in it.
void eSolid::InitMorph()
{
    if (mMorphTargetList == nullptr) return;
    bool any = false;
    for (int i = 0; i < NUM_MORPH_ENTRIES; ++i) {
        mMorphTargetList[i].mTarget = eFindSolid(mMorphTargetList[i].mNameHash);
        any = any || mMorphTargetList[i].mTarget != nullptr;
    }
    // One resolved entry is enough to set the flag, and it may be a target rather than the base,
    // so the posing methods still test entry 0 for null themselves.
    if (any) Flags |= SOLID_MORPH_RESOLVED;
    ValidateMorph();
}

// Does nothing unless InitMorph resolved at least one entry. ResetMorph runs while the target list
// is still attached; after that the list pointer is dropped, so a later InitMorph returns at once
// unless a list is set again.
void eSolid::DeInitMorph()
{
    if ((Flags & SOLID_MORPH_RESOLVED) == 0) return;
    ResetMorph();
    mMorphTargetList = nullptr;
    Flags &= ~SOLID_MORPH_RESOLVED;
}

namespace {

// A target's weight when it takes part in a pose, else 0.
float MorphWeight(const eMorphTarget& target) { return target.mTarget != nullptr && target.mBlendAmnt > 0.0f ? target.mBlendAmnt : 0.0f; }

// True when the solid can give `count` morph vertices of mesh m.
bool HoldsMorphVertices(eSolid* solid, unsigned int m, unsigned int count)
{
    return solid->PlatInfo != nullptr && solid->PlatInfo->MorphVertexList != nullptr &&
           solid->GetMorphVertexNum(m) >= count;
}

// Adds one matrix row's weighted change, with each side first taken relative to its own solid's
// pivot. With a.x 5, pa.x 2, b.x 2, pb.x 1 and w 0.5, out.x grows by (3 - 1) * 0.5 = 1.
void AddRow(bVector4& out, const bVector4& a, const bVector4& pa, const bVector4& b, const bVector4& pb, float w)
{
    out.x += ((a.x - pa.x) - (b.x - pb.x)) * w;
    out.y += ((a.y - pa.y) - (b.y - pb.y)) * w;
    out.z += ((a.z - pa.z) - (b.z - pb.z)) * w;
    out.w += ((a.w - pa.w) - (b.w - pb.w)) * w;
}

// Continues the marker's hash with a suffix such as "_T2", so a shape's marker is found from the
// hash alone, without the name's text. Shape 0 is the base and shape j is entry j of the target
// list.
unsigned int ShapeMarkerHash(unsigned int marker_hash, int shape)
{
    char text[16];
    std::snprintf(text, sizeof(text), "_T%d", shape);
    return bStringHash(text, marker_hash);
}

}  // namespace

void eSolid::PoseMorph()
{
    if (mMorphTargetList == nullptr) return;
    eSolid* base = mMorphTargetList[0].mTarget;
    if (base == nullptr || base->PlatInfo == nullptr) return;
    // Without blended vertices and their scatter indices the base has nowhere to put a pose.
    if (base->PlatInfo->BlendedMorphVertex == nullptr || base->PlatInfo->MorphIndexDataList == nullptr) return;
    for (unsigned int m = 0; m < GetMorphMeshNum(); ++m) {
        const unsigned int desc = GetMorphMeshVertexDesc(m);
        const unsigned int count = GetMorphVertexNum(m);
        // The base may hold more vertices than this solid but not fewer, since v runs to this
        // solid's count.
        if (!HoldsMorphVertices(base, m, count)) continue;
        for (unsigned int v = 0; v < count; ++v) {
            eMorphVertex orig, result;
            // orig stays at the base shape while result accumulates. Each target is measured
            // against orig, so targets do not compound: base 1.0 with targets 3.0 at weight 0.25
            // and 0.0 at weight 0.5 gives 1.0 + 0.5 - 0.5 = 1.0.
            base->ReadMorphVertex(orig, m, v);
            base->ReadMorphVertex(result, m, v);
            for (int j = 1; j < NUM_MORPH_ENTRIES; ++j) {
                const float w = MorphWeight(mMorphTargetList[j]);
                eSolid* target = mMorphTargetList[j].mTarget;
                // A null target has weight 0, so the first test also keeps HoldsMorphVertices from
                // being called on null.
                if (w <= 0.0f || !HoldsMorphVertices(target, m, count)) continue;
                eMorphVertex t;
                target->ReadMorphVertex(t, m, v);
                if ((desc & 0x01) == 0) continue;
                result.position.x += (t.position.x - orig.position.x) * w;
                result.position.y += (t.position.y - orig.position.y) * w;
                result.position.z += (t.position.z - orig.position.z) * w;
                // Normals are blended linearly and not renormalised here; texture coordinates keep
                // the base's values.
                if ((desc & 0x04) != 0) {
                    result.normal.x += (t.normal.x - orig.normal.x) * w;
                    result.normal.y += (t.normal.y - orig.normal.y) * w;
                    result.normal.z += (t.normal.z - orig.normal.z) * w;
                }
            }
            base->WriteMorphVertex(result, m, v);
        }
    }
    // Scatters only after the loop, when the base's buffer holds the blended vertices. The buffer
    // belongs to the base, so another solid posed from the same base overwrites it.
    WriteMorphData(base);
}

void eSolid::PosePositionMarkers()
{
    if (mMorphTargetList == nullptr) return;
    eSolid* base = mMorphTargetList[0].mTarget;
    if (base == nullptr) return;
    for (int k = 0; k < NumPositionMarkerTableEntries; ++k) {
        ePositionMarker& marker = PositionMarkerTable[k];
        const ePositionMarker* partner = base->GetPostionMarker(ShapeMarkerHash(marker.NameHash, 0));
        // A marker without a "_T0" partner in the base keeps the matrix it has.
        if (partner == nullptr) continue;
        // Taken by value, so adding to marker.Matrix cannot change the base rows that later
        // targets are measured against.
        const bMatrix4 b = partner->Matrix;
        marker.Matrix = b;
        for (int j = 1; j < NUM_MORPH_ENTRIES; ++j) {
            const float w = MorphWeight(mMorphTargetList[j]);
            if (w <= 0.0f) continue;
            eSolid* target = mMorphTargetList[j].mTarget;
            const ePositionMarker* shape = target->GetPostionMarker(ShapeMarkerHash(marker.NameHash, j));
            if (shape == nullptr) continue;
            const bMatrix4& t = shape->Matrix;
            const bMatrix4& tp = target->PivotMatrix;
            const bMatrix4& bp = base->PivotMatrix;
            AddRow(marker.Matrix.v0, t.v0, tp.v0, b.v0, bp.v0, w);
            AddRow(marker.Matrix.v1, t.v1, tp.v1, b.v1, bp.v1, w);
            AddRow(marker.Matrix.v2, t.v2, tp.v2, b.v2, bp.v2, w);
            AddRow(marker.Matrix.v3, t.v3, tp.v3, b.v3, bp.v3, w);
        }
    }
}

bool eSmoothedNormal(const eSmoothVertexPlat& p, eSmoothVertex** table, int count, bVector3* normal)
{
    // Lower-bound search for the first record with p's hash. For hashes 3, 5, 5, 9 and p's hash 5
    // it ends at index 1, and the loop below then takes records 1 and 2.
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (table[mid]->VertexHash < p.VertexHash)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo >= count || table[lo]->VertexHash != p.VertexHash) return false;
    bVector3 sum(0.0f, 0.0f, 0.0f);
    for (int i = lo; i < count && table[i]->VertexHash == p.VertexHash; ++i) {
        const eSmoothVertex& r = *table[i];
        // The record holds a group number and p holds a bit mask: number 3 counts when bit 3 (0x8)
        // is set. Numbers from 32 up are dropped first because shifting a 32-bit value that far is
        // undefined.
        if (r.SmoothingGroupNumber >= 32 || ((p.SmoothingGroup >> r.SmoothingGroupNumber) & 1u) == 0) continue;
        const float s = 1.0f / 127.0f;
        const bVector3 n(r.NX * s, r.NY * s, r.NZ * s);
        bVector3 unit;
        // Each record is brought to unit length before summing, so the rounding of its packed
        // bytes does not give it more or less weight.
        bNormalize(&unit, &n);
        sum.x += unit.x;
        sum.y += unit.y;
        sum.z += unit.z;
    }
    bNormalize(normal, &sum);
    return true;
}

void eSolid::SmoothNormals(eSmoothVertex** smooth_vertex_table, int num_smooth_verts)
{
    if (NormalSmoother == nullptr || smooth_vertex_table == nullptr || num_smooth_verts <= 0) return;
    for (int i = 0; i < NormalSmoother->NumSmoothVertexPlat; ++i) {
        const eSmoothVertexPlat& p = NormalSmoother->SmoothVertexPlatTable[i];
        bVector3 n;
        if (eSmoothedNormal(p, smooth_vertex_table, num_smooth_verts, &n)) SetSmoothVertex(p.VertexOffset, n.x, n.y, n.z);
    }
}

// Merges the solids' record tables into one sorted table of pointers, then lets each solid smooth
// against it. Every solid's SmoothVertexTable must already be sorted by VertexHash, as only its
// next unread record is compared. Returns 0 for a null table or negative count and 1 otherwise,
// even with nothing to smooth.
int eSmoothNormals(eSolid** solid_table, int num_solids)
{
    if (solid_table == nullptr || num_solids < 0) return 0;
    if (num_solids == 0) return 1;
    int total = 0;
    for (int i = 0; i < num_solids; ++i) {
        // Clears the entry in the caller's own array, so the loops below need only a null test.
        if (solid_table[i] != nullptr && solid_table[i]->NormalSmoother == nullptr) solid_table[i] = nullptr;
        if (solid_table[i] != nullptr) total += solid_table[i]->NormalSmoother->NumSmoothVertex;
    }
    int* cursor = new (kMemCategory_Render, "eSmoothNormals cursors", 0) int[num_solids]();
    eSmoothVertex** merged =
        new (kMemCategory_Render, "eSmoothNormals table", 0) eSmoothVertex*[total > 0 ? total : 1];
    // Takes the smallest unread hash each turn: tables 2, 7 and 5 merge to 2, 5, 7. On equal
    // hashes the earlier solid wins. While out is below total some solid still has a record left,
    // so best gets set.
    for (int out = 0; out < total; ++out) {
        int best = -1;
        for (int i = 0; i < num_solids; ++i) {
            const eSolid* s = solid_table[i];
            if (s == nullptr || cursor[i] >= s->NormalSmoother->NumSmoothVertex) continue;
            if (best < 0 || s->NormalSmoother->SmoothVertexTable[cursor[i]].VertexHash <
                                solid_table[best]->NormalSmoother->SmoothVertexTable[cursor[best]].VertexHash)
                best = i;
        }
        merged[out] = &solid_table[best]->NormalSmoother->SmoothVertexTable[cursor[best]++];
    }
    for (int i = 0; i < num_solids; ++i)
        if (solid_table[i] != nullptr) solid_table[i]->SmoothNormals(merged, total);
    delete[] cursor;
    delete[] merged;
    return 1;
}

int eFindSolidsToSmooth(unsigned int* hashList, unsigned int numHashes, eSolid** found)
{
    int count = 0;
    // Names with no loaded solid are skipped and use up no slot; the limit counts solids found,
    // not names read.
    for (unsigned int i = 0; i < numHashes && count < MAX_SMOOTHED_SOLIDS; ++i)
        if (eSolid* solid = eFindSolid(hashList[i], nullptr)) found[count++] = solid;
    return count;
}

int eSmoothNormals(unsigned int* hashList, unsigned int numHashes)
{
    eSolid* found[MAX_SMOOTHED_SOLIDS];
    return eSmoothNormals(found, eFindSolidsToSmooth(hashList, numHashes, found));
}
