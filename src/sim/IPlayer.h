// A player: its settings, its car and whether its slow-motion ability runs.
// Interim: only what input and force feedback read; every player joins list 0.
#pragma once

#include "core/utl/UListable.h"

class ISimable;
struct PlayerSettings;

enum ePlayerList {
    PLAYER_ALL = 0,
};

class IPlayer : public UTL::Collections::ListableSet<IPlayer, 8, ePlayerList, 1> {
public:
    IPlayer() { AddToList(PLAYER_ALL); }
    virtual ~IPlayer() {}
    virtual PlayerSettings* GetSettings() = 0;  // null when the player has none
    virtual ISimable* GetSimable() = 0;         // the player's car, null when none
    virtual bool InChronovel() = 0;             // slow-motion ability active
};
