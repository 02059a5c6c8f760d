// The HUD elements of the later HUD work: the nitrous gauge, the wrong-way
// and targeted indicators, the pick-up display and its help, the metric
// counters and CTK zones, style points, the speed trap, the countdown timer
// and the heat meter.
// Interim: each is only its element base with its feature bit, made with the
// arguments the HUD gives it and updated the way the HUD updates it; none
// registers or drives its package objects yet, so all of them show nothing.
#pragma once

#include "menus/hud/HudElementInterim.h"
#include "menus/hud/HudTypes.h"

class IPlayer;

// An element made with the package name and the player number.
template <unsigned long long kBit>
class HudElementInterimByNumber : public HudElement {
public:
    HudElementInterimByNumber(const char* package, int playerNumber) : HudElement(package, kBit), mPlayerNumber(playerNumber)
    {
    }
    int mPlayerNumber;
};

// An element made with the package name and the player.
template <unsigned long long kBit>
class HudElementInterimByPlayer : public HudElement {
public:
    HudElementInterimByPlayer(const char* package, IPlayer* player) : HudElement(package, kBit), mPlayer(player) {}
    IPlayer* mPlayer;
};

class NitrousGauge : public HudElementInterimByNumber<HUD_NITROUS> {
public:
    using HudElementInterimByNumber::HudElementInterimByNumber;
};
class WrongWIndi : public HudElementInterimByNumber<HUD_WRONG_WAY> {
public:
    using HudElementInterimByNumber::HudElementInterimByNumber;
};
class FeHudMetrics : public HudElementInterimByNumber<HUD_METRICS> {
public:
    using HudElementInterimByNumber::HudElementInterimByNumber;
};
class FeCTKzones : public HudElementInterimByNumber<HUD_CTK_ZONES> {
public:
    using HudElementInterimByNumber::HudElementInterimByNumber;
};
class FeSpeedTrapInfo : public HudElementInterimByNumber<HUD_SPEED_TRAP_INFO> {
public:
    using HudElementInterimByNumber::HudElementInterimByNumber;
};
class FeHeatMeter : public HudElementInterimByNumber<HUD_HEAT_METER> {
public:
    using HudElementInterimByNumber::HudElementInterimByNumber;
};
class FeStylePoints : public HudElementInterimByNumber<HUD_STYLE_POINTS> {
public:
    using HudElementInterimByNumber::HudElementInterimByNumber;
    using HudElement::Update;
    void Update(IPlayer*, float) {}
};
class FeCountdownTimer : public HudElementInterimByNumber<HUD_COUNTDOWN_TIMER> {
public:
    using HudElementInterimByNumber::HudElementInterimByNumber;
    using HudElement::Update;
    void Update(IPlayer*, float) {}
};

class TargetedIndi : public HudElementInterimByPlayer<HUD_TARGETED> {
public:
    using HudElementInterimByPlayer::HudElementInterimByPlayer;
    using HudElement::Update;
    void Update(IPlayer*, float) {}
};
class FEPickUp : public HudElementInterimByPlayer<HUD_PICKUP> {
public:
    using HudElementInterimByPlayer::HudElementInterimByPlayer;
};
class FeHudPickupHelp : public HudElementInterimByPlayer<HUD_PICKUP_HELP> {
public:
    using HudElementInterimByPlayer::HudElementInterimByPlayer;
};
