// The movie back end's colour conversion and placement: see MovieColour.h.
#include "frontend/movieplayer/MovieColour.h"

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
        t.cr[n][0] = Cut(0.701 * d + 128.0);
        t.cr[n][1] = Cut(-0.35705 * d + 85.3333);
        t.cb[n][0] = Cut(-0.17205 * d + 42.6667);
        t.cb[n][1] = Cut(0.886 * d + 128.0);
    }
    return t;
}

int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
int Border(bool isVP6) { return isVP6 ? RCMP::kVp6Border : 0; }
int WholeTiles(int texels) { return (texels + 3) & ~3; }

// Where a texel's alpha and red lie in an RGBA8 texture: a 4 x 4 tile holds
// alpha and red of its 16 texels, then green and blue, 32 bytes on.
int TexelAt(int tilesAcross, int x, int y)
{
    return ((y >> 2) * tilesAcross + (x >> 2)) * 64 + (((y & 3) << 2 | (x & 3)) << 1);
}

}  // namespace

const MovieColourTables& GetMovieColourTables()
{
    static const MovieColourTables sTables = Build();
    return sTables;
}

int MovieTextureWidth(int pictureWidth, bool isVP6) { return WholeTiles(pictureWidth + 2 * Border(isVP6)); }
int MovieTextureHeight(int pictureHeight, bool isVP6) { return WholeTiles(pictureHeight + 2 * Border(isVP6)); }

void ConvertMoviePicture(const u8* planes, int width, int height, bool isVP6, u8* texture)
{
    const MovieColourTables& t = GetMovieColourTables();
    const int border = Border(isVP6);
    const int yStride = width + 2 * border, yRows = height + 2 * border;
    const int cStride = yStride / 2, cRows = yRows / 2;
    const u8* cbPlane = planes + yStride * yRows;
    const u8* crPlane = cbPlane + cStride * cRows;
    const int tilesAcross = MovieTextureWidth(width, isVP6) / 4;
    // The stages add twice each part; the green bias is the neutral entries'
    // sum, so that Cb = Cr = 128 gives a grey.
    const int greenBias = t.cb[128][0] + t.cr[128][1];
    for (int y = border; y < border + height; ++y) {
        const u8* yr = planes + y * yStride;
        const u8* cbr = cbPlane + (y / 2) * cStride;
        const u8* crr = crPlane + (y / 2) * cStride;
        for (int x = border; x < border + width; ++x) {
            const u8* l = t.lum[yr[x]];
            const u8* r = t.cr[crr[x / 2]];
            const u8* b = t.cb[cbr[x / 2]];
            u8* out = texture + TexelAt(tilesAcross, x, y);
            out[0] = l[0];
            out[1] = static_cast<u8>(Clamp(l[1] + 2 * (r[0] - 128)));
            out[32] = static_cast<u8>(Clamp(l[1] + 2 * (b[0] + r[1] - greenBias)));
            out[33] = static_cast<u8>(Clamp(l[1] + 2 * (b[1] - 128)));
        }
    }
    if (border == 0) return;
    // The texels round the picture repeat its edge, so that a filtered quad
    // stretched over the band does not fade into the border at its sides.
    const auto copy = [&](int fromX, int fromY, int toX, int toY) {
        const u8* from = texture + TexelAt(tilesAcross, fromX, fromY);
        u8* to = texture + TexelAt(tilesAcross, toX, toY);
        to[0] = from[0], to[1] = from[1], to[32] = from[32], to[33] = from[33];
    };
    for (int y = border; y < border + height; ++y) {
        copy(border, y, border - 1, y);
        copy(border + width - 1, y, border + width, y);
    }
    for (int x = border - 1; x <= border + width; ++x) {
        copy(x, border, x, border - 1);
        copy(x, border + height - 1, x, border + height);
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
    const float border = static_cast<float>(Border(isVP6));
    const float across = static_cast<float>(MovieTextureWidth(pictureWidth, isVP6));
    const float down = static_cast<float>(MovieTextureHeight(pictureHeight, isVP6));
    q.u0 = border / across;
    q.u1 = (static_cast<float>(pictureWidth) + border) / across;
    q.v0 = border / down;
    q.v1 = (static_cast<float>(pictureHeight) + border) / down;
    return q;
}
