// The race block: position suffixes, the time-attack targets and their
// sounds, the final-lap banner, the best-lap star and the blocks each kind of
// race hides.
#include "menus/hud/HudElementFixture.h"

#include <functional>
#include <memory>

#include "attrib/gen/AttribGen.h"
#include "menus/hud/RaceInformation.h"
#include "support/DataIdOverride.h"
#include "support/LanguageStrings.h"
#include "support/RaceRecords.h"
#include "support/RaceSetup.h"

namespace {

namespace pickup_keys = Attrib::Hash::audio_pickup;

// Members are destroyed from the last up, so the HUD block goes before the race it is updated
// with, and the race before the setup whose record it runs on. GRaceStatus::fObj outlives them all
// and holds a plain pointer into the setup, which Start and the destructor clear by hand.
struct RaceInformationTest : HudElementTest {
    // A race of `racers` of this kind, with the player's HUD block.
    void Start(const char* type, int racers, int laps = 1, RaceRecords::Fill fields = nullptr)
    {
        // A test may start several races. The old block goes first, then the shared parameter
        // pointer is cleared, and only then is the race dropped. On the first call there is no
        // race and the pointer is left alone.
        info.reset();
        if (race != nullptr) GRaceStatus::fObj->mRaceParms = nullptr;
        race.reset();
        race = std::make_unique<DataIdRace::Race>(1, racers);
        setup.mRaceTypeName = type;
        setup.mNumLaps = laps;
        // Assigned even when empty, so a second Start without fields does not keep the targets of
        // the race before.
        setup.mRaceFields = std::move(fields);
        GRaceStatus::fObj->mRaceParms = setup.Bind();
        info = std::make_unique<RaceInformation>(kPackage, 0);
        info->Toggle(HUD_RACE_INFORMATION);
    }
    ~RaceInformationTest() override
    {
        // This body runs while setup still exists, so the shared pointer is cleared before the
        // parameters behind it are destroyed.
        if (race != nullptr) GRaceStatus::fObj->mRaceParms = nullptr;
    }
    void Update() { info->Update(&race->PlayerOf(0), 1.0f / 60.0f); }
    GRacerInfo& Player() { return race->Racer(0); }
    static std::string Clock(float seconds)
    {
        // The expected clock comes from the same formatter as the timer's own text, so the tests
        // check which time is shown and not how it is laid out.
        char text[32] = {};
        Timer(seconds).PrintToString(text, 32);
        return text;
    }

