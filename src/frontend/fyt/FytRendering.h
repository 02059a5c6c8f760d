// The drawable side of a movie screen's shapes: a shape of line, polygon and
// texture elements built from a relocated shape record, each element drawn
// as one front-end triangle strip on view 0 with the movie's transform.
#pragma once

#include "core/math/bVector.h"
#include "render/ePoly.h"

struct TextureInfo;
struct tFytGeoFileShape;
struct tFytGeoFileRenderingElement;
namespace FytMath {
struct Mat44_t;
}
namespace Qx::fytaux::runtime {
class BaseRenderParams;
struct BoundsRect;
}

// The colour every drawable of the vector UI keeps (components 0 to 255).
class FytRendering {
public:
    FytRendering() : mColor(0.0f, 0.0f, 0.0f, 0.0f) {}
    // From 0xAARRGGBB.
    explicit FytRendering(unsigned int argb);
    virtual ~FytRendering() = default;

    // The runtime's matrices are the renderer's layout: the sixteen values unchanged.
    static void ConvertFytMatrix(bMatrix4& out, const FytMath::Mat44_t* in);
    // The colour with the item's colour transform applied, as a vertex colour (red on top).
    unsigned int TransformedColour(const Qx::fytaux::runtime::BaseRenderParams& params) const;

    static constexpr float STAGE_WIDTH = 640.0f;
    static constexpr float STAGE_HEIGHT = 480.0f;

    bVector4 mColor;  // red, green, blue, alpha
};

class FytRenderingElement : public FytRendering {
public:
    explicit FytRenderingElement(const tFytGeoFileRenderingElement& element);
    ~FytRenderingElement() override;
    FytRenderingElement(const FytRenderingElement&) = delete;
    FytRenderingElement& operator=(const FytRenderingElement&) = delete;

    virtual void Render(const Qx::fytaux::runtime::BaseRenderParams& params) = 0;
    virtual bool IsTextured() const = 0;

    int mNumPrimitives;
    int mNumVertices = 0;
    bVector3* mVertices = nullptr;
    Qx::fytaux::runtime::BoundsRect* mBounds = nullptr;
    bool mVerticesAreInSubObjects = false;  // the vertices belong to the derived element

protected:
    // Vertex i = (data[2i], data[2i+1], 0), into storage of its own.
    void CopyVertices(const tFytGeoFileRenderingElement& element, int perPrim);
    void ComputeBounds();
    // Draws the vertices through the movie's matrix into `out` as one strip.
    void DrawStrip(const Qx::fytaux::runtime::BaseRenderParams& params, ePolyVertex* out, TextureInfo* colour,
                   TextureInfo* alpha) const;
};

// Lines only widen the shape's bounds.
class FytLineElement : public FytRenderingElement {
public:
    explicit FytLineElement(const tFytGeoFileRenderingElement& element);
    void Render(const Qx::fytaux::runtime::BaseRenderParams&) override {}
    bool IsTextured() const override { return false; }

    TextureInfo* mTextureInfo;
};

class FytPolygonElement : public FytRenderingElement {
public:
    explicit FytPolygonElement(const tFytGeoFileRenderingElement& element);
    ~FytPolygonElement() override;
    void Render(const Qx::fytaux::runtime::BaseRenderParams& params) override;
    bool IsTextured() const override { return false; }

    TextureInfo* mTextureInfo;
    ePolyVertex* mPolyVertices = nullptr;
};

// A quad of two triangles whose textures, "<screen>_<id>_color" and
// "<screen>_<id>_alpha", come from the screen's texture pack.
class FytTextureElement : public FytRenderingElement {
public:
    FytTextureElement(const tFytGeoFileRenderingElement& element, const char* screenName);
    void Render(const Qx::fytaux::runtime::BaseRenderParams& params) override;
    bool IsTextured() const override { return true; }
    void SetTexture(unsigned int colorHash, unsigned int alphaHash);

    static constexpr int kNumVertices = 6;
    TextureInfo* mAlphaTextureInfo = nullptr;
    TextureInfo* mColorTextureInfo = nullptr;
    bMatrix4 mTextureMatrix;
    ePolyVertex mPolyVertices[kNumVertices];
    bVector3 mVerticesObjects[kNumVertices];
};

class FytShape {
public:
    // The shape keeps copies of all it needs: the file may go after.
    FytShape(const tFytGeoFileShape* shape, const char* screenName);
    virtual ~FytShape() { Destroy(); }
    FytShape(const FytShape&) = delete;
    FytShape& operator=(const FytShape&) = delete;

    void Destroy();
    // Null outside 0 <= i < mNumElements and for an element of another type.
    FytRenderingElement* GetRenderingElement(int i) const;

    int mId;
    int mNumElements;
    FytRenderingElement** mRenderingElements = nullptr;
};
