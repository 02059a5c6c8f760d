// Shapes of a movie screen: elements built from their file records, their
// bounds, and their drawing as front-end triangle strips on view 0.
#include "frontend/fyt/FytRendering.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string.h>

#include "core/ConsoleArith.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/fyt/FytGeoFormat.h"
#include "fyt/fytaux/BaseRenderParams.h"
#include "fyt/render/FytMath.h"
#include "render/TexturePack.h"
#include "render/TextureInfo.h"
#include "render/View.h"
#include "render/eMath.h"

using Qx::fytaux::runtime::BaseRenderParams;
using Qx::fytaux::runtime::BoundsRect;
using Qx::fytaux::runtime::RGBA;

namespace {

// Builds drawable shapes from geometry records and draws them as coloured or textured strips. A
// shape walks its table of element records and creates one object per supported render type; each
// of these copies its points, flattened to z = 0, and then measures its bounds. Drawing transforms
// the stored points with the current matrix into a separate vertex buffer, gives them one packed
// colour and hands the strip to the view. The stored points stay unchanged between draws, while
// the vertex buffer is overwritten each time. The copy must come before the bounds, which are
// taken from the copied points.
unsigned char FytColourByte(float component) { return static_cast<unsigned char>(FloatToInt32Sat(component) & 0xFF); }

TextureInfo* FytSolidGrey() { return GetTextureInfo(bStringHash("SOLIDGREY"), 1, 0); }

}  // namespace

// Splits the number into red, green, blue and alpha, each kept as 0 to 255 in x, y, z and w:
// 0x80FF4000 gives 255, 64, 0 and 128.
FytRendering::FytRendering(unsigned int argb)
    : mColor(static_cast<float>(argb >> 16 & 0xFFu), static_cast<float>(argb >> 8 & 0xFFu),
             static_cast<float>(argb & 0xFFu), static_cast<float>(argb >> 24))
{
}

void FytRendering::ConvertFytMatrix(bMatrix4& out, const FytMath::Mat44_t* in)
{
    // The memcpy below relies on this; a change in the size of either type stops the build.
    static_assert(sizeof(bMatrix4) == sizeof(FytMath::Mat44_t), "both are sixteen floats");
    if (in == nullptr)
        eIdentity(&out);
    else
        std::memcpy(&out, in->m, sizeof(out));
}

unsigned int FytRendering::TransformedColour(const BaseRenderParams& params) const
{
    // Components are expected within 0 to 255. Just the low byte is kept, so 300 would become 44
    // and not 255.
    RGBA colour(FytColourByte(mColor.x), FytColourByte(mColor.y), FytColourByte(mColor.z), FytColourByte(mColor.w));
    params.ApplyCurrentTransform(&colour);
    return colour.GetQvRGBA();
}

FytRenderingElement::FytRenderingElement(const tFytGeoFileRenderingElement& element)
    : FytRendering(0), mNumPrimitives(element.primList.numPrims)
{
    const float* c = element.element.color;
    // File colours are scaled so that 1.0 becomes 255, the range TransformedColour works in.
    mColor = bVector4(c[0] * 255.0f, c[1] * 255.0f, c[2] * 255.0f, c[3] * 255.0f);
}

FytRenderingElement::~FytRenderingElement()
{
    // A texture element points mVertices at an array inside itself, which must not be passed to
    // delete[].
    if (!mVerticesAreInSubObjects) delete[] mVertices;
    delete mBounds;
}

void FytRenderingElement::CopyVertices(const tFytGeoFileRenderingElement& element, int perPrim)
{
    // Four lines at two points each give 8 vertices, read from 16 floats. A negative primitive
    // count is treated as zero.
    mNumVertices = perPrim * (mNumPrimitives > 0 ? mNumPrimitives : 0);
    if (mNumVertices == 0) return;
    const char* tag = perPrim == 2 ? "FytLineElement Vertices" : "FytPolygonElement Vertices";
    mVertices = new (kMemCategory_FE_Fyt, tag, 0) bVector3[mNumVertices];
    if (mVertices == nullptr) {
        // Resetting the count makes the bounds and drawing loops skip the missing array.
        mNumVertices = 0;
        return;
    }
    const float* data = FytGeoAddress<const float>(element.primList.data);
    for (int i = 0; i < mNumVertices; ++i) mVertices[i] = bVector3(data[2 * i], data[2 * i + 1], 0.0f);
}

