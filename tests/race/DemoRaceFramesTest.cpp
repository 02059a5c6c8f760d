// The demo race run whole inside this process, the way zyl runs it with
// --skip-fe --virtual-clock --input: the race activity's states, the start,
// the chase camera of the player's view, the post effects of the frame and
// the script machinery are looked at after every frame, and the end of
// gameplay after the race.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "camera/Camera.h"
#include "camera/CameraAI.h"
#include "camera/DrivingCameraMover.h"
#include "core/math/bCoordSys.h"
#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GActivity.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/gx/GX.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "lib/DemoDisc.h"
#include "lua/LuaRuntime.h"
#include "main/GameFlowManager.h"
#include "main/RaceResult.h"
#include "main/Startup.h"
#include "physics/PVehicle.h"
#include "render/RenderEngine.h"
#include "render/RenderTexture.h"
#include "render/View.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "support/GameStartUp.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/PostEffectPackets.h"

namespace fs = std::filesystem;

namespace {

// A limit far beyond the race's time limit, as the race test gives zyl.
constexpr long kMaxFrames = 20000;
// Frames the race activity may take to enter its last state once the race
// has handed over to its post-race flow.
constexpr int kFramesToSettle = 10;
// The chase camera's eye stays within a few lengths of the demo car.
constexpr float kCarLength = 4.5f;
constexpr float kMaxEyeDistance = 4.0f * kCarLength;

// What the frames showed.
struct Seen {
    std::vector<std::string> states;  // the race activity's states, in the order entered
    long frames = 0;
    long firstRacingFrame = -1;
    int raceStartedMessages = 0;
    bool launchedBeforeRacing = false;  // a car launched before the race started
    int carsLaunchedAtStart = -1;       // of the racers' cars, those launched on the first racing frame
    int racers = 0;
    // Where each racer's car stood and faced on the first countdown frame,
    // and how far it crept and turned from there before the race started.
    std::vector<UMath::Vector3> gridPositions, gridHeadings;
    float countdownCreep = 0.0f;    // m, along the ground
    float countdownTurn = 0.0f;     // 1 - cos of the heading's change
    // The AI racers as they race: the lowest skill any had, the most gas.
    float aiLeastSkill = 2.0f;
    float aiMostGas = 0.0f;
    std::string cameraFault;  // the first frame the player's view was not right, and why
    float farthestEye = 0.0f;
    std::string scriptFault;  // the first frame a delivery or the stack was left behind
    std::string postEffectFault;  // the first frame the post effects were not one packet per view
    std::string reports;      // the game's debug output
};
Seen sSeen;

void OnRaceStarted(const MNotifyRaceStarted&) { ++sSeen.raceStartedMessages; }
void Report(const char* text) { sSeen.reports += text; }

// The activity's state after a frame. The initial state hands over within
// the frame that enters it: its entry shows in its handlers, which have run
// (their functions are defined) when the activity has moved on.
void NoteRaceActivityState()
{
    const char* state = RaceActivityState();
    if (state == nullptr) return;
    std::vector<std::string>& states = sSeen.states;
    if (states.empty() && std::string(state) != "initial") {
        GActivity* activity = GRaceStatus::fObj->mRaceParms->GetActivity();
        const auto handlers = activity->mStateHandlers.find(activity->GetStateByName("initial"));
        bool ran = handlers != activity->mStateHandlers.end() && !handlers->second.empty();
        if (ran)
            for (const GHandler* handler : handlers->second) ran &= handler->mAttached;
        if (ran) states.push_back("initial");
    }
    if (states.empty() || states.back() != state) states.push_back(state);
}

// The racers' cars whose launch boost runs.
int LaunchedCars(int* racers)
{
    const GRaceStatus* race = GRaceStatus::fObj;
    int launched = 0;
    *racers = race != nullptr ? race->GetNumRacers() : 0;
    for (int i = 0; i < *racers; ++i) {
        const PVehicle* car = dynamic_cast<const PVehicle*>(UCOM::QueryInterface<IVehicle>(race->mRacerInfo[i].GetSimable()));
        if (car != nullptr && car->GetLaunchState().Time > 0.0f) ++launched;
    }
    return launched;
}

const IRigidBody* RacerBody(int i)
{
    return UCOM::QueryInterface<IRigidBody>(GRaceStatus::fObj->mRacerInfo[i].GetSimable());
}

// Through the countdown the cars are held on the grid: how far each has
// moved along the ground and turned since the countdown began.
void NoteCountdownHold()
{
    Seen& s = sSeen;
    const GRaceStatus* race = GRaceStatus::fObj;
    const int n = race != nullptr ? race->GetNumRacers() : 0;
    for (int i = 0; i < n; ++i) {
        const IRigidBody* body = RacerBody(i);
        if (body == nullptr) continue;
        UMath::Vector3 f;
        body->GetForwardVector(f);
        const UMath::Vector3& p = body->GetPosition();
        if (size_t(i) >= s.gridPositions.size()) {
            s.gridPositions.push_back(p);
            s.gridHeadings.push_back(f);
            continue;
        }
        const UMath::Vector3& p0 = s.gridPositions[size_t(i)];
        const UMath::Vector3& f0 = s.gridHeadings[size_t(i)];
        s.countdownCreep = std::fmax(s.countdownCreep, std::hypot(p.x - p0.x, p.z - p0.z));
        s.countdownTurn = std::fmax(s.countdownTurn, 1.0f - (f.x * f0.x + f.y * f0.y + f.z * f0.z));
    }
}

// The AI racers' skill and gas while they race.
void NoteAiRacers()
{
    Seen& s = sSeen;
    const GRaceStatus* race = GRaceStatus::fObj;
    for (int i = 0; race != nullptr && i < race->GetNumRacers(); ++i) {
        const GRacerInfo& r = race->mRacerInfo[i];
        if (r.GetIsHuman()) continue;
        const IVehicleAI* ai = UCOM::QueryInterface<IVehicleAI>(r.GetSimable());
        const IInput* input = UCOM::QueryInterface<IInput>(r.GetSimable());
        if (ai != nullptr) s.aiLeastSkill = std::fmin(s.aiLeastSkill, ai->GetSkill());
        if (input != nullptr) s.aiMostGas = std::fmax(s.aiMostGas, input->GetControlGas());
    }
}

// Why the player's view is not the chase camera following the car, or "".
std::string CameraFault()
{
    const CameraAI::Director* director = nullptr;
    for (CameraAI::Director* d : CameraAI::Director::_mTable)
        if (d->mViewID == EVIEW_PLAYER1) director = d;
    if (director == nullptr || director->GetAction() == nullptr) return "no camera action";
    const char* action = director->GetAction()->GetName().GetString();
    if (std::string(action) != "CDActionDrive") return std::string("action ") + action;
    if (dynamic_cast<DrivingCameraMover*>(director->GetAction()->GetMover()) == nullptr) return "not a driving mover";
    const View* view = View::Get(View::PLAYER1);
    if (view == nullptr || view->pCamera == nullptr) return "no camera";
    const bMatrix4& m = view->pCamera->CurrentKey.Matrix;
    for (const bVector4* row : {&m.v0, &m.v1, &m.v2, &m.v3})
        if (!std::isfinite(row->x) || !std::isfinite(row->y) || !std::isfinite(row->z) || !std::isfinite(row->w))
            return "a matrix element is not finite";
    const IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    const IRigidBody* body = player != nullptr ? UCOM::QueryInterface<IRigidBody>(player->GetSimable()) : nullptr;
    if (body == nullptr) return "no player car";
    const UMath::Vector3& at = body->GetPosition();
    bVector3 car;
    bConvertFromVesk(car, bVector3(at.x, at.y, at.z));
    const bVector3& eye = view->pCamera->CurrentKey.Position;
    const float distance = std::sqrt((eye.x - car.x) * (eye.x - car.x) + (eye.y - car.y) * (eye.y - car.y) +
                                     (eye.z - car.z) * (eye.z - car.z));
    sSeen.farthestEye = std::fmax(sSeen.farthestEye, distance);
    if (!(distance <= kMaxEyeDistance)) return "the eye is " + std::to_string(distance) + " m from the car";
    return "";
}

// zyl's frame, then the look at what it left.
void Frame()
{
    MainRunFrame();
    Seen& s = sSeen;
    const long frame = s.frames++;
    NoteRaceActivityState();
    const bool racing = !s.states.empty() && s.states.back() != "initial" && s.states.back() != "countdown";
    if (!racing) {
        s.launchedBeforeRacing |= LaunchedCars(&s.racers) > 0;
        if (!s.states.empty() && s.states.back() == "countdown") NoteCountdownHold();
    } else if (s.firstRacingFrame < 0) {
        s.firstRacingFrame = frame;
        s.carsLaunchedAtStart = LaunchedCars(&s.racers);
    }
    if (racing) NoteAiRacers();
    if (racing && s.cameraFault.empty()) {
        const std::string fault = CameraFault();
        if (!fault.empty()) s.cameraFault = "frame " + std::to_string(frame) + ": " + fault;
    }
    if (racing && s.postEffectFault.empty()) {
        const std::string fault = PostEffectPacketsFault();
        if (!fault.empty()) s.postEffectFault = "frame " + std::to_string(frame) + ": " + fault;
    }
    if (const LuaRuntimeBase* lua = LuaRuntimeBase::Find(); lua != nullptr && s.scriptFault.empty()) {
        if (lua->mMessagesBeingDelivered != 0)
            s.scriptFault = "frame " + std::to_string(frame) + ": " + std::to_string(lua->mMessagesBeingDelivered) +
                            " deliveries in progress";
        else if (lua->mState != nullptr && lua_gettop(lua->mState) != 0)
            s.scriptFault = "frame " + std::to_string(frame) + ": " + std::to_string(lua_gettop(lua->mState)) +
                            " values on the stack";
    }
}

bool RaceEnded() { return RaceResultPostRaceFlowEntered(); }

class DemoRaceFrames : public testing::Test {
protected:
    void SetUp() override
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        root = PrepareHeadlessDemoRace("demo_race_frames", Draws());
        ASSERT_FALSE(HasFailure());
        previousHook = OSHostSetReportHook(&Report);
        OSHostUseVirtualClock(true);
    }
    void TearDown() override
    {
        MainShutdown();
        SkipFE = 0;
        OSHostSetReportHook(previousHook);
        fs::remove_all(root);
    }

