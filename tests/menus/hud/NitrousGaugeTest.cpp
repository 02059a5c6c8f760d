// The nitrous gauge: each bar's states and contour, the broken and locked
// bars, and the bottles' loops quickening with the change of the total.
#include "menus/hud/HudRaceFixture.h"

#include "attrib/gen/AttribGen.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEScript.h"
#include "menus/hud/NitrousGauge.h"

namespace {

namespace pickup_keys = Attrib::Hash::audio_pickup;

// The gauge is a member, so it is built before StartRace runs in the constructor's body. Toggle
// then switches it on for the Updates that follow.
struct NitrousGaugeTest : HudRaceTest {
    NitrousGaugeTest()
    {
        StartRace("circuit", 1, 2);
        gauge.Toggle(HUD_NITROUS);
    }
    void Update() { gauge.Update(Player()); }
    // Returns a reference into the car's own data, so what a test writes here is what the next
    // Update reads.
    DataIdRace::Car::NosBar& Bar(int i) { return Car().mNos[i]; }

    NitrousGauge gauge{kPackage, 0};
};

TEST_F(NitrousGaugeTest, TheDemoPackageHoldsTheBarsAndTheFourBottles)
{
    // The other tests use these objects and scripts without checking them for null. An element
    // missing from the package is reported here by its index.
    for (int i = 0; i < NitrousGauge::kNumBars; ++i) {
        EXPECT_NE(gauge.mNosMeterBars[i], nullptr) << i;
        EXPECT_NE(gauge.mNosMeterBack[i], nullptr) << i;
        EXPECT_NE(gauge.mNosMeterContour[i], nullptr) << i;
        EXPECT_NE(gauge.mNosDamageBars[i], nullptr) << i;
    }
    for (int j = 0; j < NitrousGauge::kNumBottles; ++j) {
        EXPECT_NE(gauge.mFillingLoopScript[j], nullptr) << j;
        EXPECT_NE(gauge.mEmptyingLoopScript[j], nullptr) << j;
    }
    EXPECT_NE(gauge.mNosGroup, nullptr);
}

// A bar fills until it is exactly full, shows full with its contour, and
// engaging nitrous on it plays the contour's exit once and empties it.
TEST_F(NitrousGaugeTest, ABarFillsShowsFullAndEmptiesWithOneContourExit)
{
    struct Step {
        float fill;
        bool engaged;
        eNitroStates state;
        const char* bar;
        const char* contour;  // null: not restarted this frame
    };
    const Step steps[] = {
        {0.5f, false, NS_FILLING, "FILLING", nullptr},  {0.999f, false, NS_FILLING, "FILLING", nullptr},
        {1.0f, false, NS_FULL, "FULL", "INTRO"},        {1.0f, false, NS_FULL, "FULL", nullptr},
        {1.0f, true, NS_EMPTYING, "EMPTYING", "OUTRO"}, {0.9f, true, NS_EMPTYING, "EMPTYING", nullptr},
        {0.8f, false, NS_FILLING, "FILLING", nullptr},
    };
    // The steps form one run, each starting from the state the last one left. Only exactly 1 is
    // full: 0.999 still fills. Engaging wins over a full bar, and letting go at 0.8 returns it to
    // filling. The contour starts a script only on the two changes, into full and out of it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.fill);
        Bar(0) = {s.fill, s.engaged, true};
        // Puts the contour back to a neutral script before each Update. If Init is still there
        // afterwards, nothing was restarted in this frame; without this, INTRO left over from the
        // frame before would look like a new start.
        FE::Object::SetScript(Object("NOS_FILL_CONTOUR_0"), FEHashUpper("Init"), true);
        Update();
        EXPECT_EQ(gauge.mCurrBarState[0], s.state);
        EXPECT_TRUE(ScriptIs("NOS_FILL_BAR_0", s.bar));
        EXPECT_TRUE(ScriptIs("NOS_FILL_BACK_0", s.bar));
        EXPECT_TRUE(ScriptIs("NOS_FILL_CONTOUR_0", s.contour != nullptr ? s.contour : "Init"));
        EXPECT_FLOAT_EQ(gauge.mNosBarValues[0], s.fill);
    }
    // The bar slides to its fill; its back sits just behind it.
    FEVector2 topLeft, bottomRight;
    // Both checks read what the last step left behind, a fill of 0.8.
    gauge.mNosMeterBars[0]->GetUVs(0, topLeft, bottomRight);
    EXPECT_FLOAT_EQ(bottomRight.x, 0.8f);
    gauge.mNosMeterBack[0]->GetUVs(0, topLeft, bottomRight);
    EXPECT_FLOAT_EQ(bottomRight.x, 1.78f);
}

