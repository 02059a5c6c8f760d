// The demo race as a player sees it, run in this process the way zyl runs it
// with --skip-fe --virtual-clock --input, with the rasteriser: the picture
// shown after three fixed frames (a countdown frame with the four cars on the
// grid, the start, and about a second into the racing) is pinned by the MD5
// of its pixel rows, and the countdown's is kept as a 160 x 120 PNG in
// golden/ too. What the layers hold at the countdown frame is looked at, and
// the graphics host reports nothing on the way. A second suite runs zyl
// itself to the countdown frame and checks its screenshot.
//
// Whatever changes the picture changes these: look at the frames, then
// `make golden` (ZYL_GOLDEN_UPDATE=1) chooses the frames again and rewrites
// the table below and the PNG.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/crypto/MD5.h"
#include "core/math/bCoordSys.h"
#include "gameplay/GRacerInfo.h"
#include "host/gx/GXHostFrameOutput.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXRaster.h"
#include "host/os/OSReport.h"
#include "render/View.h"
#include "render/eSolid.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerManager.h"
#include "render/layers/WorldLayers.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "support/ReducedPicture.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/PostEffectPackets.h"
#include "tests/race/ZylRun.h"
#include "world/ScenerySection.h"

namespace fs = std::filesystem;

namespace demo_race_pictures {
namespace {

struct PinnedFrame {
    const char* name;
    long frames;      // frames run before the picture is taken: zyl --frames N
    const char* md5;  // of the shown picture's RGB rows, top row first
};
// ZYL_GOLDEN_UPDATE=1 rewrites these lines; keep each entry on one line.
constexpr PinnedFrame kPinnedFrames[] = {
    {"countdown", 319, "e73f4868b35648cbe2a7e2d7b89810bd"},
    {"start", 381, "cdba758c9a394180b8fd0b41bc2c03d4"},
    {"last", 441, "00efa5fe0444e2dad7ae640e303710a6"},
};
enum { kCountdownPin, kStartPin, kLastPin, kPins };
static_assert(std::size(kPinnedFrames) == kPins);

// The last pinned frame is this far into the racing.
constexpr long kRacingFrames = 60;
// The countdown frame: the last one at which every car still stands where the
// grid put it, at most this many frames into the countdown.
constexpr long kCountdownFramesAtMost = 120;
// A car on its grid place: within this of the place, and still (m, m/s).
constexpr float kOnGridDistance = 0.05f;
constexpr float kOnGridSpeed = 0.05f;
// Frames drawn in full before each pinned one; the others are drawn headless
// (only what the game reads back), which draws the same frame buffer, so the
// display's copies of these frames show what drawing every frame shows. Some
// of a frame's picture carries over from the frames before it, so a pin is
// drawn only after eight of them: four left the frame a second after the
// start otherwise than drawing every frame makes it.
constexpr long kShownFramesBefore = 8;
// The golden picture: the countdown's reduced by means of 4 x 4 blocks.
constexpr u32 kGoldenBlock = 4;
constexpr const char* kGoldenName = "demo-race-countdown.png";
// A road or ground piece counts as in view when it is at least this tall or
// wide on screen (pixels), well above the size culling leaves out.
constexpr int kPieceInViewPixels = 64;

bool Updating()
{
    const char* update = std::getenv("ZYL_GOLDEN_UPDATE");
    return update != nullptr && *update != '\0' && *update != '0';
}

std::string Md5Of(const std::vector<u8>& bytes)
{
    MD5 md5;
    md5.Reset();
    md5.Update(bytes.data(), static_cast<int>(bytes.size()));
    const u8* raw = md5.GetRaw();
    char hex[33] = {};
    for (int i = 0; raw != nullptr && i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", raw[i]);
    return hex;
}

struct Picture {
    std::vector<u8> rgb;
    u32 width = 0, height = 0;
};

Picture ShownPicture()
{
    Picture p;
    GXHostShownPicture(&p.rgb, &p.width, &p.height);
    return p;
}

// What the layers held at the countdown frame, for the player's view.
struct CountdownLayers {
    unsigned int skyPackets[4] = {};
    std::vector<std::string> roadSolids, worldSolids;  // a name for each packet
    std::set<std::string> roadPiecesInView;             // the demo section's, by name
    int groundTilesInView = 0;
    std::string roadUnderCar, groundUnderCar;            // the player's car stands on them
    std::set<u32> carWorldIds, shadowWorldIds;           // of the car and car-shadow packets
    std::set<u32> racerWorldIds;
    u32 playerWorldId = 0;
    unsigned int carPackets = 0, shadowPackets = 0;
    std::string postEffectFault;
};

// Every piece of the demo track's section that the player's view holds, and
// those under the player's car.
void NoteDemoSection(CountdownLayers* layers, const UMath::Vector3& car)
{
    const eView* view = View::Get(View::PLAYER1);
    for (ScenerySectionHeader* section = ScenerySectionHeaderList.GetHead(); section != ScenerySectionHeaderList.EndOfList();
         section = section->GetNext()) {
        for (int i = 0; i < section->NumSceneryInstances; ++i) {
            const SceneryInstance& instance = section->pSceneryInstance[i];
            const std::string name = section->pSceneryInfo[instance.SceneryInfoNumber].DebugName;
            const bool road = name.rfind("DEMO_ROAD_", 0) == 0, ground = name == "DEMO_GROUND_TILE";
            if (!road && !ground) continue;
            const bVector3 min(instance.BBoxMin[0], instance.BBoxMin[1], instance.BBoxMin[2]);
            const bVector3 max(instance.BBoxMax[0], instance.BBoxMax[1], instance.BBoxMax[2]);
            // Wholly in view, or with its middle in view: the box test is
            // conservative at the edges.
            const bVector3 middle((min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2);
            const eVisibleState state = view->GetVisibleState(&min, &max, nullptr);
            const bool inView = state == EVISIBLESTATE_FULL ||
                                (state == EVISIBLESTATE_PARTIAL && view->GetVisibleStateSB(&middle, nullptr) != EVISIBLESTATE_NOT);
            if (inView && view->GetPixelSize(&min, &max) >= kPieceInViewPixels) {
                if (road) layers->roadPiecesInView.insert(name);
                else ++layers->groundTilesInView;
            }
            // The car's place in the render axes: x and y across the ground.
            bVector3 at;
            bConvertFromVesk(at, bVector3(car.x, car.y, car.z));
            if (at.x >= min.x && at.x <= max.x && at.y >= min.y && at.y <= max.y)
                (road ? layers->roadUnderCar : layers->groundUnderCar) = name;
        }
    }
}

template <typename L>
std::vector<std::string> SolidNames(Rendering::LayerType type)
{
    std::vector<std::string> names;
    const L* layer = Rendering::LayerManager::get<L>(type);
    for (unsigned int i = 0; i < layer->packetCount(0); ++i) {
        const eSolid* solid = layer->packet(0, i)->solid;
        names.push_back(solid != nullptr ? solid->Name : "(none)");
    }
    return names;
}

template <typename L>
std::set<u32> CarWorldIds(Rendering::LayerType type, unsigned int* packets)
{
    std::set<u32> ids;
    const L* layer = Rendering::LayerManager::get<L>(type);
    *packets = layer->packetCount(0);
    for (unsigned int i = 0; i < *packets; ++i) ids.insert(layer->packet(0, i)->carRenderParams.worldid);
    return ids;
}

CountdownLayers LookAtCountdownLayers()
{
    using namespace Rendering;
    CountdownLayers layers;
    const auto* sky = LayerManager::get<LayerSky>(LAYER_SKY);
    for (unsigned int view = 0; view < 4; ++view) layers.skyPackets[view] = sky->packetCount(view);
    layers.roadSolids = SolidNames<LayerRoad>(LAYER_ROAD);
    layers.worldSolids = SolidNames<LayerWorld>(LAYER_WORLD);
    layers.carWorldIds = CarWorldIds<LayerCar>(LAYER_CAR, &layers.carPackets);
    layers.shadowWorldIds = CarWorldIds<LayerCarShadow>(LAYER_CAR_SHADOW, &layers.shadowPackets);
    const GRaceStatus& race = *GRaceStatus::fObj;
    for (int i = 0; i < race.GetNumRacers(); ++i)
        if (const ISimable* car = race.mRacerInfo[i].GetSimable()) layers.racerWorldIds.insert(car->GetWorldID());
    const IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    const ISimable* car = player != nullptr ? player->GetSimable() : nullptr;
    if (car != nullptr) {
        layers.playerWorldId = car->GetWorldID();
        NoteDemoSection(&layers, car->GetPosition());
    }
    layers.postEffectFault = PostEffectPacketsFault();
    return layers;
}

// Every racer's car stands still where the grid put it.
bool EveryCarOnItsGridPlace()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || race->GetNumRacers() == 0) return false;
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        const GRacerInfo& racer = race->mRacerInfo[i];
        const IRigidBody* body = racer.GetSimable() != nullptr ? racer.GetSimable()->GetRigidBody() : nullptr;
        if (body == nullptr) return false;
        const UMath::Vector3& at = body->GetPosition();
        const float dx = at.x - racer.mSavedPosition.x, dz = at.z - racer.mSavedPosition.z;
        if (std::hypot(dx, dz) > kOnGridDistance || body->GetSpeed() > kOnGridSpeed) return false;
    }
    return true;
}

// What the run saw.
struct PicturesRun {
    Picture pictures[kPins];
    long frames[kPins] = {-1, -1, -1};  // the frames the pictures were taken after
    long countdownBegan = -1, firstRacing = -1;  // frames run when first in that state
    bool countdownFrameOnGrid = false;           // every car stood on its grid place then
    CountdownLayers countdownLayers;
    std::string reports;  // the game's debug output
    u32 faults = 0;       // the graphics host's fault reports
    u32 fifoOverflows = 0;
};
PicturesRun sPictures;
long sPicturesFrames = 0;

void KeepPictureReports(const char* text) { sPictures.reports += text; }

bool NearPinnedFrame(long frame)
{
    for (const PinnedFrame& pin : kPinnedFrames)
        if (frame > pin.frames - kShownFramesBefore && frame <= pin.frames) return true;
    return false;
}

void Take(int pin, long frame)
{
    sPictures.pictures[pin] = ShownPicture();
    sPictures.frames[pin] = frame;
}

// zyl's frame, then the look at what it left. Checking, the pinned frames
// are taken; updating, every frame is drawn and they are chosen.
void PicturesFrame()
{
    PicturesRun& s = sPictures;
    const long frame = ++sPicturesFrames;
    const bool updating = Updating();
    GXHostSetHeadless(!updating && !NearPinnedFrame(frame));
    MainRunFrame();
    const char* state = RaceActivityState();
    const bool countingDown = state != nullptr && std::string(state) == "countdown";
    const bool racing = state != nullptr && std::string(state) == "racing";
    if (countingDown && s.countdownBegan < 0) s.countdownBegan = frame;
    if (racing && s.firstRacing < 0) s.firstRacing = frame;
    const bool countdownPicture = updating ? countingDown && frame - s.countdownBegan <= kCountdownFramesAtMost &&
                                                 EveryCarOnItsGridPlace() &&
                                                 (s.frames[kCountdownPin] < 0 || s.frames[kCountdownPin] == frame - 1)
                                           : frame == kPinnedFrames[kCountdownPin].frames;
    if (countdownPicture) {
        Take(kCountdownPin, frame);
        s.countdownFrameOnGrid = countingDown && EveryCarOnItsGridPlace();
        s.countdownLayers = LookAtCountdownLayers();
    }
    if (updating && s.firstRacing < 0) return;
    if (frame == (updating ? s.firstRacing : kPinnedFrames[kStartPin].frames)) Take(kStartPin, frame);
    if (frame == (updating ? s.firstRacing + kRacingFrames : kPinnedFrames[kLastPin].frames)) Take(kLastPin, frame);
}

bool PicturesTaken() { return sPictures.frames[kLastPin] >= 0; }

// The countdown picture reduced by means of 4 x 4 blocks, rounded.
Picture Reduced(const Picture& p)
{
    Picture r;
    r.width = p.width / kGoldenBlock, r.height = p.height / kGoldenBlock;
    r.rgb = ReducedRgb(p.rgb, p.width, p.height, kGoldenBlock);
    return r;
}

// The table at the top of this file with the run's frames and digests.
bool RewritePinnedFrames(const PicturesRun& run, std::string* error)
{
    std::ifstream in(__FILE__);
    std::ostringstream text;
    text << in.rdbuf();
    std::string source = text.str();
    for (int pin = 0; pin < kPins; ++pin) {
        if (run.frames[pin] < 0) {
            *error = std::string("no picture of the ") + kPinnedFrames[pin].name;
            return false;
        }
    }
    for (int pin = 0; pin < kPins; ++pin) {
        const std::regex line("\\{\"" + std::string(kPinnedFrames[pin].name) + "\", -?[0-9]+, \"[0-9a-f]*\"\\},");
        const std::string entry = "{\"" + std::string(kPinnedFrames[pin].name) + "\", " +
                                  std::to_string(run.frames[pin]) + ", \"" + Md5Of(run.pictures[pin].rgb) + "\"},";
        std::smatch found;
        if (!std::regex_search(source, found, line)) {
            *error = std::string("no line of the table for ") + kPinnedFrames[pin].name + " in " + __FILE__;
            return false;
        }
        source.replace(static_cast<size_t>(found.position(0)), static_cast<size_t>(found.length(0)), entry);
    }
    std::ofstream(__FILE__, std::ios::binary | std::ios::trunc) << source;
    return true;
}

class DemoRacePictures : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        sRoot = PrepareHeadlessDemoRace("demo_race_pictures", true);
        OSHostReportHook previous = OSHostSetReportHook(&KeepPictureReports);
        OSHostUseVirtualClock(true);
        const u32 faults = GXHostFaultCount();
        HostRunStats stats;
        StartDemoRaceUntil(PicturesFrame, PicturesTaken, kPinnedFrames[kLastPin].frames + 600, &stats);
        GXDrawDone();
        sPictures.faults = GXHostFaultCount() - faults;
        sPictures.fifoOverflows = GXGetOverflowCount();
        OSHostSetReportHook(previous);
    }
    static void TearDownTestSuite()
    {
        MainShutdown();
        SkipFE = 0;
        fs::remove_all(sRoot);
    }
    void SetUp() override { ASSERT_TRUE(PicturesTaken()) << "the run took " << sPicturesFrames << " frames"; }

    static fs::path sRoot;
};
fs::path DemoRacePictures::sRoot;

