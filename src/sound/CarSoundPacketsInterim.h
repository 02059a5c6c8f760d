// The car sound connection's packets: what a car tells game audio when it
// opens its connection and at every service.
// Interim: only the packet records and their enums; the connection that reads
// them joins with the car sound connection itself.
#pragma once

#include "core/math/bVector.h"
#include "sim/SimPacket.h"
#include "sim/SimSurface.h"
#include "sim/SimTypes.h"

namespace Attrib { class Collection; }

namespace Sound {

enum Context {
    CONTEXT_PLAYER = 0,
    CONTEXT_AIRACER = 1,
    CONTEXT_COP = 2,
    CONTEXT_TRAFFIC = 3,
    CONTEXT_ONLINE = 4,
    CONTEXT_TRACTOR = 5,
    CONTEXT_TRAILER = 6,
    CONTEXT_MAX = 7,
};

// The packet's wheel order: the rear pair is the other way round from the car's.
enum WheelConfig {
    Zub4WD_FL = 0,
    Zub4WD_FR = 1,
    Zub4WD_RR = 2,
    Zub4WD_RL = 3,
};

}  // namespace Sound

enum SirenState {
    SIREN_OFF = -1,
    SIREN_WAIL = 0,
    SIREN_YELP = 1,
    SIREN_SCREAM = 2,
    SIREN_DIE = 3,
};

enum ControlSource {
    CONTROL_NONE = 0,
    CONTROL_HUMAN = 1,
    CONTROL_AI = 2,
    CONTROL_NIS = 3,
    CONTROL_ONLINE = 4,
};

namespace SoundConn {

class Pkt_Car_Open : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Car_Open, "CarSoundConn")

    Pkt_Car_Open(const Attrib::Collection* vehicle, unsigned int worldID, Sound::Context context, bool spoolLoad,
                 bool lowRez, HSIMABLE handle)
        : m_VehicleSpec(vehicle), mWorldID(worldID), mCarContext(context), mSpoolLoad(spoolLoad), mLowRez(lowRez),
          mHandle(handle)
    {
    }

    const Attrib::Collection* m_VehicleSpec;
    unsigned int mWorldID;
    Sound::Context mCarContext;
    bool mSpoolLoad;  // the car's data streams in later
    bool mLowRez;
    HSIMABLE mHandle;
};

class Pkt_Car_Service : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Car_Service, "CarSoundConn")

    void SetWheelTerrain(int idx, const SimSurface& surface, bool onGround)
    {
        mWheelTerrain[idx] = SimSurface(surface.GetConstCollection());
        mWheelOnGround[idx] = onGround;
    }
    void SetWheelSlip(int idx, float slip, float skid) { mWheelSlip[idx] = bVector2(slip, -skid); }

    float mRPMPercent = 0.0f;
    float mThrottlePercent = 0.0f;
    float mBrakePercent = 0.0f;
    float mEBrakePercent = 0.0f;
    float mSteering = 0.0f;
    int mGear = 1;
    float mTractionPct[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SirenState mSirenState = SIREN_OFF;
    bool mHotPursuit = false;
    float mOversteer = 0.0f;
    float mUndersteer = 0.0f;
    float mSlipAngle = 0.0f;
    float mHealth = 1.0f;
    SimSurface mWheelTerrain[4];
    float mAudibleRPMPct = 0.0f;  // written by the audio side before the service
    bVector2 mWheelSlip[4] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    float mWheelLoad[4] = {};
    float mWheelZforce[4] = {};
    bool mWheelOnGround[4] = {};
    int mEngineBlown = 0;
    float mLoad = 0.0f;
    bool mNOSFlag = false;
    float mNOSCapacity = 0.0f;
    unsigned int mTrailer = 0;
    unsigned char mBlownTires[4] = {};
    float mTimeSinceSeen = 0.0f;
    float mDesiredSpeed = 0.0f;
    ControlSource mControlSource = CONTROL_NONE;
    Sound::Context mContext = Sound::CONTEXT_AIRACER;
    int mIsStaging = 0;
    float mStagingSucces = 0.0f;
    bool mIsPowersliding = false;
};

}  // namespace SoundConn
