// The demo race's cars as a player sees them, run in this process the way zyl
// runs it with --skip-fe --virtual-clock --input, with the rasteriser: what
// the render connections, the car parts submitted and the pictures show of
// the cars' loading, level of detail, preset models, paint, wheels, steering,
// shadows and lights, and of the sign turning beside the track.
//
// Most frames are drawn headless (only what the game reads back); a few
// frames before each look are drawn whole, which leaves the frame buffer as
// drawing every frame does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "anim/WorldAnim.h"
#include "cars/CarDrawTweaks.h"
#include "cars/CarPartDatabase.h"
#include "cars/CarRenderConn.h"
#include "cars/CarRenderInfo.h"
#include "cars/RideInfo.h"
#include "cars/UsedCarTextureInfo.h"
#include "cars/VehicleFX.h"
#include "cars/VehicleRenderConn.h"
#include "core/hash/bStringHash.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/ISimable.h"
#include "world/CustomWorld.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostFrameOutput.h"
#include "host/gx/GXRaster.h"
#include "host/gx/GXTexFormat.h"
#include "render/DisplayFrame.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/View.h"
#include "camera/Camera.h"
#include "render/eMath.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerManager.h"
#include "render/layers/Packets.h"
#include "render/layers/WorldPackets.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "tests/race/HeadlessDemoRace.h"
#include "world/SpaceNode.h"

namespace {

constexpr long kLooksMaxFrames = 3000;
// The look at the grid: this far into the countdown, every car standing.
constexpr long kGridLookFrame = 60;
// The look at the racing: this far into it, the player's car under way, the
// rivals still ahead and the turn not begun. The launch is missed at GO
// (measured: 0.5 m/s 40 frames in, 4.5 m/s here); this slow, a turn that
// rolls with the road is still under the largest turn a frame shows.
constexpr long kRaceLookFrame = 110;
// Frames after the racing starts that the run watches (the turn lies within:
// measured, 170 to 179 frames in), and at most, until a rival looks small
// enough for a level above its minimum. Ahead of the player the rivals never
// do (measured: 88 pixels at the least; their table's first size is 50); once
// the player is home, the finish camera looks back at them far behind
// (measured: 5 to 8 pixels, 1140 frames in).
constexpr long kRacingFramesWatched = 200;
constexpr long kRacingFramesAtMost = 1800;
// A camera cut draws its first frames from the view before it: a rival
// must look small this many frames running before the look.
constexpr int kSmallFramesRunning = 3;
// Frames drawn whole before a look.
constexpr long kWholeFramesBefore = 4;
// The sign's turning board, looked at twice this many frames apart (10
// degrees of its turn) while the cars wait on the grid.
constexpr int kSignBoardNode = 1;
constexpr long kSignLookApart = 30;
// The demo car's flat base skin, light grey, which the paint tints.
constexpr const char* kBaseSkin = "MKESTREL8_SKIN1";
// A pixel whose every channel reaches this is near white: sky or highlight.
constexpr int kPale = 170;

struct LooksRgb {
    int r = 0, g = 0, b = 0;
    int Max() const { return std::max({r, g, b}); }
    int Min() const { return std::min({r, g, b}); }
    int Dominant() const { return r >= g && r >= b ? 0 : g >= b ? 1 : 2; }
    int Sum() const { return r + g + b; }
};

struct LooksPicture {
    std::vector<u8> rgb;
    u32 width = 0, height = 0;
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < int(width) && y < int(height); }
    LooksRgb At(int x, int y) const
    {
        const u8* c = &rgb[(size_t(y) * width + x) * 3];
        return {c[0], c[1], c[2]};
    }
};

LooksPicture TakeLooksPicture()
{
    LooksPicture p;
    GXHostShownPicture(&p.rgb, &p.width, &p.height);
    return p;
}

// A skin's own colour: its commonest texel (a laid-out skin has seams and
// darker glass beside its paint).
LooksRgb TexelOf(const TextureInfo* t)
{
    std::map<u32, int> counts;
    const u32 format = t->PlatInfo->GraphicsFormat();
    if (format == GX_TF_CMPR) {
        // A composite skin is DXT1: its blocks decoded.
        std::vector<GXColor> texels(size_t(t->Width) * size_t(t->Height));
        GXHostDecodeImage(t->ImageData, u32(t->Width), u32(t->Height), format, nullptr, texels.data());
        for (const GXColor& c : texels) ++counts[u32(c.r) << 16 | u32(c.g) << 8 | c.b];
    }
    for (u32 y = 0; format != GX_TF_CMPR && y < u32(t->Height); ++y)
        for (u32 x = 0; x < u32(t->Width); ++x)
            ++counts[GXHostReadTexel(t->ImageData, u32(t->Width), format, x, y) & 0xFFFFFFu];
    const u32 rgb = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                        return a.second < b.second;
                    })->first;
    return {int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)};
}

// The colour of a flat resident texture of that name.
LooksRgb FlatColourOf(const char* name)
{
    const TextureInfo* t = GetTextureInfo(bStringHash(name), 0, 0);
    return t != nullptr && t->ImageData != nullptr ? TexelOf(t) : LooksRgb{};
}

