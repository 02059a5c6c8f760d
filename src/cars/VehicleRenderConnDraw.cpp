// Drawing every live car: the view passes, the light flares with their NOS
// trail, flames and boost, and the cars' dynamic lights; also the car passes
// the display frame calls.
#include "cars/CarDraw.h"
#include "cars/CarRenderInfo.h"
#include "cars/VehicleRenderConn.h"
#include "camera/CameraAnchor.h"
#include "camera/CameraMover.h"
#include "render/View.h"

namespace {

// The brake-light points drawn between two stored positions of the NOS trail.
constexpr int FlareDiv = 8;

// Whether the view's game camera sits in this car (and so does not draw it).
bool CameraRidesCar(eView* view, unsigned int worldID)
{
    CameraMover* mover = view != nullptr ? view->GetCameraMover() : nullptr;
    // Without a mover, or when the mover says the car is to be rendered, the answer is no, and the
    // car keeps its flares in this view.
    if (mover == nullptr || mover->IsRenderCarPOV()) return false;
    const CameraAnchor* anchor = mover->GetAnchor();
    return anchor != nullptr && anchor->mWorldID == worldID;
}

bool RestrictedToAnotherPlayer(const CarRenderInfo* info, const eView* view)
{
    // -1 means no restriction. A car restricted to 2 is left out of a view whose PlayerID is 1.
    return info->mRestrictedViewID != -1 && info->mRestrictedViewID != view->PlayerID;
}

// Light 0 the headlight (ahead), 1 the taillight (behind).
void PlaceLight(eLight& light, const bMatrix4& m, int which)
{
    // The first row of the matrix is the car's forward axis; the sign turns it round for the
    // taillight.
    const float sign = which == 0 ? 1.0f : -1.0f;
    light.DirectionX = sign * m.v0.x;
    light.DirectionY = sign * m.v0.y;
    light.DirectionZ = sign * m.v0.z;
    // Uses the direction just set, so the sign is already in it: a car at x = 100 facing along +x
    // gets its headlight at 102.2 and its taillight at 97.8.
    light.PositionX = m.v3.x + light.DirectionX * CarLightOffsets[which];
    light.PositionY = m.v3.y + light.DirectionY * CarLightOffsets[which];
    light.PositionZ = m.v3.z + light.DirectionZ * CarLightOffsets[which];
    light.Size = CarLightSize[which];
    light.FarStart = CarLightFarStart;
    // CarLightAngles supplies the far distance here, not an angle.
    light.FarEnd = CarLightAngles[which];
    light.Falloff = CarLightFalloff[which];
}

}  // namespace

// The car lights' tuning, headlight then taillight: how far from the car they
// sit, their size, far end and falloff, and the taillight's colour.
float CarLightOffsets[2] = {2.2f, 2.2f};
float CarLightSize[2] = {90.0f, 10.0f};
float CarLightAngles[2] = {12288.0f, 16384.0f};
float CarLightFalloff[2] = {10.0f, 10.0f};
unsigned int CarLightColours = 144;

bool VehicleRenderConn::IsViewAnchor(eView* view) const
{
    if (view == nullptr) return false;
    const CameraMover* mover = view->GetCameraMover();
    const CameraAnchor* anchor = mover != nullptr ? mover->GetAnchor() : nullptr;
    // Compares the anchor alone, so unlike CameraRidesCar it also holds when the mover has the car
    // rendered.
    return anchor != nullptr && anchor->mWorldID == GetWorldID();
}

bool VehicleRenderConn::IsViewAnchor() const
{
    // Tries the views of all four players and skips those that do not exist.
    for (int id = View::PLAYER1; id <= View::PLAYER4; ++id)
        if (View::sViews[id] != nullptr && IsViewAnchor(View::sViews[id])) return true;
    return false;
}

void VehicleRenderConn::RenderAll(eView* view, int reflection, int shadowmap)
{
    for (VehicleRenderConn* conn : Registry::_mTable) conn->OnRender(view, reflection, shadowmap);
}

void VehicleRenderConn::RenderNoFade(eView* view, int reflection)
{
    // The caches are reset before anything is drawn, and for faded cars too, although the loop
    // below leaves them out.
    if (mResetLightCacheRequest) {
        for (VehicleRenderConn* conn : Registry::_mTable)
            if (conn->mState >= S_Loaded && conn->mRenderInfo != nullptr) conn->mRenderInfo->ResetLightCache();
    }
    for (VehicleRenderConn* conn : Registry::_mTable)
        if (!conn->IsFaded(view)) conn->OnRender(view, reflection, 0);
    // Cleared after the first pass that sees it, so passes for further views do not reset the
    // caches again.
    mResetLightCacheRequest = false;
}

