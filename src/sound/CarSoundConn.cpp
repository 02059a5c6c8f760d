// Game audio's end of a car's sound connection: opening, the frame's service
// and closing.
#include "sound/CarSoundConn.h"

#include <cmath>
#include <new>

#include "core/memory/MemoryOperators.h"
#include "events/generated/EventClasses.h"
#include "main/Startup.h"
#include "sound/CarAttachmentLogic.h"
#include "sound/SoundConn.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"

namespace {

// Connects a car in the simulation with its sound state. The prototype registers Construct under
// the name that the car packets carry, and the constructor builds the state from the open packet.
// After the assets are committed and loaded, UpdateState fetches a service packet each frame,
// smooths the engine fraction and copies the rest into the state. The connection owns that state
// and frees it when it is closed.
Sim::Connection::Prototype gCarSoundConn(UCrc32("CarSoundConn"), CarSoundConn::Construct);

// Radians to the 16-bit angle of the car state's steering.
constexpr float kSteeringToAngle = 10430.378f;

}  // namespace

Sim::Connection* CarSoundConn::Construct(const Sim::ConnectionData& data)
{
    // The connection lives on the heap because OnClose ends it with delete this.
    return new (kMemCategory_AudioTemp, "CarSoundConn", 0) CarSoundConn(data);
}

CarSoundConn::CarSoundConn(const Sim::ConnectionData& data)
    : Sim::Connection(data), mConnected(false), mState(nullptr), mRPMPct_1(0.0f), mRPMPct_2(0.0f)
{
    // The packet is used without a test, so the connection must be opened with a car open packet.
    // mConnected starts false, and no service runs until it is set.
    const auto* open = Sim::Packet::Cast<SoundConn::Pkt_Car_Open>(data.pkt);
    mTarget.mWorldID = open->mWorldID;
    mTarget.LockIfServed();
    mState = new (kMemCategory_AudioTemp, "Zub_CarState", 0)
        Zub_CarState(open->m_VehicleSpec, open->mCarContext, open->mWorldID, open->mLowRez, open->mHandle);
    // A spooled car commits once its data has streamed in.
    if (!open->mSpoolLoad) new (EventSys::Event::Allocate(sizeof(ECommitAudioAssets), 0)) ECommitAudioAssets();
}

CarSoundConn::~CarSoundConn()
{
    mTarget.Unlock();
    // The attached state must let go of the car before the car state is deleted below.
    if (g_pZubSound != nullptr && IsSoundEnabled && g_pZubSound->mpCarAttachmentLogic != nullptr)
        g_pZubSound->mpCarAttachmentLogic->OnDestroyCar(mState);
    delete mState;
    mState = nullptr;
}

int CarSoundConn::OnStatusCheck() { return mConnected && mState != nullptr && mState->mAssetsLoaded ? 1 : 0; }

void CarSoundConn::SetAssetsLoaded(CarSoundConn* conn)
{
    // An uncommitted connection is ignored, so data is marked loaded here only after the commit.
    if (conn != nullptr && conn->mConnected && conn->mState != nullptr) conn->mState->mAssetsLoaded = true;
}

void CarSoundConn::UpdateState(float dt)
{
    // Repeated each frame because the target may not have been served yet when the connection was
    // opened.
    mTarget.LockIfServed();
    if (g_pZubSound == nullptr || mTarget.mMatrix == nullptr || !mConnected || mState == nullptr ||
        !mState->mAssetsLoaded)
        return;
    Zub_CarState& car = *mState;
    SoundConn::Pkt_Car_Service svc;
    // Filled in before the service call, so the car can read the audible engine fraction from the
    // packet.
    svc.mAudibleRPMPct = car.mVisualRPM;
    // Taken before the service, so the position is current even when the service fails.
    car.mMatrix = *mTarget.mMatrix;
    if (!Service(&svc)) {
        // This flag makes the attachment logic drop the car from its selection, except during an
        // NIS with its own audio.
        car.mSimUpdating = false;
        car.ResetDynamicParams();
        return;
    }
    car.mSimUpdating = true;
    // The old velocity has to move down before the new one overwrites it; otherwise both would be
    // equal.
    car.mVel1 = car.mVel0;
    car.mVel0 = *mTarget.mVelocity;
    car.UpdateAccel(dt);
    car.UpdateRanking();
    SmoothEngineFraction(svc.mRPMPercent, dt);
    CopyService(svc);
}