int Distance(const LooksRgb& a, const LooksRgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// One racer's car as a look saw it.
struct CarLook {
    u32 worldId = 0;
    bool player = false;
    bool onScreen = false;
    int pixelSize = 0, cullPixels = 0;  // below its cull size a car is not drawn
    int minLod = 0, maxLod = 0, expectedLod = -1;
    std::set<int> bodyLods;               // of its non-wheel car parts
    std::set<unsigned int> modelHashes;   // of the solids of its car parts
    std::set<unsigned int> diffuseHashes; // of their diffuse maps
    unsigned int bodyModel = 0, spoilerModel = 0;  // its body and spoiler slots' models
    const DBCarPart* body = nullptr;
    const DBCarPart* spoiler = nullptr;
    unsigned int skinHash = 0;  // the composite skin, 0 without
    LooksRgb skinTexel;
    LooksRgb bodyPixel;              // the colour most of its rear shows
    int bodyPixels = 0;         // pixels of that colour sampled
    int palePixels = 0;         // near-white pixels among those sampled
    // The road under its contact shadow and around it: mean brightness and pixels.
    double shadowMean = 0, besideMean = 0;
    int shadowPixels = 0, besidePixels = 0;
    bool hasShadowPacket = false;
};

struct WheelLook {
    bMatrix4 tire[4];
    float speed = 0.0f;
    float radius[4] = {};
    float largestTurn = 0.0f;  // the largest turn a frame shows
    LooksPicture picture;
    int wheelBox[4][4] = {};  // x0, y0, x1, y1 on screen
};

struct SignLook {
    bool onScreen = false;
    int box[4] = {};
    LooksPicture picture;
};

// What the run saw.
struct LooksRun {
    long frames = 0;
    long countdownBegan = -1, racingBegan = -1;
    std::map<u32, long> firstUpdated;  // racer world id: the first frame its connection was S_Updated
    int racers = 0;
    std::vector<CarLook> grid;         // at the grid look
    std::vector<CarLook> race;         // at the racing look
    std::vector<CarLook> late;         // once a drawn rival is small enough for a higher level
    int smallFrames = 0;               // frames running that a rival looked that small
    WheelLook wheels[2];               // two consecutive racing frames
    std::string steeringFault;         // the first frame the drawn steering missed its smoothing
    int largestSteering = 0;           // the largest steering drawn (16-bit angle units)
    std::string lightFault;            // the first frame a car's light textures missed its light bits
    int brakeOnFrames = 0, brakeOffFrames = 0, headOnFrames = 0;
    long signLookFrame = -1;           // the first look at the sign on screen
    SignLook signs[2];
};
LooksRun sLooks;

const GRacerInfo* RacerOf(int i) { return &GRaceStatus::fObj->mRacerInfo[i]; }

CarRenderConn* ConnOf(const ISimable* car)
{
    return car != nullptr ? static_cast<CarRenderConn*>(VehicleRenderConn::Find(car->GetWorldID())) : nullptr;
}

bVector3 ToScreen(const bVector3& world)
{
    bVector3 s;
    View::Get(View::PLAYER1)->GetScreenPosition(&s, &world, nullptr);
    return s;
}

bool InFront(const bVector3& world)
{
    const Camera* camera = View::Get(View::PLAYER1)->pCamera;
    if (camera == nullptr) return false;
    const bVector3& eye = camera->CurrentKey.Position;
    const bVector3& dir = camera->CurrentKey.Direction;
    return (world.x - eye.x) * dir.x + (world.y - eye.y) * dir.y + (world.z - eye.z) * dir.z > 0.5f;
}

bVector3 OnCar(const bMatrix4& m, float x, float y, float z)
{
    bVector3 out;
    const bVector3 local(x, y, z);
    eMulVector(&out, &m, &local);
    return out;
}

// ---- the grid look

template <typename L>
const L* LooksLayer(Rendering::LayerType type)
{
    return Rendering::LayerManager::get<L>(type);
}

void NoteCarParts(std::vector<CarLook>& cars)
{
    const auto* layer = LooksLayer<Rendering::LayerCar>(Rendering::LAYER_CAR);
    for (unsigned int i = 0; i < layer->packetCount(0); ++i) {
        const Rendering::PacketCarPart* p = layer->packet(0, i);
        for (CarLook& car : cars) {
            if (car.worldId != p->carRenderParams.worldid) continue;
            if (!p->carRenderParams.isWheel) car.bodyLods.insert(p->lod);
            if (p->solid != nullptr) car.modelHashes.insert(p->solid->NameHash);
            if (p->diffuseMap != nullptr) car.diffuseHashes.insert(p->diffuseMap->NameHash);
        }
    }
}

// The car's box on screen: x0, y0, x1, y1.
void ScreenBox(const bMatrix4& m, const CarRenderInfo& info, int box[4])
{
    box[0] = box[1] = 1 << 20, box[2] = box[3] = -(1 << 20);
    for (float x : {info.AABBMin.x, info.AABBMax.x})
        for (float y : {info.AABBMin.y, info.AABBMax.y})
            for (float z : {info.AABBMin.z, info.AABBMax.z}) {
                const bVector3 s = ToScreen(OnCar(m, x, y, z));
                box[0] = std::min(box[0], int(s.x)), box[1] = std::min(box[1], int(s.y));
                box[2] = std::max(box[2], int(s.x) + 1), box[3] = std::max(box[3], int(s.y) + 1);
            }
}

// The colour that most of the car's body shows: the pixels about a point of
// its rear or roof, grouped by their brightest channel; none where `hidden`
// (the player's car, nearer the camera) covers it.
void NoteBodyPixels(CarLook& car, const bMatrix4& m, const CarRenderInfo& info, const LooksPicture& p,
                    const int* hidden)
{
    const bVector3& lo = info.AABBMin;
    const bVector3& hi = info.AABBMax;
    const float midZ = (lo.z + hi.z) * 0.5f, cx = (lo.x + hi.x) * 0.5f;
    const bVector3 points[] = {{lo.x + 0.05f, 0.0f, midZ}, {cx, 0.0f, hi.z - 0.05f},
                               {lo.x + 0.05f, lo.y * 0.7f, midZ}, {lo.x + 0.05f, hi.y * 0.7f, midZ},
                               {cx, lo.y + 0.05f, midZ}, {cx, hi.y - 0.05f, midZ}};
    for (const bVector3& local : points) {
        const bVector3 at = OnCar(m, local.x, local.y, local.z);
        if (!InFront(at)) continue;
        const bVector3 s = ToScreen(at);
        if (hidden != nullptr && s.x >= hidden[0] - 2 && s.x < hidden[2] + 2 && s.y >= hidden[1] - 2 &&
            s.y < hidden[3] + 2)
            continue;
        int counts[3] = {}, pale = 0;
        LooksRgb sums[3];
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = int(s.x) + dx, y = int(s.y) + dy;
                if (!p.Inside(x, y)) continue;
                const LooksRgb c = p.At(x, y);
                pale += c.Min() >= kPale;
                if (c.Max() - c.Min() < 24) continue;  // grey: road, sky, glass
                const int d = c.Dominant();
                ++counts[d];
                sums[d].r += c.r, sums[d].g += c.g, sums[d].b += c.b;
            }
        const int d = int(std::max_element(counts, counts + 3) - counts);
        if (counts[d] < 4) continue;
        car.bodyPixels = counts[d];
        car.palePixels = pale;
        car.bodyPixel = {sums[d].r / counts[d], sums[d].g / counts[d], sums[d].b / counts[d]};
        return;
    }
}

