// The text-scramble effect: random steps, settling, the directional finish,
// centred labels keeping their place, and the screen's sounds around it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/FEngTextMeasure.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"
#include "main/TimeManager.h"
#include "menus/FEStringRandomizer.h"
#include "menus/MenuScreen.h"
#include "menus/MenuFixtures.h"
#include "support/EventQueues.h"
#include "support/ScopedFEProfiles.h"
#include "support/ScopedFEng.h"

namespace {

// Steps the text-scramble effect by hand and compares the label texts after each step. Tuning
// writes the effect's settings into a scoped vault, Label and Push build and load a package, and
// Advance moves the global real timer that Update reads. The order matters: vault and package must
// exist before the randomizer is constructed, and time must be advanced before an Update that is
// meant to take a step. The last test runs the same effect through a MenuScreen and its sounds.
constexpr unsigned long kRandomize = 0x400;
// While a label is scrambled this flag is set on it, and at the end it goes back to what the label
// had before.
constexpr unsigned long kLiteral = 0x2;

// The character set is the single "#" and the space odds are 0, so scrambled text is predictable
// despite the random draws. A finishOdds of 1 settles a character at its first draw; 1000000 makes
// that so unlikely that only the last step restores the text. One step lasts 0.05 seconds.
std::string Tuning(int total, int random, int finishOdds, bool directional)
{
    return ScopedMenuVault::Sfx("0xFE0D474F", R"("string_randomizer_string": "#", "string_randomizer_frame_length": 0.05, )"
                                              R"("string_randomizer_total_frames": )" + std::to_string(total) +
                                                  R"(, "string_randomizer_random_frames": )" + std::to_string(random) +
                                                  R"(, "string_randomizer_finish_odds": )" + std::to_string(finishOdds) +
                                                  R"(, "string_randomizer_space_odds": 0, "string_randomizer_directional_finish": )" +
                                                  (directional ? "true" : "false"));
}

fng::Object Label(const char* name, const char16_t* text, unsigned long flags, unsigned long format = 0)
{
    fng::Object o;
    o.type = FE_String;
    o.name = name;
    o.text = text;
    o.flags = flags;
    o.format = format;
    FEObjData data{};
    data.Col = FEColor{255, 255, 255, 255};
    data.Pos = FEVector3(100.0f, 50.0f, 0.0f);
    // The horizontal scale of 2 enters the width sum in the centred-label test, where a glyph of
    // 10 takes up 20.
    data.Size = FEVector3(2.0f, 1.0f, 1.0f);
    o.data = fng::WordsOf(data);
    return o;
}

struct RandomizerFixture : ::testing::Test {
    RandomizerFixture() { EnsureEventQueues(); }
    // The real timer is static and the tests add to it, so it is reset to keep their time from
    // reaching later tests.
    ~RandomizerFixture() override { TimeManager::RealTimer = Timer(); }

    // Loads and pushes a package of these labels.
    FEPackage* Push(std::vector<fng::Object> labels)
    {
        fng::Package p;
        p.name = "Scramble";
        p.objects = std::move(labels);
        ScopedFEng::AddPackage(fng::WritePackage(p));
        // The push is only queued here. Frame carries it out, so the package can be looked up only
        // after that call.
        feng->QueuePackagePush("Scramble.fng", 0);
        feng.Frame();
        return feng->FindPackage("Scramble.fng");
    }
    FEString* Find(const char* name) { return dynamic_cast<FEString*>(Package()->FindObjectByHash(FEHashUpper(name))); }
    // The package is looked up anew on each call, because the tests pop it and push another of the
    // same name.
    FEPackage* Package() { return feng->FindPackage("Scramble.fng"); }
    static void Advance(float seconds) { TimeManager::RealTimer.mOSTime += Timer(seconds).mOSTime; }
    static std::u16string Text(const FEString* s)
    {
        std::u16string out;
        // A null string pointer reads as empty text, so the loop tests the pointer before the
        // character.
        for (const short* c = s->string.GetString(); c != nullptr && *c != 0; ++c) out += static_cast<char16_t>(*c);
        return out;
    }
    // One step's time passes, then a tick.
    static void Step(FEStringRandomizer& r)
    {
        Advance(0.05f);
        r.Update();
    }

