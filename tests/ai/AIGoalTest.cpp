// Goals and their actions: which action runs, the goal classes' action
// lists, the speed cap, and the AI's tuning curves.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ai/AIGoals.h"
#include "ai/AITuningCurves.h"
#include "support/ThrowingAsserts.h"

namespace {

std::vector<std::string> gLog;

// An action whose attemptability and completion the test sets; it logs
// every call the goal makes on it.
class ProbeAction : public AIAction {
public:
    ProbeAction(AIActionParams* params, float score) : AIAction(params, score) {}
    bool CanBeAttempted(float) override { return attemptable; }
    bool IsFinished() override { return finished; }
    void OnBehaviorChange(const UCrc32&) override { Log("change"); }
    void BeginAction(float) override { Log("begin"); }
    void FinishAction(float) override { Log("finish"); }
    void Update(float) override { Log("update"); }
    void Log(const char* what) { gLog.push_back(std::string(what) + " " + mActionNameString); }

    bool attemptable = false;
    bool finished = false;
};

// Every action name the goal classes use, with its priority; those the
// racing line and the getting unstuck may be attempted from the start.
const std::map<std::string, float>& ActionScores()
{
    static const std::map<std::string, float> scores = {
        {"AIActionNone", 0.0f},           {"AIActionTooDamaged", 0.5f},        {"AIActionGetUnstuck", 0.7f},
        {"AIActionTraffic", 0.1f},        {"AIActionPursuitOffRoad", 0.01f},   {"AIActionRam", 0.1f},
        {"AIActionNosRam", 0.3f},         {"AIActionSideRam", 0.4f},           {"AIActionPitRam", 0.4f},
        {"AIActionAirborne", 0.01f},         {"AIActionStaticRoadBlock", 0.5f},
        {"AIActionRace", 0.0f},           {"AIActionBotherFirstRacer", 0.0f},  {"AIActionPursuitRacer", 0.0f},
        {"AIActionDrag", 0.0f},           {"AIActionBlockOvertake", 0.7f},     {"AIActionGatherPickUp", 0.5f},
        {"AIActionUsePickUp", 0.5f},      {"AIActionWarmUp", 0.5f},            {"AIActionDraft", 0.5f},
        {"AIActionPowerslide", 0.6f},     {"AIActionBlockFront", 0.4f},        {"AIActionBlockFront_NoFollow", 0.4f},
        {"AIActionBlockFront_Handbrake", 0.4f}, {"AIActionScriptedWaterTruck", 0.5f},
        // Test-only names for the choice rules.
        {"ProbeZero", 0.0f},              {"ProbeHalfA", 0.5f},                {"ProbeHalfB", 0.5f},
        {"ProbeHigh", 0.7f},
    };
    return scores;
}

// One maker per table row, so that each name gets its row's priority.
template <size_t I>
AIAction* MakeProbe(AIActionParams* params)
{
    auto it = ActionScores().begin();
    std::advance(it, I);
    return new ProbeAction(params, it->second);
}
template <size_t... I>
void RegisterAll(std::index_sequence<I...>)
{
    auto it = ActionScores().begin();
    // Prototypes live for the whole run.
    ((new AIAction::Prototype(UCrc32((it++)->first.c_str()), MakeProbe<I>)), ...);
}
constexpr size_t kNumNames = 29;

void RegisterProbes()
{
    static bool done = false;
    if (done) return;
    done = true;
    EXPECT_EQ(ActionScores().size(), kNumNames);
    RegisterAll(std::make_index_sequence<kNumNames>());
}

// A goal built from test names, with the probes reachable.
class ProbeGoal : public AIGoal {
public:
    explicit ProbeGoal(const std::vector<const char*>& names) : AIGoal(nullptr)
    {
        for (const char* n : names) AddAction(n);
    }
    ProbeAction& operator[](int i) const { return *static_cast<ProbeAction*>(GetAction(i)); }
};

class AIGoalChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProbes();
        gLog.clear();
    }
};

TEST_F(AIGoalChoice, UnfinishedActionGivesWayOnlyToEqualOrHigherPriority)
{
    ProbeGoal goal({"ProbeZero", "ProbeHalfA", "ProbeHalfB", "ProbeHigh"});
    EXPECT_EQ(goal.GetCurrentAction(), nullptr);
    goal.ChooseAction(0.1f);
    EXPECT_EQ(goal.GetCurrentAction(), nullptr) << "nothing attemptable: no choice";

    goal[1].attemptable = true;
    goal.ChooseAction(0.1f);
    ASSERT_EQ(goal.GetCurrentAction(), &goal[1]);
    EXPECT_EQ(gLog, (std::vector<std::string>{"begin ProbeHalfA"}));

    // A lower priority never replaces an unfinished action.
    gLog.clear();
    goal[0].attemptable = true;
    goal.ChooseAction(0.1f);
    EXPECT_EQ(goal.GetCurrentAction(), &goal[1]);
    EXPECT_TRUE(gLog.empty());

    // A later action of equal priority does: the old finishes, the new begins.
    goal[2].attemptable = true;
    goal.ChooseAction(0.1f);
    EXPECT_EQ(goal.GetCurrentAction(), &goal[2]);
    EXPECT_EQ(gLog, (std::vector<std::string>{"finish ProbeHalfA", "begin ProbeHalfB"}));

    // An earlier one of equal priority replaces it too.
    gLog.clear();
    goal[2].attemptable = false;
    goal.ChooseAction(0.1f);
    EXPECT_EQ(goal.GetCurrentAction(), &goal[1]);
    EXPECT_EQ(gLog, (std::vector<std::string>{"finish ProbeHalfB", "begin ProbeHalfA"}));

    // The highest attemptable wins.
    goal[3].attemptable = true;
    goal.ChooseAction(0.1f);
    EXPECT_EQ(goal.GetCurrentAction(), &goal[3]);
    EXPECT_EQ(goal.GetActionName(), UCrc32("ProbeHigh"));
}

