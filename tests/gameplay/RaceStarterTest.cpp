// The race starter: the race-start parameters' defaults, a direct start from
// the start-up switches, a race picked in the front end with its quick-race
// settings, free roam, and the race count the developer link is sent.
#include <gtest/gtest.h>

#include "platform/InputTestDevice.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputDevice.h"

#include <climits>
#include <string>
#include <vector>

#include "database/carstable/PlayerCameraSelect.h"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "frontend/FEManagerServices.h"
#include "gameplay/GRaceCustom.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/RaceParameters.h"
#include "gameplay/RaceStarter.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "support/GameplayFakes.h"
#include "support/RaceRecords.h"
#include "support/ThrowingAsserts.h"

namespace {

using GameplayFakes::Telemetry;

// The entry point handed to StartRace. This value gives the quick-race context with the front
// end's settings, while the 7 used further down gives the career context without them.
constexpr int kQuickRaceEntry = 3;
constexpr int kCircuit = 1;  // the circuit's row of quick-race settings

// The race and the vehicles of the stable's cars 0, 1 and 2 (classes 2, 1 and 3).
std::vector<RaceRecords::Record> Records()
{
    // The event is named e1, and the tests find the race by that name's hash.
    std::vector<RaceRecords::Record> records = {RaceRecords::Race("r1", "e1", "circuit")};
    const int tiers[] = {2, 1, 3};
    // The tier is captured by value because the builder is stored in the record and runs after the
    // loop's variables have gone. The names car0 to car2 must match those that SetUp hashes into
    // the stable.
    for (int i = 0; i < 3; ++i)
        records.push_back({"car" + std::to_string(i), "",
                           [tier = tiers[i]](VaultWriter::CollectionBuilder& c) { RaceRecords::Int(c, "TIER", tier); },
                           "pvehicle"});
    return records;
}

// Runs the starter against a front-end manager of its own with three cars in the stable. The
// global game flow, front-end pointer, race parameters and stored integers are put back or reset
// after each test, because the starter works on those globals.
class RaceStarterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole flow manager is copied, so TearDown can undo both the state and the requested
        // function in one assignment.
        mSavedFlow = TheGameFlowManager;
        mSavedFE = FEManager::mInstance;
        // The starter finds the front end through this pointer, so the fixture's manager has to be
        // in place before a test starts a race.
        FEManager::mInstance = &mFE;
        FEManager::mInstance->InitUserProfiles();
        mSavedSettings = Circuit();
        // Handles 0, 1 and 2: cars of class 2, 1 and 3 (the vehicles of Records()).
        FEPlayerCarDB& stable = *mFE.GetGlobalProfile()->GetCarStable();
        stable.DeleteAllCars();
        for (unsigned int i = 0; i < 3; ++i) {
            stable.CarTable[i].Handle = i;
            // The key is the hash of the vehicle record's name, which ties each stable car to its
            // record and so to its class.
            stable.CarTable[i].VehicleKey = Attrib::StringHash32(("car" + std::to_string(i)).c_str());
        }
        gTheDALManager.Reset();
        // StartRace does nothing in another state, so the tests begin inside the front end with no
        // function requested. A name found there later must come from the start under test.
        TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
        TheGameFlowManager.pSingleFunctionName = nullptr;
    }
    void TearDown() override
    {
        mFE.GetGlobalProfile()->GetCarStable()->DeleteAllCars();
        Circuit() = mSavedSettings;
        // The global pointer goes back before mFE is destroyed with the fixture, so it is never
        // left pointing at a dead manager.
        FEManager::mInstance = mSavedFE;
        TheGameFlowManager = mSavedFlow;
        TheRaceParameters.InitWithDefaults();
        gTheDALManager.Reset();
    }
    static int DAL(int id, int player = -1)
    {
        // Starting from -99 keeps a read that stores nothing from passing for a real 0, 1 or -1.
        int value = -99;
        gTheDALManager.GetInt(id, value, player);
        return value;
    }
    // Returns a reference, so tests and TearDown change the profile's own row by assigning to the
    // result.
    RaceSettings& Circuit() { return mFE.GetGlobalProfile()->mQuickRaceSettings[kCircuit]; }

    FEManager mFE;
    GameFlowManager mSavedFlow;
    RaceSettings mSavedSettings;
    FEManager* mSavedFE = nullptr;
};

