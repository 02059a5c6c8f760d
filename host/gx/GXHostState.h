// The simulated graphics processor as tests and back ends see it: the state
// the consumer decoded from the command stream, the primitives it fetched,
// and the narrow interface a back end (the recorder here, the rasteriser
// later) implements.
#pragma once

#include <vector>

#include "host/gx/GXEnum.h"
#include "host/gx/GXStream.h"
#include "host/gx/GXTexFormat.h"

struct GXHostTevStage {
    u8 coord = GX_TEXCOORD_NULL, map = GX_TEXMAP_NULL, channel = GX_COLOR_NULL;
    u8 colorIn[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV};
    u8 alphaIn[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV};
    // op, bias, scale, clamp, output register
    u8 colorOp[5] = {GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV};
    u8 alphaOp[5] = {GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV};
    u8 kColorSel = GX_TEV_KCSEL_1, kAlphaSel = GX_TEV_KASEL_1;
    u8 rasSwap = 0, texSwap = 0;
    // indirect stage, format, bias, matrix, wrap S, wrap T, add previous, unclamped LOD, alpha
    u8 indirect[9] = {};
};

struct GXHostTexMap {
    u8 wrapS = 0, wrapT = 0, minFilter = 0, magFilter = 0;
    f32 minLOD = 0, maxLOD = 0, lodBias = 0;
    u8 biasClamp = 0, edgeLOD = 0, maxAniso = 0;
    u16 width = 0, height = 0;
    u8 format = 0;
    u32 image = 0;
    u32 tmemEven = 0, tmemOdd = 0;
    u8 sizeEven = 0, sizeOdd = 0;
    u32 tlutTmem = 0;
    u8 tlutFormat = 0;
};

// Palettes in texture memory: slot i starts at GX_HOST_TLUT_BASE + i *
// GX_HOST_TLUT_STEP and holds up to 256 entries, loaded 16 at a time.
constexpr u32 GX_HOST_TLUT_BASE = 0xF0000;
constexpr u32 GX_HOST_TLUT_STEP = 0x2000;
constexpr u32 GX_HOST_TLUT_SLOTS = 20;
constexpr u32 GX_HOST_TLUT_ENTRIES = 256;

struct GXHostLight {
    u32 colour = 0;  // 0xRRGGBBAA
    f32 pos[3] = {}, dir[3] = {}, a[3] = {}, k[3] = {};
};

struct GXHostState {
    // vertices
    GXHostVtxDesc vtxDesc;
    GXHostVtxFmt vtxFmt[GX_MAX_VTXFMT];
    u32 arrayBase[GX_VA_MAX_ATTR] = {};
    u16 arrayStride[GX_VA_MAX_ATTR] = {};
    // matrices: position and texture rows by matrix id, post-transform rows
    // by (id - GX_PTTEXMTX0), normal matrices by id / 3
    f32 matrixRows[64][4] = {};
    f32 postRows[64][4] = {};
    f32 normalMtx[10][3][3] = {};
    u8 currentMtx = GX_PNMTX0;
    u8 projectionType = GX_PERSPECTIVE;
    f32 projection[6] = {};
    f32 viewport[6] = {};
    u16 scissor[4] = {};
    u8 cullMode = GX_CULL_NONE;
    // lighting
    u8 numChans = 0;
    // enable, ambient source, material source, light mask, diffuse, attenuation
    u8 chanCtrl[4][6] = {};
    u32 chanAmb[2] = {}, chanMat[2] = {};
    GXHostLight lights[8];
    // texture-coordinate generation: type, source, matrix, normalise, post matrix
    u8 numTexGens = 0;
    u8 texGen[GX_MAX_TEXCOORD][5] = {};
    u16 texCoordScale[GX_MAX_TEXCOORD][2] = {};
    u8 texCoordScaleFlags[GX_MAX_TEXCOORD][2] = {};  // bit 0 bias, bit 1 wrap
    GXHostTexMap texMap[GX_MAX_TEXMAP];
    u32 tlutLoads = 0;
    u16 tlutMem[GX_HOST_TLUT_SLOTS][GX_HOST_TLUT_ENTRIES] = {};
    u16 tlutEntries[GX_HOST_TLUT_SLOTS] = {};  // entries loaded into each slot
    u32 lastTlutSource = 0, lastTlutTmem = 0, lastTlutSize = 0;
    u32 texInvalidations = 0;
    // texture environment
    u8 numTevStages = 0;
    GXHostTevStage tev[GX_MAX_TEVSTAGE];
    u32 tevColor[4] = {}, kColor[4] = {};
    u8 swapTable[4][4] = {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}};
    u8 numIndStages = 0;
    u8 indOrder[GX_MAX_INDTEXSTAGE][2] = {};  // coordinate, map
    u8 indScale[GX_MAX_INDTEXSTAGE][2] = {};
    f32 indMtx[3][2][3] = {};
    s8 indMtxScale[3] = {};
    // pixel operations
    u8 fogType = GX_FOG_NONE;
    f32 fog[4] = {};  // start, end, near, far
    u32 fogColour = 0;
    u8 blend[4] = {GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY};
    u8 zMode[3] = {1, GX_LEQUAL, 1};
    u8 zCompLoc = 1;
    u8 alphaCompare[5] = {GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0};
    u8 colorUpdate = 1, alphaUpdate = 1;
    u8 dstAlpha[2] = {};
    u8 dither = 1;
    u8 pixelFmt[2] = {};
    u8 fieldMode[2] = {};
    // copies
    u8 copyAntiAlias = 0, copySamples[12][2] = {}, copyVFilter = 0, copyCoefficients[7] = {};
    u32 copyClearColour = 0, copyClearZ = 0;
    u16 texCopySrc[4] = {}, texCopyDst[2] = {};
    u8 texCopyFormat = 0, texCopyBox = 0;
    u16 dispCopySrc[4] = {}, dispCopyDst[2] = {};
    f32 dispCopyYScale = 1;
    u8 dispCopyGamma = 0;
    u32 texCopies = 0, dispCopies = 0, lastCopyDest = 0;
    u32 misc[3] = {};
};

