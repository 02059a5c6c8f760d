// The car animation slots a playing scene drives: slots 0 to 9 the race cars
// "car1" to "car10", slot 10 "cop1" and 11 to 13 "cop2" to "cop4".
#pragma once

class CAnimCtrl;
class IVehicle;

struct CarAnimationState {
    CAnimCtrl* AnimCtrl;    // the car's controller, or null
    IVehicle* mIVehicle;
    int HaveLastCarPosition;  // frames since the car was placed; -1 asks for a fresh placement
    int CarIndex;           // -1: the slot is free
};

constexpr int kNumCarAnimationStates = 14;
constexpr int kNumRaceCarSlots = 10;
extern CarAnimationState gCarAnimationStates[kNumCarAnimationStates];
// Each slot's part of its animation names: "ZPM_Car1" to "ZPM_Car10", "ZPM_Cop1" to "ZPM_Cop4".
extern const char* const Car_Name[kNumCarAnimationStates];

// How far above the ground a scene sets a car it does not fully control.
constexpr float NIS_FUDGE = 0.25f;
// Lists the loaded banks' animation names when a car's animations are missing.
extern bool AnimCfg_DebugOutput;

// Deletes every slot's controller.
void ClearCarAnimationControllers();
// Forgets the vehicle in the first used slot that holds it.
void ResetCarAnimState(IVehicle* vehicle);
