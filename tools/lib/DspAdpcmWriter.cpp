// The DSP-ADPCM encoder.
#include "lib/DspAdpcmWriter.h"

#include <cstring>
#include <limits>

namespace {
// Samples per frame; with the header byte, 14 codes of 4 bits fill the 8 bytes of kBytesPerFrame.
constexpr int kSamplesPerFrame = 14;
constexpr int kBytesPerFrame = 8;
// At scale 12 the codes already span -8 << 12 = -32768 to 7 << 12 = 28672, nearly the whole 16-bit
// range.
constexpr int kMaxScale = 12;

s16 Clamp(long long v) { return static_cast<s16>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// One sample as the mixer decodes it.
s16 Predict(int code, int pair, int scale, s16 h1, s16 h2)
{
    const s16* c = kDspAdpcmCoefficients[pair];
    // The code is multiplied by 2048 to match the 11 fraction bits of the coefficients, and 1024
    // rounds the sum before the shift. With pair 1 (2048, 0), h1 = 100, code 3 and scale 2: (12 *
    // 2048 + 1024 + 204800) >> 11 = 112.
    return Clamp(((static_cast<long long>(code) << scale) * 2048 + 1024 + c[0] * h1 + c[1] * h2) >> 11);
}

struct FrameChoice {
    long long error = std::numeric_limits<long long>::max();
    int pair = 0, scale = 0;
    int codes[kSamplesPerFrame] = {};
    s16 h1 = 0, h2 = 0;  // history after the frame
};

// Codes of one frame for a pair and scale, each the nearest the decoder reaches.
FrameChoice TryFrame(const s16* x, int n, int pair, int scale, s16 h1, s16 h2)
{
    FrameChoice f;
    f.error = 0;
    f.pair = pair, f.scale = scale;
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        // Places past the end of the input are coded as silence but add nothing to the error, so
        // padding can't sway the choice of pair and scale.
        const int target = i < n ? x[i] : 0;
        int best = 0;
        long long bestErr = std::numeric_limits<long long>::max();
        for (int code = -8; code <= 7; ++code) {
            const long long d = Predict(code, pair, scale, h1, h2) - target;
            if (d * d < bestErr) bestErr = d * d, best = code;
        }
        f.codes[i] = best;
        if (i < n) f.error += bestErr;
        // The history takes the decoded sample, not the input one; otherwise the encoder would
        // predict from values the decoder never has and the two would drift apart.
        const s16 s = Predict(best, pair, scale, h1, h2);
        h2 = h1, h1 = s;
    }
    f.h1 = h1, f.h2 = h2;
    return f;
}
}  // namespace

const s16 kDspAdpcmCoefficients[8][2] = {
    {0, 0}, {2048, 0}, {1024, 0}, {4096, -2048}, {3072, -1024}, {3584, -1536}, {3840, -1920}, {2560, -768},
};

DspAdpcmSample DspAdpcmEncode(const s16* pcm, size_t count, long loopStart)
{
    DspAdpcmSample out{};
    const size_t frames = (count + kSamplesPerFrame - 1) / kSamplesPerFrame;
    out.data.assign(frames * kBytesPerFrame, 0);
    std::memcpy(out.adpcm.a, kDspAdpcmCoefficients, sizeof(out.adpcm.a));
    s16 h1 = 0, h2 = 0;
    for (size_t k = 0; k < frames; ++k) {
        const size_t first = k * kSamplesPerFrame;
        const int n = static_cast<int>(count - first < size_t(kSamplesPerFrame) ? count - first : kSamplesPerFrame);
        FrameChoice best;
        for (int pair = 0; pair < 8; ++pair)
            for (int scale = 0; scale <= kMaxScale; ++scale) {
                FrameChoice f = TryFrame(pcm + first, n, pair, scale, h1, h2);
                // Strict comparison keeps the first of equal choices, so silence after zero
                // history gets pair 0 and scale 0.
                if (f.error < best.error) best = f;
            }
        u8* frame = &out.data[k * kBytesPerFrame];
        frame[0] = static_cast<u8>(best.pair << 4 | best.scale);
        // The mask keeps the two's complement nibble, -3 becoming 13. OR-ing works because the
        // data was filled with zeros.
        for (int i = 0; i < kSamplesPerFrame; ++i) frame[1 + i / 2] |= static_cast<u8>((best.codes[i] & 15) << (i % 2 ? 0 : 4));
        if (k == 0) out.adpcm.pred_scale = frame[0];
        // The loop state: the header of the loop's frame and the history
        // just before its sample.
        if (loopStart >= 0 && static_cast<size_t>(loopStart) / kSamplesPerFrame == k) {
            // Replays the frame from the history before it, so this must run before h1 and h2 move
            // on. A loop at sample 30 lies in frame 2 and replays 30 % 14 = 2 codes.
            s16 l1 = h1, l2 = h2;
            for (long i = 0; i < loopStart % kSamplesPerFrame; ++i) {
                const s16 s = Predict(best.codes[i], best.pair, best.scale, l1, l2);
                l2 = l1, l1 = s;
            }
            out.loop.loop_pred_scale = frame[0];
            out.loop.loop_yn1 = l1;
            out.loop.loop_yn2 = l2;
        }
        h1 = best.h1, h2 = best.h2;
    }
    out.loopNibble = loopStart >= 0 ? DspAdpcmNibble(static_cast<u32>(loopStart)) : 2;
    out.endNibble = DspAdpcmNibble(static_cast<u32>(count - 1));
    return out;
}

std::vector<s16> DspAdpcmDecode(const DspAdpcmSample& sample, size_t count)
{
    std::vector<s16> pcm(count);
    s16 h1 = 0, h2 = 0;
    for (size_t i = 0; i < count; ++i) {
        // The data must hold a frame for every 14 samples asked for, the last one begun included.
        const u8* frame = &sample.data[i / kSamplesPerFrame * kBytesPerFrame];
        const int j = static_cast<int>(i % kSamplesPerFrame);
        const int nibble = (frame[1 + j / 2] >> (j % 2 ? 0 : 4)) & 15;
        const s16 s = Predict(nibble >= 8 ? nibble - 16 : nibble, frame[0] >> 4 & 7, frame[0] & 15, h1, h2);
        h2 = h1, h1 = s;
        pcm[i] = s;
    }
    return pcm;
}