void FytRenderingElement::ComputeBounds()
{
    if (mBounds == nullptr) mBounds = new (kMemCategory_FE_Fyt, "BoundsRect", 0) BoundsRect;
    if (mBounds == nullptr) return;
    // Starts inside out so that the first vertex replaces all four sides. Without vertices it
    // stays that way, with left greater than right, which a reader can take as empty.
    mBounds->mfLeft = mBounds->mfTop = FLT_MAX;
    mBounds->mfRight = mBounds->mfBottom = -FLT_MAX;
    for (int i = 0; i < mNumVertices; ++i) {
        const bVector3& v = mVertices[i];
        if (v.x < mBounds->mfLeft) mBounds->mfLeft = v.x;
        if (v.y < mBounds->mfTop) mBounds->mfTop = v.y;
        if (v.x > mBounds->mfRight) mBounds->mfRight = v.x;
        if (v.y > mBounds->mfBottom) mBounds->mfBottom = v.y;
    }
}

// Writes position and colour and leaves u and v alone, so texture coordinates set at construction
// survive every draw. The buffer needs room for mNumVertices entries.
void FytRenderingElement::DrawStrip(const BaseRenderParams& params, ePolyVertex* out, TextureInfo* colour,
                                    TextureInfo* alpha) const
{
    if (mNumVertices == 0 || out == nullptr) return;
    const unsigned int packed = TransformedColour(params);
    bMatrix4 m;
    ConvertFytMatrix(m, static_cast<const FytMath::Mat44_t*>(params.GetMatrix()));
    for (int i = 0; i < mNumVertices; ++i) {
        // Works on a copy; transforming the stored vertex itself would add the matrix again on
        // every draw.
        bVector3 p = mVertices[i];
        eMulVector(&p, &m, &p);
        out[i].x = p.x;
        out[i].y = p.y;
        out[i].z = p.z;
        out[i].colour = packed;
    }
    View* view = View::Get(EVIEW_FLAILER);
    if (view != nullptr)
        view->FERenderTriStrip(out, mNumVertices, colour, alpha, params.meMaskOper, params.muMaskDepth);
}

FytLineElement::FytLineElement(const tFytGeoFileRenderingElement& element)
    : FytRenderingElement(element), mTextureInfo(FytSolidGrey())
{
    CopyVertices(element, 2);
    // Reads the vertices copied just above, so the order matters.
    ComputeBounds();
}

FytPolygonElement::FytPolygonElement(const tFytGeoFileRenderingElement& element)
    : FytRenderingElement(element), mTextureInfo(FytSolidGrey())
{
    CopyVertices(element, 3);
    if (mNumVertices > 0) {
        mPolyVertices = new (kMemCategory_FE_Fyt, "FytPolygonElement Vertices", 0) ePolyVertex[mNumVertices];
        // Clears u and v, which DrawStrip does not write. If the allocation failed, the null
        // buffer makes DrawStrip return early.
        if (mPolyVertices != nullptr) std::memset(mPolyVertices, 0, sizeof(ePolyVertex) * mNumVertices);
    }
    ComputeBounds();
}

FytPolygonElement::~FytPolygonElement() { delete[] mPolyVertices; }

void FytPolygonElement::Render(const BaseRenderParams& params)
{
    DrawStrip(params, mPolyVertices, mTextureInfo, nullptr);
}

