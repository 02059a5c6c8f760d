// Vector vinyls: path sets of cubic Bézier paths over packed control points,
// with their effects, kept in chunk memory; and the car alignment database.
#pragma once

#include "core/chunk/bChunk.h"
#include "core/list/bChunkRecordList.h"
#include "core/math/bVector.h"

// A colour as stored (r, g, b, a bytes), then in the platform's order: the
// word a<<24 | r<<16 | g<<8 | b.
union ColorUnion {
    struct {
        unsigned char r, g, b, a;
    } ColorRGBA;
    // Once this word is written, the names r, g, b, a no longer fit the bytes: on a little-endian
    // host the first byte is then blue.
    unsigned int ColorPlat;
};
static_assert(sizeof(ColorUnion) == 4);

inline unsigned int GetColorPlat(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    // Each byte is widened to unsigned before its shift; as a plain int, an alpha of 128 or more
    // would reach the sign bit. (255, 128, 0, 255) gives 0xFFFF8000.
    return (static_cast<unsigned int>(a) << 24) | (static_cast<unsigned int>(r) << 16) |
           (static_cast<unsigned int>(g) << 8) | b;
}

// This and the effect records below are laid over chunk data, so field order and sizes are the
// stored format. PathSet::Load refuses a chunk smaller than its record.
struct FillEffect {
    ColorUnion color;
};
struct StrokeEffect {
    ColorUnion color;
    float thickness;
};
struct DropShadowEffect {
    ColorUnion color;
    float uDisp, vDisp, blur;
};
struct InnerGlowEffect {
    ColorUnion color;
    unsigned char edge;
    // The padding is spelled out so that the floats after it start at byte 8.
    unsigned char pad[3];
    float size, choke;
};
struct InnerShadowEffect {
    ColorUnion color;
    float uDisp, vDisp, size, choke;
};
struct GradientEffect {
    float angle;
    unsigned char alpha;
    unsigned char pad[3];
    ColorUnion color0, color1;
    float color0pos, color1pos, alpha0pos, alpha1pos, uOffset, vOffset;
};
static_assert(sizeof(InnerGlowEffect) == 16 && sizeof(GradientEffect) == 40);

// A run of joined cubic segments in the set's vector table. startIndex counts vectors, not bytes,
// and each further segment starts 3 vectors on.
struct PathData {
    unsigned short startIndex;
    unsigned short numSegments;
};
// A point whose coordinates PathSet::Decompress maps from 0..65534 to about 0..1.
struct PackedVector {
    unsigned short x, y;
};

// Laid over the header chunk's data, so its ten 4-byte fields must keep their order. Call order
// matters: Load sets the pointers, PlatEndianSwap makes the numbers readable, Verify checks them,
// and only then can GetSegment rely on them.
class PathSet {
public:
    struct Segment {
        bVector2 p[4];
    };

    int m_NumPaths;
    PathData* m_Paths;
    int m_NumVectors;
    PackedVector* m_Vectors;
    // Each effect is optional; null means the container had no chunk for it.
    FillEffect* m_pFill;
    StrokeEffect* m_pStroke;
    DropShadowEffect* m_pDropShadow;
    InnerGlowEffect* m_pInnerGlow;
    InnerShadowEffect* m_pInnerShadow;
    GradientEffect* m_pGradient;

    static PathSet* Load(bChunk* container);
    void PlatEndianSwap();
    void PlatConvertColors();
    bool Verify(bChunk* container) const;
    void Unload(bChunk*) {}
    int GetNumSegments(int path) const;
    void GetSegment(int path, int segment, Segment& out) const;
    static float Decompress(unsigned short packed);
};
static_assert(sizeof(PathSet) == 40);

// The list links are the base class, so they lie at the start of the stored header and listing a
// vinyl needs no extra memory. The size of 28 is 8 bytes of links and 20 of fields.
class Vinyl : public bTNode<Vinyl> {
public:
    unsigned int m_NumPathSets;
    PathSet** m_PathSets;
    unsigned int m_NameHash;
    bVector2 m_Center;

    // Vinyls live in chunk memory only.
    ~Vinyl();

    static Vinyl* Load(bChunk* chunk);
    void PlatEndianSwap();
    void PlatConvertColors();
    bool Verify(bChunk* chunk) const;
    void Unload(bChunk* chunk);
};
static_assert(sizeof(Vinyl) == 28);

// Lists the loaded vinyls without owning them. A vinyl must be removed before its chunk memory
// goes, as UnloaderVinyl does.
class VinylManager {
public:
    bChunkRecordList<Vinyl> m_LoadedVinyls;
    int AddVinyl(Vinyl* vinyl)
    {
        m_LoadedVinyls.AddTail(vinyl);
        return 1;
    }
    int RemoveVinyl(Vinyl* vinyl)
    {
        m_LoadedVinyls.Remove(vinyl);
        return 1;
    }
};
extern VinylManager gVinylManager;

int LoaderVinyl(bChunk* chunk);
int UnloaderVinyl(bChunk* chunk);

struct VinylAlignment {
    unsigned int vinyl;
    // The sign is written out because plain char is unsigned in this build.
    signed char u1, u2, v1, v2;
};
static_assert(sizeof(VinylAlignment) == 8);

// Also laid over its header chunk, with the three tables in sibling chunks. m_NumPoints is per
// car, so m_Points holds m_NumCars * m_NumPoints entries.
struct CarAlignmentDB {
    int m_NumPoints;
    int m_NumCars;
    unsigned int* m_Cars;
    bVector2* m_Points;
    unsigned int m_BaseCar;
    int m_NumVinyls;
    VinylAlignment* m_VinylAlignments;

    // The database of a container, or null when it is refused.
    static CarAlignmentDB* Load(bChunk* chunk);
};
static_assert(sizeof(CarAlignmentDB) == 28);
extern CarAlignmentDB* pCarAlignmentDB;

int CarAlignmentDBLoader(bChunk* chunk);
int CarAlignmentDBUnloader(bChunk* chunk);


// The ids with the top bit set are the containers that the loaders walk. CARS, POINTS and VINYLS
// must stay consecutive, since CarAlignmentDB::Load tests them as a range.
enum : unsigned int {
    BCHUNK_VINYL = 0x8003CE00,
    BCHUNK_VINYL_HEADER = 0x0003CE01,
    BCHUNK_VINYL_PATH_SET_TABLE = 0x0003CE02,
    BCHUNK_VINYL_PATH_SET = 0x8003CE03,
    BCHUNK_PATH_SET_HEADER = 0x0003CE04,
    BCHUNK_PATH_SET_PATHS = 0x0003CE05,
    BCHUNK_PATH_SET_VECTORS = 0x0003CE06,
    BCHUNK_PATH_SET_FILL = 0x0003CE07,
    BCHUNK_PATH_SET_STROKE = 0x0003CE08,
    BCHUNK_PATH_SET_DROP_SHADOW = 0x0003CE09,
    BCHUNK_PATH_SET_INNER_GLOW = 0x0003CE0A,
    BCHUNK_PATH_SET_INNER_SHADOW = 0x0003CE0B,
    BCHUNK_PATH_SET_GRADIENT = 0x0003CE0C,
    BCHUNK_CAR_ALIGNMENT_DB = 0x8003CE0D,
    BCHUNK_CAR_ALIGNMENT_HEADER = 0x0003CE0E,
    BCHUNK_CAR_ALIGNMENT_CARS = 0x0003CE0F,
    BCHUNK_CAR_ALIGNMENT_POINTS = 0x0003CE10,
    BCHUNK_CAR_ALIGNMENT_VINYLS = 0x0003CE11,
};
