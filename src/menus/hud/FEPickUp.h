// The held pick-up's icon: each pick-up's icon comes in when it is gathered
// and goes when it is used; the nitrous pick-up fills its bottle and leaves
// by itself.
#pragma once

#include "events/Dudaza.h"
#include "gameplay/ePickUpType.h"
#include "menus/hud/HudElement.h"

class FEScript;
struct MNotifyGotPickUp;
struct MNotifyPickUpUsed;

class FEPickUp : public HudElement {
public:
    // The nitrous bottle fills by this much a frame.
    static constexpr float kNitroFillPerFrame = 0.025f;

    FEPickUp(const char* package, IPlayer* player);
    ~FEPickUp() override;

    void Update(IPlayer* player) override;

    void OnPickedUp(const MNotifyGotPickUp& message) const;
    void OnUsePickUp(const MNotifyPickUpUsed& message) const;
    // Hides every icon, then brings in the held pick-up's.
    void ShowCurrentPickUp();
    // The icon of a pick-up type (the camera jammer shares the long-range
    // rocket's); null for no pick-up.
    FEObject* IconOf(ePickUpType type) const;

    IPlayer* mPlayer;
    FEObject* mNitroBottlePickUp = nullptr;
    FEObject* mNitroFillPickUp = nullptr;
    FEObject* mOilPickUp = nullptr;
    FEObject* mTirePickUp = nullptr;
    FEObject* mRocketPickUp = nullptr;
    FEObject* mVirusPickUp = nullptr;
    FEObject* mEMPPickUp = nullptr;
    FEObject* mWarpSpeedPickUp = nullptr;
    FEObject* mSmokeVisionPickUp = nullptr;
    FEObject* mLongRangeRocketPickUp = nullptr;
    FEObject* mRepairPickUp = nullptr;
    FEObject* mProtectiveShellPickUp = nullptr;
    FEObject* mHeatOpponentsPickUp = nullptr;
    FEObject* mLoseHeatPickUp = nullptr;
    FEObject* mCameraJammerPickUp = nullptr;
    FEObject* mRandomPickUp = nullptr;
    FEObject* mZYLPickUpGroup = nullptr;
    FEScript* mNitroBottlePickUpOutroScript = nullptr;
    FEScript* mNitroFillPickUpOutroScript = nullptr;
    FEScript* mZYLPickUpGroupFeShowScript = nullptr;
    FEMultiImage* mNitroFillPickUpImg = nullptr;
    ePickUpType mCurrentPickUp = ePickUpType_Total;
    Dudaza::HHANDLER mPickedUpHandler = nullptr;
    Dudaza::HHANDLER mUsePickUpHandler = nullptr;
    bool mIsDisplayingNitroAnim = false;
    float mNos = 0.0f;

private:
    FEPickUp* Self() const { return const_cast<FEPickUp*>(this); }
};
