// The demo track's street lamps in the race's drawn frames, the way zyl
// runs the demo race with --skip-fe --virtual-clock: while the cars wait
// on the grid the lamps ahead glow where they stand, and nowhere else but at
// the cars' own lights, the rivals' tail lights among them; and the particle
// system keeps within its budgets in every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "camera/Camera.h"
#include "core/hash/bStringHash.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostFrameOutput.h"
#include "host/gx/GXRaster.h"
#include "main/Startup.h"
#include "cars/CarRenderInfo.h"
#include "cars/VehicleRenderConn.h"
#include "render/DisplayFrame.h"
#include "render/EmitterSystem.h"
#include "render/LightFlare.h"
#include "render/View.h"
#include "render/eMath.h"
#include "tests/race/GridPicture.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

constexpr long kLampMaxFrames = 3000;
// Frames on the grid before looking: the chase camera settles behind the car
// (measured: it comes to rest 46 frames into the countdown, from the intro's
// last view).
constexpr int kLampSettleFrames = 60;
// A lamp's glow adds at least this much to a pixel's three channels together.
constexpr int kGlowGain = 40;
// How far from its lamp a glow reaches on the screen (pixels).
constexpr float kLampReach = 40.0f;
// A flare's reach on the screen grows as it nears the camera: a lamp's
// stays within kLampReach from this distance (m) out, a car's light nearer
// than that reaches further in proportion.
constexpr float kReachDistance = 40.0f;
// A rival's tail light glows over at least this many pixels about it
// (measured on the grid: 415 to 836; the car before them hides some)...
constexpr int kTailGlowPixels = 100;
// ...within this many pixels of it (the lamps and the player's own lights
// stand further off).
constexpr int kTailReach = 30;
// A pixel stood still when no channel changed by more than this.
constexpr int kStillTolerance = 4;
// Lamps nearer than this (m) are drawn unfaded; farther ones may be too faint to tell.
constexpr float kUnfadedDistance = 170.0f;

struct ParticleBudgetWatch {
    long frames = 0;
    u32 mostParticles = 0, mostEmitters = 0, mostEffects = 0;
    std::string fault;  // the first frame over a budget, and which
};
ParticleBudgetWatch sParticleBudget;

void LampFrame()
{
    MainRunFrame();
    const long frame = sParticleBudget.frames++;
    const EmitterSystem& s = gEmitterSystem;
    const u32 particles = s.GetNumParticles();
    sParticleBudget.mostParticles = std::max(sParticleBudget.mostParticles, particles);
    sParticleBudget.mostEmitters = std::max(sParticleBudget.mostEmitters, s.mNumEmitters);
    sParticleBudget.mostEffects = std::max(sParticleBudget.mostEffects, s.mNumAcidEffects);
    if (!sParticleBudget.fault.empty()) return;
    const u32 clouds = s.mInUseClouds.mCount + s.mInUseLinkedClouds.mCount + s.mInUseGeometryClouds.mCount +
                       s.mAvailableClouds.mCount;
    std::string over;
    if (particles > EmitterSystem::mMaxParticles)
        over = std::to_string(particles) + " particles of " + std::to_string(EmitterSystem::mMaxParticles);
    else if (s.mNumEmitters > EmitterSystem::kMaxEmitters)
        over = std::to_string(s.mNumEmitters) + " emitters";
    else if (s.mNumAcidEffects > EmitterSystem::kMaxAcidEffects)
        over = std::to_string(s.mNumAcidEffects) + " effects";
    else if (clouds > AcidParticleCloud::kNumClouds)
        over = std::to_string(clouds) + " clouds";
    if (!over.empty()) sParticleBudget.fault = "frame " + std::to_string(frame) + ": " + over;
}

// Where the player's view shows a lamp, in pixels of the shown picture.
struct LampOnScreen {
    float x, y, distance;
};
std::vector<LampOnScreen> LampsInView(const View& view, u32 width, u32 height)
{
    std::vector<LampOnScreen> lamps;
    const bVector3& eye = view.pCamera->CurrentKey.Position;
    for (eLightFlarePackHeader* pack = LightFlarePackList.GetHead(); pack != LightFlarePackList.EndOfList();
         pack = pack->GetNext())
        for (eLightFlare* f = pack->LightFlareList.GetHead(); f != pack->LightFlareList.EndOfList(); f = f->GetNext()) {
            const bVector3 at(f->PositionX, f->PositionY, f->PositionZ);
            if (view.GetVisibleStateSB(&at, nullptr) == EVISIBLESTATE_NOT) continue;
            bVector3 screen;
            view.GetScreenPosition(&screen, &at, nullptr);
            const float d = std::sqrt((at.x - eye.x) * (at.x - eye.x) + (at.y - eye.y) * (at.y - eye.y) +
                                      (at.z - eye.z) * (at.z - eye.z));
            if (screen.x < 0.0f || screen.y < 0.0f || screen.x >= float(width) || screen.y >= float(height)) continue;
            lamps.push_back({screen.x, screen.y, d});
        }
    return lamps;
}

