// A solid's platform data: attaching its chunk, relocating its strip table
// and packing and scattering morph vertices.
#include "render/eSolidPlat.h"

#include <cstring>

#include "core/ConsoleArith.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "render/eSolid.h"
#include "render/eSolidLoading.h"

// Attaches a solid to its platform chunk in place and serves the strips and morph vertices out of
// that memory. Loading stores the header as the solid's PlatInfo, points it at the aligned child
// payloads and checks every count and offset the later methods rely on. FixPlatInfo then turns
// strip offsets into addresses, and UnFixPlatInfo has to turn them back before UnloaderPlatChunks
// drops PlatInfo. For morphing, vertices are read from one packed list, written to a blended list,
// and scattered from there into the vertex arrays inside the strip data.
float pos_compression_fraction_bit = 256.5f;

namespace {

constexpr int kGDOptDLDiffuseSize = 96;

// Bytes of a child's payload from its aligned start; the start itself.
template <typename T>
T* PlatChildData(bChunk* child, int alignment, int& bytes)
{
    // The size left once the start is moved up to the alignment; it goes negative when the padding
    // alone is longer than the payload.
    bytes = child->GetAlignedSize(alignment);
    if (bytes < 0) bDataErrorInChunk(nullptr, child->GetID(), "solid platform child cut short of its alignment");
    return reinterpret_cast<T*>(child->GetAlignedData(alignment));
}

// True when [offset, offset + bytes) lies inside a block of `size` bytes.
bool PlatRangeFits(u32 offset, u32 bytes, u32 size) { return offset <= size && bytes <= size - offset; }

// Refuses platform data whose counts, offsets or indices reach past the
// children that hold them, so that drawing and morphing stay inside them.
struct PlatChildSizes {
    // A child that never appeared stays at -1, which as u32 is the largest value and would pass
    // any size test. The checks therefore test the child's pointer for null before they trust its
    // size.
    int strips = -1, stripData = -1, morph = -1, blended = -1, indices = -1, groups = -1;
};

// The order matters: a table's size is confirmed before its entries are read, and SizeofStripData
// is held against the real child before it serves as the bound for strips and vertex arrays.
void CheckPlatInfo(const eSolidPlatInfo* p, const PlatChildSizes& s)
{
    const auto refuse = [](const char* what) {
        bDataErrorInChunk(nullptr, BCHUNK_VELD_ESOLID_PLAT_CHUNKS, "solid platform data refused: %s", what);
    };
    if (p->NumStrips != 0 && (p->StripEntryTable == nullptr || sizeof(eStripEntry) * p->NumStrips > static_cast<u32>(s.strips)))
        refuse("strip count runs past its strip entries");
    // Morphed vertices need the strip data even without strips, because their arrays lie in it.
    if (p->NumStrips != 0 || p->MorphVertexNum != 0) {
        if (p->StripDataStart == nullptr || p->SizeofStripData > static_cast<u32>(s.stripData))
            refuse("strip data size runs past its chunk");
    }
    for (int i = 0; i < p->NumStrips; ++i) {
        const eStripEntry& e = p->StripEntryTable[i];
        // Offsets must be multiples of 32, as 0x40 is and 0x50 is not. The strip data itself
        // starts on 32 bytes, so the addresses made by the fix-up stay aligned.
        if ((e.DataOffset & 0x1f) != 0 || !PlatRangeFits(e.DataOffset, e.DataSize, p->SizeofStripData))
            refuse("a strip's display list lies outside the strip data");
    }
    if (p->MorphVertexNum != 0) {
        const u32 n = p->MorphVertexNum;
        // A position takes 6 bytes, a normal 4 with its pad and a texture coordinate pair 4. Ten
        // vertices with DataOffset0 at 100 thus need at least 160 bytes of strip data.
        if (!PlatRangeFits(p->DataOffset0, 6 * n, p->SizeofStripData) ||
            !PlatRangeFits(p->DataOffset1, 4 * n, p->SizeofStripData) ||
            !PlatRangeFits(p->DataOffset3, 4 * n, p->SizeofStripData))
            refuse("morphed vertices run past the vertex arrays");
        if (p->MorphVertexList == nullptr || sizeof(eMorphVertexGC) * n > static_cast<u32>(s.morph))
            refuse("morph vertex count runs past its vertices");
        // The blended vertices and the indices are optional: a solid lacking either can still be a
        // morph target, but PoseMorph will not use it as a base.
        if (p->BlendedMorphVertex != nullptr && sizeof(eMorphVertexGC) * n > static_cast<u32>(s.blended))
            refuse("morph vertex count runs past the blended vertices");
        if (p->MorphIndexDataList != nullptr) {
            if (2 * n > static_cast<u32>(s.indices)) refuse("morph vertex count runs past the morph indices");
            // Checked once here because WriteMorphData uses these indices without a test of its
            // own.
            for (u32 i = 0; i < n; ++i)
                if (p->MorphIndexDataList[i] >= n) refuse("a morph index is out of range");
        }
    }
    if (p->PolygroupNum != 0) {
        if (p->PolygroupSizeDataList == nullptr || 2u * p->PolygroupNum > static_cast<u32>(s.groups))
            refuse("poly-group count runs past its sizes");
        // The sizes count strips, so groups of 3 and 4 need NumStrips to be at least 7. The sum
        // cannot wrap: 65535 groups of 65535 strips still fit 32 bits.
        u32 strips = 0;
        for (int i = 0; i < p->PolygroupNum; ++i) strips += p->PolygroupSizeDataList[i];
        if (strips > p->NumStrips) refuse("poly groups span more strips than there are");
    }
}

}  // namespace

