// Relating the cookie trail to the car each AI update: the cookie reached,
// the cookie at the car, how far out of bounds it is, then either the best
// line (improved and written back) or the sight line (where the corridor
// ahead is hidden, and the point to aim past it); and the two curvatures the
// AI steers and picks its speed by.
#include <cmath>

#include "core/umath/UMath.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/BestLine.h"
#include "world/RoadNavPlane.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

namespace {

using V2 = UMath::Vector2;
using V3 = UMath::Vector3;

using RoadNavPlane::Clamp;
using RoadNavPlane::Cross2;
using RoadNavPlane::Dot2;
using RoadNavPlane::Sub2;
using RoadNavPlane::XZ;

V2 Add2(const V2& a, const V2& b) { return {a.x + b.x, a.y + b.y}; }
V2 Scale2(const V2& a, float s) { return {a.x * s, a.y * s}; }
// Not clamped: u = 0 gives a, u = 1 gives b, and a value outside that range extrapolates.
V2 Blend2(const V2& a, const V2& b, float u) { return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u}; }
float Len2(const V2& a) { return std::sqrt(Dot2(a, a)); }
// A zero vector comes back unchanged instead of being divided by its length; the push past the
// apex further down relies on this.
V2 Unit2(const V2& a)
{
    const float l = Len2(a);
    return l > 0.0f ? Scale2(a, 1.0f / l) : a;
}

}  // namespace

// Height is ignored. For two level unit vectors the result is the sine of the angle between them,
// signed by the side on which b lies.
float CrossXZ(const V3& a, const V3& b) { return a.x * b.z - a.z * b.x; }

