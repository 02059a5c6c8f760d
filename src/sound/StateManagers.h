// The concrete state managers: how many states each makes when a sound world
// starts, with which sound objects and forced controllers, and how its
// states are bound to cars, world objects, collisions and pick-ups.
#pragma once

#include "sound/CarAttachmentLogic.h"
#include "sound/STATEMGR_Base.h"

namespace Attrib { namespace Gen { class audio_lod; } }
namespace Sound { class CollisionEvent; }

// At most this many states of a manager can be told apart by object ids;
// the car tables hold at most this many cars.
constexpr int kMaxStatesPerManager = 32;
constexpr int kMaxCarStates = 16;

// The sound system's detail settings, whose counts size the managers; null without a sound system.
const Attrib::Gen::audio_lod* SoundLodAttributes();
// A count from data, 0 when negative and cut to the limit with a message when larger.
int ClampStateCount(int asked, int limit, const char* manager);

class CSTATEMGR_Main : public CSTATEMGR_Base {
public:
    // One state, always attached, bound to nothing.
    void EnterWorld(eSndGameMode mode) override;
};

class CSTATEMGR_PlayerCar : public CSTATEMGR_Base {
public:
    // One free state per local player, and one more in an elimination race.
    void EnterWorld(eSndGameMode mode) override;
};

namespace zyl { namespace Audio {

// The managers of the cars the attachment logic hands out: each frame they
// bind a free full or light state to every car on the logic's lists.
class CSTATEMGR_CarState : public CSTATEMGR_Base {
public:
    explicit CSTATEMGR_CarState(CarAttachmentLogic& logic) : mAttachmentLogic(logic) {}
    using CSTATEMGR_Base::GetFreeState;
    // The first free full state, and the first free light one.
    CSTATE_Base* GetFreeState();
    CSTATE_Base* GetFreeStateLightLod();
    int GetNumAttachedStates() const;
    int GetNumAttachedLightStates() const;
    void AttachCarState(CarAttachmentLogic::eCarContextType type);

    CarAttachmentLogic& mAttachmentLogic;

protected:
    // `full` states set up with `fullMask`, then `light` ones with `lightMask`.
    void MakeStates(int full, int light, unsigned int fullMask, unsigned int lightMask, int forced);
    void UpdateContext(CarAttachmentLogic::eCarContextType type, float dt);
};

class CSTATEMGR_AICar : public CSTATEMGR_CarState {
public:
    using CSTATEMGR_CarState::CSTATEMGR_CarState;
    void EnterWorld(eSndGameMode mode) override;
    void UpdateParams(float dt) override { UpdateContext(CarAttachmentLogic::eCarContextType_Ai, dt); }
};

class CSTATEMGR_CopCar : public CSTATEMGR_CarState {
public:
    using CSTATEMGR_CarState::CSTATEMGR_CarState;
    void EnterWorld(eSndGameMode mode) override;
    void UpdateParams(float dt) override { UpdateContext(CarAttachmentLogic::eCarContextType_Cop, dt); }
};

class CSTATEMGR_TrafficCar : public CSTATEMGR_CarState {
public:
    using CSTATEMGR_CarState::CSTATEMGR_CarState;
    void EnterWorld(eSndGameMode mode) override;
    // Then, with the debug switch on, one line per state: its car or "unattached".
    void UpdateParams(float dt) override;
};

class CSTATEMGR_Truck : public CSTATEMGR_CarState {
public:
    using CSTATEMGR_CarState::CSTATEMGR_CarState;
    void EnterWorld(eSndGameMode mode) override;
    void UpdateParams(float dt) override { UpdateContext(CarAttachmentLogic::eCarContextType_Truck, dt); }
};

class CSTATEMGR_Pickup : public CSTATEMGR_Base {
public:
    void EnterWorld(eSndGameMode mode) override;
};

}}  // namespace zyl::Audio

// The world objects near the players: fixed ones within 70 m, animated ones within 200 m.
class CSTATEMGR_Enviro : public CSTATEMGR_Base {
public:
    void EnterWorld(eSndGameMode mode) override;
    // Nothing at all while no player car is known.
    void UpdateParams(float dt) override;
    void UpdateWorldObjects();
    void UpdatedWorldAnimObjects();
};

// Collisions: a repeat of a soft collision of one pair is refused, and with
// every state busy a collision of higher priority takes the lowest one's.
class CSTATEMGR_Collision : public CSTATEMGR_Base {
public:
    void EnterWorld(eSndGameMode mode) override;
    // `thing` is the Sound::CollisionEvent to play.
    CSTATE_Base* GetFreeState(void* thing) override;
};

// 3 (anything) to 10 (an event collision), from the event's description and intensity.
int GetCollisionPriority(Sound::CollisionEvent* event);

// Debug overlays of the car managers' states.
extern bool DEBUG_AI_CAR_CONNECTIONS;
extern bool DEBUG_COP_CAR_CONNECTIONS;
extern bool DEBUG_TRAFFIC_CAR_CONNECTIONS;
