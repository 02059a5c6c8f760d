// The blob shadow under a car: a 3 x 3 grid over the car's box, laid on the
// ground under the wheels and faded as the car leaves the ground.
#include "cars/CarDrawTweaks.h"
#include "cars/CarRenderInfo.h"
#include "core/math/bCoordSys.h"
#include "database/DALManager.h"
#include "main/GameFlowManager.h"
#include "render/ModelSubmission.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/layers/LayerManager.h"
#include "render/layers/Packets.h"

namespace {

// Which ground height each grid point takes: the wheels FL 0, FR 1, RR 2,
// RL 3 and the body 4; -1 for the mid-side points, which query the ground.
// Rows run from the rear (min x) to the front, columns from the right
// (min y) to the left.
struct GroundSource {
    int a, b;
};
constexpr GroundSource kGround[9] = {
    {2, 2}, {2, 3}, {3, 3},   // rear: right wheel, between, left wheel
    {-1, -1}, {4, 4}, {-1, -1},  // middle: the sides, the body
    {1, 1}, {0, 1}, {0, 0},   // front
};

// The ground under a grid point found through the car's collider; the body's
// height where there is none, or where what was found lies 20 m or more off
// the car along its up axis (another level of the road).
float ShadowGroundHeight(WWorldPos& ground, const WCollider* collider, const bVector3& point,
                         const bVector3& carPosition, const bVector3& up, float bodyHeight)
{
    bVector3 sim;
    CoordSys::RenderToSim(sim, point);
    const UMath::Vector3 at{sim.x, sim.y, sim.z};
    ground.FindClosestFace(collider, at, true);
    if (!ground.FaceValid()) return bodyHeight;
    sim.y = ground.HeightAtPoint(at);
    bVector3 found;
    CoordSys::SimToRender(found, sim);
    return DotPassesTest(&found, &carPosition, &up) ? found.z : bodyHeight;
}

}  // namespace

void CarRenderInfo::DrawAmbientShadow(eView* view, const bVector3* position, const bVector3& shadow_scale,
                                      bMatrix4* localWorld, bMatrix4*, bMatrix4* biasedIdentity,
                                      unsigned char alphaFade)
{
    int localRacers = 1;
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, localRacers);
    if (localRacers > 2) return;
    if (ShadowTexture == nullptr || view->GetID() < EVIEW_PLAYER1 || view->GetID() > EVIEW_PLAYER4) return;

    const float fade = CarShadowHeightFade(position->z - mWorldHeightUnderCars[4]);
    const int alpha = CarShadowAlpha(localWorld->v2.z, fade, static_cast<float>(alphaFade) / 255.0f);
    if (alpha == 0) return;

    auto* packet = static_cast<Rendering::PacketCarContactShadow*>(
        Rendering::LayerManager::get(Rendering::LAYER_CAR_CONTACT_SHADOW)->createPacket(
            static_cast<unsigned int>(view->GetID() - EVIEW_PLAYER1)));
    packet->texture = ShadowTexture;
    packet->alpha = static_cast<unsigned char>(alpha);
    bMatrix4 modelView;
    eMulMatrix(&modelView, biasedIdentity, &view->GetPlatInfo()->WorldViewMatrix);
    eToGXMtx(modelView, packet->modelViewMtx);

    const bool frontEnd = TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND;
    const bVector3 up(localWorld->v2.x, localWorld->v2.y, localWorld->v2.z);
    const float cx = (AABBMin.x + AABBMax.x) * 0.5f, cy = (AABBMin.y + AABBMax.y) * 0.5f;
    const float hx = (AABBMax.x - AABBMin.x) * 0.5f * shadow_scale.x;
    const float hy = (AABBMax.y - AABBMin.y) * 0.5f * shadow_scale.y;
    for (int row = 0; row < 3; ++row) {
        packet->badPoints[row] = 0;
        for (int col = 0; col < 3; ++col) {
            const int i = row * 3 + col;
            const bVector3 local(cx + hx * static_cast<float>(row - 1), cy + hy * static_cast<float>(col - 1),
                                 shadow_scale.z);
            bVector3 world;
            eMulVector(&world, localWorld, &local);
            const float body = mWorldHeightUnderCars[4];
            float height = body;
            if (!frontEnd) {
                const float ha = kGround[i].a >= 0 ? mWorldHeightUnderCars[kGround[i].a] : -1.0f;
                const float hb = kGround[i].b >= 0 ? mWorldHeightUnderCars[kGround[i].b] : -1.0f;
                // The mid-sides, and points over a wheel that found no
                // ground, ask the ground themselves.
                if (ha != -1.0f && hb != -1.0f)
                    height = (ha + hb) * 0.5f;
                else
                    height = ShadowGroundHeight(mWorldPos, mWCollider, world, *position, up, body);
            }
            world.z = frontEnd ? CarShadowElevationFE : height + shadow_scale.z;
            packet->pos[i] = world;
            packet->uvs[i] = bVector2(0.5f * static_cast<float>(col), 0.5f * static_cast<float>(row));
        }
    }
}
