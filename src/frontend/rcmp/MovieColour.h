// The movie back end's picture work: BT.601 lookup tables for the three
// planes, the conversion of a 4:2:0 picture to colour and the quad's place.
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

// Converts the picture's planes (luminance, then Cb, then Cr) to RGBA bytes,
// width x height of them. VP6 planes carry the decoder's 48-pixel border on
// every side, which is left out.
void ConvertMoviePicture(const u8* planes, int width, int height, bool isVP6, u8* rgba);

// Where the picture's quad goes on a frame buffer, and the part of the
// texture it shows.
struct MovieQuad {
    float x, y, width, height;
    float u0, u1;
};
MovieQuad PlaceMovieQuad(int frameWidth, int frameHeight, int pictureWidth, int pictureHeight, bool wideScreen,
                         bool isVP6);
