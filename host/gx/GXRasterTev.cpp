// The texture environment in 8-bit integer arithmetic (host/gx/README.md,
// "The combiner"): the indirect stages, then each stage's texture read,
// swaps, konstant selections and the colour and alpha combiners.
#include <algorithm>
#include <cmath>

#include "host/gx/GXRasterInternal.h"

namespace {

constexpr s32 REG_MIN = -1024, REG_MAX = 1023;
// Indirect offsets beyond this many texels are clamped.
constexpr f32 MAX_OFFSET = 1 << 20;

s32 Clamp8(s32 v) { return std::clamp(v, 0, 255); }

// The konstant colour a stage selects: fractions n/8 are 32 n (1 is 255).
s32 KonstColour(const GXRasterDraw& d, u32 sel, u32 k) {
    if (sel <= GX_TEV_KCSEL_1_8) return sel == GX_TEV_KCSEL_1 ? 255 : 32 * (8 - s32(sel));
    if (sel >= GX_TEV_KCSEL_K0 && sel <= GX_TEV_KCSEL_K3) return d.konst[sel - GX_TEV_KCSEL_K0][k];
    if (sel >= GX_TEV_KCSEL_K0_R && sel <= GX_TEV_KCSEL_K3_A) return d.konst[(sel - GX_TEV_KCSEL_K0_R) & 3][(sel - GX_TEV_KCSEL_K0_R) >> 2];
    return 0;
}
s32 KonstAlpha(const GXRasterDraw& d, u32 sel) {
    if (sel <= GX_TEV_KASEL_1_8) return sel == GX_TEV_KASEL_1 ? 255 : 32 * (8 - s32(sel));
    if (sel >= GX_TEV_KASEL_K0_R && sel <= GX_TEV_KASEL_K3_A) return d.konst[(sel - GX_TEV_KASEL_K0_R) & 3][(sel - GX_TEV_KASEL_K0_R) >> 2];
    return 0;
}

GXRasterTevColour Swapped(GXColor c, const u8* table) {
    const u8 v[4] = {c.r, c.g, c.b, c.a};
    return {{v[table[0] & 3], v[table[1] & 3], v[table[2] & 3], v[table[3] & 3]}};
}

// The packed values the 16- and 24-bit compares read: red lowest.
s32 Packed(const s32* c, u32 bytes) {
    s32 v = 0;
    for (u32 i = 0; i < bytes; ++i) v |= Clamp8(c[i]) << (8 * i);
    return v;
}

// A compare stage on one channel k (3 for alpha): d + (a op b ? c : 0).
s32 Compare(u32 op, const s32* a, const s32* b, s32 c, s32 d, u32 k) {
    bool pass;
    const bool eq = op & 1;
    switch (op & ~1u) {
    case GX_TEV_COMP_R8_GT: pass = eq ? Clamp8(a[0]) == Clamp8(b[0]) : Clamp8(a[0]) > Clamp8(b[0]); break;
    case GX_TEV_COMP_GR16_GT: pass = eq ? Packed(a, 2) == Packed(b, 2) : Packed(a, 2) > Packed(b, 2); break;
    case GX_TEV_COMP_BGR24_GT: pass = eq ? Packed(a, 3) == Packed(b, 3) : Packed(a, 3) > Packed(b, 3); break;
    default: pass = eq ? Clamp8(a[k]) == Clamp8(b[k]) : Clamp8(a[k]) > Clamp8(b[k]); break;
    }
    return d + (pass ? Clamp8(c) : 0);
}

// An indirect offset component: the bits of the format, biased to signed.
s32 OffsetComponent(u8 v, u32 format, bool bias) {
    static const u32 bits[4] = {8, 5, 4, 3};
    const u32 n = bits[format & 3];
    const s32 value = v & ((1 << n) - 1);
    return bias ? value - (1 << (n - 1)) : value;
}

// The regular coordinate wrapped before the offset is added (in texels).
f32 WrapCoord(f32 x, u32 wrap) {
    if (wrap == GX_ITW_OFF) return x;
    if (wrap >= GX_ITW_0) return 0;
    const f32 n = f32(256 >> (wrap - GX_ITW_256));
    return x - n * std::floor(x / n);
}

// Where a stage's inputs lie in the per-pixel rows of values: registers
// PREV and 0-2 first (in the order the arguments name them).
enum : u32 { ROW_TEX = 4, ROW_RAS, ROW_KONST, ROW_ONE, ROW_HALF, ROW_ZERO, ROWS };

// Each colour input as the index of its first channel and the step to the
// next (0 where one alpha stands for all three); each alpha input's index.
struct Inputs {
    u8 colour[4][2], alpha[4];
};

Inputs InputsOf(const GXHostTevStage& st) {
    Inputs in;
    for (u32 i = 0; i < 4; ++i) {
        const u32 arg = st.colorIn[i];
        u32 row = ROW_ZERO;
        bool alpha = false;
        if (arg <= GX_CC_A2) row = arg / 2, alpha = arg & 1;
        else if (arg == GX_CC_TEXC || arg == GX_CC_TEXA) row = ROW_TEX, alpha = arg == GX_CC_TEXA;
        else if (arg == GX_CC_RASC || arg == GX_CC_RASA) row = ROW_RAS, alpha = arg == GX_CC_RASA;
        else if (arg == GX_CC_ONE) row = ROW_ONE;
        else if (arg == GX_CC_HALF) row = ROW_HALF;
        else if (arg == GX_CC_KONST) row = ROW_KONST;
        in.colour[i][0] = u8(4 * row + (alpha ? 3 : 0));
        in.colour[i][1] = alpha ? 0 : 1;
        const u32 a = st.alphaIn[i];
        row = a <= GX_CA_A2 ? a : a == GX_CA_TEXA ? ROW_TEX : a == GX_CA_RASA ? ROW_RAS : a == GX_CA_KONST ? ROW_KONST : ROW_ZERO;
        in.alpha[i] = u8(4 * row + 3);
    }
    return in;
}

}  // namespace

