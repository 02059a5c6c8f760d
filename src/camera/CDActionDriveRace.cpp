// What the drive action reads of the race around the followed car: the
// expired time limit that holds the outside camera, the roadblock ahead, and
// the debug text of a racer or cop the view watches.
#include <cmath>

#include "ai/AIPursuit.h"
#include "ai/AIServices.h"
#include "ai/AITarget.h"
#include "camera/CDActionDrive.h"
#include "camera/CameraGeometry.h"
#include "camera/CameraMover.h"
#include "core/math/bCoordSys.h"
#include "devlink/ScreenPrintf.h"
#include "gameplay/GRaceStatus.h"
#include "physics/VehicleClass.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

using namespace CameraGeometry;

namespace {

// Metres-per-second to miles-per-hour for the debug speed.
constexpr float kMphPerMps = 2.23699f;

// Gives the position in render axes, the same ones the anchor uses, so the two can be subtracted.
// The output is not written when the vehicle has no rigid body.
bool PositionOf(IVehicle& vehicle, bVector3* out)
{
    const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(&vehicle);
    if (body == nullptr) return false;
    const UMath::Vector3& p = body->GetPosition();
    bConvertFromVesk(*out, bVector3(p.x, p.y, p.z));
    return true;
}

// The race position of the racer the driver aims at; 0 when it aims at no racer.
int AimedRank(const IVehicleAI* ai)
{
    const AITarget* aim = ai != nullptr ? ai->GetTarget() : nullptr;
    GRaceStatus* race = GRaceStatus::fObj;
    if (aim == nullptr || !aim->mValid || race == nullptr) return 0;
    const GRacerInfo* racer = race->GetRacerInfo(aim->mTargetSimable);
    return racer != nullptr ? racer->GetRanking() : 0;
}

// A missing simable or one without IPerpetrator counts as heat 0.
float HeatOf(ISimable* simable)
{
    const IPerpetrator* perpetrator = simable != nullptr ? UCOM::QueryInterface<IPerpetrator>(simable) : nullptr;
    return perpetrator != nullptr ? perpetrator->GetHeat() : 0.0f;
}

}  // namespace

// Update returns early when this is true, so the anchor is no longer fed and the camera stays
// behind.
bool CDActionDrive::IsHeldByExpiredTime() const
{
    const GRaceStatus* race = GRaceStatus::fObj;
    // All of these must hold: an outside view, a race with a time limit, and no time left. A
    // remainder of exactly zero counts as expired.
    if (mMover == nullptr || !mMover->IsOutsidePOV() || race == nullptr || !race->GetIsTimeLimited() ||
        race->GetRaceTimeRemaining() > 0.0f)
        return false;
    // A player who made it in time keeps the camera moving.
    GRacerInfo* racer = GRaceStatus::fObj->GetRacerInfo(mPlayer != nullptr ? mPlayer->GetSimable() : nullptr);
    // A player with no racer record is held too.
    return racer == nullptr || !racer->IsFinishReason(kFinishReason_Completed);
}

// Uses the anchor as the last frame left it, because Update asks before feeding it again.
bool CDActionDrive::IsCloseToRoadBlock() const
{
    IVehicleAI* ai = mVehicle != nullptr ? mVehicle->GetAIVehiclePtr() : nullptr;
    const AIPursuit* pursuit = ai != nullptr ? ai->GetPursuit() : nullptr;
    if (pursuit == nullptr) return false;
    // At a speed of 40 the reach is 10. At 12 or below it is no more than 3, and since nearer cops
    // are ignored the answer is then always false.
    const float reach = 0.25f * mAnchor->mVelMag;
    float nearest = 0.0f;
    // The pursuit's nearest roadblock cop acts as a gate: when it is missing or out of range, the
    // list of cops is not walked.
    if (pursuit->GetNearestCopInRoadblock(&nearest) == nullptr || nearest <= 3.0f || nearest >= reach) return false;
    const bVector3 forward(mAnchor->mGeomRot.v0.x, mAnchor->mGeomRot.v0.y, mAnchor->mGeomRot.v0.z);
    const bVector3 side(mAnchor->mGeomRot.v1.x, mAnchor->mGeomRot.v1.y, mAnchor->mGeomRot.v1.z);
    for (IVehicle* cop : IVehicle::GetList(VEHICLE_AICOPS)) {
        bVector3 position;
        // Inactive cops, those of a class other than CAR and those without a body cannot count as
        // part of the block.
        if (!cop->IsActive() || cop->GetVehicleClass() != VehicleClass::CAR || !PositionOf(*cop, &position)) continue;
        const bVector3 offset = Sub(position, mAnchor->mGeomPos);
        const float distance = Length(offset);
        // The lower bound also keeps the division below away from zero.
        if (distance <= 3.0f || distance >= reach) continue;
        // Ahead within about 45 degrees, and close to the car's line.
        if (Dot(offset, forward) / distance > 0.7f && std::fabs(Dot(offset, side)) < 2.75f) return true;
    }
    return false;
}

// Each line moves y down before it prints, so the first lands at 56 and a skipped fact leaves no
// gap. AI, transmission and engine may each be missing.
void CDActionDrive::PrintTargetDebug(IVehicle& vehicle, int index, bool cop) const
{
    IVehicleAI* ai = vehicle.GetAIVehiclePtr();
    ISimable* simable = vehicle.GetSimable();
    int y = 40;
    constexpr int kLine = 16;
    if (!cop) {
        if (ai != nullptr && ai->IsFacingWrongWay()) ScreenPrintf(20, y += kLine, "GOING WRONG WAY!");
        ScreenPrintf(20, y += kLine, "Heat: %f", static_cast<double>(HeatOf(simable)));
        // For a racer the index is its place in the race's table; without an AI the action prints
        // as empty text.
        ScreenPrintf(20, y += kLine, "#%d AI ACTION: %s", index, ai != nullptr ? ai->GetActionNameString() : "");
    } else {
        ScreenPrintf(20, y += kLine, "COP ACTION: %s", ai != nullptr ? ai->GetActionNameString() : "");
    }
    if (const ITransmission* transmission = UCOM::QueryInterface<ITransmission>(&vehicle))
        ScreenPrintf(20, y += kLine, "SPEED: %f MPH", static_cast<double>(transmission->GetSpeedometer() * kMphPerMps));
    if (const IEngine* engine = UCOM::QueryInterface<IEngine>(&vehicle))
        ScreenPrintf(20, y += kLine, "HP: %f", static_cast<double>(engine->GetHorsePower()));
    // Rank 0 means no racer is aimed at, and the line is left out.
    if (const int rank = AimedRank(ai)) ScreenPrintf(20, y += kLine, "TARGETTING RANK #%d", rank);
    const AIPursuit* pursuit = ai != nullptr ? ai->GetPursuit() : nullptr;
    // Formation time and target heat come from the pursuit, so they appear only for a cop that is
    // in one.
    if (cop && pursuit != nullptr) {
        ScreenPrintf(20, y += kLine, "FORM. TIME LEFT: %f", static_cast<double>(pursuit->mActiveFormationTime));
        // This is the heat of the car being chased, not of the cop.
        ScreenPrintf(20, y += kLine, "TARGET HEAT: %f", static_cast<double>(HeatOf(pursuit->GetTargetSimable())));
    }
}
