// The consumer: decodes the command stream into processor state, follows
// list calls, and fetches each primitive's vertices for the back end.
#include <cstdint>
#include <cstring>

#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostWrite.h"
#include "host/gx/GXVertexFetch.h"
#include "host/os/OSReport.h"

namespace {

// One processor state, one list-call counter and one current back end are shared by all the code
// here. GXHostConsume walks a run of bytes: state commands go to Apply, primitives to Draw, and
// list calls to Call, which re-enters GXHostConsume one level deeper. Stream order matters
// throughout, because a primitive's byte length and its meaning both come from the state that
// earlier commands left behind. Depth 0 means the FIFO, where an incomplete command is left for
// later; any greater depth means a called list, where it ends that list.
GXHostState sState;

// The back end in use until GXHostSetBackEnd installs another. It overrides only the drawing call,
// so copies, texture invalidations and processor reads get the base class's behaviour.
class Recorder : public GXHostBackEnd {
public:
    void drawPrimitive(const GXHostState&, const GXHostPrimitive& primitive) override {
        GXHostRecordPrimitive(primitive);
    }
};
Recorder sRecorder;
GXHostBackEnd* sBackEnd = &sRecorder;

f32 F(u32 bits) { return GXField(bits).f(); }

// Stops at the first row past the end of a 64-row memory, so a load that starts near the end is
// clipped: first 62 with count 3 fills rows 62 and 63. A huge first fails the test at r = 0,
// before the sum could wrap back into range.
void LoadRows(f32 (*rows)[4], u32 first, u32 count, const u32* f) {
    for (u32 r = 0; r < count && first + r < 64; ++r)
        for (u32 c = 0; c < 4; ++c) rows[first + r][c] = F(f[r * 4 + c]);
}

// Copies palette entries from main memory into their slot of texture memory.
void LoadTlut(GXHostState& s, u32 source, u32 tmem, u32 entries) {
    // The subtraction wraps when tmem is below the base, so slot means nothing until the next test
    // has passed. That test also rejects addresses between two slots, which the division alone
    // would round down to a neighbour.
    const u32 slot = (tmem - GX_HOST_TLUT_BASE) / GX_HOST_TLUT_STEP;
    if (tmem < GX_HOST_TLUT_BASE || (tmem - GX_HOST_TLUT_BASE) % GX_HOST_TLUT_STEP || slot >= GX_HOST_TLUT_SLOTS) {
        GXHostFault("GX: palette load to texture memory 0x%X, which starts no palette slot; dropped", tmem);
        return;
    }
    if (entries > GX_HOST_TLUT_ENTRIES) {
        GXHostFault("GX: palette load of %u entries cut to %u", entries, GX_HOST_TLUT_ENTRIES);
        entries = GX_HOST_TLUT_ENTRIES;
    }
    // Checked after the cut above, so only the bytes that will be copied have to be readable; an
    // entry takes two bytes.
    if (!GXHostIsReadable(source, entries * 2)) {
        GXHostFault("GX: palette load from unreadable memory 0x%X dropped", source);
        return;
    }
    // This is a snapshot: later changes to the palette in main memory do not show until another
    // load command. A load shorter than the previous one leaves the old entries beyond its count
    // in place, and tlutEntries tells how many belong to the latest load.
    std::memcpy(s.tlutMem[slot], reinterpret_cast<const void*>(static_cast<uintptr_t>(source)), entries * 2);
    s.tlutEntries[slot] = u16(entries);
}

// p points at the opcode byte of a complete command; GXHostConsume has checked its length. Fields
// are widened to u32 in f and narrowed again on storing. Most indices are masked or range-checked
// before use, since they come from the stream. Only the fields that the opcode carries may be read
// from f, as the array is not cleared.
void Apply(const u8* p) {
    GXHostState& s = sState;
    u32 f[GX_CMD_MAX_FIELDS];
    GXDecodeFields(p, f);
    switch (p[0]) {
    case GX_OP_VTXDESC:
        // Two bits per attribute, 16 attributes in the first word and the other six in the second.
        // GX_VA_POS (9) sits in bits 18 and 19 of f[0]; GX_VA_TEX4 (17) sits in bits 2 and 3 of
        // f[1].
        for (u32 a = 0; a < GX_VA_MAX_ATTR; ++a)
            s.vtxDesc.type[a] = static_cast<u8>(a < 16 ? (f[0] >> (2 * a)) & 3 : (f[1] >> (2 * (a - 16))) & 3);
        break;
    case GX_OP_VTXATTRFMT:
        if (GXHostValidAttrFmt(f[1], f[2], f[3])) s.vtxFmt[f[0] & 7].attr[f[1]] = {u8(f[2]), u8(f[3]), u8(f[4])};
        else GXHostFault("GX: attribute %u cannot have count %u and type %u; format not changed", f[1], f[2], f[3]);
        break;
    case GX_OP_ARRAY:
        if (f[0] < GX_VA_MAX_ATTR) {
            s.arrayBase[f[0]] = f[1];
            s.arrayStride[f[0]] = static_cast<u16>(f[2]);
        }
        break;
    case GX_OP_POSMTX: LoadRows(s.matrixRows, f[0], 3, f + 1); break;
    case GX_OP_TEXMTX24:
    case GX_OP_TEXMTX34: {
        // A two-row load leaves the matrix's third row as it was. Ids from 64 up address the
        // post-transform memory, counted from its own row 0, so id 67 loads from row 3 there.
        const u32 rows = p[0] == GX_OP_TEXMTX24 ? 2 : 3;
        if (f[0] >= GX_PTTEXMTX0) LoadRows(s.postRows, f[0] - GX_PTTEXMTX0, rows, f + 1);
        else LoadRows(s.matrixRows, f[0], rows, f + 1);
        break;
    }
    case GX_OP_NRMMTX:
        // Normal matrices are numbered by the position matrix id over three: id 27 gives matrix 9,
        // the last. Larger ids are ignored.
        if (f[0] / 3 < 10)
            for (u32 i = 0; i < 9; ++i) s.normalMtx[f[0] / 3][i / 3][i % 3] = F(f[1 + i]);
        break;
    case GX_OP_CURMTX: s.currentMtx = u8(f[0]); break;
    case GX_OP_PROJECTION:
        s.projectionType = u8(f[0]);
        for (u32 i = 0; i < 6; ++i) s.projection[i] = F(f[1 + i]);
        break;
    case GX_OP_VIEWPORT:
        for (u32 i = 0; i < 6; ++i) s.viewport[i] = F(f[i]);
        break;
    case GX_OP_SCISSOR:
        for (u32 i = 0; i < 4; ++i) s.scissor[i] = u16(f[i]);
        break;
    case GX_OP_CULLMODE: s.cullMode = u8(f[0]); break;
    case GX_OP_NUMCHANS: s.numChans = u8(f[0]); break;
    case GX_OP_CHANCTRL:
        // Only the four single channels have control slots. A combined id such as GX_COLOR0A0 (4)
        // is ignored here, so a colour and alpha pair has to arrive as two commands.
        if (f[0] < 4)
            for (u32 i = 0; i < 6; ++i) s.chanCtrl[f[0]][i] = u8(f[1 + i]);
        break;
    case GX_OP_CHANAMB: s.chanAmb[f[0] & 1] = f[1]; break;
    case GX_OP_CHANMAT: s.chanMat[f[0] & 1] = f[1]; break;
    case GX_OP_LIGHT: {
        // The field is a light number from 0 to 7, not a GXLightID bit: the bit for light 3 is 8,
        // which this mask would turn into light 0.
        GXHostLight& l = s.lights[f[0] & 7];
        l.colour = f[1];
        for (u32 i = 0; i < 3; ++i) {
            l.pos[i] = F(f[2 + i]);
            l.dir[i] = F(f[5 + i]);
            l.a[i] = F(f[8 + i]);
            l.k[i] = F(f[11 + i]);
        }
        break;
    }
    case GX_OP_NUMTEXGENS: s.numTexGens = u8(f[0]); break;
    case GX_OP_TEXCOORDGEN:
        for (u32 i = 0; i < 5; ++i) s.texGen[f[0] & 7][i] = u8(f[1 + i]);
        break;
    case GX_OP_TEXCOORDSCALE:
        s.texCoordScale[f[0] & 7][0] = u16(f[1]);
        s.texCoordScaleFlags[f[0] & 7][0] = u8(f[2]);
        s.texCoordScale[f[0] & 7][1] = u16(f[3]);
        s.texCoordScaleFlags[f[0] & 7][1] = u8(f[4]);
        break;
    case GX_OP_TEXLOOKUP: {
        GXHostTexMap& m = s.texMap[f[0] & 7];
        m.wrapS = u8(f[1]), m.wrapT = u8(f[2]), m.minFilter = u8(f[3]), m.magFilter = u8(f[4]);
        m.minLOD = F(f[5]), m.maxLOD = F(f[6]), m.lodBias = F(f[7]);
        m.biasClamp = u8(f[8]), m.edgeLOD = u8(f[9]), m.maxAniso = u8(f[10]);
        break;
    }
    case GX_OP_TEXIMGATTR: {
        GXHostTexMap& m = s.texMap[f[0] & 7];
        m.width = u16(f[1]), m.height = u16(f[2]), m.format = u8(f[3]);
        break;
    }
    case GX_OP_TEXIMGPTR: s.texMap[f[0] & 7].image = f[1]; break;
    case GX_OP_TEXCACHED: {
        GXHostTexMap& m = s.texMap[f[0] & 7];
        m.tmemEven = f[1], m.sizeEven = u8(f[2]), m.tmemOdd = f[3], m.sizeOdd = u8(f[4]);
        break;
    }
    case GX_OP_TEXTLUT:
        s.texMap[f[0] & 7].tlutTmem = f[1];
        s.texMap[f[0] & 7].tlutFormat = u8(f[2]);
        break;
    case GX_OP_LOADTLUT:
        ++s.tlutLoads;
        // The counter and the last-load fields record the request itself, so they change even when
        // LoadTlut drops it.
        s.lastTlutSource = f[0], s.lastTlutTmem = f[1], s.lastTlutSize = f[2];
        // The size field counts units of 16 entries: GX_TLUT_256 is 16, which gives 256.
        LoadTlut(s, f[0], f[1], f[2] * 16);
        break;
    case GX_OP_INVTEX:
        ++s.texInvalidations;
        sBackEnd->invalidateTextures();
        break;
    case GX_OP_NUMTEVSTAGES: s.numTevStages = u8(f[0]); break;
    case GX_OP_TEVORDER: {
        GXHostTevStage& t = s.tev[f[0] & 15];
        t.coord = u8(f[1]), t.map = u8(f[2]), t.channel = u8(f[3]);
        break;
    }
    case GX_OP_TEVCOLORIN:
        for (u32 i = 0; i < 4; ++i) s.tev[f[0] & 15].colorIn[i] = u8(f[1 + i]);
        break;
    case GX_OP_TEVALPHAIN:
        for (u32 i = 0; i < 4; ++i) s.tev[f[0] & 15].alphaIn[i] = u8(f[1 + i]);
        break;
    case GX_OP_TEVCOLOROP:
        for (u32 i = 0; i < 5; ++i) s.tev[f[0] & 15].colorOp[i] = u8(f[1 + i]);
        break;
    case GX_OP_TEVALPHAOP:
        for (u32 i = 0; i < 5; ++i) s.tev[f[0] & 15].alphaOp[i] = u8(f[1 + i]);
        break;
    case GX_OP_TEVCOLOR: s.tevColor[f[0] & 3] = f[1]; break;
    case GX_OP_TEVKCOLOR: s.kColor[f[0] & 3] = f[1]; break;
    case GX_OP_KCOLORSEL: s.tev[f[0] & 15].kColorSel = u8(f[1]); break;
    case GX_OP_KALPHASEL: s.tev[f[0] & 15].kAlphaSel = u8(f[1]); break;
    case GX_OP_SWAPMODE:
        s.tev[f[0] & 15].rasSwap = u8(f[1]);
        s.tev[f[0] & 15].texSwap = u8(f[2]);
        break;
    case GX_OP_SWAPTABLE:
        for (u32 i = 0; i < 4; ++i) s.swapTable[f[0] & 3][i] = u8(f[1 + i]);
        break;
    case GX_OP_NUMINDSTAGES: s.numIndStages = u8(f[0]); break;
    case GX_OP_INDTEXORDER:
        s.indOrder[f[0] & 3][0] = u8(f[1]);
        s.indOrder[f[0] & 3][1] = u8(f[2]);
        break;
    case GX_OP_INDTEXSCALE:
        s.indScale[f[0] & 3][0] = u8(f[1]);
        s.indScale[f[0] & 3][1] = u8(f[2]);
        break;
    case GX_OP_INDTEXMTX: {
        if (f[0] < GX_ITM_0 || f[0] > GX_ITM_2) break;
        // GX_ITM_0 is 1, because 0 means no matrix, so ids 1 to 3 become slots 0 to 2. The scale
        // below goes through s8 to keep its sign: a low byte of 0xFF is stored as -1.
        const u32 m = f[0] - GX_ITM_0;
        for (u32 i = 0; i < 6; ++i) s.indMtx[m][i / 3][i % 3] = F(f[1 + i]);
        s.indMtxScale[m] = static_cast<s8>(f[7]);
        break;
    }
    case GX_OP_TEVINDIRECT:
        for (u32 i = 0; i < 9; ++i) s.tev[f[0] & 15].indirect[i] = u8(f[1 + i]);
        break;
    case GX_OP_FOG:
        s.fogType = u8(f[0]);
        for (u32 i = 0; i < 4; ++i) s.fog[i] = F(f[1 + i]);
        s.fogColour = f[5];
        break;
    case GX_OP_BLENDMODE:
        for (u32 i = 0; i < 4; ++i) s.blend[i] = u8(f[i]);
        break;
    case GX_OP_ZMODE:
        for (u32 i = 0; i < 3; ++i) s.zMode[i] = u8(f[i]);
        break;
    case GX_OP_ZCOMPLOC: s.zCompLoc = u8(f[0]); break;
    case GX_OP_ALPHACOMPARE:
        for (u32 i = 0; i < 5; ++i) s.alphaCompare[i] = u8(f[i]);
        break;
    case GX_OP_COLORUPDATE: s.colorUpdate = u8(f[0]); break;
    case GX_OP_ALPHAUPDATE: s.alphaUpdate = u8(f[0]); break;
    case GX_OP_DSTALPHA: s.dstAlpha[0] = u8(f[0]), s.dstAlpha[1] = u8(f[1]); break;
    case GX_OP_DITHER: s.dither = u8(f[0]); break;
    case GX_OP_PIXELFMT: s.pixelFmt[0] = u8(f[0]), s.pixelFmt[1] = u8(f[1]); break;
    case GX_OP_FIELDMODE: s.fieldMode[0] = u8(f[0]), s.fieldMode[1] = u8(f[1]); break;
    case GX_OP_COPYFILTER:
        s.copyAntiAlias = u8(f[0]);
        // The 33 fields are one flag, 12 sample pairs in f[1] to f[24], the filter flag in f[25]
        // and seven coefficients in f[26] to f[32].
        for (u32 i = 0; i < 24; ++i) s.copySamples[i / 2][i % 2] = u8(f[1 + i]);
        s.copyVFilter = u8(f[25]);
        for (u32 i = 0; i < 7; ++i) s.copyCoefficients[i] = u8(f[26 + i]);
        break;
    case GX_OP_COPYCLEAR: s.copyClearColour = f[0], s.copyClearZ = f[1]; break;
    case GX_OP_TEXCOPYSRC:
        for (u32 i = 0; i < 4; ++i) s.texCopySrc[i] = u16(f[i]);
        break;
    case GX_OP_TEXCOPYDST:
        s.texCopyDst[0] = u16(f[0]), s.texCopyDst[1] = u16(f[1]);
        s.texCopyFormat = u8(f[2]), s.texCopyBox = u8(f[3]);
        break;
    case GX_OP_COPYTEX:
        // Counted before the back end runs, so the state it receives already includes this copy.
        // Earlier primitives have been handed over by now, which keeps draws and copies in stream
        // order.
        ++s.texCopies, s.lastCopyDest = f[0];
        sBackEnd->copy(s, false, f[0], f[1] != 0);
        break;
    case GX_OP_DISPCOPYSRC:
        for (u32 i = 0; i < 4; ++i) s.dispCopySrc[i] = u16(f[i]);
        break;
    case GX_OP_DISPCOPYDST: s.dispCopyDst[0] = u16(f[0]), s.dispCopyDst[1] = u16(f[1]); break;
    case GX_OP_DISPCOPYYSCALE: s.dispCopyYScale = F(f[0]); break;
    case GX_OP_DISPCOPYGAMMA: s.dispCopyGamma = u8(f[0]); break;
    case GX_OP_COPYDISP:
        ++s.dispCopies, s.lastCopyDest = f[0];
        sBackEnd->copy(s, true, f[0], f[1] != 0);
        break;
    // Raised when decoding reaches the token, after all earlier commands in the stream have been
    // applied or handed to the back end.
    case GX_OP_DRAWSYNC: GXHostRaiseDrawSync(u16(f[0])); break;
    case GX_OP_MISC:
        if (f[0] < 3) s.misc[f[0]] = f[1];
        break;
    default: break;  // syncs and cache invalidations change no state here
    }
}

// The low three bits hold the vertex format and are masked off: 0x92 is GX_TRIANGLES with format
// 2.
bool IsPrimitive(u8 op) {
    const u8 kind = op & 0xF8;
    return kind == GX_QUADS || kind == GX_TRIANGLES || kind == GX_TRIANGLESTRIP;
}

void Draw(u8 op, u16 count, const u8* p, u32 vertexSize) {
    // Returns before any vertex is fetched, so a back end that wants no primitives pays only for
    // stepping over them; GXHostConsume advances past the data whatever happens here.
    if (!sBackEnd->wantsPrimitives()) return;
    if (!sState.vtxDesc.type[GX_VA_POS]) {
        GXHostFault("GX: a primitive without positions dropped");
        return;
    }
    // Kept from primitive to primitive, as the state is: a frame's many
    // small primitives allocate nothing.
    static GXHostPrimitive prim;
    prim.prim = op & 0xF8;
    prim.fmt = op & 7;
    // Resizing keeps the vector's capacity, but the contents are overwritten by the next
    // primitive. A back end that needs the vertices after drawPrimitive returns must copy them.
    prim.vertices.resize(count);
    // One vertex that cannot be fetched drops the whole primitive, so the back end never sees a
    // partly filled one.
    for (u32 i = 0; i < count; ++i, p += vertexSize)
        if (!GXHostFetchVertex(sState, prim.fmt, p, &prim.vertices[i])) return;
    sBackEnd->drawPrimitive(sState, prim);
}

// Runs a called list; false when the call itself is refused.
u32 sCalls = 0;  // list calls since the consumer took up the FIFO

bool Call(u32 address, u32 size, u32 depth) {
    // This counts calls across the whole tree of lists, which the depth limit alone does not
    // bound: lists that each call two more double the work at every level. Past the limit, each
    // further call is refused until the FIFO is consumed again.
    if (++sCalls > GX_HOST_MAX_LIST_CALLS) {
        GXHostFault("GX: more than %u list calls at once; list cut short", GX_HOST_MAX_LIST_CALLS);
        return false;
    }
    if (depth > GX_HOST_MAX_LIST_DEPTH) {
        GXHostFault("GX: list calls nest deeper than %u; list cut short", GX_HOST_MAX_LIST_DEPTH);
        return false;
    }
    if (!GXHostIsReadable(address, size)) {
        GXHostFault("GX: called list 0x%08X of %u bytes lies outside memory; call skipped", address, size);
        return false;
    }
    GXHostConsume(reinterpret_cast<const u8*>(static_cast<uintptr_t>(address)), size, depth);
    // True even if the called list was itself cut short, so the caller carries on after the call.
    return true;
}

}  // namespace

