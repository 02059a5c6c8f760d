// The developer commands of the debug keyboard.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ScopedFEProfiles.h"
#include "support/ScopedFEng.h"
#include "ArcadeCar.h"
#include "ai/AIVehicle.h"
#include "core/hash/bStringHash.h"
#include "frontend/localization/Localization.h"
#include "frontend/FEManagerServices.h"
#include "menus/loading/GameTips.h"
#include "frontend/fyt/FytIntegration.h"
#include "fyt/FytHostCalls.h"
#include "support/DemoUIMovies.h"
#include "support/FytTargetDouble.h"
#include "menus/movie/FEAnyMovieScreen.h"
#include "frontend/FrontendFlow.h"
#include "frontend/FrontendServices.h"
#include "frontend/FEPackageManager.h"
#include "menus/loading/LoadingTips.h"
#include "gameplay/GDebugCommands.h"
#include "gameplay/GManager.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GRacerInfo.h"
#include "main/GameFlow.h"
#include "main/Startup.h"
#include "platform/input/KeyboardManager.h"
#include "render/EmitterSystem.h"
#include "support/CopsOnDuty.h"
#include "support/ThrowingAsserts.h"

namespace {

using KM = KeyboardManager;

// Setting the counts to zero is enough, since lookups go by the map's size; old entries are simply
// overwritten by the next registration. Both the normal and the special map of each mode are
// emptied.
void ClearBindings()
{
    for (KM::sMap& m : KM::mMaps) m.NormalMap.mCount = m.SpecialMap.mCount = 0;
}

// Searches only the mode's normal map and gives null for an unbound key. The result points into
// the map itself, so use it before the bindings are cleared.
const sKeyboardMapping* Binding(KM::eKeyboardMode mode, KM::eKey key)
{
    const auto& map = KM::mMaps[mode].NormalMap;
    for (int i = 0; i < map.Size(); ++i)
        if (map.At(i).key == key) return &map.At(i).value;
    return nullptr;
}

// A racer whose AI driver counts its removals.
struct RemovableCar : RaceTest::ArcadeCar {
    using ArcadeCar::ArcadeCar;
    // The car acts as its own AI driver, so a removal sent to the AI arrives at the counter below.
    // The cast is needed because the method is const but has to return an interface that can be
    // changed.
    IVehicleAI* GetAIVehiclePtr() const override { return const_cast<RemovableCar*>(this); }
    // Only counts and destroys nothing, so a test can still read the car afterwards.
    void UnSpawn() override { ++mUnspawns; }
    int mUnspawns = 0;
};

// A racer with an engine that counts its unlimited-nitrous switches.
struct NitrousCar : RemovableCar, Stubs::StubEngine {
    // Always an AI racer. Passing this to the engine stub ties it to the car, so a search for the
    // car's engine finds it; a plain RemovableCar has none to find.
    NitrousCar() : RemovableCar(false), StubEngine(this) {}
    void ToggleUnlimitedNOS() override { ++mToggles; }
    int mToggles = 0;
};

// Adds cars to the race of the base fixture. The order of adding sets the racer index, so the
// first car added is racer 0, the one commands fall back to when nothing is selected.
class DebugCommandsTest : public RaceTest::RaceStatusTest {
protected:
    void TearDown() override
    {
        GManager& manager = GManager::Get();
        manager.mPickUpMan.ReleaseAllPickUps();
        manager.mPickUpMan.ReleaseAllSpawners();
        gEmitterSystem.KillEverything();
        // The manager is a singleton, so a view port, target or heat target chosen by one test
        // would still hold in the next. -1 means no view port, and eTARGET_VEHICLE_NUM means no
        // racer chosen.
        manager.mViewPortID = -1;
        for (eTARGET_VEHICLE& target : manager.mTargetVehicle) target = eTARGET_VEHICLE_NUM;
        manager.mHeatTarget = eTARGET_VEHICLE_RACER0;
        // The race was given plain pointers to these cars, so they are released here, just before
        // the base fixture is torn down.
        mRacers.clear();
        RaceStatusTest::TearDown();
    }
    RemovableCar& AddRacer(const UMath::Vector3& at, bool human = false)
    {
        return Add(std::make_unique<RemovableCar>(human), at);
    }
    // Takes ownership of the car and returns a reference that stays valid while more racers are
    // added: the vector may move its pointers, but the cars stay where they are.
    RemovableCar& Add(std::unique_ptr<RemovableCar> made, const UMath::Vector3& at)
    {
        mRacers.push_back(std::move(made));
        RemovableCar& car = *mRacers.back();
        car.mPosition = at;
        Race().AddSimablePlayer(&car);
        car.mHeat = 0.5f;  // joining the race cleared it
        return car;
    }
    // Owns the cars in the order they joined, so an index here is also the racer's index in the
    // race.
    std::vector<std::unique_ptr<RemovableCar>> mRacers;
};

TEST(DebugCommandsBinding, TheCommandsAreBoundOnlyWithTheDebugKeyboard)
{
    // Starts from empty maps, so the zero sizes checked below can only mean that this registration
    // added nothing.
    ClearBindings();
    const bool was = KM::IsDebugKeyboardEnabled();
    KM::SetDebugKeyboardEnabled(false);
    GManager::RegisterDebugCommands();
    // Covers the four modes the commands are spread over; with the debug keyboard off, none of
    // them may gain a binding.
    for (KM::eKeyboardMode mode : {KM::eKeyboardMode_System, KM::eKeyboardMode_Gameplay, KM::eKeyboardMode_Cops,
                                   KM::eKeyboardMode_Gameplay2})
        EXPECT_EQ(KM::mMaps[mode].NormalMap.Size(), 0) << mode;

    KM::SetDebugKeyboardEnabled(true);
    GManager::RegisterDebugCommands();
    // A sample from each mode. A binding carries either a function without arguments or one that
    // takes param, and the other pointer must be null. KeypadMinus appears twice because each mode
    // has its own map: it selects a cop in one and lowers the heat in the other.
    const struct {
        KM::eKeyboardMode mode;
        KM::eKey key;
        const char* text;
        bool (*func)();
        bool (*func1)(int);
        int param;
    } bindings[] = {
        {KM::eKeyboardMode_Gameplay, KM::eKey_KeypadMinus, "Selected Cop 2", nullptr, GManager::SelectCameraTarget, 10},
        {KM::eKeyboardMode_Gameplay, KM::eKey_7, "Selected Racer 7", nullptr, GManager::SelectCameraTarget, 7},
        {KM::eKeyboardMode_Gameplay, KM::eKey_G, "Give Heat PickUp", nullptr, GManager::GivePickUp, 11},
        {KM::eKeyboardMode_Gameplay, KM::eKey_I, "Remove All AI Players", GManager::RemoveAIPlayers, nullptr, 0},
        {KM::eKeyboardMode_Gameplay2, KM::eKey_C, "Give 100,000$", GManager::GiveCash, nullptr, 0},
        {KM::eKeyboardMode_Gameplay2, KM::eKey_U, "Unlock All", GManager::UnlockAll, nullptr, 0},
        {KM::eKeyboardMode_Gameplay2, KM::eKey_6, "FMV City Intro Dubai", nullptr, GManager::PlayFMV, 6},
        {KM::eKeyboardMode_Gameplay2, KM::eKey_R, "Give Rewards", GManager::GiveRewards, nullptr, 0},
        {KM::eKeyboardMode_System, KM::eKey_Y, "Cycle through Loading Screens", GManager::CycleLoadingScreens, nullptr, 0},
        {KM::eKeyboardMode_Cops, KM::eKey_KeypadMinus, "Removing 0.1 Heat", nullptr, GManager::SelectGiveHeat, 0},
        {KM::eKeyboardMode_Cops, KM::eKey_X, "Formation Block Handbrake", nullptr, GManager::SelectForceFormation, 10},
        {KM::eKeyboardMode_Cops, KM::eKey_D, "Draw Targets Arrows", GManager::DrawTargetArrows, nullptr, 0},
    };
    for (const auto& b : bindings) {
        SCOPED_TRACE(b.text);
        const sKeyboardMapping* mapping = Binding(b.mode, b.key);
        // Stops the test at a missing binding, since the checks after it read through the pointer.
        ASSERT_NE(mapping, nullptr);
        EXPECT_STREQ(mapping->desc, b.text);
        EXPECT_EQ(mapping->func, b.func);
        EXPECT_EQ(mapping->func1, b.func1);
        EXPECT_EQ(mapping->param1, b.param);
    }
    ClearBindings();
    // The switch is global, so other tests get back the setting they had.
    KM::SetDebugKeyboardEnabled(was);
}

TEST_F(DebugCommandsTest, ARacerIsSelectedOnlyForASelectedViewPort)
{
    GManager& manager = GManager::Get();
    // No view port has been chosen, so there is nowhere to store the racer and every target stays
    // unset.
    EXPECT_FALSE(GManager::SelectCameraTarget(3));
    for (eTARGET_VEHICLE target : manager.mTargetVehicle) EXPECT_EQ(target, eTARGET_VEHICLE_NUM);
    EXPECT_TRUE(GManager::SelectViewPort(2));
    EXPECT_TRUE(GManager::SelectCameraTarget(3));
    EXPECT_EQ(manager.mTargetVehicle[2], 3);
    // A successful choice uses up the view port, which is why the next call fails and leaves racer
    // 3 in place.
    EXPECT_EQ(manager.mViewPortID, -1);
    EXPECT_FALSE(GManager::SelectCameraTarget(4)) << "the view port is chosen again for each racer";
    EXPECT_EQ(manager.mTargetVehicle[2], 3);
}

TEST_F(DebugCommandsTest, APickUpLandsAtTheTargetedRacerAndAtRacerZeroForACop)
{
    // Each racer stands at its own x, so the x of the spawner tells who got the pick-up.
    AddRacer({10, 0, 0}, true);
    AddRacer({20, 0, 0});
    AddRacer({30, 0, 0});
    const struct {
        const char* what;
        std::function<void()> select;
        float x;
    } cases[] = {
        {"nothing selected", [] {}, 10.0f},
        {"racer 2 on view port 0", [] { GManager::SelectViewPort(0), GManager::SelectCameraTarget(2); }, 30.0f},
        {"racer 1 on view port 3, view port 3 selected",
         [] { GManager::SelectViewPort(3), GManager::SelectCameraTarget(1), GManager::SelectViewPort(3); }, 20.0f},
        {"Selected Cop 2", [] { GManager::SelectViewPort(0), GManager::SelectCameraTarget(10); }, 10.0f},
    };
    GPickUpManager& pickUps = GManager::Get().mPickUpMan;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        EXPECT_TRUE(GManager::GivePickUp(ePickUpType_Repair));
        ASSERT_NE(pickUps.mSpawnerToDelete, nullptr);
        EXPECT_FLOAT_EQ(pickUps.mSpawnerToDelete->mSpawnerPosition.x, c.x);
        EXPECT_EQ(pickUps.mSpawnerToDelete->mType, ePickUpType_Repair);
        // Clears away this case's pick-up and spawner, so they don't pile up over the four cases.
        pickUps.ReleaseAllPickUps();
        pickUps.ReleaseAllSpawners();
    }
}

