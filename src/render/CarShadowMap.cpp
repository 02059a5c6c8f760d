// Fitting each player's car shadow map (see CarShadowMap.h).
#include "render/CarShadowMap.h"

#include <cmath>

#include "camera/Camera.h"
#include "cars/VehicleRenderConn.h"
#include "core/math/bCoordSys.h"
#include "core/math/bMatrix.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/gx/MTX.h"
#include "render/ModelSubmission.h"
#include "render/RenderEngine.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/eMath.h"
#include "sim/interfaces/ISimable.h"

namespace Rendering {

// One texture projection per player, all zero until updateView first completes a fit for that
// player.
float CarShadowMap::msTexGenProjMtx[4][3][4] = {};

namespace {

constexpr float kEyeDistance = 50.0f;
constexpr float kDegenerate = 0.001f;
// How much the sun's height counts in the shadow direction: the looks keep
// the sun where they light the cars from.
constexpr float kShadowVerticalScale = 1.0f;

// Compares axis by axis, so e bounds each difference and not the distance.
bool SameWithin(const bVector3& a, const bVector3& b, float e)
{
    return std::fabs(a.x - b.x) <= e && std::fabs(a.y - b.y) <= e && std::fabs(a.z - b.z) <= e;
}

}  // namespace

// Aims the player's shadow camera along the sunlight at the car, then fits the projections to the
// car's box as that camera sees it. A player outside 0 to 3, no race or no car leaves everything
// as it was.
void CarShadowMap::updateView(eView* view)
{
    const int player = view->PlayerID;
    if (player < 0 || player > 3 || !GRaceStatus::Exists()) return;
    GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(player);
    ISimable* simable = racer != nullptr ? racer->GetSimable() : nullptr;
    if (simable == nullptr) return;

    const UMath::Vector3& simPos = simable->GetPosition();
    bVector3 carPos;
    // The simulation uses other axes than the renderer, so the position is converted before it
    // meets render-space values.
    bConvertFromVesk(carPos, bVector3(simPos.x, simPos.y, simPos.z));
    bVector3 min(0.0f, 0.0f, 0.0f), max(0.0f, 0.0f, 0.0f);
    bMatrix4 render;
    eIdentity(&render);
    VehicleRenderConn::GetCarBBox(simable->GetWorldID(), min, max, render);
    if (SameWithin(min, max, kDegenerate)) return;  // no box, or a point

    bVector3 d(envVisLook.Sun0(), envVisLook.Sun1(), envVisLook.Sun2() * kShadowVerticalScale);
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > 0.0f) d = bVector3(d.x / length, d.y / length, d.z / length);
    // d points from the sun towards the car, so stepping back along it puts the eye on the sun's
    // side, 50 units away.
    const bVector3 eye(carPos.x - kEyeDistance * d.x, carPos.y - kEyeDistance * d.y, carPos.z - kEyeDistance * d.z);
    bMatrix4 lookAt;
    eCreateLookAtMatrix(&lookAt, eye, carPos, bVector3(0.0f, 1.0f, 0.0f));

    if (Camera* camera = view->GetCamera()) {
        camera->SetCameraMatrix(lookAt, 0.0f);
        camera->CurrentKey.NearZ = 1.0f;
        camera->CurrentKey.FarZ = 1000.0f;
        if (!Camera::StopUpdating) {
            camera->RenderDash = 0;
            camera->CurrentKey.FocalDistance = 0.0f;
            camera->CurrentKey.FieldOfView = 0x2000;
        }
    }

    bMatrix4 toLight;
    // Takes box corners through the car's render matrix and then into the camera's space.
    bMulMatrix(&toLight, &lookAt, &render);
    // Starts inside out, so the first corner sets both bounds.
    bVector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the end on each axis: i = 5 gives max.x, min.y, max.z.
        const bVector3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        bVector3 p;
        eMulVector(&p, &toLight, &corner);
        lo = bVector3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
        hi = bVector3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
    }
    // A flat extent would divide by zero in the projections. The camera has already moved by now;
    // only the projections keep their old values.
    if (hi.x - lo.x <= kDegenerate || hi.y - lo.y <= kDegenerate || hi.z - lo.z <= kDegenerate) return;

    C_MTXOrtho(Engine::projection(int(eProjection_ShadowMapP1) + player).matrix, hi.y, lo.y, lo.x, hi.x, lo.z, hi.z);
    // Left and right are swapped and the S scale is negative; the two cancel, so S runs from 0 at
    // lo.x to 1 at hi.x, and T from 0 at lo.y to 1 at hi.y.
    C_MTXLightOrtho(msTexGenProjMtx[player], hi.y, lo.y, hi.x, lo.x, -0.5f, 0.5f, 0.5f, 0.5f);
}

// Reads the camera and projection that updateView left for this player, so it must run after it to
// match the car's current place.
void CarShadowMap::createTexGenMtx(float tgMtx[3][4], int playerId, const bMatrix4* l2w)
{
    Mtx camera, local, m;
    const Camera* shadowCamera = View::Get(EVIEW_CAR_SHADOW_MAP_P1 + playerId)->GetCamera();
    if (shadowCamera != nullptr)
        eToGXMtx(shadowCamera->CurrentKey.Matrix, camera);
    else
        PSMTXIdentity(camera);
    eToGXMtx(*l2w, local);
    PSMTXConcat(camera, local, m);
    // The rightmost matrix acts first: object to world, world to shadow camera, then camera to map
    // coordinates.
    PSMTXConcat(msTexGenProjMtx[playerId], m, tgMtx);
}

}  // namespace Rendering