// The pictures are taken at the countdown, at the start and a second later,
// and are what the table holds (or, updating, become it).
TEST_F(DemoRacePictures, ThePinnedFramesShowThePicturesTheirDigestsName)
{
    const PicturesRun& s = sPictures;
    EXPECT_EQ(s.frames[kStartPin], s.firstRacing) << "the start is the first frame of the racing";
    EXPECT_EQ(s.frames[kLastPin], s.firstRacing + kRacingFrames);
    EXPECT_TRUE(s.countdownFrameOnGrid) << "at frame " << s.frames[kCountdownPin] << " every car stands on the grid";
    EXPECT_GE(s.frames[kCountdownPin], s.countdownBegan);
    EXPECT_LE(s.frames[kCountdownPin], s.countdownBegan + kCountdownFramesAtMost);
    if (Updating()) {
        std::string error;
        EXPECT_TRUE(RewritePinnedFrames(s, &error)) << error;
        return;
    }
    for (int pin = 0; pin < kPins; ++pin) {
        SCOPED_TRACE(kPinnedFrames[pin].name);
        EXPECT_EQ(s.pictures[pin].width, 640u);
        EXPECT_EQ(s.pictures[pin].height, 480u);
        EXPECT_EQ(Md5Of(s.pictures[pin].rgb), kPinnedFrames[pin].md5)
            << "the picture after " << kPinnedFrames[pin].frames
            << " frames changed: look at the frames, then make golden";
    }
}

