// The animation chooser: scene types by name, the racer counts a race-start
// scene fits, the intro drawn among the fitting race-start collections and
// the countdown it links, and the finish scene of a won race.
#include <gtest/gtest.h>

#include <cstring>

#include "anim/AnimChooser.h"
#include "core/random/bRandom.h"
#include "gameplay/GRaceStatus.h"
#include "support/RaceKinds.h"
#include "support/RigidBodySetup.h"
#include "AnimTestSupport.h"

namespace {

TEST(AnimChooser, SceneTypesByNameIgnoringCase)
{
    struct Case {
        const char* name;
        CAnimChooser::eType type;
    };
    const Case cases[] = {{"countdown", CAnimChooser::Countdown}, {"INTRO", CAnimChooser::Intro},
                          {"Outro", CAnimChooser::Ending},        {"momentdynamic", CAnimChooser::MomentDynamic},
                          {"FinishCam", CAnimChooser::FinishCam}, {"Moment", CAnimChooser::Moment}};
    for (const Case& c : cases) EXPECT_EQ(CAnimChooser::eTypeStringToEnum(c.name), c.type) << c.name;
    for (const char* unknown : {"Ending", "World", ""}) {
        ReportLog log;
        EXPECT_EQ(CAnimChooser::eTypeStringToEnum(unknown), CAnimChooser::Unknown) << unknown;
        EXPECT_NE(log.Text().find("Unknown NIS Event Scene type"), std::string::npos) << unknown;
    }
}

TEST(AnimChooser, CarConfigurationsFitTheNumberOfRacers)
{
    GRaceStatus race;
    GRaceStatus::fObj = &race;
    struct Case {
        int config;
        int racers;
        bool fits;
    };
    const Case cases[] = {{0, 1, true}, {0, 2, false}, {1, 2, true}, {2, 3, true}, {2, 4, true}, {3, 4, true},
                          {3, 3, false}, {4, 6, true}, {4, 4, false}, {4, 8, true}, {4, 9, false}, {5, 9, true},
                          {6, 1, false}, {-1, 1, false}};
    for (const Case& c : cases) {
        race.mRacerCount = c.racers;
        EXPECT_EQ(CAnimChooser::ValidateCarNumber(c.config), c.fits) << c.config << " with " << c.racers;
    }
    GRaceStatus::fObj = nullptr;
}

// A seed whose next draw of ChooseRandomScene, for count 8, is n.
unsigned int SeedDrawing(int n)
{
    // Small seeds draw small first numbers; spread the candidates over the range.
    for (unsigned int k = 1;; ++k) {
        const unsigned int seed = k * 2654435761u;
        unsigned int s = seed;
        if (static_cast<int>(8.0f * bRandom(0.99f, &s)) == n) return seed;
    }
}

class AnimChooserRace : public ::testing::Test {
protected:
    void SetUp() override
    {
        mRace.mRacerCount = 4;
        GRaceStatus::fObj = &mRace;
    }
    void TearDown() override
    {
        GRaceStatus::fObj = nullptr;
        TheAnimChooser = CAnimChooser();
    }
    GRaceStatus mRace;
};

TEST_F(AnimChooserRace, TheDrawCountsThroughTheFittingIntrosAgainAndLinksTheirCountdown)
{
    RigidBodyScene::Setup scene([](VaultWriter::VaultBuilder& db) {
        db.AddClass("nis_trigger_race_start");
        // Racer counts and race types that fit the race (4 racers, a drag race) or not.
        const struct {
            const char* name;
            const char* scene;
            int config;
            int raceType;
            int track;
        } intros[] = {{"a", "INTRO_A", 3, 2, 1}, {"b", "INTRO_B", 5, 2, 2}, {"crowd", "INTRO_CROWD", 4, 2, 3},
                      {"circuit", "INTRO_LAP", 5, 0, 4}, {"c", "INTRO_C", 2, 2, 5}};
        for (const auto& i : intros) {
            VaultWriter::CollectionBuilder* c = db.AddCollection("nis_trigger_race_start", i.name);
            VaultWriter::Element name;
            name.bytes.assign(4, 0);
            name.pointees.push_back({0, std::vector<uint8_t>(i.scene, i.scene + std::strlen(i.scene) + 1)});
            c->Set("SceneName", 0, name);
            c->SetInt("Platform", 1);
            c->Set("CameraTrack", 0, VaultWriter::Element{{static_cast<uint8_t>(i.track)}, {}});
            c->Set("LinkedCountdownCameraTrack", 0, VaultWriter::Element{{static_cast<uint8_t>(i.track + 10)}, {}});
            c->SetInt("CarConfig", i.config);
            c->SetInt("race_type", i.raceType);
        }
    });
    ASSERT_TRUE(scene.Loaded());
    // The race's records come after the scene's vault, beside its database.
    const RaceKinds::Kind drag("drag");
    mRace.mRaceParms = drag.Parms();

    // Three fit (a, b, c); a draw of 7 counts a, b, c, a, b, c, a and lands on b.
    bDefaultSeed = SeedDrawing(7);
    char name[CAnimChooser::kMaxSceneName + 1] = "(Automatic)";
    int track = -1;
    TheAnimChooser.ChooseAnim("Intro", name, track);
    EXPECT_STREQ(name, "INTRO_B");
    EXPECT_EQ(track, 2);
    EXPECT_STREQ(TheAnimChooser.mLinkedCountdown, "INTRO_B");
    EXPECT_EQ(TheAnimChooser.mLinkedCountdownCamera, 12);

    // A named intro the directory does not list is left to the draw.
    bDefaultSeed = SeedDrawing(7);
    char missing[CAnimChooser::kMaxSceneName + 1] = "INTRO_MISSING";
    TheAnimChooser.ChooseAnim("Intro", missing, track);
    EXPECT_STREQ(missing, "INTRO_B");

    // The countdown left to the chooser plays what the intro linked.
    char countdown[CAnimChooser::kMaxSceneName + 1] = "(Automatic)";
    TheAnimChooser.ChooseAnim("Countdown", countdown, track);
    EXPECT_STREQ(countdown, "INTRO_B");
    EXPECT_EQ(track, 12);

    // A named intro links the countdown of its own collection.
    TheAnimChooser.DetermineLinkedCountdown("intro_c");
    EXPECT_EQ(TheAnimChooser.mLinkedCountdownCamera, 15);
    TheAnimChooser.DetermineLinkedCountdown("INTRO_NONE");
    EXPECT_EQ(TheAnimChooser.mLinkedCountdownCamera, -1);

    // With nine racers only the intro for any count fits, whatever the draw.
    mRace.mRacerCount = 9;
    std::strcpy(name, "(Automatic)");
    TheAnimChooser.ChooseAnim("Intro", name, track);
    EXPECT_STREQ(name, "INTRO_B");
    mRace.mRaceParms = nullptr;  // no race, nothing fits: the draw finds nothing
    EXPECT_EQ(CAnimChooser::ChooseRandomScene(Attrib::Gen::nis_trigger_race_start::ClassKey(), 8,
                                              CAnimChooser::CompareIntroNIS),
              nullptr);
}

}  // namespace