eSolid* eSolidPlatInterface::Self() { return static_cast<eSolid*>(this); }
const eSolid* eSolidPlatInterface::Self() const { return static_cast<const eSolid*>(this); }

// Walks the children, records where each payload lies and validates the whole at the end. The
// header child must come before the others, which may follow in any order; if a child repeats, the
// last one counts. With no header at all PlatInfo is left as it was and the result is still 1.
int eSolidPlatInterface::LoaderPlatChunks(bChunk* chunk)
{
    bAssertMsg(chunk->GetID() == BCHUNK_VELD_ESOLID_PLAT_CHUNKS, "chunk->GetID() == BCHUNK_VELD_ESOLID_PLAT_CHUNKS");
    if (!eSolidChunksFit(chunk))
        bDataErrorInChunk(nullptr, chunk->GetID(), "a sub-chunk runs past the solid's platform data");
    eSolid* solid = Self();
    eSolidPlatInfo* plat = nullptr;
    PlatChildSizes sizes;
    for (bChunk* child = chunk->GetFirstChunk(); child != chunk->GetLastChunk(); child = child->GetNext()) {
        const unsigned int id = child->GetID();
        // Unknown children are skipped, which also leaves the poly-group sizes as the one id that
        // can reach the default case below.
        if (id < BCHUNK_VELD_ESOLID_PLAT_HEADER || id > BCHUNK_VELD_ESOLID_PLAT_POLYGROUP_SIZES) continue;
        if (id == BCHUNK_VELD_ESOLID_PLAT_HEADER) {
            int bytes;
            plat = PlatChildData<eSolidPlatInfo>(child, 16, bytes);
            if (bytes < static_cast<int>(sizeof(eSolidPlatInfo)))
                bDataErrorInChunk(nullptr, id, "solid platform header cut short");
            // A version mismatch is only reported; loading goes on with the same layout.
            if (plat->Version != eSolidPlatInfo::VERSION)
                OSReport("ERROR: Platform Model data is out of date!  Rebuild this track!\n");
            // The pointer slots are the file's; only the children set them.
            plat->StripEntryTable = nullptr;
            plat->StripDataStart = nullptr;
            plat->MorphVertexList = plat->BlendedMorphVertex = nullptr;
            plat->MorphIndexDataList = plat->PolygroupSizeDataList = nullptr;
            solid->PlatInfo = plat;
            continue;
        }
        // The header record holds the pointer slots, so without it there is nowhere to store a
        // child's address.
        if (plat == nullptr) bDataErrorInChunk(nullptr, id, "solid platform child before its header");
        switch (id) {
        case BCHUNK_VELD_ESOLID_PLAT_STRIP_ENTRIES:
            plat->StripEntryTable = PlatChildData<eStripEntry>(child, 16, sizes.strips);
            break;
        case BCHUNK_VELD_ESOLID_PLAT_STRIP_DATA:
            plat->StripDataStart = PlatChildData<u8>(child, 32, sizes.stripData);
            break;
        case BCHUNK_VELD_ESOLID_PLAT_MORPH_VERTICES:
            plat->MorphVertexList = PlatChildData<eMorphVertexGC>(child, 16, sizes.morph);
            break;
        case BCHUNK_VELD_ESOLID_PLAT_BLENDED_VERTICES:
            plat->BlendedMorphVertex = PlatChildData<eMorphVertexGC>(child, 16, sizes.blended);
            break;
        case BCHUNK_VELD_ESOLID_PLAT_MORPH_INDICES:
            plat->MorphIndexDataList = PlatChildData<u16>(child, 16, sizes.indices);
            break;
        default:
            plat->PolygroupSizeDataList = PlatChildData<u16>(child, 16, sizes.groups);
            break;
        }
    }
    if (plat != nullptr) {
        // Runs after the walk because a count in the header can be judged only once all children
        // have given their sizes.
        CheckPlatInfo(plat, sizes);
        // The buffer slots are run time: the fix-up owns what they hold.
        for (int i = 0; i < plat->NumStrips; ++i) plat->StripEntryTable[i].GDOptDLDiffuse = nullptr;
    }
    return 1;
}

