// Decimation in time over interleaved complex pairs, and the split that
// turns one complex transform into a real one of twice the length.
#include "audio/core/Fft.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Transforms data in place, using a header and tables held in one block of memory. FFT_Alloc
// obtains the block and FFT_Place writes its header, but FFT_Init must fill the tables before a
// transform runs. Both directions share Transform, and the real versions treat 2M samples as M
// complex values, splitting the spectrum after the forward pass or merging it before the inverse
// one.
constexpr float kSqrtHalf = 0.70710677f;
constexpr double kPi = 3.14159265358979323846;

// A real transform runs as a complex one of half the length, so real order 9, 512 samples, becomes
// complex order 8.
uint32_t ComplexOrder(uint32_t order, bool complex) { return complex ? order : order - 1; }

// The header stores offsets from the start of the block, and the pointers are rebuilt here for
// each transform.
FFTInstance View(const DataDescriptor& d)
{
    const auto* h = static_cast<const FFTInstanceHeader*>(d.pData);
    const auto* base = static_cast<const uint8_t*>(d.pData);
    return {h->nOrder, h->tableLength, h->nLength, reinterpret_cast<const float*>(base + h->cosTableOffset),
            reinterpret_cast<const float*>(base + h->sinTableOffset),
            reinterpret_cast<const int32_t*>(base + h->bitRevTableOffset)};
}

// cos and sin of pi k / half for k < half, from the tables of
// pi j / M for j <= M / 2.
inline void Twiddle(const FFTInstance& f, uint32_t k, uint32_t half, float* c, float* s)
{
    // With M = 16, half = 8 and k = 5, j is 10, past the table's end at 8. It mirrors to 6, and
    // cos(5 pi / 8) comes back as -cos(3 pi / 8).
    uint32_t j = k * (f.nLength / half);  // angle pi j / M, j < M
    if (j <= f.nLength / 2) {
        *c = f.cosTable[j];
        *s = f.sinTable[j];
    } else {
        j = f.nLength - j;  // cos(pi - a) = -cos a, sin(pi - a) = sin a
        *c = -f.cosTable[j];
        *s = f.sinTable[j];
    }
}

// sign -1: forward, +1: inverse (conjugate twiddles).
void Transform(const FFTInstance& f, float* x, float sign)
{
    const uint32_t m = f.nLength;
    for (uint32_t i = 0; i < m; ++i) {
        const uint32_t j = uint32_t(f.bitRevTable[i]);
        // Swapping only when j > i exchanges each pair once; a second swap would undo the first.
        if (j > i) {
            std::swap(x[2 * i], x[2 * j]);
            std::swap(x[2 * i + 1], x[2 * j + 1]);
        }
    }
    // First stage: butterflies of two.
    if (m >= 2)
        for (uint32_t i = 0; i < m; i += 2) {
            float* a = x + 2 * i;
            // The twiddle is 1 here, so the butterfly needs no multiplication.
            const float r = a[2], im = a[3];
            a[2] = a[0] - r, a[3] = a[1] - im;
            a[0] += r, a[1] += im;
        }
    // Second stage: twiddles 1 and -/+i.
    if (m >= 4)
        for (uint32_t i = 0; i < m; i += 4) {
            float* a = x + 2 * i;
            float r = a[4], im = a[5];
            a[4] = a[0] - r, a[5] = a[1] - im;
            a[0] += r, a[1] += im;
            // (r + i im) * (0 + sign i) = -sign im + i sign r
            r = -sign * a[7], im = sign * a[6];
            a[6] = a[2] - r, a[7] = a[3] - im;
            a[2] += r, a[3] += im;
        }
    // Third stage: the eighth-turn twiddles.
    if (m >= 8)
        for (uint32_t i = 0; i < m; i += 8) {
            float* a = x + 2 * i;
            for (uint32_t k = 0; k < 4; ++k) {
                float c, s;
                switch (k) {
                case 0: c = 1.0f, s = 0.0f; break;
                case 1: c = kSqrtHalf, s = kSqrtHalf * sign; break;
                case 2: c = 0.0f, s = sign; break;
                default: c = -kSqrtHalf, s = kSqrtHalf * sign; break;
                }
                float* p = a + 2 * k;
                float* q = p + 8;
                const float r = q[0] * c - q[1] * s, im = q[0] * s + q[1] * c;
                q[0] = p[0] - r, q[1] = p[1] - im;
                p[0] += r, p[1] += im;
            }
        }
    // Starts where the three fixed stages end, so lengths up to 8 never reach it. Each pass joins
    // neighbouring transforms of length half into one of twice that.
    for (uint32_t half = 8; half < m; half *= 2) {
        for (uint32_t k = 0; k < half; ++k) {
            float c, s;
            // k is the outer loop so that one twiddle serves all the groups at this stage.
            Twiddle(f, k, half, &c, &s);
            s *= sign;  // e^(sign i pi k / half)
            for (uint32_t i = k; i < m; i += 2 * half) {
                float* p = x + 2 * i;
                float* q = x + 2 * (i + half);
                const float r = q[0] * c - q[1] * s, im = q[0] * s + q[1] * c;
                q[0] = p[0] - r, q[1] = p[1] - im;
                p[0] += r, p[1] += im;
            }
        }
    }
}
}  // namespace