TEST_F(DebugCommandsTest, UnlimitedNitrousGoesToTheTargetedRacersEngine)
{
    AddRacer({0, 0, 0}, true);
    // Add returns the base type; the cast down is valid because the car passed in is a NitrousCar.
    NitrousCar& second = static_cast<NitrousCar&>(Add(std::make_unique<NitrousCar>(), {0, 0, 0}));
    // Nothing is selected yet, so the command goes to racer 0, a plain car, and reports failure.
    EXPECT_FALSE(GManager::ToggleUnlimitedNOS()) << "racer 0 has no engine";
    GManager::SelectViewPort(0);
    // The second car added is racer 1, chosen for view port 0, which is used when none is
    // selected.
    GManager::SelectCameraTarget(1);
    EXPECT_TRUE(GManager::ToggleUnlimitedNOS());
    EXPECT_EQ(second.mToggles, 1);
}

TEST_F(DebugCommandsTest, RemovingAIPlayersUnspawnsEveryRacerAfterTheHumans)
{
    RemovableCar& human = AddRacer({0, 0, 0}, true);
    RemovableCar& first = AddRacer({0, 0, 0});
    RemovableCar& second = AddRacer({0, 0, 0});
    EXPECT_TRUE(GManager::RemoveAIPlayers());
    // The AI racers were added after the human and each is removed once; the human must not be
    // touched.
    EXPECT_EQ(human.mUnspawns, 0);
    EXPECT_EQ(first.mUnspawns, 1);
    EXPECT_EQ(second.mUnspawns, 1);
}

