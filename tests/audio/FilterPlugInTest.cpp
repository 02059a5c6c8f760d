// The filter plug-ins: settings that change nothing pass the block and
// clear the history once; real settings filter; coefficients follow the
// settings, and a filter leaving a no-op setting starts afresh.
#include "VoicePlugInTestSupport.h"
#include "audio/plugins/ButterworthFilterPlugIns.h"
#include "audio/plugins/Fir64FilterPlugIns.h"
#include "audio/plugins/Iir2FilterPlugIns.h"

namespace {

using namespace audiotest;

// Feeds a two-channel, 256-sample block to a filter's process function and compares channel 1 and
// the mixer's buffer pointer before and after. The tests create plug-ins with Make, change
// attributes with Set and then call PassesUnchanged, which is both the probe and the step that
// moves a filter on. Settings and history stay in the plug-in from one block to the next, so the
// order of Set and PassesUnchanged decides what a later check sees, and history or coefficients
// are read after a block has run.
struct FilterPlugInTest : VoicePlugInTest {
    // Runs a block of a 1 kHz tone plus noise-like ramp; true when the
    // block came back unchanged in place.
    bool PassesUnchanged(PlugIn* p)
    {
        Fill(2, 256, [](uint32_t c, int32_t i) { return std::sin(0.3f * float(i)) + 0.01f * float(c + 1); });
        const std::vector<float> before = Channel(1);
        SampleBuffer* buffer = mixer->mpSampleBuffer[0];
        p->mpPlugInDescRunTime->pPlugInModule->pProcessFn(p, mixer.get(), false);
        // Both halves count: a filter that put another buffer in the slot fails even with equal
        // samples, and the samples are compared without a tolerance.
        return mixer->mpSampleBuffer[0] == buffer && Channel(1) == before;
    }
};

TEST_F(FilterPlugInTest, NoOpSettingsPassTheBlockAndClearTheHistory)
{
    struct Case {
        const char* what;
        PlugIn* p;
    };
    auto* lowPass = Make<LowPassIir2>(2);
    auto* highPass = Make<HighPassIir2>(2);
    auto* bandPass = Make<BandPassIir2>(2);
    auto* highShelf = Make<HighShelfIir2>(2);
    auto* lowShelf = Make<LowShelfIir2>(2);
    auto* peaking = Make<PeakingIir2>(2);
    // At 1000 Hz these three could filter, so it is their untouched gain alone that makes them
    // no-ops here.
    Set(highShelf, HighShelfIir2::ATTRIBUTE_SETFREQUENCY, 1000.0f);
    Set(lowShelf, LowShelfIir2::ATTRIBUTE_SETFREQUENCY, 1000.0f);
    Set(peaking, PeakingIir2::ATTRIBUTE_SETFREQUENCY, 1000.0f);
    const Case cases[] = {
        {"low-pass at its default 96 kHz", lowPass},
        {"high-pass at 0 Hz", highPass},
        {"band-pass 192 kHz wide", bandPass},
        {"high shelf of gain 1", highShelf},
        {"low shelf of gain 1", lowShelf},
        {"peaking of gain 1", peaking},
        {"64-tap low-pass at 96 kHz", Make<LowPassFir64>(2)},
        {"64-tap high-pass at 0 Hz", Make<HighPassFir64>(2)},
        {"64-tap band-pass 192 kHz wide", Make<BandPassFir64>(2)},
        {"Butterworth low-pass at 96 kHz", Make<LowPassButterworth>(2)},
        {"Butterworth high-pass at 0 Hz", Make<HighPassButterworth>(2)},
    };
    for (const Case& c : cases) EXPECT_TRUE(PassesUnchanged(c.p)) << c.what;
    // The band-pass clears on every no-op block.
    bandPass->mIir2[1].mOutHistory.delay1 = 0.5f;
    EXPECT_TRUE(PassesUnchanged(bandPass));
    EXPECT_EQ(bandPass->mIir2[1].mOutHistory.delay1, 0.0f);
    // The others clear once, on the way from an active setting.
    struct Active {
        PlugIn* p;
        int attribute;
        float active, noOp;
        Iir2* history;
    };
    for (const Active& a : {Active{highShelf, HighShelfIir2::ATTRIBUTE_SETGAIN, 2.0f, 1.0f, highShelf->mIir2},
                            Active{lowShelf, LowShelfIir2::ATTRIBUTE_SETGAIN, 2.0f, 1.0f, lowShelf->mIir2},
                            Active{lowPass, LowPassIir2::ATTRIBUTE_SETFREQUENCY, 1000.0f, 96000.0f, lowPass->mIir2}}) {
        Set(a.p, a.attribute, a.active);
        EXPECT_FALSE(PassesUnchanged(a.p));
        // Without a non-zero history after the active block, finding zero after the no-op block
        // would prove nothing.
        ASSERT_NE(a.history[1].mOutHistory.delay1, 0.0f);
        Set(a.p, a.attribute, a.noOp);
        EXPECT_TRUE(PassesUnchanged(a.p));
        EXPECT_EQ(a.history[1].mOutHistory.delay1, 0.0f);
    }
    Set(peaking, PeakingIir2::ATTRIBUTE_SETGAIN, 2.0f);
    EXPECT_FALSE(PassesUnchanged(peaking));
    Set(peaking, PeakingIir2::ATTRIBUTE_SETGAIN, 1.0f);
    EXPECT_TRUE(PassesUnchanged(peaking));
    EXPECT_EQ(peaking->mIir2[1].mOutHistory.delay1, 0.0f);
    // The value is planted while the filter is already off, so it survives; the same plant in the
    // band-pass above is wiped.
    peaking->mIir2[1].mOutHistory.delay1 = 0.5f;
    EXPECT_TRUE(PassesUnchanged(peaking));
    EXPECT_EQ(peaking->mIir2[1].mOutHistory.delay1, 0.5f);  // already off: left alone
}

TEST_F(FilterPlugInTest, ANarrowBandPassFiltersAndLeavingANoOpStartsFromAClearedHistory)
{
    auto* bandPass = Make<BandPassIir2>(2);
    Set(bandPass, BandPassIir2::ATTRIBUTE_SETFREQUENCY, 1000.0f);
    Set(bandPass, BandPassIir2::ATTRIBUTE_SETBANDWIDTH, 100.0f);
    EXPECT_FALSE(PassesUnchanged(bandPass));

    // Active, then a no-op block, then active again: as a fresh filter.
    auto* used = Make<HighPassIir2>(2);
    auto* fresh = Make<HighPassIir2>(2);
    Set(used, HighPassIir2::ATTRIBUTE_SETFREQUENCY, 2000.0f);
    Set(fresh, HighPassIir2::ATTRIBUTE_SETFREQUENCY, 2000.0f);
    // The result is not needed here; the block is run to leave a history that the no-op block must
    // then clear.
    PassesUnchanged(used);
    Set(used, HighPassIir2::ATTRIBUTE_SETFREQUENCY, 0.0f);
    EXPECT_TRUE(PassesUnchanged(used));
    Set(used, HighPassIir2::ATTRIBUTE_SETFREQUENCY, 2000.0f);
    PassesUnchanged(used);
    // Copied before the fresh filter runs, because the next call refills the same channels.
    const std::vector<float> again = Channel(1);
    PassesUnchanged(fresh);
    // Exact equality: any history left from the first active block would show up in the samples of
    // the second.
    EXPECT_EQ(Channel(1), again);
}

TEST_F(FilterPlugInTest, ButterworthOrderAloneRecomputesAndIsHeldToOneToFour)
{
    auto* p = Make<LowPassButterworth>(2);
    Set(p, LowPassButterworth::ATTRIBUTE_SETFREQUENCY, 2000.0f);
    Set(p, LowPassButterworth::ATTRIBUTE_SETORDER, 2.0f);
    PassesUnchanged(p);
    const Butterworth::Coefficients second = p->Filter()->mCoefficients;
    Set(p, LowPassButterworth::ATTRIBUTE_SETORDER, 4.0f);
    PassesUnchanged(p);
    const Butterworth::Coefficients fourth = p->Filter()->mCoefficients;
    // The frequency stays at 2000 Hz between the two copies, so a difference can come only from
    // the order going from 2 to 4.
    EXPECT_NE(std::vector<float>(second.a, second.a + 5), std::vector<float>(fourth.a, fourth.a + 5));

    struct Case {
        float order;
        float applied;
    };
    // 9 is held to 4 and -3 to 1, while 2.7 loses its fraction and becomes 2. The order in use is
    // read from the previous-attribute slot after a block, not from the value that was set.
    for (const Case& c : {Case{9.0f, 4.0f}, Case{-3.0f, 1.0f}, Case{2.7f, 2.0f}}) {
        Set(p, LowPassButterworth::ATTRIBUTE_SETORDER, c.order);
        PassesUnchanged(p);
        EXPECT_EQ(p->mAttributePrevious[1], c.applied) << c.order;
    }
}

}  // namespace