    RaceSetup::Race setup;
    std::unique_ptr<DataIdRace::Race> race;
    std::unique_ptr<RaceInformation> info;
    DataIdOverride ids;
};

TEST_F(RaceInformationTest, ThePositionShowsItsSuffixAndOneRacerHidesTheBlock)
{
    EXPECT_EQ(RaceInformation::GetPositionSuffixLabel(1), 0xF15793F7u);
    EXPECT_EQ(RaceInformation::GetPositionSuffixLabel(2), 0x3A4C75CBu);
    EXPECT_EQ(RaceInformation::GetPositionSuffixLabel(3), 0xF254382Au);
    EXPECT_EQ(RaceInformation::GetPositionSuffixLabel(8), 0x19EEB388u);
    EXPECT_EQ(RaceInformation::GetPositionSuffixLabel(9), 0xF15793F7u) << "past the table: the first's";
    // Only second place gets a string, since the race below ranks the player second.
    AddLanguageString(0x3A4C75CBu, "nd");

    Start("circuit", 3);
    Player().mRanking = 2;
    Update();
    EXPECT_EQ(Text("RACE_POSITION_NUM"), "2");
    EXPECT_EQ(Text("RACE_POSITION_TEXT"), "nd");
    EXPECT_TRUE(ScriptIs("ZYL09_POSITION_GROUP", "SHOW"));
    EXPECT_TRUE(ScriptIs("POS_BOX_ANIM", "ANIM")) << "a new position";
    // The first update left ANIM on the box. Putting another script there makes a replay visible,
    // which would otherwise look the same as the old one.
    FE::Object::SetScript(Object("POS_BOX_ANIM"), FEHashUpper("Init"), true);
    Update();
    EXPECT_FALSE(ScriptIs("POS_BOX_ANIM", "ANIM")) << "the same position plays nothing";

    Start("circuit", 1);
    // Several frames, so that a block which hides at first and comes back on a later update would
    // be caught.
    for (int frame = 0; frame < 3; ++frame) {
        Update();
        EXPECT_TRUE(ScriptIs("ZYL09_POSITION_GROUP", "HIDE")) << frame;
    }
}

TEST_F(RaceInformationTest, TheTargetClockStepsFromGoldToBronzeWithOneFailSoundPerMissedTarget)
{
    Start("timeattack", 2, 1, [](VaultWriter::CollectionBuilder& c) {
        RaceRecords::Float(c, "TargetGold", 30.0f);
        RaceRecords::Float(c, "TargetSilver", 40.0f);
        RaceRecords::Float(c, "TargetBronze", 50.0f);
    });
    struct Step {
        float raceTime, target;
        int fails;
    };
    // A target counts as missed only once the clock is past it: 30.0 still shows gold, 35.0 shows
    // silver with one fail sound, 45.0 shows bronze with a second. At 55.0 bronze is missed too,
    // which adds the third sound, but with no slower target left its time stays up, and 70.0 adds
    // nothing. The counts run over the whole test.
    const Step steps[] = {{20.0f, 30.0f, 0}, {30.0f, 30.0f, 0}, {35.0f, 40.0f, 1}, {38.0f, 40.0f, 1},
                          {45.0f, 50.0f, 2}, {55.0f, 50.0f, 3}, {70.0f, 50.0f, 3}};
    for (const Step& s : steps) {
        Player().mRaceTimer.SetTime(s.raceTime);
        Update();
        EXPECT_EQ(Text("RACE_INFO_BEST_LAP_TIME"), Clock(s.target)) << s.raceTime;
        EXPECT_EQ(Text("RACE_INFO_CURRENT_LAP_TIME"), Clock(s.raceTime));
        EXPECT_EQ(SoundsPlayed(pickup_keys::key_timeattack_targettime_fail), s.fails) << s.raceTime;
    }
    EXPECT_TRUE(ScriptIs("LAP_GROUP", "HIDE")) << "no lap counter in a time attack";
}

TEST_F(RaceInformationTest, EachCountdownSoundPlaysOnceEvenWhenAFrameJumpsPastSeveral)
{
    Start("timeattack", 2);
    // This holds the time left at the previous call, so the first step goes from 4.5 to 3.5 and
    // crosses only the four.
    info->mLastDT = 4.5f;
    struct Step {
        float remaining;
        int fours, threes, twos, ones;
    };
    // From 3.5 to 1.5 both three and two are crossed, so both sound in one call. From 1.5 to 1.2
    // nothing is crossed, 0.5 crosses one, and going below zero repeats none of the four.
    const Step steps[] = {{3.5f, 1, 0, 0, 0}, {1.5f, 1, 1, 1, 0}, {1.2f, 1, 1, 1, 0}, {0.5f, 1, 1, 1, 1}, {-1.0f, 1, 1, 1, 1}};
    for (const Step& s : steps) {
        info->UpdateAudioTimer(s.remaining, Player().GetSimable());
        EXPECT_EQ(SoundsPlayed(pickup_keys::key_countdown_4), s.fours) << s.remaining;
        EXPECT_EQ(SoundsPlayed(pickup_keys::key_countdown_3), s.threes) << s.remaining;
        EXPECT_EQ(SoundsPlayed(pickup_keys::key_countdown_2), s.twos) << s.remaining;
        EXPECT_EQ(SoundsPlayed(pickup_keys::key_countdown_1), s.ones) << s.remaining;
    }
}

TEST_F(RaceInformationTest, TheFinalLapBannerShowsOnTheLastLapOnlyToAHudMadeBeforeIt)
{
    Start("circuit", 2, 3);
    // The lap shown is the one being driven, so one completed lap of three reads 2.
    Player().mLapsCompleted = 1;
    Update();
    EXPECT_EQ(Text("ZYL09_RACE_INFO"), "2");
    EXPECT_EQ(Text("LAP_NUMBER_TEXT"), "/3");
    EXPECT_FALSE(ScriptIs("FINAL_LAP_GROUP", "SHOW"));
    // Two of three laps done makes this the last lap, and the same block has seen the lap before
    // it.
    Player().mLapsCompleted = 2;
    Update();
    EXPECT_TRUE(ScriptIs("FINAL_LAP_GROUP", "SHOW"));

    // A HUD made during the last lap.
    info = std::make_unique<RaceInformation>(kPackage, 0);
    // The race still has two laps done, so the first update of this block already finds the last
    // lap running.
    info->Toggle(HUD_RACE_INFORMATION);
    // The first block left the banner at SHOW, which would hide whether the new one shows it
    // again.
    FE::Object::SetScript(Object("FINAL_LAP_GROUP"), FEHashUpper("Init"), true);
    for (int frame = 0; frame < 3; ++frame) Update();
    EXPECT_FALSE(ScriptIs("FINAL_LAP_GROUP", "SHOW"));
}

TEST_F(RaceInformationTest, TheBestLapStarNeedsACareerCircuitOrEliminationPastTheFirstLap)
{
    struct Case {
        const char* name;
        const char* type;
        bool career, grandPrix;
        int lapsDone;
        float bestLap;
        bool star, sound;
    };
    // The first case meets each condition. The last four each break one of them: no lap done, a
    // grand prix, no career, or 61 seconds against the target of 60. An elimination gets the star
    // but not the sound.
    const Case cases[] = {
        {"career circuit", "circuit", true, false, 1, 55.0f, true, true},
        {"career elimination", "eliminationrace", true, false, 1, 55.0f, true, false},
        {"first lap", "circuit", true, false, 0, 55.0f, false, false},
        {"grand prix", "circuit", true, true, 1, 55.0f, false, false},
        {"quick race", "circuit", false, false, 1, 55.0f, false, false},
        {"too slow", "circuit", true, false, 1, 61.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mSounds.Clear();
        // The flag is copied into the fill because setup keeps the fill after this statement is
        // over.
        Start(c.type, 2, 3, [gp = c.grandPrix](VaultWriter::CollectionBuilder& b) {
            RaceRecords::Float(b, "TargetBestLapTime", 60.0f);
            RaceRecords::Bool(b, "GrandPrixRace", gp);
        });
        // An earlier case may have left the star at SHOW, so each case begins with it hidden.
        FE::Object::SetScript(Object("BEST_LAP_STAR_GROUP"), FEHashUpper("HIDE"), true);
        ids.SetInt(DALManager::kIsCareerEvent, c.career ? 1 : 0);
        Player().mLapsCompleted = c.lapsDone;
        // The time is stored in the first-lap case as well, so there only the lap count of 0 holds
        // the star back.
        GRaceStatus::fObj->SetLapTime(0, 0, c.bestLap);
        Update();
        EXPECT_EQ(ScriptIs("BEST_LAP_STAR_GROUP", "SHOW"), c.star);
        EXPECT_EQ(SoundsPlayed(pickup_keys::key_best_lap_time), c.sound ? 1 : 0);
        Update();
        EXPECT_EQ(SoundsPlayed(pickup_keys::key_best_lap_time), c.sound ? 1 : 0) << "shown once";
    }
}

TEST_F(RaceInformationTest, DragRacesShowNoLapOrBestLapBlock)
{
    Start("drag", 2);
    // A time other than zero, so the clock text below can only match if it follows the race timer.
    Player().mRaceTimer.SetTime(12.5f);
    Update();
    EXPECT_TRUE(ScriptIs("LAP_GROUP", "HIDE"));
    EXPECT_TRUE(ScriptIs("RACE_INFO_BEST_LAP_GROUP", "HIDE"));
    EXPECT_EQ(Text("RACE_INFO_CURRENT_LAP_TIME"), Clock(12.5f)) << "the race clock";
    EXPECT_TRUE(ScriptIs("ZYL09_RACE_GROUP", "SHOW"));
}

}  // namespace
