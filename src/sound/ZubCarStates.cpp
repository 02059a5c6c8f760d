// The car sound states of each kind of car.
#include "sound/ZubCarStates.h"

#include <cstring>

#include "camera/CameraMover.h"
#include "render/View.h"
#include "world/EventManager.h"

CSTATE_Base::StateInfo ZubTunerCar::s_StateInfo = {eMM_PLAYERCAR << kSndSlotShift, "ZubTunerCar",
                                                   &ZubCar::s_StateInfo, CreateSndState<ZubTunerCar>};
CSTATE_Base::StateInfo ZubAITunerCar::s_StateInfo = {eMM_AIRACECAR << kSndSlotShift, "ZubAITunerCar",
                                                     &ZubCar::s_StateInfo, CreateSndState<ZubAITunerCar>};
// Cops and trucks name the AI racer's entry as parent, matching their C++ base class.
CSTATE_Base::StateInfo ZubCopCar::s_StateInfo = {eMM_COPCAR << kSndSlotShift, "ZubCopCar",
                                                 &ZubAITunerCar::s_StateInfo, CreateSndState<ZubCopCar>};
CSTATE_Base::StateInfo ZubTruck::s_StateInfo = {eMM_TRUCK << kSndSlotShift, "ZubTruck", &ZubAITunerCar::s_StateInfo,
                                                CreateSndState<ZubTruck>};
// Traffic does not derive from ZubCar, so its parent entry is the common state base instead.
CSTATE_Base::StateInfo ZubTrafficCar::s_StateInfo = {eMM_TRAFFIC << kSndSlotShift, "ZubTrafficCar",
                                                     &CSTATE_Base::s_StateInfo, CreateSndState<ZubTrafficCar>};

namespace {

// The AI states listen to the physics stream; nothing reaches them yet.
constexpr unsigned int kAIStateEventStreams = 0x40000;
void AIStateEventHandler(emEvent*) {}

}  // namespace

// ---- player cars

void ZubTunerCar::UpdateParams(float dt)
{
    // The base update runs even without a car; the camera and rotation steps below need one.
    ZubCar::UpdateParams(dt);
    if (m_pCar == nullptr) return;
    bFirstUpdate = false;
    UpdatePov();
    UpdateRotation();
}

int ZubTunerCar::SFXMessage(eSFXMessageType type, unsigned int a, unsigned int b)
{
    if (type == eSFXMSG_BOTTOM_OUT) {
        BottomOutPlay = true;
        // The sender shifts the intensity left by 8, so 0x6400 arrives here and becomes 100.
        BottomOutIntensity = static_cast<int>(a >> 8);
    } else if (type == eSFXMSG_TRUNK_BOUNCE) {
        TrunkBouncePlay = true;
        // Copies the bits instead of converting the number: 0x3F800000 becomes 1.0, where a cast
        // would give 1065353216.
        std::memcpy(&TrunkBounceInstensity, &b, sizeof(TrunkBounceInstensity));
    }
    return 0;
}

// Without a camera mover the drive flag is cleared and m_PovType keeps its last value.
void ZubTunerCar::UpdatePov()
{
    CameraMover* mover = View::Get(EVIEW_PLAYER1)->GetGameCameraMover();
    if (mover == nullptr) {
        m_IsDriveCamera = 0;
        return;
    }
    m_IsDriveCamera = mover->GetType() == CM_DRIVE_CUBIC ? 1 : 0;
    // Tests the flag set just above: a camera other than the drive camera counts as point of view
    // 1.
    m_PovType = m_IsDriveCamera ? static_cast<short>(mover->GetPOVType()) : 1;
}

// ---- AI racers, cops and trucks

ZubAITunerCar::ZubAITunerCar() { emAddHandler(AIStateEventHandler, kAIStateEventStreams); }
ZubAITunerCar::~ZubAITunerCar() { emRemoveHandler(AIStateEventHandler); }

// Unlike the player state, an unbound AI state skips the base update too, and a pending
// gear-change flag stays raised.
void ZubAITunerCar::UpdateParams(float dt)
{
    if (m_pCar == nullptr) return;
    ZubCar::UpdateParams(dt);
    // Cleared last, so a gear change reported since the previous update stays visible throughout
    // the base update.
    mPhysicsChangedGear = false;
}

int ZubAITunerCar::SFXMessage(eSFXMessageType type, unsigned int, unsigned int)
{
    if (type == eSFXMSG_PHYSICS_GEAR_CHANGE) mPhysicsChangedGear = true;
    return 0;
}

// ---- traffic

void ZubTrafficCar::Attach(void* thing)
{
    // Binds the car without loading any shift, turbo or engine sets, so traffic never becomes the
    // owner of the shared ones.
    m_pCar = static_cast<Zub_CarState*>(thing);
    AttachCar(m_pCar);
    CSTATE_Base::Attach(thing);
}

bool ZubTrafficCar::Detach()
{
    // DetachCar needs the car, and m_pCar stays set until the base Detach returns, so code reached
    // from there can still read it.
    DetachCar(m_pCar);
    const bool detached = CSTATE_Base::Detach();
    m_pCar = nullptr;
    return detached;
}
