// Vector vinyls and the car alignment database: their chunks walked and
// checked, put into the host's order, colours converted, kept in a list.
#include "cars/Vinyl.h"

#include <cstdint>
#include <cstring>

#include "core/chunk/bChunkByteOrder.h"
#include "core/DataError.h"
#include "core/chunk/bChunkLoader.h"
#include "world/WorldUnitTables.h"

VinylManager gVinylManager;
CarAlignmentDB* pCarAlignmentDB = nullptr;


bChunkLoader bChunkLoaderVinyl(BCHUNK_VINYL, LoaderVinyl, UnloaderVinyl);
bChunkLoader bChunkLoaderCarAlignmentDB(BCHUNK_CAR_ALIGNMENT_DB, CarAlignmentDBLoader, CarAlignmentDBUnloader);

namespace {

// The sub-chunks of a container, each inside it with its data 4-aligned; a
// damaged one ends the walk with false.
template <typename Visit>
bool WalkVinylChunks(bChunk* container, Visit visit)
{
    char* end = reinterpret_cast<char*>(container->GetLastChunk());
    // The children start after the container's own 8-byte header.
    for (char* p = reinterpret_cast<char*>(container) + 8; p < end;) {
        bChunk* child = reinterpret_cast<bChunk*>(p);
        // The remaining length is tested first, so a child's size is read only when its whole
        // header lies inside. The size is compared by subtraction because adding it to p could
        // overflow: with 24 bytes left, a child may hold at most 16.
        if (end - p < 8 || child->GetSize() < 0 || child->GetSize() > end - p - 8) return false;
        // Records and tables are used in place through typed pointers, so their data must start on
        // a 4-byte boundary.
        if ((reinterpret_cast<uintptr_t>(p + 8) & 3u) != 0) return false;
        // A visitor's refusal gives the same false as a damaged chunk, so callers cannot tell the
        // two apart.
        if (!visit(child)) return false;
        // No padding is skipped. After an aligned child of 6 bytes, the next child's data would be
        // misaligned and the walk would refuse it.
        p += 8 + child->GetSize();
    }
    return true;
}

template <typename T>
T* DataAs(bChunk* chunk)
{
    // The result points into the chunk, so it lives only as long as the chunk memory. A longer
    // chunk is accepted, a shorter one gives null.
    return chunk->GetSize() >= static_cast<int>(sizeof(T)) ? reinterpret_cast<T*>(chunk->GetData()) : nullptr;
}

void ConvertColor(ColorUnion& c)
{
    // The bytes are copied out first because ColorPlat shares their storage. Stored bytes 11 22 33
    // 44 (hex) become 0x44112233. This must run once per colour: on a little-endian host a second
    // run would exchange red and blue.
    const auto rgba = c.ColorRGBA;
    c.ColorPlat = GetColorPlat(rgba.r, rgba.g, rgba.b, rgba.a);
}

bChunk* FindChild(bChunk* container, unsigned int id)
{
    // Gives the first child with the id, or null. The visitor returns true even after a match, so
    // the walk goes on, and its result is ignored: a match found before a damaged child still
    // counts.
    bChunk* found = nullptr;
    WalkVinylChunks(container, [&](bChunk* c) {
        if (c->GetID() == id && found == nullptr) found = c;
        return true;
    });
    return found;
}

}  // namespace

// ---- Path sets -------------------------------------------------------------------