// Road-grey pixels inside the shadow's grid on screen and in a ring around it.
bool PointInQuad(const bVector3 q[4], float x, float y)
{
    bool sign = false, first = true;
    for (int i = 0; i < 4; ++i) {
        const bVector3& a = q[i];
        const bVector3& b = q[(i + 1) % 4];
        const bool s = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) > 0.0f;
        if (first) sign = s, first = false;
        else if (s != sign) return false;
    }
    return true;
}

void NoteShadowPixels(CarLook& car, const bVector3& at, const bMatrix4& m, const CarRenderInfo& info,
                      const LooksPicture& p)
{
    // The screen box of the car's upper half, where its windows are.
    int glass[4] = {int(p.width), int(p.height), 0, 0};
    const bVector3& lo = info.AABBMin;
    const bVector3& hi = info.AABBMax;
    for (const float x : {lo.x, hi.x})
        for (const float y : {lo.y, hi.y})
            for (const float z : {(lo.z + hi.z) * 0.5f, hi.z}) {
                const bVector3 corner = OnCar(m, x, y, z);
                if (!InFront(corner)) continue;
                const bVector3 s = ToScreen(corner);
                glass[0] = std::min(glass[0], int(s.x)), glass[1] = std::min(glass[1], int(s.y));
                glass[2] = std::max(glass[2], int(s.x) + 1), glass[3] = std::max(glass[3], int(s.y) + 1);
            }
    const auto* layer = LooksLayer<Rendering::LayerCarContactShadow>(Rendering::LAYER_CAR_CONTACT_SHADOW);
    const Rendering::PacketCarContactShadow* mine = nullptr;
    float nearest = 3.0f;
    for (unsigned int i = 0; i < layer->packetCount(0); ++i) {
        const Rendering::PacketCarContactShadow* s = layer->packet(0, i);
        const float d = std::hypot(s->pos[4].x - at.x, s->pos[4].y - at.y);
        if (s->alpha > 0 && d < nearest) nearest = d, mine = s;
    }
    car.hasShadowPacket = mine != nullptr;
    if (mine == nullptr) return;
    // The grid's corners (rows of three), on screen; the ring lies between
    // the grid grown by half and by a quarter about its middle.
    const int corners[4] = {0, 2, 8, 6};
    bVector3 quad[4], inner[4], outer[4];
    const bVector3 middle = ToScreen(mine->pos[4]);
    for (int i = 0; i < 4; ++i) {
        if (!InFront(mine->pos[corners[i]])) return;
        quad[i] = ToScreen(mine->pos[corners[i]]);
        for (auto [out, k] : {std::pair{inner, 1.25f}, std::pair{outer, 1.5f}})
            out[i] = bVector3(middle.x + (quad[i].x - middle.x) * k, middle.y + (quad[i].y - middle.y) * k, 0.0f);
    }
    int x0 = int(p.width), y0 = int(p.height), x1 = 0, y1 = 0;
    for (const bVector3& v : outer) {
        x0 = std::min(x0, int(v.x)), y0 = std::min(y0, int(v.y));
        x1 = std::max(x1, int(v.x) + 1), y1 = std::max(y1, int(v.y) + 1);
    }
    double in = 0, ring = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, int(p.height)); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, int(p.width)); ++x) {
            const LooksRgb c = p.At(x, y);
            // The road: grey and not the white of its lines, nor a car's
            // grey glass above its waist.
            if (c.Max() - c.Min() > 16 || c.Max() > 150) continue;
            if (x >= glass[0] && x < glass[2] && y >= glass[1] && y < glass[3]) continue;
            if (PointInQuad(quad, float(x), float(y))) {
                in += c.Sum(), ++car.shadowPixels;
            } else if (!PointInQuad(inner, float(x), float(y)) && PointInQuad(outer, float(x), float(y))) {
                ring += c.Sum(), ++car.besidePixels;
            }
        }
    if (car.shadowPixels > 0) car.shadowMean = in / car.shadowPixels;
    if (car.besidePixels > 0) car.besideMean = ring / car.besidePixels;
}

