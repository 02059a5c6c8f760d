/*
 * Turns a decoded 4:2:0 picture into RGBA bytes and works out where its quad sits on a frame
 * buffer. ConvertMoviePicture looks plane values up in tables that are built on first use and
 * shared from then on. PlaceMovieQuad needs no tables, but its texture range leaves out the same
 * VP6 border that the conversion skips.
 */
#include "frontend/rcmp/MovieColour.h"

#include "frontend/rcmp/Vp6Kit.h"

namespace {

u8 Cut(double v) { return static_cast<u8>(static_cast<int>(v)); }

MovieColourTables Build()
{
    MovieColourTables t = {};
    for (int n = 0; n < 256; ++n) {
        const double d = n - 128;
        t.lum[n][0] = 255;
        t.lum[n][1] = static_cast<u8>(n);
        // Over n = 0 to 255 this runs from 38 to 217, and the other chroma parts also stay within
        // a byte, so the cast in Cut does not wrap.
        t.cr[n][0] = Cut(0.701 * d + 128.0);
        t.cr[n][1] = Cut(-0.35705 * d + 85.3333);
        t.cb[n][0] = Cut(-0.17205 * d + 42.6667);
        t.cb[n][1] = Cut(0.886 * d + 128.0);
    }
    return t;
}

int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

const MovieColourTables& GetMovieColourTables()
{
    static const MovieColourTables sTables = Build();
    return sTables;
}

void ConvertMoviePicture(const u8* planes, int width, int height, bool isVP6, u8* rgba)
{
    const MovieColourTables& t = GetMovieColourTables();
    const int border = isVP6 ? RCMP::kVp6Border : 0;
    const int yStride = width + 2 * border, yRows = height + 2 * border;
    const int cStride = yStride / 2, cRows = yRows / 2;
    const u8* y = planes + border * yStride + border;
    // Chroma has half the border: a 640-wide VP6 picture has a luminance stride of 736, a chroma
    // stride of 368 and 24 border columns to skip.
    const u8* cb = planes + yStride * yRows + (border / 2) * cStride + border / 2;
    const u8* cr = planes + yStride * yRows + cStride * cRows + (border / 2) * cStride + border / 2;
    // The stages add twice each part; the green bias is the neutral entries' sum,
    // so that Cb = Cr = 128 gives a grey.
    const int greenBias = t.cb[128][0] + t.cr[128][1];
    for (int row = 0; row < height; ++row) {
        const u8* yr = y + row * yStride;
        const u8* cbr = cb + (row / 2) * cStride;
        const u8* crr = cr + (row / 2) * cStride;
        u8* out = rgba + row * width * 4;
        for (int col = 0; col < width; ++col) {
            const int l = t.lum[yr[col]][1];
            const u8* r = t.cr[crr[col / 2]];
            const u8* b = t.cb[cbr[col / 2]];
            // Luminance 100 with Cr 255 and Cb 128 gives red 100 + 2 * (217 - 128) = 278, clamped
            // to 255, and green 100 + 2 * (42 + 39 - 127) = 8; blue stays 100.
            out[0] = static_cast<u8>(Clamp(l + 2 * (r[0] - 128)));
            out[1] = static_cast<u8>(Clamp(l + 2 * (b[0] + r[1] - greenBias)));
            out[2] = static_cast<u8>(Clamp(l + 2 * (b[1] - 128)));
            out[3] = t.lum[yr[col]][0];
            out += 4;
        }
    }
}

MovieQuad PlaceMovieQuad(int frameWidth, int frameHeight, int pictureWidth, int pictureHeight, bool wideScreen,
                         bool isVP6)
{
    // A 4:3 display shows a 360-line band.
    const int height = wideScreen ? pictureHeight : 360;
    MovieQuad q = {};
    q.width = static_cast<float>(pictureWidth);
    q.height = static_cast<float>(height);
    q.x = static_cast<float>(frameWidth - pictureWidth) * 0.5f;
    q.y = static_cast<float>(frameHeight - height) * 0.5f;
    const float stored = static_cast<float>(pictureWidth + (isVP6 ? 2 * RCMP::kVp6Border : 0));
    const float border = isVP6 ? static_cast<float>(RCMP::kVp6Border) : 0.0f;
    // For a 640-wide VP6 picture, u runs from 48 / 736 = 0.065 to 688 / 736 = 0.935; without a
    // border it is 0 to 1.
    q.u0 = border / stored;
    q.u1 = (static_cast<float>(pictureWidth) + border) / stored;
    return q;
}