PathSet* PathSet::Load(bChunk* container)
{
    // The set is the header chunk's data itself, not a copy. Its pointers are aimed at the data of
    // the sibling chunks, so nothing is allocated and the set is valid only while the container
    // stays in memory.
    PathSet* set = nullptr;
    const bool whole = WalkVinylChunks(container, [&](bChunk* c) {
        const unsigned int id = c->GetID();
        if (set == nullptr) {
            // The header comes first.
            if (id != BCHUNK_PATH_SET_HEADER || (set = DataAs<PathSet>(c)) == nullptr) return false;
            // The pointer fields lie inside the stored record, so whatever the file holds there is
            // replaced. An absent sub-chunk then reads as null, which the other methods test for.
            set->m_Paths = nullptr;
            set->m_Vectors = nullptr;
            set->m_pFill = nullptr;
            set->m_pStroke = nullptr;
            set->m_pDropShadow = nullptr;
            set->m_pInnerGlow = nullptr;
            set->m_pInnerShadow = nullptr;
            set->m_pGradient = nullptr;
            return true;
        }
        switch (id) {
        // The two tables are taken at any size here; Verify compares their lengths with the
        // header's counts once these are in host order.
        case BCHUNK_PATH_SET_PATHS: set->m_Paths = reinterpret_cast<PathData*>(c->GetData()); break;
        case BCHUNK_PATH_SET_VECTORS: set->m_Vectors = reinterpret_cast<PackedVector*>(c->GetData()); break;
        // An effect chunk smaller than its record refuses the whole set, not just the effect.
        case BCHUNK_PATH_SET_FILL: return (set->m_pFill = DataAs<FillEffect>(c)) != nullptr;
        case BCHUNK_PATH_SET_STROKE: return (set->m_pStroke = DataAs<StrokeEffect>(c)) != nullptr;
        case BCHUNK_PATH_SET_DROP_SHADOW: return (set->m_pDropShadow = DataAs<DropShadowEffect>(c)) != nullptr;
        case BCHUNK_PATH_SET_INNER_GLOW: return (set->m_pInnerGlow = DataAs<InnerGlowEffect>(c)) != nullptr;
        case BCHUNK_PATH_SET_INNER_SHADOW: return (set->m_pInnerShadow = DataAs<InnerShadowEffect>(c)) != nullptr;
        case BCHUNK_PATH_SET_GRADIENT: return (set->m_pGradient = DataAs<GradientEffect>(c)) != nullptr;
        default: break;  // unknown ids are skipped
        }
        return true;
    });
    // A container with no children passes the walk but leaves set null, so it is refused as well.
    return whole ? set : nullptr;
}

void PathSet::PlatEndianSwap()
{
    // The counts come first because the loops below are bounded by them. Colours are left out:
    // they are stored as single bytes, and PlatConvertColors orders them. A second call would undo
    // the swap.
    bChunkSwap32(&m_NumPaths);
    bChunkSwap32(&m_NumVectors);
    for (int i = 0; m_Paths && i < m_NumPaths; ++i) {
        bChunkSwap16(&m_Paths[i].startIndex);
        bChunkSwap16(&m_Paths[i].numSegments);
    }
    for (int i = 0; m_Vectors && i < m_NumVectors; ++i) {
        bChunkSwap16(&m_Vectors[i].x);
        bChunkSwap16(&m_Vectors[i].y);
    }
    if (m_pStroke) bChunkSwap32(&m_pStroke->thickness);
    if (m_pDropShadow)
        for (float* f : {&m_pDropShadow->uDisp, &m_pDropShadow->vDisp, &m_pDropShadow->blur}) bChunkSwap32(f);
    if (m_pInnerGlow)
        for (float* f : {&m_pInnerGlow->size, &m_pInnerGlow->choke}) bChunkSwap32(f);
    if (m_pInnerShadow)
        for (float* f : {&m_pInnerShadow->uDisp, &m_pInnerShadow->vDisp, &m_pInnerShadow->size, &m_pInnerShadow->choke})
            bChunkSwap32(f);
    if (m_pGradient)
        for (float* f : {&m_pGradient->angle, &m_pGradient->color0pos, &m_pGradient->color1pos, &m_pGradient->alpha0pos,
                         &m_pGradient->alpha1pos, &m_pGradient->uOffset, &m_pGradient->vOffset})
            bChunkSwap32(f);
}

void PathSet::PlatConvertColors()
{
    if (m_pFill) ConvertColor(m_pFill->color);
    if (m_pStroke) ConvertColor(m_pStroke->color);
    if (m_pDropShadow) ConvertColor(m_pDropShadow->color);
    if (m_pInnerGlow) ConvertColor(m_pInnerGlow->color);
    if (m_pInnerShadow) ConvertColor(m_pInnerShadow->color);
    if (m_pGradient) {
        ConvertColor(m_pGradient->color0);
        ConvertColor(m_pGradient->color1);
    }
}