std::vector<CarLook> LookAtGrid()
{
    std::vector<CarLook> cars;
    const LooksPicture picture = TakeLooksPicture();
    eView* view = View::Get(View::PLAYER1);
    int playerBox[4] = {};
    const int* hidden = nullptr;
    if (const IPlayer* player = IPlayer::First(PLAYER_LOCAL)) {
        if (CarRenderConn* conn = ConnOf(player->GetSimable()); conn != nullptr && conn->mRenderInfo != nullptr) {
            bMatrix4 m;
            conn->GetRenderMatrix(&m);
            ScreenBox(m, *conn->mRenderInfo, playerBox);
            hidden = playerBox;
        }
    }
    for (int i = 0; i < sLooks.racers; ++i) {
        CarRenderConn* conn = ConnOf(RacerOf(i)->GetSimable());
        if (conn == nullptr || conn->mRenderInfo == nullptr) continue;
        CarRenderInfo& info = *conn->mRenderInfo;
        CarLook car;
        car.worldId = conn->GetWorldID();
        car.player = conn->GetUsage() == CarRenderUsage_Player;
        bMatrix4 m;
        conn->GetRenderMatrix(&m);
        const bVector3 at(m.v3.x, m.v3.y, m.v3.z);
        car.onScreen = view->GetVisibleState(&info.AABBMin, &info.AABBMax, &m) != EVISIBLESTATE_NOT;
        car.pixelSize = view->GetPixelSize(&at, info.mRadius);
        car.cullPixels = info.mCullPixels;
        car.minLod = info.mMinLodLevel, car.maxLod = info.mMaxLodLevel;
        const int* table = info.mMinLodLevel == CARPART_LOD_C ? TrafficCarBodyLodSwapSize : CarBodyLodSwapSize;
        car.expectedLod = std::min(CarLodFromPixels(table, car.pixelSize).level + car.minLod, car.maxLod);
        car.body = conn->mRideInfo->GetPart(CARSLOTID_BODY);
        car.spoiler = conn->mRideInfo->GetPart(CARSLOTID_SPOILER);
        for (auto [slot, out] : {std::pair{int(CARSLOTID_BODY), &car.bodyModel}, std::pair{int(CARSLOTID_SPOILER), &car.spoilerModel}})
            if (const eModel* model = info.GetModel(slot, car.expectedLod); model != nullptr && model->Solid != nullptr)
                *out = model->Solid->NameHash;
        car.skinHash = conn->mRideInfo->mCompositeSkinHash;
        if (const TextureInfo* skin = GetTextureInfo(car.skinHash, 0, 0); skin != nullptr && skin->ImageData != nullptr)
            car.skinTexel = TexelOf(skin);
        NoteBodyPixels(car, m, info, picture, car.player ? nullptr : hidden);
        NoteShadowPixels(car, at, m, info, picture);
        cars.push_back(car);
    }
    NoteCarParts(cars);
    return cars;
}

// ---- every frame

void NoteConnections(long frame)
{
    for (int i = 0; i < sLooks.racers; ++i) {
        const CarRenderConn* conn = ConnOf(RacerOf(i)->GetSimable());
        if (conn == nullptr || conn->mState != VehicleRenderConn::S_Updated) continue;
        sLooks.firstUpdated.emplace(conn->GetWorldID(), frame);
    }
}

// The drawn steering follows the front wheels' angles with 0.25 of each new
// angle and 0.75 of the last.
float sSmoothedSteering[2] = {};
bool sSteeringSeeded = false;

int SignedAngle(unsigned short a) { return a >= 0x8000 ? int(a) - 0x10000 : int(a); }

void NoteSteering(long frame, ISimable* car, const CarRenderInfo& info)
{
    const ISuspension* suspension = UCOM::QueryInterface<ISuspension>(car);
    if (suspension == nullptr) return;
    const int drawn[2] = {SignedAngle(info.mSteeringL), SignedAngle(info.mSteeringR)};
    for (int w = 0; w < 2; ++w) {
        // The frame draws the angle smoothed up to the frame before.
        if (!sSteeringSeeded) sSmoothedSteering[w] = drawn[w] / 10430.378f;
        const int expected = int(sSmoothedSteering[w] * 10430.378f);
        sLooks.largestSteering = std::max(sLooks.largestSteering, std::abs(drawn[w]));
        if (std::abs(drawn[w] - expected) > 2 && sLooks.steeringFault.empty())
            sLooks.steeringFault = "frame " + std::to_string(frame) + ", wheel " + std::to_string(w) + ": drawn " +
                                   std::to_string(drawn[w]) + ", smoothing gives " + std::to_string(expected);
        const float angle = -std::clamp(6.2831853f * suspension->GetWheelSteer(unsigned(w)), -3.1415927f, 3.1415927f);
        sSmoothedSteering[w] = 0.25f * angle + 0.75f * sSmoothedSteering[w];
    }
    sSteeringSeeded = true;
}

