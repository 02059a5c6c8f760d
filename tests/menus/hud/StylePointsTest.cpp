// Style points against the style tracker and the HUD's message board: the
// pop-up of each announced stunt one at a time, the stunts that are dropped,
// the level sounds in split screen and elimination, the drift challenge's
// targets and the career star gauge.
#include "menus/hud/HudRaceFixture.h"

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "frontend/feng/FEImage.h"
#include "gameplay/RUrTheZone.h"
#include "menus/hud/FeStylePoints.h"
#include "menus/hud/GenericMessage.h"
#include "support/GameplayVault.h"
#include "support/LanguageStrings.h"

namespace {

namespace pickup_keys = Attrib::Hash::audio_pickup;

// Four feedback levels of every announced style: 0 to 99, 100 to 199, 200 to
// 299 and 300 up.
std::vector<uint8_t> FeedbackPack()
{
    // Each level packs its range into one number, the lowest points in the lower 16 bits and the
    // highest in the upper 16. The second level is 100 with 199 above it. The last has nothing in
    // the upper half, which leaves it open at the top.
    return GameplayVault::Pack([](VaultWriter::VaultBuilder& db) {
        db.AddClass("stylepoints");
        VaultWriter::CollectionBuilder* feedback = db.AddCollection("stylepoints", 0x32ce7425u);
        for (const char* field : {"Drift_Feedback", "Draft_Feedback", "Air_Feedback", "NOS_feedback"}) {
            feedback->SetUInt(field, 0u | (99u << 16), 0);
            feedback->SetUInt(field, 100u | (199u << 16), 1);
            feedback->SetUInt(field, 200u | (299u << 16), 2);
            feedback->SetUInt(field, 300u, 3);
        }
        db.AddCollection("stylepoints", "default");
    });
}

// The player's HUD object, with its message board.
struct BoardHud : UCOM::Object, Stubs::StubHud {
    // UCOM::Object is the first base, so it is already built when StubHud is given the pointer to
    // it.
    BoardHud() : UCOM::Object(2), StubHud(this) {}
};

constexpr unsigned long kDraftLevel1 = 0xF4BD0E4Au;
constexpr unsigned long kAirLevel3 = 0xCBD1F2C0u;

// The board takes the address of hud and the style block is updated against both, so they are
// declared in that order and destroyed in reverse. One board serves the whole test, while Start
// makes a new style block for each race.
struct StylePointsTest : HudRaceTest {
    StylePointsTest()
    {
        RUrTheZone::Init();
        RUrTheZone::Enable(true);
        AddLanguageString(bStringHashUpper("HUD_FEEDBACK_MSG_LVL_1"), "Great");
        AddLanguageString(0xF9821373u, "Draft");
        AddLanguageString(0x81D35275u, "pts");
        Start("circuit");
    }
    ~StylePointsTest() override
    {
        // The style block goes while its race still exists, then the race, then its records, and
        // the tracker last of all, after everything that reads it.
        style.reset();
        EndRace();
        setup.Clear();  // the race's records go before the feedback vault
        RUrTheZone::Shutdown();
    }
    // A race of this kind with `players` local players, the first one's HUD
    // made afresh.
    void Start(const char* type, int players = 1, RaceRecords::Fill fields = nullptr)
    {
        style.reset();
        // One car more than there are local players, so each race has an opponent even with a
        // single player.
        StartRace(type, players, players + 1, std::move(fields));
        // The number of local racers is what the split-screen cases turn on. It is set before the
        // style block is made.
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, players);
        // Pop-ups reach the board through the player's HUD. StartRace has just set up the race, so
        // the pointer has to be given again each time.
        race->PlayerOf(0).mHud = &hud;
        style = std::make_unique<FeStylePoints>(kPackage, 0);
        style->Toggle(HUD_STYLE_POINTS);
    }
    RUrTheZone& Zone() { return *RUrTheZone::Get(0); }
    // This only queues the stunt with the tracker. It is taken off, and announced or dropped, by a
    // later Update.
    void Stunt(RUrTheZone::Style kind, float points) { Zone().AddStyleInfo({kind, points}); }
    void Update(float dt = 1.0f / 60.0f) { style->Update(Player(), dt); }
    int PopUps() const { return SoundsPlayed(pickup_keys::key_popup_appear); }

    GameplayVault::Loaded vault{FeedbackPack()};
    BoardHud hud;
    GenericMessage board{kPackage, &hud};
    std::unique_ptr<FeStylePoints> style;
};

