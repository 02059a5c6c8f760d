// What a view sees: visibility of boxes and points against its clipping
// planes, on-screen sizes, screen positions and its pixel scale.
#include <cmath>

#include "camera/Camera.h"
#include "core/math/bAngle.h"
#include "render/RenderServices.h"
#include "render/View.h"
#include "render/eModel.h"

namespace {

// The view's pixel scale is fixed by a 60-degree field of view.
constexpr unsigned short kPixelScaleAngle = 0x2AAA;
// The far depth given to eRotTransPers with a near depth of 0, so it sets the scale of the z that
// GetScreenPosition writes.
constexpr float kScreenDepth = 99800.0f;

float Dot(const bVector3& a, const bVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
bVector3 Sub(const bVector3& a, const bVector3& b) { return bVector3(a.x - b.x, a.y - b.y, a.z - b.z); }
float Length(const bVector3& v) { return std::sqrt(Dot(v, v)); }

// Relies on v0 to v3 lying one after another; row 3 is the translation.
const float* Row(const bMatrix4* m, int i) { return &(&m->v0)[i].x; }

// r x H / d, or `nearSize` once the object is nearer than `nearFactor` x r.
int SizeAt(float r, float d, float H, float nearFactor, float nearSize)
{
    // With r = 2, d = 20 and H = 500 the size is 50. For a positive r the test also keeps a zero
    // or negative d out of the division. Callers pick nearSize as H / nearFactor, so the size does
    // not jump at the limit.
    return static_cast<int>(d > nearFactor * r ? r * H / d : nearSize);
}

}  // namespace

bool Rendering::Viewport::isPointInside(float px, float py) const
{
    // All four edges count as inside, so a point on the border of two adjoining viewports is in
    // both.
    return px >= x && px <= x + w && py >= y && py <= y + h;
}

// Tests the box against each plane by its centre and half size. A box outside the view but not
// wholly behind a single plane is still reported as partial, so the answer errs towards visible.
eVisibleState eViewPlatInterface::GetVisibleStateSB(const bVector3* min, const bVector3* max,
                                                     const bMatrix4* matrix) const
{
    // A view with no planes yet sees nothing.
    if (min == nullptr || max == nullptr || PlatInfo == nullptr) return EVISIBLESTATE_NOT;
    float lo[3] = {min->x, min->y, min->z};
    float hi[3] = {max->x, max->y, max->z};
    if (matrix != nullptr) {
        // The axis-aligned box around the transformed corners (Arvo).
        const float* t = Row(matrix, 3);
        float nlo[3] = {t[0], t[1], t[2]};
        float nhi[3] = {t[0], t[1], t[2]};
        for (int i = 0; i < 3; ++i) {
            const float* row = Row(matrix, i);
            for (int j = 0; j < 3; ++j) {
                // Each matrix term adds its smaller product to the low corner and its larger to
                // the high one. A term of -1 with bounds 1 and 3 gives -1 and -3, so nlo gets -3
                // and nhi gets -1.
                const float a = row[j] * lo[i];
                const float b = row[j] * hi[i];
                nlo[j] += a < b ? a : b;
                nhi[j] += a < b ? b : a;
            }
        }
        // Copied back only now, because the loop above reads the old bounds throughout.
        for (int j = 0; j < 3; ++j) {
            lo[j] = nlo[j];
            hi[j] = nhi[j];
        }
    }
    const bVector3 q((lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f);
    const bVector3 e(hi[0] - q.x, hi[1] - q.y, hi[2] - q.z);
    bool partial = false;
    for (const bVector4& plane : PlatInfo->ClippingPlanes) {
        const float s = plane.x * q.x + plane.y * q.y + plane.z * q.z + plane.w;
        // The box's reach along the plane's normal. Both s and t grow with the normal's length, so
        // the signs tested below do not need unit normals.
        const float t = std::fabs(plane.x) * e.x + std::fabs(plane.y) * e.y + std::fabs(plane.z) * e.z;
        if (s + t < 0.0f) return EVISIBLESTATE_NOT;
        // With s = -1 and t = 3 the sums are 2 and -4: the box straddles the plane. The loop goes
        // on, since a later plane may still reject the box.
        if (s - t < 0.0f) partial = true;
    }
    return partial ? EVISIBLESTATE_PARTIAL : EVISIBLESTATE_FULL;
}

eVisibleState eViewPlatInterface::GetVisibleStateSB(const bVector3* point, const bMatrix4*) const
{
    if (point == nullptr || PlatInfo == nullptr) return EVISIBLESTATE_NOT;
    for (const bVector4& plane : PlatInfo->ClippingPlanes) {
        // A point exactly on a plane is not visible, whereas a box that just touches one is.
        // Written as a negated test, it also rejects a NaN result.
        if (!(plane.x * point->x + plane.y * point->y + plane.z * point->z + plane.w > 0.0f))
            return EVISIBLESTATE_NOT;
    }
    return EVISIBLESTATE_FULL;
}

// Needs PlatInfo to be set, as its matrices are read without a test.
void eViewPlatInterface::GetScreenPosition(bVector3* out, const bVector3* world,
                                           const Rendering::Viewport* viewport) const
{
    float x = 0.0f, y = 0.0f;
    // Without a viewport the whole embedded frame buffer is used.
    float w = static_cast<float>(VideoOutput::efbSizeX());
    float h = static_cast<float>(VideoOutput::efbSizeY());
    if (viewport != nullptr) {
        x = viewport->x;
        y = viewport->y;
        w = viewport->w;
        h = viewport->h;
    }
    // The projection stretches x about w/2 by 4/3 itself in widescreen.
    eRotTransPers(out, world, &PlatInfo->WorldViewMatrix, &PlatInfo->ViewScreenMatrix, x, y, w, h, 0.0f,
                  kScreenDepth);
}

eVisibleState eView::GetVisibleState(const eModel* model, const bMatrix4* matrix) const
{
    bVector3 min, max;
    // A model that is null or gives no bounding box counts as not visible.
    if (model == nullptr || !model->GetBoundingBox(&min, &max)) return EVISIBLESTATE_NOT;
    return GetVisibleStateSB(&min, &max, matrix);
}

int eView::GetPixelSize(float radius, float distance) const { return SizeAt(radius, distance, H, 0.5f, 2.0f * H); }

int eView::GetPixelSize(const bVector3* centre, float radius) const
{
    if (pCamera == nullptr) return 0;
    const bVector3 e = Sub(*centre, pCamera->CurrentKey.Position);
    // The dot product is the centre's distance ahead of the camera, so below -radius the whole
    // sphere lies behind it and the size is 0.
    if (Dot(e, pCamera->CurrentKey.Direction) < -radius) return 0;
    // Measures to the sphere's near surface: radius 10 with its centre 30 away gives d = 20, hence
    // H / 2.
    return SizeAt(radius, Length(e) - radius, H, 0.5f, 2.0f * H);
}

int eView::GetPixelSize(const bVector3* min, const bVector3* max) const
{
    if (pCamera == nullptr) return 0;
    const bVector3 q((min->x + max->x) * 0.5f, (min->y + max->y) * 0.5f, (min->z + max->z) * 0.5f);
    // Half the diagonal, the radius of the sphere around the box.
    const float r = Length(Sub(*max, *min)) * 0.5f;
    const bVector3 e = Sub(q, pCamera->CurrentKey.Position);
    if (Dot(e, pCamera->CurrentKey.Direction) < -r) return 0;
    // The limits are tighter than for a sphere: from a distance of r inwards the size stays at H.
    return SizeAt(r, Length(e) - r, H, 1.0f, H);
}

// Scales the object about the camera's position, or the origin without a camera. Each point stays
// on its line of sight, so the picture is unchanged while the depth is multiplied by factor.
void eView::BiasMatrixForZSorting(bMatrix4* m, float factor) const
{
    const bVector3 k = pCamera != nullptr ? pCamera->CurrentKey.Position : bVector3(0.0f, 0.0f, 0.0f);
    m->v0 = bVector4(m->v0.x * factor, m->v0.y * factor, m->v0.z * factor, m->v0.w * factor);
    m->v1 = bVector4(m->v1.x * factor, m->v1.y * factor, m->v1.z * factor, m->v1.w * factor);
    m->v2 = bVector4(m->v2.x * factor, m->v2.y * factor, m->v2.z * factor, m->v2.w * factor);
    // With the camera at 10, a translation of 30 and a factor of 0.5, the result is 20.
    m->v3.x = k.x + (m->v3.x - k.x) * factor;
    m->v3.y = k.y + (m->v3.y - k.y) * factor;
    m->v3.z = k.z + (m->v3.z - k.z) * factor;
}

int eView::GetPixelWidth() const { return RenderTargetTable->ScissorW; }
int eView::GetPixelHeight() const { return RenderTargetTable->ScissorH; }

// Sets H, the viewing distance in pixels that the size queries multiply by; the three floats are
// unused.
void eViewPlatInfo::CreateViewMatricies(eView* view, float, float, float)
{
    const int width = view->RenderTargetTable != nullptr ? view->RenderTargetTable->ScissorW : VideoOutput::efbSizeX();
    // A full turn is 65536 units, so this half angle is 30 degrees; a width of 640 gives H = 320 /
    // 0.577, about 554.
    const unsigned short half = kPixelScaleAngle >> 1;
    const float tangent = bSin(half) / bCos(half);
    view->H = tangent > 0.0f ? static_cast<float>(width / 2) / tangent : 10.0f;
    // Without a camera the previous direction is kept.
    if (view->pCamera != nullptr) view->ViewDirection = view->pCamera->CurrentKey.Direction;
}

void eViewPlatInfo::CalculateViewMatricies(eView* view, float f1, float f2, float f3)
{
    CreateViewMatricies(view, f1, f2, f3);
    if (eRenderTarget* target = view->RenderTargetTable) {
        // The target receives pointers to this object's matrices, not copies: it sees later
        // changes to them, and this object must outlive their use.
        target->WorldClip = &WorldClipMatrix;
        target->WorldView = &WorldViewMatrix;
        target->ViewScreen = &ViewScreenMatrix;
    }
}
