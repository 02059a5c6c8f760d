// What crosses between a simulated car, a broken-off car part or a smackable
// prop and its render-side counterpart: an open packet made once when the
// object starts drawing, a service packet made by the render side every frame.
// Also the render services the main loop and the game flow call.
#pragma once

#include "core/hash/UCrc32.h"
#include "core/hash/bStringHash.h"
#include "core/umath/UMathTypes.h"
#include "gameplay/GArcadeStatus.h"
#include "sim/SimPacket.h"
#include "sim/SimSurface.h"
#include "vehicle/GearboxTypes.h"
#include "world/DamageZone.h"

class VehicleCustomizations;
namespace CollisionGeometry { struct Bounds; }
struct ModelHeirarchy;

enum CarRenderUsage {
    CarRenderUsage_Player = 0,
    CarRenderUsage_RemotePlayer = 1,
    CarRenderUsage_AIRacer = 2,
    CarRenderUsage_AICop = 3,
    CarRenderUsage_AITraffic = 4,
    CarRenderUsage_AIHeli = 5,
    carRenderUsage_NISCar = 6,
    CarRenderUsage_Invalid = 7,
};

enum eCarIcon { kCarIcon_None = 0 };
enum eCarIconStatus { kCarIconStatus_Disabled = 0, kCarIconStatus_Activated = 1, kCarIconStatus_ActivationAllowed = 2 };

namespace RenderConn {

enum eTireIdx { TIRE_FL = 0, TIRE_FR = 1, TIRE_RR = 2, TIRE_RL = 3, TIRE_MAX_FRONT = 2, TIRE_MAX = 4 };

class Pkt_Car_Open : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Car_Open, "CarRenderConn")

    Pkt_Car_Open(const char* modelName, unsigned int worldID, CarRenderUsage usage,
                 const VehicleCustomizations* customizations, unsigned int physicsKey, bool spoolLoad, bool lowRez)
        : mModelHash(bStringHash(modelName)), mWorldID(worldID), mUsage(usage), mCustomizations(customizations),
          mPhysicsKey(physicsKey), mSpoolLoad(spoolLoad), mLowRez(lowRez)
    {
    }

    unsigned int mModelHash;
    unsigned int mWorldID;
    CarRenderUsage mUsage;
    const VehicleCustomizations* mCustomizations;  // may be null; not owned
    unsigned int mPhysicsKey;
    bool mSpoolLoad;
    bool mLowRez;
};

// A car's per-frame packet: the render side fills in the view, the car's
// draw behaviour the rest.
class Pkt_Car_Service : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Car_Service, "CarRenderConn")

    Pkt_Car_Service(bool inView, float distanceToView) : mInView(inView), mDistanceToView(distanceToView) {}

    // Front wheels only. Stores the angle negated: the drawn wheel turns the
    // other way round.
    void SetSteering(eTireIdx idx, float angle);
    void SetWheelOnGround(eTireIdx idx, bool on)
    {
        if (on)
            mGroundState |= 1 << idx;
        else
            mGroundState &= ~(1 << idx);
    }
    // `mask` is VehicleFX::ID light bits.
    void SetLightState(unsigned int mask, bool on)
    {
        if (on)
            mLights |= mask;
        else
            mLights &= ~mask;
    }
    // Marks the car part of that name hidden (part ids 1 to 92).
    void HidePart(UCrc32 name);
    bool IsPartHidden(int id) const { return (mPartState[id >> 5] & (1u << (id & 31))) != 0; }

    static constexpr int kNumPartBits = 93;

    float mSteeringInput = 0.0f;
    float mCompressions[TIRE_MAX] = {};
    float mWheelSpeed[TIRE_MAX] = {};
    float mTireSkid[TIRE_MAX] = {};
    float mTireSlip[TIRE_MAX] = {};
    float mSteering[TIRE_MAX_FRONT] = {};
    SimSurface mSurfaces[TIRE_MAX];
    float mGoldenTires = 0.0f;
    int mGroundState = 0;
    float mCullDistance = 50.0f;
    int mPixels = 6;
    int mDamageLevel = 0;
    DamageZone::Info mDamageInfo;
    unsigned int mPartState[3] = {};
    unsigned int mLights = 0;
    unsigned int mBrokenLights = 0;
    bool mInView;
    bool mInChronovel = false;
    float mDraftValue = 0.0f;
    float mDistanceToView;
    bool mFlashing = false;
    bool mNos = false;
    int mNosLevel = 0;
    float mNosCapacity = 0.0f;
    bool mPowerslideNos = false;
    bool mPressingGas = false;
    bool mEngineBlown = false;
    ShiftStatus mShift = SHIFT_STATUS_NORMAL;
    GearID mGear = G_NEUTRAL;
    float mEnginePower = 0.0f;
    float mEngineSpeed = 0.0f;
    float mExtraBodyRoll = 0.0f;
    float mExtraBodyPitch = 0.0f;
    float mBurnEffect[TIRE_MAX] = {};
    int mBlowOuts = 0;
    float mHealth = 1.0f;
    bool mOilSlickVictim = false;
    float mAnimatedCarPitch = 0.0f;
    float mAnimatedCarRoll = 0.0f;
    float mAnimatedCarShake = 0.0f;
    eCarIcon mIcon = kCarIcon_None;
    eCarIconStatus mIconStatus = kCarIconStatus_Disabled;
    float mIconScale = 1.0f;
    float mWheelieFactor = 0.0f;
    float mDistanceTraveled = 0.0f;
    bool mTireSmoke = true;
    float mWorldHeights[5] = {};
    UMath::Vector3 mWorldNormals[5] = {};
    int mPlayerID = -1;
};

