// The blob shadow under a car: a 3 x 3 grid over the car's box, laid on the
// ground under the wheels and faded as the car leaves the ground.
#include "cars/CarDrawTweaks.h"
#include "cars/CarRenderInfo.h"
#include "database/DALManager.h"
#include "main/GameFlowManager.h"
#include "render/ModelSubmission.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/layers/LayerManager.h"
#include "render/layers/Packets.h"

namespace {

// Which ground height each grid point takes: the wheels FL 0, FR 1, RR 2,
// RL 3 and the body 4; -1 for the mid-side points, which take the body's.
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
            float height = mWorldHeightUnderCars[4];
            if (kGround[i].a >= 0) {
                const float ha = mWorldHeightUnderCars[kGround[i].a], hb = mWorldHeightUnderCars[kGround[i].b];
                // No ground found under a wheel: the body's height serves.
                if (ha != -1.0f && hb != -1.0f) height = (ha + hb) * 0.5f;
            }
            world.z = frontEnd ? CarShadowElevationFE : height + shadow_scale.z;
            packet->pos[i] = world;
            packet->uvs[i] = bVector2(0.5f * static_cast<float>(col), 0.5f * static_cast<float>(row));
        }
    }
}
