// Avoidance: a working copy of the cookie trail is cut round the vehicles a
// driver must pass, on the side it chooses for each, and round the regions
// traffic cars reserve for one another; the vehicle most in the way of a
// traffic car is remembered for its braking.
#include <cmath>

#include "ai/AIPursuit.h"
#include "ai/AIServices.h"
#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "gameplay/GRaceStatus.h"
#include "physics/VehicleClass.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/IBody.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/RoadNavPlane.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

// With both switches off, CheckInfluences does nothing. By lane alone it only marks the other
// driver as influenced; by region it also hands over a lateral band, which HolePunchInfluences
// cuts out of the corridor. That cutting runs only with the region switch on.
bool WRoadNav::Tweak_TrafficInfluenceByLane = true;
bool WRoadNav::Tweak_TrafficInfluenceByRegion = false;

namespace {

using V2 = UMath::Vector2;
using V3 = UMath::Vector3;
// Sizes the stack array in HolePunchAvoidables and is passed to FetchAvoidables as its limit, so
// bodies past the sixteenth are not looked at.
constexpr int kMaxAvoidables = 16;

using RoadNavPlane::Clamp;
using RoadNavPlane::Cross2;
using RoadNavPlane::Dot2;
using RoadNavPlane::Sub2;
using RoadNavPlane::XZ;
float Dot3(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Sub3(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Row(const UMath::Vector4& v) { return {v.x, v.y, v.z}; }
float Min(float a, float b) { return a < b ? a : b; }
float Max(float a, float b) { return a > b ? a : b; }
// The point `offset` metres right of the cookie's centre.
V2 Across(const NavCookie& c, float offset) { return {c.Centre.x + c.Forward.y * offset, c.Centre.z - c.Forward.x * offset}; }
// Null when there is no driver or it has no simable; callers must test the result.
const IRigidBody* BodyOf(const IVehicleAI* ai)
{
    const ISimable* simable = ai != nullptr ? ai->GetSimable() : nullptr;
    return simable != nullptr ? simable->GetRigidBody() : nullptr;
}

}  // namespace

// Minimises the length of dp + dv * t. With B 20 m ahead at 5 m/s and A following at 15 m/s, dv is
// -10, so closing is 10 m/s and the time 200 / 100 = 2 s. The time is negative when the closest
// moment has already passed, and it is not clamped here.
float TimeToClosestApproach(const V3& posA, const V3& velA, const V3& posB, const V3& velB, float* closing)
{
    const V3 dp = Sub3(posB, posA), dv = Sub3(velB, velA);
    const float l = std::sqrt(Dot3(dp, dp));
    if (closing != nullptr) *closing = l > 0.0f ? -Dot3(dp, dv) / l : 0.0f;
    const float dvdv = Dot3(dv, dv);
    // A relative speed under 0.01 m/s would make the division meaningless. The 3 s returned is
    // exactly the limit at which HolePunchAvoidables drops a body.
    if (dvdv < 0.0001f) return 3.0f;
    return -Dot3(dp, dv) / dvdv;
}

bool WRoadNavInfluence::SetInfluence(float left, float right, float distance, bool isInfluencer)
{
    if (isInfluencer && m_IsValid && m_IsInfluencer) return false;
    // An influencer's own band replaces whatever was stored. Bands received from others are merged
    // to cover both: -2..1 and -1..3 become -2..3, with the longer distance.
    if (isInfluencer || !m_IsValid) {
        m_LeftOffset = left;
        m_RightOffset = right;
        m_Distance = distance;
    } else {
        m_Distance = Max(m_Distance, distance);
        m_LeftOffset = Min(m_LeftOffset, left);
        m_RightOffset = Max(m_RightOffset, right);
    }
    m_IsInfluencer = isInfluencer;
    m_IsValid = true;
    return true;
}

// Offsets are metres right of the cookie's centre. A disc that misses the corridor leaves the
// cookie untouched and returns false. Otherwise the edge on the obstacle's side moves in to clear
// the disc, while the centre stays, so that several cuts in a row share one origin;
// ClampCookieCentres moves it afterwards.
bool WRoadNav::CookieCutter(NavCookie& cookie, const V3& point, float radius, bool passLeft, unsigned int flags) const
{
    const float lat = Cross2({point.x - cookie.Centre.x, point.z - cookie.Centre.z}, cookie.Forward);
    if (lat < cookie.LeftOffset - radius || lat > cookie.RightOffset + radius) return false;
    // Bit 1 marks the cookie as cut, which is how ClampCookieCentres finds it.
    cookie.Flags |= flags | 1u;
    // Least width left between the moved edge and the other one. It keeps the divisions below from
    // hitting zero when the obstacle covers the whole corridor.
    const float m = fNavType == kTypeTraffic ? 0.1f : 1.0f;
    if (passLeft) {
        const float oldRight = cookie.RightOffset;
        const float newRight = Max(cookie.LeftOffset + m, lat - radius);
        cookie.Right = Across(cookie, newRight);
        // LineParam is a fraction of the width from the left edge, so it is rescaled to keep the
        // line at the same place. In a corridor of -4..4 with the line at 0.5, a disc at 3 of
        // radius 2 moves the right edge to 1; the fraction becomes 0.5 * 8 / 5 = 0.8, still offset
        // 0.
        cookie.LineParam *= (oldRight - cookie.LeftOffset) / (newRight - cookie.LeftOffset);
        cookie.RightOffset = newRight;
    } else {
        const float oldLeft = cookie.LeftOffset;
        const float newLeft = Min(cookie.RightOffset - m, lat + radius);
        cookie.Left = Across(cookie, newLeft);
        // Here the origin of the fraction moves too, hence the extra term. With -4..4, a line at
        // 0.5 and the left edge moved to -1, it gives (4 - 3) / 5 = 0.2, again offset 0.
        cookie.LineParam = (cookie.LineParam * (cookie.RightOffset - oldLeft) + (oldLeft - newLeft)) /
                           (cookie.RightOffset - newLeft);
        cookie.LeftOffset = newLeft;
    }
    // A line that lay in the part cut away ends up on the new edge.
    cookie.LineParam = Clamp(cookie.LineParam, 0.0f, 1.0f);
    return true;
}

// Puts the centre of each cut cookie back midway between its edges and makes the offsets
// symmetric: -1..4 becomes a centre 1.5 m further right with -2.5..2.5. Run it only after the last
// cut, since cuts measure from the old centre. The height is left alone.
void WRoadNav::ClampCookieCentres(NavCookie* cookies, int count)
{
    for (int i = 0; i < count; ++i) {
        NavCookie& c = cookies[i];
        if (!(c.Flags & 1u)) continue;
        c.Centre.x = 0.5f * (c.Left.x + c.Right.x);
        // Left and Right are plane points, so their y holds the world z.
        c.Centre.z = 0.5f * (c.Left.y + c.Right.y);
        const float h = 0.5f * (c.RightOffset - c.LeftOffset);
        c.RightOffset = h;
        c.LeftOffset = -h;
    }
}

// Collects the bodies to steer round, in list order, leaving out the driver's own hitched trailer.
// A driver in a pursuit formation also leaves out the target and the other formation members, as
// cutting round them would push it out of its place.
int WRoadNav::FetchAvoidables(IBody** list, int listsize) const
{
    if (pAIVehicle == nullptr) return 0;
    const AIAvoidable::List& avoidables = pAIVehicle->GetAvoidableList();
    IVehicle* myVehicle = pAIVehicle->GetVehicle();
    IArticulatedVehicle* articulated = UCOM::QueryInterface<IArticulatedVehicle>(myVehicle);
    IVehicle* trailer = articulated != nullptr && articulated->IsHitched() ? articulated->GetTrailer() : nullptr;
    IPursuitAI* pursuer = UCOM::QueryInterface<IPursuitAI>(pAIVehicle);
    // Stays null unless this driver is in formation, which switches off the pursuit filter below.
    AIPursuit* pursuit = pursuer != nullptr && pursuer->GetInFormation() ? pAIVehicle->GetPursuit() : nullptr;
    int count = 0;
    for (int i = 0; i < avoidables.size() && count < listsize; ++i) {
        IBody* body = nullptr;
        if (!avoidables[i]->QueryInterface(&body)) continue;
        if (trailer != nullptr && UCOM::ComparePtr(body, trailer)) continue;
        if (pursuit != nullptr) {
            IVehicleAI* his = UCOM::QueryInterface<IVehicleAI>(body);
            if (his != nullptr && his->GetPursuit() == pursuit) {
                IPursuitAI* hisPursuer = UCOM::QueryInterface<IPursuitAI>(his);
                const bool target = UCOM::ComparePtr(his->GetSimable(), pursuit->GetTargetSimable());
                // A pursuer of the same target that is not in formation is still avoided.
                if (target || (hisPursuer != nullptr && hisPursuer->GetInFormation())) continue;
            }
        }
        list[count++] = body;
    }
    bAssertMsg(count <= listsize, "num_avoidables<=listsize");
    return count;
}

// Passes a reservation from an influencer to a traffic driver within its distance. A driver that
// is itself a valid influencer is never influenced, nor is a crashed one.
void WRoadNav::CheckInfluences(IVehicleAI* influencer, IVehicleAI* influenced, float distanceAhead) const
{
    if (!Tweak_TrafficInfluenceByLane && !Tweak_TrafficInfluenceByRegion) return;
    if (influencer == nullptr || influenced == nullptr || influenced->IsCrashed()) return;
    const WRoadNavInfluence* by = influencer->GetNavInfluence();
    WRoadNavInfluence* on = influenced->GetNavInfluence();
    if (by == nullptr || on == nullptr || !by->m_IsValid || !by->m_IsInfluencer) return;
    if (on->m_IsValid && on->m_IsInfluencer) return;
    if (distanceAhead > by->m_Distance) return;
    const WRoadNav* hisNav = influenced->GetDriveToNav();
    if (hisNav == nullptr || !hisNav->bCookieTrail || hisNav->fNavType != kTypeTraffic) return;
    // In lane mode only the valid mark is set; the band's offsets are not written.
    if (!Tweak_TrafficInfluenceByRegion) {
        on->m_IsValid = true;
        return;
    }
    const IRigidBody* byBody = BodyOf(influencer);
    const IRigidBody* onBody = BodyOf(influenced);
    if (byBody == nullptr || onBody == nullptr) return;
    const float a = WRoadNetwork::GetPointNearSegmentDist(byBody->GetPosition(), mCurrentCookie.SegmentNumber);
    const float b = WRoadNetwork::GetPointNearSegmentDist(onBody->GetPosition(), hisNav->mCurrentCookie.SegmentNumber);
    // Sideways shift between the two drivers, each measured against its own current segment; it
    // moves the band from the influencer's frame to the other driver's.
    const float lat = a - b;
    V3 fa, fb;
    byBody->GetForwardVector(fa);
    onBody->GetForwardVector(fb);
    // For drivers facing each other left and right swap, so the band is mirrored. With lat 3 and a
    // band of -2..1, the same heading gives 1..4 and the opposite one 2..5.
    if (Dot3(fa, fb) < 0.0f)
        on->SetInfluence(lat - by->m_RightOffset, lat - by->m_LeftOffset, distanceAhead, false);
    else
        on->SetInfluence(lat + by->m_LeftOffset, lat + by->m_RightOffset, by->m_Distance - distanceAhead, false);
}

// Cuts the band received from an influencer out of the first cookies of the array. The influencer
// itself is not narrowed by its own band. It must run before the centres are moved, because the
// offsets compared here are still relative to them.
void WRoadNav::HolePunchInfluences(IVehicleAI* ai, NavCookie* cookies, int count) const
{
    if (!Tweak_TrafficInfluenceByRegion || ai == nullptr || ai->IsCrashed()) return;
    const WRoadNavInfluence* inf = ai->GetNavInfluence();
    if (inf == nullptr || !inf->m_IsValid || inf->m_IsInfluencer) return;
    const IRigidBody* body = BodyOf(ai);
    if (body == nullptr) return;
    V3 forward;
    body->GetForwardVector(forward);
    const float h = Dot2(XZ(forward), mCurrentCookie.Forward);
    const float p = WRoadNetwork::GetPointNearSegmentDist(body->GetPosition(), mCurrentCookie.SegmentNumber);
    float walked = 0.0f;
    // A cookie is cut when it starts within the distance: with 3 m cookies and a distance of 7 m,
    // the first three are.
    for (int i = 0; i < count && walked < inf->m_Distance; ++i) {
        NavCookie& c = cookies[i];
        walked += c.Length;
        const float d = p - WRoadNetwork::GetPointNearSegmentDist(c.Centre, c.SegmentNumber);
        const float a = h < 0.0f ? d - inf->m_RightOffset : d + inf->m_LeftOffset;
        const float b = h < 0.0f ? d - inf->m_LeftOffset : d + inf->m_RightOffset;
        // A band wholly on one side of the centre pulls in that side's edge. One across the centre
        // leaves the wider free side: in -4..4 a band of -1..2 leaves 3 m on the left and 2 m on
        // the right, so the right edge moves to -1.
        if (a > 0.0f && b > 0.0f)
            c.RightOffset = Min(c.RightOffset, a);
        else if (a < 0.0f && b < 0.0f)
            c.LeftOffset = Max(c.LeftOffset, b);
        else if (c.RightOffset - b > a - c.LeftOffset)
            c.LeftOffset = Min(b, c.RightOffset - 0.1f);
        else
            c.RightOffset = Max(a, c.LeftOffset + 0.1f);
        c.Left = Across(c, c.LeftOffset);
        c.Right = Across(c, c.RightOffset);
    }
}

// For each body, estimates where the driver will meet it, finds the cookie there, picks a side to
// pass and cuts the cookies around that place. The cookies are changed in place, so the caller
// passes a working copy. Bodies are handled in list order, and each sees the corridor as narrowed
// by those before it.
void WRoadNav::HolePunchAvoidables(NavCookie* cookies, int count, float currentOffset, float deltaOffset, bool linepass)
{
    if (count == 0 || pAIVehicle == nullptr) return;
    IBody* avoidables[kMaxAvoidables];
    const int numAvoidables = FetchAvoidables(avoidables, kMaxAvoidables);
    if (numAvoidables == 0) return;

    bAvoidableAhead = false;
    const ISimable* simable = pAIVehicle->GetSimable();
    const IRigidBody* me = simable != nullptr ? simable->GetRigidBody() : nullptr;
    bAssertMsg(me != nullptr, "my_body");
    if (me == nullptr) return;
    const V3 myPos = me->GetPosition();
    const int mine = ClosestCookieAhead(myPos, cookies, count, nullptr);
    if (mine == -1) return;
    const NavCookie& M = cookies[mine];
    V3 myVel = me->GetLinearVelocity(), myRight, myForward;
    me->GetRightVector(myRight);
    me->GetForwardVector(myForward);
    const V3 myDim = me->GetDimension();
    const float mySpeed = me->GetSpeed();
    // Almost standing still, the driver is treated as creeping forward, so that the approach time
    // still has a direction to work with.
    if (mySpeed < 1.0f) myVel = myForward;
    const V2 F = M.Forward;
    V2 navForward = XZ(fForwardVector);
    const float nl = std::sqrt(Dot2(navForward, navForward));
    if (nl > 0.0f) navForward = {navForward.x / nl, navForward.y / nl};
    // One past the last index, so the first body that qualifies below becomes the nearest.
    int best = count;
    const bool racing = fPathType == kPathRacer || fPathType == kPathPlayer || fPathType == kPathPathy;
    const bool traffic = fNavType == kTypeTraffic;
    const bool drag = GRaceStatus::IsDragRace();

    for (int n = 0; n < numAvoidables; ++n) {
        IBody* body = avoidables[n];
        IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(body);
        IVehicleAI* his = vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr;
        UMath::Matrix4 m;
        body->GetTransform(m);
        V3 pos = Row(m.v3);
        // More than 5 m above or below the road ahead counts as another level, such as a bridge.
        if (std::fabs(pos.y - M.Centre.y) > 5.0f) continue;
        const V3 hisRight = Row(m.v0), hisForward = Row(m.v2);
        V3 dim;
        body->GetDimension(dim);
        const DriverClass driver = vehicle != nullptr ? vehicle->GetDriverClass() : DRIVER_NONE;
        const bool heTraffic = vehicle != nullptr && (driver == DRIVER_TRAFFIC || driver == DRIVER_NONE);
        // A traffic trailer standing more than 45 degrees across the road is replaced, for racers,
        // by a small box 6 m behind its centre.
        if (racing && heTraffic && std::fabs(Dot2(XZ(hisRight), F)) > 0.707f &&
            vehicle->GetVehicleClass() == VehicleClass::TRAILER) {
            pos = {pos.x - 6.0f * hisForward.x, pos.y - 6.0f * hisForward.y, pos.z - 6.0f * hisForward.z};
            dim.x = dim.z = 1.8f;
        }
        const V3 to = Sub3(pos, myPos);
        // Reach along the road, from the half sizes and the body's angle. A body of 1 by 2.5 m
        // gets 0.5 + 1 + 2.5 = 4 m when aligned and 0.5 + 1 + 1 = 2.5 m when crosswise.
        const float hisExtent =
            0.5f + dim.x + dim.z * std::fabs(Dot2(XZ(hisForward), F)) + dim.x * std::fabs(Dot2(XZ(hisRight), F));
        const float myExtent = 0.5f + myDim.x + myDim.z;
        const float ahead = Dot2(XZ(to), F);
        const float sideExtent =
            myDim.x + dim.z * std::fabs(Dot3(myRight, hisForward)) + dim.x * std::fabs(Dot3(myRight, hisRight));
        const float side = std::fabs(Dot3(to, myRight));
        unsigned int cutFlags = 0;
        // Flag 2 marks a body level with the driver or behind; such a body skips the influence and
        // closing tests below. With both extents 4 m and the body 6 m ahead, a fast driver flags
        // it (6 - 4 <= 4) but a slow one does not (6 + 4 > 4).
        if (traffic || mySpeed < 20.0f) {
            if (ahead + hisExtent < myExtent) cutFlags = 2;
        } else if (ahead - hisExtent <= myExtent) {
            cutFlags = 2;
        }
        if (ahead < -(myExtent + hisExtent)) continue;
        if (ahead + hisExtent < 0.0f && side < sideExtent) continue;  // right behind
        V3 hisVel;
        body->GetLinearVelocity(hisVel);
        // The approach is timed between the facing ends, not the centres. Capping each shift at
        // the gap keeps the ends from passing each other: with extents of 4 m, bodies 20 m apart
        // are both shifted 4 m, those 10 m apart only 2 m, and those within 8 m not at all.
        const float gap = Max(ahead - (myExtent + hisExtent), 0.0f);
        const float myShift = Min(myExtent, gap), hisShift = Min(hisExtent, gap);
        const V3 myNose = {myPos.x + F.x * myShift, myPos.y, myPos.z + F.y * myShift};
        const V3 hisNose = {pos.x - F.x * hisShift, pos.y, pos.z - F.y * hisShift};
        float closing = 0.0f;
        const float approach = TimeToClosestApproach(myNose, myVel, hisNose, hisVel, &closing);
        const bool ignoreTime = racing && heTraffic;
        bool blocked = false;
        if (!(cutFlags & 2u)) {
            CheckInfluences(pAIVehicle, his, ahead);
            if (closing <= 0.0f && !ignoreTime) {
                // A body that is not getting closer still matters when near. Traffic keeps a
                // longer distance: at 10 m/s with extents of 4 m it is 8 + 5 + 8 = 21 m.
                const float safe = myExtent + hisExtent + (traffic ? 0.5f * mySpeed + 2.0f * myExtent : 0.0f);
                if (ahead > safe) continue;
                if (traffic && side > sideExtent + 1.0f) continue;
                // Without this, a traffic car following at equal speed would get the 3 s default
                // and be dropped by the next test.
                blocked = traffic;
            }
        }
        if (!ignoreTime && !blocked && approach >= 3.0f) continue;
        const float trailing = Dot2(XZ(hisVel), F);
        // Moves the body on by its speed along the road, then back by both extents, to the point
        // where contact would begin. At 5 m/s, 2 s away and with extents adding up to 8 m, that is
        // 2 m further on.
        const float along = approach * trailing - (hisExtent + myExtent);
        const V3 impact = {pos.x + F.x * along, pos.y, pos.z + F.y * along};
        const int k = ClosestCookieAhead(impact, cookies, count, nullptr);
        if (k == -1) continue;
        // A reference, so the offsets read below include cuts already made for earlier bodies.
        const NavCookie& K = cookies[k];
        const V2 a = {hisForward.x * dim.z, hisForward.z * dim.z}, b = {hisRight.x * dim.x, hisRight.z * dim.x};
        const V2 leftDiag = Sub2(a, b), rightDiag = {a.x + b.x, a.y + b.y};
        const float lateralSpeed = Cross2(XZ(hisVel), K.Forward);
        const float both = myExtent + hisExtent - (traffic ? 1.0f + myDim.x + dim.x : 0.0f);
        // Keeps the speed of the body at the nearest cookie; bodies overlapping the driver
        // lengthwise do not count.
        if (k < best && ahead > both) {
            best = k;
            fOccludingTrailSpeed = trailing;
        }
        // At most one second of sideways drift is predicted, however far off the meeting is.
        const float t = Clamp(approach, 0.0f, 1.0f);
        const float offsetChange = lateralSpeed * t;
        float extraWidth = (1.0f - 0.8f) * offsetChange;
        V3 cut = impact;
        if (!linepass) {
            const float s = 0.8f * offsetChange;
            cut.x += K.Forward.y * s;
            cut.z -= K.Forward.x * s;
        } else {
            const float onto = Dot2(Sub2(XZ(K.Centre), XZ(pos)), K.Forward);
            // In a line pass the body is taken at its present sideways place, carried along the
            // road to level with the cookie's centre, with no drift added.
            cut = {pos.x + K.Forward.x * onto, pos.y, pos.z + K.Forward.y * onto};
        }
        const float aheadAtK = Dot2(Sub2(XZ(cut), XZ(K.Centre)), K.Forward) - Dot2(Sub2(XZ(myPos), XZ(K.Centre)), K.Forward);
        // Fades the margins and the predicted offset according to how far ahead of the driver the
        // cut lies, over -6 to 6 m.
        const float close = UMath::Ramp(aheadAtK, -6.0f, 6.0f);
        extraWidth *= close;
        const float hisOffset = Cross2(Sub2(XZ(cut), XZ(K.Centre)), K.Forward);
        const float halfWidth =
            extraWidth + Max(std::fabs(Cross2(rightDiag, K.Forward)), std::fabs(Cross2(leftDiag, K.Forward)));
        // Estimated sideways place of the driver at the meeting point. It only decides the passing
        // side when the room does not.
        float newOffset = currentOffset + deltaOffset * 0.2f * t * close + 2.0f * Cross2(navForward, K.Forward);
        if (linepass) {
            const float line = K.LeftOffset + K.LineParam * (K.RightOffset - K.LeftOffset);
            newOffset += Clamp(line - hisOffset, -0.5f, 0.5f);
        }
        const float safety = close * (drag ? 0.8f : (heTraffic ? 2.2f : 1.0f));
        const float roomRight = K.RightOffset - hisOffset - halfWidth;
        const float roomLeft = hisOffset - halfWidth - K.LeftOffset;
        // Leans toward the roomier side by up to 1 m. Room beyond 5 m counts for nothing, so 9 m
        // against 4 m gives 5 - 4 = 1.
        if (linepass) newOffset += Clamp(Min(roomRight, 5.0f) - Min(roomLeft, 5.0f), -1.0f, 1.0f);
        const float need = safety + fVehicleHalfWidth;
        const bool fitsRight = roomRight > need, fitsLeft = roomLeft > need;
        // If just one side fits, it is taken; if both or neither do, the driver keeps to the side
        // it is already heading for. In a corridor of -5..5 with the body at 1, half width 1 and a
        // need of 3.2, the right has 3 m and the left 5 m, so it passes left.
        const bool passLeft = fitsRight != fitsLeft ? fitsLeft : newOffset < hisOffset;
        const float radius = safety + halfWidth + fVehicleHalfWidth;
        bool wasCut = false;
        // A line pass starts two cookies early, so the line begins to move over before reaching
        // the body.
        const int from = linepass ? (k - 2 > 0 ? k - 2 : 0) : k;
        for (int i = from; i < count; ++i) {
            const bool cutHere = CookieCutter(cookies[i], cut, radius, passLeft, cutFlags);
            // If the disc misses the corridor at the meeting cookie, the body is not in the way
            // and the walk ends. A miss at another cookie does not end it.
            if (!cutHere && i == k) break;
            wasCut = wasCut || cutHere;
            const NavCookie& c = cookies[i];
            // Stops once the cookie lies more than twice both extents past the impact point.
            if (Dot2(Sub2(XZ(impact), XZ(c.Centre)), c.Forward) + 2.0f * (myExtent + hisExtent) < 0.0f) break;
        }
        // Only the nearest body so far is remembered, and one found later at a nearer cookie
        // overwrites it.
        if (traffic && best == k) {
            bool closeBy = false;
            if (!wasCut) {
                const float passing = halfWidth + fVehicleHalfWidth;
                // Even without a cut, a corridor too narrow to pass in makes a body close to its
                // centre count as an obstacle.
                if (K.LeftOffset < passing || K.RightOffset < passing)
                    closeBy = std::fabs(Cross2(Sub2(XZ(pos), XZ(K.Centre)), K.Forward)) < passing;
            }
            if (wasCut || closeBy) {
                bAvoidableAhead = true;
                fAvoidableAheadExtent = hisExtent;
                fAvoidableAheadVelocity = hisVel;
                fAvoidableAheadPosition = pos;
                bAvoidableAheadCrashed = his != nullptr && his->IsCrashed();
            }
        }
    }
    // The reserved bands come after the bodies and the centres last, since both kinds of cut
    // measure from the original centres.
    HolePunchInfluences(pAIVehicle, cookies, count);
    ClampCookieCentres(cookies, count);
}