// One fetched vertex: every attribute widened to floats (colours to bytes).
struct GXHostVertex {
    u8 posMtxIndex = 0;
    u8 texMtxIndex[8] = {};
    f32 pos[3] = {};
    f32 normal[3][3] = {};  // normal, binormal, tangent
    GXColor colour[2] = {};
    f32 tex[8][2] = {};
};

struct GXHostPrimitive {
    u8 prim = 0;  // GX_QUADS, GX_TRIANGLES or GX_TRIANGLESTRIP
    u8 fmt = 0;
    std::vector<GXHostVertex> vertices;
};

// The back end: receives every primitive the consumer fetched, with the
// state in force for it.
class GXHostBackEnd {
public:
    virtual ~GXHostBackEnd() = default;
    virtual void drawPrimitive(const GXHostState& state, const GXHostPrimitive& primitive) = 0;
    // A texture copy (or a display copy) the consumer reached, with the copy
    // state in force.
    virtual void copy(const GXHostState&, bool /*display*/, u32 /*dest*/, bool /*clear*/) {}
    // GXInvalidateTexAll reached the consumer.
    virtual void invalidateTextures() {}
    // Reads one frame-buffer pixel (colour as 0xAARRGGBB, 24-bit depth);
    // false when the back end keeps no pixels.
    virtual bool peek(u32 /*x*/, u32 /*y*/, u32* /*argb*/, u32* /*z*/) { return false; }
    // Whether primitives are worth fetching: false when they would be dropped.
    virtual bool wantsPrimitives() { return true; }
    // GXDrawDone: whatever the processor was given has written memory.
    virtual void drawDone() {}
    // The processor is about to read [address, address + size) (it
    // invalidated its data cache there): what the graphics processor was
    // given to write there has written it.
    virtual void cpuReads(u32 /*address*/, u32 /*size*/) {}
};
// Installs a back end (null: the recorder); returns the one before.
GXHostBackEnd* GXHostSetBackEnd(GXHostBackEnd* backEnd);
// The back end installed (null: the recorder).
GXHostBackEnd* GXHostCurrentBackEnd();

// The decoded state (tests call GXDrawDone first so the queue is consumed).
const GXHostState& GXHostProcessor();
// The recorder's log of primitives, kept while the call log records and
// emptied with it (GXHostClearLog).
const std::vector<GXHostPrimitive>& GXHostPrimitives();
// Faults the command stream met (dropped primitives, cut lists, refused calls): each is
// also reported through OSReport.
u32 GXHostFaultCount();

// The palette a texture map reads: its slot in texture memory with the
// entries loaded there (none when its address is not a slot's start).
GXHostPalette GXHostMapPalette(const GXHostState& state, u32 map);
// Texel (x, y) of level 0 of a texture map, palettes applied; transparent
// black when the image cannot be read or (x, y) is outside it. Texture-memory
// regions never change what a map reads.
GXColor GXHostFetchTexel(const GXHostState& state, u32 map, u32 x, u32 y);

// Readable memory for indexed vertices and called lists: the arenas, the
// program's static data and the ranges registered here.
void GXHostAddReadableRange(const void* base, u32 size);
void GXHostClearReadableRanges();
bool GXHostIsReadable(u32 address, u32 size);
// Where a copy may write: the arenas, the program's writable data and the
// ranges registered above.
bool GXHostIsWritable(u32 address, u32 size);

// The deepest list a list may call: the FIFO calls a list at depth 1, which
// may call lists down to this depth.
constexpr u32 GX_HOST_MAX_LIST_DEPTH = 4;
// The most list calls one pass of the consumer over the FIFO follows, so
// lists that call each other many times over cannot stall it.
constexpr u32 GX_HOST_MAX_LIST_CALLS = 1u << 16;

// Back to the start: state, queue, recording, callbacks and the host FIFO.
void GXHostReset();
