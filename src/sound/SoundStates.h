// The simple sound states: the main state, and the states that carry a
// collision, a pick-up event, a drive-by or a world object.
#pragma once

#include "core/math/bVector.h"
#include "gameplay/GMarker.h"  // eAudioObjectType
#include "sound/world/eAnimatedObject.h"
#include "sound/STATE_Base.h"

namespace Sound { class CollisionEvent; }
namespace zyl { namespace Audio { class PickupEvent; } }

class CSTATE_Main : public CSTATE_Base {
public:
    static StateInfo s_StateInfo;
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }
};

class CSTATE_Collision : public CSTATE_Base {
public:
    static StateInfo s_StateInfo;
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }
    // `thing` is the Sound::CollisionEvent the state plays.
    void Attach(void* thing) override;
    // Gives the event up: it no longer has an owner and is released.
    bool Detach() override;

    Sound::CollisionEvent* m_pCollisionEvent = nullptr;
};

namespace zyl { namespace Audio {

class CSTATE_Pickup : public CSTATE_Base {
public:
    static StateInfo s_StateInfo;
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }
    // `thing` is the PickupEvent the state plays.
    void Attach(void* thing) override;
    bool Detach() override;
    // Drops the state's reference to its event.
    void ReleaseEvent();

    PickupEvent* mpEvent = nullptr;
};

}}  // namespace zyl::Audio

enum eDRIVE_BY_TYPE {
    DRIVE_BY_UNKNOWN = 0,
    DRIVE_BY_TREE = 1,
    DRIVE_BY_LAMPPOST = 2,
    DRIVE_BY_SMOKABLE = 3,
    DRIVE_BY_TUNNEL_IN = 4,
    DRIVE_BY_TUNNEL_OUT = 5,
    DRIVE_BY_OVERPASS_IN = 6,
    DRIVE_BY_OVERPASS_OUT = 7,
    DRIVE_BY_AI_CAR = 8,
    DRIVE_BY_TRAFFIC = 9,
    DRIVE_BY_BRIDGE = 10,
    DRIVE_BY_PRE_COL = 11,
    DRIVE_BY_CAMERA_BY = 12,
    DRIVE_BY_NONE = 13,
    MAX_DRIVE_BY_TYPES = 14,
};

struct stDriveByInfo {
    eDRIVE_BY_TYPE eDriveByType = DRIVE_BY_NONE;
    float ClosingVelocity = 0.0f;
    bVector3 vLocation = {0.0f, 0.0f, 0.0f};
    unsigned int UniqueID = 0;
};

class CSTATE_DriveBy : public CSTATE_Base {
public:
    static StateInfo s_StateInfo;
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }
    // `thing` is the caller's stDriveByInfo: copied, and kept as the attachment.
    void Attach(void* thing) override;

    stDriveByInfo m_DriveByInfo;
};

class CSTATE_WorldObject : public CSTATE_Base {
public:
    static StateInfo s_StateInfo;
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }
    // `thing` is the position of the sound.
    void Attach(void* thing) override;
    bool Detach() override;

    bVector3* mSndAttachment = nullptr;
    eAudioObjectType mSndType = eAudioObject_None;
    eAnimatedObject mSndAnimatedType = eAnimatedObject_None;
    bool mIsAnimated = false;
};