    // The whole race checks states, cameras and scripts, and no picture.
    virtual bool Draws() const { return false; }

    fs::path root;
    OSHostReportHook previousHook = nullptr;
};

TEST_F(DemoRaceFrames, TheRaceRunsItsStatesWithTheChaseCameraAndTheScriptsAtRest)
{
    SkipFE = 1;
    MainStartup(0, nullptr);
    RaceResultListen();
    // The listener goes before the bus, at the test's end.
    struct Listening {
        Dudaza::HHANDLER handler = Dudaza::Handler::Create(&OnRaceStarted, EventSys::Hash32("Gameplay"), 0);
        void Stop()
        {
            Dudaza::Handler::Destroy(handler);
            handler = nullptr;
        }
        ~Listening() { Stop(); }
    } listening;
    HostRunStats stats;
    HostRunFrames(Frame, RaceEnded, kMaxFrames, &stats);
    ASSERT_TRUE(RaceResultPostRaceFlowEntered()) << "after " << stats.frames << " frames";
    // The frame that handed over ends the run; the activity's last change of
    // state may still be on its way.
    for (int i = 0; i < kFramesToSettle && !sSeen.states.empty() && sSeen.states.back() != "done"; ++i) Frame();
    const Seen& s = sSeen;

    EXPECT_EQ(s.states, (std::vector<std::string>{"initial", "countdown", "racing", "done"}));
    EXPECT_EQ(s.raceStartedMessages, 1);
    ASSERT_EQ(s.racers, 4);
    EXPECT_FALSE(s.launchedBeforeRacing);
    EXPECT_EQ(s.carsLaunchedAtStart, s.racers) << "the end of the countdown launches every car";
    // Held on the grid through the countdown: rocking on its springs, a car
    // neither creeps nor turns (1e-6 is a tenth of a degree).
    EXPECT_EQ(s.gridPositions.size(), size_t(s.racers));
    EXPECT_LT(s.countdownCreep, 0.01f);
    EXPECT_LT(s.countdownTurn, 1e-6f);
    // The AI racers drive with the skill of their profiles: a driver of no
    // skill would never open the throttle past a fifth.
    EXPECT_GT(s.aiLeastSkill, 0.0f);
    EXPECT_LE(s.aiLeastSkill, 1.0f);
    EXPECT_GT(s.aiMostGas, 0.5f);
    EXPECT_EQ(s.cameraFault, "") << "from frame " << s.firstRacingFrame << ", the eye at most " << s.farthestEye
                                 << " m from the car";
    EXPECT_EQ(s.scriptFault, "");
    EXPECT_EQ(s.postEffectFault, "");

    // Every racer drove: the fastest it went, and the race distance along
    // the road from the start to the finish line of the demo sprint.
    const GRaceStatus& race = *GRaceStatus::fObj;
    EXPECT_NEAR(race.fRaceLength, 650.0f, 1.0f);
    for (int i = 0; i < race.GetNumRacers(); ++i) {
        const GRacerInfo& r = race.mRacerInfo[i];
        SCOPED_TRACE(r.GetName());
        EXPECT_TRUE(r.IsFinishReason(kFinishReason_CrossedFinish));
        EXPECT_GE(r.mTopSpeed, r.mFinishingSpeed);
        EXPECT_GT(r.mTopSpeed, r.CalcAverageSpeed());
        EXPECT_NEAR(r.mDistanceDriven, race.fRaceLength, 2.0f * kCarLength);
    }

    // Gameplay ends with the track, and collects the scripts' garbage: the
    // shutdown ends the race's flows and then unloads the track.
    EXPECT_EQ(s.reports.find("Garbage Collecting Lua\n"), std::string::npos);
    listening.Stop();
    MainShutdown();
    EXPECT_NE(sSeen.reports.find("Garbage Collecting Lua\n"), std::string::npos);
}