TEST_F(DebugCommandsTest, ForceWinInASpeedTrapRaceGivesTheFirstRacerTheFastestTraps)
{
    mParms.mRaceTypeName = "speedtrap";
    // The race type was changed after the fixture set up the race, so the race has to be bound to
    // the parameters again before the command can see a speed trap race.
    Rebind();
    AddRacer({0, 0, 0}, true);
    AddRacer({0, 0, 0});
    Race().nSpeedTraps = 2;
    // A marker just past the race's two traps. Had the command filled the whole array, this 40
    // would have become 250.
    Racer(0).mSpeedTrapSpeed[2] = 40.0f;
    EXPECT_TRUE(GManager::ForceWin());
    EXPECT_FLOAT_EQ(Racer(0).mSpeedTrapSpeed[0], 250.0f);
    EXPECT_FLOAT_EQ(Racer(0).mSpeedTrapSpeed[1], 250.0f);
    EXPECT_FLOAT_EQ(Racer(0).mSpeedTrapSpeed[2], 40.0f) << "only the race's traps";
    EXPECT_TRUE(Racer(0).IsFinishReason(kFinishReason_Completed)) << "the human finishes first";
    EXPECT_EQ(Racer(0).GetRanking(), 1);
}

TEST_F(DebugCommandsTest, HeatGoesToTheSelectedRacerOnly)
{
    AddRacer({0, 0, 0}, true);
    RemovableCar& target = AddRacer({0, 0, 0});
    // Both values are refused and leave the earlier choice alone, so the heat target is still
    // racer 0.
    for (int bad : {8, -1}) EXPECT_FALSE(GManager::SelectGiveHeatTarget(bad)) << bad;
    EXPECT_EQ(GManager::Get().mHeatTarget, eTARGET_VEHICLE_RACER0);
    ASSERT_TRUE(GManager::SelectGiveHeatTarget(1));
    // 1 adds a tenth and 0 takes one away. Racers start at 0.5 here, so one step up gives 0.6 and
    // two steps down give 0.4.
    EXPECT_TRUE(GManager::SelectGiveHeat(1));
    EXPECT_FLOAT_EQ(target.mHeat, 0.6f);
    EXPECT_TRUE(GManager::SelectGiveHeat(0));
    EXPECT_TRUE(GManager::SelectGiveHeat(0));
    EXPECT_FLOAT_EQ(target.mHeat, 0.4f);
    // Racer 0 was the target until the selection, so its unchanged 0.5 shows that the choice took
    // effect.
    EXPECT_FLOAT_EQ(mRacers[0]->mHeat, 0.5f);
}