// With no car passed in, the body is taken from pAIVehicle. After the part common to both modes,
// one of two exclusive branches runs: with updatebestline the trail's LineParam values are
// rewritten and the method returns, otherwise the sight line is traced to choose
// fOccludedPosition. BestLineCurvature and CookieTrailCurvature read what these branches leave
// behind.
void WRoadNav::UpdateOccludedPosition(bool occlude_avoidables, bool updatebestline, IRigidBody* car)
{
    if (!bCookieTrail) return;
    nRoadOcclusion = nAvoidableOcclusion = 0;
    bOccludedFromBehind = false;
    fOccludingTrailSpeed = 0.0f;
    if (car == nullptr && pAIVehicle != nullptr) {
        ISimable* simable = pAIVehicle->GetSimable();
        car = simable != nullptr ? simable->GetRigidBody() : nullptr;
    }
    if (car == nullptr || pCookieTrail == nullptr || pCookieTrail->Count() == 0) return;
    Trail& trail = *pCookieTrail;
    const int count = trail.Count();
    V3 carForward;
    car->GetForwardVector(carForward);
    const V3 velocity = car->GetLinearVelocity();
    const V3 position = car->GetPosition();
    const V2 Q = XZ(position);

    const bool traffic = fNavType == kTypeTraffic;
    // Cookies nearer than this are left out of both branches. It grows by twice the distance
    // outside the corridor, where the corridor is first narrowed by margin: 0.5 m beyond the right
    // edge with a margin of 1 gives out = 1.5 and a look-ahead of 2 + 3 = 5.
    float lookAhead = 2.0f;
    const float maxLookAhead = traffic ? 4.0f : 8.0f;
    const float margin = traffic ? 1.5f : 1.0f;
    if (nCookieIndex >= count) nCookieIndex = count - 1;
    float current = 0.0f;
    int N = count;
    // d is how far the car is past cookie j along that cookie's forward. The scan starts at the
    // last index, so the cookie reached does not move back here. On a straight with cookies 3 m
    // apart and the car 1 m past cookie 4, cookie 5 gives d = -2 and cookie 6 gives -5, so with a
    // look-ahead of 2, nCookieIndex is 4 and N is 6.
    for (int j = nCookieIndex; j < count; ++j) {
        const NavCookie& c = trail.NthOldest(j);
        const V2 d2 = Sub2(Q, XZ(c.Centre));
        const float d = Dot2(d2, c.Forward);
        if (d >= 0.0f) {
            nCookieIndex = j;
            current = d;
            const float lat = Cross2(d2, c.Forward);
            const float out = margin + std::fmax(lat - c.RightOffset, c.LeftOffset - lat);
            lookAhead = std::fmin(maxLookAhead, lookAhead + 2.0f * std::fmax(0.0f, out));
        }
        if (d < -lookAhead) {
            N = j;
            break;
        }
    }

    // The cookie at the car, between the one reached and the next.
    const NavCookie& cur = trail.NthOldest(nCookieIndex);
    NavCookie& at = mCurrentCookie;
    if (nCookieIndex + 1 < count) {
        const NavCookie& next = trail.NthOldest(nCookieIndex + 1);
        // The absolute value keeps s at or above current, so u stays within 0 to 1 even when the
        // car has overshot the next cookie. 1 m past one cookie and 2 m short of the next gives u
        // = 1/3.
        const float s = current + std::fabs(Dot2(Sub2(Q, XZ(next.Centre)), cur.Forward));
        const float u = s > 0.001f ? current / s : 0.0f;
        at.Left = Blend2(cur.Left, next.Left, u);
        at.Right = Blend2(cur.Right, next.Right, u);
        // A blend of two unit vectors is shorter than 1, and the lateral distance and speed below
        // are measured against this direction.
        at.Forward = Unit2(Blend2(cur.Forward, next.Forward, u));
        at.Centre = {cur.Centre.x + (next.Centre.x - cur.Centre.x) * u, cur.Centre.y + (next.Centre.y - cur.Centre.y) * u,
                     cur.Centre.z + (next.Centre.z - cur.Centre.z) * u};
        at.LeftOffset = cur.LeftOffset + (next.LeftOffset - cur.LeftOffset) * u;
        at.RightOffset = cur.RightOffset + (next.RightOffset - cur.RightOffset) * u;
        const float tc = cur.GetSegmentParameter(), tn = next.GetSegmentParameter();
        if (cur.SegmentNumber == next.SegmentNumber) {
            at.SegmentNumber = cur.SegmentNumber;
            at.SegmentNodeInd = cur.SegmentNodeInd;
            at.SetSegmentParameter(tc + (tn - tc) * u);
        } else {
            const float lc = WRoadNetwork::GetSegment(cur.SegmentNumber).GetLength();
            const float ln = WRoadNetwork::GetSegment(next.SegmentNumber).GetLength();
            // The two cookies straddle a segment boundary. dc is the road left on the first
            // segment, dn the road used on the second, and b the share of the span before the
            // boundary. With lc = 30, tc = 0.9, ln = 20 and tn = 0.05, dc = 3, dn = 1 and b =
            // 0.75; u = 0.9 then lands on the next segment at 0.15 * 4 / 20 = 0.03.
            const float dc = lc * (1.0f - tc), dn = ln * tn;
            const float span = dc + dn;
            const float b = span > 0.0f ? dc / span : 0.0f;
            // The car lies u of the way over both stretches: the distance
            // from the break point is (u - b) times their sum.
            if (u < b) {
                at.SegmentNumber = cur.SegmentNumber;
                at.SegmentNodeInd = cur.SegmentNodeInd;
                at.SetSegmentParameter(lc > 0.0f ? Clamp(1.0f + (u - b) * span / lc, 0.0f, 1.0f) : 1.0f);
            } else {
                at.SegmentNumber = next.SegmentNumber;
                at.SegmentNodeInd = next.SegmentNodeInd;
                at.SetSegmentParameter(ln > 0.0f ? Clamp((u - b) * span / ln, 0.0f, 1.0f) : 0.0f);
            }
        }
    } else {
        // No cookie follows to blend with, so the last one is slid straight ahead by the distance
        // the car is past it, at an unchanged height.
        at.Forward = cur.Forward;
        at.LeftOffset = cur.LeftOffset;
        at.RightOffset = cur.RightOffset;
        at.SegmentNumber = cur.SegmentNumber;
        at.SegmentNodeInd = cur.SegmentNodeInd;
        const V2 move = Scale2(cur.Forward, current);
        at.Left = Add2(cur.Left, move);
        at.Right = Add2(cur.Right, move);
        at.Centre = {cur.Centre.x + move.x, cur.Centre.y, cur.Centre.z + move.y};
    }
    const float lat = Cross2(Sub2(Q, XZ(at.Centre)), at.Forward);
    mOutOfBounds = fVehicleHalfWidth +
                   std::fmax(std::fabs(position.y - at.Centre.y), std::fmax(lat - at.RightOffset, at.LeftOffset - lat));
    if (N == count) return;

    // A copy, so that edges can be altered for this update without touching the trail. Slots N to
    // count are filled; the blank one at count stands for fPosition when the sight line is traced.
    NavCookie working[MaxCookies + 1];
    for (int i = N; i < count; ++i) working[i] = trail.NthOldest(i);
    working[count] = NavCookie{};
    const float lateralSpeed = Cross2(XZ(velocity), at.Forward);
    if (occlude_avoidables) HolePunchAvoidables(working + N, count - N, lat, lateralSpeed, updatebestline);

    if (updatebestline) {
        const bVector2 startPos(Q.x, Q.y);
        // Falls back from velocity to the car's nose, and from there to a fixed axis when the nose
        // points nearly straight up or down, so the optimiser gets a direction of length 1.
        V2 dir = XZ(velocity);
        if (Len2(dir) <= 0.01f) dir = XZ(carForward);
        if (Len2(dir) < 0.001f) dir = {1.0f, 0.0f};
        dir = Unit2(dir);
        const bVector2 startDir(dir.x, dir.y);
        nBestLineIndex = N + 1 < count ? N + 1 : count;
        bestline::line_optimizer optimizer(working + nBestLineIndex, count - nBestLineIndex, startPos, startDir,
                                           mBestLineCounter++);
        bestline::optimize_line(optimizer);
        for (int i = N + 1; i < count; ++i) {
            const NavCookie& s = working[i];
            NavCookie& d = trail.NthOldest(i);
            // The line point found on the working edges is projected onto the trail cookie's own,
            // possibly wider, edges. If the trail runs from 0 to 10 and the working edges from 4
            // to 10, a parameter of 0.5 is the point 7, stored as 0.7.
            const V2 vs = Sub2(s.Right, s.Left), vd = Sub2(d.Right, d.Left);
            const float dd = Dot2(vd, vd);
            if (dd <= 0.0f) continue;
            d.LineParam = Clamp((s.LineParam * Dot2(vs, vd) + Dot2(Sub2(s.Left, d.Left), vd)) / dd, 0.0f, 1.0f);
        }
        // Following the best line reports no occlusion, so results from the avoidables pass are
        // dropped and the aim point is the navigator's position.
        fOccludingTrailSpeed = 0.0f;
        bOccludedFromBehind = false;
        nRoadOcclusion = nAvoidableOcclusion = 0;
        fOccludedPosition = fApexPosition = fPosition;
        return;
    }

    // The sight line: a window from the car narrowed by the cookies' edges.
    V2 leftLimit{}, rightLimit{};
    int leftIndex = N, rightIndex = N, occluding = -1, side = 0, lastVisible = N;
    const V2* occluder = nullptr;
    for (int i = N; i <= count; ++i) {
        const NavCookie& c = working[i];
        const V2 l = Sub2(c.Left, Q), r = Sub2(c.Right, Q);
        if (i == N) {
            leftLimit = l;
            rightLimit = r;
        } else {
            const V2 m = Sub2(i == count ? XZ(fPosition) : XZ(c.Centre), Q);
            if (i != count) {
                // The limits can only close in: the left one moves right and the right one moves
                // left. The index remembers which cookie supplied the limit, so its flags and
                // width can be read later.
                if (Cross2(leftLimit, l) < 0.0f) {
                    leftLimit = l;
                    leftIndex = i;
                }
                if (Cross2(rightLimit, r) > 0.0f) {
                    rightLimit = r;
                    rightIndex = i;
                }
            }
            if (Cross2(m, leftLimit) < 0.0f) {
                occluder = &leftLimit;
                occluding = leftIndex;
                side = -1;
            } else if (Cross2(m, rightLimit) > 0.0f) {
                occluder = &rightLimit;
                occluding = rightIndex;
                side = 1;
            } else {
                lastVisible = i;
            }
        }
        // The limits have crossed, so no direction is left through which anything further on could
        // be seen.
        if (Cross2(leftLimit, rightLimit) > 0.0f) break;
    }
    // fPosition is tested last. If it is in view, lastVisible equals count and cookies hidden on
    // the way there are disregarded.
    if (occluder != nullptr && lastVisible < count) {
        const NavCookie& K = working[occluding];
        fApexPosition = {position.x + occluder->x, K.Centre.y, position.z + occluder->y};
        const bool avoidable = (K.Flags & 1u) != 0;
        (avoidable ? nAvoidableOcclusion : nRoadOcclusion) = side;
        bOccludedFromBehind = avoidable && (K.Flags & 2u) != 0;
        if (IsOccluded()) {
            const float width = std::fabs(K.RightOffset - K.LeftOffset);
            const V2 A = XZ(fApexPosition);
            // a and b point at the apex from the car and from fPosition, so their bisector p
            // points past the corner into the open. With the car at (0,0), the apex at (0,10) and
            // fPosition at (10,10), push is 10 * 0.707 = 7.07, then capped at the corridor's
            // width. If the three are in line, p is zero and the aim point stays on the apex.
            const V2 a = Unit2(Sub2(A, Q)), b = Unit2(Sub2(A, XZ(fPosition)));
            const V2 desired = Add2(A, Scale2(b, Len2(Sub2(A, Q))));
            const V2 p = Unit2(Add2(a, b));
            float push = std::fmin(Dot2(Sub2(desired, A), p), width);
            if (avoidable) {
                const float ownSpeed = Dot2(XZ(velocity), a);
                const float closing = ownSpeed - fOccludingTrailSpeed;
                push *= 2.0f * UMath::Ramp(closing, 0.0f, 2.0f * ownSpeed);
                push = std::fmin(push, width);
            }
            fOccludedPosition = {fApexPosition.x + p.x * push, fApexPosition.y, fApexPosition.z + p.y * push};
        } else {
            fOccludedPosition = fPosition;
        }
    }
    // These two describe an avoidable, so they are cleared once the push has used the speed and no
    // avoidable hides the way.
    if (nAvoidableOcclusion == 0) {
        fOccludingTrailSpeed = 0.0f;
        bOccludedFromBehind = false;
    }
}