// Where the player's view shows the cars' own light flares (head, tail and
// brake lights), which glow too.
std::vector<LampOnScreen> CarLightsInView(const View& view, u32 width, u32 height)
{
    std::vector<LampOnScreen> lights;
    const bVector3& eye = view.pCamera->CurrentKey.Position;
    for (VehicleRenderConn* conn : VehicleRenderConn::Registry::_mTable) {
        CarRenderInfo* info = conn->mRenderInfo;
        if (info == nullptr) continue;
        bMatrix4 m;
        conn->GetRenderMatrix(&m);
        for (eLightFlare* f = info->LightFlareList.GetHead(); f != info->LightFlareList.EndOfList();
             f = f->GetNext()) {
            const bVector3 local(f->PositionX, f->PositionY, f->PositionZ);
            bVector3 at;
            eMulVector(&at, &m, &local);
            bVector3 screen;
            if (view.GetVisibleStateSB(&at, nullptr) == EVISIBLESTATE_NOT) continue;
            view.GetScreenPosition(&screen, &at, nullptr);
            const float d = std::sqrt((at.x - eye.x) * (at.x - eye.x) + (at.y - eye.y) * (at.y - eye.y) +
                                      (at.z - eye.z) * (at.z - eye.z));
            // A light just off the picture still glows into it.
            const float m = kLampReach * std::max(1.0f, kReachDistance / d);
            if (screen.x < -m || screen.y < -m || screen.x >= float(width) + m || screen.y >= float(height) + m) continue;
            lights.push_back({screen.x, screen.y, d});
        }
    }
    return lights;
}

// Where the player's view shows the rivals' side tail lights, which glow as
// the cars wait (the player's own are too near the camera to tell apart).
std::vector<LampOnScreen> RivalTailLightsInView(const View& view, u32 width, u32 height)
{
    static const unsigned int kTailLights[] = {bStringHash("LEFT_BRAKELIGHT"), bStringHash("RIGHT_BRAKELIGHT")};
    std::vector<LampOnScreen> lights;
    const bVector3& eye = view.pCamera->CurrentKey.Position;
    for (VehicleRenderConn* conn : VehicleRenderConn::Registry::_mTable) {
        CarRenderInfo* info = conn->mRenderInfo;
        if (info == nullptr || conn->GetUsage() == CarRenderUsage_Player) continue;
        bMatrix4 m;
        conn->GetRenderMatrix(&m);
        for (eLightFlare* f = info->LightFlareList.GetHead(); f != info->LightFlareList.EndOfList();
             f = f->GetNext()) {
            if (f->NameHash != kTailLights[0] && f->NameHash != kTailLights[1]) continue;
            const bVector3 local(f->PositionX, f->PositionY, f->PositionZ);
            bVector3 at, screen;
            eMulVector(&at, &m, &local);
            if (view.GetVisibleStateSB(&at, nullptr) == EVISIBLESTATE_NOT) continue;
            view.GetScreenPosition(&screen, &at, nullptr);
            if (screen.x < 0.0f || screen.y < 0.0f || screen.x >= float(width) || screen.y >= float(height)) continue;
            lights.push_back({screen.x, screen.y, bDistBetween(&at, &eye)});
        }
    }
    return lights;
}

class DemoLampFlares : public HeadlessDemoRaceTest {
protected:
    DemoLampFlares() : HeadlessDemoRaceTest("demo_lamp_flares", true) {}
    void TearDown() override
    {
        DrawLightFlares = true;
        DrawFEng = true;
        GXHostSetHeadless(true);
        HeadlessDemoRaceTest::TearDown();
    }
};

