// Matrices, projection, viewport, scissor and culling; lighting channels and
// lights; texture-coordinate generation.
#include <cmath>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostWrite.h"

namespace {

// Logs and sends a matrix load: `rows` rows of four, or the 3x3 of a normal matrix.
void LoadMatrix(const char* name, GXHostOp op, const Mtx m, u32 rows, u32 cols, u32 id, double extra = -1) {
    // Room for the largest load, a 3x4 matrix: 12 values and the id here, and in args one more for
    // the optional extra.
    GXField fields[13];
    fields[0] = GXField(id);
    double args[14];
    u32 n = 0;
    for (u32 r = 0; r < rows; ++r)
        for (u32 c = 0; c < cols; ++c, ++n) {
            fields[1 + n] = GXField(m[r][c]);
            args[n] = m[r][c];
        }
    // The log has the id after the values, while the command has it first.
    args[n] = id;
    u32 count = n + 1;
    // The extra goes to the log alone, and a negative value means there is none. GXLoadTexMtxImm
    // uses it to record the matrix type, since both of its shapes are logged under one name.
    if (extra >= 0) args[count++] = extra;
    GXHostRecordv(name, args, count);
    // Sends the id and the n values: 13 fields for a 3x4 matrix, 10 for a normal matrix.
    GXHostEmit(GXEncodeFields(op, fields, n + 1));
}

}  // namespace

void GXLoadPosMtxImm(const Mtx m, u32 id) { LoadMatrix("GXLoadPosMtxImm", GX_OP_POSMTX, m, 3, 4, id); }
// Takes the left three columns, so the translation column is neither logged nor sent.
void GXLoadNrmMtxImm(const Mtx m, u32 id) { LoadMatrix("GXLoadNrmMtxImm", GX_OP_NRMMTX, m, 3, 3, id); }
// Any type other than GX_MTX2x4 reads and sends three rows, so the matrix must then have all three
// filled in.
void GXLoadTexMtxImm(const Mtx m, u32 id, GXTexMtxType type) {
    if (type == GX_MTX2x4) LoadMatrix("GXLoadTexMtxImm", GX_OP_TEXMTX24, m, 2, 4, id, type);
    else LoadMatrix("GXLoadTexMtxImm", GX_OP_TEXMTX34, m, 3, 4, id, type);
}

void GXSetCurrentMtx(u32 id) {
    GXHostRecord("GXSetCurrentMtx", {double(id)});
    GXHostEmit(GXEncode(GX_OP_CURMTX, {id}));
}

// The processor keeps six values: the scales and offsets of x and y (their
// offsets in the third column for a perspective, the fourth for an
// orthographic projection) and the depth row.
void GXSetProjection(const Mtx44 m, GXProjectionType type) {
    double args[17];
    // The log keeps the whole matrix, while the command below carries the type and six entries. An
    // entry outside those six, such as a shear in m[0][1], shows in the log but has no effect on
    // the command.
    for (u32 i = 0; i < 16; ++i) args[i] = m[i / 4][i % 4];
    args[16] = type;
    GXHostRecordv("GXSetProjection", args, 17);
    const u32 c = type == GX_PERSPECTIVE ? 2 : 3;
    GXHostEmit(GXEncode(GX_OP_PROJECTION,
                        {type, m[0][0], m[0][c], m[1][1], m[1][c], m[2][2], m[2][3]}));
}

void GXSetViewport(f32 left, f32 top, f32 width, f32 height, f32 nearZ, f32 farZ) {
    GXHostRecord("GXSetViewport", {left, top, width, height, nearZ, farZ});
    GXHostEmit(GXEncode(GX_OP_VIEWPORT, {left, top, width, height, nearZ, farZ}));
}

void GXSetScissor(u32 left, u32 top, u32 width, u32 height) {
    GXHostRecord("GXSetScissor", {double(left), double(top), double(width), double(height)});
    GXHostEmit(GXEncode(GX_OP_SCISSOR, {left, top, width, height}));
}

void GXSetCullMode(GXCullMode mode) {
    GXHostRecord("GXSetCullMode", {double(mode)});
    GXHostEmit(GXEncode(GX_OP_CULLMODE, {mode}));
}

// --- lighting -------------------------------------------------------------------------

void GXSetNumChans(u8 count) {
    GXHostRecord("GXSetNumChans", {double(count)});
    GXHostEmit(GXEncode(GX_OP_NUMCHANS, {count}));
}

void GXSetChanCtrl(GXChannelID chan, GXBool enable, GXColorSrc ambSrc, GXColorSrc matSrc, u32 lightMask,
                   GXDiffuseFn diffuse, GXAttnFn attenuation) {
    GXHostRecord("GXSetChanCtrl", {double(chan), double(enable), double(ambSrc), double(matSrc), double(lightMask),
                                   double(diffuse), double(attenuation)});
    // A paired channel sets its colour and its alpha half alike.
    const u32 halves[2][2] = {{GX_COLOR0, GX_ALPHA0}, {GX_COLOR1, GX_ALPHA1}};
    // Two commands for a paired channel and one for a single one. Any other id gives 0, so the
    // call is logged and nothing is sent.
    const u32 count = chan == GX_COLOR0A0 || chan == GX_COLOR1A1 ? 2 : chan <= GX_ALPHA1 ? 1 : 0;
    for (u32 i = 0; i < count; ++i) {
        // The row is the distance from GX_COLOR0A0, which relies on GX_COLOR1A1 being the next
        // value. GX_COLOR1A1 thus sends GX_COLOR1 and then GX_ALPHA1.
        const u32 c = count == 2 ? halves[chan - GX_COLOR0A0][i] : u32(chan);
        GXHostEmit(GXEncode(GX_OP_CHANCTRL, {c, enable, ambSrc, matSrc, lightMask, diffuse, attenuation}));
    }
}

