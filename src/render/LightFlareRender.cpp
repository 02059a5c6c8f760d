// Drawing light flares: the per-type parameters, one flare's quad, the
// flares of the visible sections and the flare pool.
#include <algorithm>
#include <cmath>

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/Database.h"
#include "attrib/gen/AttribGen.h"
#include "camera/Camera.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRaceParameters.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "menus/customize/CarCustomizeManager.h"
#include "render/EmitterSystem.h"
#include "render/LightFlare.h"
#include "render/TexturePack.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/eMath.h"
#include "render/layers/EffectPackets.h"
#include "render/layers/LayerManager.h"
#include "world/VisibleSectionManager.h"

// Turns flare records into camera-facing quads for the light flare layer. The flares of the
// visible sections and those of the pool both go through eRenderLightFlare, which picks one or two
// parameter sets by flare type and queues a packet for each set it can draw. The sets begin as
// built-in defaults, and UpdateLightFlareParameters overwrites them from the attribute database
// when its flag is set. The pool needs eInitLightFlarePool before use; eResetLightFlarePool then
// empties it and advances the blink timers that gate some pool flares.
bool DrawLightFlares = true;
bool flarelogic = true;
// In degrees: how far a flare's quad turns as the flare crosses the full width of the screen.
float FlareSweep = 240.0f;
float LensFlareSizeTweak = 2.0f;
// Starts true so that the first update with a database present reads the sets.
bool LightFlareParametersNeedUpdating = true;
bool gApplyVisualLook = true;
eLightFlare* PoolLightFlareList = nullptr;
// Entry i belongs to pool flare i; bit n lets it show in the view whose ID is n.
u64 PoolLightFlareViewMask[kLightFlarePoolSize] = {};
int ActivePoolIndex = 0;
int PoolOverflow = 0;
bool poolOFF = false;
bool blink[4] = {};

