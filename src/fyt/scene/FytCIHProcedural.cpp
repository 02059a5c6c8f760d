// The procedural properties: script numbers mapped onto the instance's
// matrix, colour transform, visibility and 3D placement.
#include <cmath>

#include "fyt/FytPool.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"

namespace {

// The threshold treats rounding residue as no skew, so b = 0.00005 still counts as an upright
// matrix whose scales are simply a and d.
bool IsSkewed(const FytMatrix& m) { return std::fabs(m.b) >= 0.0001f || std::fabs(m.c) >= 0.0001f; }
float GetXScale(const FytMatrix& m) { return std::sqrt(m.a * m.a + m.b * m.b); }
float GetYScale(const FytMatrix& m) { return std::sqrt(m.c * m.c + m.d * m.d); }
// With b and c exactly zero this is a with its sign, not a length. GetCosAngle answers 1 in that
// case, so an upright matrix never reaches its division.
float GetVectorLength(const FytMatrix& m) { return (m.b == 0 && m.c == 0) ? m.a : GetXScale(m); }
float GetCosAngle(const FytMatrix& m) { return (m.b == 0 && m.c == 0) ? 1.0f : m.a / GetVectorLength(m); }

// The smallest scale a width or height write leaves, in percent (0x3F90EDCF).
constexpr float kFytMinimumScalePercent = 1.1322573f;

// An inverted rectangle gives a negative difference, which is returned as 0; the width and height
// writes rely on 0 meaning there is nothing to scale.
float BoundsExtent(const FytCIH* clip, bool width)
{
    FytRect r;
    clip->GetBoundingRect(&r);
    const float extent = width ? r.fRight - r.fLeft : r.fBottom - r.fTop;
    return extent > 0.0f ? extent : 0.0f;
}

// A scale write on one axis: `scale` is a or d, `skew` b or c, `length` the
// axis's scale before the write. Zero becomes a tiny scale, so the matrix stays invertible.
void SetAxisScale(const FytMatrix* m, float percent, float& scale, float& skew, float length)
{
    float s = percent / 100.0f;
    if (s == 0) s = 0.0001f;
    if (IsSkewed(*m)) {
        // Both components are divided by the old length and multiplied by the new scale, so the
        // axis keeps its direction. With a = 0.6, b = 0.8 and 200 percent, the length is 1 and the
        // result is a = 1.2, b = 1.6.
        scale = s * scale / length;
        skew = s * skew / length;
    } else {
        scale = s;
    }
}

}  // namespace

// Returns -1 without an instance and for an unhandled property. A position can also be -1, so
// callers can't tell the two apart by value.
float FytCIH::GetProceduralProperty(FytProceduralProperty p) const
{
    if (!mpCharacterInst) return -1.0f;
    const FytMatrix& m = *mpCharacterInst->GetPositionMatrixConst();
    const FytCXForm& cx = *mpCharacterInst->GetColorMatrixConst();
    switch (p) {
    case FytProceduralProperty_X: return m.tx;
    case FytProceduralProperty_Y: return m.ty;
    // An upright matrix reports the signed a, so a mirrored clip reads as negative; a skewed one
    // reports the axis length, which has no sign.
    case FytProceduralProperty_XScale: return 100.0f * (IsSkewed(m) ? GetXScale(m) : m.a);
    case FytProceduralProperty_YScale: return 100.0f * (IsSkewed(m) ? GetYScale(m) : m.d);
    case FytProceduralProperty_Width: return BoundsExtent(this, true);
    case FytProceduralProperty_Height: return BoundsExtent(this, false);
    case FytProceduralProperty_Rotation: {
        // Once a rotation has been written, the stored angle is answered, free of the rounding
        // that a trip through the matrix would add.
        if (fRot) return *fRot;
        if (!IsSkewed(m)) return 0.0f;
        // acos only yields 0 to 180 degrees, so the sign comes from b: a = 0, b = -1 gives 90 and
        // is returned as -90.
        const float degrees = std::acos(GetCosAngle(m)) * 57.29578f;
        return m.b < 0 ? -degrees : degrees;
    }
    case FytProceduralProperty_Alpha: return 100.0f * static_cast<float>(cx.scale.GetValue(FytColorValue_Alpha)) / 255.0f;
    case FytProceduralProperty_TR: return static_cast<float>(cx.translate.GetValue(FytColorValue_Red));
    case FytProceduralProperty_TG: return static_cast<float>(cx.translate.GetValue(FytColorValue_Green));
    case FytProceduralProperty_TB: return static_cast<float>(cx.translate.GetValue(FytColorValue_Blue));
    case FytProceduralProperty_Visible: return mpCharacterInst->GetIsVisible() ? 1.0f : 0.0f;
    case FytProceduralProperty_Z: return mpCharacterInst->GetZ();
    case FytProceduralProperty_YRot: return mpCharacterInst->GetYRot();
    case FytProceduralProperty_XRot: return mpCharacterInst->GetXRot();
    default: return -1.0f;
    }
}

