// A car's light flares: head, brake and reverse lights by the car's light
// state, the cop lights' flicker, and the headlight splash on the road.
#include <cmath>

#include "camera/Camera.h"
#include "cars/CarDrawHelpers.h"
#include "cars/CarDrawTweaks.h"
#include "cars/CarRenderInfo.h"
#include "cars/CarTypeInfo.h"
#include "cars/VehicleFX.h"
#include "core/hash/bStringHash.h"
#include "render/LightFlare.h"
#include "render/TexturePack.h"
#include "render/View.h"
#include "render/ePoly.h"
#include "render/eMath.h"
#include "sim/Sim.h"
#include "sim/interfaces/INIS.h"

// Draws the lights of one car. LightsOf turns the light bits, the broken bits and the forced
// states into a strength per lamp, and RenderFlaresOnCar matches each flare to its lamp by name
// hash and draws it at that strength. With reflexion set it draws no flares, but may lay a patch
// of light on the road through RenderTextureHeadlights. TireFace stands apart and measures how a
// wheel is turned to the camera.
extern bool ForceReverselightsOn, ForceReverselightsOff;
bool ForceReverselightsOn = false, ForceReverselightsOff = false;

namespace {

// Each off bit is its on bit shifted left by three, 1 to 8 for the headlights. Off wins where both
// are set.
enum ForcedLight : int {
    kForceHeadsOn = 1,
    kForceBrakesOn = 2,
    kForceReverseOn = 4,
    kForceHeadsOff = 8,
    kForceBrakesOff = 0x10,
    kForceReverseOff = 0x20,
};
constexpr float kTailLightGlow = 0.7f;

struct LightIntensities {
    float head[3];   // left, right, centre
    float brake[3];  // left, right, centre
    float reverse[2];
    float red, blue, white;
};

// What each light shows, from the car's light bits and the forced states.
LightIntensities LightsOf(unsigned int on, unsigned int broken, int force, float t)
{
    using namespace VehicleFX;
    if (ForceHeadlightsOn) force |= kForceHeadsOn;
    if (ForceBrakelightsOn) force |= kForceBrakesOn;
    if (ForceReverselightsOn) force |= kForceReverseOn;
    if (ForceHeadlightsOff) force |= kForceHeadsOff;
    if (ForceBrakelightsOff) force |= kForceBrakesOff;
    if (ForceReverselightsOff) force |= kForceReverseOff;
    // The order of the tests is the rule: a broken lamp stays dark whatever is forced, and forced
    // off beats forced on. A force of 9 keeps the headlights dark.
    auto lit = [&](unsigned int bit, int forceOn, int forceOff) {
        if (broken & bit) return false;
        if (force & forceOff) return false;
        return (force & forceOn) != 0 || (on & bit) != 0;
    };
    LightIntensities l{};
    const unsigned int heads[3] = {LIGHT_LHEAD, LIGHT_RHEAD, LIGHT_CHEAD};
    for (int i = 0; i < 3; ++i) l.head[i] = lit(heads[i], kForceHeadsOn, kForceHeadsOff) ? 1.0f : 0.0f;
    const unsigned int brakes[3] = {LIGHT_LBRAKE, LIGHT_RBRAKE, LIGHT_CBRAKE};
    for (int i = 0; i < 3; ++i) {
        // Forcing the brakes off takes away the braking strength only; an unbroken side lamp still
        // shows 0.7.
        const bool braking = lit(brakes[i], kForceBrakesOn, kForceBrakesOff);
        // The side lamps glow as tail lights; the centre one only brakes.
        l.brake[i] = braking ? 1.0f : (i < 2 && (broken & brakes[i]) == 0 ? kTailLightGlow : 0.0f);
    }
    l.reverse[0] = lit(LIGHT_LREVERSE, kForceReverseOn, kForceReverseOff) ? 1.0f : 0.0f;
    l.reverse[1] = lit(LIGHT_RREVERSE, kForceReverseOn, kForceReverseOff) ? 1.0f : 0.0f;
    l.red = (on & LIGHT_COPRED) && !(broken & LIGHT_COPRED) ? cpr : 0.0f;
    l.blue = (on & LIGHT_COPBLUE) && !(broken & LIGHT_COPBLUE) ? cpb : 0.0f;
    l.white = (on & LIGHT_COPWHITE) && !(broken & LIGHT_COPWHITE) ? cpw : 0.0f;
    if (l.white > 0.0f) {
        // The headlights flash in turn. f runs from -1 to 1, so f = 0.25 gives 0.25 and 0.75,
        // while f = -0.5 gives -0.5, which the drawing loop skips, and 1.5, which it caps at 1.
        const float f = coplightflicker(t, 0);
        l.head[0] *= f;
        l.head[1] *= 1.0f - f;
    }
    return l;
}


}  // namespace

