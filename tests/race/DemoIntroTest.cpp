// The demo disc's intro played in the demo race, the way zyl runs it with
// --skip-fe --virtual-clock: the race's first state asks for it and the
// chooser finds it by its race-start attributes, the scene player loads its files from
// the animation directory, its camera take plays, the player's car follows
// the scene's path onto its grid place, the countdown follows, and the
// player drives off after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "anim/AnimCarStates.h"
#include "anim/AnimCtrl.h"
#include "anim/AnimPlayer.h"
#include "anim/AnimScene.h"
#include "camera/KIVManager.h"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "main/Startup.h"
#include "gameplay/GActivity.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "lib/DemoSceneWriter.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/INISCarControl.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

constexpr long kIntroMaxFrames = 6000;
constexpr const char* kIntro = "INTRODEMO";
// Frames of racing watched after the intro.
constexpr int kRacingFramesToWatch = 240;
// The path is stored in 16-bit steps over its range.
constexpr float kPathTolerance = 0.01f;

struct IntroWatch {
    long frames = 0;
    bool requested = false;
    std::string stateAtRequest;  // the race's state when the scene began
    std::string stateAtEnd;      // and when it ended
    int placedFrames = 0;  // frames the scene placed the player's car, each checked
    bool cameraPlayed = false;
    std::string fault;  // the first frame the car was not where the scene put it
    // The scene's time at each placed frame, and the first frame it did not
    // advance by the frame's share of 30 a second at the controller's rate.
    long lastPlacedFrame = -1;
    float lastEvalTime = 0.0f;
    std::string clockFault;
    std::vector<UMath::Vector3> placed;
    UMath::Vector3 lastHeading{};  // the car's forward axis when last placed
    bool ended = false;
    bool animatingAfter = true;
    bool aiAfter = true;
    UMath::Vector3 atEnd{};
    int racingFrames = 0;
    float drivenAfter = 0.0f;
};
IntroWatch sIntro;

const char* IntroRaceState()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    const GActivity* activity = race != nullptr && race->mRaceParms != nullptr ? race->mRaceParms->GetActivity() : nullptr;
    const GState* state = activity != nullptr ? activity->GetCurrentState() : nullptr;
    return state != nullptr ? state->Name().GetString() : "";
}

IVehicle* IntroPlayerCar()
{
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    return player != nullptr ? UCOM::QueryInterface<IVehicle>(player->GetSimable()) : nullptr;
}

UMath::Vector3 IntroCarPosition(IVehicle* car) { return car->GetSimable()->GetRigidBody()->GetPosition(); }

// The intro's path for the player's car, sampled at each of its frames.
std::vector<float> sIntroPath;

// Where the source puts the car at a frame of its animation, in simulation
// axes: intros play where they were authored, in the world's own axes.
UMath::Vector3 IntroPathAt(float frame)
{
    const int last = static_cast<int>(sIntroPath.size() / 3) - 1;
    const int f = std::clamp(static_cast<int>(frame), 0, last);
    const int g = std::min(f + 1, last);
    const float u = std::clamp(frame - static_cast<float>(f), 0.0f, 1.0f);
    float p[3];
    for (int i = 0; i < 3; ++i) p[i] = sIntroPath[3 * f + i] + u * (sIntroPath[3 * g + i] - sIntroPath[3 * f + i]);
    bVector3 sim;
    bConvertToVesk(sim, bVector3(p[0], p[1], p[2]));
    return {sim.x, sim.y, sim.z};
}

void IntroWatchScene(IntroWatch& w, IVehicle* car)
{
    INIS* nis = INIS::mInstance;
    CAnimScene* scene = nis != nullptr ? dynamic_cast<CAnimScene*>(nis->GetAnimScene()) : nullptr;
    const CAnimCtrl* controller = gCarAnimationStates[0].AnimCtrl;
    if (scene == nullptr || !scene->IsPlaying() || controller == nullptr || gCarAnimationStates[0].mIVehicle != car)
        return;
    ++w.placedFrames;
    w.cameraPlayed |= TheKIVManager.GetCameraTake() != nullptr;
    // Scene time runs at 30 frames a second, at the car controllers' rate of
    // a half: a 1/60 s frame advances a quarter of a frame.
    // The track holds its last frame once it reaches it.
    const bool running = controller->m_evalTime < controller->m_animLength;
    if (w.lastPlacedFrame == w.frames - 1 && running && std::fabs(controller->m_evalTime - w.lastEvalTime - 0.25f) > 1e-4f &&
        w.clockFault.empty())
        w.clockFault = "frame " + std::to_string(w.frames) + ": the scene went from frame " +
                       std::to_string(w.lastEvalTime) + " to " + std::to_string(controller->m_evalTime);
    w.lastPlacedFrame = w.frames;
    w.lastEvalTime = controller->m_evalTime;
    const UMath::Vector3 expected = IntroPathAt(controller->m_evalTime);
    const UMath::Vector3 at = IntroCarPosition(car);
    w.placed.push_back(at);
    UMath::Matrix4 m;
    car->GetSimable()->GetTransform(m);
    w.lastHeading = {m.v2.x, m.v2.y, m.v2.z};
    // A car under the scene's spline control stands on the ground; any other
    // takes the placement whole.
    const bool onGround = UCOM::QueryInterface<INISCarControl>(car) != nullptr;
    const bool off = std::fabs(at.x - expected.x) > kPathTolerance || std::fabs(at.z - expected.z) > kPathTolerance ||
                     (!onGround && std::fabs(at.y - expected.y) > kPathTolerance);
    if (off && w.fault.empty())
        w.fault = "frame " + std::to_string(w.frames) + ": car at (" + std::to_string(at.x) + ", " +
                  std::to_string(at.y) + ", " + std::to_string(at.z) + "), scene puts it at (" +
                  std::to_string(expected.x) + ", " + std::to_string(expected.y) + ", " + std::to_string(expected.z) + ")";
}