TEST_F(DemoLampFlares, TheLampsGlowWhereTheyStandAndTheParticlesKeepToTheirBudgets)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(LampFrame, GridCountdown, kLampMaxFrames, &stats))
        << "after " << stats.frames << " frames";
    for (int i = 0; i < kLampSettleFrames && GridCountdown(); ++i) LampFrame();

    // Frames on the grid without the lamps' flares, with them, and without
    // them again, all shown (headless, the display's frames are not drawn).
    // Where the two dark frames differ something moved, which tells nothing.
    // The HUD is left out: its countdown light stands in the middle of the
    // picture, where the road and its lamps run off (measured: 20 frames into
    // the countdown it covered the lamps 115 and 155 m away).
    GXHostSetHeadless(false);
    DrawFEng = false;
    DrawLightFlares = false;
    LampFrame();
    const ShownPicture before = Shown();
    DrawLightFlares = true;
    LampFrame();
    const ShownPicture lit = Shown();
    const View* view = View::Get(View::PLAYER1);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->pCamera, nullptr);
    const std::vector<LampOnScreen> lamps = LampsInView(*view, lit.width, lit.height);
    const std::vector<LampOnScreen> carLights = CarLightsInView(*view, lit.width, lit.height);
    const std::vector<LampOnScreen> tailLights = RivalTailLightsInView(*view, lit.width, lit.height);
    DrawLightFlares = false;
    LampFrame();
    const ShownPicture after = Shown();
    DrawLightFlares = true;
    DrawFEng = true;
    ASSERT_TRUE(GridCountdown());
    ASSERT_EQ(before.rgb.size(), lit.rgb.size());
    ASSERT_EQ(after.rgb.size(), lit.rgb.size());
    ASSERT_FALSE(lamps.empty()) << "no lamp in the player's view";

    // What the flares added to a pixel whose neighbourhood stood still, or 0.
    const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < int(lit.width) && y < int(lit.height); };
    const auto glow = [&](int x, int y) {
        if (!inside(x, y)) return 0;
        for (int ny = y - 1; ny <= y + 1; ++ny)
            for (int nx = x - 1; nx <= x + 1; ++nx)
                for (int c = 0; c < 3 && inside(nx, ny); ++c)
                    if (std::abs(before.At(nx, ny, c) - after.At(nx, ny, c)) > kStillTolerance) return 0;
        int gain = 0;
        for (int c = 0; c < 3; ++c)
            gain += std::max(0, lit.At(x, y, c) - std::max(before.At(x, y, c), after.At(x, y, c)));
        return gain;
    };
    // Every glow lies at a lamp...
    int glowing = 0;
    std::string stray;
    for (int y = 0; y < int(lit.height); ++y)
        for (int x = 0; x < int(lit.width); ++x) {
            if (glow(x, y) < kGlowGain) continue;
            ++glowing;
            bool atLamp = false;
            for (const LampOnScreen& l : lamps) atLamp |= std::hypot(float(x) - l.x, float(y) - l.y) < kLampReach;
            // A car's lights are near: their flares spread wider than a far lamp's.
            for (const LampOnScreen& l : carLights)
                atLamp |= std::hypot(float(x) - l.x, float(y) - l.y) <
                          kLampReach * std::max(1.0f, kReachDistance / l.distance);
            if (!atLamp && stray.empty()) stray = std::to_string(x) + ", " + std::to_string(y);
        }
    EXPECT_GT(glowing, 0) << "no lamp glows";
    EXPECT_EQ(stray, "") << "a glow away from every lamp, at pixel";
    // ...and every near lamp glows at its own place, round, not square: its
    // glow has faded out along the row before the diagonal that far out.
    int nearLamps = 0, shapedLamps = 0;
    for (const LampOnScreen& l : lamps) {
        if (l.distance > kUnfadedDistance) continue;
        ++nearLamps;
        const int x = int(l.x), y = int(l.y);
        SCOPED_TRACE("the lamp at pixel " + std::to_string(x) + ", " + std::to_string(y) + ", " +
                     std::to_string(l.distance) + " m away");
        EXPECT_GE(glow(x, y), kGlowGain);
        int reach = 0;
        while (reach < int(kLampReach) && glow(x + reach, y) >= kGlowGain / 4) ++reach;
        const int corner = reach * 4 / 5;
        // Lamps further along the line stand close on the screen: the shape
        // tells only where no other glow reaches the corner.
        bool alone = true;
        for (const LampOnScreen& other : lamps)
            if (&other != &l && std::hypot(other.x - l.x - corner, other.y - l.y - corner) < float(reach)) alone = false;
        if (!alone) continue;
        ++shapedLamps;
        EXPECT_LT(glow(x + corner, y + corner), kGlowGain / 4) << "a square glow, " << reach << " pixels wide";
    }
    EXPECT_GT(nearLamps, 0);
    EXPECT_GT(shapedLamps, 0);
    // The rivals ahead show their tail lights: a glow about each of them in
    // view, where the player's car does not hide it. That it is round, not
    // the flare's square, the disc's flare textures show.
    int glowingTails = 0;
    std::string tails;
    for (const LampOnScreen& l : tailLights) {
        const int around = kTailReach;
        int pixels = 0;
        for (int y = int(l.y) - around; y <= int(l.y) + around; ++y)
            for (int x = int(l.x) - around; x <= int(l.x) + around; ++x)
                pixels += std::hypot(float(x) - l.x, float(y) - l.y) < float(around) && glow(x, y) >= kGlowGain;
        glowingTails += pixels >= kTailGlowPixels;
        tails += " " + std::to_string(pixels);
    }
    EXPECT_GE(glowingTails, 2) << "glowing pixels about the rivals' tail lights in view:" << tails;
    // The track's load set the system up for one local racer.
    const EmitterSystem& s = gEmitterSystem;
    EXPECT_EQ(EmitterSystem::mMaxParticles, 4096u);
    EXPECT_EQ(s.mInUseClouds.mCount + s.mInUseLinkedClouds.mCount + s.mInUseGeometryClouds.mCount +
                  s.mAvailableClouds.mCount,
              AcidParticleCloud::kNumClouds);
    const ParticleBudgetWatch& b = sParticleBudget;
    EXPECT_EQ(b.fault, "") << "over " << b.frames << " frames, at most " << b.mostParticles << " particles, "
                           << b.mostEmitters << " emitters and " << b.mostEffects << " effects";
}

}  // namespace
