// The packaged screens' image quads: plain, vertex-coloured and masked
// multi-layer images, each cached as one quad in its object.
#include <cmath>

#include "core/math/bAngle.h"
#include "frontend/FERenderObject.h"
#include "frontend/cFEngRender.h"
#include "frontend/feng/FEImage.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"

namespace {
// The smallest power of two at least n, never below 2; 0 for 0.
unsigned int next_power_of_2(unsigned int n)
{
    // UVScale relies on this 0 to spot an empty side before it divides.
    if (n == 0) return 0;
    // Starting at 2 means a side of 1 fills only half its surface. UVScale, the one caller, passes
    // values from an int, so the shift reaches at most 2^31 and the loop ends.
    unsigned int p = 2;
    while (p < n) p <<= 1;
    return p;
}

// The share of its power-of-two surface a texture side fills (0 for an empty side).
float UVScale(int side)
{
    const unsigned int n = side > 0 ? static_cast<unsigned int>(side) : 0;
    const unsigned int p = next_power_of_2(n);
    // A side of 640 sits in a 1024 surface and gives 0.625; a side of 512 gives 1.
    return p == 0 ? 0.0f : static_cast<float>(n) / static_cast<float>(p);
}

struct UVScales {
    float su, sv;
};
UVScales ScalesOf(const TextureInfo* texture)
{
    // With no texture both scales are 0, so the UVs multiplied by them collapse to 0.
    if (texture == nullptr) return {0.0f, 0.0f};
    return {UVScale(texture->Width), UVScale(texture->Height)};
}

// Fixed-point product with 256 as one; the added 128 rounds to nearest. 255 by 128 gives 128, and
// 255 by 255 gives 254.
long Tint(long a, long b) { return (a * b + 128) >> 8; }

// Turns the four corners about their half size plus the offset.
void rotate_uvs(bVector2* uv, float angle, float cx, float cy)
{
    // Corners 0 and 2 must be opposite ones, upper left and lower right, or the half sizes come
    // out wrong.
    const float hw = (uv[2].x - uv[0].x) / 2.0f;
    const float hh = (uv[2].y - uv[0].y) / 2.0f;
    // Package data may hold any angle: whole turns are dropped before the conversion.
    const float turn = 2.0f * 3.14159265358979f;
    // An infinite or NaN angle counts as no rotation, since converting it to an integer below
    // would be undefined.
    const float a = std::isfinite(angle) ? std::fmod(angle, turn) : 0.0f;
    // Radians become 65536ths of a turn. A negative angle wraps in the unsigned short: minus a
    // quarter turn is about -16384, which becomes about 49152, three quarters.
    const unsigned short units = static_cast<unsigned short>(static_cast<int>(a * 10430.378f));
    const float c = bCos(units), s = bSin(units);
    for (int i = 0; i < 4; ++i) {
        // Both offsets are taken before either coordinate is written, so the y line still works
        // from the unrotated x.
        const float x = uv[i].x - (hw + cx), y = uv[i].y - (hh + cy);
        uv[i].x = x * c + y * s + hw + cx;
        uv[i].y = y * c - x * s + hh + cy;
    }
}

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
}  // namespace

void cFEngRender::RenderImage(FEObject* object)
{
    FEImage* image = FEObjectAs<FEImage>(object, FE_Image);
    // The size is checked before pData is read as FEImageData; an object of another type or with
    // too little data draws nothing.
    if (image == nullptr || object->DataSize < sizeof(FEImageData)) return;
    const FEImageData* data = reinterpret_cast<const FEImageData*>(object->pData);
    TextureInfo* texture = image->BoundTexture();
    FEColor colour;
    FERenderObject* cached = BeginImageQuad(object, texture, colour);
    const UVScales s = ScalesOf(texture);
    const unsigned int word = FEngColorToEpolyColor(colour);
    const unsigned int colours[4] = {word, word, word, word};
    // The UVs in the data are fractions of the image, and the scales turn them into fractions of
    // the surface: at a width of 300, a right edge of 1 becomes 300/512, about 0.586.
    cached->AddPoly(-0.5f, -0.5f, 0.5f, 0.5f, 1.0f, data->UpperLeft.x * s.su, data->UpperLeft.y * s.sv,
                    data->LowerRight.x * s.su, data->LowerRight.y * s.sv, colours);
    cached->Render();
}