TEST(RaceParameters, DefaultsOfANewRecordAndAfterAReset)
{
    RaceParameters p;
    // Two fields are spoilt before the reset. Start position 2, for instance, goes from 0 back to
    // 5 + 2 = 7, so a reset that skipped it would show.
    p.TrackNumber = 2011;
    p.PlayerStartPosition[2] = 0;
    p.InitWithDefaults();
    EXPECT_EQ(p.TrackNumber, 1000);
    EXPECT_EQ(p.TrafficDensity, eTRAFFICDENSITY_HIGH);
    EXPECT_FLOAT_EQ(p.TrafficOncoming, 0.5f);
    EXPECT_EQ(p.NumLapsInRace, 2);
    EXPECT_EQ(p.NumPlayerCars, 1);
    EXPECT_EQ(p.NumAICars, 7);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.PlayerStartPosition[i], 5 + i);
        EXPECT_FLOAT_EQ(p.BoostScale[i], 1.0f);
        EXPECT_EQ(p.PlayerDriverNumber[i], -1);
    }
    EXPECT_TRUE(p.DamageEnabled);
    EXPECT_EQ(p.HandlingMode, HANDLING_MODE_EXTREME);
    EXPECT_TRUE(p.bChronovelOn);
    EXPECT_FLOAT_EQ(p.DriftOpponentScoreMultiplier, 1.0f);
    EXPECT_EQ(p.Boost, 1);
    EXPECT_FALSE(p.TimeTrialTime.IsSet());
}

