// The front end's display cars and their drawing pass.
#include "cars/FrontEndRenderingCar.h"

#include <cstring>
#include <new>

#include "cars/CarDrawTweaks.h"
#include "cars/CarRenderConn.h"
#include "cars/CarRenderInfo.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEManager.h"
#include "render/eRenderSync.h"
#include "render/eMath.h"
#include "render/eModel.h"

namespace {
// Keeps the front end's display cars on one global list and draws them. A car links itself on
// construction, owns render data built on its own copy of the ride, and unlinks on destruction.
// RenderFrontEndCars walks the list and leaves each drawn car's body matrix shifted, remembering
// the matrix before and after so that the next pass can tell whether the front end has placed the
// car anew.
constexpr unsigned int kWheelHeightKey = 0x8D5BEB72u;  // a pair: front and rear axle
constexpr float kInchesToMetres = 0.0254f;
constexpr unsigned int kStampingFlags = 0x24u;
constexpr unsigned int kPickingFlag = 0x40u;
}  // namespace

namespace {
alignas(bTList<FrontEndRenderingCar>) unsigned char sFrontEndCarListStorage[sizeof(bTList<FrontEndRenderingCar>)];
}  // namespace

// Placement new into static storage, held by reference, registers no destructor to run at exit.
bTList<FrontEndRenderingCar>& FrontEndRenderingCarList = *new (sFrontEndCarListStorage) bTList<FrontEndRenderingCar>;

FrontEndRenderingCar::FrontEndRenderingCar(RideInfo* ride, int viewId) : ViewID(viewId)
{
    eIdentity(&BodyMatrix);
    for (int i = 0; i < 4; ++i) {
        eIdentity(&TireMatrices[i]);
        eIdentity(&BrakeMatrices[i]);
    }
    ReInit(ride);
    FrontEndRenderingCarList.AddTail(this);
}

FrontEndRenderingCar::~FrontEndRenderingCar()
{
    // The renderer may still be reading this car's data, so it has to finish before anything is
    // freed.
    eWaitUntilRenderingDone();
    delete RenderInfo;
    delete OverrideModel;
    Remove();
}

void FrontEndRenderingCar::ReInit(RideInfo* ride)
{
    delete RenderInfo;
    // Cleared before the null check, so a null ride leaves the car without render data rather than
    // with a dangling pointer.
    RenderInfo = nullptr;
    if (ride == nullptr) return;
    mRideInfo.Copy(*ride);
    RenderInfo = new (kMemCategory_Render, "CarRenderInfo", 0) CarRenderInfo(&mRideInfo);
}

int FrontEndRenderingCar::LookupWheelPosition(unsigned int wheel, bVector4* out) const
{
    if (RenderInfo == nullptr || out == nullptr || wheel > 3) return 0;
    const UMath::Vector4& tyre = RenderInfo->mAttributes.TireOffsets(wheel);
    const Attrib::Attribute height = RenderInfo->mAttributes.Get(kWheelHeightKey);
    // Wheels 0 and 1 read the first value, 2 and 3 the second, and a missing attribute raises
    // nothing. The drop is converted from inches: a drop of 2 adds 0.0508 to z.
    const float raise = height.IsValid() ? height.Get<float>(wheel < 2 ? 0u : 1u) : 0.0f;
    *out = bVector4(tyre.x, tyre.y, tyre.z + raise + kInchesToMetres * mRideInfo.mRideHeightDrop, 1.0f);
    return 1;
}

int FrontEndRenderingCar::LookupWheelRadius(unsigned int wheel, float& out) const
{
    if (RenderInfo == nullptr || wheel > 3) return 0;
    out = RenderInfo->mAttributes.TireOffsets(wheel).w;
    return 1;
}

void FrontEndRenderingCar::SetTireMatrices(const bMatrix4* m)
{
    for (int i = 0; i < 4; ++i) TireMatrices[i] = m[i];
}

void FrontEndRenderingCar::SetBrakeMatrices(const bMatrix4* m)
{
    for (int i = 0; i < 4; ++i) BrakeMatrices[i] = m[i];
}

void FrontEndRenderingCar::UpdateRenderMatrix()
{
    BodyMatrix.v3.x -= 0.2f * BodyMatrix.v2.x;
    BodyMatrix.v3.y -= 0.2f * BodyMatrix.v2.y;
    BodyMatrix.v3.z -= 0.2f * BodyMatrix.v2.z;
}

void RenderFrontEndCars(eView* view, int reflection, int stamping, int picking)
{
    if (DrawCars == 0) return;
    if (reflection != 0 && FEManager::mInstance != nullptr &&
        FEManager::mInstance->GetGarageType() == GARAGETYPE_CAR_LOT) return;
    for (FrontEndRenderingCar* car = FrontEndRenderingCarList.GetHead(); car != FrontEndRenderingCarList.EndOfList();
         car = car->GetNext()) {
        CarRenderInfo* info = car->RenderInfo;
        if (info == nullptr || car->Visible == 0) continue;
        // Unchanged since the last pass means the front end has not moved the car, so its stored
        // matrix is restored. With an upright body set at z 1.0, the first pass draws at 1.0 and
        // leaves 0.8; the second finds 0.8 untouched and draws at 1.0 again instead of sinking
        // further.
        const bool untouched = car->mPassed && std::memcmp(&car->BodyMatrix, &car->mPassedBody, sizeof(bMatrix4)) == 0;
        if (!untouched) car->mFrontEndBody = car->BodyMatrix;
        car->BodyMatrix = car->mFrontEndBody;
        // Copied before UpdateRenderMatrix shifts the member, so the car is drawn where the front
        // end put it.
        bMatrix4 body = car->BodyMatrix;
        bVector3 position = car->Position;
        unsigned int flags = stamping != 0 ? kStampingFlags : 0u;
        if (picking != 0) flags |= kPickingFlag;
        const bVector3 shadowScale = CarShadowScale(info->mAttributes);
        car->UpdateRenderMatrix();
        car->mPassedBody = car->BodyMatrix;
        car->mPassed = true;
        info->Render(view, &position, &body, &body, car->TireMatrices, car->BrakeMatrices, car->TireMatrices, flags,
                     0, reflection, shadowScale, false, info->mMinLodLevel, info->mMinLodLevel, 1.0f, 0, 0.0f, 0,
                     nullptr, nullptr);
    }
}
