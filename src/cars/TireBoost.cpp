// A tyre's boost trail: a fixed ring of segments, newest first.
#include "cars/TireBoost.h"

#include <algorithm>

#include "attrib/AttribSupport.h"
#include "core/random/bRandom.h"
#include "host/gx/GX.h"
#include "render/RenderState.h"

// Runs a trail as a ring of segments that is filled at the head and emptied at the tail.
// addSegment steps mHead back and writes there, update ages and fades the segments and trims dead
// ones, and render draws what is left through GetSegment, newest first. A new segment has zero
// alpha, so it shows only after an update. The segment life is shared by the trails and is
// rewritten by each update.
float TireBoost::msDeadTime = 0.0f;
bool TireBoost::mEnableMark = true;
bool TireBoost::mEnableSide1 = true;
bool TireBoost::mEnableSide2 = true;

namespace {
// One seed serves all trails, so the numbers a trail gets depend on what the others have drawn.
unsigned int sTrailSeed = 0x7B0057u;

// How far through its life a segment is, 0 to 1 (a trail without a life is
// at its end at once).
float LifeFraction(const TireBoost::Segment& s)
{
    // With a life of 0.5, a segment aged 0.25 is at 0.5. The test for a positive life also avoids
    // a division by zero.
    return TireBoost::msDeadTime > 0.0f ? std::clamp(s.time / TireBoost::msDeadTime, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

TireBoost::TireBoost() : mNosFX(Attrib::FindCollectionWithDefault(Attrib::Gen::nosfx::ClassKey(), 0), 0) {}

bVector3 TireBoost::randomVector()
{
    return bVector3(bRandom(2.0f, &sTrailSeed) - 1.0f, bRandom(2.0f, &sTrailSeed) - 1.0f,
                    bRandom(2.0f, &sTrailSeed) - 1.0f);
}

float TireBoost::randomWidth() const { return mNosFX.BaseWidth() + bRandom(mNosFX.WidthVariation(), &sTrailSeed); }

void TireBoost::addSegment(const bVector3& p0, const bVector3& p1, float intensity, float h)
{
    // Dropping the count frees the slot the head is about to take: with the head at 0 and 50
    // segments, the oldest is at 49, and the new head is (0 + 49) % 50 = 49.
    if (mNumSegments == kMaxSegments) --mNumSegments;  // the oldest sits at the end
    mHead = (mHead + kMaxSegments - 1) % kMaxSegments;
    ++mNumSegments;
    // The texture coordinates run on from segment to segment, and each segment stores its own
    // value, so the pattern stays put on the road as newer ones are added.
    mCurrVMark += mNosFX.MarkVStep();
    mCurrVSide1 += mNosFX.Side1VStep();
    mCurrVSide2 += mNosFX.Side2VStep();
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
    // Drawn once and kept, so a ribbon corner moves along a fixed direction while only the
    // wobble's size changes with age.
    s.rand0 = randomVector();
    s.rand1 = randomVector();
    s.rand2 = randomVector();
    s.rand3 = randomVector();
}

float TireBoost::Wobble(const Segment& s) const
{
    return mNosFX.WobbleCurve().GetValue(LifeFraction(s)) * s.intensity * mNosFX.WobbleScale();
}

void TireBoost::update(float dt)
{
    // Must be set before the loop, since both LifeFraction and segmentDead read it.
    msDeadTime = mNosFX.SegmentLifeTime();
    // Segments age in order, so the dead ones are the oldest, at the end.
    const Curve& alpha = mNosFX.AlphaCurve();
    for (int i = 0; i < mNumSegments; ++i) {
        Segment& s = mSegments[(mHead + i) % kMaxSegments];
        s.time += dt;
        // Held to 0 to 1 because render scales it by 255 into a byte.
        s.alpha = std::clamp(s.intensity * mNosFX.AlphaScale() * alpha.GetValue(LifeFraction(s)), 0.0f, 1.0f);
    }
    while (mNumSegments > 0 && segmentDead(GetSegment(mNumSegments - 1))) --mNumSegments;
    // Restarted only when the trail is empty; a reset with segments alive would make the texture
    // jump between neighbours.
    if (mNumSegments == 0) mCurrVMark = mCurrVSide1 = mCurrVSide2 = 0.0f;
}

void TireBoost::render() const
{
    // A strip needs two segments, four vertices, to cover any area.
    if (mNumSegments < 2) return;
    // Two vertices per segment, at most 100. GXBegin is told this count, so each loop below must
    // send exactly that many.
    const u16 vertices = static_cast<u16>(mNumSegments * 2);
    auto vertex = [](const bVector3& p, float alpha, float u, float v) {
        GXPosition3f32(p.x, p.y, p.z);
        GXColor4u8(255, 255, 255, static_cast<u8>(alpha * 255.0f));
        GXTexCoord2f32(u, v);
    };
    if (mEnableMark) {
        // The mark on the first map: a trail drawn before this one left the
        // stage on the ribbons' map.
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
        eSetBlendModeSrcInvSrc();
        GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, vertices);
        for (int i = 0; i < mNumSegments; ++i) {
            const Segment& s = GetSegment(i);
            vertex(s.p0, s.alpha, 0.0f, s.vMark);
            vertex(s.p1, s.alpha, 1.0f, s.vMark);
        }
        GXEnd();
    }
    // Additive blending makes the ribbons brighten what is behind them, where the mark above is
    // blended over the road.
    eSetBlendModeSrcAlphaOne();
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP2, GX_COLOR0A0);
    for (int ribbon = 0; ribbon < 2; ++ribbon) {
        if (!(ribbon == 0 ? mEnableSide1 : mEnableSide2)) continue;
        GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, vertices);
        for (int i = 0; i < mNumSegments; ++i) {
            const Segment& s = GetSegment(i);
            const float w = Wobble(s);
            // The midpoint of the ground points, raised by h: heights of 1 and 3 with h = 0.5 give
            // 2.5.
            const bVector3 mid((s.p0.x + s.p1.x) * 0.5f, (s.p0.y + s.p1.y) * 0.5f, (s.p0.z + s.p1.z) * 0.5f + s.h);
            const bVector3& a = ribbon == 0 ? s.rand0 : s.rand2;
            const bVector3& b = ribbon == 0 ? s.rand1 : s.rand3;
            const float v = ribbon == 0 ? s.vSide1 : s.vSide2;
            // The two edges leave the midpoint along different random vectors scaled by w, so a
            // wobble of 0 folds the ribbon to a line.
            vertex(bVector3(mid.x + a.x * w, mid.y + a.y * w, mid.z + a.z * w), s.alpha, 0.0f, v);
            vertex(bVector3(mid.x + b.x * w, mid.y + b.y * w, mid.z + b.z * w), s.alpha, 1.0f, v);
        }
        GXEnd();
    }
}