bool PathSet::Verify(bChunk* container) const
{
    // An absent table counts as 0 entries, so the header must then say 0 too. Both entry types are
    // two 16-bit values, hence the division by 4. Neighbouring segments share an end point, so n
    // segments need 3n + 1 vectors: a path at index 0 with 2 segments needs 7.
    bChunk* paths = FindChild(container, BCHUNK_PATH_SET_PATHS);
    bChunk* vectors = FindChild(container, BCHUNK_PATH_SET_VECTORS);
    const int pathCount = paths ? paths->GetSize() / 4 : 0;
    const int vectorCount = vectors ? vectors->GetSize() / 4 : 0;
    // Equal counts also rule out negative ones, and make sure a table exists before the loop
    // indexes it.
    if (m_NumPaths != pathCount || m_NumVectors != vectorCount) return false;
    // Every segment's four control points lie among the vectors.
    for (int i = 0; i < m_NumPaths; ++i)
        if (m_Paths[i].numSegments > 0 && m_Paths[i].startIndex + 3 * m_Paths[i].numSegments + 1 > m_NumVectors)
            return false;
    return true;
}

int PathSet::GetNumSegments(int path) const
{
    // A path out of range has no segments, so a loop bounded by this result does nothing for it.
    return path >= 0 && path < m_NumPaths ? m_Paths[path].numSegments : 0;
}

float PathSet::Decompress(unsigned short packed)
{
    // The stored scale, 1/65534 as the data format defines it.
    constexpr unsigned int kScaleBits = 0x37800100u;
    float scale;
    // The bits are copied because the scale is given as a bit pattern, not as a number. 0 gives 0,
    // 32767 about 0.5, 65534 about 1, and 65535 comes out just above 1.
    std::memcpy(&scale, &kScaleBits, 4);
    return static_cast<float>(packed) * scale;
}

void PathSet::GetSegment(int path, int segment, Segment& out) const
{
    bAssertMsg(path >= 0 && segment >= 0 && path < m_NumPaths && segment < m_Paths[path].numSegments,
               "(pathIndex < m_NumPaths) && (segmentIndex < m_Paths[pathIndex].numSegments)");
    // Segments advance by 3 vectors, not 4, since the last point of one is the first of the next.
    // With startIndex 10, segment 0 reads vectors 10 to 13 and segment 1 reads 13 to 16.
    const int first = m_Paths[path].startIndex + 3 * segment;
    for (int k = 0; k < 4; ++k)
        out.p[k] = bVector2(Decompress(m_Vectors[first + k].x), Decompress(m_Vectors[first + k].y));
}

// ---- Vinyls -----------------------------------------------------------------------

Vinyl::~Vinyl() { bAssertMsg(false, "false"); }

Vinyl* Vinyl::Load(bChunk* chunk)
{
    // Like a path set, the vinyl is its header chunk's data used in place. The order matters:
    // header, then slot table, then the path sets, which fill the slots in the order they come.
    Vinyl* vinyl = nullptr;
    unsigned int numSlots = 0;
    unsigned int next = 0;
    bool haveTable = false;
    const bool whole = WalkVinylChunks(chunk, [&](bChunk* c) {
        switch (c->GetID()) {
        case BCHUNK_VINYL_HEADER:
            if ((vinyl = DataAs<Vinyl>(c)) == nullptr) return false;
            vinyl->m_PathSets = nullptr;
            return true;
        case BCHUNK_VINYL_PATH_SET_TABLE:
            if (vinyl == nullptr || haveTable) return false;
            haveTable = true;
            // The table's own 32-bit words become the array of pointers, which works because
            // pointers are 4 bytes in this build.
            vinyl->m_PathSets = reinterpret_cast<PathSet**>(c->GetData());
            numSlots = static_cast<unsigned int>(c->GetSize()) / 4u;
            return true;
        case BCHUNK_VINYL_PATH_SET: {
            // A path set needs a free slot: one set too many, or a slot whose stored word is not
            // zero, refuses the vinyl.
            if (!haveTable || next >= numSlots || vinyl->m_PathSets[next] != nullptr) return false;
            PathSet* set = PathSet::Load(c);
            if (set == nullptr) return false;
            vinyl->m_PathSets[next++] = set;
            return true;
        }
        default: return true;
        }
    });
    // Fewer path sets than slots still passes here; Verify finds the difference later.
    return whole ? vinyl : nullptr;
}