void CarRenderInfo::RenderFlaresOnCar(eView* view, const bVector3* position, const bMatrix4* body_matrix,
                                      int force_light_state, int reflexion, int renderFlareFlags, int nonplayercar)
{
    if (mLightsDisabled) return;
    const float t = Sim::GetTime() + CarTimebaseStart;
    View* gameView = static_cast<View*>(view);

    if (reflexion != 0) {
        bool split = false;
        for (int id = EVIEW_PLAYER2; id <= EVIEW_PLAYER4; ++id)
            split = split || View::Get(id)->GetCameraMover() != nullptr;
        Camera* camera = view->GetCamera();
        if ((split || nonplayercar) && camera != nullptr) {
            const bVector3& eye = camera->CurrentKey.Position;
            const float dx = eye.x - position->x, dy = eye.y - position->y, dz = eye.z - position->z;
            const float range = CarDraw::CinematicRunning() ? 100.0f : 10.0f;
            // An eye 12 m above a car 40 m away is not near outside a cinematic, so the patch is
            // drawn. RenderTextureHeadlights stops at 110 m, so outside a cinematic it is in
            // effect the height that decides.
            const bool near = std::sqrt(dx * dx + dy * dy + dz * dz) < 200.0f && dz < range;
            if ((!near || CarDraw::CinematicRunning()) && (mOnLights & VehicleFX::LIGHT_LHEAD) &&
                (mOnLights & VehicleFX::LIGHT_RHEAD))
                RenderTextureHeadlights(view, body_matrix, 0);
        }
    }
    const bool cop = pCarTypeInfo != nullptr && pCarTypeInfo->UsageType == CAR_USAGE_TYPE_COP;
    const bool traffic = pRideInfo != nullptr && pRideInfo->mMyCarRenderUsage == CarRenderUsage_AITraffic;
    if (cop && (mOnLights & VehicleFX::LIGHT_COPRED)) ++gameView->NumCopsCherry;

    const LightIntensities l = LightsOf(mOnLights, mBrokenLights, force_light_state, t);
    static const unsigned int kNames[] = {
        bStringHash("LEFT_HEADLIGHT"),  bStringHash("RIGHT_HEADLIGHT"),  bStringHash("CENTRE_HEADLIGHT"),
        bStringHash("LEFT_BRAKELIGHT"), bStringHash("RIGHT_BRAKELIGHT"), bStringHash("CENTRE_BRAKELIGHT"),
        bStringHash("LEFT_REVERSE"),    bStringHash("RIGHT_REVERSE"),    bStringHash("COPLIGHTRED"),
        bStringHash("COPLIGHTBLUE"),    bStringHash("COPLIGHTWHITE"),    bStringHash("COPLIGHTORANGE"),
    };
    // A COPLIGHTRED flare writes its flickered strength back here, so red flares after it in the
    // list start from that value.
    float red = l.red;
    // Counts skipped flares too, as the loop header steps it; it shifts the phase of the white
    // flicker from flare to flare.
    int i = 0;
    for (eLightFlare* flare = LightFlareList.GetHead(); flare != LightFlareList.EndOfList();
         flare = flare->GetNext(), ++i) {
        // The change stays in the flare, so later passes also see type 2.
        if (traffic && flare->Type == 1) flare->Type = 2;
        if (cop && flare->Type == 1) continue;
        // Flag value 2 picks out the type 1 flares, which leaves none for cop cars.
        if ((renderFlareFlags & 2) && flare->Type != 1) continue;
        const unsigned int name = flare->NameHash;
        float intensity = 0.0f;
        // A name that matches nothing keeps 0 and is not drawn. The white light goes through a
        // sine: with the default tuning a flicker of 0.5 gives sin(1.5) = 0.997 and a flicker of 1
        // gives sin(3) = 0.14.
        if (name == kNames[0]) intensity = l.head[0];
        else if (name == kNames[1]) intensity = l.head[1];
        else if (name == kNames[2]) intensity = l.head[2];
        else if (name == kNames[3]) intensity = l.brake[0];
        else if (name == kNames[4]) intensity = l.brake[1];
        else if (name == kNames[5]) intensity = l.brake[2];
        else if (name == kNames[6]) intensity = l.reverse[0];
        else if (name == kNames[7]) intensity = l.reverse[1];
        else if (name == kNames[8]) red = intensity = red * coplightflicker2(t, 0, i);
        else if (name == 0x41489594u) intensity = red * coplightflicker2(t, 0, i);
        else if (name == kNames[9] || name == 0x6a52a241u) intensity = l.blue * coplightflicker2(t, 1, i);
        else if (name == kNames[10]) intensity = std::sin(l.white * coplightflicker2(t, 2, i) * copWhitemul);
        else if (name == kNames[11]) intensity = 1.0f;
        if (intensity <= 0.0f || reflexion != 0) continue;
        eRenderLightFlare(gameView, flare, body_matrix, intensity > 1.0f ? 1.0f : intensity, LIGHT_REFLEXION_NONE,
                          FLARE_NORM, 1.0f, 0.0f, 0, 1.4f);
    }
}