namespace {

constexpr eLightFlareParams kLampFlareSet = {4.0f, 40.0f, {180.0f, 170.0f, 140.0f, 120.0f}, 2.0f, 0.5f, 0.01f, 0.05f,
                                        ESLF_TEX_LAMPPOSTFLARE};
// A car lamp's glow in its own colour: brake and tail lights red, reverse
// lights white, the cop lights red, blue, white and orange.
constexpr eLightFlareParams CarFlareSet(float r, float g, float b)
{
    return {2.0f, 24.0f, {r, g, b, 120.0f}, 2.0f, 0.3f, 0.01f, 0.03f, ESLF_TEX_HEADLIGHT_GLOW};
}
constexpr eLightFlareParams kRedFlareSet = CarFlareSet(200.0f, 40.0f, 30.0f);
constexpr eLightFlareParams kBlueFlareSet = CarFlareSet(40.0f, 70.0f, 220.0f);
constexpr eLightFlareParams kWhiteFlareSet = CarFlareSet(170.0f, 170.0f, 160.0f);
constexpr eLightFlareParams kOrangeFlareSet = CarFlareSet(210.0f, 120.0f, 20.0f);
constexpr eLightFlareParams kCatsEyeFlareSet = {1.0f, 8.0f, {200.0f, 160.0f, 60.0f, 100.0f}, 3.0f, 0.2f, 0.01f, 0.02f,
                                           ESLF_TEX_CATSEYE};

// Gives the values a set holds until the database supplies its own; a set without a case here gets
// the street lamp's.
eLightFlareParams DefaultFlareSet(int i)
{
    switch (i) {
    case 0: return {0.0f, 64.0f, {100.0f, 120.0f, 170.0f, 80.0f}, 1.45f, 0.8f, 0.01f, 0.048f, ESLF_TEX_HEADLIGHT_INNER};
    // MinSize equals MaxSize, so intensity changes only the colour and alpha of this set, not its
    // size.
    case 1: return {28.0f, 28.0f, {100.0f, 120.0f, 140.0f, 20.0f}, 3.0f, 0.8f, 0.01f, 0.015f, ESLF_TEX_HEADLIGHT_OUTER};
    // With both scales at 1 the clamp in eRenderLightFlare gives 1 at any depth, so the flare
    // keeps a fixed world size. Set 22 works the same way.
    case 21: return {80.0f, 80.0f, {255.0f, 160.0f, 64.0f, 255.0f}, 1.0f, 5.0f, 1.0f, 1.0f, ESLF_TEX_HEADLIGHT_INNER};
    case 22: return {500.0f, 500.0f, {128.0f, 96.0f, 32.0f, 255.0f}, 1.0f, 5.0f, 1.0f, 1.0f, ESLF_TEX_HEADLIGHT_INNER};
    // Sets 2 to 8 serve flare types 1 to 7, sets 9 to 11 types 10 to 12.
    case 2: case 3: case 6: case 9: return kRedFlareSet;
    case 4: case 8: return kWhiteFlareSet;
    case 5: case 11: return kOrangeFlareSet;
    case 7: case 10: return kBlueFlareSet;
    case 14: return kCatsEyeFlareSet;
    default: return kLampFlareSet;
    }
}

// The attribute keys of the 33 parameter sets: "lightflare_00" to "lightflare_32".
u32 FlareParameterSetKey(int i)
{
    char name[] = "lightflare_00";
    // The digits sit at indexes 11 and 12, right after the underscore: set 27 gives
    // "lightflare_27". Two digits are enough for numbers up to 99.
    name[11] = char('0' + i / 10);
    name[12] = char('0' + i % 10);
    return Attrib::StringHash32(name);
}

float FlareLookValue(u32 key, float fallback)
{
    // Without a valid visual look, or without that attribute in it, the caller gets its fallback.
    const void* p = envVisLook.IsValid() ? envVisLook.GetAttributePointer(key, 0) : nullptr;
    return p != nullptr ? *static_cast<const float*>(p) : fallback;
}

// Fills the table on the first call only, so values read from the database later are not
// overwritten by defaults. Functions that read or change the table call it first.
bool FlareSetsMade()
{
    static bool made = false;
    if (!made) {
        for (int i = 0; i < kNumFlareParameterSets; ++i) SingleLightFlareParameters[i] = DefaultFlareSet(i);
        made = true;
    }
    return true;
}

}  // namespace

eLightFlareParams SingleLightFlareParameters[kNumFlareParameterSets];

// Types 0, 8 and 9 draw two quads, from sets 0 and 1; the others draw one. From type 14 on, the
// set number equals the type.
const int LightFlareParameterIndicies[kNumFlareTypes][2] = {
    {0, 1},  {2, -1},  {3, -1},  {4, -1},  {5, -1},  {6, -1},  {7, -1},  {8, -1},  {0, 1},   {0, 1},   {9, -1},
    {10, -1}, {11, -1}, {12, -1}, {14, -1}, {15, -1}, {16, -1}, {17, -1}, {18, -1}, {19, -1}, {20, -1}, {21, -1},
    {22, -1}, {23, -1}, {24, -1}, {25, -1}, {26, -1}, {27, -1}, {28, -1}, {29, -1}, {30, -1}, {31, -1}, {32, -1},
};

// The order must match eLightFlareTextures, because a set's TextureID indexes this table.
const u32 eLightFlareTextureNames[ESLF_NUM_TEXTURES] = {
    bStringHash("HEADLIGHT_INNER"), bStringHash("HEADLIGHT_OUTER"), bStringHash("HEADLIGHT_GLOW"),
    bStringHash("CATSEYE"),         bStringHash("LAMPPOSTFLARE"),   bStringHash("SUNCENTER"),
    bStringHash("SUNCOMBINED"),     bStringHash("SUNHALO"),         bStringHash("SUNMINORRAYS"),
    bStringHash("SUNMAJORRAYS"),    bStringHash("SUNRING"),
};

TextureInfo* eLightFlareTexture(int i)
{
    // Also catches the -1 of a set with no texture; the renderer then skips that set.
    if (i < 0 || i >= ESLF_NUM_TEXTURES) return nullptr;
    return GetTextureInfo(eLightFlareTextureNames[i], 0, 0);
}