TEST_F(StylePointsTest, AStuntPopsUpWithItsLevelNamePointsColourAndSound)
{
    Zone().mStylePoints = 1250;
    // 120.6 points fall in the second range, 100 to 199, which is level 1. The text shows 120
    // because the fraction is cut, not rounded. The total of 1250 is the tracker's own number and
    // does not grow by the stunt.
    Stunt(RUrTheZone::kStyleDraft, 120.6f);
    Update();
    EXPECT_STREQ(board.mPrimaryMessages[0].mString, "Great\nDraft 120 pts");
    EXPECT_EQ(board.mPrimaryMessages[0].mIcon, bStringHashUpper("MSG_ICON_LVL_1"));
    EXPECT_EQ(board.mPrimaryMessages[0].mScript, bStringHash("RED"));
    EXPECT_EQ(PopUps(), 1);
    EXPECT_EQ(SoundsPlayed(kDraftLevel1), 1);
    EXPECT_EQ(Text("STYLE_VALUE"), "1250");
    EXPECT_EQ(Text("STYLE_VALUE_SHADOW"), "1250");
    EXPECT_FALSE(Zone().HasStyleBeenPerformed());
    // The full two seconds are still there after the update that showed the pop-up, so that
    // frame's own time is not taken off.
    EXPECT_FLOAT_EQ(style->mStyleMessageTimer, 2.0f);
}

TEST_F(StylePointsTest, TwoStuntsInOneSecondPopUpTwoSecondsApart)
{
    // Both are queued before the first update, so the second has to wait for the first pop-up to
    // end. Its 350 points are level 3.
    Stunt(RUrTheZone::kStyleDraft, 120.0f);
    Stunt(RUrTheZone::kStyleAir, 350.0f);
    struct Step {
        float at;
        int popUps, closed;
    };
    // The first stunt shows at 0.0 and its two seconds run out at 2.0. In that one frame the old
    // pop-up closes and the next one appears, which moves both counts together.
    const Step steps[] = {{0.0f, 1, 0}, {0.5f, 1, 0}, {1.0f, 1, 0}, {1.5f, 1, 0}, {2.0f, 2, 1}, {2.5f, 2, 1}};
    for (const Step& s : steps) {
        // The first step passes no time and each later one half a second, which keeps the sum
        // equal to the time in the table.
        Update(s.at == 0.0f ? 0.0f : 0.5f);
        EXPECT_EQ(PopUps(), s.popUps) << s.at;
        EXPECT_EQ(SoundsPlayed(pickup_keys::key_popup_disappear), s.closed) << s.at;
    }
    EXPECT_EQ(SoundsPlayed(kAirLevel3), 1) << "levels above the table's last use its last sound";
}

