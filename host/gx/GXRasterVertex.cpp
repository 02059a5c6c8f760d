// The vertex pipeline: position and normal matrices, projection, per-vertex
// lighting of the two colour channels, and texture-coordinate generation.
#include <algorithm>
#include <cmath>

#include "host/gx/GXRasterInternal.h"

namespace {

struct Vec3 {
    f32 x, y, z;
};
f32 Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero-length vector comes back unchanged instead of being divided by zero, so a missing normal
// gives dot products of 0, not NaN.
Vec3 Normalised(Vec3 v) {
    const f32 length = std::sqrt(Dot(v, v));
    return length > 0 ? Vec3{v.x / length, v.y / length, v.z / length} : v;
}

// Rows of a 3 x 4 matrix held by id (3 rows per id step of 1); ids too close
// to the end read the identity.
const f32 (*Rows(const f32 (*table)[4], u32 id, u32 limit))[4] {
    // The id counts rows, not whole matrices, so a matrix at id covers rows id to id + 2. With a
    // limit of 64, id 61 is the last accepted; 62 gives null, which Apply34 treats as the
    // identity.
    return id + 3 <= limit ? table + id : nullptr;
}

// A null matrix copies the input through. Rows are written while the input is still being read, so
// `in` and `out` must not overlap; entries of `out` past `rows` keep their values.
void Apply34(const f32 (*m)[4], const f32 in[4], u32 rows, f32* out) {
    for (u32 r = 0; r < rows; ++r)
        out[r] = m ? m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2] + m[r][3] * in[3] : in[r];
}

// Component 0 is the top byte (red) and 3 the lowest (alpha): for 0x80FF0040, i = 1 shifts by 16
// and gives 255. i must stay within 0 to 3.
f32 Channel(u32 rgba, u32 i) { return f32((rgba >> (24 - 8 * i)) & 0xFF); }

// One light's contribution factor (diffuse times attenuation) at a vertex.
f32 LightFactor(const GXHostLight& light, const u8* ctrl, Vec3 p, Vec3 n) {
    Vec3 l{light.pos[0] - p.x, light.pos[1] - p.y, light.pos[2] - p.z};
    const f32 distance = std::sqrt(Dot(l, l));
    // A light exactly at the vertex leaves l zero, which makes nl 0.
    if (distance > 0) l = {l.x / distance, l.y / distance, l.z / distance};
    const f32 nl = Dot(n, l);
    f32 diffuse = 1;
    // The signed mode keeps negative values, so a light behind the surface darkens the sum in
    // LightHalf. With neither mode set, diffuse stays 1.
    if (ctrl[4] == GX_DF_SIGN) diffuse = nl;
    if (ctrl[4] == GX_DF_CLAMP) diffuse = std::max(nl, 0.0f);
    f32 attenuation = 1;
    if (ctrl[5] == GX_AF_SPOT) {
        // The angle from the light's direction to the vertex, then distance.
        const f32 c = std::max(0.0f, -Dot(l, Vec3{light.dir[0], light.dir[1], light.dir[2]}));
        const f32 angle = std::max(0.0f, light.a[0] + light.a[1] * c + light.a[2] * c * c);
        const f32 fall = light.k[0] + light.k[1] * distance + light.k[2] * distance * distance;
        // With a = {0, 0, 1} and c = 0.5 the angle term is 0.25; k = {1, 0.5, 0} at distance 2
        // gives a fall of 2, so attenuation is 0.125. A fall of zero or less turns the light off
        // rather than dividing by it.
        attenuation = fall > 0 ? angle / fall : 0;
    } else if (ctrl[5] == GX_AF_SPEC) {
        // The direction holds the half-angle vector.
        const Vec3 h = Normalised(Vec3{light.dir[0], light.dir[1], light.dir[2]});
        // Testing nl first keeps highlights off surfaces that face away from the light.
        const f32 c = nl > 0 ? std::max(0.0f, Dot(n, h)) : 0.0f;
        const f32 angle = std::max(0.0f, light.a[0] + light.a[1] * c + light.a[2] * c * c);
        // Here the divisor is a polynomial in c, not in distance.
        const f32 fall = light.k[0] + light.k[1] * c + light.k[2] * c * c;
        attenuation = fall > 0 ? angle / fall : 0;
    }
    return diffuse * attenuation;
}

