// The off-screen police arrows: for a pursued player, an arrow on an
// ellipsoid around the car points at each nearby cop the view cannot see.
#include <algorithm>
#include <cmath>

#include "ai/AICopManager.h"
#include "ai/AIPursuit.h"
#include "core/math/bCoordSys.h"
#include "core/math/bVector.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "physics/dynamics/DynamicsVector.h"
#include "render/View.h"
#include "render/eModel.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

using Dynamics::Vec::Dot;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;

unsigned char gIndicatorColor[4] = {255, 255, 255, 255};
float Tweak_TimerAlpha = 0.1f;

namespace {

// Arrows stop beyond this distance, which is also where the fade reaches its faintest, so changing
// it reshapes the fade as well.
constexpr float kArrowRange = 25.0f;
constexpr float kFadeStart = 7.0f;
constexpr float kHotHeat = 0.8f;

// A zero vector comes back as zero instead of dividing by zero, so a cop exactly at the car's
// position yields a zero direction.
UMath::Vector3 Unit(const UMath::Vector3& a)
{
    const float length = std::sqrt(Dot(a, a));
    return length > 0.0f ? Scale(a, 1.0f / length) : UMath::Vector3{0.0f, 0.0f, 0.0f};
}

}  // namespace

void AICopManager::RenderCopIcons(eView* view)
{
    if (view == nullptr || !GRaceStatus::Exists() || mCopArrow == nullptr) return;
    // View IDs are taken to start at 1 and racer indices at 0, so view 1 looks up racer 0.
    GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(view->ID - 1);
    ISimable* car = racer != nullptr ? racer->GetSimable() : nullptr;
    if (car == nullptr) return;
    const AIPursuit* pursuit = nullptr;
    // There is no early exit, so if several pursuits chase this car the last one in the list is
    // used.
    for (const AIPursuit* p : mIPursuitList)
        if (p->GetTargetSimable() == car) pursuit = p;
    const IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(car);
    const IRigidBody* body = car->GetRigidBody();
    if (pursuit == nullptr || perp == nullptr || body == nullptr || perp->GetHeat() <= 0.0f) return;
    const float heat = perp->GetHeat();

    UMath::Vector3 forward{0.0f, 0.0f, 1.0f}, right{1.0f, 0.0f, 0.0f}, size{1.0f, 1.0f, 1.0f};
    body->GetForwardVector(forward);
    body->GetRightVector(right);
    body->GetDimension(size);
    // Widens the ellipsoid sideways only, so arrows beside the car sit further out than its width
    // alone would put them.
    size.x += 0.5f;
    // Cross product of forward and right, in that order: forward (0,0,1) and right (1,0,0) give up
    // (0,1,0). Swapping the operands would point it down.
    const UMath::Vector3 up = {forward.y * right.z - forward.z * right.y, forward.z * right.x - forward.x * right.z,
                               forward.x * right.y - forward.y * right.x};
    const UMath::Vector3& origin = body->GetPosition();

    const AIPursuit::VehicleList& cops = pursuit->GetVehicleList();
    // Walks the list from back to front; the step is taken in the body's first line, so each
    // continue below still advances.
    for (auto it = cops.end(); it != cops.begin();) {
        const IVehicle* cop = *--it;
        const UMath::Vector3& at = cop->GetPosition();
        bVector3 seen(at.x, at.y, at.z);
        if (view->GetVisibleStateSB(&seen, nullptr) != 0) continue;
        const UMath::Vector3 offset = Sub(at, origin);
        const float distance = std::sqrt(Dot(offset, offset));
        if (distance > kArrowRange) continue;

        // Into the car's frame, onto an ellipsoid 1.2 times its size, and back.
        UMath::Vector3 local = {Dot(offset, right) / size.x, Dot(offset, up) / size.y, Dot(offset, forward) / size.z};
        local = Scale(Unit(local), 1.2f);
        local = {local.x * size.x, local.y * size.y, local.z * size.z};
        const UMath::Vector3 place = {origin.x + right.x * local.x + up.x * local.y + forward.x * local.z,
                                      origin.y + right.y * local.x + up.y * local.y + forward.y * local.z,
                                      origin.z + right.z * local.x + up.z * local.y + forward.z * local.z};
        const UMath::Vector3 axis = Unit(offset);
        // Horizontal and at right angles to the axis: axis (0,0,1) gives side (-1,0,0). It is zero
        // when the cop is straight above or below.
        const UMath::Vector3 side = Unit({-axis.z, 0.0f, axis.x});

        if (heat >= kHotHeat) {
            gIndicatorColor[0] = 255;
            gIndicatorColor[1] = gIndicatorColor[2] = CopIconCycler;
            // With the 0.1 setting the arrow is dark up to 0.1, lit from there to 0.2, and then
            // the timer restarts.
            gIndicatorColor[3] = mCopFlashTimer > Tweak_TimerAlpha ? 255 : 0;
            if (mCopFlashTimer > 2.0f * Tweak_TimerAlpha) mCopFlashTimer = 0.0f;
        } else {
            // Opaque up to 7, then fading: at distance 16 the fade is 0.5 and alpha 157, and at 25
            // alpha is 60, so a drawn arrow never vanishes entirely.
            const float fade = std::clamp((distance - kFadeStart) / (kArrowRange - kFadeStart), 0.0f, 1.0f);
            gIndicatorColor[0] = gIndicatorColor[1] = gIndicatorColor[2] = 255;
            gIndicatorColor[3] = static_cast<unsigned char>(255.0f - 195.0f * fade);
        }

        // Forward, side and up rows and the place, each taken to render axes.
        bMatrix4 matrix;
        bConvertFromVesk(matrix.v0, bVector4(axis.x, axis.y, axis.z, 0.0f));
        bConvertFromVesk(matrix.v1, bVector4(side.x, side.y, side.z, 0.0f));
        // World up rather than the car's own, so the arrow does not roll with the car.
        bConvertFromVesk(matrix.v2, bVector4(0.0f, 1.0f, 0.0f, 0.0f));
        bConvertFromVesk(matrix.v3, bVector4(place.x, place.y, place.z, 1.0f));
        view->Render(mCopArrow, &matrix, 0, nullptr);
    }
}

void RenderCopIcons(eView* view)
{
    if (TheOneCopManager != nullptr) TheOneCopManager->RenderCopIcons(view);
}