// Only lets go of the pointer, as the records live in the chunk's memory. The strips' buffers are
// freed through PlatInfo by UnFixPlatInfo, which can no longer reach them after this.
int eSolidPlatInterface::UnloaderPlatChunks(bChunk* chunk)
{
    bAssertMsg(chunk->GetID() == BCHUNK_VELD_ESOLID_PLAT_CHUNKS, "chunk->GetID() == BCHUNK_VELD_ESOLID_PLAT_CHUNKS");
    Self()->PlatInfo = nullptr;
    return 1;
}

// Returns 0 so that the fix-up calls can report and fail in one statement.
static int ReportInvalidSolid(const eSolid* solid)
{
    OSReport("Invalid Solid detected (0x%X), skipped in loading. You should have a warning in the build pipeline "
             "that tells you which one it is.\n",
             solid->NameHash);
    return 0;
}

// Adding the strip data's address turns each DataOffset into an address. It must run once per
// load: a second call would add the address again.
int eSolidPlatInterface::FixPlatInfo()
{
    eSolid* solid = Self();
    if (solid->PlatInfo == nullptr) return ReportInvalidSolid(solid);
    solid->PlatInfo->FixStripEntryTable(solid, solid->PlatInfo->StripDataStart, nullptr);
    return 1;
}

// The reverse of FixPlatInfo: offsets become relative again and, with add null, every strip's
// buffer is freed.
int eSolidPlatInterface::UnFixPlatInfo()
{
    eSolid* solid = Self();
    if (solid->PlatInfo == nullptr) return ReportInvalidSolid(solid);
    solid->PlatInfo->FixStripEntryTable(solid, nullptr, solid->PlatInfo->StripDataStart);
    return 1;
}

void eSolidPlatInfo::FixStripEntryTable(eSolid*, unsigned char* add, unsigned char* subtract)
{
    // Unsigned 32-bit arithmetic wraps, which lets one addition serve both ways. With the data at
    // 0x80001000, offset 0x40 becomes 0x80001040; undoing adds 0x7FFFF000 and wraps back to 0x40.
    const u32 delta = static_cast<u32>(reinterpret_cast<uintptr_t>(add) - reinterpret_cast<uintptr_t>(subtract));
    for (int i = 0; i < NumStrips; ++i) {
        eStripEntry& strip = StripEntryTable[i];
        strip.DataOffset += delta;
        bAssertMsg((strip.DataOffset & 0x1f) == 0, "(strip_entry->DataOffset & 0x1f) == 0");
        // A buffer is made only for an empty slot and freed when unfixing. This relies on the
        // loader having nulled the slots, since leftover file bytes would otherwise be passed to
        // delete as a pointer.
        if (add != nullptr && (strip.Flags & 1) != 0) {
            if (strip.GDOptDLDiffuse == nullptr)
                strip.GDOptDLDiffuse = operator new(kGDOptDLDiffuseSize, kMemCategory_Render, "GDOptDLDiffuse", 0, 32, 0);
        } else if (strip.GDOptDLDiffuse != nullptr) {
            operator delete(strip.GDOptDLDiffuse);
            strip.GDOptDLDiffuse = nullptr;
        }
    }
}

// The mesh number is ignored because there is a single morph mesh. A solid without platform data
// counts as having no vertices.
unsigned int eSolidPlatInterface::GetMorphVertexNum(unsigned int) const
{
    const eSolidPlatInfo* plat = Self()->PlatInfo;
    return plat != nullptr ? plat->MorphVertexNum : 0;
}

// Reads the unblended list, never the buffer WriteMorphVertex fills, so every pose starts from the
// stored shape. A stored position of 513 gives 513 / 256.5 = 2.0. PlatInfo must be set, and index
// is below MorphVertexNum.
void eSolidPlatInterface::ReadMorphVertex(eMorphVertex& out, unsigned int, unsigned int index)
{
    const eSolidPlatInfo* plat = Self()->PlatInfo;
    bAssertMsg(index < plat->MorphVertexNum, "index < MorphVertexNum");
    const eMorphVertexGC& v = plat->MorphVertexList[index];
    out.position = {v.position[0] / pos_compression_fraction_bit, v.position[1] / pos_compression_fraction_bit,
                    v.position[2] / pos_compression_fraction_bit};
    out.uv = {v.uv[0] / kMorphUVScale, v.uv[1] / kMorphUVScale};
    out.normal = {v.normal[0] / kMorphNormalScale, v.normal[1] / kMorphNormalScale, v.normal[2] / kMorphNormalScale};
}

