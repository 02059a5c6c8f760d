// The movie back end: see REVHW_VD.h. Pictures are converted on the CPU,
// once each, into an RGBA8 texture of the planes' stored shape; the quad's
// texture coordinates leave the border out.
#include "frontend/movieplayer/REVHW_VD.h"

#include <cstring>
#include <new>

#include "frontend/movieplayer/MovieColour.h"
#include "frontend/plenk/PlenkShape.h"
#include "frontend/rcmp/RcmpSystem.h"
#include "frontend/rcmp/Vp6Kit.h"
#include "host/os/OSReport.h"
#include "render/RenderEngine.h"
#include "render/VideoOutput.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerStages.h"

// Keeps at most one back end, in gREVVD. PlatSetFirstMovieFrame replaces it, SetCurrentFrame
// converts each later picture into the same buffer, REVDrawMovie draws the latest one and
// PlatFinishMovie deletes it. The first picture fixes the size of the buffer and texture, so
// pictures of another size are not taken. Until one has been converted, mHasPicture keeps Draw
// from drawing.
REVHW_VD* gREVVD = nullptr;

namespace {

// The graphics processor reads textures of at most this many texels a side.
constexpr int kMaxTextureSide = 1024;
constexpr u16 kQuadVertexFormat = 0xA00;  // position, colour, one texture coordinate

const PlenkShape::TextureElement* TextureOf(const PlenkShape::Shape* picture)
{
    if (picture == nullptr) return nullptr;
    return static_cast<const PlenkShape::TextureElement*>(picture->GetTexture());
}

}  // namespace

// Each early return leaves m_pYUVSwizzler null, so the object exists but SetCurrentFrame converts
// nothing and Draw shows nothing.
REVHW_VD::REVHW_VD(PlenkShape::Shape* picture, bool isVP6)
    : m_pYUVSwizzler(nullptr), mTexObj(), mCurrentFrame(nullptr), mIsVP6(isVP6), mHasPicture(false), mWidth(0),
      mHeight(0)
{
    const PlenkShape::TextureElement* texture = TextureOf(picture);
    if (texture == nullptr || texture->mWidth <= 0 || texture->mHeight <= 0) return;
    // The limit is checked against the texture's sides, not against those of the visible picture.
    const int across = MovieTextureWidth(texture->mWidth, isVP6), down = MovieTextureHeight(texture->mHeight, isVP6);
    if (across > kMaxTextureSide || down > kMaxTextureSide) {
        OSReport("WARNING: a movie of %d x %d is too large to draw\n", texture->mWidth, texture->mHeight);
        return;
    }
    mWidth = texture->mWidth;
    mHeight = texture->mHeight;
    const unsigned int bytes = MovieTextureBytes(mWidth, mHeight, isVP6);
    // Texture data has to start on a 32-byte boundary, which is also the cache line size that the
    // flush in SetCurrentFrame works in.
    m_pYUVSwizzler = static_cast<u8*>(RCMP::Alloc("VD::tBigSwizzler", bytes, 32));
    if (m_pYUVSwizzler == nullptr) return;
    // The border stays black.
    std::memset(m_pYUVSwizzler, 0, bytes);
    GXInitTexObj(&mTexObj, m_pYUVSwizzler, static_cast<u16>(across), static_cast<u16>(down), GX_TF_RGBA8, GX_CLAMP,
                 GX_CLAMP, GX_FALSE);
    GXInitTexObjLOD(&mTexObj, GX_LINEAR, GX_LINEAR, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
    // The first picture is converted at once. If it has no planes, drawing begins with the first
    // later picture that does.
    SetCurrentFrame(picture);
}

REVHW_VD::~REVHW_VD() { RCMP::Free(m_pYUVSwizzler); }

void REVHW_VD::SetCurrentFrame(PlenkShape::Shape* picture)
{
    // Recorded before the checks, so mCurrentFrame can be a picture that was turned down while the
    // texture still holds an earlier one.
    mCurrentFrame = picture;
    const PlenkShape::TextureElement* texture = TextureOf(picture);
    if (m_pYUVSwizzler == nullptr || texture == nullptr || texture->GetData() == nullptr) return;
    const int border = mIsVP6 ? 2 * RCMP::kVp6Border : 0;
    // The planes take three bytes for every two stored pixels: 640 x 480 without a border needs
    // 307200 * 3 / 2 = 460800 bytes. The border counts on both sides, hence twice kVp6Border.
    const int stored = (mWidth + border) * (mHeight + border) * 3 / 2;
    // A picture must match the stream's size and hold all its planes.
    if (texture->mWidth != mWidth || texture->mHeight != mHeight || texture->mDataSize < stored) return;
    ConvertMoviePicture(static_cast<const u8*>(texture->GetData()), mWidth, mHeight, mIsVP6, m_pYUVSwizzler);
    // The processor's writes may still be in its data cache, so they are flushed to memory first;
    // then the texture cache is emptied so that no texels of the previous picture are reused.
    DCFlushRange(m_pYUVSwizzler, MovieTextureBytes(mWidth, mHeight, mIsVP6));
    GXInvalidateTexAll();
    mHasPicture = true;
}

void REVHW_VD::Draw()
{
    if (!mHasPicture) return;
    using Rendering::Engine;
    const MovieQuad q = PlaceMovieQuad(VideoOutput::efbSizeX(), VideoOutput::efbSizeY(), mWidth, mHeight,
                                       VideoOutput::widescreen(), mIsVP6);
    Engine::setViewport(Rendering::eViewport_FullScreen);
    Engine::setProjection(Rendering::eProjection_FullScreenNoTile);
    Rendering::IdentityPosition();
    // Depth is neither tested nor written and blending is off, so the quad overwrites what lies
    // under it and leaves the depth buffer as it was.
    GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetNumTexGens(1);
    // The identity matrix passes the quad's texture coordinates through unchanged.
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    Rendering::TextureStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0);
    GXLoadTexObj(&mTexObj, GX_TEXMAP0);
    VtxAttrMan::instance()->setCurrent(kQuadVertexFormat);
    const float x0 = q.x, y0 = q.y, x1 = q.x + q.width, y1 = q.y + q.height;
    // The corners go round the rectangle; in another order the quad would cross itself.
    const float corners[4][4] = {{x0, y0, q.u0, q.v0}, {x0, y1, q.u0, q.v1}, {x1, y1, q.u1, q.v1}, {x1, y0, q.u1, q.v0}};
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    // Each vertex has to send position, colour and texture coordinate in this order, as
    // kQuadVertexFormat lays down, and exactly the four vertices announced to GXBegin.
    for (const auto& c : corners) {
        GXPosition3f32(c[0], c[1], 0.0f);
        GXColor1u32(0xFFFFFFFFu);
        GXTexCoord2f32(c[2], c[3]);
    }
    GXEnd();
}

void REVDrawMovie()
{
    if (gREVVD != nullptr) gREVVD->Draw();
}

void PlatSetFirstMovieFrame(TextureInfo*, PlenkShape::Shape* picture, bool isVP6)
{
    // The old back end goes before the new one is allocated, so two picture buffers are never held
    // at once. If the allocation fails, gREVVD stays null and nothing is drawn.
    PlatFinishMovie();
    void* block = RCMP::Alloc("REVHW_VD from PlatSetFirstMovieFrame", sizeof(REVHW_VD), alignof(REVHW_VD));
    if (block != nullptr) gREVVD = new (block) REVHW_VD(picture, isVP6);
}

void PlatFinishMovie()
{
    RCMP::Delete(gREVVD);
    // REVDrawMovie tests this pointer, so clearing it stops the drawing.
    gREVVD = nullptr;
}