// Finds its two textures by name and works out the texture coordinates once, here. Screen "main"
// with id 5 looks for "main_5_color" and "main_5_alpha", hashed in upper case.
FytTextureElement::FytTextureElement(const tFytGeoFileRenderingElement& element, const char* screenName)
    : FytRenderingElement(element)
{
    FytMath::Mat44_t matrix;
    FytMath::MatConvert(&matrix, &element.element.matrix);
    ConvertFytMatrix(mTextureMatrix, &matrix);
    mVerticesAreInSubObjects = true;
    std::memset(mPolyVertices, 0, sizeof(mPolyVertices));
    // A name of 99 characters, two underscores, up to 11 for the number and 5 for the ending make
    // 117, which fits the 128-byte buffers with the closing zero.
    bAssert(strlen(screenName) < 100);
    char color[128], alpha[128];
    const int id = static_cast<int>(element.element.id);
    std::snprintf(color, sizeof(color), "%s_%d_color", screenName, id);
    std::snprintf(alpha, sizeof(alpha), "%s_%d_alpha", screenName, id);
    // Has to run before the width and height are read below.
    SetTexture(bStringHashUpper(color), bStringHashUpper(alpha));
    bAssertMsg(mNumPrimitives == kFytTextureElementPrims,
               "\"Texture element should have only two primitive (triangles to form a quad).\"");
    mVertices = mVerticesObjects;
    // Any other primitive count leaves no vertices, so the fixed arrays are not overrun and
    // nothing is drawn.
    mNumVertices = mNumPrimitives == kFytTextureElementPrims ? kNumVertices : 0;
    const float* data = FytGeoAddress<const float>(element.primList.data);
    const float width = mColorTextureInfo != nullptr ? static_cast<float>(mColorTextureInfo->Width) : 0.0f;
    const float height = mColorTextureInfo != nullptr ? static_cast<float>(mColorTextureInfo->Height) : 0.0f;
    for (int i = 0; i < mNumVertices; ++i) {
        mVertices[i] = bVector3(data[2 * i], data[2 * i + 1], 0.0f);
        bVector3 t;
        // The matrix takes a shape point to texture pixels, and dividing by the size brings it to
        // the 0 to 1 scale: 64 on a texture 128 wide gives u = 0.5.
        eMulVector(&t, &mTextureMatrix, &mVertices[i]);
        // Without a texture to measure there is nothing to map onto.
        mPolyVertices[i].u = width > 0.0f ? t.x / width : 0.0f;
        mPolyVertices[i].v = height > 0.0f ? t.y / height : 0.0f;
    }
    ComputeBounds();
}

// A hash of 0 means no texture and skips the lookup. The coordinates are not worked out again, so
// they keep the scale of the colour texture present at construction.
void FytTextureElement::SetTexture(unsigned int colorHash, unsigned int alphaHash)
{
    mColorTextureInfo = colorHash != 0 ? GetTextureInfo(colorHash, 1, 0) : nullptr;
    mAlphaTextureInfo = alphaHash != 0 ? GetTextureInfo(alphaHash, 1, 0) : nullptr;
}

void FytTextureElement::Render(const BaseRenderParams& params)
{
    DrawStrip(params, mPolyVertices, mColorTextureInfo, mAlphaTextureInfo);
}

// A null shape or a count below one gives a shape without elements; a null shape also gets id 0.
FytShape::FytShape(const tFytGeoFileShape* shape, const char* screenName)
    : mId(shape != nullptr ? shape->id : 0), mNumElements(shape != nullptr && shape->numElements > 0 ? shape->numElements : 0)
{
    if (mNumElements == 0) return;
    mRenderingElements = new (kMemCategory_FE_Fyt, "Fyt RenderingElement Array", 0) FytRenderingElement*[mNumElements];
    if (mRenderingElements == nullptr) {
        mNumElements = 0;
        return;
    }
    // Table entries are 32-bit references, turned into pointers one by one by FytGeoAddress.
    const uint32_t* table = FytGeoAddress<const uint32_t>(shape->renderingElements);
    for (int i = 0; i < mNumElements; ++i) {
        const auto* e = FytGeoAddress<const tFytGeoFileRenderingElement>(table[i]);
        FytRenderingElement* element = nullptr;
        // A null record or an unknown type leaves a null in its slot, so the other elements keep
        // the index they have in the file.
        switch (e != nullptr ? e->renderType : eFytRenderType_None) {
        case eFytRenderType_TextureClapped:
        case eFytRenderType_TextureWrapped:
            element = new (kMemCategory_FE_Fyt, "Fyt Texture Element", 0) FytTextureElement(*e, screenName);
            break;
        case eFytRenderType_Solid:
            element = new (kMemCategory_FE_Fyt, "Fyt Polygon Element", 0) FytPolygonElement(*e);
            break;
        case eFytRenderType_Line: element = new (kMemCategory_FE_Fyt, "Fyt Line Element", 0) FytLineElement(*e); break;
        default: break;
        }
        mRenderingElements[i] = element;
    }
}

// Null slots are fine for delete. The count and pointer are cleared, so a second call does
// nothing.
void FytShape::Destroy()
{
    for (int i = 0; i < mNumElements; ++i) delete mRenderingElements[i];
    mNumElements = 0;
    delete[] mRenderingElements;
    mRenderingElements = nullptr;
}

FytRenderingElement* FytShape::GetRenderingElement(int i) const
{
    // Null can mean an index out of range or an element that was not built, so callers must check
    // even for a valid index.
    return i >= 0 && i < mNumElements ? mRenderingElements[i] : nullptr;
}