// Real order 9 has m = 256: 258 four-byte index entries take 1032 bytes and two tables of 129
// floats another 1032. With room for the header and rounding to 16 the result is 2096.
uint32_t FFT_InstanceSize(uint32_t order, bool complex)
{
    const uint32_t m = 1u << ComplexOrder(order, complex);
    const uint32_t table = m / 2 + 1;
    return ((m + 2) * 4 + 8 * table + 39) / 16 * 16;
}

// Writes only the header; memory must hold at least FFT_InstanceSize bytes for the same order and
// kind. The cosine table follows the header, then the sine table, then the index table.
void FFT_Place(void* memory, uint32_t order, bool complex, DataDescriptor* descriptor)
{
    const uint32_t n = ComplexOrder(order, complex);
    auto* h = static_cast<FFTInstanceHeader*>(memory);
    h->nOrder = n;
    h->nLength = 1u << n;
    h->tableLength = h->nLength / 2 + 1;
    h->cosTableOffset = sizeof(FFTInstanceHeader);
    h->sinTableOffset = h->cosTableOffset + 4 * h->tableLength;
    h->bitRevTableOffset = h->cosTableOffset + 8 * h->tableLength;
    *descriptor = {memory, FFT_InstanceSize(order, complex)};
}

// Overwrites the descriptor without freeing what it held, so free an old instance first. After a
// failure it is empty and can still go to FFT_Free.
int FFT_Alloc(uint32_t order, bool complex, DataDescriptor* descriptor)
{
    *descriptor = {nullptr, 0};
    System* system = System::spInstance;
    // Order 0 is refused because a real transform subtracts one from it, which would wrap around
    // as unsigned.
    if (!system || order < 1 || order > 20) return -1;
    void* memory = system->New2Alloc("FFT instance", FFT_InstanceSize(order, complex), 32, nullptr, 0);
    if (!memory) return -1;
    FFT_Place(memory, order, complex, descriptor);
    return 0;
}

// An empty descriptor is accepted, so a repeated call does nothing.
void FFT_Free(DataDescriptor* descriptor)
{
    if (descriptor->pData && System::spInstance) System::spInstance->New2Free(descriptor->pData, nullptr);
    *descriptor = {nullptr, 0};
}

void FFT_Init(const DataDescriptor& instance)
{
    auto* h = static_cast<FFTInstanceHeader*>(instance.pData);
    auto* base = static_cast<uint8_t*>(instance.pData);
    auto* cosT = reinterpret_cast<float*>(base + h->cosTableOffset);
    auto* sinT = reinterpret_cast<float*>(base + h->sinTableOffset);
    auto* rev = reinterpret_cast<int32_t*>(base + h->bitRevTableOffset);
    const uint32_t m = h->nLength;
    for (uint32_t j = 0; j < h->tableLength; ++j) {
        // Angles are computed in double and rounded once, so the error does not build up along the
        // table.
        cosT[j] = float(std::cos(kPi * j / m));
        sinT[j] = float(std::sin(kPi * j / m));
    }
    for (uint32_t j = 0; j < m; ++j) {
        uint32_t r = 0;
        // Mirrors the low nOrder bits: with order 3, 1 (001) becomes 4 (100) and 6 (110) becomes 3
        // (011).
        for (uint32_t b = 0; b < h->nOrder; ++b) r |= ((j >> b) & 1u) << (h->nOrder - 1 - b);
        rev[j] = int32_t(r);
    }
    rev[m] = int32_t(m);
    rev[m + 1] = int32_t(m + 1);
}