void cFEngRender::RenderCBVImage(FEObject* object)
{
    if (object->DataSize < sizeof(FEColoredImageData)) return;
    const FEColoredImageData* data = reinterpret_cast<const FEColoredImageData*>(object->pData);
    // The texture comes straight from the object's handle here, with no typed image object in
    // between.
    TextureInfo* texture = GetTextureInfo(static_cast<unsigned int>(object->Handle), 1, 0);
    FEColor colour;
    FERenderObject* cached = BeginImageQuad(object, texture, colour);
    const UVScales s = ScalesOf(texture);
    unsigned int colours[4];
    // Each corner is its own colour tinted by the object's colour, then by the context's. A
    // channel at 255 throughout goes 255, 254, 253. The colour handed to BeginImageQuad is not
    // used for the corners.
    for (int i = 0; i < 4; ++i) {
        const FEColor& v = data->VertexColors[i];
        FEColor c(Tint(v.r, data->Col.r), Tint(v.g, data->Col.g), Tint(v.b, data->Col.b),
                  Tint(v.a, data->Col.a));
        // Context 0 means none, so entry 0 of RContexts is not read here.
        if (object->RenderContext != 0) {
            const RenderContext& context = RContexts[object->RenderContext];
            c = FEColor(Tint(c.r, context.r), Tint(c.g, context.g), Tint(c.b, context.b),
                        Tint(c.a, context.a));
        }
        colours[i] = FEngColorToEpolyColor(c);
    }
    cached->AddPoly(-0.5f, -0.5f, 0.5f, 0.5f, 1.0f, data->UpperLeft.x * s.su, data->UpperLeft.y * s.sv,
                    data->LowerRight.x * s.su, data->LowerRight.y * s.sv, colours);
    cached->Render();
}

void cFEngRender::RenderMultiImage(FEObject* object)
{
    FEMultiImage* image = FEObjectAs<FEMultiImage>(object, FE_MultiImage);
    if (image == nullptr || object->DataSize < sizeof(FEMultiImageData)) return;
    const FEMultiImageData* data = reinterpret_cast<const FEMultiImageData*>(object->pData);
    TextureInfo* texture = image->BoundTexture();
    // A layered image without a mask layer is drawn through none: the
    // placeholder texture as its mask would hide it.
    const unsigned long maskHandle = image->GetTexture(0);
    TextureInfo* mask = maskHandle != 0 ? GetTextureInfo(static_cast<unsigned int>(maskHandle), 1, 0) : nullptr;
    FEColor colour;
    FERenderObject* cached = BeginImageQuad(object, texture, colour);
    const UVScales s = ScalesOf(texture);
    // Without a texture the sizes are 0, which the divisions below test for.
    const float w = texture != nullptr ? static_cast<float>(texture->Width) : 0.0f;
    const float h = texture != nullptr ? static_cast<float>(texture->Height) : 0.0f;
    // Layer 0's rectangle in texels of the base texture.
    const float l = data->TopLeftUV[0].x * s.su * w, t = data->TopLeftUV[0].y * s.sv * h;
    const float r = data->BottomRightUV[0].x * s.su * w, b = data->BottomRightUV[0].y * s.sv * h;
    // Clockwise from the upper left, the order rotate_uvs needs for its opposite corners.
    bVector2 uv[4] = {bVector2(l, t), bVector2(r, t), bVector2(r, b), bVector2(l, b)};
    // The turn is made in texels, not in fractions, so that a texture that isn't square keeps its
    // right angles. The angle is stored in degrees.
    rotate_uvs(uv, data->PivotRot.z * kRadiansPerDegree, data->PivotRot.x * w, data->PivotRot.y * h);
    float maskUVs[8];
    for (int i = 0; i < 4; ++i) {
        // Back from texels to fractions, stored as u, v pairs per corner.
        maskUVs[i * 2] = w != 0.0f ? uv[i].x / w : 0.0f;
        maskUVs[i * 2 + 1] = h != 0.0f ? uv[i].y / h : 0.0f;
    }
    const unsigned int word = FEngColorToEpolyColor(colour);
    const unsigned int colours[4] = {word, word, word, word};
    cached->AddPolyWithRotatedMask(-0.5f, -0.5f, 0.5f, 0.5f, 1.0f, data->UpperLeft.x * s.su, data->UpperLeft.y * s.sv,
                                   data->LowerRight.x * s.su, data->LowerRight.y * s.sv, maskUVs, colours, texture,
                                   mask);
    cached->Render();
}