    ScopedFEng feng;
    ScopedFEProfiles fe;
};

TEST_F(RandomizerFixture, LabelsStayRandomForTheRandomStepsAndAreRestoredByTheLastStep)
{
    struct Row {
        int finishOdds;
        int doneAtStep;  // every character settles at the first draw after the random steps, or never
    };
    // With 3 random steps, odds of 1 settle the whole label at step 4, the first draw after them.
    // With odds of 1000000 the text stays scrambled until step 10, the total, which restores it
    // regardless of the draws.
    for (const Row row : {Row{1, 4}, Row{1000000, 10}}) {
        SCOPED_TRACE(row.finishOdds);
        ScopedMenuVault vault(Tuning(10, 3, row.finishOdds, false));
        Push({Label("A", u"HELLO", kRandomize | kLiteral), Label("B", u"WORLD", kRandomize), Label("C", u"PLAIN", 0)});
        FEStringRandomizer r(Package());
        r.Update();
        EXPECT_EQ(r.GetNumStrings(), 2) << "only flagged labels";
        EXPECT_EQ(r.mCurrFrames, 0) << "no time has passed";
        Advance(0.04f);
        r.Update();
        EXPECT_EQ(r.mCurrFrames, 0) << "a step needs its whole length";
        EXPECT_NE(Find("B")->Flags & kLiteral, 0u) << "the buffer is shown as it stands";
        for (int step = 1; step <= 10; ++step) {
            SCOPED_TRACE(step);
            // The first step adds just 0.01, because 0.04 has already passed above: together they
            // make the 0.05 that a step needs. This shows that time short of a step is kept and
            // not thrown away.
            Advance(step == 1 ? 0.01f : 0.05f);
            r.Update();
            EXPECT_EQ(r.mCurrFrames, step);
            const bool done = step >= row.doneAtStep;
            EXPECT_EQ(Text(Find("A")), done ? u"HELLO" : u"#####");
            EXPECT_EQ(Text(Find("B")), done ? u"WORLD" : u"#####");
            EXPECT_EQ(r.IsDone(), done);
            if (done) break;
        }
        // A had the literal flag before the effect and B did not, so the two checks show that each
        // label gets its own earlier state back.
        EXPECT_NE(Find("A")->Flags & kLiteral, 0u) << "literal text stays literal";
        EXPECT_EQ(Find("B")->Flags & kLiteral, 0u) << "a localised label is localised again";
        EXPECT_EQ(Text(Find("C")), u"PLAIN");
        // The pop takes effect in Frame, and the chunks are unloaded after it, so that the next
        // pass can load a fresh package under the same name.
        feng->QueuePackagePop(1);
        feng.Frame();
        ScopedFEng::UnloadChunks();
    }
}

TEST_F(RandomizerFixture, ADirectionalFinishSettlesOneCharacterPerStepOverTheWholeLabel)
{
    ScopedMenuVault vault(Tuning(10, 3, 1, true));
    Push({Label("A", u"ABCDEFGHIJKLMNOPQRST", kRandomize | kLiteral)});
    FEStringRandomizer r(Package());
    r.Update();
    const std::u16string full = u"ABCDEFGHIJKLMNOPQRST";
    // The tuning asks for 10 steps in total, but one character per step needs 20 for this label,
    // so the total is raised to 20. The 3 random steps do not delay the start: step 1 already
    // shows "A" and 19 marks, and step 3 shows "ABC" and 17.
    for (int step = 1; step < 20; ++step) {
        SCOPED_TRACE(step);
        Step(r);
        EXPECT_EQ(Text(Find("A")), full.substr(0, step) + std::u16string(20 - step, u'#'));
        EXPECT_FALSE(r.IsDone());
    }
    EXPECT_EQ(r.mTotalFrames, 20);
    Step(r);
    EXPECT_EQ(Text(Find("A")), full);
    EXPECT_TRUE(r.IsDone());
}

TEST_F(RandomizerFixture, ACentredLabelKeepsItsPlaceWhileScrambledAndAfter)
{
    TestFont font;
    ScopedMenuVault vault(Tuning(10, 3, 1000000, false));
    Push({Label("A", u"CENTRE", kRandomize | kLiteral, 0x1)});
    FEString* a = Find("A");
    a->Handle = TestFont::Handle();
    // The left edge is the position plus the measured offset, which depends on the alignment.
    // Comparing this sum instead of Pos.x makes the check hold for centred and left-aligned text
    // alike.
    auto left = [&] {
        FETextExtent e;
        EXPECT_TRUE(FEngMeasureText(a, true, kMeasureLayout, false, e));
        return a->GetObjData()->Pos.x + e.xOffset;
    };
    const float before = left();
    ASSERT_FLOAT_EQ(before, 100.0f - 60.0f) << "six glyphs of 10 at scale 2, centred";
    FEStringRandomizer r(Package());
    r.Update();
    Step(r);
    // The alignment bits are cleared during the scramble, so the unchanged left edge below means
    // that the label's position was moved to make up for it.
    EXPECT_EQ(a->Format & 0x3u, 0u);
    EXPECT_FLOAT_EQ(left(), before);
    // One step was taken above, so nine more reach the total of 10, where the text, the format and
    // the position are restored.
    for (int i = 0; i < 9; ++i) Step(r);
    ASSERT_TRUE(r.IsDone());
    EXPECT_EQ(a->Format, 0x1u);
    EXPECT_FLOAT_EQ(a->GetObjData()->Pos.x, 100.0f);
}

TEST_F(RandomizerFixture, WithoutTuningTheEffectIsDoneAtOnceAndTouchesNothing)
{
    Push({Label("A", u"HELLO", kRandomize, 0x1)});
    FEStringRandomizer r(Package());
    // No vault is set up in this test, so the effect is done from construction on. Update then
    // collects no labels, although A carries the flag.
    EXPECT_TRUE(r.IsDone());
    r.Update();
    Step(r);
    EXPECT_EQ(r.GetNumStrings(), 0);
    EXPECT_EQ(Find("A")->Flags & kLiteral, 0u);
    EXPECT_EQ(Find("A")->Format, 0x1u);
    EXPECT_EQ(Text(Find("A")), u"HELLO");
}

// The screen's side: the start and end sounds, and leaving while scrambling.
TEST_F(RandomizerFixture, TheScreenSoundsTheEffectAndAgainWhenLeftWhileScrambling)
{
    const unsigned long done = FEHashUpper("SOUND_STRING_RANDOMIZE_DONE");
    // The total equals the 3 random steps, so the effect ends at step 3 and the loop below needs
    // tick 0 plus three timed ticks.
    ScopedMenuVault vault(Tuning(3, 3, 1, false));
    for (bool labels : {false, true}) {
        SCOPED_TRACE(labels);
        FEPackage* pkg = Push({Label("A", u"HELLO", labels ? kRandomize : 0)});
        ScreenConstructorData data = {"Scramble.fng", pkg, 0};
        // The screen goes before its package does.
        auto owned = std::make_unique<MenuScreen>(&data);
        MenuScreen& screen = *owned;
        // Cleared after the screen is built, so that only sounds from the ticks below are
        // compared.
        feng.mInterface.sounds.clear();
        std::vector<unsigned long> expected;
        for (int tick = 0; tick <= 3; ++tick) {
            if (tick > 0) Advance(0.05f);
            screen.BaseNotify(0xC98356BAu, nullptr, 0, 0);
            // Sent after the first step, while the labels are still scrambled. It accounts for one
            // of the two expected sounds, and the regular finish at tick 3 for the other. In the
            // pass without flagged labels neither is heard.
            if (tick == 1) screen.BaseNotify(0x93E8A57Cu, nullptr, 0, 0);
        }
        feng.Frame();
        if (labels) expected = {done, done};  // the start sound is the any-movie screen's alone
        EXPECT_EQ(feng.mInterface.sounds, expected);
        EXPECT_EQ(screen.pStringRandomizer, nullptr) << "destroyed once done";
        owned.reset();
        feng->QueuePackagePop(1);
        feng.Frame();
        ScopedFEng::UnloadChunks();
    }
}

}  // namespace
