// The demo career's events as its career screen lists them: rio's first
// event open and the second locked on a new career, and once the first is
// won, the first won and the second open; the screen's A starts only an
// open event. Its Car row names the career car the player drives, and LEFT
// and RIGHT on it choose another of his.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "attrib/AttribHash.h"
#include "core/script/VeldScript.h"
#include "database/CareerSettings.h"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "database/UserProfile.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "fyt/FytHostCalls.h"
#include "fyt/FytInputTypes.h"
#include "fyt/fytaux/IAnimationTarget.h"
#include "gameplay/RaceParameters.h"
#include "lib/GameplayPackWriter.h"
#include "menus/cmdtranslators/CareerCmdTranslator.h"
#include "menus/cmdtranslators/FytResults.h"
#include "support/FytIntegrationScope.h"
#include "support/GameplayPackManager.h"
#include "support/RaceCar.h"
#include "support/ScopedFEProfiles.h"

namespace {

using namespace FytResults;

constexpr int kDALCareerEvent = 6002;

// The demo's gameplay pack and UI movies on one disc, the race database over
// the pack and the profiles reset with it in place.
struct DemoCareerScreenTest : ::testing::Test {
    static void Prepare(DemoUIMoviesDisc& disc)
    {
        disc.WriteMovie("main", FytProbeRootThatLoadsScreens());
        const std::filesystem::path folder = std::filesystem::path(ZYL_DEMO_DATA_DIR) / "gameplay";
        std::ifstream file(folder / "GAMEPLAY.json");
        const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> pack;
        std::string error;
        const std::filesystem::path root = disc.Screen("x").parent_path().parent_path().parent_path();
        ASSERT_TRUE(GameplayPackWriter::BuildGameplayPackFromJson(source, pack, error, folder.string()) &&
                    GameplayPackWriter::WriteGameplayPack(root.string(), "CAREERDEMO", pack))
            << error;
    }
    CareerSettings& Career() { return mProfiles.User(0).mCareerSettings; }
    // The post-race flow's record of a first place in rio's first event.
    void WinFirstEvent()
    {
        CityCareerInformation& rio = *Career().GetCityInformation(0, 0);
        rio.visitedOnce = true;
        rio.events[0].bestObtainedRank = 1;
        Career().AwardStars(3, Career().mUnlockedCup, false);
    }
    // The career screen opened afresh: its two rows (the disc here has no
    // language table: each label shows as its key).
    std::pair<std::string, std::string> Rows()
    {
        FytProbe("load", FytText("screens/CareerMode/CareerMode"));
        ui.Updates(4);
        return {FytProbe("readMember", FytText("_level1"), FytText("item0Text")),
                FytProbe("readMember", FytText("_level1"), FytText("item1Text"))};
    }
    // A press and release of player 0's pad, each held a few updates (the
    // movie's frames are longer than the front end's).
    void Press(FytInputType button)
    {
        ui.fyt->mAnimationTarget->QueueControllerInput(0, button, true);
        ui.Updates(3);
        ui.fyt->mAnimationTarget->QueueControllerInput(0, button, false);
        ui.Updates(3);
    }