void FytCIH::SetProceduralProperty(FytProceduralProperty p, float v, bool fromScript)
{
    // The range check comes first because the colour case below turns p into a channel by
    // subtraction.
    if (!mpCharacterInst || p < 0 || p >= FytProceduralProperty_NUMBER) return;
    // Visibility is handled before kASChange is touched, so showing or hiding a clip leaves that
    // bit as it was. Exactly 0.5 hides.
    if (p == FytProceduralProperty_Visible) {
        mpCharacterInst->SetIsVisible(v > 0.5f);
        return;
    }
    SetBit(kASChange, fromScript);
    switch (p) {
    case FytProceduralProperty_Z: mpCharacterInst->SetZ(v); return;
    case FytProceduralProperty_YRot: mpCharacterInst->SetYRot(v); return;
    case FytProceduralProperty_XRot: mpCharacterInst->SetXRot(v); return;
    case FytProceduralProperty_Alpha:
    case FytProceduralProperty_TR:
    case FytProceduralProperty_TG:
    case FytProceduralProperty_TB: {
        FytCXForm* cx = mpCharacterInst->GetColorMatrixWritable();
        if (!cx) return;
        // Percent becomes a 0 to 255 scale and the fraction is cut off: 50 gives 127.5, stored as
        // 127, which reads back as about 49.8. The other branch needs TR, TG, TB to be in the same
        // order as red, green, blue.
        if (p == FytProceduralProperty_Alpha)
            cx->scale.SetValue(FytColorValue_Alpha, v < 0 ? 0 : static_cast<long>(255.0f * (v / 100.0f)));
        else
            cx->translate.SetValue(static_cast<FytColorValue>(FytColorValue_Red + (p - FytProceduralProperty_TR)),
                                   static_cast<long>(v));
        return;
    }
    default: break;
    }
    if (p == FytProceduralProperty_Width || p == FytProceduralProperty_Height) {
        const bool width = p == FytProceduralProperty_Width;
        if (v < 0) return;
        if (v == 0) v = 0.0001f;
        const float current = BoundsExtent(this, width);
        // The new scale is a ratio to the current extent, so a clip with no extent can't be sized
        // this way.
        if (current == 0) return;
        const FytMatrix m = *mpCharacterInst->GetPositionMatrixConst();
        if (!IsSkewed(m)) {
            const float scale = width ? m.a : m.d;
            // The size becomes a percent scale: with a = 1, a current width of 200 and v = 50, the
            // ratio is 0.25 and the call below writes an XScale of 25. The recursion ends there,
            // as scale properties don't enter this branch.
            const float percent = std::fmax(100.0f * scale * std::fmax(v / current, 0.0001f), kFytMinimumScalePercent);
            SetProceduralProperty(width ? FytProceduralProperty_XScale : FytProceduralProperty_YScale, percent, true);
        } else {
            const float k = std::fmax(v / current, 0.0001f);
            FytMatrix* w = mpCharacterInst->GetPositionMatrixWritable();
            // Both components of the axis grow by the same factor, which keeps its angle.
            if (width) {
                w->a *= k;
                w->b *= k;
            } else {
                w->c *= k;
                w->d *= k;
            }
        }
        return;
    }
    FytMatrix* m = mpCharacterInst->GetPositionMatrixWritable();
    if (!m) return;
    switch (p) {
    case FytProceduralProperty_X: m->tx = v; break;
    case FytProceduralProperty_Y: m->ty = v; break;
    case FytProceduralProperty_XScale: SetAxisScale(m, v, m->a, m->b, GetXScale(*m)); break;
    // The Y axis is held in c and d, so d is passed as the scale and c as the skew.
    case FytProceduralProperty_YScale: SetAxisScale(m, v, m->d, m->c, GetYScale(*m)); break;
    case FytProceduralProperty_Rotation: {
        if (v > 180.0f || v < -180.0f) v = std::fmod(v, 360.0f);
        // A turn past the half circle is stored as its negative counterpart: 270 becomes -90, and
        // 450 is first reduced to 90.
        if (v > 180.0f) v -= 360.0f;
        // The angle is allocated on the first rotation write and reused afterwards. If the
        // allocation fails, the matrix is still turned and reads derive the angle from it.
        if (!fRot) fRot = static_cast<float*>(gpNonGCPoolManager->Allocate(sizeof(float)));
        if (fRot) *fRot = v;
        const float r = v * 0.017453292f;
        // The lengths must be taken before the four writes below. The matrix is rebuilt from them,
        // so scale survives and any shear is lost: a = 2, d = 1 turned by 90 degrees gives a = 0,
        // b = 2, c = -1, d = 0.
        const float sx = GetXScale(*m), sy = GetYScale(*m);
        const float c = std::cos(r), s = std::sin(r);
        m->a = sx * c;
        m->b = sx * s;
        m->c = -sy * s;
        m->d = sy * c;
        break;
    }
    default: break;
    }
}
