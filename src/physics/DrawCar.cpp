// Car drawing: the render connection, the view answers, hidden parts and the
// service packet of the car.
#include "physics/DrawCar.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "physics/Articulation.h"
#include "sim/SimServer.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/INISCarControl.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISpikeable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"

// Links a car's simulation object to its render service. The constructor gathers the owner's
// interfaces and then opens the service with a packet describing the car; from then on the service
// calls back through OnService, which fills the packet unless the car is hidden. The service
// handle is shared by opening, status checks and closing, and null means there is no connection.
// Hidden parts are counted by name, separately from the hiding of the whole model.
float Tweak_BrakePowerslideAngWheelSpeed = 0.45f;

namespace {

constexpr int kConnStatusReady = 1;

// The result stays null when there is no owner or the owner does not supply the interface, so
// callers test the pointer before use.
template <typename T>
T* QueryOwner(ISimable* owner)
{
    T* out = nullptr;
    if (owner != nullptr) owner->QueryInterface(&out);
    return out;
}

}  // namespace

DrawCar::DrawCar(const BehaviorParams& bp, CarRenderUsage usage)
    : DrawVehicle(bp, 0),
      mVehicle(nullptr),
      mEngine(nullptr),
      mRenderService(nullptr),
      mAverageWheelTurningForStaging(0.2f, 30.0f),
      mSuspension(nullptr),
      mRBVehicle(nullptr),
      mNIS(nullptr),
      mSpikeDamage(nullptr),
      mInView(false),
      mDistanceToView(0.0f),
      mHidden(false),
      mBrakePowerslide(false),
      mPowerslideAngWheelSpeed(Tweak_BrakePowerslideAngWheelSpeed, 60.0f)
{
    ISimable* owner = GetIOwner();
    mVehicle = QueryOwner<IVehicle>(owner);
    mSuspension = QueryOwner<ISuspension>(owner);
    mEngine = QueryOwner<IEngine>(owner);
    mSpikeDamage = QueryOwner<ISpikeable>(owner);
    mRBVehicle = QueryOwner<IRBVehicle>(owner);
    mNIS = QueryOwner<INISCarControl>(owner);
    // This comes last because opening the service reads mVehicle. A car without a suspension gets
    // no render connection.
    if (mSuspension != nullptr) OpenRenderService(usage);
}

DrawCar::~DrawCar()
{
    if (mRenderService != nullptr) {
        CloseService(mRenderService);
        mRenderService = nullptr;
    }
}

void DrawCar::OpenRenderService(CarRenderUsage usage)
{
    const char* model = "";
    if (mVehicle != nullptr && mVehicle->GetVehicleAttributes().MODEL().GetString() != nullptr)
        model = mVehicle->GetVehicleAttributes().MODEL().GetString();
    // The owner is used without a test: the constructor gets here only with a suspension, which
    // can only have come from an owner.
    ISimable* owner = GetIOwner();
    RenderConn::Pkt_Car_Open open(model, owner->GetWorldID(), usage,
                                  mVehicle != nullptr ? mVehicle->GetCustomizations() : nullptr,
                                  owner->GetAttributes().GetCollection(), mVehicle != nullptr && mVehicle->IsSpooled(),
                                  mVehicle != nullptr && mVehicle->IsLowRez());
    mRenderService = OpenService(UCrc32(kRenderService), &open);
}

bool DrawCar::IsRenderable() const { return Sim::CheckService(mRenderService) == kConnStatusReady; }

bool DrawCar::IsHidden() const { return mHidden || DrawVehicle::IsHidden() || IsPaused(); }

void DrawCar::HideModel()
{
    DrawVehicle::HideModel();
    mHidden = true;
}

void DrawCar::ReleaseModel()
{
    ReleaseChildModels();
    if (mRenderService != nullptr) {
        CloseService(mRenderService);
        // Clearing the handle keeps the destructor from closing the same service again.
        mRenderService = nullptr;
    }
}

void DrawCar::ReleaseChildModels()
{
    DrawVehicle::ReleaseChildModels();
    // Dropping the counts makes the parts count as visible again, however often they were hidden.
    mParts.clear();
}

// Hiding is counted, so several callers can hide the same part independently. After two HidePart
// calls, one ShowPart leaves a count of 1 and the part stays hidden; the second removes the entry.
void DrawCar::HidePart(const UCrc32& name) { ++mParts[name]; }

void DrawCar::ShowPart(const UCrc32& name)
{
    const auto found = mParts.find(name);
    // Showing a part that is not hidden does nothing, so a surplus call cannot push the count
    // below zero and cancel a later hide.
    if (found == mParts.end()) return;
    if (--found->second <= 0) mParts.erase(found);
}

bool DrawCar::IsPartVisible(const UCrc32& name) const { return mParts.find(name) == mParts.end(); }

void DrawCar::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mSuspension);
    QueryBehavior(mechanic, &mEngine);
    QueryBehavior(mechanic, &mNIS);
    QueryBehavior(mechanic, &mRBVehicle);
    QueryBehavior(mechanic, &mSpikeDamage);
}

bool DrawCar::OnService(HSIMSERVICE service, Sim::Packet* packet)
{
    // The handle test must precede the cast below, since only this car's own service is taken to
    // deliver a Pkt_Car_Service.
    if (service == nullptr || service != mRenderService) return false;
    if (IsHidden()) {
        // A hidden car's packet is not filled, so the view answer is reset here and does not keep
        // its last value.
        mInView = false;
        return false;
    }
    OnService(*static_cast<RenderConn::Pkt_Car_Service*>(packet));
    return true;
}
