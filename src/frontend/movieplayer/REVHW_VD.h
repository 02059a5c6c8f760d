// The movie back end: the player's current picture turned into a colour
// texture and drawn as one quad by the movie layer.
#pragma once

#include "host/gx/GX.h"

namespace PlenkShape { struct Shape; }
struct TextureInfo;

class REVHW_VD {
public:
    REVHW_VD(PlenkShape::Shape* picture, bool isVP6);
    ~REVHW_VD();
    REVHW_VD(const REVHW_VD&) = delete;
    REVHW_VD& operator=(const REVHW_VD&) = delete;

    // Takes a new picture; the graphics processor has finished with the old
    // one. A picture without planes (a dropped or undecodable frame) leaves
    // the last one showing.
    void SetCurrentFrame(PlenkShape::Shape* picture);
    // Draws the picture, when there is one: centred, over a 360-line band on a
    // 4:3 display, at its own height on 16:9.
    void Draw();

    u8* m_pYUVSwizzler;  // the picture in colour, in the texture's tiled layout
    GXTexObj mTexObj;
    PlenkShape::Shape* mCurrentFrame;
    bool mIsVP6;
    bool mHasPicture;  // a picture has been converted
    int mWidth, mHeight;  // the visible picture
};

extern REVHW_VD* gREVVD;

// The movie layer's draw routine.
void REVDrawMovie();
// Makes and deletes the back end around a movie's pictures.
void PlatSetFirstMovieFrame(TextureInfo* texture, PlenkShape::Shape* picture, bool isVP6);
void PlatFinishMovie();