namespace {
void ChanColour(const char* name, GXHostOp op, GXChannelID chan, GXColor colour) {
    GXHostRecord(name, {double(chan), double(colour.r), double(colour.g), double(colour.b), double(colour.a)});
    // The colour, alpha and paired ids of channel 1 share index 1; other ids take index 0.
    const u32 index = chan == GX_COLOR1 || chan == GX_ALPHA1 || chan == GX_COLOR1A1 ? 1 : 0;
    GXHostEmit(GXEncode(op, {index, GXColourField(colour)}));
}
}  // namespace

void GXSetChanAmbColor(GXChannelID chan, GXColor colour) { ChanColour("GXSetChanAmbColor", GX_OP_CHANAMB, chan, colour); }
void GXSetChanMatColor(GXChannelID chan, GXColor colour) { ChanColour("GXSetChanMatColor", GX_OP_CHANMAT, chan, colour); }

// The light setters only store values, and none of them clears the rest of the object. Every part
// has to be set before GXLoadLightObjImm, which reads them all.
void GXInitLightColor(GXLightObj* light, GXColor colour) { light->color = colour; }
void GXInitLightPos(GXLightObj* light, f32 x, f32 y, f32 z) {
    light->pos[0] = x, light->pos[1] = y, light->pos[2] = z;
}
void GXInitLightDir(GXLightObj* light, f32 nx, f32 ny, f32 nz) {
    light->dir[0] = nx, light->dir[1] = ny, light->dir[2] = nz;
}
void GXInitLightAttn(GXLightObj* light, f32 a0, f32 a1, f32 a2, f32 k0, f32 k1, f32 k2) {
    light->a[0] = a0, light->a[1] = a1, light->a[2] = a2;
    light->k[0] = k0, light->k[1] = k1, light->k[2] = k2;
}

// Fills both position and direction, so a later GXInitLightPos or GXInitLightDir would undo half
// of it. The input should have unit length, or the vector computed below is not halfway between
// light and viewer.
void GXInitSpecularDir(GXLightObj* light, f32 nx, f32 ny, f32 nz) {
    // Far enough that the light's direction is the same at every vertex.
    constexpr f32 FAR = 1048576.0f;
    light->pos[0] = -nx * FAR, light->pos[1] = -ny * FAR, light->pos[2] = -nz * FAR;
    // Adds the direction towards the light, -n, to (0, 0, 1), the direction towards the viewer in
    // view space. For n = (-1, 0, 0) the sum is (1, 0, 1), which normalises to about (0.707, 0,
    // 0.707).
    f32 hx = -nx, hy = -ny, hz = -nz + 1.0f;
    const f32 len = std::sqrt(hx * hx + hy * hy + hz * hz);
    // For n = (0, 0, 1) the two directions cancel and the length is 0; the vector then stays zero
    // instead of being divided by zero.
    if (len > 0) hx /= len, hy /= len, hz /= len;
    light->dir[0] = hx, light->dir[1] = hy, light->dir[2] = hz;
}

void GXLoadLightObjImm(const GXLightObj* light, GXLightID id) {
    const GXLightObj& l = *light;
    GXHostRecord("GXLoadLightObjImm",
                 {double(l.color.r), double(l.color.g), double(l.color.b), double(l.color.a), l.pos[0], l.pos[1],
                  l.pos[2], l.dir[0], l.dir[1], l.dir[2], l.a[0], l.a[1], l.a[2], l.k[0], l.k[1], l.k[2],
                  double(id)});
    // The id is a bit mask, and the command takes the number of its lowest set bit: 0x04 gives 2,
    // and 0x06 gives 1.
    u32 index = 0;
    while (index < 8 && !(u32(id) & (1u << index))) ++index;
    // None of the low eight bits is set, so the load stays in the log only.
    if (index == 8) return;
    GXHostEmit(GXEncode(GX_OP_LIGHT, {index, GXColourField(l.color), l.pos[0], l.pos[1], l.pos[2], l.dir[0],
                                      l.dir[1], l.dir[2], l.a[0], l.a[1], l.a[2], l.k[0], l.k[1], l.k[2]}));
}

// --- texture-coordinate generation --------------------------------------------------------

void GXSetNumTexGens(u8 count) {
    GXHostRecord("GXSetNumTexGens", {double(count)});
    GXHostEmit(GXEncode(GX_OP_NUMTEXGENS, {count}));
}

void GXSetTexCoordGen2(GXTexCoordID coord, GXTexGenType type, GXTexGenSrc src, u32 mtx, GXBool normalize,
                       u32 postMtx) {
    GXHostRecord("GXSetTexCoordGen2",
                 {double(coord), double(type), double(src), double(mtx), double(normalize), double(postMtx)});
    // Checked after logging, so a coordinate out of range is recorded but not sent.
    if (coord >= GX_MAX_TEXCOORD) return;
    GXHostEmit(GXEncode(GX_OP_TEXCOORDGEN, {coord, type, src, mtx, normalize, postMtx}));
}

// Goes through the longer form, so the log shows GXSetTexCoordGen2 for this call too.
void GXSetTexCoordGen(GXTexCoordID coord, GXTexGenType type, GXTexGenSrc src, u32 mtx) {
    GXSetTexCoordGen2(coord, type, src, mtx, GX_FALSE, GX_PTIDENTITY);
}