TEST(DebugCommandsOutsideARace, RaceCommandsDoNothingAndFormationsNeedThePolice)
{
    // The checks below mean something only without a race, so a race left by another test stops
    // this one at once.
    ASSERT_FALSE(GRaceStatus::Exists());
    // The race commands answer true even with nothing to act on, while those that need a racer to
    // receive something answer false.
    EXPECT_TRUE(GManager::ForceWin());
    EXPECT_TRUE(GManager::ForceLose());
    EXPECT_TRUE(GManager::ForceTie());
    EXPECT_TRUE(GManager::RemoveAIPlayers());
    EXPECT_TRUE(GManager::SelectGiveHeat(1));
    EXPECT_FALSE(GManager::GivePickUp(ePickUpType_Repair)) << "no racer to hand it to";
    EXPECT_FALSE(GManager::ToggleUnlimitedNOS());
    EXPECT_EQ(GManager::Get().mPickUpMan.mSpawnerToDelete, nullptr);

    EXPECT_FALSE(GManager::SelectForceFormation(7));
    // Police exist only from here on, so the same call that failed on the line above now succeeds
    // and its formation number is recorded.
    CopsOnDuty cops;
    EXPECT_TRUE(GManager::SelectForceFormation(7));
    EXPECT_EQ(cops.mForcedFormation, 7);
    EXPECT_FLOAT_EQ(cops.mForcedSeconds, 999999.0f);
    // Clearing goes through the same two values: formation and time both return to zero.
    EXPECT_TRUE(GManager::SelectClearForcedFormation(0));
    EXPECT_EQ(cops.mForcedFormation, 0);
    EXPECT_FLOAT_EQ(cops.mForcedSeconds, 0.0f);
}

