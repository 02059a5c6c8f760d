// The movie back end's picture work: BT.601 lookup tables for the three
// planes, the conversion of a 4:2:0 picture into a colour texture, and the
// quad's place on the frame buffer.
#pragma once

#include "core/CoreTypes.h"

// Two values per plane value: luminance (alpha, intensity); Cr (red part,
// green part); Cb (green part, blue part). Half the BT.601 coefficients,
// biased so that each fits a byte, every value cut toward zero.
struct MovieColourTables {
    u8 lum[256][2];
    u8 cr[256][2];
    u8 cb[256][2];
};
const MovieColourTables& GetMovieColourTables();

// The texture a picture is drawn from has the planes' stored shape: VP6
// planes carry the decoder's 48-pixel border on every side. Both sides are
// rounded up to whole 4 x 4 tiles.
int MovieTextureWidth(int pictureWidth, bool isVP6);
int MovieTextureHeight(int pictureHeight, bool isVP6);
inline unsigned int MovieTextureBytes(int width, int height, bool isVP6)
{
    return static_cast<unsigned int>(MovieTextureWidth(width, isVP6) * MovieTextureHeight(height, isVP6) * 4);
}

// Converts the visible part of the picture's planes (luminance, then Cb,
// then Cr, each in the stored shape) into an RGBA8 texture of the stored
// shape, in the graphics processor's tiled layout. Of the border only the
// texels next to the picture are written, repeating its edge.
void ConvertMoviePicture(const u8* planes, int width, int height, bool isVP6, u8* texture);

// Where the picture's quad goes on a frame buffer, and the part of the
// texture it shows: the border of a VP6 picture is left out.
struct MovieQuad {
    float x, y, width, height;
    float u0, u1, v0, v1;
};
MovieQuad PlaceMovieQuad(int frameWidth, int frameHeight, int pictureWidth, int pictureHeight, bool wideScreen,
                         bool isVP6);