// A car's light textures follow its light bits: the brake lights' on or off
// textures by their bits, the headlights' on textures.
void NoteLights(long frame, const CarRenderInfo& info, u32 worldId)
{
    const auto* layer = LooksLayer<Rendering::LayerCar>(Rendering::LAYER_CAR);
    bool drawn = false;
    for (unsigned int i = 0; i < layer->packetCount(0) && !drawn; ++i)
        drawn = layer->packet(0, i)->carRenderParams.worldid == worldId;
    if (!drawn) return;
    const UsedCarTextureInfo& used = info.mUsedTextureInfos;
    const unsigned int lights = info.mOnLights;
    const bool leftBrake = (lights & VehicleFX::LIGHT_LBRAKE) != 0, rightBrake = (lights & VehicleFX::LIGHT_RBRAKE) != 0;
    const unsigned int expected[4] = {used.ReplaceHeadlightHash[1], used.ReplaceHeadlightHash[1],
                                      used.ReplaceBrakelightHash[leftBrake ? 1 : 0],
                                      used.ReplaceBrakelightHash[rightBrake ? 1 : 0]};
    const int entries[4] = {28, 29, 30, 31};
    for (int k = 0; k < 4; ++k)
        if (info.MasterReplacementTextureTable[entries[k]].hNewNameHash != expected[k] && sLooks.lightFault.empty())
            sLooks.lightFault = "frame " + std::to_string(frame) + ": light entry " + std::to_string(entries[k]) +
                                " with lights " + std::to_string(lights);
    (leftBrake ? sLooks.brakeOnFrames : sLooks.brakeOffFrames)++;
    if ((lights & VehicleFX::LIGHT_HEADLIGHTS) != 0) ++sLooks.headOnFrames;
}

void NoteWheels(WheelLook& look, const CarRenderConn& conn)
{
    for (int w = 0; w < 4; ++w) {
        look.tire[w] = conn.mPose->mTireMatrices[w];
        look.radius[w] = conn.mTireRadius[w];
    }
    look.largestTurn = conn.mMaxWheelRenderDeltaAngle;
    look.picture = TakeLooksPicture();
    bMatrix4 m;
    conn.GetRenderMatrix(&m);
    for (int w = 0; w < 4; ++w) {
        const float r = conn.mTireRadius[w];
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        // The wheel's box on screen from its extremes in model axes.
        for (float dx : {-r, r})
            for (float dz : {-r, r}) {
                const bVector4& t = conn.mPose->mTireMatrices[w].v3;
                const bVector3 s = ToScreen(OnCar(m, t.x + dx, t.y, t.z + dz));
                x0 = std::min(x0, int(s.x)), y0 = std::min(y0, int(s.y));
                x1 = std::max(x1, int(s.x) + 1), y1 = std::max(y1, int(s.y) + 1);
            }
        const int box[4] = {x0, y0, x1, y1};
        std::copy(box, box + 4, look.wheelBox[w]);
    }
}

WorldAnim* Sign() { return g_WorldAnimTrees.FindAnimTree(bStringHashUpper("DEMO_SIGN")); }

void NoteSign(long frame)
{
    WorldAnim* sign = Sign();
    if (sign == nullptr) return;
    // The first frames that show the board are looked at.
    const bMatrix4* m = sign->mSpaceNodes[kSignBoardNode]->GetWorldMatrix();
    const bVector3 at(m->v3.x, m->v3.y, m->v3.z);
    const bVector3 s = ToScreen(at);
    const bool shown = InFront(at) && s.x >= 40 && s.y >= 40 && s.x < 600 && s.y < 440;
    if (sLooks.signLookFrame < 0 && shown && sLooks.countdownBegan >= 0) sLooks.signLookFrame = frame + kWholeFramesBefore;
    for (int k = 0; k < 2; ++k) {
        if (sLooks.signLookFrame < 0 || frame != sLooks.signLookFrame + k * kSignLookApart) continue;
        SignLook& look = sLooks.signs[k];
        look.onScreen = shown;
        look.picture = TakeLooksPicture();
        const int box[4] = {int(s.x) - 24, int(s.y) - 24, int(s.x) + 24, int(s.y) + 24};
        std::copy(box, box + 4, look.box);
    }
}

// A rival on screen smaller than its level table's first size, yet not so small
// that it is culled.
bool SomeRivalLooksSmall()
{
    eView* view = View::Get(View::PLAYER1);
    for (int i = 0; i < sLooks.racers; ++i) {
        CarRenderConn* conn = ConnOf(RacerOf(i)->GetSimable());
        if (conn == nullptr || conn->mRenderInfo == nullptr || conn->GetUsage() == CarRenderUsage_Player) continue;
        const CarRenderInfo& info = *conn->mRenderInfo;
        bMatrix4 m;
        conn->GetRenderMatrix(&m);
        const bVector3 at(m.v3.x, m.v3.y, m.v3.z);
        const int* table = info.mMinLodLevel == CARPART_LOD_C ? TrafficCarBodyLodSwapSize : CarBodyLodSwapSize;
        const int pixels = view->GetPixelSize(&at, info.mRadius);
        if (view->GetVisibleState(&info.AABBMin, &info.AABBMax, &m) != EVISIBLESTATE_NOT && pixels < table[0] &&
            pixels >= info.mCullPixels)
            return true;
    }
    return false;
}