void Vinyl::PlatEndianSwap()
{
    // Covers the header only. m_PathSets already holds a host pointer from Load and must not be
    // swapped, and LoaderVinyl swaps the path sets itself.
    bChunkSwap32(&m_NumPathSets);
    bChunkSwap32(&m_NameHash);
    bChunkSwapVector(&m_Center);
}

void Vinyl::PlatConvertColors()
{
    for (unsigned int i = 0; m_PathSets && i < m_NumPathSets; ++i)
        if (m_PathSets[i]) m_PathSets[i]->PlatConvertColors();
}

bool Vinyl::Verify(bChunk* chunk) const
{
    // Chunks of other kinds have nothing to check and pass.
    if (chunk->GetID() != BCHUNK_VINYL) return true;
    bChunk* table = FindChild(chunk, BCHUNK_VINYL_PATH_SET_TABLE);
    if (table == nullptr || m_NumPathSets != static_cast<unsigned int>(table->GetSize()) / 4u) return false;
    unsigned int sets = 0;
    bool ok = true;
    WalkVinylChunks(chunk, [&](bChunk* c) {
        if (c->GetID() != BCHUNK_VINYL_PATH_SET) return true;
        // The nth path set chunk is checked against slot n. Once ok is false, the short circuit
        // stops further slots from being read.
        ok = ok && sets < m_NumPathSets && m_PathSets[sets] != nullptr && m_PathSets[sets]->Verify(c);
        ++sets;
        return true;
    });
    // The total catches missing sets: 3 slots with 2 path set chunks fail here.
    return ok && sets == m_NumPathSets;
}

void Vinyl::Unload(bChunk*)
{
    // Only pointers are cleared. Vinyl, table and path sets lie in the chunk, so there is nothing
    // to free.
    for (unsigned int i = 0; m_PathSets && i < m_NumPathSets; ++i) m_PathSets[i] = nullptr;
    m_PathSets = nullptr;
}

int LoaderVinyl(bChunk* chunk)
{
    // 0 reports a chunk of another kind, 1 a chunk that was handled.
    if (chunk->GetID() != BCHUNK_VINYL) return 0;
    const char* file = bDataFileBeingLoaded();
    Vinyl* vinyl = Vinyl::Load(chunk);
    // The error call does not return, so vinyl is not null below.
    if (vinyl == nullptr) bDataErrorInChunk(file, chunk->GetID(), "the vinyl's chunks are out of order or damaged (pvinyl)");
    vinyl->PlatEndianSwap();
    // Path sets are swapped before anything reads their counts.
    bChunk* table = FindChild(chunk, BCHUNK_VINYL_PATH_SET_TABLE);
    // The slots are counted from the table's size, because m_NumPathSets has not been checked
    // against it yet.
    const int slots = table ? table->GetSize() / 4 : 0;
    for (int i = 0; i < slots; ++i)
        if (vinyl->m_PathSets[i]) vinyl->m_PathSets[i]->PlatEndianSwap();
    if (!vinyl->Verify(chunk))
        bDataErrorInChunk(file, chunk->GetID(), "the vinyl's counts do not match its chunks (verification)");
    // Colours are converted only after the checks, and the vinyl is listed last, so the list
    // receives only vinyls that are ready to use.
    vinyl->PlatConvertColors();
    gVinylManager.AddVinyl(vinyl);
    return 1;
}

int UnloaderVinyl(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_VINYL) return 0;
    bChunk* header = FindChild(chunk, BCHUNK_VINYL_HEADER);
    // The vinyl's address is its header's data address, so it can be found again from the chunk
    // alone.
    Vinyl* vinyl = header ? DataAs<Vinyl>(header) : nullptr;
    // The list is searched first, so that a vinyl it does not hold is neither unloaded nor
    // removed.
    for (Vinyl* v = gVinylManager.m_LoadedVinyls.GetHead(); v != gVinylManager.m_LoadedVinyls.EndOfList(); v = v->GetNext())
        if (v == vinyl) {
            vinyl->Unload(chunk);
            gVinylManager.RemoveVinyl(vinyl);
            // The loop must end here: v has just been unlinked, so its next link can no longer be
            // followed.
            break;
        }
    return 1;
}

