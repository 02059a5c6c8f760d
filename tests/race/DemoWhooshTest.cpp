// The demo race's world sounds: the race data places a whoosh trigger beside
// the road after the start; the player's car, passing it at speed, starts a
// tree whoosh of the demo whoosh bank in a drive-by state. The demo track's
// "Ambience" map puts the race in the one zone its ambience layers name.
#include <gtest/gtest.h>

#include "audio/splicer/Splice.h"
#include "gameplay/GWorldSoundTags.h"
#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"
#include "sound/ZylSpliceManager.h"
#include "sound/world/SFXObj_Ambience.h"
#include "sound/world/SFXObj_Woosh.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

constexpr long kWhooshRaceFrames = 4000;
// The tree block of the whoosh bank: its first splice and its last.
constexpr int kFirstTreeWhoosh = 66;
constexpr int kLastTreeWhoosh = 69;

// The drive-by state's whoosh that plays a splice of the whoosh bank, null for none.
const SFXObj_Woosh* Whooshing()
{
    CSTATEMGR_Base* states = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_DRIVEBY] : nullptr;
    for (int i = 0; states != nullptr && states->GetStateObj(i) != nullptr; ++i) {
        CSTATE_Base* state = states->GetStateObj(i);
        const auto* woosh = static_cast<const SFXObj_Woosh*>(state->GetSFXObject(0));
        if (state->bIsAttached && woosh != nullptr && woosh->m_pWooshSplice != nullptr &&
            woosh->m_pWooshSplice->mpData != nullptr)
            return woosh;
    }
    return nullptr;
}

// Its splice's number in the bank, -1 for none.
int PlayingWhoosh()
{
    const SFXObj_Woosh* woosh = Whooshing();
    for (int index = 0; woosh != nullptr && index <= kLastTreeWhoosh; ++index)
        if (woosh->m_pWooshSplice->mpData == g_pZubSound->mpSpliceManager->FindSplice(SFXObj_Woosh::kWooshBank, index))
            return index;
    return -1;
}

bool AWhooshPlays() { return PlayingWhoosh() >= 0; }

// The main state's ambience object, null before the sound system has it.
const SFXObj_Ambience* Ambience()
{
    CSTATEMGR_Base* main = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_MAIN] : nullptr;
    CSTATE_Base* state = main != nullptr ? main->GetStateObj(0) : nullptr;
    return state != nullptr ? static_cast<const SFXObj_Ambience*>(state->GetSFXObject(1)) : nullptr;
}

class DemoWhoosh : public HeadlessDemoRaceTest {
protected:
    DemoWhoosh() : HeadlessDemoRaceTest("demo_whoosh", false) {}
};

TEST_F(DemoWhoosh, ThePlayersCarPassingTheRoadsideTriggerPlaysATreeWhooshInTheTracksAmbience)
{
    HostRunStats stats;
    const bool heard = StartDemoRaceUntil(MainRunFrame, AWhooshPlays, kWhooshRaceFrames, &stats);
    EXPECT_EQ(GWooshTriggerManager::Get()->mWooshTriggerList.size(), 1u) << "the race data's one trigger";
    ASSERT_TRUE(heard) << "after " << stats.frames << " frames";
    EXPECT_GE(PlayingWhoosh(), kFirstTreeWhoosh);
    EXPECT_LE(PlayingWhoosh(), kLastTreeWhoosh);
    EXPECT_GT(Whooshing()->GetDMixOutput(eVOL_WOOSH_TREE, Morvex::DMixIO::DMX_VOL), 0) << "the mix map hears it";
    // The same race is in the track's one ambience zone.
    ASSERT_NE(Ambience(), nullptr);
    EXPECT_EQ(Ambience()->m_CurrentAmbience, 7) << "the \"ambience\" layer of the track's one zone";
}

}  // namespace