// Returns how many bytes are finished with. For the FIFO this may be less than size: the bytes
// from that position on must be offered again with the rest of the command, while those before it
// have taken effect and must not be replayed.
u32 GXHostConsume(const u8* data, u32 size, u32 depth) {
    const bool fifo = depth == 0;
    if (fifo) sCalls = 0;
    // A command cut by the end: the FIFO waits for the rest, a list is cut short.
    auto cut = [&](u32 pos, const char* what) {
        if (fifo) return pos;
        GXHostFault("GX: %s runs past the end of its list; list cut short", what);
        return size;
    };
    u32 pos = 0;
    while (pos < size) {
        const u8 op = data[pos];
        if (op == GX_OP_NOP) {
            ++pos;
        } else if (op == GX_OP_CALL) {
            // One opcode byte, a four-byte address and a four-byte length.
            if (size - pos < 9) return cut(pos, "a list call");
            const u32 address = GXHostRead<u32>(data + pos + 1), length = GXHostRead<u32>(data + pos + 5);
            pos += 9;
            // A refused call ends the list that made it, whereas the FIFO goes on with the command
            // after the call.
            if (!Call(address, length, depth + 1) && !fifo) return size;
        } else if (IsPrimitive(op)) {
            if (size - pos < 3) return cut(pos, "a primitive");
            const u16 count = GXHostRead<u16>(data + pos + 1);
            // The length is not in the stream; it follows from the descriptor and format in force
            // now. Three vertices of 12 bytes give 3 + 3 * 12 = 39 bytes. The state must therefore
            // be up to date before this point, or everything after it is read out of step.
            const u32 vertexSize = GXHostVertexSize(sState.vtxDesc, sState.vtxFmt[op & 7]);
            const u64 total = 3 + u64(count) * vertexSize;
            if (size - pos < total) return cut(pos, "a primitive");
            Draw(op, count, data + pos + 3, vertexSize);
            pos += static_cast<u32>(total);
        } else if (GXHostOpLayout(op)) {
            const u32 n = GXHostOpSize(op);
            if (size - pos < n) return cut(pos, "a command");
            Apply(data + pos);
            pos += n;
        } else {
            // Without a known length there is no way to find the next command, so the rest of the
            // data is given up and reported as consumed.
            GXHostFault("GX: unknown opcode 0x%02X; %s", op, fifo ? "the queued commands are dropped" : "list cut short");
            return size;
        }
    }
    return pos;
}