bool DrawnWhole(long frame)
{
    const LooksRun& s = sLooks;
    auto before = [&](long look, long last) { return look >= 0 && frame > look - kWholeFramesBefore && frame <= last; };
    const long grid = s.countdownBegan >= 0 ? s.countdownBegan + kGridLookFrame : -1;
    const long race = s.racingBegan >= 0 ? s.racingBegan + kRaceLookFrame : -1;
    const long sign = s.signLookFrame >= 0 ? s.signLookFrame + kSignLookApart : -1;
    return before(grid, grid) || before(race, race + 1) || before(s.signLookFrame, s.signLookFrame) ||
           before(sign, sign);
}

void LooksFrame()
{
    LooksRun& s = sLooks;
    const long frame = ++s.frames;
    const bool whole = DrawnWhole(frame);
    GXHostSetHeadless(!whole);
    MainRunFrame();
    // A frame drawn whole is finished before it is looked at; finishing a
    // headless one would make its copies, and so draw it.
    if (whole) GXDrawDone();
    const char* state = RaceActivityState();
    const bool countingDown = state != nullptr && std::string(state) == "countdown";
    const bool racing = state != nullptr && std::string(state) == "racing";
    if (countingDown && s.countdownBegan < 0) s.countdownBegan = frame;
    if (racing && s.racingBegan < 0) s.racingBegan = frame;
    const GRaceStatus* race = GRaceStatus::fObj;
    s.racers = race != nullptr ? race->GetNumRacers() : 0;
    NoteConnections(frame);
    NoteSign(frame);
    if (s.countdownBegan >= 0 && frame == s.countdownBegan + kGridLookFrame) s.grid = LookAtGrid();
    const IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    CarRenderConn* conn = player != nullptr ? ConnOf(player->GetSimable()) : nullptr;
    if (conn == nullptr || conn->mRenderInfo == nullptr || conn->mState != VehicleRenderConn::S_Updated) return;
    NoteLights(frame, *conn->mRenderInfo, conn->GetWorldID());
    if (!racing) return;
    NoteSteering(frame, player->GetSimable(), *conn->mRenderInfo);
    if (frame == s.racingBegan + kRaceLookFrame) s.race = LookAtGrid();
    s.smallFrames = frame > s.racingBegan + kRaceLookFrame && SomeRivalLooksSmall() ? s.smallFrames + 1 : 0;
    if (s.late.empty() && s.smallFrames >= kSmallFramesRunning) s.late = LookAtGrid();
    for (int k = 0; k < 2; ++k) {
        if (frame != s.racingBegan + kRaceLookFrame + k) continue;
        NoteWheels(s.wheels[k], *conn);
        s.wheels[k].speed = player->GetSimable()->GetRigidBody()->GetSpeed();
    }
}

bool LooksDone()
{
    const LooksRun& s = sLooks;
    return s.racingBegan >= 0 && s.frames >= s.racingBegan + kRacingFramesWatched &&
           (!s.late.empty() || s.frames >= s.racingBegan + kRacingFramesAtMost);
}

class DemoRaceCarLooks : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        sRoot = PrepareHeadlessDemoRace("demo_race_car_looks", true);
        OSHostUseVirtualClock(true);
        // The cars are looked at where they show: the HUD is left out of the
        // pictures (its countdown covers the player's car, and its panels
        // are as grey as the road the shadows are measured on).
        DrawFEng = false;
        HostRunStats stats;
        StartDemoRaceUntil(LooksFrame, LooksDone, kLooksMaxFrames, &stats);
    }
    static void TearDownTestSuite()
    {
        MainShutdown();
        SkipFE = 0;
        DrawFEng = true;
        std::filesystem::remove_all(sRoot);
    }
    void SetUp() override { ASSERT_TRUE(LooksDone()) << "the run took " << sLooks.frames << " frames"; }

    static const CarLook* Player()
    {
        for (const CarLook& car : sLooks.grid)
            if (car.player) return &car;
        return nullptr;
    }

    static std::filesystem::path sRoot;
};
std::filesystem::path DemoRaceCarLooks::sRoot;

TEST_F(DemoRaceCarLooks, EveryCarIsUpdatedBeforeTheCountdownEndsAndDrawnAtTheLevelItsSizeGives)
{
    ASSERT_EQ(sLooks.racers, 4);
    ASSERT_EQ(sLooks.firstUpdated.size(), 4u);
    for (const auto& [id, frame] : sLooks.firstUpdated)
        EXPECT_LT(frame, sLooks.racingBegan) << "car " << id << " was first updated at frame " << frame;

    // On the grid and in the race, farther cars at higher levels.
    int seen = 0, above = 0;
    for (const std::vector<CarLook>* look : {&sLooks.grid, &sLooks.race, &sLooks.late}) {
        ASSERT_EQ(look->size(), 4u);
        for (const CarLook& car : *look) {
            SCOPED_TRACE("car " + std::to_string(car.worldId) + (car.player ? " (the player's)" : ""));
            if (!car.onScreen) continue;
            if (car.pixelSize < car.cullPixels) {
                EXPECT_TRUE(car.bodyLods.empty()) << car.pixelSize << " pixels";
                continue;
            }
            ++seen;
            above += car.expectedLod > car.minLod;
            EXPECT_EQ(car.bodyLods, std::set<int>{car.expectedLod}) << car.pixelSize << " pixels";
        }
    }
    EXPECT_GE(seen, 4) << "the player's car and rivals on screen";
    EXPECT_GE(above, 1) << "a car small enough for a level above its minimum";
    const CarLook* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_GE(player->pixelSize, CarBodyLodSwapSize[0]);
    EXPECT_EQ(player->expectedLod, player->minLod) << "near the camera, at its minimum level";
    for (const CarLook& car : sLooks.grid)
        if (!car.player && car.onScreen) {
            EXPECT_GT(car.expectedLod, player->minLod) << "a rival farther away";
        }
}