TEST_F(AIGoalChoice, TwoEqualCandidatesTheLaterWins)
{
    ProbeGoal goal({"ProbeZero", "ProbeHalfA", "ProbeHalfB"});
    goal[1].attemptable = goal[2].attemptable = true;
    goal.ChooseAction(0.0f);
    EXPECT_EQ(goal.GetCurrentAction(), &goal[2]);
}

TEST_F(AIGoalChoice, FinishedActionTakesTheFirstAttemptableThenLaterHigherOnes)
{
    struct Case {
        const char* what;
        bool zero, halfB;  // attemptable
        int want;          // index of the chosen action
    } cases[] = {
        {"the later 0.5 beats the first attemptable 0.0", true, true, 2},
        {"only the 0.0 one: it is taken though lower", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeGoal goal({"ProbeZero", "ProbeHigh", "ProbeHalfB"});
        goal[1].attemptable = true;
        goal.ChooseAction(0.0f);
        ASSERT_EQ(goal.GetCurrentAction(), &goal[1]);
        goal[1].attemptable = false;
        goal[1].finished = true;
        goal[0].attemptable = c.zero;
        goal[2].attemptable = c.halfB;
        goal.ChooseAction(0.0f);
        EXPECT_EQ(goal.GetCurrentAction(), &goal[c.want]);
    }
}

TEST_F(AIGoalChoice, FinishedActionIsRestartedOrKeptRunning)
{
    ProbeGoal goal({"ProbeZero", "ProbeHalfA"});
    goal[1].attemptable = true;
    goal.ChooseAction(0.0f);
    goal[1].finished = true;
    gLog.clear();
    // Still attemptable and nothing else is: restarted.
    goal.ChooseAction(0.0f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"finish ProbeHalfA", "begin ProbeHalfA"}));

    // Not attemptable and nothing else is: it stays running and keeps its updates.
    gLog.clear();
    goal[1].attemptable = false;
    goal.Update(0.0f);
    EXPECT_EQ(goal.GetCurrentAction(), &goal[1]);
    EXPECT_EQ(gLog, (std::vector<std::string>{"update ProbeHalfA"}));

    // Behaviour changes reach every action, running or not.
    gLog.clear();
    goal.OnBehaviorChange(UCrc32("ENGINE"));
    EXPECT_EQ(gLog, (std::vector<std::string>{"change ProbeZero", "change ProbeHalfA"}));

    goal.ClearAllActions();
    EXPECT_EQ(goal.GetNumActions(), 0);
    EXPECT_EQ(goal.GetCurrentAction(), nullptr);
    EXPECT_EQ(goal.GetActionName(), UCrc32());
}

TEST_F(AIGoalChoice, UnregisteredActionIsNullAndTheGoalGoesWithoutIt)
{
    AIActionParams params{nullptr};
    EXPECT_EQ(AIAction::CreateInstance(UCrc32("AIActionNoSuchThing"), &params), nullptr);
    ProbeGoal goal({});
    EXPECT_EQ(FailureOf([&] { EXPECT_EQ(goal.AddAction("AIActionNoSuchThing"), nullptr); }), "");
    EXPECT_EQ(goal.GetNumActions(), 0);
}

// The racer's goal holds the racing line and each feature its switch allows.
TEST_F(AIGoalChoice, RacerGoalFollowsItsFeatureSwitches)
{
    bool* switches[] = {&AIGoalRacer::bWantGetUnstuck,  &AIGoalRacer::bWantUsePickup,  &AIGoalRacer::bWantGatherPickup,
                        &AIGoalRacer::bWantWarmUp,      &AIGoalRacer::bWantDraft,      &AIGoalRacer::bWantNosRam,
                        &AIGoalRacer::bWantPowerslide,  &AIGoalRacer::bWantSideRam,    &AIGoalRacer::bWantOvertakeBlock};
    const std::vector<std::string> all = {"AIActionRace",    "AIActionGetUnstuck", "AIActionUsePickUp",
                                          "AIActionGatherPickUp", "AIActionWarmUp", "AIActionDraft",
                                          "AIActionNosRam",  "AIActionPowerslide", "AIActionSideRam",
                                          "AIActionBlockOvertake"};
    const auto names = [](const AIGoal& g) {
        std::vector<std::string> out;
        for (int i = 0; i < g.GetNumActions(); ++i) out.push_back(g.GetAction(i)->mActionNameString);
        return out;
    };
    bool defaults[std::size(switches)];
    for (size_t i = 0; i < std::size(switches); ++i) defaults[i] = *switches[i];
    {
        AIGoalRacer goal(nullptr);
        EXPECT_EQ(names(goal), all) << "by default every feature";
    }
    for (bool* s : switches) *s = false;
    {
        AIGoalRacer goal(nullptr);
        EXPECT_EQ(names(goal), std::vector<std::string>{"AIActionRace"});
    }
    for (size_t i = 0; i < std::size(switches); ++i) *switches[i] = defaults[i];
}

