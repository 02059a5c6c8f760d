// Style points: the player's total, a pop-up with a level title, name,
// points and colour for each scored stunt (one at a time), the next medal
// target in a drift challenge, and the star gauge of career circuit and
// elimination races.
#pragma once

#include "gameplay/RUrTheZone.h"
#include "menus/hud/HudElement.h"

class FEString;
class ISimable;

class FeStylePoints : public HudElement {
public:
    FeStylePoints(const char* package, int playerNumber);

    using HudElement::Update;
    void Update(IPlayer* player, float dt);
    void StartNewMode(IPlayer* player, int raceType) override;

    // The pop-up colour script and the name label of an announced style; any
    // other style is reported and answers 0.
    static unsigned int GetStyleColourHash(RUrTheZone::Style style);
    static unsigned int GetStyleLocalizationHash(RUrTheZone::Style style);
    // The level sound of a style, unless the race keeps it quiet.
    void TriggerRaceMessageSound(RUrTheZone::Style style, int level, ISimable* vehicle);

    FEObject* mStyleGroup = nullptr;
    FEString* mStyleText = nullptr;
    FEString* mStylePoints = nullptr;
    FEString* mStylePointsShadow = nullptr;
    FEObject* mDriftGroup = nullptr;
    FEString* mDriftPointTarget = nullptr;
    FEString* mDriftPointTargetShadow = nullptr;
    FEObject* mStyleStarGroup = nullptr;
    FEImage* mStyleStarImage = nullptr;
    bool mInitStylePoints = true;
    int mStylePointQuintile = 0;
    int mCurrentStylePoints = 0;
    float mStyleMessageTimer = 0.0f;
    float mStyleMessageDisplayTime = 2.0f;
    float mOldStylePoints = 0.0f;
    int mPlayerNumber;

private:
    int UpdateDriftTargets(RUrTheZone& zone, ISimable* car);
    // Whether the queued style is shown as a pop-up.
    bool IsAnnounced(RUrTheZone::Style style, IPlayer* player, bool driftChallenge) const;
    void Announce(IPlayer* player, RUrTheZone::Style style, int points, int level, int total);
    void UpdateStarGauge(int total, ISimable* car);
};
