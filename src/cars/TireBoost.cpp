// A tyre's boost trail: a fixed ring of segments, newest first.
#include "cars/TireBoost.h"

#include <algorithm>

#include "attrib/AttribSupport.h"
#include "core/random/bRandom.h"
#include "host/gx/GX.h"
#include "render/RenderState.h"

float TireBoost::msDeadTime = 0.6f;
bool TireBoost::mEnableMark = true;
bool TireBoost::mEnableSide1 = true;
bool TireBoost::mEnableSide2 = true;
float TireBoost::msVStepMark = 0.25f;
float TireBoost::msVStepSide1 = 0.2f;
float TireBoost::msVStepSide2 = 0.3f;
float TireBoost::msAlphaScale = 1.0f;
float TireBoost::msWobbleScale = 0.15f;
float TireBoost::msBaseWidth = 0.2f;
float TireBoost::msWidthVariation = 0.05f;

namespace {
unsigned int sTrailSeed = 0x7B0057u;

// The curves over a segment's life: it fades out, and wobbles more as it ages.
float AlphaCurve(float t) { return 1.0f - t; }
float WobbleCurve(float t) { return t; }
}  // namespace

TireBoost::TireBoost() : mNosFX(Attrib::FindCollectionWithDefault(Attrib::Gen::nosfx::ClassKey(), 0), 0) {}

bVector3 TireBoost::randomVector()
{
    return bVector3(bRandom(2.0f, &sTrailSeed) - 1.0f, bRandom(2.0f, &sTrailSeed) - 1.0f,
                    bRandom(2.0f, &sTrailSeed) - 1.0f);
}

float TireBoost::randomWidth() { return msBaseWidth + bRandom(msWidthVariation, &sTrailSeed); }

void TireBoost::addSegment(const bVector3& p0, const bVector3& p1, float intensity, float h)
{
    if (mNumSegments == kMaxSegments) --mNumSegments;  // the oldest sits at the end
    mHead = (mHead + kMaxSegments - 1) % kMaxSegments;
    ++mNumSegments;
    mCurrVMark += msVStepMark;
    mCurrVSide1 += msVStepSide1;
    mCurrVSide2 += msVStepSide2;
    Segment& s = mSegments[mHead];
    s.alpha = 0.0f;
    s.time = 0.0f;
    s.intensity = intensity;
    s.vMark = mCurrVMark;
    s.vSide1 = mCurrVSide1;
    s.vSide2 = mCurrVSide2;
    s.h = h;
    s.p0 = p0;
    s.p1 = p1;
    s.rand0 = randomVector();
    s.rand1 = randomVector();
    s.rand2 = randomVector();
    s.rand3 = randomVector();
}

float TireBoost::Wobble(const Segment& s) const
{
    const float t = msDeadTime > 0.0f ? std::clamp(s.time / msDeadTime, 0.0f, 1.0f) : 1.0f;
    return WobbleCurve(t) * s.intensity * msWobbleScale;
}

void TireBoost::update(float dt)
{
    // Segments age in order, so the dead ones are the oldest, at the end.
    for (int i = 0; i < mNumSegments; ++i) {
        Segment& s = mSegments[(mHead + i) % kMaxSegments];
        s.time += dt;
        const float t = msDeadTime > 0.0f ? std::clamp(s.time / msDeadTime, 0.0f, 1.0f) : 1.0f;
        s.alpha = std::clamp(s.intensity * msAlphaScale * AlphaCurve(t), 0.0f, 1.0f);
    }
    while (mNumSegments > 0 && segmentDead(GetSegment(mNumSegments - 1))) --mNumSegments;
    if (mNumSegments == 0) mCurrVMark = mCurrVSide1 = mCurrVSide2 = 0.0f;
}

void TireBoost::render() const
{
    if (mNumSegments < 2) return;
    const u16 vertices = static_cast<u16>(mNumSegments * 2);
    auto vertex = [](const bVector3& p, float alpha, float u, float v) {
        GXPosition3f32(p.x, p.y, p.z);
        GXColor4u8(255, 255, 255, static_cast<u8>(alpha * 255.0f));
        GXTexCoord2f32(u, v);
    };
    if (mEnableMark) {
        eSetBlendModeSrcInvSrc();
        GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, vertices);
        for (int i = 0; i < mNumSegments; ++i) {
            const Segment& s = GetSegment(i);
            vertex(s.p0, s.alpha, 0.0f, s.vMark);
            vertex(s.p1, s.alpha, 1.0f, s.vMark);
        }
        GXEnd();
    }
    eSetBlendModeSrcAlphaOne();
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP2, GX_COLOR0A0);
    for (int ribbon = 0; ribbon < 2; ++ribbon) {
        if (!(ribbon == 0 ? mEnableSide1 : mEnableSide2)) continue;
        GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, vertices);
        for (int i = 0; i < mNumSegments; ++i) {
            const Segment& s = GetSegment(i);
            const float w = Wobble(s);
            const bVector3 mid((s.p0.x + s.p1.x) * 0.5f, (s.p0.y + s.p1.y) * 0.5f, (s.p0.z + s.p1.z) * 0.5f + s.h);
            const bVector3& a = ribbon == 0 ? s.rand0 : s.rand2;
            const bVector3& b = ribbon == 0 ? s.rand1 : s.rand3;
            const float v = ribbon == 0 ? s.vSide1 : s.vSide2;
            vertex(bVector3(mid.x + a.x * w, mid.y + a.y * w, mid.z + a.z * w), s.alpha, 0.0f, v);
            vertex(bVector3(mid.x + b.x * w, mid.y + b.y * w, mid.z + b.z * w), s.alpha, 1.0f, v);
        }
        GXEnd();
    }
}