const eLightFlareParams& QueryLightFlareParams(eSingleLightFlares i)
{
    FlareSetsMade();
    // A number out of range gets set 0. The reference is to the live table, so a later update
    // shows through it.
    return SingleLightFlareParameters[int(i) >= 0 && int(i) < kNumFlareParameterSets ? int(i) : 0];
}

void UpdateLightFlareParameters()
{
    FlareSetsMade();
    // Without a database the flag stays set, so a later call tries again.
    if (!LightFlareParametersNeedUpdating || Attrib::Database::sThis == nullptr) return;
    LightFlareParametersNeedUpdating = false;
    for (int i = 0; i < kNumFlareParameterSets; ++i) {
        const Attrib::Gen::light_flares_cg set(FlareParameterSetKey(i), 0);
        // A set the database does not have keeps the values it already holds.
        if (!set.IsValid()) continue;
        eLightFlareParams& p = SingleLightFlareParameters[i];
        const UMath::Vector4& c = set.Colour();
        // A component of 1.0 becomes 127.5, half of the 0 to 255 scale.
        p.MaxColour[0] = c.x * 255.0f * 0.5f;
        p.MaxColour[1] = c.y * 255.0f * 0.5f;
        p.MaxColour[2] = c.z * 255.0f * 0.5f;
        p.MaxColour[3] = c.w * 255.0f * 0.5f;
        p.ZBias = set.ZBias();
        p.Power = set.Power();
        p.MinSize = set.MinSize();
        p.MinScale = set.MinScale();
        p.MaxSize = set.MaxSize();
        p.MaxScale = set.MaxScale();
        p.TextureID = set.TextureID();
    }
    // Comes after the loop, which would otherwise overwrite the scaled size. At intensity 1 the
    // drawn size starts from MaxSize, so the look's factor then applies in full.
    SingleLightFlareParameters[21].MaxSize *= FlareLookValue(0xBC0B73A6u, 1.0f);
    SingleLightFlareParameters[22].MaxSize *= FlareLookValue(0xE3F1501Du, 1.0f);
}