TEST_F(DemoRacePictures, TheCountdownPictureReducedIsTheGoldenImage)
{
    const Picture reduced = Reduced(sPictures.pictures[kCountdownPin]);
    ASSERT_EQ(reduced.width, 160u);
    ASSERT_EQ(reduced.height, 120u);
    const std::string path = std::string(ZYL_GOLDEN_DIR) + "/" + kGoldenName;
    if (Updating()) {
        ASSERT_TRUE(GXHostWritePng(path.c_str(), reduced.rgb.data(), reduced.width, reduced.height)) << path;
        return;
    }
    Picture golden;
    ASSERT_TRUE(GXHostReadPng(path.c_str(), &golden.rgb, &golden.width, &golden.height)) << path;
    ASSERT_EQ(golden.width, reduced.width);
    ASSERT_EQ(golden.height, reduced.height);
    size_t differ = 0;
    for (size_t i = 0; i < golden.rgb.size(); ++i) differ += golden.rgb[i] != reduced.rgb[i];
    EXPECT_EQ(differ, 0u) << "bytes that differ from " << path << ": look at the frames, then make golden";
}

// The countdown's "3" is a glow that fades to clear at its rim: the corners
// of the icon's 96-pixel square, at the screen's centre, show the world
// behind it, not the rim's dark red (an image drawn opaque shows its clear
// texels' colour).
TEST_F(DemoRacePictures, TheCountdownIconsClearCornersShowTheWorldBehind)
{
    const Picture& p = sPictures.pictures[kCountdownPin];
    ASSERT_EQ(p.rgb.size(), size_t(p.width) * p.height * 3);
    const u32 cx = p.width / 2, cy = p.height / 2, reach = 46;
    for (const u32 y : {cy - reach, cy + reach})
        for (const u32 x : {cx - reach, cx + reach}) {
            const u8* c = &p.rgb[(size_t(y) * p.width + x) * 3];
            // Dark and red: the orange car on the grid behind the icon is bright.
            EXPECT_FALSE(c[0] > c[1] + 60 && c[0] > c[2] + 60 && c[0] + c[1] + c[2] < 300)
                << "(" << x << ", " << y << ") is the icon's rim: " << int(c[0]) << ", " << int(c[1]) << ", " << int(c[2]);
        }
    const u8* centre = &p.rgb[(size_t(cy) * p.width + cx) * 3];
    EXPECT_GT(centre[0], centre[2] + 60) << "the glow itself is drawn";
}