// Returns the signed curvature of largest weighted size along the best line, starting from the
// car. It reads from nBestLineIndex, so the best-line branch of UpdateOccludedPosition has to have
// run first. The last two cookies are not used, and with three or fewer cookies left the result is
// 0.
float WRoadNav::BestLineCurvature(const V3& car_position, const V3& car_velocity) const
{
    if (!bCookieTrail || pCookieTrail == nullptr) return 0.0f;
    const int count = pCookieTrail->Count();
    if (count - nBestLineIndex <= 1) return 0.0f;
    const float speed = std::sqrt(car_velocity.x * car_velocity.x + car_velocity.y * car_velocity.y +
                                  car_velocity.z * car_velocity.z);
    const float lookAhead = std::fmax(1.0f, 0.25f * speed);
    V2 prev = XZ(car_position), cur = pCookieTrail->NthOldest(nBestLineIndex).get_line_position();
    float distance = 0.0f, result = 0.0f, previousK = 0.0f;
    for (int i = nBestLineIndex + 1; i < count - 2; ++i) {
        const V2 next = pCookieTrail->NthOldest(i).get_line_position();
        const V2 dp = Sub2(cur, prev), dn = Sub2(next, cur), dr = Sub2(next, prev);
        const float den = Len2(dp) * Len2(dn) * Len2(dr);
        // The curvature of the circle through three successive points, 1 / radius; coinciding
        // points would divide by zero and count as straight.
        const float k = den > 0.0f ? 2.0f * Cross2(dp, dn) / den : 0.0f;
        // Full weight within the look-ahead, then falling with the square of the distance: at 20
        // m/s the look-ahead is 5 m, and a bend 10 m away counts for a quarter.
        const float w = lookAhead / std::fmax(lookAhead, distance);
        const float value = 0.5f * (k + previousK) * w * w;
        if (std::fabs(value) > std::fabs(result)) result = value;
        distance += 0.5f * Len2(dr);
        prev = cur;
        cur = next;
        previousK = k;
    }
    return 0.72f * result;
}