// A reading that reverses or sharply flattens the trend is replaced by the
// trend's continuation for one service. A step of no time has no slopes:
// the last values stay.
void CarSoundConn::SmoothEngineFraction(float r, float dt)
{
    if (dt <= 0.0f) return;
    // With earlier values 0.4 and 0.5, a step of 0.1 and a reading of 0.48, the slopes are 1.0 and
    // -0.2 and their mean 0.4. The rise has turned into a fall, so 0.54 is used. A reading of 0.54
    // has slope 0.4, less than half of 1.0, and becomes 0.57.
    const float p1 = mRPMPct_1, p2 = mRPMPct_2;
    const float b = (r - p1) / dt;   // this step's slope
    const float a = (p1 - p2) / dt;  // the step before's
    const float m = (a + b) * 0.5f;
    const bool reversed = a * b < 0.0f && ((std::fabs(b) < std::fabs(a) && m > 0.0f) ||
                                           (std::fabs(a) < std::fabs(b) && m < 0.0f));
    const bool flattened = std::fabs(b) < 0.5f * std::fabs(a);
    mState->mEngine.mRPMPct = reversed || flattened ? p1 + m * dt : r;
    // The raw reading is remembered, not the replacement, so a continued trend does not feed on
    // itself.
    mRPMPct_2 = p1;
    mRPMPct_1 = r;
}

void CarSoundConn::CopyService(const SoundConn::Pkt_Car_Service& svc)
{
    Zub_CarState& car = *mState;
    car.mEngine.mNOSFlag = svc.mNOSFlag ? 1 : 0;
    car.mEngine.mNOS = svc.mNOSCapacity;
    car.mEngine.mThrottle = svc.mThrottlePercent;
    car.mEngine.mLoad = svc.mLoad;
    car.mEngine.mBlownFlag = svc.mEngineBlown;
    car.mBrake = svc.mBrakePercent;
    car.mEBrake = svc.mEBrakePercent;
    // The cast goes through int because converting a negative float straight to an unsigned type
    // is undefined. A steering of -1.0 gives -10430, which wraps to 55106.
    car.mSteering = static_cast<unsigned short>(static_cast<int>(svc.mSteering * kSteeringToAngle));
    car.mSirenState = svc.mSirenState;
    car.mHotPursuit = svc.mHotPursuit;
    car.mOversteer = svc.mOversteer;
    car.mUndersteer = svc.mUndersteer;
    car.mSlipAngle = -svc.mSlipAngle;
    car.mHealth = svc.mHealth;
    // The length of the velocity vector, so it carries no direction and is the same in reverse.
    car.mFWSpeed = bLength(mTarget.mVelocity);
    car.mTrailerID = svc.mTrailer;
    car.mTimeSinceSeen = svc.mTimeSinceSeen;
    car.mDesiredSpeed = svc.mDesiredSpeed;
    car.mControlSource = svc.mControlSource;
    // The context can change with any service, and the attachment logic then sorts the car by the
    // new one.
    car.mContext = svc.mContext;
    car.mIsStaging = svc.mIsStaging;
    car.mStagingSuccess = svc.mStagingSucces;
    car.mIsPowersliding = svc.mIsPowersliding;
    for (int i = 0; i < 4; ++i) {
        Sound::Wheel& w = car.mWheel[i];
        w.mWheelOnGround = svc.mWheelOnGround[i] ? 1 : 0;
        // A wheel off the ground has no slip, whatever the packet says.
        w.mWheelSlip = svc.mWheelOnGround[i] ? svc.mWheelSlip[i] : bVector2(0.0f, 0.0f);
        // The packet gives the traction kept and the state stores the share lost: 0.7 becomes 0.3.
        w.mPercentFsFkTransfer = 1.0f - svc.mTractionPct[i];
        // Terrain and blown state are saved before being overwritten, so a change shows as a
        // difference between the two values.
        w.mPrevTerrainType = w.mTerrainType;
        w.mTerrainType = svc.mWheelTerrain[i];
        w.mLoad = svc.mWheelLoad[i];
        w.mPrevBlownState = w.mBlownState;
        w.mBlownState = svc.mBlownTires[i];
        w.mWheelForceZ = svc.mWheelZforce[i];
    }
    // The shift flag stays up for one service only: the next one with the same gear clears it.
    if (car.mDriveline.mGear != static_cast<Gear>(svc.mGear)) {
        car.mDriveline.mGear = static_cast<Gear>(svc.mGear);
        car.mDriveline.mGearShiftFlag = 1;
    } else {
        car.mDriveline.mGearShiftFlag = 0;
    }
}