TEST_F(RaceStarterTest, ADirectStartTakesTheSwitchesAndLeavesTheFrontEnd)
{
    // These switches are globals that the fixture does not restore, so the test saves them here
    // and writes them back at the end. It uses only non-fatal checks, so a failed one does not
    // skip the restoring.
    const int savedAI = SkipFENumAICars, savedTrack = SkipFETrackNumber, savedScheme = ControlScheme;
    const int savedSkip = SkipFE, savedPov = SkipFEPovType1, savedConfig = SkipFEControllerConfig2;
    const bool savedSplit = SkipFESplitScreen;
    SkipFE = 1;
    SkipFENumAICars = 5;
    SkipFETrackNumber = 2013;
    // Only the second player's configuration is switched to 6. The first player's profile must
    // come through with the classic setting it is given below.
    SkipFEControllerConfig2 = 6;
    SkipFEPovType1 = 0;
    // Without split screen only player 0 has a port and the others get -1; with it the four
    // players take ports 4 to 7. The remote column is the wheel style expected afterwards: scheme
    // 1 has it on, scheme 0 turns it off, and scheme 5 leaves the starting true alone.
    const struct {
        int scheme;
        bool split;
        signed char ports[4];
        bool remote;
    } cases[] = {{5, false, {8, -1, -1, -1}, true}, {1, false, {4, -1, -1, -1}, true}, {0, true, {4, 5, 6, 7}, false}};
    mFE.GetUserProfile(0)->mOptionsSettings.Config = CC_CONFIG_CLASSIC;
    // Player 0's remote, whose wheel style the scheme switches.
    struct Remote : InputTestDevice {
        using InputTestDevice::InputTestDevice;
        bool IsWheelStyleActive() override { return wheelStyle; }
        void SetWheelStyleActive(bool on) override { wheelStyle = on; }
        bool wheelStyle = true;
    } remote{4};
    IOModule* io = GetIOModule();
    InputDevice* const savedDevice = io->fDevices[4];
    const int savedCount = io->fNumDevices;
    io->fDevices[4] = &remote;
    if (io->fNumDevices <= 4) io->fNumDevices = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        ControlScheme = c.scheme;
        SkipFESplitScreen = c.split;
        // Set to true for each case, so the false expected for scheme 0 can only come from the
        // start itself.
        remote.wheelStyle = true;
        // Each start begins from default parameters, so nothing written by the previous case can
        // satisfy the checks.
        TheRaceParameters.InitWithDefaults();
        RaceStarter::StartSkipFERace();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(mFE.GetPlayersJoystickPort(i), c.ports[i]) << i;
            // The five AI cars take positions 1 to 5 and the players follow at 6 to 9, in place of
            // the default 5 to 8.
            EXPECT_EQ(TheRaceParameters.PlayerStartPosition[i], 6 + i) << "behind the five AI cars";
            EXPECT_EQ(DAL(DALManager::kCurrentCamera, i), GetPlayerCameraFromPOVType(POV_OUTSIDE_CLOSE));
        }
        EXPECT_EQ(remote.wheelStyle, c.remote);
        // Scheme 5 puts the player on port 8, so the configuration of port 4 says nothing about
        // that case.
        if (c.scheme != 5) {
            EXPECT_EQ(mFE.GetPlayerControllerConfig(4), c.remote ? eFE_CC_RIZORIRERA_WIIMOTE_WHEEL : eFE_CC_RIZORIRERA_WIIMOTE);
        }
        EXPECT_EQ(DAL(DALManager::kSplitScreen), c.split ? 1 : 0);
        EXPECT_EQ(mFE.GetUserProfile(0)->mOptionsSettings.Config, CC_CONFIG_CLASSIC) << "-1 leaves the player's own";
        EXPECT_EQ(mFE.GetUserProfile(1)->mOptionsSettings.Config, 6);
    }
    EXPECT_EQ(TheRaceParameters.TrackNumber, 2013);
    EXPECT_EQ(TheRaceParameters.NumAICars, 5);
    // These compare with the switches themselves and not with fixed numbers, so they hold whatever
    // values the switches have.
    EXPECT_EQ(TheRaceParameters.OpponentStrength, SkipFEDifficulty);
    EXPECT_EQ(TheRaceParameters.CopStrength, SkipFEDifficulty);
    EXPECT_FLOAT_EQ(TheRaceParameters.TrafficOncoming, SkipFETrafficOncoming);
    EXPECT_EQ(DAL(DALManager::kNumLocalRacers), SkipFENumPlayerCars);
    EXPECT_STREQ(TheGameFlowManager.pSingleFunctionName, "UnloadingFrontEnd");

    SkipFE = savedSkip;
    SkipFENumAICars = savedAI;
    SkipFETrackNumber = savedTrack;
    ControlScheme = savedScheme;
    io->fDevices[4] = savedDevice;
    io->fNumDevices = savedCount;
    SkipFEPovType1 = savedPov;
    SkipFEControllerConfig2 = savedConfig;
    SkipFESplitScreen = savedSplit;
}

TEST_F(RaceStarterTest, StartRaceOutsideTheFrontEndDoesNothingAtAll)
{
    RaceRecords::Database records(Records());
    Telemetry link;
    // The link is connected on purpose: without a connection no race would be counted anyway, and
    // the unchanged count would prove nothing.
    link.Connect();
    const int races = Mosk::MoskInterface::mNumRaces;
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    // Differs from the entry point passed below, so an overwrite would be noticed.
    mFE.mEntryPoint = 1;
    RaceStarter::StartRace(static_cast<int>(Attrib::StringHash32("e1")), kQuickRaceEntry);
    EXPECT_EQ(mFE.mEntryPoint, 1);
    EXPECT_EQ(records.Races().GetStartupRace(), nullptr);
    EXPECT_EQ(Mosk::MoskInterface::mNumRaces, races);
    EXPECT_EQ(link.mPlugin.mSent, 0);
    EXPECT_EQ(TheGameFlowManager.pSingleFunctionName, nullptr);
}

