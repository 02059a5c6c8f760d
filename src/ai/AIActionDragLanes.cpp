// The drag action's lanes: the navigator kept ahead in the drag lane, the
// best lane taken every update, and the swerve after a side contact.
#include "ai/AIActionDrag.h"
#include "ai/AIDragLanes.h"
#include "ai/AITuningCurves.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WRoadNetwork.h"

void AIActionDrag::UpdateNavPos(float, const UMath::Vector3&)
{
    WRoadNav* nav = mAI != nullptr ? mAI->GetDriveToNav() : nullptr;
    if (nav == nullptr || !nav->IsValid() || mIRigidBody == nullptr) return;
    const float ahead = kLookAheadShare * HumanDragNavLookAheadTable.GetValue(mIRigidBody->GetSpeed());

    // Along the segment the way the navigator runs.
    UMath::Vector3 forward;
    WRoadNetwork::GetSegmentForwardVector(nav->GetSegment(), forward);
    if (nav->fNodeInd == 0) forward = {-forward.x, -forward.y, -forward.z};
    const UMath::Vector3& at = mIRigidBody->GetPosition();
    const float p = (nav->fPosition.x - at.x) * forward.x + (nav->fPosition.y - at.y) * forward.y +
                    (nav->fPosition.z - at.z) * forward.z;
    if (p < ahead && nav->fDeadEnd == 0) {
        const AIDrag::DragNavScope drag(*nav);
        nav->IncNavPosition(ahead - p, forward, ahead, false);
    }
    nav->UpdateOccludedPosition(false, false, nullptr);

    const float speed = mVehicle != nullptr ? mVehicle->GetSpeed() : 0.0f;
    if (speed < kSteerSpeed) {
        const AIDrag::DragNavScope drag(*nav);
        nav->ChangeDragLanes(0);
    } else {
        mAI->DoSteering();
        mAI->SetDriveTarget(nav->fPosition);
    }
}

void AIActionDrag::CheckTrafficCarBlockages()
{
    Offsets.ScoreLanes(mIVehicleAI, mRBComplex, 3, VEHICLE_ALL);
    if (Offsets.NumberOfLanes == 0) {
        // No drag lanes here: nothing to choose and nobody to slow for.
        mVelocityScale = 1.0f;
        return;
    }
    unsigned int best = Offsets.CurrentLane;
    for (unsigned int i = 0; i < Offsets.NumberOfLanes; ++i)
        if (Offsets.LaneScores[i] < Offsets.LaneScores[best]) best = i;
    mVelocityScale = Offsets.LaneScoresVelocity[best] > 0.0f ? kBlockedVelocityScale : 1.0f;
    WRoadNav* nav = mAI != nullptr ? mAI->GetDriveToNav() : nullptr;
    if (nav != nullptr) nav->ChangeLanes(Offsets.LaneOffsets[Offsets.RoadNavSegment][best], 0.0f);
}

void AIActionDrag::OnCollision(const Sim::Collision::Info& info)
{
    // The ground and anything from above are no side contact.
    if (info.normal.y > 0.5f || mRBComplex == nullptr || mAI == nullptr) return;
    WRoadNav* nav = mAI->GetDriveToNav();
    if (nav != nullptr) AIDrag::SettleAwayFromContact(*nav, mRBComplex->GetPosition(), info.position);
}