void FFT_ForwardComplex(const DataDescriptor& instance, float* data) { Transform(View(instance), data, -1.0f); }

void FFT_InverseComplex(const DataDescriptor& instance, float* data)
{
    const FFTInstance f = View(instance);
    Transform(f, data, 1.0f);
    // Transform does not scale, so dividing by the length here makes forward and inverse a round
    // trip.
    const float scale = 1.0f / float(f.nLength);
    for (uint32_t i = 0; i < 2 * f.nLength; ++i) data[i] *= scale;
}

// Takes 2M samples but writes M + 1 bins, so x needs room for 2M + 2 floats.
void FFT_ForwardReal(const DataDescriptor& instance, float* x)
{
    const FFTInstance f = View(instance);
    const uint32_t m = f.nLength;
    Transform(f, x, -1.0f);
    // X[k] = E[k] + W^k O[k], W = e^(-i pi / M); stored halved.
    const float z0r = x[0], z0i = x[1];
    // The first and last bins of a real signal are purely real. Both come from the first complex
    // value, which is why it is saved before being overwritten.
    x[0] = 0.5f * (z0r + z0i), x[1] = 0.0f;
    x[2 * m] = 0.5f * (z0r - z0i), x[2 * m + 1] = 0.0f;
    // Handles bins k and M - k together, since each needs both old values. At k = M / 2 they are
    // the same bin, and the two writes agree.
    for (uint32_t k = 1; k <= m / 2; ++k) {
        const uint32_t j = m - k;
        const float ar = x[2 * k], ai = x[2 * k + 1], br = x[2 * j], bi = x[2 * j + 1];
        const float er = 0.5f * (ar + br), ei = 0.5f * (ai - bi);  // (Z[k] + conj Z[M-k]) / 2
        const float or_ = 0.5f * (ai + bi), oi = -0.5f * (ar - br);  // -i (Z[k] - conj Z[M-k]) / 2
        const float c = f.cosTable[k], s = f.sinTable[k];  // W^k = c - i s
        const float tr = or_ * c + oi * s, ti = oi * c - or_ * s;
        x[2 * k] = 0.5f * (er + tr), x[2 * k + 1] = 0.5f * (ei + ti);
        // X[M-k] = conj(E[k]) - conj(W^k O[k])
        x[2 * j] = 0.5f * (er - tr), x[2 * j + 1] = 0.5f * (ti - ei);
    }
}

// Expects the halved bins FFT_ForwardReal stores, so its sums carry no factor of 0.5 and the round
// trip returns the input. Samples fill the first 2M floats; the last two are not part of the
// result.
void FFT_InverseReal(const DataDescriptor& instance, float* x)
{
    const FFTInstance f = View(instance);
    const uint32_t m = f.nLength;
    // Z[k] = E[k] + i O[k] with E = (Y[k] + conj Y[M-k]), O = (Y[k] - conj Y[M-k]) W^-k.
    const float y0 = x[0], ym = x[2 * m];
    // Undoes the packing of the end bins: half the sum plus half the difference restores the real
    // part, and subtracting them restores the imaginary part.
    x[0] = y0 + ym, x[1] = y0 - ym;
    for (uint32_t k = 1; k <= m / 2; ++k) {
        const uint32_t j = m - k;
        const float ar = x[2 * k], ai = x[2 * k + 1], br = x[2 * j], bi = x[2 * j + 1];
        const float er = ar + br, ei = ai - bi;
        const float dr = ar - br, di = ai + bi;
        const float c = f.cosTable[k], s = f.sinTable[k];  // W^-k = c + i s
        const float or_ = dr * c - di * s, oi = dr * s + di * c;
        // Z[k] = E + i O; Z[M-k] = conj(E) + i conj(O)
        x[2 * k] = er - oi, x[2 * k + 1] = ei + or_;
        x[2 * j] = er + oi, x[2 * j + 1] = or_ - ei;
    }
    FFT_InverseComplex(instance, x);
}

}}}  // namespace qv::audio::core
