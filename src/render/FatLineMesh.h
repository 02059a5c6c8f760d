// A thick-line mesh prepared for drawing (the minimap's race route): its
// fans, strips and compiled data, the base and mask textures it is drawn
// with, and the renderer interface it draws through. FLM::FERenderer draws
// one in the front end, a fan at a time, as quads of one polygon.
#pragma once

#include "core/math/bBoundBox2D.h"
#include "core/math/bVector.h"
#include "render/ePoly.h"

class eView;
struct TextureInfo;

namespace FLM {

// The points one line of the mesh was built from.
struct BuildData {
    BuildData() = default;
    ~BuildData() { delete[] mPoints; }
    BuildData(const BuildData&) = delete;
    BuildData& operator=(const BuildData&) = delete;

    bVector2* mPoints = nullptr;  // owned
    int mPointCount = 0;
};

// A patch of compiled data whose vertices are filled in at draw time.
struct PatchData {
    int mOffset = 0;
    int mCount = 0;
};

// How one pass of the mesh is drawn.
struct Style {
    unsigned int mColour = 0xFFFFFFFFu;  // 0xRRGGBBAA
    float mWidth = 1.0f;
};
constexpr int kNumPasses = 2;

}  // namespace FLM

class FatLineMesh {
public:
    // One vertex of a fan: position, texture and mask coordinates, colour
    // (0xRRGGBBAA) and drawing flags.
    struct Vertex {
        bVector2 mPos;
        bVector2 mUV;
        bVector2 mMaskUV;
        unsigned int mColor;
        unsigned int mFlags;
    };

    // A run of fan vertices inside the mesh.
    struct Fan {
        Vertex* mVertices;
        int mCount;
    };

    // What draws a mesh. Every operation but DrawFan does nothing here.
    class IRenderer {
    public:
        virtual ~IRenderer() = default;
        virtual void BeginSharedMask(TextureInfo* base, TextureInfo* mask, bBoundBox2D& bounds);
        virtual void EndSharedMask(TextureInfo* mask);
        virtual void BeginBatch(int count);
        virtual void EndBatch();
        virtual void DrawFan(Vertex* vertices, int count, TextureInfo* base, TextureInfo* mask) = 0;
        virtual void DrawCompiled(unsigned char* data, int size, int frameSize, FLM::PatchData* patches,
                                  TextureInfo* base, TextureInfo* mask);
    };

    FatLineMesh();
    // Frees the build data and the fan, strip, point and compiled arrays.
    ~FatLineMesh();
    FatLineMesh(const FatLineMesh&) = delete;
    FatLineMesh& operator=(const FatLineMesh&) = delete;

    FLM::BuildData* mBuildData = nullptr;  // owned array
    int mBuildDataCount = 0;
    bBoundBox2D mMeshBounds{};
    bVector2 mMeshSpan{0.0f, 0.0f};
    Fan* mFans = nullptr;  // owned array
    int mFanCount = 0;
    Fan* mStrips = nullptr;  // owned array
    bVector2* mStripPoints = nullptr;  // owned array
    int mStripCount = 0;
    float mStripWidth = 0.0f;
    unsigned int* mPackedPoints = nullptr;  // owned array
    int mPackedPointCount = 0;
    unsigned char* mCompiledData = nullptr;  // owned array
    int mCompiledSize = 0;
    int mCompiledFrameSize = 0;
    bBoundBox2D mRenderBounds{};
    TextureInfo* mBaseTexture = nullptr;
    TextureInfo* mMaskTexture = nullptr;
    bMatrix4 mMaskMatrix;  // identity at construction
    bVector2 mMaskTopLeft{0.0f, 0.0f};
    bVector2 mMaskBotRight{0.0f, 0.0f};
    bVector2 mMaskInvSpan{0.0f, 0.0f};
    bool mMaskBoundsSet = false;
    FLM::Style mStyle;
    FLM::Style mPass[FLM::kNumPasses];
    float mAlphaScaleFactor = 1.0f;
    bool mGenMaskCoords = false;
};

namespace FLM {

// Draws a mesh in a front-end view: every vertex is placed by mTransform at
// depth 1, and each fan is drawn as a run of quads through mPoly.
class FERenderer : public FatLineMesh::IRenderer {
public:
    static constexpr unsigned char kPolyFlags = 13;

    FERenderer();

    void BeginSharedMask(TextureInfo* base, TextureInfo* mask, bBoundBox2D& bounds) override;
    void EndSharedMask(TextureInfo* mask) override;
    void BeginBatch(int count) override;
    void EndBatch() override;
    // The first quad takes vertices 0 to 3; each later one keeps vertex 0,
    // repeats the last vertex of the quad before and takes the next two. A
    // fan of fewer than three vertices draws nothing; a last quad short of
    // a vertex repeats its last one, so it draws a triangle.
    void DrawFan(FatLineMesh::Vertex* vertices, int count, TextureInfo* base, TextureInfo* mask) override;
    void DrawCompiled(unsigned char*, int, int, PatchData*, TextureInfo*, TextureInfo*) override {}

    bMatrix4 mTransform;  // identity at construction
    eView* mView = nullptr;
    ePoly mPoly{};

private:
    // Corner `corner` of mPoly from one fan vertex.
    void SetCorner(int corner, const FatLineMesh::Vertex& vertex);
    void SubmitQuad(TextureInfo* base, TextureInfo* mask);
};

}  // namespace FLM
