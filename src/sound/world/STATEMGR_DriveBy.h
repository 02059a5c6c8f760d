// The drive-by manager: a small pool of whoosh states, the admission of
// drive-by requests (one whoosh per spot, and per object and kind; with every
// state busy a request takes the first state of its own kind or a lower one),
// and the detection it runs itself around each player's car: roadside props,
// whoosh triggers and the scenery's sound triggers.
#pragma once

#include "core/math/bVector.h"
#include "sound/STATEMGR_Base.h"

class IModel;
struct emEvent;

// How far ahead of the camera a flying prop's whoosh is measured from (m).
extern float CAMERA_WOOSH_OFFSET;

class CSTATEMGR_DriveBy : public CSTATEMGR_Base {
public:
    // "MaxDriveBys" states, each with its whoosh and the whoosh's positioner.
    void EnterWorld(eSndGameMode mode) override;
    // `info` is the stDriveByInfo asked for; the caller attaches the state it gets.
    CSTATE_Base* GetFreeState(void* info) override;
    // The props, whoosh triggers and sound triggers around the players, then the states.
    void UpdateParams(float dt) override;
    // The whoosh trigger the player's car is about to pass, at its speed in mph.
    void UpdateWooshTriggers(bVector3 probe, int player);
};

// Every standing or flying prop near a fast player car is tested for a whoosh.
void TestAllSmackablesForWhoosh();
void TestSmackableForWoosh(IModel* model, int player);
// The sound events of the triggers the player's car is about to pass (a
// null-ended list, or null): lampposts and trees whoosh at the car's speed.
void PlaySoundTriggers(CSTATEMGR_Base& manager, emEvent* const* events, int player);