TEST_F(RaceStarterTest, AQuickRaceTakesItsSettingsOpponentsAndCarClass)
{
    RaceRecords::Database records(Records());
    const int hash = static_cast<int>(Attrib::StringHash32("e1"));
    Circuit() = RaceSettings{};
    Circuit().NumLaps = 3;
    Circuit().TrafficDensity = eTRAFFICDENSITY_MEDIUM;
    // Local racers, racers, class restriction, quick-race cars (handles):
    // opponents fill the racers; class 4 is the best of the local cars, and
    // above 4 nothing is stored (the restriction stays at its reset 0).
    const struct {
        int local, racers, restriction;
        int cars[2];
        int opponents, storedClass;
    } cases[] = {{2, 4, 4, {0, 1}, 2, 1}, {2, 2, 4, {0, 1}, 0, 1}, {1, 4, 4, {2, -1}, 3, 3},
                 {1, 1, 2, {0, -1}, 0, 2},  {1, 3, 5, {0, -1}, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.local) + " local, " + std::to_string(c.racers) + " racers, class " +
                     std::to_string(c.restriction));
        // Without this reset the last case could read the class stored by the one before it
        // instead of 0.
        gTheDALManager.Reset();
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, c.local);
        // Only the local players get a car handle, so the -1 entries in the table are never
        // written.
        for (int p = 0; p < c.local; ++p) gTheDALManager.SetInt(DALManager::kQuickRaceCarHandle, c.cars[p], p);
        Circuit().NumRacers = static_cast<unsigned char>(c.racers);
        Circuit().CarClassRestriction = static_cast<unsigned char>(c.restriction);
        TheGameFlowManager.pSingleFunctionName = nullptr;
        RaceStarter::StartRace(hash, kQuickRaceEntry);

        const GRaceCustom* race = records.Races().GetStartupRace();
        // A fatal check, because the lines below read through the pointer.
        ASSERT_NE(race, nullptr);
        EXPECT_EQ(records.Races().GetStartupRaceContext(), GRace::kRaceContext_QuickRace);
        EXPECT_EQ(race->mNumOpponents, static_cast<unsigned int>(c.opponents));
        EXPECT_EQ(race->GetNumLaps(), 3);
        // The race holds a density figure and not the setting: medium traffic becomes 30.
        EXPECT_EQ(race->GetTrafficDensity(), 30);
        EXPECT_EQ(DAL(DALManager::kCarClassRestriction), c.storedClass);
        EXPECT_EQ(mFE.mEntryPoint, kQuickRaceEntry);
        EXPECT_STREQ(TheGameFlowManager.pSingleFunctionName, "UnloadingFrontEnd");
    }

    // The career's entry point starts the race in the career without the settings.
    gTheDALManager.SetInt(DALManager::kQuickRaceCarHandle, 0, 0);
    // The circuit's settings still ask for 3 racers from the last case, which would give 2
    // opponents. The 0 found below shows that this entry point does not apply them.
    RaceStarter::StartRace(hash, 7);
    EXPECT_EQ(records.Races().GetStartupRaceContext(), GRace::kRaceContext_Career);
    EXPECT_EQ(records.Races().GetStartupRace()->mNumOpponents, 0u);

}

TEST_F(RaceStarterTest, QuickRaceSettingsFillACustomRace)
{
    RaceRecords::Database records(Records());
    // A custom race is allocated from the stock race and belongs to the test until it is handed
    // back with FreeCustomRace at the end.
    GRaceCustom* race = records.Races().AllocCustomRace(records.Races().GetRaceFromHash(Attrib::StringHash32("e1")));
    ASSERT_NE(race, nullptr);
    RaceSettings settings;
    settings.CopsOn = true;
    settings.CopDensity = 3;
    settings.N2O = true;
    settings.NumOpponents = 4;
    // Settings 0 to 3 map to 0, 8, 30 and 100, and a setting past the last known one gives 0. The
    // same race is refilled each time, so the 0 after 100 also shows that the old figure is
    // overwritten.
    const int densities[][2] = {{0, 0}, {1, 8}, {2, 30}, {3, 100}, {4, 0}, {255, 0}};
    for (const auto& d : densities) {
        settings.TrafficDensity = static_cast<unsigned char>(d[0]);
        RaceStarter::FillCustomRace(race, &settings);
        EXPECT_EQ(race->GetTrafficDensity(), d[1]) << "traffic setting " << d[0];
    }
    EXPECT_TRUE(race->mNosEnabled);
    EXPECT_EQ(race->mHeatLevel, 3);
    // Here the opponents come directly from the settings, whereas StartRace works them out from
    // the racers and the local players.
    EXPECT_EQ(race->mNumOpponents, 4u);
    EXPECT_TRUE(race->GetCopsEnabled());
    // A null race or null settings must simply return; reaching the next line is the whole check.
    RaceStarter::FillCustomRace(nullptr, &settings);
    RaceStarter::FillCustomRace(race, nullptr);
    records.Races().FreeCustomRace(race);
}

