// A part broken off a vehicle: its trigger while it rests on the car, its
// render connection once it flies, and its off-screen time-out.
#include "physics/DrawVehicle.h"

#include "core/memory/MemoryOperators.h"
#include "physics/CollisionGeometry.h"
#include "physics/SmackableTrigger.h"
#include "render/RenderConnPackets.h"
#include "sim/interfaces/ISimable.h"

// Carries a broken-off part through two stages: resting on the car with a trigger box, then
// simulated and drawn through its own render connection. PlaceTrigger serves the first stage;
// OnBeginSimulation switches to the second, disabling the trigger, opening the connection and
// starting the off-screen clock. OnDraw then takes in the view state, and OnProcessFrame releases
// the part once it has been unseen for too long. OnEndDraw and the destructor both clean up, so
// the helpers they share can run twice.
DrawVehicle::Part::Part(IModel* parent, unsigned int vehicleID, const CollisionGeometry::Bounds* geometry,
                        const Attrib::Collection* tuning, UCrc32 name)
    : Sim::Model(parent, geometry, name, 1),
      ITriggerableModel(this),
      mState(STATE_ATTACHED),
      mTrigger(nullptr),
      mAttributes(const_cast<Attrib::Collection*>(tuning), 0),
      mOffScreenTask(false),
      mOffScreenTime(0.0f),
      mVehicleID(vehicleID)
{
    ++Vehicle_Part_Count;
}

DrawVehicle::Part::~Part()
{
    RemoveTrigger();
    StopOffScreenTask();
    --Vehicle_Part_Count;
}

void DrawVehicle::Part::GetTransform(UMath::Matrix4& transform) const
{
    // The simulated body has first say; a part without one takes the trigger's matrix, and with
    // neither it reports identity.
    if (ISimable* simable = GetSimable())
        simable->GetTransform(transform);
    else if (mTrigger != nullptr)
        mTrigger->GetObjectMatrix(transform);
    else
        transform = UMath::Matrix4::kIdentity;
}

void DrawVehicle::Part::PlaceTrigger(const UMath::Matrix4& matrix, bool enable)
{
    CreateTrigger(matrix);
    // CreateTrigger leaves the box enabled, or leaves none at all when the bounds are empty, hence
    // the null test.
    if (!enable && mTrigger != nullptr) mTrigger->Disable();
}

void DrawVehicle::Part::CreateTrigger(const UMath::Matrix4& matrix)
{
    const UMath::Vector3 dim = GetCollisionGeometry()->fHalfDimensions.Decompress();
    // Written as a negated test so that NaN dimensions also count as empty. A flat box such as (1,
    // 0, 2) sums to 5 and keeps its trigger.
    if (!(dim.x * dim.x + dim.y * dim.y + dim.z * dim.z > 0.0f)) {
        RemoveTrigger();
        return;
    }
    if (mTrigger == nullptr) {
        mTrigger = new (kMemCategory_Physics, "SmackableTrigger", 0) SmackableTrigger(this, matrix, dim, 0);
    } else {
        mTrigger->Move(matrix, dim);
        // An existing trigger may have been disabled earlier, so moving it alone would not be
        // enough.
        mTrigger->Enable();
    }
}

void DrawVehicle::Part::RemoveTrigger()
{
    delete mTrigger;
    mTrigger = nullptr;
}

void DrawVehicle::Part::StopOffScreenTask()
{
    mOffScreenTask = false;
    mOffScreenTime = 0.0f;
}

void DrawVehicle::Part::OnBeginSimulation()
{
    mState = STATE_DETACHED;
    if (mTrigger != nullptr) mTrigger->Disable();
    RenderConn::Pkt_VehicleFragment_Open open(GetWorldID(), mVehicleID, GetPartName(),
                                              GetCollisionGeometry()->fNameHash);
    BeginDraw(UCrc32(kRenderService), &open);
    // A time-out of zero or less never starts the clock, so such a part is not released for being
    // out of view.
    if (!mOffScreenTask && mAttributes.OFFSCREEN_TIMEOUT() > 0.0f) {
        mOffScreenTask = true;
        mOffScreenTime = 0.0f;
    }
    StartSequencer(UCrc32(mAttributes.COLLISION_EVENTS().GetHash32()));
}

bool DrawVehicle::Part::OnDraw(Sim::Packet* packet)
{
    const auto* service = static_cast<const RenderConn::Pkt_VehicleFragment_Service*>(packet);
    UpdateVisibility(service->mInView, service->mDistanceToView);
    return true;
}

void DrawVehicle::Part::OnProcessFrame(float dt)
{
    if (!mOffScreenTask) return;
    const float timeout = mAttributes.OFFSCREEN_TIMEOUT();
    if (timeout <= 0.0f) return;
    if (!InView())
        mOffScreenTime += dt;
    else
        mOffScreenTime = 0.0f;
    if (mOffScreenTime > timeout) ReleaseModel();
}

void DrawVehicle::Part::OnEndDraw()
{
    RemoveTrigger();
    StopOffScreenTask();
    ReleaseSequencer();
    StopEffects();
}