bool CountingDown() { return !sSeen.states.empty() && sSeen.states.back() == "countdown"; }

// Its own suite, so that it starts the game in a process of its own.
class DemoRaceCountdown : public DemoRaceFrames {
protected:
    bool Draws() const override { return true; }
};

// At the countdown the player's car stands where the view shows it, and its
// shadow map holds it.
TEST_F(DemoRaceCountdown, ThePlayersShadowMapHoldsItsCar)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(Frame, CountingDown, kMaxFrames, &stats)) << "after " << stats.frames << " frames";
    // Well into it: the cars stand on the grid.
    for (int i = 0; i < 120 && CountingDown(); ++i) Frame();
    // The map is written over here, then made again in the next frame: not
    // every texel is the clear, nor the pattern written.
    const Rendering::RenderTexture& map = Rendering::Engine::renderTexture(Rendering::eRT_ShadowMapP1);
    ASSERT_NE(map.mBuffer, nullptr);
    const size_t count = map.mSize / sizeof(u16);
    ASSERT_GT(count, 0u);
    GXDrawDone();
    std::fill_n(static_cast<u16*>(map.mBuffer), count, u16(0xABAB));
    Frame();
    GXDrawDone();
    ASSERT_TRUE(CountingDown());
    const u16* texels = static_cast<const u16*>(map.mBuffer);
    EXPECT_NE(texels[0], u16(0xABAB)) << "the player's shadow map was not made";
    EXPECT_NE(std::count(texels, texels + count, texels[0]), static_cast<long>(count))
        << "the player's shadow map is all clear";
}

}  // namespace