TEST_F(RaceStarterTest, AMissingCarIsAnError)
{
    RaceRecords::Database records(Records());
    // The stable holds only handles 0, 1 and 2, so handle 9 finds no car. Searching the failure
    // text for pCarRecord makes sure it is this check that fails and not another one.
    gTheDALManager.SetInt(DALManager::kQuickRaceCarHandle, 9, 0);
    EXPECT_NE(FailureOf([] { RaceStarter::StartRace(static_cast<int>(Attrib::StringHash32("e1")), 3); }).find("pCarRecord"),
              std::string::npos);
    mFE.GetGlobalProfile()->GetCarStable()->DeleteAllCars();
    EXPECT_NE(FailureOf([] { RaceStarter::StartCareerFreeRoam(7); }).find("pCarRecord"), std::string::npos);
}

TEST_F(RaceStarterTest, TheLinksRaceCountFitsAnyCount)
{
    RaceRecords::Database records(Records());
    Telemetry link;
    // Nothing is counted while the link is not connected.
    const int before = Mosk::MoskInterface::mNumRaces;
    RaceStarter::StartCareerFreeRoam(7);
    EXPECT_EQ(Mosk::MoskInterface::mNumRaces, before);

    link.Connect();
    // The counter goes up by one before it is sent as decimal text. From INT_MAX it arrives as the
    // lowest int, whose 11 characters are the longest text an int can need.
    const struct {
        int count;
        const char* sent;
    } cases[] = {{0, "1"}, {999, "1000"}, {INT_MAX - 1, "2147483647"}, {INT_MAX, "-2147483648"}};
    for (const auto& c : cases) {
        Mosk::MoskInterface::mNumRaces = c.count;
        RaceStarter::StartCareerFreeRoam(7);
        EXPECT_STREQ(link.mPlugin.GetState("Race"), c.sent);
        EXPECT_STREQ(link.mPlugin.GetState("TrackName"), "FreeRoam");
    }
    EXPECT_EQ(mFE.mEntryPoint, 7);

    Circuit() = RaceSettings{};
    Circuit().NumLaps = 2;
    Circuit().CopsOn = true;
    Circuit().AISkill = 1;
    // The start counts this race as well, so 41 is sent as 42.
    Mosk::MoskInterface::mNumRaces = 41;
    gTheDALManager.SetInt(DALManager::kQuickRaceCarHandle, 0, 0);
    RaceStarter::StartRace(static_cast<int>(Attrib::StringHash32("e1")), kQuickRaceEntry);
    // Switches go out as the words True and False and numbers as decimal text. Settings the test
    // leaves alone arrive as False or 0.
    const struct {
        const char* name;
        const char* value;
    } states[] = {{"Race", "42"},      {"TrackName", "e1"},  {"QRLaps", "2"},      {"QRCops", "True"},
                  {"QRTraffic", "False"}, {"QRPickups", "False"}, {"QRTier", "0"}, {"QRAISkill", "1"}};
    for (const auto& s : states) EXPECT_STREQ(link.mPlugin.GetState(s.name), s.value) << s.name;
    // The counter is static and outlives the test, so the value found at the start is put back.
    Mosk::MoskInterface::mNumRaces = before;
}

}  // namespace
