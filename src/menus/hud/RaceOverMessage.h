// The end of the player's race on the HUD: a looping message on the message
// board (engine blown, time limit exceeded, or finished with the race time),
// and, when asked for, the results five seconds of world time later.
#pragma once

#include "core/Timer.h"
#include "menus/hud/HudElement.h"
#include "sim/interfaces/IRaceOverMessage.h"

class FEString;

class RaceOverMessage : public HudElement, public IRaceOverMessage {
public:
    // Adds IRaceOverMessage to the HUD object `hud`.
    RaceOverMessage(const char* package, int playerNumber, UCOM::Object* hud);

    void Update(IPlayer* player) override;
    // Two requests before the message is posted still give one message.
    void RequestRaceOverMessage(IPlayer* player, bool followWithResults) override;

    // The message for the player's race time (at most 63 characters).
    void ComposeMessage(char* text, int size) const;

    int mPlayerNumber;
    bool mShowMessage = false;
    bool mFollowWithResults = false;
    Timer mTimerToNextStep;
    FEObject* mEvtCompleteGroup = nullptr;
    FEString* mFinishPosition = nullptr;
    FEString* mFinishLine1 = nullptr;
    FEString* mFinishLine2 = nullptr;
};
