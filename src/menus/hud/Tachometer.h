// The speedometer: the speed digits with their units, tinted while the car
// powerslides and flashing while it drafts; at the start the launch
// tachometer with its sweet spot, and in drag races the rev counter with the
// gear, the shift window and the engine heat.
#pragma once

#include "menus/hud/HudElement.h"

class FEString;

class Tachometer : public HudElement {
public:
    Tachometer(const char* package, int playerNumber);

    void Update(IPlayer* player) override;

    // The gear's text: the reverse and neutral labels, else "1" to "8".
    static const char* GetLetterForGear(int gear);
    // The digits' colour at a powerslide deceleration rate: white through
    // yellow to red as the slide brakes harder.
    static unsigned int PowerslideColour(float rate);

    FEObject* mSpeedoGroup = nullptr;
    FEString* mSpeedUnitsFEString = nullptr;
    FEString* mSpeedFEString = nullptr;
    FEString* mSpeedFEStringShadow = nullptr;
    FEObject* mSpeedFlasher = nullptr;
    FEObject* mSpeedGroup = nullptr;
    FEMultiImage* mRpmSweetspot = nullptr;
    FEImage* mNeedle = nullptr;
    FEObject* mRpmGroup = nullptr;
    FEImage* mRpmNeedle = nullptr;
    FEMultiImage* mRpmShiftIndicator = nullptr;
    FEMultiImage* mRpmEngineHeat = nullptr;
    FEString* mGearFEString = nullptr;
    const char* package_name;
    int mPlayerNumber;
    int mSpeedUnits = 0;
    float mMaxRpmVisible = 0.0f;
    bool mInitialized = false;
    bool mWasStaging = false;
    bool mWasDrifting = false;

private:
    void InitializeRpms();
    void UpdateUnits();
    void UpdateSpeed();
    void UpdateLaunch(float rpm);
    void UpdateDragHUD(IPlayer* player, float rpm);
};
