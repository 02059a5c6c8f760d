// The car sound connection's packets and services: what a car tells game
// audio when it opens its connection and at every service, and the per-frame
// pass over the connections.
#pragma once

#include <cstddef>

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

// The service packet's fields, as they lie after the packet's table of
// operations (a record of plain layout, so its offsets can be checked).
struct CarServiceData {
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

class Pkt_Car_Service : public Sim::Packet, public CarServiceData {
public:
    SIM_PACKET_IDENTITY(Pkt_Car_Service, "CarSoundConn")

    void SetWheelTerrain(int idx, const SimSurface& surface, bool onGround)
    {
        mWheelTerrain[idx] = SimSurface(surface.GetConstCollection());
        mWheelOnGround[idx] = onGround;
    }
    void SetWheelSlip(int idx, float slip, float skid) { mWheelSlip[idx] = bVector2(slip, -skid); }
};

// Nothing at a world's load or unload: the connections come and go with their cars.
void InitServices();
void RestoreServices();
// Services every car sound connection, in table order.
void UpdateServices(float dt);

}  // namespace SoundConn

static_assert(sizeof(SoundConn::Pkt_Car_Open) == 24);
// The fields follow the 4-byte table of operations: packet offset = field offset + 4.
static_assert(sizeof(SoundConn::Pkt_Car_Service) == 256 && sizeof(SoundConn::CarServiceData) == 252);
static_assert(offsetof(SoundConn::CarServiceData, mRPMPercent) + 4 == 4);
static_assert(offsetof(SoundConn::CarServiceData, mWheelTerrain) + 4 == 68);
static_assert(offsetof(SoundConn::CarServiceData, mAudibleRPMPct) + 4 == 132);
static_assert(offsetof(SoundConn::CarServiceData, mIsPowersliding) + 4 == 252);