TEST_F(DemoRaceCarLooks, ThePlayersCarShowsItsPresetsKitSpoilerAndPaint)
{
    const CarLook* player = Player();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->body, nullptr);
    ASSERT_NE(player->spoiler, nullptr);
    EXPECT_EQ(player->body->GetAppliedAttributeIParam(0x796C0CB0u, 0), 1) << "the kit-1 body";
    EXPECT_EQ(player->spoiler->GetUpgradeLevel(), 1) << "the level-1 spoiler";
    EXPECT_NE(player->bodyModel, 0u);
    EXPECT_NE(player->spoilerModel, 0u);
    EXPECT_TRUE(player->modelHashes.count(player->bodyModel)) << "the kit-1 body is drawn";
    EXPECT_TRUE(player->modelHashes.count(player->spoilerModel)) << "the spoiler is drawn";

    // Every racer's skin is composited: its car parts sample the composite,
    // not the base skin, and the composite is the base repainted.
    const LooksRgb base = FlatColourOf(kBaseSkin);
    std::set<unsigned int> skins;
    for (const CarLook& car : sLooks.grid) {
        SCOPED_TRACE("car " + std::to_string(car.worldId));
        ASSERT_NE(car.skinHash, 0u);
        skins.insert(car.skinHash);
        EXPECT_FALSE(car.diffuseHashes.count(bStringHash(kBaseSkin)));
        if (car.onScreen) {
            EXPECT_TRUE(car.diffuseHashes.count(car.skinHash));
        }
        EXPECT_GT(Distance(car.skinTexel, base), 48) << "the base skin's colour stays";
    }
    EXPECT_EQ(skins.size(), 4u) << "a skin slot each";
    // Each car its own paint: the player's palette, each rival its skin's.
    for (size_t i = 0; i < sLooks.grid.size(); ++i)
        for (size_t j = i + 1; j < sLooks.grid.size(); ++j)
            EXPECT_GT(Distance(sLooks.grid[i].skinTexel, sLooks.grid[j].skinTexel), 60)
                << "cars " << sLooks.grid[i].worldId << " and " << sLooks.grid[j].worldId << " look alike";

    // On screen the player's body carries its paint, and a rival's its own.
    ASSERT_GE(player->bodyPixels, 10);
    EXPECT_EQ(player->bodyPixel.Dominant(), player->skinTexel.Dominant());
    // The paint leads over the sky and the highlight: where a body is
    // sampled it shows its colour, hardly a near-white pixel (a body that
    // reflects nearly all the sky shows most of them white).
    for (const CarLook& car : sLooks.grid)
        if (car.bodyPixels >= 4) {
            EXPECT_LE(car.palePixels, 2) << "car " << car.worldId << " washed out";
        }
    int rivals = 0;
    for (const CarLook& car : sLooks.grid) {
        if (car.player || car.bodyPixels < 4) continue;
        ++rivals;
        EXPECT_EQ(car.bodyPixel.Dominant(), car.skinTexel.Dominant()) << "car " << car.worldId;
        EXPECT_NE(car.bodyPixel.Dominant(), player->bodyPixel.Dominant()) << "car " << car.worldId;
    }
    EXPECT_GE(rivals, 1);
}

// The world takeover paints with each racer's own car: the road in the
// player's palette ("plt_custom00", named by its third attachment), the walls
// and logos with each car's composite textures.
TEST_F(DemoRaceCarLooks, TheTakeoverUsesEachRacersPaletteAndCompositeTextures)
{
    GRaceStatus* race = GRaceStatus::fObj;
    CustomWorld* world = CustomWorld::Instance();
    ASSERT_NE(race, nullptr);
    ASSERT_NE(world, nullptr);
    int players = 0, composites = 0;
    for (int i = 0; i < race->mRacerCount; ++i) {
        GRacerInfo& racer = race->mRacerInfo[i];
        ISimable* simable = racer.GetSimable();
        ASSERT_NE(simable, nullptr);
        if (simable->IsPlayer()) {
            ++players;
            EXPECT_EQ(world->GetCarPresetCustomPaintColor(&racer), 0xFFFFAA00u) << "plt_custom00's first colour";
        }
        const VehicleRenderConn* conn = VehicleRenderConn::Find(simable->GetWorldID());
        ASSERT_NE(conn, nullptr);
        ASSERT_NE(conn->mRideInfo, nullptr);
        world->UpdateOwnItWallLogoTextures(racer.mIndex);
        const TextureInfo* wall = world->mOwnItWallTex[racer.mIndex];
        const TextureInfo* logo = world->mOwnItWallLogoTex[racer.mIndex];
        ASSERT_NE(wall, nullptr);
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(wall->NameHash, conn->mRideInfo->mCompositeCTKHash);
        EXPECT_EQ(logo->NameHash, conn->mRideInfo->mCompositeLogoHash);
        if (wall->NameHash != bStringHash("DUMMY_CTK0")) ++composites;
    }
    EXPECT_EQ(players, 1);
    EXPECT_GE(composites, 1) << "a car's own composite, not the default";
}