TEST(DebugCommandsOutsideARace, SwitchesCashStarsAndMovies)
{
    // Some commands return the flag's new value. The others are marked false and have their
    // answers checked after the loop.
    const struct {
        const char* what;
        bool (*command)();
        bool* flag;
        bool answersNewValue;
    } toggles[] = {
        {"race never finish", GManager::RaceNeverFinish, &bRaceNeverFinish, true},
        {"debug DAT", GManager::DebugDAT, &bDebugDAT, true},
        {"DCB info", GManager::ToggleDCBInfo, &Twk_ScreenPrintDCBRacersInfo, false},
        {"drift smoke", GManager::ToggleDisplayDriftingSmokeInfo, &Twk_DisplayDriftingSmokeInfo, false},
        {"target arrows", GManager::DrawTargetArrows, &Twk_CopTarget, false},
    };
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.what);
        // Works from whatever value the flag has, so the test doesn't depend on its default; the
        // second call puts it back.
        const bool before = *t.flag;
        const bool answer = t.command();
        EXPECT_EQ(*t.flag, !before);
        if (t.answersNewValue) {
            EXPECT_EQ(answer, *t.flag);
        }
        t.command();
        EXPECT_EQ(*t.flag, before);
    }
    // These two calls are made for their answers but still flip the flags, so the pair is called
    // once more below to restore them.
    EXPECT_TRUE(GManager::ToggleDCBInfo());
    EXPECT_FALSE(GManager::DrawTargetArrows()) << "never reported as applied";
    GManager::ToggleDCBInfo(), GManager::DrawTargetArrows();

    // UnlockAllThings is global and would stay on for later tests, so its value is kept and put
    // back.
    const int unlock = UnlockAllThings;
    EXPECT_TRUE(GManager::UnlockAll());
    EXPECT_EQ(UnlockAllThings, 1);
    UnlockAllThings = unlock;

    ScopedFEProfiles fe;
    CareerSettings& career = fe.User(0).mCareerSettings;
    // Cash and stars are compared with the values before the command, so the profile's starting
    // amounts don't matter.
    const int cash = career.CurrentCash;
    const unsigned int stars = career.mAwardedStars;
    EXPECT_TRUE(GManager::GiveCash());
    EXPECT_EQ(career.CurrentCash, cash + 100000);
    EXPECT_TRUE(GManager::GiveStars());
    EXPECT_EQ(career.mAwardedStars, stars + 3);
    EXPECT_EQ(career.mUnlockedCup, 2) << "awarded for the gold cup";

    EXPECT_TRUE(GManager::PlayFMV(0));
    // Copied into a string because the next movie overwrites the same buffer.
    const std::string first = FEAnyMovieScreen::MovieFilename;
    EXPECT_NE(first, "");
    EXPECT_TRUE(FEAnyMovieScreen::mAutoExit) << "a debug movie closes itself";
    EXPECT_TRUE(GManager::PlayFMV(6));
    EXPECT_NE(first, FEAnyMovieScreen::MovieFilename);
    // Movies run from 0 to 6, so 7 must end in an assert, which FailureOf returns as text.
    EXPECT_NE(FailureOf([] { GManager::PlayFMV(7); }), "") << "no such movie key";
    // The movie's name and playing state are static, so they are reset by hand for the tests that
    // follow.
    FEAnyMovieScreen::MovieFilename[0] = '\0';
    FEAnyMovieScreen::sIsMoviePlaying = false;
}