void CarRenderInfo::RenderTextureHeadlights(eView* view, const bMatrix4* body, unsigned int)
{
    Camera* camera = view->GetCamera();
    if (camera == nullptr) return;
    const bVector3 pos(body->v3.x, body->v3.y, body->v3.z);
    const bVector3& eye = camera->CurrentKey.Position;
    const bVector3 toCar(pos.x - eye.x, pos.y - eye.y, pos.z - eye.z);
    const float d = std::sqrt(toCar.x * toCar.x + toCar.y * toCar.y + toCar.z * toCar.z);
    // The fade below reaches 0 at this distance: 255 - 12.75 * 20 = 0.
    if (d > 110.0f) return;
    if (d > 50.0f && d > 0.0f) {
        // The cosine between the view line and the car's x axis, along which the patch lies ahead.
        // Below -0.01 the car is heading towards the eye, and past 50 m its patch is dropped.
        const float facing = (toCar.x * body->v0.x + toCar.y * body->v0.y + toCar.z * body->v0.z) / d;
        if (facing < -0.01f) return;
    }
    TextureInfo* texture = GetTextureInfo(bStringHash("2PLAYERHEADLIGHT1"), 0, 0);
    if (texture == nullptr) return;
    // The headlight flare's colour, a little brighter, fading out from 90 m.
    const eLightFlareParams& flare = SingleLightFlareParameters[LightFlareParameterIndicies[0][0]];
    // 200 becomes 240; 220 would be 264 and is held at 255, so a channel cannot spill into its
    // neighbour.
    auto channel = [](float c) { return static_cast<unsigned int>(c * 1.2f >= 255.0f ? 255.0f : c * 1.2f); };
    const float a = d <= 90.0f ? 128.0f : 255.0f - 12.75f * (d - 90.0f);
    const unsigned int alpha = a <= 0.0f ? 0u : static_cast<unsigned int>(a > 255.0f ? 255.0f : a);
    const unsigned int colour = channel(flare.MaxColour[0]) << 24 | channel(flare.MaxColour[1]) << 16 |
                                channel(flare.MaxColour[2]) << 8 | alpha;
    // Flat on the ground under the car, ahead of it.
    const float z = mWorldHeightUnderCars[4] - pos.z;
    ePoly poly;
    // Corners in the car's own space, since Render gets the body matrix: x from 3 to 23 and y from
    // -4.9 to 4.9 with the default tuning.
    poly.Vertices[0] = bVector3(hOffX + hRad0x, hOffY + hRad0y, z);
    poly.Vertices[1] = bVector3(hOffX + hRad1x, hOffY - hRad1y, z);
    poly.Vertices[2] = bVector3(hOffX - hRad2x, hOffY - hRad2y, z);
    poly.Vertices[3] = bVector3(hOffX - hRad3x, hOffY + hRad3y, z);
    for (unsigned int& c : poly.Colours) c = colour;
    view->Render(&poly, texture, body, 0);
}

float CarRenderInfo::TireFace(const bMatrix4* wheel, eView* view) const
{
    if (TireFaceIt == 0) return 1.0f;
    Camera* camera = view != nullptr ? view->GetCamera() : nullptr;
    if (camera == nullptr) return 1.0f;
    // With w at 0 the wheel's position drops out and its y axis alone is turned. The result is
    // near 1 or -1 when the camera looks along that axis and 0 when it looks across it.
    const bVector4 axis(0.0f, 1.0f, 0.0f, 0.0f);
    bVector4 side;
    eMulVector(&side, wheel, &axis);
    const bVector3& dir = camera->CurrentKey.Direction;
    return dir.x * side.x + dir.y * side.y + dir.z * side.z;
}