TEST_F(StylePointsTest, OnlyDriftsDraftsAirAndUnforcedBoostsAreAnnounced)
{
    struct Case {
        const char* name;
        RUrTheZone::Style kind;
        NitroExitReason exit;
        bool finished;
        bool announced;
    };
    // The forced exit matters for the boost, and the finish stops even a drift. The 150 points lie
    // within a feedback level for each case, so the points are never the reason a stunt is
    // dropped.
    const Case cases[] = {
        {"drift", RUrTheZone::kStyleDrift, kNitroExitReason_Normal, false, true},
        {"drift after the finish", RUrTheZone::kStyleDrift, kNitroExitReason_Normal, true, false},
        {"boost", RUrTheZone::kStyleBoost, kNitroExitReason_Normal, false, true},
        {"forced boost", RUrTheZone::kStyleBoost, kNitroExitReason_Forced, false, false},
        {"burnout", RUrTheZone::kStyleBurnout, kNitroExitReason_Normal, false, false},
        {"360", RUrTheZone::kStyle360, kNitroExitReason_Normal, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new race and style block for each case, since the two-second wait of an earlier pop-up
        // would hold back the next one. The car belongs to the new race, so its nitrous exit is
        // set afterwards.
        Start("circuit");
        mSounds.Clear();
        Car().mNitroExit = c.exit;
        if (c.finished) Racer().SetFinishReason(kFinishReason_Completed);
        Stunt(c.kind, 150.0f);
        Update();
        EXPECT_EQ(PopUps(), c.announced ? 1 : 0);
        EXPECT_FALSE(Zone().HasStyleBeenPerformed()) << "taken off the queue either way";
    }
}

TEST_F(StylePointsTest, SplitScreenAndEliminationKeepTheLevelSoundsQuiet)
{
    struct Case {
        const char* type;
        int players;
        bool quick, levelSound;
    };
    // Two players get the short quick message in place of the primary one, and no level sound. An
    // elimination keeps the primary message and loses only the level sound. The pop-up sound plays
    // in each case.
    const Case cases[] = {{"circuit", 1, false, true}, {"circuit", 2, true, false}, {"eliminationrace", 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + std::to_string(c.players));
        Start(c.type, c.players);
        // The board outlives Start, so its primary slots and quick message are emptied here.
        // Otherwise a message from the case before would still be found below.
        board.StartNewMode(Player(), 0);
        board.mQuickMessagePriority = MESSAGE_PRIORITY_NONE;
        mSounds.Clear();
        Stunt(RUrTheZone::kStyleDraft, 120.0f);
        Update();
        EXPECT_EQ(PopUps(), 1);
        EXPECT_EQ(board.mQuickMessagePriority != MESSAGE_PRIORITY_NONE, c.quick);
        EXPECT_EQ(board.mPrimaryMessages[0].mState != MESSAGE_STATE_NONE, !c.quick);
        EXPECT_EQ(SoundsPlayed(kDraftLevel1), c.levelSound ? 1 : 0);
    }
}

TEST_F(StylePointsTest, ADriftChallengeShowsTheNextTargetWithASoundForEachPassed)
{
    Start("driftchallenge", 1, [](VaultWriter::CollectionBuilder& c) {
        RaceRecords::Float(c, "TargetBronze", 100.0f);
        RaceRecords::Float(c, "TargetSilver", 200.0f);
        RaceRecords::Float(c, "TargetGold", 300.5f);
    });
    struct Step {
        int points;
        const char* target;
        int sounds;
    };
    // At 150 bronze is passed, so silver comes up with one sound. The jump to 350 passes silver
    // and gold in one frame and adds two, making three. After gold its target stays, shown as 300
    // because the half point is cut off.
    const Step steps[] = {{50, "100", 0}, {150, "200", 1}, {160, "200", 1}, {350, "300", 3}, {400, "300", 3}};
    for (const Step& s : steps) {
        // The targets go by the drift points, a separate count from the style total used in the
        // other tests.
        Zone().mDriftPoints = s.points;
        Update();
        EXPECT_EQ(Text("STYLE_TARGET_VALUE"), s.target) << s.points;
        EXPECT_EQ(Text("STYLE_TARGET_VALUE_SHADOW"), s.target);
        EXPECT_EQ(SoundsPlayed(pickup_keys::key_drift_targetpoints_changed), s.sounds) << s.points;
    }
}

TEST_F(StylePointsTest, TheCareerStarGaugeFillsByFifthsOfTheTarget)
{
    ids.SetInt(DALManager::kIsCareerEvent, 1);
    Start("circuit", 1, [](VaultWriter::CollectionBuilder& c) { RaceRecords::Int(c, "TargetStylePoints", 500); });
    struct Step {
        int total;
        int star;
        const char* script;
        unsigned long sound;  // 0: none
    };
    // A target of 500 makes each fifth 100 points, so 250 gives star 2. Reaching it from 0 crosses
    // two fifths but plays one sound, and 280 runs GAIN again without any. At 520 the full sound
    // takes the place of the star sound. The fall to 150 runs LOSE and is silent.
    const Step steps[] = {
        {250, 2, "GAIN", pickup_keys::key_1_star_up}, {280, 2, "GAIN", 0},
        {520, 5, "GAIN", pickup_keys::key_full_points}, {650, 5, "GAIN", 0},  // past the target: as it was
        {150, 1, "LOSE", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.total);
        mSounds.Clear();
        // Put back before each step, so GAIN or LOSE can only come from this update. For 650 it is
        // the SHOW itself that must survive, which proves that no script ran.
        FE::Object::SetScript(Object("STYLE_STAR_GROUP"), FEHashUpper("SHOW"), true);
        Zone().mStylePoints = s.total;
        // The gauge moves on frames with a stunt queued.
        Stunt(RUrTheZone::kStyleBurnout, 10.0f);
        Update();
        EXPECT_EQ(Texture("STYLE_STAR_IMAGE"), FE::String::HashString("HUD_STAR_%d", s.star));
        EXPECT_TRUE(ScriptIs("STYLE_STAR_GROUP", s.total == 650 ? "SHOW" : s.script));
        EXPECT_EQ(SoundsPlayed(pickup_keys::key_1_star_up), s.sound == pickup_keys::key_1_star_up ? 1 : 0);
        EXPECT_EQ(SoundsPlayed(pickup_keys::key_full_points), s.sound == pickup_keys::key_full_points ? 1 : 0);
    }

    // Below 5 points the race has no fifths: the gauge stays as it is.
    Start("circuit", 1, [](VaultWriter::CollectionBuilder& c) { RaceRecords::Int(c, "TargetStylePoints", 4); });
    // The loop ended on star 1. Setting star 0 by hand gives the check below a known picture that
    // any change to the gauge would replace.
    FE::Image::SetTextureHash(FE::Image::FindImage(kPackage, "STYLE_STAR_IMAGE"), FE::String::HashString("HUD_STAR_0"));
    // 300 points are far past the target of 4, but 4 divided by 5 is 0 in whole numbers, so there
    // is no step to count them by and the quintile stays 0.
    Zone().mStylePoints = 300;
    // A burnout is never announced, so it puts a stunt in the queue, as the gauge needs, without
    // bringing up a pop-up.
    Stunt(RUrTheZone::kStyleBurnout, 10.0f);
    Update();
    EXPECT_EQ(Texture("STYLE_STAR_IMAGE"), FE::String::HashString("HUD_STAR_0"));
    EXPECT_EQ(style->mStylePointQuintile, 0);
}

}  // namespace