s32 GXRasterTevChannel(s32 a, s32 b, s32 c, s32 d, u32 op, u32 bias, u32 scale, bool clamp) {
    a = Clamp8(a), b = Clamp8(b), c = Clamp8(c);
    // 255 stands for 1: the weight m runs 0 to 256.
    const s32 m = c + (c >> 7);
    const s32 lerp = a * (256 - m) + b * m;  // in 1/256
    s32 v = op == GX_TEV_SUB ? (d << 8) - lerp : (d << 8) + lerp;
    if (bias == GX_TB_ADDHALF) v += 128 << 8;
    if (bias == GX_TB_SUBHALF) v -= 128 << 8;
    // Scale, then round to nearest (halves up) back to whole units.
    const u32 shift = scale == GX_CS_SCALE_2 ? 7 : scale == GX_CS_SCALE_4 ? 6 : scale == GX_CS_DIVIDE_2 ? 9 : 8;
    const s32 r = (v + (1 << (shift - 1))) >> shift;
    return clamp ? Clamp8(r) : std::clamp(r, REG_MIN, REG_MAX);
}

void GXRasterCombine(const GXRasterDraw& d, const GXRasterQuadInputs& in, u32 mask, GXColor out[4]) {
    // The indirect stages' texels.
    GXColor indTexel[GX_RASTER_MAX_IND][4] = {};
    for (u32 k = 0; k < d.numInd; ++k) {
        const u32 coord = d.indOrder[k][0] & 7, map = d.indOrder[k][1] & 7;
        const GXRasterTexture* tex = d.texture[map];
        if (!tex) continue;
        f32 s[4], t[4];
        const f32 ss = 1.0f / f32(1u << std::min<u32>(d.indScale[k][0], 8)),
                  ts = 1.0f / f32(1u << std::min<u32>(d.indScale[k][1], 8));
        for (u32 p = 0; p < 4; ++p) s[p] = in.s[coord][p] * ss, t[p] = in.t[coord][p] * ts;
        GXRasterSampleQuad(*tex, d.map[map], s, t, indTexel[k]);
    }
    // Per pixel, every value a stage may read (rows of four channels): the
    // registers, then the texel, the rasterised colour and the konstant.
    s32 src[4][ROWS][4];
    for (u32 p = 0; p < 4; ++p) {
        for (u32 r = 0; r < 4; ++r)
            for (u32 k = 0; k < 4; ++k) src[p][r][k] = d.reg[r][k];
        for (u32 k = 0; k < 4; ++k) src[p][ROW_ONE][k] = 255, src[p][ROW_HALF][k] = 128, src[p][ROW_ZERO][k] = 0;
    }
    f32 prevS[4] = {}, prevT[4] = {};  // the previous stage's coordinate in texels
    // Plain reads of a map at a coordinate, kept for later stages that read
    // the same: the bit of map m in `sampled[coord]`.
    u8 sampled[GX_MAX_TEXCOORD] = {};
    GXColor plain[GX_MAX_TEXCOORD][GX_MAX_TEXMAP][4];
    for (u32 i = 0; i < d.numStages; ++i) {
        const GXHostTevStage& st = d.stage[i];
        const u8* texSwap = d.swap[st.texSwap & 3];
        const u8* rasSwap = d.swap[st.rasSwap & 3];
        GXRasterTevColour tex[4] = {}, ras[4] = {};
        u8 bumpAlpha[4] = {};
        // The texture read, its coordinate moved by an indirect offset.
        const u8* ind = st.indirect;
        const bool indirect = ind[0] < d.numInd && (ind[3] != GX_ITM_OFF || ind[4] != GX_ITW_OFF ||
                                                    ind[5] != GX_ITW_OFF || ind[6] || ind[8] != GX_ITBA_OFF);
        const u32 map = st.map, coord = st.coord;
        const bool textured = map < GX_MAX_TEXMAP && coord < GX_MAX_TEXCOORD && d.texture[map];
        const f32 w = textured ? f32(std::max(d.map[map].width, u16(1))) : 1, h = textured ? f32(std::max(d.map[map].height, u16(1))) : 1;
        f32 s[4], t[4];
        for (u32 p = 0; p < 4; ++p) {
            s[p] = coord < GX_MAX_TEXCOORD ? in.s[coord][p] * w : 0;
            t[p] = coord < GX_MAX_TEXCOORD ? in.t[coord][p] * h : 0;
            if (!indirect) continue;
            const GXColor c = indTexel[ind[0] & 3][p];
            // Offset components: s from alpha, t from blue, u from green.
            const u8 raw[3] = {c.a, c.b, c.g};
            s32 o[3];
            for (u32 k = 0; k < 3; ++k) o[k] = OffsetComponent(raw[k], ind[1], ind[2] & (1u << k));
            if (ind[8] != GX_ITBA_OFF) {
                // Bump alpha: the component's bits above the offset, top five kept.
                const u8 v = raw[(ind[8] - GX_ITBA_S) % 3];
                const u32 bits = ind[1] == GX_ITF_8 ? 3 : ind[1] == GX_ITF_5 ? 5 : ind[1] == GX_ITF_4 ? 4 : 3;
                bumpAlpha[p] = u8(v & ~((1u << bits) - 1) & 0xF8);
            }
            f32 os = 0, ot = 0;
            const u32 mtx = ind[3];
            if (mtx >= GX_ITM_0 && mtx <= GX_ITM_2) {
                const u32 m = mtx - GX_ITM_0;
                const f32 scale = std::ldexp(1.0f / 1024.0f, d.indMtxScale[m]);
                os = f32(d.indMtx[m][0][0] * o[0] + d.indMtx[m][0][1] * o[1] + d.indMtx[m][0][2] * o[2]) * scale;
                ot = f32(d.indMtx[m][1][0] * o[0] + d.indMtx[m][1][1] * o[1] + d.indMtx[m][1][2] * o[2]) * scale;
            } else if ((mtx >= GX_ITM_S0 && mtx <= GX_ITM_S2) || (mtx >= GX_ITM_T0 && mtx <= GX_ITM_T2)) {
                // Dynamic matrices: the regular coordinate scaled by one offset component.
                const u32 m = (mtx - GX_ITM_S0) % 4;
                const f32 k = f32(mtx >= GX_ITM_T0 ? o[1] : o[0]) * std::ldexp(1.0f / 256.0f, d.indMtxScale[m % 3]);
                os = s[p] * k, ot = t[p] * k;
            }
            os = std::isfinite(os) ? std::clamp(os, -MAX_OFFSET, MAX_OFFSET) : 0;
            ot = std::isfinite(ot) ? std::clamp(ot, -MAX_OFFSET, MAX_OFFSET) : 0;
            s[p] = WrapCoord(s[p], ind[4]) + os;
            t[p] = WrapCoord(t[p], ind[5]) + ot;
            if (ind[6]) s[p] += prevS[p], t[p] += prevT[p];
        }
        if (textured) {
            f32 ns[4], nt[4], ls[4], lt[4];
            for (u32 p = 0; p < 4; ++p) {
                ns[p] = s[p] / w, nt[p] = t[p] / h;
                ls[p] = coord < GX_MAX_TEXCOORD ? in.s[coord][p] : 0, lt[p] = coord < GX_MAX_TEXCOORD ? in.t[coord][p] : 0;
            }
            GXColor own[4];
            GXColor* sample = indirect ? own : plain[coord][map];
            if (indirect || !(sampled[coord] & (1u << map))) {
                const bool plainLod = indirect && ind[7];
                GXRasterSampleQuad(*d.texture[map], d.map[map], ns, nt, sample, plainLod ? ls : nullptr,
                                   plainLod ? lt : nullptr, mask);
                if (!indirect) sampled[coord] |= u8(1u << map);
            }
            for (u32 p = 0; p < 4; ++p) tex[p] = Swapped(sample[p], texSwap);
        }
        std::copy(s, s + 4, prevS), std::copy(t, t + 4, prevT);
        // The rasterised colour of the stage's channel.
        for (u32 p = 0; p < 4; ++p) {
            const u32 ch = GXRasterChannelOf(st.channel);
            GXColor c = {0, 0, 0, 0};
            if (ch < 2) c = in.channel[ch][p];
            else if (st.channel == GX_ALPHA_BUMP) c = {0, 0, 0, bumpAlpha[p]};
            else if (st.channel == GX_ALPHA_BUMPN) c = {0, 0, 0, u8(bumpAlpha[p] | bumpAlpha[p] >> 5)};
            ras[p] = Swapped(c, rasSwap);
        }
        const Inputs inputs = InputsOf(st);
        const s32 kc[4] = {KonstColour(d, st.kColorSel, 0), KonstColour(d, st.kColorSel, 1),
                           KonstColour(d, st.kColorSel, 2), KonstAlpha(d, st.kAlphaSel)};
        for (u32 p = 0; p < 4; ++p) {
            if (!(mask & (1u << p))) continue;
            s32* v = &src[p][0][0];
            std::copy(tex[p].c, tex[p].c + 4, v + 4 * ROW_TEX);
            std::copy(ras[p].c, ras[p].c + 4, v + 4 * ROW_RAS);
            std::copy(kc, kc + 4, v + 4 * ROW_KONST);
            s32 a[4], b[4], c[4], dd[4];
            for (u32 k = 0; k < 3; ++k) {
                a[k] = v[inputs.colour[0][0] + k * inputs.colour[0][1]];
                b[k] = v[inputs.colour[1][0] + k * inputs.colour[1][1]];
                c[k] = v[inputs.colour[2][0] + k * inputs.colour[2][1]];
                dd[k] = v[inputs.colour[3][0] + k * inputs.colour[3][1]];
            }
            a[3] = v[inputs.alpha[0]], b[3] = v[inputs.alpha[1]], c[3] = v[inputs.alpha[2]], dd[3] = v[inputs.alpha[3]];
            s32 result[4];
            const u8* cop = st.colorOp;
            const u8* aop = st.alphaOp;
            for (u32 k = 0; k < 3; ++k) {
                if (cop[0] >= GX_TEV_COMP_R8_GT) {
                    const s32 r = Compare(cop[0], a, b, c[k], dd[k], k);
                    result[k] = cop[3] ? Clamp8(r) : std::clamp(r, REG_MIN, REG_MAX);
                } else {
                    result[k] = GXRasterTevChannel(a[k], b[k], c[k], dd[k], cop[0], cop[1], cop[2], cop[3]);
                }
            }
            // Alpha compares read the colour inputs' packed values, or alpha alone.
            if (aop[0] >= GX_TEV_COMP_R8_GT) {
                const s32 r = Compare(aop[0], a, b, c[3], dd[3], 3);
                result[3] = aop[3] ? Clamp8(r) : std::clamp(r, REG_MIN, REG_MAX);
            } else {
                result[3] = GXRasterTevChannel(a[3], b[3], c[3], dd[3], aop[0], aop[1], aop[2], aop[3]);
            }
            s32* out = v + 4 * (cop[4] & 3);
            out[0] = result[0], out[1] = result[1], out[2] = result[2];
            v[4 * (aop[4] & 3) + 3] = result[3];
        }
    }
    // The pixel's colour is the last stage's output register.
    const GXHostTevStage& last = d.stage[d.numStages ? d.numStages - 1 : 0];
    for (u32 p = 0; p < 4; ++p) {
        const s32* cr = src[p][last.colorOp[4] & 3];
        const s32 ar = src[p][last.alphaOp[4] & 3][3];
        out[p] = {u8(Clamp8(cr[0])), u8(Clamp8(cr[1])), u8(Clamp8(cr[2])), u8(Clamp8(ar))};
    }
}