// Returns true when at least one quad was queued. A colour of 0 means the parameter set's own
// colour; sizeScale multiplies the finished size.
bool eRenderLightFlare(View* view, eLightFlare* flare, const bMatrix4* world, float intensity, eLightReflexionType,
                       eFlareType type, float, float, u32 colour, float sizeScale)
{
    FlareSetsMade();
    if (!DrawLightFlares || type != FLARE_NORM || view == nullptr || flare == nullptr || world == nullptr ||
        view->GetCamera() == nullptr)
        return false;
    // The type indexes a table of 33 rows, and the view ID less one becomes the packet index 0 to
    // 3.
    if (flare->Type < 0 || flare->Type >= kNumFlareTypes || view->ID < 1 || view->ID > 4) return false;
    bVector3 p(flare->PositionX, flare->PositionY, flare->PositionZ);
    eMulVector(&p, world, &p);
    const CameraParams& cam = view->GetCamera()->CurrentKey;
    const float dx = cam.Position.x - p.x, dy = cam.Position.y - p.y, dz = cam.Position.z - p.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    float fade = 1.0f;
    // Types 21 and 22 skip both the visibility test and the distance limit, so they draw at any
    // range with no fade.
    if (flare->Type != 21 && flare->Type != 22) {
        if (view->GetVisibleStateSB(&p, nullptr) == EVISIBLESTATE_NOT) return false;
        // Distances are compared squared: the limit is 200 units and fading starts at about 173. A
        // squared distance of 35000, about 187 units, gives a fade of 0.5.
        if (d2 > 40000.0f) return false;
        if (d2 > 30000.0f) fade = 1.0f - (d2 - 30000.0f) / 10000.0f;
    }
    const float d = std::sqrt(d2);
    // The w of 0 keeps the matrix's translation out of the direction.
    const bVector4 dirIn(flare->DirectionX, flare->DirectionY, flare->DirectionZ, 0.0f);
    bVector4 dir;
    eMulVector(&dir, world, &dirIn);
    // The cosine of the angle between the flare's direction and the line to the camera, provided
    // the direction has unit length. A camera exactly at the flare counts as facing it, which
    // avoids dividing by zero.
    float a = d > 0.0f ? (dx * dir.x + dy * dir.y + dz * dir.z) / d : 1.0f;
    // A value of -0.6 becomes 0.6 for a two-sided flare and 0 for a one-sided one. It must not
    // stay negative, as pow with a fractional exponent would then give NaN.
    a = (flare->Flags & 0x1) != 0 ? std::fabs(a) : std::max(a, 0.0f);

    const bMatrix4& m = cam.Matrix;
    // The camera's right and up axes are read from the matrix's columns; building the quad on them
    // keeps it facing the camera.
    const bVector3 right(m.v0.x, m.v1.x, m.v2.x), up(m.v0.y, m.v1.y, m.v2.y);
    bVector3 screen;
    view->GetScreenPosition(&screen, &p, nullptr);
    const int width = view->GetRenderTarget() != nullptr ? view->GetPixelWidth() : 0;
    // A flare halfway across the screen is turned by 120 degrees at the default sweep. With no
    // render target the width is 0 and the quad is not turned.
    const float turn = FlareSweep * (width > 0 ? screen.x / float(width) : 0.0f) * (3.14159265f / 180.0f);
    const float c = std::cos(turn), s = std::sin(turn);
    // Depth is measured along the viewing direction, unlike d, which is the straight distance.
    const float depth = (p.x - cam.Position.x) * cam.Direction.x + (p.y - cam.Position.y) * cam.Direction.y +
                        (p.z - cam.Position.z) * cam.Direction.z;
    bool drawn = false;
    for (int k = 0; k < 2; ++k) {
        const int set = LightFlareParameterIndicies[int(flare->Type)][k];
        if (set < 0) continue;
        const eLightFlareParams& prm = SingleLightFlareParameters[set];
        TextureInfo* texture = eLightFlareTexture(prm.TextureID);
        if (texture == nullptr) continue;
        float i = intensity;
        // Only directional flares dim with the angle. With intensity 1, a at 0.5 and a power of 2,
        // i is 0.25; the default lamp's size is then 4 + 0.25 * 36 = 13. It is worked out afresh
        // for each set, as the power differs between sets.
        if ((flare->Flags & 0x4) != 0) i = std::min(i * std::pow(a, prm.Power), 1.0f);
        float size = prm.MinSize + i * (prm.MaxSize - prm.MinSize);
        if (size <= 0.0f) continue;
        const float bias = IsInNIS ? prm.ZBias * 0.5f : prm.ZBias;
        // Divided by d because dx, dy and dz are not normalised: at distance 10 a bias of 0.5
        // moves the centre 0.05 of the way, which is 0.5 units.
        const float toCam = d > 0.0f ? bias / d : 0.0f;
        const bVector3 centre(p.x + dx * toCam, p.y + dy * toCam, p.z + dz * toCam);
        // Between the limits the size grows with depth, offsetting the shrinking of perspective.
        // For the default lamp a ratio of 0.02 is kept and 0.2 is held at 0.05; a flare behind the
        // camera gets MinScale.
        const float scale = std::clamp(view->H > 0.0f ? depth / view->H : 0.0f, prm.MinScale, prm.MaxScale);
        size *= scale * sizeScale;
        const u32 r = u32(std::clamp(int(prm.MaxColour[0] * i), 0, 255));
        const u32 g = u32(std::clamp(int(prm.MaxColour[1] * i), 0, 255));
        const u32 b = u32(std::clamp(int(prm.MaxColour[2] * i), 0, 255));
        // Only alpha carries the distance fade; red, green and blue follow the intensity alone.
        const u32 alpha = u32(std::clamp(int(fade * prm.MaxColour[3] * i), 0, 255));
        // Red is in the top byte and alpha in the lowest. A caller's colour keeps its upper three
        // bytes but takes the computed alpha: 0xFF8000FF with alpha 30 becomes 0xFF80001E.
        const u32 packed = colour != 0 ? ((colour & 0xFFFFFF00u) | alpha) : (r << 24 | g << 16 | b << 8 | alpha);
        // u and v are the camera axes rotated by the turn and stay at right angles. The corners
        // lie at plus and minus each, so size is half the quad's side.
        const bVector3 u((right.x * c + up.x * s) * size, (right.y * c + up.y * s) * size, (right.z * c + up.z * s) * size);
        const bVector3 v((up.x * c - right.x * s) * size, (up.y * c - right.y * s) * size, (up.z * c - right.z * s) * size);
        Rendering::PacketLightFlare* packet = static_cast<Rendering::PacketLightFlare*>(
            Rendering::LayerManager::get(Rendering::LAYER_LIGHT_FLARE)->createPacket(unsigned(view->ID - 1)));
        packet->texture = texture;
        // The signs walk round the quad's edge, and they also choose the texture coordinate, 0 for
        // minus and 1 for plus.
        const float su[4] = {-1.0f, 1.0f, 1.0f, -1.0f}, sv[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
        for (int q = 0; q < 4; ++q) {
            packet->poly.Vertices[q] = bVector3(centre.x + su[q] * u.x + sv[q] * v.x, centre.y + su[q] * u.y + sv[q] * v.y,
                                                centre.z + su[q] * u.z + sv[q] * v.z);
            packet->poly.UVs[q][0] = su[q] > 0.0f ? 1.0f : 0.0f;
            packet->poly.UVs[q][1] = sv[q] > 0.0f ? 1.0f : 0.0f;
            packet->poly.Colours[q] = packed;
        }
        drawn = true;
    }
    return drawn;
}

void eRenderWorldLightFlares(View* view, int flareType)
{
    if (!DrawLightFlares || view == nullptr || view->GetCamera() == nullptr) return;
    const GameFlowState state = TheGameFlowManager.GetState();
    if (state == GAMEFLOW_STATE_LOADING_REGION || state == GAMEFLOW_STATE_LOADING_TRACK) return;
    // Outside racing, world flares are drawn only while the customize manager is active.
    if (state != GAMEFLOW_STATE_RACING && !CarCustomizeManager::IsCustomizeManagerActive()) return;
    const bVector3& eye = view->GetCamera()->CurrentKey.Position;
    const bVector3 ground(eye.x, eye.y, -999.0f);
    DrivableScenerySection* drivable = TheVisibleSectionManager.FindDrivableSection(&ground);
    if (drivable == nullptr) return;
    bMatrix4 identity;
    // Pack flares are passed with an identity matrix, so their stored positions are taken as world
    // positions.
    eIdentity(&identity);
    const int n = std::min<int>(drivable->NumVisibleSections, DrivableScenerySection::kMaxVisibleSections);
    for (int i = 0; i < n; ++i) {
        const int section = drivable->VisibleSections[i];
        if (section < 0 || section >= VisibleSectionManager::kMaxSectionNumbers) continue;
        const VisibleSectionUserInfo* info = TheVisibleSectionManager.GetUserInfo(section);
        if (info == nullptr || info->pLightFlarePack == nullptr) continue;
        eLightFlarePackHeader* pack = static_cast<eLightFlarePackHeader*>(info->pLightFlarePack);
        const bVector3 lo(pack->BBoxMin.x, pack->BBoxMin.y, pack->BBoxMin.z);
        const bVector3 hi(pack->BBoxMax.x, pack->BBoxMax.y, pack->BBoxMax.z);
        // One test of the pack's box spares testing each of its flares when the whole pack is out
        // of view.
        if (view->GetVisibleStateSB(&lo, &hi, nullptr) == EVISIBLESTATE_NOT) continue;
        for (eLightFlare* f = pack->LightFlareList.GetHead(); f != pack->LightFlareList.EndOfList(); f = f->GetNext())
            eRenderLightFlare(view, f, &identity, 1.0f, LIGHT_REFLEXION_NONE, eFlareType(flareType), 0.0f, 0.0f, 0, 1.0f);
    }
}

void eInitLightFlarePool()
{
    FlareSetsMade();
    // A second call keeps the existing pool and its contents.
    if (PoolLightFlareList != nullptr) return;
    PoolLightFlareList = static_cast<eLightFlare*>(operator new[](
        kLightFlarePoolSize * sizeof(eLightFlare), kMemCategory_Render, "PoolLightFlareList", 0, 32, 0));
    if (PoolLightFlareList == nullptr) return;
    // The allocation is raw memory, so each record is constructed in place to get its default
    // values.
    for (int i = 0; i < kLightFlarePoolSize; ++i) new (&PoolLightFlareList[i]) eLightFlare;
}

void eRenderLightFlarePool(View* view)
{
    if (poolOFF || PoolLightFlareList == nullptr || view == nullptr) return;
    const GameFlowState state = TheGameFlowManager.GetState();
    if (state == GAMEFLOW_STATE_LOADING_REGION || state == GAMEFLOW_STATE_LOADING_TRACK ||
        state == GAMEFLOW_STATE_LOADING_FRONTEND)
        return;
    bMatrix4 identity;
    eIdentity(&identity);
    for (int i = 0; i < ActivePoolIndex && i < kLightFlarePoolSize; ++i) {
        eLightFlare& f = PoolLightFlareList[i];
        // The mask with 63 keeps the shift within the 64-bit word. View ID 2 tests the bit of
        // value 4.
        if ((PoolLightFlareViewMask[i] & (u64(1) << (view->ID & 63))) == 0) continue;
        if (f.Type == 18 && !blink[0]) continue;
        // The whole part of x picks one of the four blinkers, so lamps at different places need
        // not flash together: x of 10.7 uses blinker 2. The mask keeps the index in 0 to 3 for
        // negative x as well.
        if ((f.Type == 17 || f.Type == 30) && !blink[int(f.PositionX) & 3]) continue;
        if (f.Type == 19 && !blink[2]) continue;
        if (flarelogic && f.Type == 24) continue;
        // With flarelogic on, type 15 shows only if the stored value is nonzero or a race is being
        // run whose type is not 4.
        if (flarelogic && f.Type == 15) {
            int flag = 0;
            gTheDALManager.GetInt(11003, flag);
            const GRaceStatus* race = GRaceStatus::fObj;
            const bool racing = race != nullptr && race->GetPlayMode() == kPlayMode_Racing &&
                                race->GetRaceParameters() != nullptr && int(race->GetRaceParameters()->GetRaceType()) != 4;
            if (flag == 0 && !racing) continue;
        }
        eRenderLightFlare(view, &f, &identity, 1.0f, LIGHT_REFLEXION_NONE, FLARE_NORM, 0.0f, 0.0f, 0, 1.0f);
    }
}

namespace {
// Seconds of world time since each blinker last changed.
float sBlinkTimers[4] = {};
}  // namespace

void eForgetLightFlareBlinks()
{
    for (int k = 0; k < 4; ++k) {
        sBlinkTimers[k] = 0.0f;
        blink[k] = false;
    }
}

void eResetLightFlarePool()
{
    // Each time is half a blink, from one change to the next; since all four differ, the blinkers
    // drift apart.
    static const float kPeriods[4] = {0.5f, 0.4f, 0.45f, 0.33f};
    const float dt = TimeManager::GetWorldTimeElapsedInSeconds();
    for (int k = 0; k < 4; ++k) {
        sBlinkTimers[k] += dt;
        if (sBlinkTimers[k] > kPeriods[k]) {
            blink[k] = !blink[k];
            // The excess is dropped and a long frame changes the state only once. With steps of
            // 0.2 s the first blinker changes at 0.6 s, not 0.5.
            sBlinkTimers[k] = 0.0f;
        }
    }
    // Only the count is cleared; old records and masks stay in memory but are no longer drawn.
    ActivePoolIndex = 0;
    PoolOverflow = 0;
}
