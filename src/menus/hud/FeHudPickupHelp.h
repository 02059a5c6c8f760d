// The repair reminder: a player holding a repair pick-up with no nitrous bar
// left is shown which button uses it.
#pragma once

#include "events/Dudaza.h"
#include "gameplay/ePickUpType.h"
#include "menus/hud/HudElement.h"

struct MNotifyGotPickUp;
struct MNotifyPickUpUsed;

class FeHudPickupHelp : public HudElement {
public:
    FeHudPickupHelp(const char* package, IPlayer* player);
    ~FeHudPickupHelp() override;

    void Update(IPlayer* player) override;

    void OnPickedUp(const MNotifyGotPickUp& message) const;
    void OnUsePickUp(const MNotifyPickUpUsed& message) const;

    IPlayer* mPlayer;
    int mCurrentController = -1;
    mutable ePickUpType mCurrentPickUp = ePickUpType_Total;
    bool mIsVisible = false;
    FEObject* mPickupHelpIcon = nullptr;
    Dudaza::HHANDLER mPickedUpHandler = nullptr;
    Dudaza::HHANDLER mUsePickUpHandler = nullptr;

private:
    void ShowButton(int controller);
};
