// The parts of roadblock deployment that do not touch the manager's pool:
// the site down the road, the layout's frame, the props and the messages.
#include "ai/AIRoadBlockDeploy.h"

#include <cmath>

#include "ai/AIMath.h"
#include "attrib/AttribHash.h"
#include "core/com/UCOMFactory.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "sim/SimCollisionUtil.h"
#include "sim/interfaces/IActivity.h"
#include "sim/interfaces/IPlaceableScenery.h"
#include "world/PropModels.h"
#include "world/WCollisionMgr.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

namespace RoadBlockDeploy {

// A replaceable function pointer: PlaceProp makes its props through it, so another maker can be
// put in without touching the placement code.
bool (*CreateProp)(IPlaceableScenery** out, const char* name, unsigned long attributes) = Props::CreateInstance;

namespace {

constexpr float kLookAhead = 250.0f;
constexpr float kMinSegmentLength = 40.0f;
constexpr float kMaxStretch = 1.14f;
constexpr const char* kBarrierProp = "Xou_Sawhorse_1b_00";
constexpr const char* kSpikeStripProp = "Xou_SpikeBelt_1b_00";
// Cars by the quarter-metres of road width (plus one for the kerb), before
// the one more every roadblock asks for.
constexpr int kCarsByWidth[] = {2, 2, 3, 3, 4, 4, 5};

const SupportPlan kNoSupport = {0, {}};
// Rows are picked by strategy - E_BRAKE, so they must keep the order of the strategy values. The
// leading number has to match the count of goal names after it.
const SupportPlan kSupportPlans[] = {
    {1, {"AIGoalPursuit"}},
    {2, {"AIGoalPursuit", "AIGoalPursuit"}},
    {2, {"AIGoalHeadOnRam", "AIGoalHeadOnRam"}},
    {4, {"AIGoalStaticRoadBlock", "AIGoalStaticRoadBlock", "AIGoalStaticRoadBlock", "AIGoalStaticRoadBlock"}},
};

float Distance(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

// Follows the road 250 m on from the position and rejects unsuitable segments one test at a time.
// site is written only after the last test, so a false result leaves it untouched.
bool FindSite(const UMath::Vector3& position, const UMath::Vector3& direction, Site& site)
{
    WRoadNav nav;
    nav.SetCookieTrail(true);
    nav.SetPathType(WRoadNav::kPathCop);
    nav.SetNavType(WRoadNav::kTypeDirection);
    nav.InitAtPoint(position, direction, false, 1.0f);
    if (!nav.IsValid()) return false;
    // A straight-line point used to guide the move along the road; it lies 250 m away only if
    // direction has unit length.
    const UMath::Vector3 ahead{position.x + direction.x * kLookAhead, position.y + direction.y * kLookAhead,
                               position.z + direction.z * kLookAhead};
    nav.IncNavPosition(kLookAhead, ahead, 0.0f, false);
    // Checked a second time because the move itself may have lost the road, and the index must be
    // in range before GetSegment uses it.
    if (!nav.IsValid() || nav.fSegmentInd < 0 || nav.fSegmentInd >= static_cast<int>(WRoadNetwork::GetNumSegments()))
        return false;
    const WRoadSegment& segment = WRoadNetwork::GetSegment(nav.fSegmentInd);
    // Either flag alone is enough to reject the segment.
    if ((segment.fFlags & (kSegDecision | kSegNoTraffic)) != 0) return false;
    if (segment.GetLength() < kMinSegmentLength) return false;
    if (WRoadNetwork::GetSegmentProfile(segment, nav.fNodeInd).fNumZones < 1) return false;
    site.left = nav.GetLeftPosition();
    site.right = nav.GetRightPosition();
    site.forward = AI::Math::Unit(nav.fForwardVector);
    site.width = Distance(site.left, site.right);
    return true;
}

// The cast cuts off the fraction: a width of 15 gives 16 / 4 = step 4, so 4 + 1 = 5 cars, while
// 14.9 stays at step 3 and gives 4. The step is held to 0..6, the table's indices, so the answer
// lies between 3 and 6.
int CarsWanted(float width)
{
    const int step = std::min(static_cast<int>((width + 1.0f) * 0.25f), 6);
    return kCarsByWidth[std::max(step, 0)] + 1;
}

// Puts the centre half the layout's width in from the road edge nearer the target. For a road 20 m
// wide and a layout needing 12, share is 0.5 * 12 / 20 = 0.3, or 6 m in, and the stretch of 21 /
// 12 = 1.75 is cut to 1.14. mMinimumWidthRequired divides, so it must be above zero.
Frame MakeFrame(const Site& site, const RoadblockSetup& setup, const UMath::Vector3& target)
{
    Frame frame;
    const bool fromRight = Distance(site.right, target) < Distance(site.left, target);
    const UMath::Vector3& base = fromRight ? site.right : site.left;
    const UMath::Vector3& other = fromRight ? site.left : site.right;
    // A site of no width has both edges at one point, so the fallback only avoids dividing by
    // zero.
    const float share = site.width > 0.0f ? 0.5f * setup.mMinimumWidthRequired / site.width : 0.5f;
    frame.centre = {base.x + (other.x - base.x) * share, base.y + (other.y - base.y) * share,
                    base.z + (other.z - base.z) * share};
    frame.stretch = std::clamp((site.width + 1.0f) / setup.mMinimumWidthRequired, 1.0f, kMaxStretch);
    Util_GenerateMatrix(frame.orientation, site.forward, nullptr);
    return frame;
}

// Only the offset across the road is stretched: 4 m at a stretch of 1.14 becomes 4.56, while the
// offset along the road stays as laid out. The element's angle turns the road's forward direction,
// not a world axis.
void PlaceElement(const Frame& frame, const RoadblockElement& element, UMath::Vector3& position,
                  UMath::Vector3& facing)
{
    const UMath::Matrix4& m = frame.orientation;
    const float x = element.mOffsetX * frame.stretch, z = element.mOffsetZ;
    position = {frame.centre.x + m.v0.x * x + m.v2.x * z, frame.centre.y + m.v0.y * x + m.v2.y * z,
                frame.centre.z + m.v0.z * x + m.v2.z * z};
    const UMath::Vector3 forward{m.v2.x, m.v2.y, m.v2.z};
    AI::Math::RotateInXZ(element.mAngle, forward, facing);
}

void PlaceProp(AIRoadBlock& roadBlock, AIPursuit& pursuit, const RoadblockElement& element,
               const UMath::Vector3& position, const UMath::Vector3& facing)
{
    const bool spikes = element.mElementType == kSpikeStrip;
    const char* name = spikes ? kSpikeStripProp : kBarrierProp;
    IPlaceableScenery* prop = nullptr;
    const bool made = CreateProp(&prop, name, Attrib::StringToKey(name)) && prop != nullptr;
    // Sent before the check on the prop, so a spike strip is announced even if making it failed.
    // The offset is the layout's own, unstretched and cut to whole metres: 3.7 goes out as 3.
    if (spikes) SendRoadBlockMessage("Position", static_cast<int>(element.mOffsetX));
    if (!made) return;
    WCollisionMgr collision(0, 3);
    float height = 0.0f;
    UMath::Vector3 normal{0.0f, 1.0f, 0.0f};
    UMath::Vector3 up{0.0f, 1.0f, 0.0f};
    // If no ground is found, up stays vertical. A normal pointing down is reversed so the prop
    // doesn't end up upside down.
    if (collision.GetWorldHeightAtPointRigorous(position, height, &normal))
        up = normal.y < 0.0f ? UMath::Vector3{-normal.x, -normal.y, -normal.z} : normal;
    UMath::Matrix4 placement;
    Util_GenerateMatrix(placement, facing, &up);
    placement.v3 = {position.x, position.y, position.z, 1.0f};
    roadBlock.AddSmackable(prop, spikes);
    ++pursuit.mNumSpikeStripsDeployed;
    prop->Place(placement, true);
}

AIRoadBlock* MakeRoadBlock()
{
    Sim::IActivity* made =
        UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::CreateInstance(UCrc32("AIRoadBlock"), Sim::Param());
    // A null from the factory passes through the cast as null, so callers must check the result.
    return dynamic_cast<AIRoadBlock*>(made);
}

void SendRoadBlockMessage(const char* port, int data) { MReqRoadBlock(data).Send(EventSys::Hash32(port)); }

void SendUnspawnCop(IVehicle* vehicle, int reason)
{
    // Without a vehicle or its simable there is no handle to send, so no message goes out.
    const ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
    if (simable == nullptr) return;
    MUnspawnCop(simable->GetInstanceHandle(), reason).Send(EventSys::Hash32("SoundAI"));
}

// Strategies outside the range get the empty plan, so the returned reference can always be read
// and a loop over its count does nothing. HEAVY_ROADBLOCK must not reach past the last row of the
// table.
const SupportPlan& PlanFor(int strategy)
{
    return strategy >= E_BRAKE && strategy <= HEAVY_ROADBLOCK ? kSupportPlans[strategy - E_BRAKE] : kNoSupport;
}

}  // namespace RoadBlockDeploy