// The countdown frame's layers: the sky once, the road and ground the view
// holds (with what stands beside the far straight), the four cars and the
// player's shadow, and the post effects.
TEST_F(DemoRacePictures, TheCountdownFramesLayersHoldTheSkyTheTrackTheCarsAndThePostEffects)
{
    const CountdownLayers& l = sPictures.countdownLayers;
    EXPECT_EQ(l.skyPackets[0], 1u);
    for (int view = 1; view < 4; ++view) EXPECT_EQ(l.skyPackets[view], 0u) << "view " << view;

    // Only the demo section's pieces, and each of them in view.
    ASSERT_FALSE(l.roadPiecesInView.empty());
    ASSERT_GT(l.groundTilesInView, 0);
    for (const std::string& name : l.roadSolids) EXPECT_EQ(name.rfind("DEMO_ROAD_", 0), 0u) << name;
    // The ground, the kerb, jump and wall beside the far straight, and the
    // posters' hoardings beside the start straight.
    int ground = 0;
    for (const std::string& name : l.worldSolids) {
        ground += name == "DEMO_GROUND_TILE";
        EXPECT_TRUE(name == "DEMO_GROUND_TILE" || name.rfind("DEMO_KERB_", 0) == 0 || name.rfind("DEMO_JUMP_", 0) == 0 ||
                    name.rfind("DEMO_BARRIER_", 0) == 0 || name.rfind("DEMO_BOARD_", 0) == 0)
            << name;
    }
    const std::set<std::string> drawnRoads(l.roadSolids.begin(), l.roadSolids.end());
    for (const std::string& piece : l.roadPiecesInView) EXPECT_TRUE(drawnRoads.count(piece)) << piece << " is in view";
    EXPECT_GE(ground, l.groundTilesInView);
    EXPECT_TRUE(drawnRoads.count(l.roadUnderCar)) << "the road under the player's car, " << l.roadUnderCar;
    EXPECT_NE(l.groundUnderCar, "");

    ASSERT_EQ(l.racerWorldIds.size(), 4u);
    EXPECT_EQ(l.carWorldIds, l.racerWorldIds) << "of " << l.carPackets << " car parts";
    EXPECT_GT(l.shadowPackets, 0u);
    EXPECT_EQ(l.shadowWorldIds, std::set<u32>{l.playerWorldId});
    EXPECT_EQ(l.postEffectFault, "");
}

