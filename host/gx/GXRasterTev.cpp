// The texture environment in 8-bit integer arithmetic (host/gx/README.md,
// "The combiner"): the indirect stages, then each stage's texture read,
// swaps, konstant selections and the colour and alpha combiners.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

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

// A row of values from the quad's colours through a swap table: output
// channel k takes channel table[k] (red first). The four colours are
// transposed into channel rows, then the rows are picked.
inline void SwappedRow(const GXColor c[4], const u8* table, s32 row[4][4]) {
    static_assert(sizeof(GXColor) == 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    const __m128i y = _mm_unpacklo_epi8(x, _mm_srli_si128(x, 8));
    const __m128i rows = _mm_unpacklo_epi8(y, _mm_srli_si128(y, 8));  // r0-r3 g0-g3 b0-b3 a0-a3
    const __m128i rg = _mm_unpacklo_epi8(rows, zero), ba = _mm_unpackhi_epi8(rows, zero);
    const __m128i channel[4] = {_mm_unpacklo_epi16(rg, zero), _mm_unpackhi_epi16(rg, zero),
                                _mm_unpacklo_epi16(ba, zero), _mm_unpackhi_epi16(ba, zero)};
    u32 order;
    std::memcpy(&order, table, 4);
    if ((order & 0x03030303u) == 0x03020100u) {
        // The usual table keeps the channels in place.
        for (u32 k = 0; k < 4; ++k) _mm_store_si128(reinterpret_cast<__m128i*>(row[k]), channel[k]);
        return;
    }
    for (u32 k = 0; k < 4; ++k) _mm_store_si128(reinterpret_cast<__m128i*>(row[k]), channel[table[k] & 3]);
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

// A channel's arithmetic as a plan.
GXRasterTevOp OpOf(u32 op, u32 bias, u32 scale, bool clamp) {
    GXRasterTevOp o;
    o.op = u8(op);
    o.compare = op >= GX_TEV_COMP_R8_GT;
    o.subtract = op == GX_TEV_SUB;
    o.bias = bias == GX_TB_ADDHALF ? 128 << 8 : bias == GX_TB_SUBHALF ? -(128 << 8) : 0;
    o.shift = u8(scale == GX_CS_SCALE_2 ? 7 : scale == GX_CS_SCALE_4 ? 6 : scale == GX_CS_DIVIDE_2 ? 9 : 8);
    o.lo = clamp ? 0 : REG_MIN, o.hi = clamp ? 255 : REG_MAX;
    std::fill(o.round, o.round + 4, o.bias + (1 << (o.shift - 1)));
    std::fill(o.low, o.low + 8, s16(o.lo)), std::fill(o.high, o.high + 8, s16(o.hi));
    return o;
}

// Add or subtract: v = 256 d +- (a (256 - m) + b m), then bias, scale and a
// rounding back to whole units (halves up), clamped; for two channels of the
// four pixels of a quad side by side (inputs a, b, c, d of each). Every value
// fits 16 bits (registers stay within REG_MIN to REG_MAX), so a, b and m go
// through 16-bit lanes, where one multiply-add gives a (256 - m) + b m for a
// channel's four pixels. Every input is read before either output is written.
// The inputs are the indices of values in `values`, four lanes to a value.
[[gnu::always_inline]] inline void Channels(const GXRasterTevOp& o, const s32* values, const u8* first,
                                            const u8* second, s32* out0, s32* out1) {
    const __m128i zero = _mm_setzero_si128(), byte = _mm_set1_epi16(255);
    auto load = [values](u32 index) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 4 * index)); };
    auto constant = [](const void* x) { return _mm_load_si128(static_cast<const __m128i*>(x)); };
    // The first channel in the low half, the second in the high half, clamped to 0-255.
    auto both = [&](u32 k) { return _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(load(first[k]), load(second[k])), zero), byte); };
    const __m128i a = both(0), b = both(1), c = both(2);
    // 255 stands for 1: the weight m runs 0 to 256.
    const __m128i m = _mm_add_epi16(c, _mm_srli_epi16(c, 7)), rest = _mm_sub_epi16(_mm_set1_epi16(256), m);
    __m128i lerp0 = _mm_madd_epi16(_mm_unpacklo_epi16(a, b), _mm_unpacklo_epi16(rest, m));  // in 1/256
    __m128i lerp1 = _mm_madd_epi16(_mm_unpackhi_epi16(a, b), _mm_unpackhi_epi16(rest, m));
    if (o.subtract) lerp0 = _mm_sub_epi32(zero, lerp0), lerp1 = _mm_sub_epi32(zero, lerp1);
    const __m128i shift = _mm_cvtsi32_si128(o.shift), round = constant(o.round);
    auto scaled = [&](u32 d, __m128i lerp) {
        return _mm_sra_epi32(_mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(load(d), 8), lerp), round), shift);
    };
    // The clamp in 16 bits: the saturation on the way cannot cross lo or hi.
    const __m128i v = _mm_packs_epi32(scaled(first[3], lerp0), scaled(second[3], lerp1));
    const __m128i clamped = _mm_min_epi16(_mm_max_epi16(v, constant(o.low)), constant(o.high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out0), _mm_srai_epi32(_mm_unpacklo_epi16(clamped, clamped), 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out1), _mm_srai_epi32(_mm_unpackhi_epi16(clamped, clamped), 16));
}

}  // namespace