void IntroFrame()
{
    MainRunFrame();
    IntroWatch& w = sIntro;
    ++w.frames;
    IVehicle* car = IntroPlayerCar();
    if (car == nullptr) return;
    const std::string state = IntroRaceState();
    // The race's first state asks for the intro the chooser finds for it.
    if (!w.requested && INIS::mInstance != nullptr) {
        w.requested = true;
        w.stateAtRequest = state;
    }
    if (!w.requested) return;
    IntroWatchScene(w, car);
    if (!w.ended && w.placedFrames > 0 && INIS::mInstance == nullptr) {
        w.ended = true;
        w.atEnd = IntroCarPosition(car);
        w.stateAtEnd = state;
        w.animatingAfter = car->IsAnimating();
        IHumanAI* human = UCOM::QueryInterface<IHumanAI>(car);
        w.aiAfter = human != nullptr && human->GetAiControl();
    }
    if (w.ended && state == "racing") {
        ++w.racingFrames;
        const UMath::Vector3 at = IntroCarPosition(car);
        w.drivenAfter = std::hypot(at.x - w.atEnd.x, at.z - w.atEnd.z);
    }
}

bool IntroWatched() { return sIntro.racingFrames >= kRacingFramesToWatch; }

class DemoIntro : public HeadlessDemoRaceTest {
protected:
    DemoIntro() : HeadlessDemoRaceTest("demo_intro") {}
};

TEST_F(DemoIntro, ThePlayersCarFollowsTheIntroOntoTheGridAndDrivesOffAfterIt)
{
    std::vector<DemoSceneWriter::Scene> scenes;
    ASSERT_TRUE(DemoSceneWriter::ReadAll(ZYL_DEMO_DATA_DIR, scenes));
    ASSERT_EQ(scenes.size(), 1u);
    const DemoSceneWriter::Scene& intro = scenes[0];
    ASSERT_EQ(intro.name, kIntro);
    std::vector<float> turns;
    DemoSceneWriter::SampleCar(intro.cars[0], intro.frames, sIntroPath, turns);

    SkipFE = 1;
    MainStartup(0, nullptr);
    HostRunStats stats;
    HostRunFrames(IntroFrame, IntroWatched, kIntroMaxFrames, &stats);
    const IntroWatch& w = sIntro;
    ASSERT_TRUE(w.requested) << "no intro played";
    EXPECT_EQ(w.stateAtRequest, "initial");

    // Two seconds of scene at 60 frames a second, give or take the few
    // frames the cinematic spends starting and ending it.
    EXPECT_NEAR(w.placedFrames, 120, 4);
    EXPECT_EQ(w.fault, "");
    EXPECT_EQ(w.clockFault, "");
    EXPECT_TRUE(w.cameraPlayed) << "the intro's camera take never played";

    // The car rolled from the path's first key onto its last, the grid place.
    ASSERT_FALSE(w.placed.empty());
    const UMath::Vector3 start = IntroPathAt(0.0f);
    const UMath::Vector3 grid = IntroPathAt(static_cast<float>(sIntroPath.size() / 3 - 1));
    const float firstStep = 2.0f * kPathTolerance + std::hypot(sIntroPath[3] - sIntroPath[0], sIntroPath[4] - sIntroPath[1]);
    EXPECT_NEAR(w.placed.front().x, start.x, firstStep);
    EXPECT_NEAR(w.placed.front().z, start.z, firstStep);
    EXPECT_NEAR(w.placed.back().x, grid.x, kPathTolerance);
    EXPECT_NEAR(w.placed.back().z, grid.z, kPathTolerance);
    // Turned by its last heading key, -90 degrees: along the straight, +x.
    EXPECT_NEAR(w.lastHeading.x, 1.0f, kPathTolerance);
    EXPECT_NEAR(w.lastHeading.z, 0.0f, kPathTolerance);

    // The scene gave the car back: the player drives it off the grid.
    ASSERT_TRUE(w.ended) << "the intro never ended";
    EXPECT_EQ(w.stateAtEnd, "countdown") << "the countdown follows the intro";
    EXPECT_FALSE(w.animatingAfter);
    EXPECT_FALSE(w.aiAfter);
    EXPECT_GE(w.racingFrames, kRacingFramesToWatch) << "after " << stats.frames << " frames";
    EXPECT_GT(w.drivenAfter, 10.0f);
    EXPECT_FALSE(TheAnimPlayer.IsLoaded(bStringHash(kIntro))) << "the intro's files were released";
}

}  // namespace