// The countdown picture: sky in its upper rows, road and ground in its lower
// rows beside the player's car, and nowhere the magenta of an image the graphics processor cannot read.
TEST_F(DemoRacePictures, TheCountdownPictureShowsTheSkyAboveAndTheTrackBelow)
{
    const Picture& p = sPictures.pictures[kCountdownPin];
    ASSERT_EQ(p.rgb.size(), size_t(p.width) * p.height * 3);
    auto sky = [](const u8* c) { return c[2] > c[0] + 10 && c[2] > c[1] + 10 && std::abs(c[0] - c[1]) < 40 && c[2] > 150; };
    auto ground = [](const u8* c) { return c[1] > c[0] + 15 && c[1] > c[2] + 15; };
    auto road = [](const u8* c) {
        return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) <= 16 && std::max({c[0], c[1], c[2]}) <= 150;
    };
    struct Band {
        u32 top, bottom, right;
        long sky = 0, track = 0, magenta = 0, all = 0;
    };
    // Below, the left quarter: the player's car, just ahead of the camera,
    // fills the middle, and its bright roof would pass for sky.
    Band upper{0, p.height / 4, p.width}, lower{p.height * 3 / 4, p.height, p.width / 4}, whole{0, p.height, p.width};
    for (Band* band : {&upper, &lower, &whole})
        for (u32 y = band->top; y < band->bottom; ++y)
            for (u32 x = 0; x < band->right; ++x) {
                const u8* c = &p.rgb[(size_t(y) * p.width + x) * 3];
                band->sky += sky(c);
                band->track += ground(c) || road(c);
                band->magenta += c[0] >= 230 && c[1] <= 40 && c[2] >= 230;
                ++band->all;
            }
    EXPECT_GE(upper.sky, upper.all * 95 / 100) << "of " << upper.all << " pixels in the upper quarter";
    // The HUD's style panel sits over the sky, dark as the road; a horizon out
    // of place would bring far more of the track up there.
    EXPECT_LE(upper.track, upper.all / 50) << "of " << upper.all << " pixels in the upper quarter";
    EXPECT_EQ(lower.sky, 0);
    EXPECT_GE(lower.track, lower.all / 4) << "of " << lower.all << " pixels in the lower quarter";
    EXPECT_EQ(whole.magenta, 0);
}