void eSolidPlatInterface::WriteMorphVertex(eMorphVertex& in, unsigned int, unsigned int index)
{
    eSolidPlatInfo* plat = Self()->PlatInfo;
    bAssertMsg(plat->BlendedMorphVertex != nullptr, "PlatInfo->BlendedMorphVertex != NULL");
    bAssertMsg(index < plat->MorphVertexNum, "index < MorphVertexNum");
    eMorphVertexGC& v = plat->BlendedMorphVertex[index];
    // Truncated toward zero; a blend beyond a component's range wraps to its
    // low bits instead of being an undefined conversion.
    const auto pack16 = [](float f) { return static_cast<s16>(FloatToInt32Sat(f)); };
    const auto pack8 = [](float f) { return static_cast<s8>(FloatToInt32Sat(f)); };
    const float s = pos_compression_fraction_bit;
    // For example 1.5 * 256.5 = 384.75 is stored as 384, while 128.0 gives 32832, past the 16-bit
    // range, and wraps to -32704.
    v.position[0] = pack16(in.position.x * s);
    v.position[1] = pack16(in.position.y * s);
    v.position[2] = pack16(in.position.z * s);
    v.uv[0] = pack16(in.uv.x * kMorphUVScale);
    v.uv[1] = pack16(in.uv.y * kMorphUVScale);
    v.normal[0] = pack8(in.normal.x * kMorphNormalScale);
    v.normal[1] = pack8(in.normal.y * kMorphNormalScale);
    v.normal[2] = pack8(in.normal.z * kMorphNormalScale);
}

// Copies the source's blended vertices into this solid's own arrays, reordered by the source's
// index list. If entry 2 of that list is 5, vertex 2 here receives blended vertex 5, its position
// going to DataOffset0 + 12.
void eSolidPlatInterface::WriteMorphData(eSolid* source)
{
    eSolidPlatInfo* plat = Self()->PlatInfo;
    const eSolidPlatInfo* src = source->PlatInfo;
    bAssertMsg(src->BlendedMorphVertex != nullptr, "sourceCopyPlatInfo->BlendedMorphVertex != NULL");
    bAssertMsg(src->MorphIndexDataList != nullptr, "sourceCopyPlatInfo->MorphIndexDataList != NULL");
    // The index list holds the source's count of entries; a drawn solid
    // with more morphed vertices would read past it.
    if (plat->MorphVertexNum > src->MorphVertexNum) {
        OSReport("Morph data of 0x%X skipped: %d vertices where its source holds %d\n", Self()->NameHash,
                 plat->MorphVertexNum, src->MorphVertexNum);
        return;
    }
    u8* data = plat->StripDataStart;
    for (int i = 0; i < plat->MorphVertexNum; ++i) {
        const eMorphVertexGC& v = src->BlendedMorphVertex[src->MorphIndexDataList[i]];
        std::memcpy(data + plat->DataOffset0 + 6 * i, v.position, 6);
        // Entries are 4 bytes apart but only the 3 components are copied; the pad byte keeps its
        // value.
        std::memcpy(data + plat->DataOffset1 + 4 * i, v.normal, 3);
        std::memcpy(data + plat->DataOffset3 + 4 * i, v.uv, 4);
    }
    // The copies may still sit in the processor's data cache; flushing writes them to main memory,
    // where the graphics hardware reads its vertex arrays.
    DCFlushRange(plat->StripDataStart, plat->SizeofStripData);
}

// Checks only that the sub-chunks fit. It keeps no pointer into the chunk, so the unload call has
// nothing to undo.
int eLoadSolidListPlatChunks(bChunk* chunk)
{
    bAssertMsg(chunk->GetID() == BCHUNK_VELD_ESOLID_LIST_PLAT_CHUNKS,
               "chunk->GetID() == BCHUNK_VELD_ESOLID_LIST_PLAT_CHUNKS");
    if (!eSolidChunksFit(chunk))
        bDataErrorInChunk(nullptr, chunk->GetID(), "a sub-chunk runs past the list's platform data");
    return 1;
}

int eUnloadSolidListPlatChunks(bChunk* chunk)
{
    bAssertMsg(chunk->GetID() == BCHUNK_VELD_ESOLID_LIST_PLAT_CHUNKS,
               "chunk->GetID() == BCHUNK_VELD_ESOLID_LIST_PLAT_CHUNKS");
    return 1;
}