// Every goal the AI registers is made by name with its actions in order;
// all but the empty goal choose a running action at once.
TEST_F(AIGoalChoice, RegisteredGoalsAreMadeByNameWithTheirActions)
{
    struct Case {
        const char* goal;
        std::vector<std::string> actions;
    } cases[] = {
        {"AIGoalNone", {"AIActionNone"}},
        {"AIGoalTraffic", {"AIActionTraffic", "AIActionGetUnstuck"}},
        {"AIGoalWaterTruck", {"AIActionNone", "AIActionScriptedWaterTruck"}},
        {"AIGoalPursuitAndBlockHandbrake",
         {"AIActionPursuitRacer", "AIActionGetUnstuck", "AIActionAirborne", "AIActionBlockFront_Handbrake"}},
        {"AIGoalPullOver",
         {"AIActionRam", "AIActionPursuitOffRoad", "AIActionRace", "AIActionTooDamaged", "AIActionGetUnstuck",
          "AIActionAirborne"}},
        {"AIGoalDragRacing", {"AIActionDrag", "AIActionWarmUp"}},
        // A helicopter's goals drive with the actions of a car's.
        {"AIGoalHeliRoadBlock", {"AIActionStaticRoadBlock"}},
        {"AIGoalHeliPursuit", {"AIActionPursuitRacer", "AIActionBustRacer", "AIActionGetUnstuck", "AIActionAirborne"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        AIGoal* goal = AIGoal::CreateInstance(UCrc32(c.goal), nullptr);
        ASSERT_NE(goal, nullptr);
        std::vector<std::string> got;
        for (int i = 0; i < goal->GetNumActions(); ++i) got.push_back(goal->GetAction(i)->mActionNameString);
        EXPECT_EQ(got, c.actions);
        delete goal;
    }
    for (const char* unknown : {"AIGoalHeadOnRam"})
        EXPECT_EQ(AIGoal::CreateInstance(UCrc32(unknown), nullptr), nullptr) << unknown;
}

TEST(PerformanceLimiter, EasesDownCubicallyAndRisesAtOnce)
{
    const float dt = 1.0f / 60.0f;
    const float top = 40.0f, accel = 6.0f;
    performance_limiter limit;
    limit.init(25.0f);
    limit.update(20.0f, top, accel, dt);
    // Excess 5 m/s: t = 3.6, factor 12.96 / 60 = 0.216, cap 23.92, then one step of acceleration.
    EXPECT_NEAR(limit.speed_limit, 23.92f + accel * dt, 1e-4f);

    struct Case {
        float from, target, top, want;
    } cases[] = {
        {10.0f, 20.0f, 40.0f, 20.0f + accel * dt},  // below the target: up to it at once
        {39.99f, 45.0f, 40.0f, 40.0f},              // never above top
        {-3.0f, -5.0f, 40.0f, accel * dt + 5.0f},   // reverse: a positive magnitude
    };
    for (const Case& c : cases) {
        limit.init(c.from);
        limit.update(c.target, c.top, accel, dt);
        EXPECT_NEAR(limit.speed_limit, c.want, 1e-4f) << c.from << " -> " << c.target;
    }
}

TEST(AITuningCurves, CurvesAndSpeeds)
{
    struct Case {
        const Table* table;
        float x, want;
    } cases[] = {
        {&AiCatchupAccel, 0.5f, 1.495f},        {&AiCatchupAccel, 1.5f, 2.0f},
        {&PidProportionalTable, 160.0f, 0.04f}, {&PidProportionalTable, 500.0f, 0.04f},
        {&PidProportionalTable, 0.0f, 0.328f},  {&AiSpeedScaleTable, 0.5f, 0.8f},
        {&HumanNavLookAheadTable, 50.0f, 55.0f}, {&PidIntegralTable, -5.0f, 0.21f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.table->GetValue(c.x), c.want, 1e-5f) << c.x;
    EXPECT_NEAR(HeadingErrorModelGraph.GetValue(4.5f), -1.525f, 1e-5f);
    // Two conversions from miles per hour: 0.4470273 and 0.44703.
    EXPECT_FLOAT_EQ(Tweak_CopMinimumSpeedTier1, 50.0f * 0.4470273f);
    EXPECT_FLOAT_EQ(COP_MIN_SPEED, 80.0f * 0.44703f);
}

}  // namespace