// Nothing went wrong on the way that the host or the renderer reports.
TEST_F(DemoRacePictures, TheDrawnFramesReportNothing)
{
    EXPECT_EQ(sPictures.faults, 0u) << sPictures.reports;
    EXPECT_EQ(sPictures.fifoOverflows, 0u);
    for (const char* report : {"GX:", "Rendering::Layer (type", "Rendering::LayerMemory overflow",
                               "PacketDisplayList needs more memory", "GX Fifo Overflow"})
        EXPECT_EQ(sPictures.reports.find(report), std::string::npos) << report << "\n" << sPictures.reports;
}

// zyl itself, run up to the countdown frame, takes the picture pinned as its
// screenshot; drawing nothing it stops in the same state. The run dumps its
// last frame too, which draws only the frames before it.
class DemoRaceScreenshot : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("demo_race_screenshot_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string()));
        const long frames = kPinnedFrames[kCountdownPin].frames;
        const std::string common = "--disc " + (sRoot / "disc").string() + " --skip-fe --virtual-clock --input " +
                                   ZYL_DEMO_DATA_DIR + "/input/demo-race.txt --frames " + std::to_string(frames);
        std::thread drawn([&] {
            sDrawn = RunZyl(common + " --out " + (sRoot / "out1").string() + " --screenshot " + Shot().string() +
                                DumpFramesOptions(sRoot / "dump", {frames - 1}),
                            sRoot / "drawn.txt");
        });
        sUndrawn = RunZyl(common + " --out " + (sRoot / "out2").string() + " --no-draw", sRoot / "undrawn.txt");
        drawn.join();
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    static fs::path Shot() { return sRoot / "countdown.png"; }

    static fs::path sRoot;
    static ZylRun sDrawn, sUndrawn;
};
fs::path DemoRaceScreenshot::sRoot;
ZylRun DemoRaceScreenshot::sDrawn, DemoRaceScreenshot::sUndrawn;

TEST_F(DemoRaceScreenshot, ZylsScreenshotOfTheCountdownFrameIsThePinnedPicture)
{
    EXPECT_EQ(sDrawn.status, 3) << sDrawn.out;
    EXPECT_NE(sDrawn.out.find("zyl: race did not end\n"), std::string::npos) << sDrawn.out;
    Picture shot;
    ASSERT_TRUE(GXHostReadPng(Shot().c_str(), &shot.rgb, &shot.width, &shot.height)) << sDrawn.out;
    EXPECT_EQ(shot.width, 640u);
    EXPECT_EQ(shot.height, 480u);
    if (Updating()) GTEST_SKIP() << "the pinned digests are being rewritten";
    EXPECT_EQ(Md5Of(shot.rgb), kPinnedFrames[kCountdownPin].md5);
}

TEST_F(DemoRaceScreenshot, DrawingNothingStopsInTheSameState)
{
    EXPECT_EQ(sUndrawn.status, 3) << sUndrawn.out;
    ASSERT_NE(StateLines(sDrawn.out), "") << sDrawn.out;
    EXPECT_EQ(StateLines(sDrawn.out), StateLines(sUndrawn.out));
}

}  // namespace
}  // namespace demo_race_pictures