TEST(DebugCommandsOutsideARace, RewardsNeedTheUIMoviesThenMarkTheCareerAndOpenTheRewardScreen)
{
    ScopedFEProfiles fe;
    CareerSettings& career = fe.User(0).mCareerSettings;
    career.Reset();
    // The ranking that goes with these stars matters later: the command must set the last reported
    // ranking to 2 + 1 = 3.
    career.mAwardedStars = 120;  // ranking 2
    // Without the UI movies the command has to fail before it changes the career, which the two
    // checks after it confirm.
    ReleaseFytIntegration();
    EXPECT_FALSE(GManager::GiveRewards()) << "no UI movies to show them";
    EXPECT_EQ(career.mUnlockedCup, 0);
    EXPECT_FALSE(career.mCupNewlyUnlocked);

    DemoUIMoviesDisc disc("debug_rewards");
    FytIntegration::CreateInstance();
    FytIntegration::mFytIntegrationInst->Initialize();
    // With the profiles torn down there is no career to mark: no reward screen opens.
    FEManager::mInstance = nullptr;
    EXPECT_FALSE(GManager::GiveRewards());
    // The manager of the profile fixture goes back in place, so the successful call below finds
    // the career again.
    FEManager::mInstance = &fe.mFE;
    char noProfileScreen[96] = "";
    // Asks the root movie which screen it holds. It must not be the reward screen, or the
    // successful call later would prove nothing.
    FytCallFunction("getScreen", noProfileScreen, sizeof(noProfileScreen), "_level0._root", 0);
    EXPECT_STRNE(noProfileScreen, "screens/CareerMode/CareerMode|CW07_RewardListClass");
    // The rest of the test reads the marks this call leaves, so it stops here if the call fails.
    ASSERT_TRUE(GManager::GiveRewards());
    EXPECT_EQ(career.mUnlockedCup, 3);
    EXPECT_EQ(career.mAwardedStars, 120u) << "no stars of its own";
    EXPECT_TRUE(career.mCupNewlyUnlocked);
    EXPECT_EQ(career.mLastReportedRanking, 3) << "one above the current ranking, so a new rank is reported";
    // The first five rows are what the command marks as new: one city and four events. The last
    // four are their neighbours (another city, the next events, the next cup) and must still be
    // locked, so marking too much would also fail.
    const struct {
        int cup, city, event;  // event -1: the city itself
        eUnlockState state;
    } marks[] = {
        {0, 2, -1, eUNLOCK_STATE_NEWLY_UNLOCKED}, {0, 0, 0, eUNLOCK_STATE_NEWLY_UNLOCKED},
        {0, 0, 1, eUNLOCK_STATE_NEWLY_UNLOCKED},  {0, 0, 2, eUNLOCK_STATE_NEWLY_UNLOCKED},
        {0, 2, 0, eUNLOCK_STATE_NEWLY_UNLOCKED},  {0, 0, -1, eUNLOCK_STATE_LOCKED},
        {0, 0, 3, eUNLOCK_STATE_LOCKED},          {0, 2, 1, eUNLOCK_STATE_LOCKED},
        {1, 2, -1, eUNLOCK_STATE_LOCKED},
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(::testing::Message() << m.cup << "/" << m.city << "/" << m.event);
        const CityCareerInformation* city = career.GetCityInformation(m.cup, m.city);
        ASSERT_NE(city, nullptr);
        // A negative event means the row is about the city itself; otherwise it is the index into
        // the city's events.
        EXPECT_EQ(m.event < 0 ? city->unlockState : city->events[m.event].unlockState, m.state);
    }
    const UnlockSystem& unlocks = career.mUnlockedAssets;
    // Exactly the car, the body kit and the brush looked up below, so nothing else was handed out.
    EXPECT_EQ(unlocks.mUnlockedAssetsCount, 3);
    const UnlockSystem::Unlockable* car = unlocks.FindUnlockable(bStringHashUpper("mkestrelgt"), eUNLOCKABLE_TYPE_CAR);
    const UnlockSystem::Unlockable* part =
        unlocks.FindUnlockable(UnlockSystem::CarPartKey(1, 3, 1), eUNLOCKABLE_TYPE_CARPART_BODYKIT);
    const UnlockSystem::Unlockable* brush =
        unlocks.FindUnlockable(bStringHashUpper("brush_01"), eUNLOCKABLE_TYPE_STICKER_BRUSH);
    // All three must be found before their fields are read.
    ASSERT_TRUE(car != nullptr && part != nullptr && brush != nullptr);
    EXPECT_FALSE(car->IsNew || part->IsNew || brush->IsNew) << "handed out without the new-item mark";
    EXPECT_EQ(part->extraData, 3u) << "the part's tier";

    // The root movie's gblGotoScreen keeps the screen and the pane it was given.
    char screen[96] = "";
    FytCallFunction("getScreen", screen, sizeof(screen), "_level0._root", 0);
    EXPECT_STREQ(screen, "screens/CareerMode/CareerMode|CW07_RewardListClass");
    FytIntegration::Release();
    // Leaves the profile with default career settings, without the rewards given here.
    career = CareerSettings();
}