// The curvature that turns the car toward the aim point, limited by the sharpest weighted bend of
// the trail. The result does not exceed road in size or oppose its sign: for road = -0.02, a
// vector of -0.05 becomes -0.02 and one of 0.01 becomes 0.
float WRoadNav::CookieTrailCurvature(const V3& car_position, const V3& car_velocity)
{
    if (!bCookieTrail || pCookieTrail == nullptr) return 0.0f;
    if (std::isnan(fOccludedPosition.x) || std::isnan(fOccludedPosition.y) || std::isnan(fOccludedPosition.z))
        fOccludedPosition = fPosition;
    V3 steer = {fOccludedPosition.x - car_position.x, 0.0f, fOccludedPosition.z - car_position.z};
    V3 future = {fPosition.x - fOccludedPosition.x, 0.0f, fPosition.z - fOccludedPosition.z};
    const float steerLength = std::sqrt(steer.x * steer.x + steer.z * steer.z);
    float vector = 0.0f;
    if (steerLength > 1e-6f) {
        steer = {steer.x / steerLength, 0.0f, steer.z / steerLength};
        const float fl = std::sqrt(future.x * future.x + future.z * future.z);
        // With nothing in the way the aim point is fPosition itself and this direction has no
        // length, so the steering direction is counted twice.
        future = fl > 1e-6f ? V3{future.x / fl, 0.0f, future.z / fl} : steer;
        const float speed = std::sqrt(car_velocity.x * car_velocity.x + car_velocity.y * car_velocity.y +
                                      car_velocity.z * car_velocity.z);
        const V3 heading = speed > 1e-6f ? V3{car_velocity.x / speed, car_velocity.y / speed, car_velocity.z / speed}
                                         : steer;
        // The mean of two sines over the distance to the aim point. The floor of 12 m keeps a very
        // near aim point from demanding an extreme turn.
        vector = 0.5f * (CrossXZ(heading, steer) + CrossXZ(heading, future)) / std::fmax(12.0f, steerLength);
    }
    const float speed = std::sqrt(car_velocity.x * car_velocity.x + car_velocity.y * car_velocity.y +
                                  car_velocity.z * car_velocity.z);
    const float lookAhead = 0.5f * speed;
    float distance = 0.0f, road = 0.0f, previous = 0.0f;
    for (int i = nCookieIndex; i < pCookieTrail->Count(); ++i) {
        const NavCookie& c = pCookieTrail->NthOldest(i);
        if (i > nCookieIndex) {
            const float reach = std::fmax(lookAhead, distance);
            // At a standstill both distances start at 0, and the test avoids dividing 0 by 0.
            const float w = reach > 0.0f ? lookAhead / reach : 1.0f;
            float f = w * 0.5f * (c.Curvature + previous);
            // Bends of up to 0.006 count as straight, and sharper ones are reduced by the same
            // amount so that the value does not jump at the threshold: 0.010 becomes 0.004.
            f = f > 0.006f ? f - 0.006f : (f < -0.006f ? f + 0.006f : 0.0f);
            if (std::fabs(f) > std::fabs(road)) road = f;
            distance += c.Length;
        }
        previous = c.Curvature;
    }
    return road < 0.0f ? Clamp(vector, road, 0.0f) : Clamp(vector, 0.0f, road);
}
