// The navigator's cookie trail: laying cookies every few metres and finding
// points in the corridor they describe.
#include <cmath>
#include <utility>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "world/RoadNavPlane.h"
#include "world/WRoadNav.h"

namespace {

using V2 = UMath::Vector2;
using RoadNavPlane::Cross2;
using RoadNavPlane::Dot2;
using RoadNavPlane::Sub2;
using RoadNavPlane::XZ;
// A zero vector normalises to (1, 0).
V2 Normalize(const V2& v)
{
    const float l = std::sqrt(Dot2(v, v));
    return l > 0.0f ? V2{v.x / l, v.y / l} : V2{1.0f, 0.0f};
}
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

// The trail is allocated the first time it is switched on. Switching it off keeps both the object
// and its cookies, so switching it on again carries on with the same trail.
void WRoadNav::SetCookieTrail(bool on)
{
    if (on && pCookieTrail == nullptr) {
        pCookieTrail = new (kMemCategory_AI, "WRoadNav CookieTrail", 0) Trail;
        mOwnsCookieTrail = true;
    }
    mBestLineCounter = 0;
    bCookieTrail = on;
}

// Takes a trail that stays the caller's property: the next call here does not delete it. Only a
// trail allocated by the bool overload is deleted. Null turns the cookies off.
void WRoadNav::SetCookieTrail(Trail* trail)
{
    if (mOwnsCookieTrail) delete pCookieTrail;
    mOwnsCookieTrail = false;
    pCookieTrail = trail;
    bCookieTrail = trail != nullptr;
}

void WRoadNav::ClearCookieTrail()
{
    if (pCookieTrail != nullptr) pCookieTrail->Clear();
    // Both indices refer to cookies in the trail, so they have to go back to zero together with
    // it.
    nBestLineIndex = 0;
    nCookieIndex = 0;
}

void WRoadNav::ResetCookieTrail()
{
    ClearCookieTrail();
    // The spacing does not matter here: an empty trail skips the distance test, so the first
    // cookie is laid at the current position.
    UpdateCookieTrail(3.0f);
}

void WRoadNav::UpdateCookieTrail(float spacing)
{
    if (!fValid || !bCookieTrail || pCookieTrail == nullptr) return;
    const int count = pCookieTrail->Count();
    NavCookie cookie{};
    if (count > 0) {
        const NavCookie& newest = pCookieTrail->Newest();
        const UMath::Vector3 d = {fPosition.x - newest.Centre.x, fPosition.y - newest.Centre.y,
                                  fPosition.z - newest.Centre.z};
        // The spacing is tested on the full distance including height, while the turn-back test
        // below uses only x and z. A first cookie keeps a Length of 0.
        cookie.Length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (cookie.Length < spacing) return;
        // Moved back against the trail: start a new one.
        if (Dot2({d.x, d.z}, newest.Forward) < -0.99f) ClearCookieTrail();
    }
    cookie.Flags = 0;
    cookie.Centre = fPosition;
    cookie.Curvature = fCurvature;
    cookie.SegmentNodeInd = static_cast<unsigned short>(fNodeInd & 1);
    cookie.SegmentNumber = static_cast<unsigned short>(fSegmentInd & 0x7FFF);
    cookie.SetSegmentParameter(fSegTime);
    cookie.Left = XZ(GetLeftPosition());
    cookie.Right = XZ(GetRightPosition());
    // The lane lines lie along the segment's own right vector; a navigator
    // heading to the segment's first node has them the other way round, and
    // a cookie facing back would make every next one clear the trail.
    const V2 travel = XZ(fForwardVector);
    const V2 across = Sub2(cookie.Right, cookie.Left);
    if (Dot2({-across.y, across.x}, travel) < 0.0f) std::swap(cookie.Left, cookie.Right);
    const V2 p = XZ(fPosition);
    const V2 l = Sub2(cookie.Left, p), r = Sub2(cookie.Right, p), w = Sub2(r, l);
    // The cookie faces square to its own left-right line, not along the navigator's forward
    // vector, so the offsets below are true distances across the corridor.
    cookie.Forward = Normalize({-w.y, w.x});
    cookie.LeftOffset = Cross2(l, cookie.Forward);
    cookie.RightOffset = Cross2(r, cookie.Forward);
    const float width = cookie.RightOffset - cookie.LeftOffset;
    // Left and right coincide here, and the divisions below would fail.
    if (width == 0.0f) {
        cookie.LineParam = 0.5f;
    } else if (pCookieTrail->Count() == 0) {
        // The first cookie puts the line through the navigator itself: offsets of -2 and 4 give 2
        // / 6, about 0.33 of the way from left to right.
        cookie.LineParam = Clamp01(-cookie.LeftOffset / width);
    } else {
        // Later cookies carry the line on from the newest one: its line point is projected onto
        // this cookie's width and clamped to the corridor. The count is read afresh above because
        // the trail may just have been cleared.
        const V2 q = pCookieTrail->Newest().get_line_position();
        const V2 across = {cookie.Forward.y, -cookie.Forward.x};
        cookie.LineParam = Clamp01(Dot2(Sub2(q, cookie.Left), across) / width);
    }
    if (count == 0) mCurrentCookie = cookie;
    // The index counts from the oldest cookie, so it moves down by one when a full trail gives up
    // its oldest for the new one.
    if (pCookieTrail->IsFull()) nCookieIndex = nCookieIndex > 0 ? nCookieIndex - 1 : 0;
    pCookieTrail->AddNew(cookie);
}

// Walks from the oldest cookie to the newest and returns the nearest one at which the point passes
// from in front to behind or back, or -1. With a null array the navigator's own trail is read and
// the count passed in is ignored.
int WRoadNav::ClosestCookieAhead(const UMath::Vector3& pos, const NavCookie* cookies, int count,
                                 const NavCookie*) const
{
    if (cookies == nullptr) {
        if (pCookieTrail == nullptr) return -1;
        count = pCookieTrail->Count();
    }
    int taken = -1;
    float takenDistSq = 0.0f, previous = 0.0f;
    for (int i = 0; i < count; ++i) {
        const NavCookie& c = cookies != nullptr ? cookies[i] : pCookieTrail->NthOldest(i);
        const V2 d = Sub2(XZ(pos), XZ(c.Centre));
        const float s = Dot2(c.Forward, d);
        const float distSq = Dot2(d, d);
        // A sign change between neighbours means the point lies between them: 4 ahead of cookie 2
        // and 3 behind cookie 3 gives -12, so cookie 3 is taken. The first cookie has no neighbour
        // before it and is taken when the point is behind it.
        if (i == 0 ? s < 0.0f : (s * previous < 0.0f && (taken < 0 || distSq < takenDistSq))) {
            taken = i;
            takenDistSq = distSq;
        }
        previous = s;
    }
    return taken;
}

bool WRoadNav::IsPointInCookieTrail(const UMath::Vector3& pos, float margin) const
{
    if (pCookieTrail == nullptr) return false;
    const int i = ClosestCookieAhead(pos, nullptr, 0, nullptr);
    // Cookies older than nCookieIndex no longer count as part of the corridor.
    if (i < 0 || i < nCookieIndex) return false;
    const NavCookie& c = pCookieTrail->NthOldest(i);
    // The height limit keeps a road passing above or below from matching in the flat test that
    // follows.
    if (pos.y < c.Centre.y - 5.0f || pos.y > c.Centre.y + 5.0f) return false;
    // Measured from the cookie's centre in the same way as LeftOffset and RightOffset were, so the
    // three compare directly.
    const float side = Cross2(Sub2(XZ(pos), XZ(c.Centre)), c.Forward);
    return side >= c.LeftOffset - margin && side <= c.RightOffset + margin;
}
