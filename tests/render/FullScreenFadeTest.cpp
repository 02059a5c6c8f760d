// Full-screen fades, the float colour and the render module's small helpers.
#include "render/FullScreenFade.h"

#include <gtest/gtest.h>

#include "render/Color.h"
#include "render/RenderModule.h"
#include "render/View.h"
#include "support/SimHost.h"
#include "tests/sim/SimStepTestSupport.h"

namespace {

class FullScreenFadeTest : public SimStepFixture {
protected:
    void SetUp() override
    {
        SimStepFixture::SetUp();
        mFade.emplace();
    }
    void TearDown() override
    {
        mFade.reset();
        SimStepFixture::TearDown();
    }
    // One task step; the tint's red channel afterwards.
    int Step(float dt = kStep)
    {
        mFade->OnTask(mFade->mSimulateTask, dt);
        return mFade->GetCurrentTint().r;
    }
    std::optional<FullScreenFade> mFade;
};

TEST_F(FullScreenFadeTest, FadesToBlackHoldsThenReturnsToThePicture)
{
    mFade->FadeScreenTo({0.0f, 0.0f, 0.0f}, 1.0f, 0.5f);
    EXPECT_TRUE(mFade->IsActive());
    std::vector<int> red;
    for (int i = 0; i < 120 && mFade->IsActive(); ++i) red.push_back(Step());
    EXPECT_EQ(red[0], 255) << "starts from white";
    EXPECT_EQ(red[30], 127) << "half way at 0.5 s";
    for (size_t i = 1; i < 60; ++i) EXPECT_LE(red[i], red[i - 1]) << i;
    // Black from the end of the fade through the hold, about 0.5 s.
    int black = 0;
    for (int r : red) black += r == 0;
    EXPECT_GE(black, 30);
    EXPECT_LE(black, 33);
    EXPECT_EQ(red.back(), 255);
    EXPECT_FALSE(mFade->IsActive());
    EXPECT_GE(red.size(), 90u);
    EXPECT_LE(red.size(), 93u);
}

TEST_F(FullScreenFadeTest, EdgesOfTheFadeAndHold)
{
    const struct {
        const char* what;
        float duration, hold;
        std::vector<int> red;  // after each step, until the fade ends
    } cases[] = {
        // Hold 0: cleared on the step where the fading time equals the duration.
        {"no hold", 0.25f, 0.0f, {255, 177, 255}},
        // No duration: the end colour at once (no 0 / 0), then clear or hold.
        {"no duration", 0.0f, 0.0f, {255}},
        {"no duration, held", 0.0f, 0.25f, {100, 100, 100, 100, 255}},
    };
    for (const auto& c : cases) {
        mFade->Clear();
        mFade->FadeScreenTo({100.0f, 100.0f, 100.0f}, c.duration, c.hold);
        std::vector<int> red;
        for (int i = 0; i < 10 && mFade->IsActive(); ++i) red.push_back(Step(0.125f));
        EXPECT_EQ(red, c.red) << c.what;
        EXPECT_FALSE(mFade->IsActive()) << c.what;
    }
}

TEST_F(FullScreenFadeTest, ASecondFadeRestartsTheTimersAndAnEndedFadeStopsItsTask)
{
    mFade->FadeScreenTo({0.0f, 0.0f, 0.0f}, 1.0f, 0.0f);
    for (int i = 0; i < 40; ++i) Step();
    mFade->FadeScreenFromTo({0.0f, 0.0f, 0.0f}, {255.0f, 255.0f, 255.0f}, 1.0f, 0.0f);
    EXPECT_EQ(mFade->mTimeSpentFading, 0.0f);
    EXPECT_EQ(Step(), 0) << "from the new start colour";
    EXPECT_TRUE(mFade->IsActive());

    mFade->Clear();
    EXPECT_EQ(mFade->GetCurrentTint().r, 255);
    EXPECT_TRUE(mFade->OnTask(mFade->mSimulateTask, kStep));  // an idle step stops the task
    EXPECT_FALSE(mFade->IsActive());
}

TEST(RenderHelpers, ColourConversionsAndTheFixedRandom)
{
    EXPECT_EQ(Color::convertToGX(Color(1.5f, -0.2f, 0.5f, 1.0f)), 0xFF007FFFu);
    const Color c(0x80FF0000u);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_NEAR(c.a, 0.502f, 0.0005f);
    Color mid;
    mid.blend(Color::black, Color::white, 0.5f);
    EXPECT_EQ(Color::convertToGX(mid), 0x7F7F7F7Fu);

    RRandom::fastRandom = 0xF874AF01;
    RRandom::randSeed = 1;
    EXPECT_EQ(RRandom::Fixed(), 0x74AFu);
    EXPECT_EQ(RRandom::Fixed(), 0x00AFu);
}

TEST(RenderHelpers, CherryCopsLowerTheRenderModifier)
{
    epInitViews();  // made and wired as start-up does
    const struct {
        unsigned int cherry;
        float modifier;
    } cases[] = {{0, 1.0f}, {2, 0.6f}, {10, 0.25f}};
    for (const auto& c : cases) {
        View::Get(EVIEW_PLAYER1)->NumCopsCherry = c.cherry;
        Render::PreDisplay();
        EXPECT_FLOAT_EQ(Render::RenderModifier, c.modifier) << c.cherry;
        EXPECT_EQ(Render::NumCopsActiveCherry, s32(c.cherry));
        EXPECT_EQ(View::Get(EVIEW_PLAYER1)->NumCopsCherry, 0u);
    }
}

}  // namespace