    FytIntegrationScope ui{"fyt_career_demo", false, Prepare};
    // The demo disc's attribute database, which the gameplay data is read against.
    RaceCar cars;
    GameplayPackManager gameplay{"GLOBAL\\CAREERDEMO.BIN"};
    // Reset with the race database in place: the free bins are open.
    ScopedFEProfiles mProfiles;
};

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(DemoCareerScreenTest, TheSecondEventOpensWhenTheFirstIsWon)
{
    FytValue* tour = CareerCmdTranslator::GetWorldTourEvents(0, 0, 0);
    ASSERT_EQ(IntOf(Member(tour, "numEvents")), 2);
    EXPECT_TRUE(BoolOf(Member(tour, "evtUnlocked_0")));
    EXPECT_FALSE(BoolOf(Member(tour, "evtUnlocked_1")));
    EXPECT_EQ(IntOf(Member(tour, "evtStars_1")), 3) << "a locked event shows the stars it needs: a win's";

    auto [first, second] = Rows();
    EXPECT_EQ(first, "MENU_EVENT_demo02 - MENU_EVENT_OPEN");
    EXPECT_EQ(second, "MENU_EVENT_demo03 - MENU_EVENT_LOCKED");

    // A second place's two stars leave it locked.
    Career().GetCityInformation(0, 0)->events[0].bestObtainedRank = 2;
    Career().AwardStars(2, 0, false);
    EXPECT_TRUE(EndsWith(Rows().second, "LOCKED"));

    WinFirstEvent();
    std::tie(first, second) = Rows();
    EXPECT_EQ(first, "MENU_EVENT_demo02 - MENU_EVENT_WON");
    EXPECT_EQ(second, "MENU_EVENT_demo03 - MENU_EVENT_OPEN");
}

TEST_F(DemoCareerScreenTest, ALoadedCareerShowsTheSameProgress)
{
    WinFirstEvent();
    // A career read from the save rebuilds its unlocks from its stars.
    const int stars = static_cast<int>(Career().mAwardedStars);
    Career().mUnlockedAssets.ResetUnlocks();
    Career().AwardStars(0, Career().mUnlockedCup, true);
    EXPECT_EQ(static_cast<int>(Career().mAwardedStars), stars);
    EXPECT_EQ(Rows(), std::make_pair(std::string("MENU_EVENT_demo02 - MENU_EVENT_WON"), std::string("MENU_EVENT_demo03 - MENU_EVENT_OPEN")));
}

// The career's event index and the event chosen; -1 and 0 when none.
std::pair<int, int> Chosen()
{
    int event = -1, hash = 0;
    DALManager::Get().GetInt(kDALCareerEvent, event, -1, -1, -1);
    DALManager::Get().GetInt(DALManager::kEventHash, hash, -1, -1, -1);
    return {event, hash};
}

TEST_F(DemoCareerScreenTest, AStartsTheEventUnderTheCursorOnlyWhenItIsOpen)
{
    const int unchosen = 7;
    DALManager::Get().SetInt(kDALCareerEvent, unchosen, -1, -1, -1);
    DALManager::Get().SetInt(DALManager::kEventHash, 0, -1, -1, -1);
    Rows();
    Press(FytInputType_Down);
    Press(FytInputType_PadA);
    EXPECT_EQ(Chosen(), std::make_pair(unchosen, 0)) << "the locked second event was not entered";

    WinFirstEvent();
    Rows();
    Press(FytInputType_Down);
    Press(FytInputType_PadA);
    EXPECT_EQ(Chosen(), std::make_pair(1, static_cast<int>(Attrib::StringHash32("demo03"))));
    EXPECT_EQ(TheRaceParameters.NumLapsInRace, 1) << "the one-lap second event";
}

// The career screen's Car row as it shows now.
std::string CarRow() { return FytProbe("readMember", FytText("_level1"), FytText("item4Text")); }

TEST_F(DemoCareerScreenTest, TheCarRowNamesTheChosenCareerCarAndLeftAndRightChooseAnother)
{
    // Without a career car the row names the stable's first car, which the
    // career's race then takes; it has nothing to choose from.
    FEPlayerCarDB& stable = *GetGlobalCarStable();
    const FECarRecord& first = stable.CarTable[0];
    Rows();
    EXPECT_EQ(CarRow(), std::string("MENU_CAREER_CAR ") + first.GetDebugName());
    Press(FytInputType_Down);
    Press(FytInputType_Down);
    Press(FytInputType_Right);
    EXPECT_EQ(CarRow(), std::string("MENU_CAREER_CAR ") + first.GetDebugName());

    // The profile buys two stock cars; the second is its choice.
    std::vector<unsigned int> stock;
    for (const FECarRecord& car : stable.CarTable)
        if (car.Handle != FECarRecord::kFreeHandle && (car.FilterBits & FECarRecord::kStockShown) != 0)
            stock.push_back(car.Handle);
    ASSERT_GE(stock.size(), 2u);
    const FECarRecord* a = stable.CreateNewCareerCar(stock[0], 0);
    const FECarRecord* b = stable.CreateNewCareerCar(stock[1], 0);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    ASSERT_TRUE(mProfiles.User(0).SetCareerCar(b->Handle));
    Rows();
    EXPECT_EQ(CarRow(), std::string("MENU_CAREER_CAR < ") + b->GetDebugName() + " >");

    // DOWN past the two events to the row; RIGHT and LEFT each go round the
    // two cars, and the race takes the one the row names.
    Press(FytInputType_Down);
    Press(FytInputType_Down);
    Press(FytInputType_Right);
    EXPECT_EQ(CarRow(), std::string("MENU_CAREER_CAR < ") + a->GetDebugName() + " >");
    EXPECT_EQ(mProfiles.User(0).GetCareerCar(), a);
    Press(FytInputType_Left);
    EXPECT_EQ(mProfiles.User(0).GetCareerCar(), b);
    Press(FytInputType_Left);
    EXPECT_EQ(mProfiles.User(0).GetCareerCar(), a);
    // UP twice back to the first event and A: the race's car is the chosen one.
    Press(FytInputType_Up);
    Press(FytInputType_Up);
    Press(FytInputType_PadA);
    int raced = 0;
    DALManager::Get().GetInt(DALManager::kQuickRaceCarHandle, raced, 0, -1, -1);
    EXPECT_EQ(static_cast<unsigned int>(raced), a->Handle);

    // The choice goes with the profile's saved record and comes back with it;
    // a record saved before there was a choice leaves the first career car.
    ASSERT_TRUE(mProfiles.User(0).SetCareerCar(b->Handle));
    std::string buffer(UserProfile::kSizeOfSaveData + 64, '\0');
    mProfiles.User(0).SetNameHash("UserProfile0");
    buffer.resize(mProfiles.User(0).SaveToBuffer(buffer.data(), buffer.data() + buffer.size()) - buffer.data());
    for (const bool withChoice : {true, false}) {
        std::string record = buffer;
        if (!withChoice) record.resize(record.rfind('\t'));
        UserProfile loaded(0);
        VeldScript script("save", record.data(), 0);
        ASSERT_NE(script.GetNextCommand(), nullptr);
        loaded.LoadData(&script);
        EXPECT_EQ(loaded.GetCareerCar(), withChoice ? b : a);
    }
    EXPECT_FALSE(mProfiles.User(0).SetCareerCar(first.Handle)) << "a car the profile does not own";
    EXPECT_EQ(mProfiles.User(0).GetCareerCar(), b);
}

}  // namespace
