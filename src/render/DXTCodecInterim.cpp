// Interim DXT1 helpers (see DXTCodecInterim.h).
#include "render/DXTCodecInterim.h"

#include <cstring>

namespace {

// One block covers 4 x 4 texels: two 16-bit end colours, low byte first, then sixteen 2-bit
// palette indices.
constexpr int kBlockBytes = 8;

// Drops the low bits of each channel: (200, 100, 50) becomes 25, 25, 6, packed as 0xCB26.
unsigned int To565(const unsigned char* p)
{
    return ((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3);
}

void From565(unsigned int c, unsigned char* out)
{
    const unsigned int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Copying the top bits into the empty low ones makes 31 expand to 255 and not 248. 0xCB26
    // comes back as (206, 101, 49).
    out[0] = static_cast<unsigned char>((r << 3) | (r >> 2));
    out[1] = static_cast<unsigned char>((g << 2) | (g >> 4));
    out[2] = static_cast<unsigned char>((b << 3) | (b >> 2));
    out[3] = 255;
}

// Squared distance over red, green and blue; it only ranks palette colours, so no root is needed,
// and alpha plays no part.
int Distance(const unsigned char* a, const unsigned char* b)
{
    int d = 0;
    for (int i = 0; i < 3; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
    return d;
}

}  // namespace

// Writes whole blocks only: a size of 20 fills 16 bytes and leaves the last 4 untouched.
void SetToWhiteDXT(void* dst, int size)
{
    unsigned char* out = static_cast<unsigned char*>(dst);
    for (int i = 0; i + kBlockBytes <= size; i += kBlockBytes) {
        // Both end colours white, every texel the first end colour.
        const unsigned char white[kBlockBytes] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
        std::memcpy(out + i, white, kBlockBytes);
    }
}

// Reads four bytes per texel, tightly packed, and ignores alpha. Partial blocks at the right and
// bottom edges still take a full 8 bytes, so dst needs 48 bytes for a 10 x 6 image (3 x 2 blocks).
void CompressDXT(void* dst, const void* src, int width, int height)
{
    const unsigned char* in = static_cast<const unsigned char*>(src);
    unsigned char* out = static_cast<unsigned char*>(dst);
    for (int by = 0; by < height; by += 4) {
        for (int bx = 0; bx < width; bx += 4, out += kBlockBytes) {
            // The end colours are the lowest and highest value of each channel on its own, so they
            // may be colours that no texel has.
            unsigned char lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 255};
            for (int y = by; y < by + 4 && y < height; ++y)
                for (int x = bx; x < bx + 4 && x < width; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const unsigned char v = in[4 * (y * width + x) + c];
                        if (v < lo[c]) lo[c] = v;
                        if (v > hi[c]) hi[c] = v;
                    }
            unsigned int c0 = To565(hi), c1 = To565(lo);
            // Decoders take c0 > c1 as the mode with four opaque colours, which the palette below
            // assumes.
            if (c0 < c1) {
                const unsigned int t = c0;
                c0 = c1;
                c1 = t;
            }
            unsigned char palette[4][4];
            From565(c0, palette[0]);
            From565(c1, palette[1]);
            for (int c = 0; c < 3; ++c) {
                palette[2][c] = static_cast<unsigned char>((2 * palette[0][c] + palette[1][c]) / 3);
                palette[3][c] = static_cast<unsigned char>((palette[0][c] + 2 * palette[1][c]) / 3);
            }
            unsigned int indices = 0;
            // Runs backwards so that texel 0 ends up in the lowest two bits, where UncompressDXT
            // looks for it. Texels beyond the image edge get index 0.
            for (int t = 15; t >= 0; --t) {
                const int x = bx + t % 4, y = by + t / 4;
                unsigned int best = 0;
                if (x < width && y < height) {
                    const unsigned char* p = in + 4 * (y * width + x);
                    // Equal end colours put a decoder in the three-colour mode, where index 3 is
                    // transparent, so only index 0 is used then.
                    for (unsigned int k = 1; k < (c0 == c1 ? 1u : 4u); ++k)
                        if (Distance(p, palette[k]) < Distance(p, palette[best])) best = k;
                }
                indices = (indices << 2) | best;
            }
            out[0] = static_cast<unsigned char>(c0);
            out[1] = static_cast<unsigned char>(c0 >> 8);
            out[2] = static_cast<unsigned char>(c1);
            out[3] = static_cast<unsigned char>(c1 >> 8);
            for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<unsigned char>(indices >> (8 * i));
        }
    }
}

// Writes four bytes per texel, tightly packed, with alpha last; dst needs width * height * 4
// bytes.
void UncompressDXT(void* dst, const void* src, int width, int height)
{
    const unsigned char* in = static_cast<const unsigned char*>(src);
    unsigned char* out = static_cast<unsigned char*>(dst);
    for (int by = 0; by < height; by += 4) {
        for (int bx = 0; bx < width; bx += 4, in += kBlockBytes) {
            const unsigned int c0 = in[0] | (in[1] << 8), c1 = in[2] | (in[3] << 8);
            unsigned char palette[4][4];
            From565(c0, palette[0]);
            From565(c1, palette[1]);
            for (int c = 0; c < 3; ++c) {
                // With c0 > c1 the two middle colours lie at one and two thirds. Otherwise index 2
                // is the halfway colour and index 3 is black with zero alpha.
                palette[2][c] = static_cast<unsigned char>(c0 > c1 ? (2 * palette[0][c] + palette[1][c]) / 3
                                                                   : (palette[0][c] + palette[1][c]) / 2);
                palette[3][c] = static_cast<unsigned char>(c0 > c1 ? (palette[0][c] + 2 * palette[1][c]) / 3 : 0);
            }
            palette[2][3] = 255;
            palette[3][3] = c0 > c1 ? 255 : 0;
            // The last byte is made unsigned before the shift, because a value of 128 or more
            // would run into the sign bit of an int.
            const unsigned int indices = in[4] | (in[5] << 8) | (in[6] << 16) | (static_cast<unsigned int>(in[7]) << 24);
            for (int t = 0; t < 16; ++t) {
                const int x = bx + t % 4, y = by + t / 4;
                // A block is read in full, but texels past the right or bottom edge are not
                // written.
                if (x < width && y < height) std::memcpy(out + 4 * (y * width + x), palette[(indices >> (2 * t)) & 3], 4);
            }
        }
    }
}
