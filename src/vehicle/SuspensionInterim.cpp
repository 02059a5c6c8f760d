// Traction modes, powerslide, spin-out, road assists, collision responses and
// rumble of the suspension base.
// Interim: least forms until the handling states and the assists are built:
// the traction mode only switches, no drift or spin-out ever starts, and the
// road, collision and rumble updates do nothing.
#include "vehicle/Suspension.h"

// Interim: the mode switches at once; no blend, no variables loaded.
void Suspension::SetTractionMode(ETractionMode mode, ETractionMode, float)
{
    if (mode > eTractionModeNone && mode < eTractionModeNum) mTractionMode = mode;
}

// Interim: nothing blends yet.
void Suspension::UpdateTractionMode(float) {}
// Interim: no spin-out starts.
void Suspension::DoSpinOut(const State&, const SpinOutSettings&) {}
void Suspension::UpdateSpinout(const State&) {}
void Suspension::ResetSpinout() { mIsDoingSpinout = false; }
bool Suspension::IsDoingSpinout() const { return mIsDoingSpinout; }
// Interim: no drag hard stop, curve tags or AI drifts.
void Suspension::UpdateDragHardStop(const State&) {}
void Suspension::UpdatePowerslideCurveTag(const State&) {}
void Suspension::UpdateAIPowerslide(const State&) {}
// Interim: no road information, collision response or rumble.
void Suspension::UpdateRoadNavInfo(const State&) {}
void Suspension::UpdateWallCollisionResponse(const State&) {}
void Suspension::UpdateVehicleCollisionResponse(const State&) {}
void Suspension::UpdateRumble(const State&) { mInstantRumble = 0.0f; }

// Interim: never powersliding.
bool Suspension::IsPowersliding() const { return false; }
float Suspension::GetPowerslideDir() const { return 0.0f; }
float Suspension::GetPowerslideAngle() const { return 0.0f; }
bool Suspension::IsDoingBrakePowerslide() const { return false; }
PowerslideExitReason Suspension::GetPowerslideExitReason() const { return kPowerslideExitReason_NA; }
bool Suspension::ShouldBestAIBePowersliding() const { return false; }
int Suspension::PowerslideChainingTimes() const { return 0; }
void Suspension::StopPowerslide() {}
void Suspension::TriggerAIPowerslide(float, float) { mTriggerAIPowerslide = true; }
bool Suspension::CanAIPowerslide(float) { return false; }
float Suspension::GetSteeringInput() const { return 0.0f; }
bool Suspension::IsInPowerSlideZone() const { return false; }
float Suspension::GetPowerSlideMinSpeed() const { return 0.0f; }
