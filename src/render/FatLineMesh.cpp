// The thick-line mesh's storage and the front end's renderer of it.
#include "render/FatLineMesh.h"

#include "render/View.h"
#include "render/eMath.h"

namespace {
// Texture corners of a quad, corner by corner.
constexpr float kQuadUVs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
// The draw modes of the front end's quads: with a mask on map 1, or plain.
constexpr int kMaskedQuadMode = 108;
constexpr int kPlainQuadMode = 101;
}  // namespace

FatLineMesh::FatLineMesh() { eIdentity(&mMaskMatrix); }

FatLineMesh::~FatLineMesh()
{
    // Each element's destructor runs here and frees its own mPoints, so the points need no
    // separate loop.
    delete[] mBuildData;
    delete[] mFans;
    delete[] mStrips;
    delete[] mStripPoints;
    delete[] mPackedPoints;
    delete[] mCompiledData;
}

void FatLineMesh::IRenderer::BeginSharedMask(TextureInfo*, TextureInfo*, bBoundBox2D&) {}
void FatLineMesh::IRenderer::EndSharedMask(TextureInfo*) {}
void FatLineMesh::IRenderer::BeginBatch(int) {}
void FatLineMesh::IRenderer::EndBatch() {}
void FatLineMesh::IRenderer::DrawCompiled(unsigned char*, int, int, FLM::PatchData*, TextureInfo*, TextureInfo*) {}

namespace FLM {

FERenderer::FERenderer() { eIdentity(&mTransform); }

void FERenderer::BeginSharedMask(TextureInfo* base, TextureInfo* mask, bBoundBox2D& bounds)
{
    ePoly poly{};
    // Corners run around the rectangle from the minimum corner, in the same order as kQuadUVs, so
    // each gets its matching texture corner. The bounds are used as given, without mTransform.
    const float xs[4] = {bounds.Min.x, bounds.Max.x, bounds.Max.x, bounds.Min.x};
    const float ys[4] = {bounds.Min.y, bounds.Min.y, bounds.Max.y, bounds.Max.y};
    for (int i = 0; i < 4; ++i) {
        poly.Vertices[i] = bVector3(xs[i], ys[i], 1.0f);
        poly.UVs[i][0] = poly.UVsMask[i][0] = kQuadUVs[i][0];
        poly.UVs[i][1] = poly.UVsMask[i][1] = kQuadUVs[i][1];
        poly.Colours[i] = 0xFFFFFFFFu;
    }
    poly.flags = kPolyFlags;
    poly.Flailer = 1;
    mView->FEBeginSharedMaskRender(&poly, base, mask, bounds);
}

void FERenderer::EndSharedMask(TextureInfo* mask) { mView->FEEndSharedMaskRender(mask); }

void FERenderer::BeginBatch(int count) { mView->FEBeginBatchRender(count); }

void FERenderer::EndBatch() { mView->FEEndBatchRender(); }

void FERenderer::SetCorner(int corner, const FatLineMesh::Vertex& vertex)
{
    const bVector3 at(vertex.mPos.x, vertex.mPos.y, 1.0f);
    // The vertex is flat, so depth 1 is supplied before the transform; with the identity set at
    // construction it stays where it was.
    eMulVector(&mPoly.Vertices[corner], &mTransform, &at);
    mPoly.UVs[corner][0] = vertex.mUV.x;
    mPoly.UVs[corner][1] = vertex.mUV.y;
    mPoly.UVsMask[corner][0] = vertex.mMaskUV.x;
    mPoly.UVsMask[corner][1] = vertex.mMaskUV.y;
    mPoly.Colours[corner] = vertex.mColor;
}

void FERenderer::SubmitQuad(TextureInfo* base, TextureInfo* mask)
{
    mPoly.flags = kPolyFlags;
    mPoly.Flailer = 1;
    // Without a view the quad is dropped. The mask alone picks the draw mode, so a null mask means
    // plain drawing.
    if (mView != nullptr) mView->Render(&mPoly, base, nullptr, mask != nullptr ? kMaskedQuadMode : kPlainQuadMode);
}

// Corners 0 and 1 are set once, then each pass fills corners 2 and 3 and submits. Six vertices
// give quads 0,1,2,3 and 0,3,4,5; five give 0,1,2,3 and 0,3,4,4.
void FERenderer::DrawFan(FatLineMesh::Vertex* vertices, int count, TextureInfo* base, TextureInfo* mask)
{
    if (vertices == nullptr || count < 3) return;
    SetCorner(0, vertices[0]);
    SetCorner(1, vertices[1]);
    int next = 2;
    while (next < count) {
        SetCorner(2, vertices[next]);
        // A fan that ends one vertex short closes its last quad as a triangle.
        SetCorner(3, vertices[next + 1 < count ? next + 1 : next]);
        SubmitQuad(base, mask);
        // Two new vertices are used per quad, since the other two corners are carried over in
        // mPoly.
        next += 2;
        // The last corner becomes the next quad's corner 1, so neighbouring quads share an edge.
        // This must follow the submit, which still needs the old corner 1.
        mPoly.CopyVertex(3, 1);
    }
}

}  // namespace FLM