GXHostState& GXHostMutableState() { return sState; }
const GXHostState& GXHostProcessor() { return sState; }
// Assigns over the same object, so references returned by the two functions above stay valid. The
// installed back end is not touched.
void GXHostResetProcessor() { sState = GXHostState(); }

namespace {
// The processor reading memory: the back end makes what it owes there.
void CpuReads(void* address, u32 bytes) { sBackEnd->cpuReads(u32(reinterpret_cast<uintptr_t>(address)), bytes); }
struct InvalidateHookInstall {
    // Runs during static initialisation, so nobody has to call it. The hook looks up sBackEnd on
    // each use, so a change of back end needs no new registration.
    InvalidateHookInstall() { OSHostSetInvalidateHook(CpuReads); }
} sInvalidateHookInstall;
}  // namespace

// Null brings back the recorder, and null is returned when the recorder was active, so a caller
// can restore the earlier choice by passing the result back in. The pointer is not owned: the
// object must outlive its time as back end.
GXHostBackEnd* GXHostSetBackEnd(GXHostBackEnd* backEnd) {
    GXHostBackEnd* old = sBackEnd == &sRecorder ? nullptr : sBackEnd;
    sBackEnd = backEnd ? backEnd : &sRecorder;
    return old;
}

GXHostBackEnd* GXHostCurrentBackEnd() { return sBackEnd == &sRecorder ? nullptr : sBackEnd; }