TEST_F(DemoRaceCarLooks, TheWheelsSpinAndTheFrontWheelsSteerWithTheirSmoothing)
{
    const WheelLook& a = sLooks.wheels[0];
    const WheelLook& b = sLooks.wheels[1];
    ASSERT_FALSE(a.picture.rgb.empty());
    ASSERT_FALSE(b.picture.rgb.empty());
    ASSERT_GT(a.speed, 3.0f);
    int changedWheels = 0;
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE("wheel " + std::to_string(w));
        // A turn about the axle (model y) of the distance over the radius, at
        // most the largest turn a frame shows.
        const float before = std::atan2(a.tire[w].v0.z, a.tire[w].v0.x);
        const float after = std::atan2(b.tire[w].v0.z, b.tire[w].v0.x);
        const float turned = std::fabs(std::remainder(after - before, 6.2831853f));
        const float rolled = std::min(a.speed / 60.0f / a.radius[w], a.largestTurn);
        if (w < 2) {
            EXPECT_NEAR(turned, rolled, rolled * 0.25f);
        } else {
            // The driven rear wheels spin after the missed launch (measured:
            // every other frame at the largest turn until 129 frames in): at
            // least the road's turn, at most the largest.
            EXPECT_GE(turned, rolled * 0.75f);
            EXPECT_LE(turned, a.largestTurn * 1.01f);
        }
        // Where the wheel shows on screen (the body hides the front ones), it changes.
        const int* box = a.wheelBox[w];
        int changed = 0;
        for (int y = std::max(box[1], 0); y < std::min(box[3], int(a.picture.height)); ++y)
            for (int x = std::max(box[0], 0); x < std::min(box[2], int(a.picture.width)); ++x) {
                const LooksRgb p = a.picture.At(x, y), q = b.picture.At(x, y);
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 12;
            }
        changedWheels += changed > 0;
    }
    EXPECT_GE(changedWheels, 2) << "the rear wheels' places on screen change";
    EXPECT_EQ(sLooks.steeringFault, "");
    EXPECT_GT(sLooks.largestSteering, 100) << "the turn steers the front wheels";
}

TEST_F(DemoRaceCarLooks, EveryCarHasAShadowAndItsLightsFollowTheirBits)
{
    int looked = 0;
    // On the grid the chase camera sees little road about the shadows
    // (measured: no car shows 10 road pixels both inside its shadow and around
    // it); racing, a rival ahead shows its shadow on the road beside its body
    // (measured: 12 pixels inside, 23 around).
    for (const std::vector<CarLook>* look : {&sLooks.grid, &sLooks.race}) {
        for (const CarLook& car : *look) {
            SCOPED_TRACE("car " + std::to_string(car.worldId) + (look == &sLooks.grid ? " on the grid" : " racing"));
            if (!car.onScreen) continue;
            EXPECT_TRUE(car.hasShadowPacket);
            if (car.shadowPixels < 10 || car.besidePixels < 20) continue;
            ++looked;
            EXPECT_LT(car.shadowMean, car.besideMean - 15.0) << car.shadowPixels << " and " << car.besidePixels << " pixels";
        }
    }
    EXPECT_GE(looked, 1);
    EXPECT_EQ(sLooks.lightFault, "");
    EXPECT_GT(sLooks.brakeOnFrames, 0);
    EXPECT_GT(sLooks.brakeOffFrames, 0);
    EXPECT_GT(sLooks.headOnFrames, 0);
}

// The sign is drawn where its world matrix stands, and its pixels there
// change between two looks at it. The camera moves a little between them too,
// so the turn itself is checked from the board's world matrix (the sign's own
// suite), not from these pixels.
TEST_F(DemoRaceCarLooks, TheSignIsDrawnWhereItStandsAndItsPixelsChange)
{
    ASSERT_GE(sLooks.signLookFrame, 0) << "the sign never came into view";
    const SignLook& a = sLooks.signs[0];
    const SignLook& b = sLooks.signs[1];
    ASSERT_TRUE(a.onScreen && b.onScreen);
    // The sign is drawn in the road's dark grey, over sky and field: pixels of
    // its box that are the sign in one picture and not in the other.
    auto sign = [](const LooksRgb& c) { return c.Max() - c.Min() <= 20 && c.Max() <= 140; };
    int board = 0, shown = 0;
    for (int y = std::max(a.box[1], 0); y < std::min(a.box[3], int(a.picture.height)); ++y)
        for (int x = std::max(a.box[0], 0); x < std::min(a.box[2], int(a.picture.width)); ++x) {
            const bool p = sign(a.picture.At(x, y)), q = sign(b.picture.At(x, y));
            board += p != q;
            shown += p;
        }
    EXPECT_GT(shown, 20) << "the sign's pixels";
    EXPECT_GT(board, 4) << "of " << shown << " pixels of the sign";
}

}  // namespace