// ---- Car alignment database ---------------------------------------------------------

CarAlignmentDB* CarAlignmentDB::Load(bChunk* chunk)
{
    const char* file = bDataFileBeingLoaded();
    CarAlignmentDB* db = nullptr;
    const bool whole = WalkVinylChunks(chunk, [&](bChunk* c) {
        const unsigned int id = c->GetID();
        if (id == BCHUNK_CAR_ALIGNMENT_HEADER) {
            if ((db = DataAs<CarAlignmentDB>(c)) == nullptr) return false;
            // The header is swapped at once because the tables that follow are checked against its
            // counts during the same walk.
            for (int* n : {&db->m_NumPoints, &db->m_NumCars, &db->m_NumVinyls}) bChunkSwap32(n);
            bChunkSwap32(&db->m_BaseCar);
            db->m_Cars = nullptr;
            db->m_Points = nullptr;
            db->m_VinylAlignments = nullptr;
            return true;
        }
        // The three table ids are consecutive, so one range test passes over every other chunk.
        if (id < BCHUNK_CAR_ALIGNMENT_CARS || id > BCHUNK_CAR_ALIGNMENT_VINYLS) return true;
        bAssertMsg(db != nullptr, "db");
        const int size = c->GetSize();
        if (id == BCHUNK_CAR_ALIGNMENT_CARS) {
            if (db->m_NumCars < 0 || size / 4 != db->m_NumCars) bDataErrorInChunk(file, id, "the table holds %d bytes for %d cars", size, db->m_NumCars);
            db->m_Cars = reinterpret_cast<unsigned int*>(c->GetData());
            for (int i = 0; i < db->m_NumCars; ++i) bChunkSwap32(&db->m_Cars[i]);
        } else if (id == BCHUNK_CAR_ALIGNMENT_POINTS) {
            // The product is taken in 64 bits since two int counts can overflow 32. For 3 cars
            // with 4 points each it is 12, so the table must hold 12 entries of 8 bytes, 96 in
            // all.
            const long long points = static_cast<long long>(db->m_NumCars) * db->m_NumPoints;
            if (db->m_NumCars < 0 || db->m_NumPoints < 0 || size / 8 != points)
                bDataErrorInChunk(file, id, "the table holds %d bytes for %lld points", size, points);
            db->m_Points = reinterpret_cast<bVector2*>(c->GetData());
            for (long long i = 0; i < points; ++i) bChunkSwapVector(&db->m_Points[i]);
        } else {
            if (db->m_NumVinyls < 0 || size / 8 != db->m_NumVinyls)
                bDataErrorInChunk(file, id, "the table holds %d bytes for %d vinyls", size, db->m_NumVinyls);
            db->m_VinylAlignments = reinterpret_cast<VinylAlignment*>(c->GetData());
            // Only the first word needs swapping; the four values after it are single bytes.
            for (int i = 0; i < db->m_NumVinyls; ++i) bChunkSwap32(&db->m_VinylAlignments[i].vinyl);
        }
        return true;
    });
    if (!whole) bDataErrorInChunk(file, chunk->GetID(), "a sub-chunk reaches past the chunk's end or is misaligned");
    // Still null when the container held neither a header nor a table.
    return db;
}

int CarAlignmentDBLoader(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_CAR_ALIGNMENT_DB) return 0;
    // There is one current database: loading another replaces the pointer.
    pCarAlignmentDB = CarAlignmentDB::Load(chunk);
    return 1;
}

int CarAlignmentDBUnloader(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_CAR_ALIGNMENT_DB) return 0;
    // The database lies in the chunk, so dropping the pointer is all there is to undo.
    pCarAlignmentDB = nullptr;
    return 1;
}

bool VectorDataOffsetTable::GetOffsetAndSize(unsigned int hash, unsigned int* offset, unsigned int* size) const
{
    // A linear search in which the first match wins. Either output pointer may be null, and when
    // nothing matches both outputs keep their old values.
    for (int i = 0; i < count; ++i)
        if (entries[i].hash == hash) {
            if (offset) *offset = entries[i].offset;
            if (size) *size = entries[i].size;
            return true;
        }
    return false;
}