class Pkt_VehicleFragment_Open : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_VehicleFragment_Open, "VehicleFragmentConn")

    // The first two are stored crosswise.
    Pkt_VehicleFragment_Open(unsigned int worldID, unsigned int vehicleWorldID, UCrc32 partName, UCrc32 colName)
        : mVehicleWorldID(vehicleWorldID), mWorldID(worldID), mPartName(partName), mColName(colName)
    {
    }

    unsigned int mVehicleWorldID;
    unsigned int mWorldID;
    UCrc32 mPartName;
    UCrc32 mColName;
};

class Pkt_VehicleFragment_Service : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_VehicleFragment_Service, "VehicleFragmentConn")

    Pkt_VehicleFragment_Service(bool inView, float distanceToView) : mInView(inView), mDistanceToView(distanceToView) {}

    bool mInView;
    float mDistanceToView;
};

class Pkt_Smackable_Open : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Smackable_Open, "SmackableRenderConn")

    Pkt_Smackable_Open(unsigned int modelHash, unsigned int objectWUID, const CollisionGeometry::Bounds* collisionNode,
                       const ModelHeirarchy* heirarchy, unsigned int renderNode, unsigned int excludeFlags)
        : mModelHash(modelHash), mObjectWUID(objectWUID), mCollisionNode(collisionNode), mHeirarchy(heirarchy),
          mRenderNode(renderNode), mExcludeFlags(excludeFlags)
    {
    }

    unsigned int mModelHash;  // hash of the model name
    unsigned int mObjectWUID;  // world id of the prop
    const CollisionGeometry::Bounds* mCollisionNode;  // not owned
    const ModelHeirarchy* mHeirarchy;  // not owned; may be null
    unsigned int mRenderNode;
    unsigned int mExcludeFlags;
};
static_assert(sizeof(Pkt_Smackable_Open) == 28);

// A smackable prop's per-frame packet: the renderer fills in the view, the
// prop answers which children of its hierarchy show.
class Pkt_Smackable_Service : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Smackable_Service, "SmackableRenderConn")

    Pkt_Smackable_Service(bool visible, float distanceToView) : mVisible(visible), mDistanceToView(distanceToView) {}

    bool mVisible;
    float mDistanceToView;
    unsigned int mChildVisibility = 0xFFFFFF;  // bit i: child node i shows
};

// Starts the smackable render service when a world load begins.
void InitServices();
// Stops it when the track unloads.
void RestoreServices();
// Advances the loading of the cars' render connections, once a main-loop frame.
void UpdateLoading();
// The render update of a frame: road surfaces, smackables, the animation
// clock, particles, then cars.
void UpdateServices(float dt);

}  // namespace RenderConn