// Lights components [first, first + count) of channel c (0 or 1) with the
// controls of one half (colour or alpha).
void LightHalf(const GXHostState& s, const u8* ctrl, u32 c, const GXHostVertex& v, Vec3 p, Vec3 n, u32 first,
               u32 count, f32* out) {
    const GXColor vc = v.colour[c];
    const f32 vertex[4] = {f32(vc.r), f32(vc.g), f32(vc.b), f32(vc.a)};
    // Filled just for the lights in the ctrl[3] mask; the summing loop tests the same mask, so
    // unset entries are never read.
    f32 factor[8];
    const bool on = ctrl[0] != 0;
    if (on)
        for (u32 i = 0; i < 8; ++i)
            if (ctrl[3] & (1u << i)) factor[i] = LightFactor(s.lights[i], ctrl, p, n);
    for (u32 k = first; k < first + count; ++k) {
        const f32 material = ctrl[2] == GX_SRC_VTX ? vertex[k] : Channel(s.chanMat[c], k);
        if (!on) {
            out[k] = material;
            continue;
        }
        f32 sum = (ctrl[1] == GX_SRC_VTX ? vertex[k] : Channel(s.chanAmb[c], k)) / 255.0f;
        for (u32 i = 0; i < 8; ++i)
            if (ctrl[3] & (1u << i)) sum += Channel(s.lights[i].colour, k) / 255.0f * factor[i];
        // Clamping waits until all lights are added, so negative ones can cancel bright ones.
        // Ambient 51 (0.2) plus a white light at factor 0.5 sums to 0.7, and a material of 200
        // comes out as 140.
        out[k] = material * std::clamp(sum, 0.0f, 1.0f);
    }
}

}  // namespace

