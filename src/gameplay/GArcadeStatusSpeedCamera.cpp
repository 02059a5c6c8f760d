// Speed cameras as the car sees them: whether it kept the limit inside the
// zone, and the wait before another zone counts; with the single-player
// status display that shows them.
#include "gameplay/GArcadeStatus.h"

#include "core/com/UCOM.h"
#include "devlink/ScreenPrintf.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/RUrTheZone.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// Tracks the speed limit and the camera wait for one car, and prints its debug values on screen.
// UpdateSpeedCamera works on one of two things per step: the limit flag inside a zone, or the
// reset timer outside it. PrintDebugStatus reads that flag to choose the colour of the limit it
// prints.
constexpr float kMphPerMetrePerSecond = 2.237f;
constexpr unsigned int kLimitKeptColour = 0xff00ff00u;
constexpr unsigned int kLimitBrokenColour = 0xffff0000u;
constexpr int kDebugX = -300;

}  // namespace

void GArcadeStatus::UpdateSpeedCamera(float dt)
{
    if (mIsInSpeedCameraZone) {
        IVehicle* vehicle = GetVehicle();
        // One step at or below the limit is enough to set the flag, and nothing in this method
        // clears it. With a limit of 60, a speed of 26.8 gives about 59.95 and counts; 27 gives
        // about 60.4 and does not.
        if (vehicle != nullptr && vehicle->GetSpeed() * kMphPerMetrePerSecond <= mSpeedLimit)
            mHasObeyedSpeedLimit = true;
    } else if (mCameraResetTimer > 0.0f) {
        // The wait stands still inside a zone. It may end slightly below 0, as 0.01 less a step of
        // 0.03 leaves -0.02, so test it with <= 0 and not == 0.
        mCameraResetTimer -= dt;
    }
}

void GArcadeStatus::PrintDebugStatus()
{
    ISimable* simable = mVehicleDamage.mSim;
    // The text positions are fixed, so lines for several human racers would overlap.
    if (simable == nullptr || !simable->IsPlayer() || GRaceStatus::fObj->GetNumHumanRacers() != 1) return;
    GRacerInfo* racer = GRaceStatus::fObj->GetRacerInfo(simable);
    GVehicleDamage& damage = mVehicleDamage;
    const Attrib::Gen::debug& show = mDebugAttrib;
    if (show.PrintLapTime() && racer != nullptr)
        ScreenPrintf(kDebugX, 100, kScreenPrintfWhite, "Lap Time:%6.2f", racer->mLapTimer.GetTime());
    if (show.PrintCarType()) ScreenPrintf(kDebugX, 80, kScreenPrintfWhite, "Cartype:%s", GetCarTypeDescription());
    if (show.PrintDamageScalars())
        ScreenPrintf(kDebugX, 140, kScreenPrintfWhite, "Atk:%3.2f Def:%3.2f", damage.GetAttackScalar(),
                     damage.GetDefenseScalar());
    if (show.PrintWallScalar())
        ScreenPrintf(kDebugX, 160, kScreenPrintfWhite, "Wall:%3.2f", damage.GetEnvironmentScalar());
    if (show.PrintRubberBand())
        ScreenPrintf(kDebugX, 60, kScreenPrintfWhite, "RBand:%5.2f[%3.2fx]", mDragForce, mRBandMultiplier);
    IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(simable);
    if (show.PrintHeat() && perp != nullptr)
        ScreenPrintf(kDebugX, 180, kScreenPrintfWhite, "Heat:%3.2f", perp->GetHeat());
    // The racer may be null here, which drops the lap time and style lines but leaves the others.
    RUrTheZone* zone = racer != nullptr ? RUrTheZone::Get(racer->GetIndex()) : nullptr;
    if (show.PrintStylePoints() && zone != nullptr)
        ScreenPrintf(kDebugX, 220, kScreenPrintfWhite, "Style:%f", static_cast<float>(zone->GetStylePoints()));
    if (show.PrintSpeedLimit() && mIsInSpeedCameraZone)
        ScreenPrintf(200, 225, mHasObeyedSpeedLimit ? kLimitKeptColour : kLimitBrokenColour, "Speed Limit:%3.0f",
                     mSpeedLimit);
}