TEST(DebugCommandsOutsideARace, LoadingScreensCycleThroughEveryTipThenComeDown)
{
    ScopedFEng feng{"Hud.fng", LoadingBootName, "Loading.fng", "Loading_First.fng", "Loading_Tips.fng"};
    // The tips screen's data is set up once and may already exist from another test.
    if (LoadingTips::mLoadingTipsScreenPtr == nullptr) LoadingTips::InitLoadingTipsScreen();
    feng->PushNoControlPackage("Hud.fng", 100);  // an overlay: never in control, never popped
    feng->QueuePackagePush(LoadingBootName, 0);
    // Pushes are only queued until a frame runs, so this puts the boot package on screen before
    // the first press.
    feng.Frame();
    const struct {
        int presses;
        int tip;
        const char* inControl;  // null: none
        int packages;
        int shownTip;  // the tip the tips screen shows, -1 for no tips screen
        bool newScreen;
    } steps[] = {
        {1, GAME_TIP_SIMPLE, "Loading.fng", 2, -1, true},  // the boot package gives way
        {1, GAME_TIP_NONE, "Loading_First.fng", 2, -1, true},
        {1, 5, "Loading_Tips.fng", 2, 5, true},
        {1, 6, "Loading_Tips.fng", 2, 6, false},  // same package: only the tip changes
        {21, 27, "Loading_Tips.fng", 2, 27, false},
        {1, -1, nullptr, 1, -1, false},  // after the last tip the loading screen comes down
        {1, GAME_TIP_SIMPLE, "Loading.fng", 2, -1, true},  // and the next press starts over
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tip);
        // Both flags are set before the presses, so one found false afterwards was cleared by the
        // command.
        LoadingScreenBase::mDoneLoading = bSawLoadingScreen = true;
        for (int i = 0; i < step.presses; ++i) EXPECT_TRUE(GManager::CycleLoadingScreens());
        EXPECT_EQ(gCurrentLoadingScreenTip, step.tip);
        // The packages are checked after a frame, because the command's changes to the screens
        // take effect only then.
        feng.Frame();
        if (step.inControl != nullptr)
            EXPECT_TRUE(feng->IsPackageInControl(step.inControl));
        else
            EXPECT_EQ(feng->FindPackageWithControl(), nullptr);
        EXPECT_EQ(feng.Count(), step.packages);
        const auto* tips = static_cast<LoadingTips*>(FEPackageManager::Get()->FindScreen("Loading_Tips.fng"));
        // Subtracting the start of the table turns the screen's tip pointer into its row number,
        // which can be compared with the tip.
        EXPECT_EQ(tips != nullptr ? tips->mTipInfo - GameTipInfoTable : -1, step.shownTip);
        // Once the loading screen has come down, there is no package name or flag to check.
        if (step.tip != -1) {
            EXPECT_STREQ(GetLoadingScreenPackageName(), step.inControl);
            EXPECT_FALSE(bSawLoadingScreen);
            // Moving from tip 5 to 6 keeps the package, so it still counts as loaded; going from
            // Loading_First.fng to Loading_Tips.fng brings in a new one, which clears the flag.
            EXPECT_EQ(LoadingScreenBase::mDoneLoading, !step.newScreen) << "a new package is not loaded yet";
        }
    }
    EXPECT_NE(FailureOf([] { FELoadingScreenSelector::GetNextTip(static_cast<eGameTips>(27)); }), "") << "no row after 27";

    // The current tip, screen, flags and package name are all global, so the cycle is set back to
    // its start for other tests.
    gCurrentLoadingScreenTip = -1;
    gCurrentLoad_screen = nullptr;
    LoadingScreenBase::mDoneLoading = bSawLoadingScreen = false;
    SetLoadingScreenPackageName(nullptr);
}

}  // namespace
