// The texture environment in 8-bit integer arithmetic (host/gx/README.md,
// "The combiner"): the indirect stages, then each stage's texture read,
// swaps, konstant selections and the colour and alpha combiners.
#include <algorithm>
#include <bit>
#include <cmath>

#include <emmintrin.h>

#include "host/gx/GXRasterInternal.h"

namespace {

constexpr s32 REG_MIN = -1024, REG_MAX = 1023;
// Indirect offsets beyond this many texels are clamped.
constexpr f32 MAX_OFFSET = 1 << 20;

s32 Clamp8(s32 v) { return std::clamp(v, 0, 255); }

// A value's four pixels are 8 bytes; two values go in one register.
inline __m128i Pair(const s16* first, const s16* second) {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first));
    return _mm_castps_si128(_mm_loadh_pi(_mm_castsi128_ps(low), reinterpret_cast<const __m64*>(second)));
}
inline void StorePair(__m128i x, s16* first, s16* second) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(first), x);
    _mm_storeh_pi(reinterpret_cast<__m64*>(second), _mm_castsi128_ps(x));
}

// A row of values from the quad's four colours, transposed into channels.
inline void Row(const GXColor c[4], s16 row[4][4]) {
    static_assert(sizeof(GXColor) == 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    const __m128i y = _mm_unpacklo_epi8(x, _mm_srli_si128(x, 8));
    const __m128i rows = _mm_unpacklo_epi8(y, _mm_srli_si128(y, 8));  // r0-r3 g0-g3 b0-b3 a0-a3
    _mm_store_si128(reinterpret_cast<__m128i*>(row[0]), _mm_unpacklo_epi8(rows, zero));
    _mm_store_si128(reinterpret_cast<__m128i*>(row[2]), _mm_unpackhi_epi8(rows, zero));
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

// The rows of a quad's values: the registers PREV and 0-2 (in the order the
// arguments name them), the konstant colours, the constants, then the
// texel of an offset read, the rasterised channels, the bump alpha, and the
// texels of the plain reads, one row for each map and coordinate.
enum : u32 {
    ROW_KONST = 4,
    ROW_CONST = 8,
    ROW_TEX = ROW_KONST + GX_RASTER_TEV_START_ROWS - 4,
    ROW_RAS,
    ROW_BUMP = ROW_RAS + 2,
    ROW_SLOTS,
    ROWS = ROW_SLOTS + GX_RASTER_MAX_STAGES
};
static_assert(ROW_CONST + 3 == GX_RASTER_TEV_START_ROWS && ROW_TEX == GX_RASTER_TEV_START_ROWS && 4 * ROWS <= 256);
// The constants in their rows: the konstant fractions in selector order
// (1, then n/8 as 32 n), then zero.
constexpr s16 CONSTANTS[12] = {255, 224, 192, 160, 128, 96, 64, 32, 0};
constexpr u32 VALUE_ONE = 4 * ROW_CONST, VALUE_HALF = VALUE_ONE + 4, VALUE_ZERO = VALUE_ONE + 8;

// What a stage does besides its arithmetic.
enum : u32 {
    STEP_COORDS = 1 << 0,       // works out its coordinate in texels
    STEP_OFFSET = 1 << 1,       // an indirect stage moves the coordinate
    STEP_READ_NOW = 1 << 2,     // reads its map, and the maps that read alike there, into their rows
    STEP_READ_OFFSET = 1 << 3,  // reads its map at the moved coordinate
    STEP_PREVIOUS = 1 << 4,     // the next stage adds its coordinate
    STEP_BUMP = 1 << 5,         // reads the bump alpha
    STEPS_FETCH = (1 << 6) - 1,
    STEP_CLAMP = 1 << 6,     // a, b or c may read a register outside 0-255
    STEP_SUBTRACT = 1 << 7,  // a half subtracts
    STEP_WIDE = 1 << 8,      // a half halves, which takes 32-bit lanes
    STEP_COMPARE = 1 << 9,   // a half compares
    STEP_SCALED = 1 << 10,   // a half scales or has a bias
    // Which input reads the previous stage's results exactly.
    STEP_A_PREVIOUS = 1 << 11,
    STEP_B_PREVIOUS = 1 << 12,
    STEP_D_PREVIOUS = 1 << 13,
    STEP_D_ZERO = 1 << 14,  // d reads zero
    STEP_C_FIXED = 1 << 15,  // c reads only konstants and constants, whose weights are planned
    // Its results go to memory: a later stage reads them there, or it is the
    // last. A result only the next stage takes from registers stays there.
    STEP_STORE = 1 << 16,
    STEP_B_WHOLE = 1 << 17,  // b reads two channels of one row side by side, twice: one load each
    STEPS_GENERAL = STEP_CLAMP | STEP_SUBTRACT | STEP_WIDE | STEP_COMPARE | STEP_SCALED
};

// Where the konstant a stage selects for channel k lies: fractions among
// the constants, K0-K3 or one of their channels in the konstant rows.
u32 KonstValue(u32 sel, u32 k, bool alpha) {
    if (sel <= GX_TEV_KCSEL_1_8) return VALUE_ONE + sel;
    if (!alpha && sel >= GX_TEV_KCSEL_K0 && sel <= GX_TEV_KCSEL_K3) return 4 * (ROW_KONST + sel - GX_TEV_KCSEL_K0) + k;
    if (sel >= GX_TEV_KCSEL_K0_R && sel <= GX_TEV_KCSEL_K3_A)
        return 4 * (ROW_KONST + ((sel - GX_TEV_KCSEL_K0_R) & 3)) + ((sel - GX_TEV_KCSEL_K0_R) >> 2);
    return VALUE_ZERO;
}

// A channel's arithmetic as a plan.
GXRasterTevOp OpOf(u32 op, u32 bias, u32 scale, bool clamp) {
    GXRasterTevOp o;
    o.op = u8(op);
    o.compare = op >= GX_TEV_COMP_R8_GT;
    o.subtract = op == GX_TEV_SUB;
    o.bias = bias == GX_TB_ADDHALF ? 128 << 8 : bias == GX_TB_SUBHALF ? -(128 << 8) : 0;
    o.shift = u8(scale == GX_CS_SCALE_2 ? 7 : scale == GX_CS_SCALE_4 ? 6 : scale == GX_CS_DIVIDE_2 ? 9 : 8);
    o.lo = clamp ? 0 : REG_MIN, o.hi = clamp ? 255 : REG_MAX;
    return o;
}

// A common stage's form, as the plan numbers it from 0 (its kind less one):
// bit 4 b whole, bit 3 c fixed, bit 2 d zero, and in the low bits the input
// that reads the previous stage's results (4 for none).
constexpr u32 PREVIOUS_OF_FORM[4] = {0, 1, 3, 4};

// A stage's colour and alpha halves as the lanes take them.
void PlanLanes(GXRasterStagePlan* plan) {
    const GXRasterTevOp &c = plan->colourOp, &a = plan->alphaOp;
    if (c.compare || a.compare) plan->steps |= STEP_COMPARE;
    if (c.subtract || a.subtract) plan->steps |= STEP_SUBTRACT;
    if (c.shift > 8 || a.shift > 8) plan->steps |= STEP_WIDE;
    if (c.shift != 8 || a.shift != 8 || c.bias || a.bias) plan->steps |= STEP_SCALED;
    // The bias with the half that rounds.
    std::fill(plan->round[0], plan->round[0] + 4, c.bias + (1 << (c.shift - 1)));
    std::fill(plan->round[1], plan->round[1] + 4, a.bias + (1 << (a.shift - 1)));
    for (u32 h = 0; h < 2; ++h)
        for (u32 l = 0; l < 8; ++l) {
            const GXRasterTevOp& o = h == 1 && l >= 4 ? a : c;  // alpha is the second half of [1]
            plan->low[h][l] = s16(o.lo), plan->high[h][l] = s16(o.hi), plan->negate[h][l] = s16(o.subtract ? -1 : 0);
            if (o.shift > 8) continue;
            // A subtract rounds (-lerp + half) down as -((lerp + half - 1) >> shift).
            plan->round16[h][l] = u16((1 << (o.shift - 1)) - (o.subtract ? 1 : 0));
            plan->divide[h][l] = u16(1 << (16 - o.shift));
            plan->sign[h][l] = s16(o.subtract ? -1 : 1);
            plan->dScale[h][l] = s16(1 << (8 - o.shift));
            plan->biasScaled[h][l] = s16(o.bias / 256 * (1 << (8 - o.shift)));
        }
}

// Add or subtract: v = 256 d +- (a (256 - m) + b m), then bias, scale and a
// rounding back to whole units (halves up), clamped; for every channel of a
// quad's four pixels at once, red and green in one register, blue and alpha
// in the other. Registers stay within REG_MIN to REG_MAX, so every value fits
// 16 bits. The results come back as the two registers, for the caller to
// write; every input is read before anything is written.
//
// Narrow: a (256 - m) + b m is at most 255 x 256, so it fits 16 bits unsigned
// and two multiplies give it; 256 d and the bias are whole multiples of
// 2^shift's share of 256, so only the lerp and the rounding need dividing,
// which a multiply-high does exactly.
// General: a, b or c may need clamping, or a half subtracts, scales, has a
// bias or compares; the others take whole units from d + (lerp + 128) / 256.
// Previous: the input (0 to 3 for a to d) that reads the previous stage's
// results exactly, taken from its registers, or 4 for none: the stages are
// a chain, and a trip through memory lengthens it.
// DZero: d reads zero, so the result (lerp + 128) / 256 needs no clamp.
// FixedC: c's weights come from the plan.
// BWhole: b's channels lie in pairs side by side.
template <bool General, u32 Previous = 4, bool DZero = false, bool FixedC = false, bool BWhole = false>
[[gnu::always_inline]] inline void Combined(const GXRasterStagePlan& p, const s16* values, __m128i* outRG,
                                            __m128i* outBA) {
    auto constant = [](const void* x) { return _mm_load_si128(static_cast<const __m128i*>(x)); };
    auto gather = [values, &p, outRG, outBA, constant](u32 input, u32 k) {
        if (input == Previous) return k ? *outBA : *outRG;
        if (BWhole && input == 1) return constant(values + 4 * size_t(p.in[1][k]));
        return Pair(values + 4 * size_t(p.in[input][k]), values + 4 * size_t(p.in[input][k + 1]));
    };
    __m128i a0 = gather(0, 0), a1 = gather(0, 2), b0 = gather(1, 0), b1 = gather(1, 2);
    __m128i c0 = FixedC ? _mm_setzero_si128() : gather(2, 0), c1 = FixedC ? c0 : gather(2, 2);
    const __m128i d0 = DZero ? _mm_setzero_si128() : gather(3, 0), d1 = DZero ? d0 : gather(3, 2);
    const __m128i zero = _mm_setzero_si128();
    if (General && (p.steps & STEP_CLAMP)) {
        // a, b and c are clamped to 0-255.
        const __m128i byte = _mm_set1_epi16(255);
        auto clamp = [&](__m128i x) { return _mm_min_epi16(_mm_max_epi16(x, zero), byte); };
        a0 = clamp(a0), a1 = clamp(a1), b0 = clamp(b0), b1 = clamp(b1), c0 = clamp(c0), c1 = clamp(c1);
    }
    // 255 stands for 1: the weight m runs 0 to 256.
    const __m128i whole = _mm_set1_epi16(256);
    const __m128i m0 = FixedC ? constant(p.weight[0]) : _mm_add_epi16(c0, _mm_srli_epi16(c0, 7));
    const __m128i m1 = FixedC ? constant(p.weight[1]) : _mm_add_epi16(c1, _mm_srli_epi16(c1, 7));
    const __m128i rest0 = FixedC ? constant(p.rest[0]) : _mm_sub_epi16(whole, m0);
    const __m128i rest1 = FixedC ? constant(p.rest[1]) : _mm_sub_epi16(whole, m1);
    // The clamp in 16 bits (in 32-bit lanes the saturation on the way cannot cross lo or hi).
    auto clamped = [&](u32 h, __m128i v) { return _mm_min_epi16(_mm_max_epi16(v, constant(p.low[h])), constant(p.high[h])); };
    if (!General || !(p.steps & STEP_WIDE)) {
        auto narrow = [&](u32 h, __m128i a, __m128i b, __m128i m, __m128i rest, __m128i d) {
            // The rounding joins b m first: a quad's stages are a chain, and
            // a is the input that most often reads the previous result.
            const __m128i round = _mm_add_epi16(_mm_mullo_epi16(b, m), constant(p.round16[h]));
            const __m128i lerp = _mm_add_epi16(_mm_mullo_epi16(a, rest), round);
            // Whole units without a scale or bias: d + (lerp + 128) / 256.
            if (DZero) return _mm_srli_epi16(lerp, 8);
            if (!General) return clamped(h, _mm_add_epi16(d, _mm_srli_epi16(lerp, 8)));
            __m128i t = _mm_mulhi_epu16(lerp, constant(p.divide[h]));
            if (General && (p.steps & STEP_SUBTRACT)) t = _mm_mullo_epi16(t, constant(p.sign[h]));
            const __m128i base = _mm_add_epi16(_mm_mullo_epi16(d, constant(p.dScale[h])), constant(p.biasScaled[h]));
            return clamped(h, _mm_add_epi16(base, t));
        };
        *outRG = narrow(0, a0, b0, m0, rest0, d0);
        *outBA = narrow(1, a1, b1, m1, rest1, d1);
        return;
    }
    // Wide: one multiply-add gives a (256 - m) + b m for a channel's four
    // pixels in 32 bits; a subtract negates a and b on the way in.
    const __m128i n0 = constant(p.negate[0]), n1 = constant(p.negate[1]);
    a0 = _mm_sub_epi16(_mm_xor_si128(a0, n0), n0), b0 = _mm_sub_epi16(_mm_xor_si128(b0, n0), n0);
    a1 = _mm_sub_epi16(_mm_xor_si128(a1, n1), n1), b1 = _mm_sub_epi16(_mm_xor_si128(b1, n1), n1);
    const __m128i roundC = constant(p.round[0]), roundA = constant(p.round[1]);
    const __m128i shiftC = _mm_cvtsi32_si128(p.colourOp.shift), shiftA = _mm_cvtsi32_si128(p.alphaOp.shift);
    // One channel's four pixels: d widened to 256 d (its lanes put in the
    // high halves and shifted down), plus the weighted pair, rounded.
    auto channel = [&](__m128i ab, __m128i weights, __m128i dHigh, __m128i round, __m128i shift) {
        const __m128i lerp = _mm_madd_epi16(ab, weights);  // in 1/256
        return _mm_sra_epi32(_mm_add_epi32(_mm_add_epi32(_mm_srai_epi32(dHigh, 8), lerp), round), shift);
    };
    const __m128i red = channel(_mm_unpacklo_epi16(a0, b0), _mm_unpacklo_epi16(rest0, m0), _mm_unpacklo_epi16(zero, d0),
                                roundC, shiftC);
    const __m128i green = channel(_mm_unpackhi_epi16(a0, b0), _mm_unpackhi_epi16(rest0, m0),
                                  _mm_unpackhi_epi16(zero, d0), roundC, shiftC);
    const __m128i blue = channel(_mm_unpacklo_epi16(a1, b1), _mm_unpacklo_epi16(rest1, m1), _mm_unpacklo_epi16(zero, d1),
                                 roundC, shiftC);
    const __m128i alpha = channel(_mm_unpackhi_epi16(a1, b1), _mm_unpackhi_epi16(rest1, m1),
                                  _mm_unpackhi_epi16(zero, d1), roundA, shiftA);
    *outRG = clamped(0, _mm_packs_epi32(red, green));
    *outBA = clamped(1, _mm_packs_epi32(blue, alpha));
}

// The halves of a stage that compare, pixel by pixel, in place of what
// Combined gave them.
void CompareStage(const GXRasterStagePlan& plan, const s16* values, __m128i* rg, __m128i* ba) {
    const GXRasterTevOp &cop = plan.colourOp, &aop = plan.alphaOp;
    alignas(16) s16 result[4][4];
    _mm_store_si128(reinterpret_cast<__m128i*>(result[0]), *rg);
    _mm_store_si128(reinterpret_cast<__m128i*>(result[2]), *ba);
    for (u32 p = 0; p < 4; ++p) {
        s32 a[4], b[4], c[4], dd[4];
        for (u32 k = 0; k < 4; ++k) {
            a[k] = values[4 * plan.in[0][k] + p], b[k] = values[4 * plan.in[1][k] + p];
            c[k] = values[4 * plan.in[2][k] + p], dd[k] = values[4 * plan.in[3][k] + p];
        }
        for (u32 k = 0; k < 3 && cop.compare; ++k)
            result[k][p] = s16(std::clamp(Compare(cop.op, a, b, c[k], dd[k], k), cop.lo, cop.hi));
        // Alpha compares read the colour inputs' packed values, or alpha alone.
        if (aop.compare) result[3][p] = s16(std::clamp(Compare(aop.op, a, b, c[3], dd[3], 3), aop.lo, aop.hi));
    }
    *rg = _mm_load_si128(reinterpret_cast<const __m128i*>(result[0]));
    *ba = _mm_load_si128(reinterpret_cast<const __m128i*>(result[2]));
}

// An indirect stage's offsets applied to a stage's coordinate (in texels),
// and the bump alpha it leaves.
GX_RASTER_PIXEL_PATH void Offset(const GXRasterDraw& d, const u8* ind, const GXColor indTexel[][4], const f32 prevS[4], const f32 prevT[4],
            f32 s[4], f32 t[4], u8 bumpAlpha[4]) {
    for (u32 p = 0; p < 4; ++p) {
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
}

// What a quad's stages share: their values, the indirect stages' texels,
// the previous stage's coordinate and the level of detail of the reads.
struct Quad {
    alignas(16) s16 v[ROWS * 4][4];
    GXColor indTexel[GX_RASTER_MAX_IND][4];
    f32 prevS[4] = {}, prevT[4] = {};  // in texels
    GXRasterLodMemo lodMemo;
};

// A stage's steps before its arithmetic: its coordinate, moved by an
// indirect offset, the texture read into its rows, and the bump alpha.
[[gnu::always_inline]] inline void Fetch(const GXRasterDraw& d, u32 i, const GXRasterQuadInputs& in, u32 mask, Quad* q) {
    const GXHostTevStage& st = d.stage[i];
    const GXRasterStagePlan& plan = d.plan[i];
    const u32 steps = plan.steps, map = st.map, coord = st.coord;
    alignas(16) f32 s[4] = {}, t[4] = {};
    if (steps & STEP_COORDS) {
        _mm_store_ps(s, _mm_mul_ps(_mm_loadu_ps(in.s[coord]), _mm_set1_ps(plan.size[0])));
        _mm_store_ps(t, _mm_mul_ps(_mm_loadu_ps(in.t[coord]), _mm_set1_ps(plan.size[1])));
    }
    u8 bumpAlpha[4] = {};
    if (steps & STEP_OFFSET) Offset(d, st.indirect, q->indTexel, q->prevS, q->prevT, s, t, bumpAlpha);
    if (steps & (STEP_READ_NOW | STEP_READ_OFFSET)) {
        alignas(16) f32 ns[4], nt[4];
        _mm_store_ps(ns, _mm_div_ps(_mm_load_ps(s), _mm_set1_ps(plan.size[0])));
        _mm_store_ps(nt, _mm_div_ps(_mm_load_ps(t), _mm_set1_ps(plan.size[1])));
        if (steps & STEP_READ_OFFSET) {
            GXColor own[4];
            const bool plainLod = st.indirect[7];
            GXRasterSampleQuad(*d.texture[map], d.map[map], ns, nt, own, plainLod ? in.s[coord] : nullptr,
                               plainLod ? in.t[coord] : nullptr, mask, &q->lodMemo);
            Row(own, &q->v[4 * ROW_TEX]);
        } else {
            // This map and the later ones that read alike here, in one go.
            const GXRasterTexture* tex[GX_MAX_TEXMAP] = {};
            const GXHostTexMap* maps[GX_MAX_TEXMAP] = {};
            GXColor texels[GX_MAX_TEXMAP][4];
            GXColor* outs[GX_MAX_TEXMAP] = {};
            const u32 n = plan.groupSize;
            for (u32 k = 0; k < n; ++k) {
                const u32 m = plan.group[k];
                tex[k] = d.texture[m], maps[k] = &d.map[m], outs[k] = texels[k];
            }
            GXRasterSampleQuadsAlike(tex, maps, n, ns, nt, outs, mask, &q->lodMemo);
            for (u32 k = 0; k < n; ++k) Row(texels[k], &q->v[4 * (plan.slot + k)]);
        }
    }
    if (steps & STEP_PREVIOUS) std::copy(s, s + 4, q->prevS), std::copy(t, t + 4, q->prevT);
    if (steps & STEP_BUMP) {
        GXColor bump[4] = {};
        for (u32 p = 0; p < 4; ++p) bump[p].a = plan.ras == 3 ? bumpAlpha[p] : u8(bumpAlpha[p] | bumpAlpha[p] >> 5);
        Row(bump, &q->v[4 * ROW_BUMP]);
    }
}

// Whether a draw's rows can be shaded eight pixels at a time, and how its
// stages read and work there (GXRasterSpan), as Combined does.
void PlanSpan(GXRasterDraw* draw) {
    GXRasterDraw& d = *draw;
    GXRasterSpan& span = d.span;
    span = GXRasterSpan();
    if (d.numStages > GX_RASTER_SPAN_STAGES || d.numInd != 0) return;
    // Bilinear in one level, or between levels (bit 1 of the result) too.
    auto readable = [&](u32 m) -> u32 {
        const GXRasterTexture* tex = d.texture[m];
        const GXHostTexMap& map = d.map[m];
        if (!tex || tex->unreadable || map.magFilter != GX_LINEAR || map.maxAniso != GX_ANISO_1) return 0;
        const bool mip = map.minFilter == GX_LIN_MIP_NEAR || map.minFilter == GX_LIN_MIP_LIN;
        if (map.minFilter != GX_LINEAR && !mip) return 0;
        auto quick = [](u32 wrap, u32 n) { return wrap == GX_CLAMP || (wrap == GX_REPEAT && (n & (n - 1)) == 0); };
        for (u32 l = 0; l < (mip ? tex->levels : 1); ++l)
            if (!quick(map.wrapS, tex->levelWidth[l]) || !quick(map.wrapT, tex->levelHeight[l])) return 0;
        return mip ? 3 : 1;
    };
    for (u32 v = 0; v < 44; ++v) span.value[v] = d.tevStart.lanes[v / 4][v % 4][0];
    // The registers' values while they are the same for every pixel (bit
    // per value): at the start, all of them.
    s32 known[16];
    std::copy(span.value, span.value + 16, known);
    u32 fixed = 0xFFFF, regsWritten = 0;
    // The register values known to lie within 0-255 (bit per value).
    u32 bytes = 0;
    for (u32 v = 0; v < 16; ++v)
        if (span.value[v] >= 0 && span.value[v] <= 255) bytes |= 1u << v;
    for (u32 i = 0; i < d.numStages; ++i) {
        const GXRasterStagePlan& plan = d.plan[i];
        GXRasterSpanStage& out = span.stage[i];
        if (plan.indirect || (plan.steps & (STEP_COMPARE | STEP_OFFSET | STEP_READ_OFFSET | STEP_BUMP))) return;
        if (plan.steps & STEP_READ_NOW) {
            if (plan.slot + plan.groupSize > ROW_SLOTS + GX_RASTER_SPAN_SLOTS) return;
            for (u32 k = 0; k < plan.groupSize; ++k) {
                const u32 how = readable(plan.group[k]);
                if (!how) return;
                out.map[k] = plan.group[k];
                out.mip = how == 3;
            }
            span.mip = span.mip || out.mip;
            out.reads = plan.groupSize, out.slot = u8(plan.slot - ROW_SLOTS), out.coord = d.stage[i].coord;
            out.size[0] = plan.size[0], out.size[1] = plan.size[1];
            out.coordsOf = u8(i);
            for (u32 j = 0; j < i; ++j) {
                const GXRasterSpanStage& earlier = span.stage[j];
                if (earlier.reads && earlier.coord == out.coord && earlier.size[0] == out.size[0] && earlier.size[1] == out.size[1]) {
                    out.coordsOf = u8(j);
                    break;
                }
            }
        }
        for (u32 k = 0; k < 4; ++k)
            for (u32 c = 0; c < 4; ++c) {
                const u32 value = plan.in[k][c], row = value / 4;
                if (row < GX_RASTER_TEV_START_ROWS) {
                    out.in[k][c] = u8(value);
                } else if (row >= ROW_SLOTS && row < ROW_SLOTS + GX_RASTER_SPAN_SLOTS) {
                    out.in[k][c] = u8(64 + value - 4 * ROW_SLOTS);
                } else if (row == ROW_RAS || row == ROW_RAS + 1) {
                    out.in[k][c] = u8(48 + value - 4 * ROW_RAS);
                    span.channels |= u8(1u << (row - ROW_RAS));
                } else {
                    return;  // the bump alpha
                }
            }
        for (u32 k = 0; k < 4; ++k)
            for (u32 c = 0; c < 4; ++c)
                if (out.in[k][c] < 16 && !(regsWritten >> out.in[k][c] & 1)) span.regsRead |= u16(1u << out.in[k][c]);
        regsWritten |= 7u << plan.colourOut | 1u << plan.alphaOut;
        out.colourOut = plan.colourOut, out.alphaOut = plan.alphaOut;
        const GXRasterTevOp* ops[2] = {&plan.colourOp, &plan.alphaOp};
        for (u32 h = 0; h < 2; ++h) {
            const GXRasterTevOp& o = *ops[h];
            GXRasterSpanStage::Half& half = out.half[h];
            half.shift = o.shift, half.subtract = o.subtract, half.wide = o.shift > 8;
            half.round16 = (1 << (o.shift - 1)) - (o.subtract ? 1 : 0);
            half.biasScaled = half.wide ? 0 : o.bias / 256 * (1 << (8 - o.shift));
            half.round = o.bias + (1 << (o.shift - 1));
            half.lo = o.lo, half.hi = o.hi;
        }
        u32 written = 0;
        s32 results[4] = {};
        u8 forms[4] = {};
        for (u32 c = 0; c < 4; ++c) {
            s32 in[4];
            bool all = true;
            for (u32 k = 0; k < 4; ++k) {
                const u32 v = out.in[k][c];
                all = all && (v < 16 ? (fixed >> v & 1) != 0 : v < 44);
                in[k] = v < 16 ? known[v] : v < 44 ? span.value[v] : 0;
            }
            const u8* op = c < 3 ? d.stage[i].colorOp : d.stage[i].alphaOp;
            const GXRasterSpanStage::Half& half = out.half[c / 3];
            auto zero = [&](u32 k) { return out.in[k][c] >= 16 && out.in[k][c] < 44 && span.value[out.in[k][c]] == 0; };
            auto byte = [&](u32 k) {
                const u32 v = out.in[k][c];
                return v >= 16 || (bytes >> v & 1) != 0;
            };
            const bool common = !half.wide && half.shift == 8 && !half.subtract && !half.biasScaled;
            if (all) {
                forms[c] = 1;
                out.fixed[c] = results[c] = GXRasterTevChannel(in[0], in[1], in[2], in[3], op[0], op[1], op[2], op[3] != 0);
            } else if (zero(0) && zero(1) && zero(2) && common) {
                forms[c] = 2;
            } else if (byte(0) && byte(1) && byte(2) && common) {
                forms[c] = 3;
            }
            if (!all) written |= 1u << c;
        }
        // A half takes one form for its channels: theirs where they share it,
        // else the general one, which gives each the same result.
        out.half[0].form = forms[0] == forms[1] && forms[1] == forms[2] ? forms[0] : 0;
        out.half[1].form = forms[3];
        // Every input is read before the stage writes.
        const u32 target[4] = {out.colourOut, out.colourOut + 1u, out.colourOut + 2u, out.alphaOut};
        for (u32 c = 0; c < 4; ++c) {
            if (written >> c & 1) fixed &= ~(1u << target[c]);
            else fixed |= 1u << target[c], known[target[c]] = results[c];
            const GXRasterSpanStage::Half& half = out.half[c / 3];
            if (half.lo >= 0 && half.hi <= 255) bytes |= 1u << target[c];
            else bytes &= ~(1u << target[c]);
        }
    }
    span.stages = d.numStages;
    span.test = d.zCompare && d.zFunc != GX_ALWAYS;
    span.write = d.zCompare && d.zUpdate;
    span.alphaTest = GXRasterAlphaTested(d);
    span.on = true;
}

}  // namespace

s32 GXRasterTevChannel(s32 a, s32 b, s32 c, s32 d, u32 op, u32 bias, u32 scale, bool clamp) {
    GXRasterStagePlan plan;
    plan.colourOp = plan.alphaOp = OpOf(op, bias, scale, clamp);
    PlanLanes(&plan);
    plan.steps |= STEP_CLAMP;
    alignas(16) s16 values[4][4];
    const s32 in[4] = {a, b, c, d};
    for (u32 k = 0; k < 4; ++k) {
        std::fill(values[k], values[k] + 4, s16(in[k]));
        std::fill(plan.in[k], plan.in[k] + 4, u8(k));
    }
    __m128i rg, ba;
    Combined<true>(plan, &values[0][0], &rg, &ba);
    return s16(_mm_cvtsi128_si32(rg));
}

void GXRasterPlanStages(GXRasterDraw* draw) {
    GXRasterDraw& d = *draw;
    GXRasterTevStart& start = d.tevStart;
    start = GXRasterTevStart();
    start.rows = 0;
    for (u32 k = 0; k < 4; ++k)
        for (u32 r = 0; r < 4; ++r) {
            std::fill(start.lanes[r][k], start.lanes[r][k] + 4, d.reg[r][k]);
            std::fill(start.lanes[ROW_KONST + r][k], start.lanes[ROW_KONST + r][k] + 4, s16(d.konst[r][k]));
        }
    for (u32 i = 0; i < 12; ++i) std::fill(start.lanes[ROW_CONST + i / 4][i % 4], start.lanes[ROW_CONST + i / 4][i % 4] + 4, CONSTANTS[i]);
    // Plain reads at one coordinate of maps that read alike are made
    // together, at the first of them, each into its own row; later ones read
    // that row. The bit of map m in `sampled[c]`, its row in `slots[c][m]`.
    u8 sampled[GX_MAX_TEXCOORD] = {}, slots[GX_MAX_TEXCOORD][GX_MAX_TEXMAP] = {};
    u32 nextSlot = ROW_SLOTS;
    // Register values (bit 4 register + channel) the stages have written so
    // far, and those known to lie within 0-255.
    u32 written = 0, bytes = 0;
    for (u32 v = 0; v < 16; ++v)
        if (d.reg[v / 4][v % 4] >= 0 && d.reg[v / 4][v % 4] <= 255) bytes |= 1u << v;
    for (u32 i = 0; i < d.numStages; ++i) {
        const GXHostTevStage& st = d.stage[i];
        GXRasterStagePlan& plan = d.plan[i];
        plan = GXRasterStagePlan();
        const u8* ind = st.indirect;
        plan.indirect = ind[0] < d.numInd && (ind[3] != GX_ITM_OFF || ind[4] != GX_ITW_OFF || ind[5] != GX_ITW_OFF ||
                                              ind[6] || ind[8] != GX_ITBA_OFF);
        plan.textured = st.map < GX_MAX_TEXMAP && st.coord < GX_MAX_TEXCOORD && d.texture[st.map];
        plan.size[0] = plan.textured ? f32(std::max(d.map[st.map].width, u16(1))) : 1;
        plan.size[1] = plan.textured ? f32(std::max(d.map[st.map].height, u16(1))) : 1;
        if (plan.indirect) plan.steps |= STEP_OFFSET;
        // The coordinate is worked out for the next stage when it adds this one's.
        if (i > 0 && plan.indirect && ind[6]) d.plan[i - 1].steps |= STEP_PREVIOUS;
    }
    for (u32 i = 0; i < d.numStages; ++i) {
        const GXHostTevStage& st = d.stage[i];
        GXRasterStagePlan& plan = d.plan[i];
        const u32 map = st.map, coord = st.coord;
        // The texel: none, an offset read, a row read before, or a read now.
        u32 texRow = ROW_CONST;  // a stage without a texture reads zeros
        if (plan.textured && plan.indirect) {
            plan.steps |= STEP_READ_OFFSET;
            texRow = ROW_TEX;
        } else if (plan.textured && (sampled[coord] & (1u << map))) {
            texRow = slots[coord][map];
        } else if (plan.textured) {
            u32 alike = 0;
            for (u32 j = i + 1; j < d.numStages; ++j) {
                const GXRasterStagePlan& later = d.plan[j];
                const u32 other = d.stage[j].map;
                if (later.textured && !later.indirect && d.stage[j].coord == coord && other != map &&
                    later.size[0] == plan.size[0] && later.size[1] == plan.size[1] &&
                    GXRasterSamplesAlike(*d.texture[map], d.map[map], *d.texture[other], d.map[other]))
                    alike |= 1u << other;
            }
            plan.steps |= STEP_READ_NOW;
            const u32 more = alike & ~(sampled[coord] | 1u << map);
            plan.slot = u8(nextSlot);
            plan.group[plan.groupSize++] = u8(map);
            for (u32 m = 0; m < GX_MAX_TEXMAP; ++m)
                if (more & (1u << m)) plan.group[plan.groupSize++] = u8(m);
            for (u32 k = 0; k < plan.groupSize; ++k) slots[coord][plan.group[k]] = u8(nextSlot++);
            sampled[coord] |= u8(more | 1u << map);
            texRow = plan.slot;
        }
        // The rasterised colour: a channel, the bump alpha, or zeros.
        const u32 ch = GXRasterChannelOf(st.channel);
        plan.ras = u8(ch < 2 ? ch : st.channel == GX_ALPHA_BUMP ? 3 : st.channel == GX_ALPHA_BUMPN ? 4 : 2);
        const u32 rasRow = plan.ras < 2 ? ROW_RAS + plan.ras : plan.ras > 2 ? ROW_BUMP : ROW_CONST;
        // Each input of each channel as the index of the value it reads, the
        // swaps and konstant selections folded in; the colour channels of an
        // alpha input all read that alpha.
        const u8* texSwap = d.swap[st.texSwap & 3];
        const u8* rasSwap = d.swap[st.rasSwap & 3];
        auto swapped = [](u32 row, const u8* table, u32 k) {
            return row == ROW_CONST ? VALUE_ZERO : 4 * row + (table[k] & 3);
        };
        for (u32 k = 0; k < 4; ++k) {
            const u32 arg = st.colorIn[k];
            for (u32 c = 0; c < 3; ++c) {
                u32 v = VALUE_ZERO;
                if (arg <= GX_CC_A2) v = 4 * (arg / 2) + (arg & 1 ? 3 : c);
                else if (arg == GX_CC_TEXC || arg == GX_CC_TEXA) v = swapped(texRow, texSwap, arg == GX_CC_TEXA ? 3 : c);
                else if (arg == GX_CC_RASC || arg == GX_CC_RASA) v = swapped(rasRow, rasSwap, arg == GX_CC_RASA ? 3 : c);
                else if (arg == GX_CC_ONE) v = VALUE_ONE;
                else if (arg == GX_CC_HALF) v = VALUE_HALF;
                else if (arg == GX_CC_KONST) v = KonstValue(st.kColorSel, c, false);
                plan.in[k][c] = u8(v);
            }
            const u32 a = st.alphaIn[k];
            plan.in[k][3] = u8(a <= GX_CA_A2              ? 4 * a + 3
                               : a == GX_CA_TEXA          ? swapped(texRow, texSwap, 3)
                               : a == GX_CA_RASA          ? swapped(rasRow, rasSwap, 3)
                               : a == GX_CA_KONST         ? KonstValue(st.kAlphaSel, 3, true)
                                                          : VALUE_ZERO);
        }
        // The rows each input reads that a quad starts: the konstants and
        // constants, and the registers read before a stage writes them.
        u16 startRows[4] = {};
        for (u32 k = 0; k < 4; ++k)
            for (u32 c = 0; c < 4; ++c) {
                const u32 value = plan.in[k][c], row = value / 4;
                if ((row >= 4 && row < GX_RASTER_TEV_START_ROWS) || (row < 4 && !(written & (1u << value))))
                    startRows[k] |= u16(1u << row);
                // A quad lays out the rasterised channels read.
                if (row == ROW_RAS || row == ROW_RAS + 1) start.channels |= u8(1u << (row - ROW_RAS));
                if (row == ROW_BUMP) plan.steps |= STEP_BUMP;
                if (k < 3 && row < 4 && !(bytes & (1u << value))) plan.steps |= STEP_CLAMP;
            }
        plan.colourOp = OpOf(st.colorOp[0], st.colorOp[1], st.colorOp[2], st.colorOp[3]);
        plan.alphaOp = OpOf(st.alphaOp[0], st.alphaOp[1], st.alphaOp[2], st.alphaOp[3]);
        PlanLanes(&plan);
        plan.colourOut = u8(4 * (st.colorOp[4] & 3)), plan.alphaOut = u8(4 * (st.alphaOp[4] & 3) + 3);
        if (std::all_of(plan.in[3], plan.in[3] + 4, [](u8 v) { return v == VALUE_ZERO; })) plan.steps |= STEP_D_ZERO;
        if (i > 0) {
            const GXRasterStagePlan& previous = d.plan[i - 1];
            const u8 results[4] = {previous.colourOut, u8(previous.colourOut + 1), u8(previous.colourOut + 2),
                                   previous.alphaOut};
            const u16 steps[4] = {STEP_A_PREVIOUS, STEP_B_PREVIOUS, 0, STEP_D_PREVIOUS};
            for (u32 k = 0; k < 4; ++k)
                if (steps[k] && std::equal(plan.in[k], plan.in[k] + 4, results)) {
                    plan.steps |= steps[k];
                    break;
                }
        }
        // The common stages take c's weights from the plan when c reads
        // only what the draw fixes, and read neither that nor a zero d.
        const bool general = plan.steps & STEPS_GENERAL;
        auto fixed = [](u8 v) { return v / 4 >= ROW_KONST && v / 4 < GX_RASTER_TEV_START_ROWS; };
        if (!general && std::all_of(plan.in[2], plan.in[2] + 4, fixed)) {
            plan.steps |= STEP_C_FIXED;
            startRows[2] = 0;
            for (u32 h = 0; h < 2; ++h)
                for (u32 l = 0; l < 8; ++l) {
                    const u32 value = plan.in[2][2 * h + l / 4];
                    const s32 c = start.lanes[value / 4][value % 4][0];
                    plan.weight[h][l] = s16(c + (c >> 7)), plan.rest[h][l] = s16(256 - (c + (c >> 7)));
                }
        }
        if (!general && (plan.steps & STEP_D_ZERO)) startRows[3] = 0;
        start.rows |= u16(startRows[0] | startRows[1] | startRows[2] | startRows[3]);
        const u32 previousInput = plan.steps & STEP_A_PREVIOUS   ? 0
                                  : plan.steps & STEP_B_PREVIOUS ? 1
                                  : plan.steps & STEP_D_PREVIOUS && !(plan.steps & STEP_D_ZERO) ? 2
                                                                                                  : 3;
        // b in two loads: red and green, blue and alpha of one row each, in order.
        const u8* b = plan.in[1];
        if (b[1] == b[0] + 1 && b[3] == b[2] + 1 && b[0] % 2 == 0 && b[2] % 2 == 0) plan.steps |= STEP_B_WHOLE;
        const u32 form = (plan.steps & STEP_B_WHOLE ? 16 : 0) + (plan.steps & STEP_C_FIXED ? 8 : 0) +
                         (plan.steps & STEP_D_ZERO ? 4 : 0) + previousInput;
        plan.kind = general ? 0 : u8(1 + form);
        const u32 colourBits = 7u << plan.colourOut, alphaBit = 1u << plan.alphaOut;
        written |= colourBits | alphaBit;
        const GXRasterTevOp &cop = plan.colourOp, &aop = plan.alphaOp;
        bytes = cop.lo >= 0 && cop.hi <= 255 ? bytes | colourBits : bytes & ~colourBits;
        bytes = aop.lo >= 0 && aop.hi <= 255 ? bytes | alphaBit : bytes & ~alphaBit;
        // The coordinate is worked out for a read, and for the next stage
        // when it adds this one's.
        if (plan.steps & (STEP_OFFSET | STEP_READ_NOW | STEP_PREVIOUS) && coord < GX_MAX_TEXCOORD)
            plan.steps |= STEP_COORDS;
    }
    for (u32 i = 0; i < d.numStages; ++i) {
        GXRasterStagePlan& plan = d.plan[i];
        // The values (bit 4 register + channel) of its results that later
        // stages have not written over.
        u32 live = 7u << plan.colourOut | 1u << plan.alphaOut;
        bool read = i + 1 == d.numStages;
        for (u32 j = i + 1; j < d.numStages && live && !read; ++j) {
            const GXRasterStagePlan& later = d.plan[j];
            // The input the next stage takes from registers, if any.
            const u32 kept = j == i + 1 && later.kind ? PREVIOUS_OF_FORM[(later.kind - 1) % 4] : 4;
            for (u32 k = 0; k < 4; ++k)
                for (u32 c = 0; c < 4; ++c)
                    read = read || (k != kept && later.in[k][c] < 16 && (live & (1u << later.in[k][c])));
            live &= ~(7u << later.colourOut | 1u << later.alphaOut);
        }
        if (read) plan.steps |= STEP_STORE;
    }
    PlanSpan(&d);
}

GX_RASTER_PIXEL_PATH void GXRasterCombine(const GXRasterDraw& d, const GXRasterQuadInputs& in, u32 mask, GXColor out[4]) {
    Quad q;
    // The indirect stages' texels.
    for (u32 k = 0; k < d.numInd; ++k) {
        const u32 coord = d.indOrder[k][0] & 7, map = d.indOrder[k][1] & 7;
        const GXRasterTexture* tex = d.texture[map];
        if (!tex) {
            std::fill(q.indTexel[k], q.indTexel[k] + 4, GXColor{0, 0, 0, 0});
            continue;
        }
        f32 s[4], t[4];
        const f32 ss = 1.0f / f32(1u << std::min<u32>(d.indScale[k][0], 8)),
                  ts = 1.0f / f32(1u << std::min<u32>(d.indScale[k][1], 8));
        for (u32 p = 0; p < 4; ++p) s[p] = in.s[coord][p] * ss, t[p] = in.t[coord][p] * ts;
        GXRasterSampleQuad(*tex, d.map[map], s, t, q.indTexel[k]);
    }
    // The rows read before a stage writes them start from the draw.
    s16* const values = &q.v[0][0];
    auto load = [](const void* x) { return _mm_load_si128(static_cast<const __m128i*>(x)); };
    auto store = [](void* x, __m128i y) { _mm_store_si128(static_cast<__m128i*>(x), y); };
    const GXRasterTevStart& start = d.tevStart;
    for (u32 rows = start.rows; rows; rows &= rows - 1) {
        const u32 row = u32(std::countr_zero(rows));
        store(q.v[4 * row], load(start.lanes[row][0]));
        store(q.v[4 * row + 2], load(start.lanes[row][2]));
    }
    for (u32 c = 0; c < 2; ++c)
        if (start.channels & (1u << c)) Row(in.channel[c], &q.v[4 * (ROW_RAS + c)]);
    // The previous stage's results, red and green, blue and alpha.
    __m128i rg = _mm_setzero_si128(), ba = _mm_setzero_si128();
    const GXRasterStagePlan* const end = d.plan + d.numStages;
    for (const GXRasterStagePlan* plan = d.plan; plan != end; ++plan) {
        const GXRasterStagePlan& p = *plan;
        if (p.steps & STEPS_FETCH) Fetch(d, u32(plan - d.plan), in, mask, &q);
        // The general form, then the common ones.
        switch (p.kind) {
        case 0:
            Combined<true>(p, values, &rg, &ba);
            if (p.steps & STEP_COMPARE) CompareStage(p, values, &rg, &ba);
            break;
#define GX_RASTER_FORM(f)                                                                                  \
    case 1 + (f):                                                                                          \
        Combined<false, PREVIOUS_OF_FORM[(f) % 4], ((f) >> 2 & 1), ((f) >> 3 & 1), ((f) >> 4 & 1)>(p, values, &rg, &ba); \
        break;
            GX_RASTER_FORM(0) GX_RASTER_FORM(1) GX_RASTER_FORM(2) GX_RASTER_FORM(3) GX_RASTER_FORM(4) GX_RASTER_FORM(5)
            GX_RASTER_FORM(6) GX_RASTER_FORM(7) GX_RASTER_FORM(8) GX_RASTER_FORM(9) GX_RASTER_FORM(10) GX_RASTER_FORM(11)
            GX_RASTER_FORM(12) GX_RASTER_FORM(13) GX_RASTER_FORM(14) GX_RASTER_FORM(15) GX_RASTER_FORM(16)
            GX_RASTER_FORM(17) GX_RASTER_FORM(18) GX_RASTER_FORM(19) GX_RASTER_FORM(20) GX_RASTER_FORM(21)
            GX_RASTER_FORM(22) GX_RASTER_FORM(23) GX_RASTER_FORM(24) GX_RASTER_FORM(25) GX_RASTER_FORM(26)
            GX_RASTER_FORM(27) GX_RASTER_FORM(28) GX_RASTER_FORM(29) GX_RASTER_FORM(30) GX_RASTER_FORM(31)
#undef GX_RASTER_FORM
        default: __builtin_unreachable();  // the plan gives no other
        }
        // Red and green land together; blue and alpha may go to different registers.
        if (p.steps & STEP_STORE) {
            store(q.v[p.colourOut], rg);
            StorePair(ba, q.v[p.colourOut + 2], q.v[p.alphaOut]);
        }
    }
    // The pixel's colour is the last stage's output register, clamped to
    // bytes as channel rows, then transposed to colours.
    const GXRasterStagePlan& last = d.plan[d.numStages ? d.numStages - 1 : 0];
    const __m128i rows = _mm_packus_epi16(load(q.v[last.colourOut]), Pair(q.v[last.colourOut + 2], q.v[last.alphaOut]));
    const __m128i half = _mm_unpacklo_epi8(rows, _mm_srli_si128(rows, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(half, _mm_srli_si128(half, 8)));
}