TEST_F(NitrousGaugeTest, ABrokenBarSoundsOnceUntilItIsBackAndALockedBarSaysSoEveryFrame)
{
    Bar(0).available = false;
    for (int frame = 0; frame < 3; ++frame) Update();
    // Three frames with the broken bar give one sound, since it is tied to the change and not to
    // the state. The bar has to be available for an Update before it can sound again.
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_nitro_bar_broken), 1);
    EXPECT_EQ(mSounds.Newest(0).car, Car(0).GetSimable()) << "on the leader's car";
    EXPECT_TRUE(ScriptIs("NOS_FILL_DAMAGE_0", "SHOW"));
    Bar(0).available = true;
    Update();
    EXPECT_TRUE(ScriptIs("NOS_FILL_DAMAGE_0", "HIDE"));
    Bar(0).available = false;
    Update();
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_nitro_bar_broken), 2) << "broken again";

    Car().mSecondBarLocked = true;
    for (int frame = 0; frame < 3; ++frame) {
        // The bar is set back to FILLING before every Update, so LOCKED can only be seen if this
        // frame has set it again.
        FE::Object::SetScript(Object("NOS_FILL_BAR_1"), FEHashUpper("FILLING"), true);
        Update();
        EXPECT_TRUE(ScriptIs("NOS_FILL_BAR_1", "LOCKED")) << frame;
        EXPECT_EQ(gauge.mCurrBarState[1], NS_LOCKED);
    }
}

TEST_F(NitrousGaugeTest, TheBottleLoopsQuickenWithTheChangeOfTheTotal)
{
    struct Case {
        float rate;
        long length;
    };
    const Case cases[] = {{0.0f, 1200}, {0.004f, 750}, {-0.004f, 750}, {0.008f, 300}, {0.05f, 300}, {-0.02f, 300}};
    // The length falls evenly from 1200 at no change to 300 at 0.008: 0.004 is halfway, and 1200 -
    // 450 = 750. Beyond that it stays at 300, and the sign does not matter, so -0.02 gives 300
    // too.
    for (const Case& c : cases) {
        // The rate is set directly, without an Update, which would work it out from the bars.
        gauge.mNosUsageRate = c.rate;
        gauge.SetNitroBottleAnimRate("FILLING_LOOP");
        for (int j = 0; j < NitrousGauge::kNumBottles; ++j) EXPECT_EQ(gauge.mFillingLoopScript[j]->Length, c.length) << c.rate;
    }
    gauge.mNosUsageRate = 0.004f;
    gauge.SetNitroBottleAnimRate("EMPTYING_LOOP");
    EXPECT_EQ(gauge.mEmptyingLoopScript[3]->Length, 750);
    // 300 is what the last case above left there; the script's name decides which set of loops is
    // changed.
    EXPECT_EQ(gauge.mFillingLoopScript[3]->Length, 300) << "the filling loops keep theirs";
}

TEST_F(NitrousGaugeTest, TheBottlesFollowTheTotalOfBothBars)
{
    struct Step {
        float first, second;
        eNitroStates state;
        const char* script;
    };
    // Each frame's total against the last: rising, still, falling, both full.
    const Step steps[] = {{0.25f, 0.0f, NS_FILLING, "FILLING_LOOP"}, {0.25f, 0.0f, NS_IDLE, "IDLE"},
                          {0.125f, 0.0f, NS_EMPTYING, "EMPTYING_LOOP"}, {1.0f, 1.0f, NS_FULL, "FULL"}};
    // The first total, 0.25, counts as rising from an empty start. The last one, 1 + 1 = 2, rises
    // as well, but full takes precedence over filling.
    for (const Step& s : steps) {
        Bar(0).fill = s.first;
        Bar(1).fill = s.second;
        Update();
        EXPECT_EQ(gauge.mCurrNosState, s.state) << s.script;
        // A filling or emptying bottle runs on into its loop.
        Play(0.2f);
        // All four bottles share one state, taken from the total, and do not follow a bar each.
        for (int j = 0; j < NitrousGauge::kNumBottles; ++j) {
            const std::string bottle = "NOS_BACK_GROUP_" + std::to_string(j);
            EXPECT_TRUE(ScriptIs(bottle.c_str(), s.script)) << s.script << " " << j;
        }
    }
    EXPECT_FLOAT_EQ(gauge.mTotalNosValue, 2.0f);
    // 0.25 is far past the 0.008 at which the loops reach their shortest length.
    EXPECT_EQ(gauge.mFillingLoopScript[0]->Length, 300) << "a change of 0.25 a frame";
}

}  // namespace