s32 GXRasterTevChannel(s32 a, s32 b, s32 c, s32 d, u32 op, u32 bias, u32 scale, bool clamp) {
    const s32 values[4][4] = {{a}, {b}, {c}, {d}};
    const u8 in[4] = {0, 1, 2, 3};
    s32 out[4], unused[4];
    Channels(OpOf(op, bias, scale, clamp), &values[0][0], in, in, out, unused);
    return out[0];
}

void GXRasterPlanStages(GXRasterDraw* draw) {
    const GXRasterDraw& d = *draw;
    for (u32 r = 0; r < 4; ++r)
        for (u32 k = 0; k < 4; ++k) std::fill(draw->regLanes[r][k], draw->regLanes[r][k] + 4, s32(d.reg[r][k]));
    for (u32 i = 0; i < d.numStages; ++i) {
        const GXHostTevStage& st = d.stage[i];
        GXRasterStagePlan& plan = draw->plan[i];
        // Each input of each channel as the index of the value it reads; the
        // colour channels of an alpha input all read that alpha.
        for (u32 k = 0; k < 4; ++k) {
            const u32 arg = st.colorIn[k];
            u32 row = ROW_ZERO;
            bool alpha = false;
            if (arg <= GX_CC_A2) row = arg / 2, alpha = arg & 1;
            else if (arg == GX_CC_TEXC || arg == GX_CC_TEXA) row = ROW_TEX, alpha = arg == GX_CC_TEXA;
            else if (arg == GX_CC_RASC || arg == GX_CC_RASA) row = ROW_RAS, alpha = arg == GX_CC_RASA;
            else if (arg == GX_CC_ONE) row = ROW_ONE;
            else if (arg == GX_CC_HALF) row = ROW_HALF;
            else if (arg == GX_CC_KONST) row = ROW_KONST;
            for (u32 c = 0; c < 3; ++c) plan.in[c][k] = u8(4 * row + (alpha ? 3 : c));
            const u32 a = st.alphaIn[k];
            row = a <= GX_CA_A2 ? a : a == GX_CA_TEXA ? ROW_TEX : a == GX_CA_RASA ? ROW_RAS : a == GX_CA_KONST ? ROW_KONST : ROW_ZERO;
            plan.in[3][k] = u8(4 * row + 3);
        }
        plan.reads = 0;
        for (u32 c = 0; c < 4; ++c)
            for (u32 k = 0; k < 4; ++k) plan.reads |= u16(1u << plan.in[c][k] / 4);
        for (u32 k = 0; k < 3; ++k) plan.konst[k] = KonstColour(d, st.kColorSel, k);
        plan.konst[3] = KonstAlpha(d, st.kAlphaSel);
        const u32 ch = GXRasterChannelOf(st.channel);
        plan.ras = u8(ch < 2 ? ch : st.channel == GX_ALPHA_BUMP ? 3 : st.channel == GX_ALPHA_BUMPN ? 4 : 2);
        const u8* ind = st.indirect;
        plan.indirect = ind[0] < d.numInd && (ind[3] != GX_ITM_OFF || ind[4] != GX_ITW_OFF || ind[5] != GX_ITW_OFF ||
                                              ind[6] || ind[8] != GX_ITBA_OFF);
        plan.textured = st.map < GX_MAX_TEXMAP && st.coord < GX_MAX_TEXCOORD && d.texture[st.map];
        plan.colourOp = OpOf(st.colorOp[0], st.colorOp[1], st.colorOp[2], st.colorOp[3]);
        plan.alphaOp = OpOf(st.alphaOp[0], st.alphaOp[1], st.alphaOp[2], st.alphaOp[3]);
        const GXRasterTevOp &c = plan.colourOp, &a = plan.alphaOp;
        plan.sameOps = c.subtract == a.subtract && c.shift == a.shift && c.bias == a.bias && c.lo == a.lo && c.hi == a.hi;
        plan.size[0] = plan.textured ? f32(std::max(d.map[st.map].width, u16(1))) : 1;
        plan.size[1] = plan.textured ? f32(std::max(d.map[st.map].height, u16(1))) : 1;
    }
    // Plain reads at one coordinate of maps that read alike are made together.
    for (u32 i = 0; i < d.numStages; ++i) {
        GXRasterStagePlan& plan = draw->plan[i];
        plan.alike = 0;
        const u32 map = d.stage[i].map;
        if (!plan.textured || plan.indirect) continue;
        for (u32 j = i + 1; j < d.numStages; ++j) {
            const GXRasterStagePlan& later = d.plan[j];
            const u32 other = d.stage[j].map;
            if (later.textured && !later.indirect && d.stage[j].coord == d.stage[i].coord && other != map &&
                later.size[0] == plan.size[0] && later.size[1] == plan.size[1] &&
                GXRasterSamplesAlike(*d.texture[map], d.map[map], *d.texture[other], d.map[other]))
                plan.alike |= u8(1u << other);
        }
    }
    // A quad runs the stages in order from the first, so the konstant row
    // holds the konstant of the last stage before that read one.
    const s32* held = nullptr;
    for (u32 i = 0; i < d.numStages; ++i) {
        GXRasterStagePlan& plan = draw->plan[i];
        plan.nextAddsPrevious = i + 1 < d.numStages && d.plan[i + 1].indirect && d.stage[i + 1].indirect[6];
        if (!(plan.reads & (1u << ROW_KONST))) continue;
        plan.konstHeld = held && std::equal(plan.konst, plan.konst + 4, held);
        held = plan.konst;
    }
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
    // Every value a stage may read, channel by channel, with the quad's four
    // pixels side by side: the registers, then the texel, the rasterised
    // colour, the konstant and the constants.
    alignas(16) s32 v[ROWS][4][4];
    static_assert(ROW_HALF == ROW_ONE + 1 && ROW_ZERO == ROW_ONE + 2 && ROWS == ROW_ZERO + 1);
    alignas(16) static constexpr s32 CONSTANTS[3][4][4] = {
        {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {{128, 128, 128, 128}, {128, 128, 128, 128}, {128, 128, 128, 128}, {128, 128, 128, 128}},
        {}};
    std::memcpy(v, d.regLanes, sizeof d.regLanes);
    std::memcpy(v[ROW_ONE], CONSTANTS, sizeof CONSTANTS);
    // The four pixels of value `index` (4 row + channel).
    const s32* values = &v[0][0][0];
    auto lanes = [values](u32 index) { return values + 4 * index; };
    f32 prevS[4] = {}, prevT[4] = {};  // the previous stage's coordinate in texels
    // Plain reads of a map at a coordinate, kept for later stages that read
    // the same: the bit of map m in `sampled[coord]`.
    u8 sampled[GX_MAX_TEXCOORD] = {};
    // Stages that read the same coordinates from textures of one size share a level of detail.
    GXRasterLodMemo lodMemo;
    GXColor plain[GX_MAX_TEXCOORD][GX_MAX_TEXMAP][4];
    for (u32 i = 0; i < d.numStages; ++i) {
        const GXHostTevStage& st = d.stage[i];
        const GXRasterStagePlan& plan = d.plan[i];
        const u8* texSwap = d.swap[st.texSwap & 3];
        const u8* rasSwap = d.swap[st.rasSwap & 3];
        u8 bumpAlpha[4] = {};
        // The texture read, its coordinate moved by an indirect offset.
        const u8* ind = st.indirect;
        const bool indirect = plan.indirect, textured = plan.textured;
        const u32 map = st.map, coord = st.coord;
        const f32 w = plan.size[0], h = plan.size[1];
        // The coordinate is worked out for a read not made before, and for
        // the next stage when it adds this one's.
        const bool nextAddsPrevious = plan.nextAddsPrevious;
        const bool fresh = textured && !(sampled[coord] & (1u << map));
        alignas(16) f32 s[4], t[4];
        if ((indirect || fresh || nextAddsPrevious) && coord < GX_MAX_TEXCOORD) {
            _mm_store_ps(s, _mm_mul_ps(_mm_loadu_ps(in.s[coord]), _mm_set1_ps(w)));
            _mm_store_ps(t, _mm_mul_ps(_mm_loadu_ps(in.t[coord]), _mm_set1_ps(h)));
        } else {
            std::fill(s, s + 4, 0.0f), std::fill(t, t + 4, 0.0f);
        }
        for (u32 p = 0; p < 4 && indirect; ++p) {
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
        const GXColor* sample = nullptr;
        GXColor own[4];
        if (textured) {
            sample = indirect ? own : plain[coord][map];
            if (indirect || !(sampled[coord] & (1u << map))) {
                alignas(16) f32 ns[4], nt[4];
                _mm_store_ps(ns, _mm_div_ps(_mm_load_ps(s), _mm_set1_ps(w)));
                _mm_store_ps(nt, _mm_div_ps(_mm_load_ps(t), _mm_set1_ps(h)));
                if (indirect) {
                    const bool plainLod = ind[7];
                    GXRasterSampleQuad(*d.texture[map], d.map[map], ns, nt, own, plainLod ? in.s[coord] : nullptr,
                                       plainLod ? in.t[coord] : nullptr, mask, &lodMemo);
                } else {
                    // This map and the later ones read alike here, in one go.
                    const GXRasterTexture* tex[GX_MAX_TEXMAP] = {d.texture[map]};
                    const GXHostTexMap* maps[GX_MAX_TEXMAP] = {&d.map[map]};
                    GXColor* outs[GX_MAX_TEXMAP] = {plain[coord][map]};
                    u32 n = 1;
                    const u32 more = plan.alike & ~(sampled[coord] | 1u << map);
                    for (u32 m = 0; m < GX_MAX_TEXMAP; ++m)
                        if (more & (1u << m)) tex[n] = d.texture[m], maps[n] = &d.map[m], outs[n++] = plain[coord][m];
                    GXRasterSampleQuadsAlike(tex, maps, n, ns, nt, outs, mask, &lodMemo);
                    sampled[coord] |= u8(more | 1u << map);
                }
            }
        }
        if (nextAddsPrevious) std::copy(s, s + 4, prevS), std::copy(t, t + 4, prevT);
        if (plan.reads & (1u << ROW_TEX)) {
            static constexpr GXColor NONE[4] = {};
            SwappedRow(sample ? sample : NONE, texSwap, v[ROW_TEX]);
        }
        if (plan.reads & (1u << ROW_RAS)) {
            // The rasterised colour of the stage's channel.
            GXColor c[4] = {};
            for (u32 p = 0; p < 4; ++p) {
                if (plan.ras < 2) c[p] = in.channel[plan.ras][p];
                else if (plan.ras == 3) c[p].a = bumpAlpha[p];
                else if (plan.ras == 4) c[p].a = u8(bumpAlpha[p] | bumpAlpha[p] >> 5);
            }
            SwappedRow(c, rasSwap, v[ROW_RAS]);
        }
        for (u32 k = 0; k < 4 && plan.reads & (1u << ROW_KONST) && !plan.konstHeld; ++k)
            for (u32 p = 0; p < 4; ++p) v[ROW_KONST][k][p] = plan.konst[k];
        const GXRasterTevOp& cop = plan.colourOp;
        const GXRasterTevOp& aop = plan.alphaOp;
        const u32 colourOut = st.colorOp[4] & 3, alphaOut = st.alphaOp[4] & 3;
        const u8 *red = plan.in[0], *green = plan.in[1], *blue = plan.in[2], *alpha = plan.in[3];
        s32 unused[4];
        if (!cop.compare && !aop.compare) {
            // Straight into the registers: colour channel k reads channel k or
            // alpha alone, and the alpha reads alpha alone, so no write
            // reaches a value a later channel of the stage still reads.
            Channels(cop, values, red, green, v[colourOut][0], v[colourOut][1]);
            if (plan.sameOps) {
                Channels(cop, values, blue, alpha, v[colourOut][2], v[alphaOut][3]);
            } else {
                Channels(cop, values, blue, blue, v[colourOut][2], unused);
                Channels(aop, values, alpha, alpha, v[alphaOut][3], unused);
            }
            continue;
        }
        s32 result[4][4];
        if (!cop.compare) {
            Channels(cop, values, red, green, result[0], result[1]);
            Channels(cop, values, blue, blue, result[2], unused);
        }
        if (!aop.compare) Channels(aop, values, alpha, alpha, result[3], unused);
        if (cop.compare || aop.compare) {
            for (u32 p = 0; p < 4; ++p) {
                s32 a[4], b[4], c[4], dd[4];
                for (u32 k = 0; k < 4; ++k) {
                    a[k] = lanes(plan.in[k][0])[p], b[k] = lanes(plan.in[k][1])[p];
                    c[k] = lanes(plan.in[k][2])[p], dd[k] = lanes(plan.in[k][3])[p];
                }
                for (u32 k = 0; k < 3 && cop.compare; ++k)
                    result[k][p] = std::clamp(Compare(cop.op, a, b, c[k], dd[k], k), cop.lo, cop.hi);
                // Alpha compares read the colour inputs' packed values, or alpha alone.
                if (aop.compare) result[3][p] = std::clamp(Compare(aop.op, a, b, c[3], dd[3], 3), aop.lo, aop.hi);
            }
        }
        for (u32 p = 0; p < 4; ++p) {
            for (u32 k = 0; k < 3; ++k) v[colourOut][k][p] = result[k][p];
            v[alphaOut][3][p] = result[3][p];
        }
    }
    // The pixel's colour is the last stage's output register.
    const GXHostTevStage& last = d.stage[d.numStages ? d.numStages - 1 : 0];
    const u32 cr = last.colorOp[4] & 3, ar = last.alphaOp[4] & 3;
    auto load = [](const s32* x) { return _mm_load_si128(reinterpret_cast<const __m128i*>(x)); };
    // Clamped to bytes as channel rows, then transposed to colours.
    const __m128i rows = _mm_packus_epi16(_mm_packs_epi32(load(v[cr][0]), load(v[cr][1])),
                                          _mm_packs_epi32(load(v[cr][2]), load(v[ar][3])));
    const __m128i half = _mm_unpacklo_epi8(rows, _mm_srli_si128(rows, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(half, _mm_srli_si128(half, 8)));
}