void VehicleRenderConn::UpdateDynamicLights()
{
    for (VehicleRenderConn* conn : Registry::_mTable) {
        // Skipped cars keep the light values of their last placement.
        if (!conn->CanRender() || conn->isCulledByViewports() || conn->mRenderInfo == nullptr) continue;
        bMatrix4 m;
        conn->GetRenderMatrix(&m);
        CarRenderInfo* info = conn->mRenderInfo;
        PlaceLight(info->DynamicLightsTable[0].Light, m, 0);
        PlaceLight(info->DynamicLightsTable[1].Light, m, 1);
        // The headlight colour belongs to each car, while the taillights share one.
        info->DynamicLightsTable[0].Light.Colour = info->HeadlightColour;
        info->DynamicLightsTable[1].Light.Colour = CarLightColours;
    }
}

void VehicleRenderConn::RenderFlares(eView* view, int reflection, int renderFlareFlags)
{
    // Runs for each view and places the lights of all drawable cars, not just those whose flares
    // follow.
    UpdateDynamicLights();
    for (VehicleRenderConn* conn : Registry::_mTable) {
        CarRenderInfo* info = conn->mRenderInfo;
        // The null test must stand before RestrictedToAnotherPlayer, which reads the render info.
        if (!conn->CanRender() || conn->isCulledByViewports() || info == nullptr || RestrictedToAnotherPlayer(info, view))
            continue;
        bMatrix4 m;
        conn->GetRenderMatrix(&m);
        if (CameraRidesCar(view, conn->GetWorldID())) continue;
        bVector3 position(m.v3.x, m.v3.y, m.v3.z);
        const int nonPlayer = conn->GetUsage() != CarRenderUsage_Player ? 1 : 0;
        info->RenderFlaresOnCar(view, &position, &m, 0, reflection, renderFlareFlags, nonPlayer);

        const int id = view->GetID();
        // The trail belongs to the players' main views, not to reflections. A TailDrag of 0 or
        // less also stops here, which keeps the remainders below from dividing by zero.
        if (reflection != 0 || id < View::PLAYER1 || id > View::PLAYER4 || info->TailDrag <= 0) continue;
        // At most three positions are kept, so the index stays within 0 to 2.
        const int drag = info->TailDrag < 3 ? info->TailDrag : 3;
        // The stored positions form a ring: with a drag of 3, index 2 goes to (2 + 1) % 3 = 0 and
        // overwrites the oldest entry.
        info->matrixIndex = static_cast<short>((info->matrixIndex + 1) % drag);
        // Stored before the speed and NOS tests, so recent positions are at hand when the trail
        // starts.
        info->LastFewMatrices[info->matrixIndex] = m;
        info->LastFewPositions[info->matrixIndex] = position;
        const bVector3* velocity = conn->mWorldRef.IsLocked() ? conn->mWorldRef.mVelocity : nullptr;
        const float speedSq = velocity != nullptr ? velocity->x * velocity->x + velocity->y * velocity->y +
                                                        velocity->z * velocity->z
                                                  : 0.0f;
        // Compares squares to spare a root: the car must move faster than 0.2, that is 0.04
        // squared. An unlocked reference counts as standing still.
        if (speedSq <= 0.2f * 0.2f || info->NOSstate == 0) continue;
        // The light trail: brake-light flares along the last few positions.
        for (int seg = 0; seg < drag; ++seg) {
            // Adding drag keeps the remainder from going negative: index 0, seg 1 and drag 3 give
            // from = 2, then to = 1.
            const int from = (info->matrixIndex - seg + drag) % drag;
            const int to = (from - 1 + drag) % drag;
            const bVector3& a = info->LastFewPositions[from];
            const bVector3& b = info->LastFewPositions[to];
            for (int k = 0; k < FlareDiv; ++k) {
                // t runs from 0 to 7/8. The end point is left out because the next segment starts
                // there.
                const float t = static_cast<float>(k) / FlareDiv;
                bVector3 p(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
                // Only the position is blended; the orientation is that of the segment's starting
                // entry.
                bMatrix4 pm = info->LastFewMatrices[from];
                pm.v3 = bVector4(p.x, p.y, p.z, 1.0f);
                info->RenderFlaresOnCar(view, &p, &pm, 8, reflection, 2, 1);
            }
        }
    }
}

void VehicleRenderConn::RenderBackFire(eView* view)
{
    for (VehicleRenderConn* conn : Registry::_mTable) {
        if (!conn->CanRender() || conn->mRenderInfo == nullptr || RestrictedToAnotherPlayer(conn->mRenderInfo, view))
            continue;
        // The base class draws nothing here, so flames appear only for connections that override
        // it.
        conn->DrawBackFireAndBoost(view);
    }
}

// These plain functions only pass on to the static passes; their flags argument arrives there as
// the reflection value.
void DrawTestCars(eView* view, int flags, int shadow) { VehicleRenderConn::RenderAll(view, flags, shadow); }
void DrawTestCars_NoFade(eView* view, int flags) { VehicleRenderConn::RenderNoFade(view, flags); }
void RenderVehicleFlares(eView* view, int flags, int type) { VehicleRenderConn::RenderFlares(view, flags, type); }
void RenderVehicleBackFire(eView* view) { VehicleRenderConn::RenderBackFire(view); }