// `channels` and `coords` are bit masks, as GXRasterTransformNeeds produces. Colours are finished
// before coordinates because a coordinate may be generated from a lit colour.
void GXRasterTransform(const GXHostState& s, const GXHostVertex& v, GXRasterVertex* out, u32 channels, u32 coords) {
    const u32 pm = s.vtxDesc.type[GX_VA_PNMTXIDX] ? v.posMtxIndex : s.currentMtx;
    const f32 obj[4] = {v.pos[0], v.pos[1], v.pos[2], 1};
    f32 eye[3];
    Apply34(Rows(s.matrixRows, pm, 64), obj, 3, eye);
    // The normal in eye space lights the channels; without them it is not needed.
    Vec3 n{0, 0, 0};
    if (channels) {
        // Position ids step by three rows per matrix, so pm 6 selects normal matrix 2. From pm 30
        // on there is none, and the normal is used untransformed.
        const f32(*nm)[3] = pm / 3 < 10 ? s.normalMtx[pm / 3] : nullptr;
        const f32* on = v.normal[0];
        n = nm ? Vec3{nm[0][0] * on[0] + nm[0][1] * on[1] + nm[0][2] * on[2],
                     nm[1][0] * on[0] + nm[1][1] * on[1] + nm[1][2] * on[2],
                     nm[2][0] * on[0] + nm[2][1] * on[1] + nm[2][2] * on[2]}
               : Vec3{on[0], on[1], on[2]};
        n = Normalised(n);
    }

    const f32* p = s.projection;
    if (s.projectionType == GX_PERSPECTIVE) {
        out->clip[0] = p[0] * eye[0] + p[1] * eye[2];
        out->clip[1] = p[2] * eye[1] + p[3] * eye[2];
        // Eye space looks down negative z, so points in front of the viewer get a positive w.
        out->clip[3] = -eye[2];
    } else {
        out->clip[0] = p[0] * eye[0] + p[1];
        out->clip[1] = p[2] * eye[1] + p[3];
        out->clip[3] = 1;
    }
    out->clip[2] = p[4] * eye[2] + p[5];

    const Vec3 position{eye[0], eye[1], eye[2]};
    for (u32 c = 0; c < 2; ++c) {
        if (!(channels & (1u << c))) {
            std::fill(out->colour[c], out->colour[c] + 4, 0.0f);
            continue;
        }
        // Colour and alpha have separate controls: channel 1 takes red, green and blue from
        // chanCtrl[1] and alpha from chanCtrl[3].
        LightHalf(s, s.chanCtrl[c], c, v, position, n, 0, 3, out->colour[c]);
        LightHalf(s, s.chanCtrl[2 + c], c, v, position, n, 3, 1, out->colour[c]);
    }

    for (u32 i = 0; i < GX_MAX_TEXCOORD; ++i) {
        f32* t = out->tex[i];
        t[0] = t[1] = 0, t[2] = 1;
        if (i >= s.numTexGens || !(coords & (1u << i))) continue;
        const u8* g = s.texGen[i];
        const u32 src = g[1];
        // Two-component sources keep the third input at 1, and the fourth is 1 so that the
        // matrix's last column acts as a translation.
        f32 in[4] = {0, 0, 1, 1};
        if (src == GX_TG_POS) {
            in[0] = v.pos[0], in[1] = v.pos[1], in[2] = v.pos[2];
        } else if (src <= GX_TG_TANGENT) {
            const f32* vec = v.normal[src - GX_TG_NRM];
            in[0] = vec[0], in[1] = vec[1], in[2] = vec[2];
        } else if (src >= GX_TG_TEX0 && src <= GX_TG_TEX7) {
            in[0] = v.tex[src - GX_TG_TEX0][0], in[1] = v.tex[src - GX_TG_TEX0][1];
        } else if (src == GX_TG_COLOR0 || src == GX_TG_COLOR1) {
            in[0] = out->colour[src - GX_TG_COLOR0][0] / 255.0f, in[1] = out->colour[src - GX_TG_COLOR0][1] / 255.0f;
        } else if (src >= GX_TG_TEXCOORD0 && src < GX_TG_TEXCOORD0 + i) {
            // An earlier generated coordinate (bump mapping's source).
            in[0] = out->tex[src - GX_TG_TEXCOORD0][0], in[1] = out->tex[src - GX_TG_TEXCOORD0][1];
        }
        if (g[0] == GX_TG_MTX3x4 || g[0] == GX_TG_MTX2x4) {
            const u32 mtx = s.vtxDesc.type[GX_VA_TEX0MTXIDX + i] ? v.texMtxIndex[i] : g[2];
            const f32(*m)[4] = mtx == GX_IDENTITY ? nullptr : Rows(s.matrixRows, mtx, 64);
            Apply34(m, in, g[0] == GX_TG_MTX3x4 ? 3 : 2, t);
            if (g[0] == GX_TG_MTX2x4) t[2] = 1;
        } else {
            t[0] = in[0], t[1] = in[1], t[2] = 1;
        }
        // Normalising comes before the post-transform matrix, whose scale and offset would
        // otherwise be lost.
        if (g[3]) {
            const Vec3 unit = Normalised(Vec3{t[0], t[1], t[2]});
            t[0] = unit.x, t[1] = unit.y, t[2] = unit.z;
        }
        if (g[4] != GX_PTIDENTITY && g[4] >= GX_PTTEXMTX0) {
            // The copy is needed because Apply34 writes into t; without it the second row would
            // read an already transformed t[0].
            const f32 stq[4] = {t[0], t[1], t[2], 1};
            Apply34(Rows(s.postRows, g[4] - GX_PTTEXMTX0, 64), stq, 3, t);
        }
    }
}

// Widens the masks of what is read to include what those values are generated from. If coordinate
// 2 is read and comes from coordinate 0, need grows from 0b100 to 0b101; if coordinate 0 in turn
// comes from GX_TG_COLOR1, bit 1 of the channel mask is set.
void GXRasterTransformNeeds(const GXHostState& s, u32 channelsRead, u32 coordsRead, u32* channels, u32* coords) {
    u32 need = coordsRead, from = channelsRead;
    // Later coordinates first: one may be generated from an earlier one.
    for (u32 i = std::min<u32>(s.numTexGens, GX_MAX_TEXCOORD); i-- > 0;) {
        if (!(need & (1u << i))) continue;
        const u32 src = s.texGen[i][1];
        if (src == GX_TG_COLOR0 || src == GX_TG_COLOR1) from |= 1u << (src - GX_TG_COLOR0);
        // The source must have a lower index than i, so the downward loop still reaches each bit
        // added here. GXRasterTransform applies the same bound.
        if (src >= GX_TG_TEXCOORD0 && src < GX_TG_TEXCOORD0 + i) need |= 1u << (src - GX_TG_TEXCOORD0);
    }
    *channels = from, *coords = need;
}
