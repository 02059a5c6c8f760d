// Pause reasons and control states: the stacks, the combined masks, the
// music and master voices switched on their group's changes, and the names.
#include <gtest/gtest.h>

#include <string>

#include "audio/product/AudioCore.h"
#include "sound/SoundPause.h"
#include "sound/voice/MasterVoice.h"
#include "sound/voice/ZylPathVoiceFactory.h"
#include "support/TestSound.h"

namespace {

using namespace zyl::Audio;

// Checks how pause reasons and control states combine into a mask of active control states and a
// mask of sound groups left on, and how a group's change reaches the voices. Reasons and directly
// set states are kept apart, and a reason counts toward the masks only through the control state
// it maps to. Each change recomputes the masks, and a voice is paused or resumed only when its
// group's bit flips. This master voice counts those calls, while the music side is read from the
// shared voice factory's paused flag.
struct CountingMaster : MasterVoice {
    void Start() override {}
    void Release() override {}
    qv::audio::core::PlugIn* GetMasterSubmix() override { return nullptr; }
    void SetReverbParams(float, float, float) override {}
    void SetReverbLevels(float, float) override {}
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }
    int pauses = 0, resumes = 0;
};

// Gives each test a fresh SoundPause with every group on and the counters at zero, so that a test
// sees only the switches it causes itself.
struct SoundPauseTest : ::testing::Test {
    void SetUp() override
    {
        core.mpMasterVoice = &master;
        sound->m_pAudioCore = &core;
        // The masks start at 0: the first change turns every group on.
        pause.Resume(eSNDPAUSE_PAUSEMENU, "start");
        // Resuming a reason that was never paused still recomputes the masks, and the effects
        // group going from off to on makes exactly one resume.
        EXPECT_EQ(master.resumes, 1);
        master.resumes = 0;
        // The factory is a single shared instance, so its flag would otherwise keep what the
        // previous test left there.
        ZylPathVoiceFactory::Instance().mbPaused = false;
    }
    // The core is a member declared after the sound system and is destroyed before it, so the
    // pointer must not outlast the test body.
    void TearDown() override { sound->m_pAudioCore = nullptr; }
    void On(eSNDCTLSTATE s) { pause.SetSoundControlState(eSndState_On, s, "test"); }
    void Off(eSNDCTLSTATE s) { pause.SetSoundControlState(eSndState_Off, s, "test"); }
    static bool MusicPaused() { return ZylPathVoiceFactory::Instance().mbPaused; }

    // Declared first so that it is there before the pause object and goes after it; a state set
    // without a sound system is dropped.
    TestSound sound;
    CountingMaster master;
    AudioCore core;
    SoundPause pause;
};

// Contrasts the two lists: pausing twice for one reason leaves one entry, while turning a state on
// twice leaves two. In both, a single resume or off is enough to clear it.
TEST_F(SoundPauseTest, ReasonsAreKeptOnceAndStatesCountEveryOnUntilOneOff)
{
    pause.Pause(eSNDPAUSE_PAUSEMENU, "menu");
    pause.Pause(eSNDPAUSE_PAUSEMENU, "menu");
    EXPECT_EQ(pause.mNumPauses, 1);
    EXPECT_TRUE(pause.IsPaused());
    pause.Resume(eSNDPAUSE_PAUSEMENU, "menu");
    EXPECT_FALSE(pause.IsPaused(eSNDPAUSE_PAUSEMENU));
    EXPECT_FALSE(pause.IsPaused());
    pause.Resume(eSNDPAUSE_PAUSEMENU, "menu");  // not there: only recomputes
    EXPECT_EQ(pause.mActiveCtlStates, 0u);

    On(SNDSTATE_NIS_321);
    On(SNDSTATE_NIS_321);
    EXPECT_EQ(pause.mNumStates, 2);
    // One off takes out both entries, so on and off calls need not be balanced.
    Off(SNDSTATE_NIS_321);
    EXPECT_FALSE(pause.IsCtlStateOn(SNDSTATE_NIS_321));
    EXPECT_EQ(pause.mNumStates, 0);

    // A reason with no control state changes no mask but is recorded.
    pause.Pause(eSNDPAUSE_NIS_ON, "nis");
    EXPECT_TRUE(pause.IsPaused(eSNDPAUSE_NIS_ON));
    EXPECT_EQ(pause.mActiveCtlStates, 0u);
    EXPECT_EQ(pause.mActiveSfxStates, 0xFFFFFFFFu);
    EXPECT_FALSE(pause.IsPaused());

    // The newest reason comes first; a second pause moves it to the front.
    pause.Pause(eSNDPAUSE_FMV, "fmv");
    pause.Pause(eSNDPAUSE_NIS_ON, "nis");
    EXPECT_EQ(pause.mPauseStack[0], eSNDPAUSE_NIS_ON);
    EXPECT_EQ(pause.mPauseStack[1], eSNDPAUSE_FMV);
    // Two reasons are on the stack, but the cinematic one maps to no control state and adds
    // nothing here.
    EXPECT_EQ(pause.mNumPauseStates, 1) << "only the movie stands for a control state";
    EXPECT_EQ(pause.mPauseStateStack[0], SNDSTATE_FMV);
}

// Turns on one state at a time, so whatever is missing from the mask can be put down to that state
// alone.
TEST_F(SoundPauseTest, EachStateSuppressesItsGroupsAndSomeCountAsPaused)
{
    const struct {
        eSNDCTLSTATE state;
        // A complement shows what the state takes away: ~0x1F clears bits 0 to 4 and leaves the
        // rest on, while 0 leaves nothing on.
        unsigned int groups;  // left on
        // Not derived from the mask: SNDSTATE_NISLOADING clears bits 1 to 5 and is not paused,
        // while SNDSTATE_FE clears only bits 1 to 3 and is.
        bool paused;
    } cases[] = {
        {SNDSTATE_INGAME, 0xFFFFFFFFu, false},
        {SNDSTATE_NIS_STORY, ~0x23Du, false},  // the music and cars go, the cinematic's group is set
        {SNDSTATE_PAUSE, ~0x1Fu, true},
        {SNDSTATE_FE, ~0xEu, true},
        {SNDSTATE_MINILOAD, ~0x1Cu, true},
        {SNDSTATE_SYSTEM_HUD, 0u, true},
        {SNDSTATE_NIS_321, ~0x100u, false},
        {SNDSTATE_NISLOADING, ~0x3Eu, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SoundPause::GetDebugControlStateName(c.state, true));
        On(c.state);
        // A state's bit number is its enum value.
        EXPECT_EQ(pause.mActiveCtlStates, 1u << c.state);
        EXPECT_EQ(pause.mActiveSfxStates, c.groups);
        EXPECT_EQ(pause.IsPaused(), c.paused);
        // The state must come off before the next case, or its groups would be missing from that
        // case's mask too.
        Off(c.state);
        EXPECT_EQ(pause.mActiveSfxStates, 0xFFFFFFFFu);
    }
    // The reasons through their control states.
    const struct {
        eSNDPAUSE_REASON reason;
        // MAX_SNDCTL_STATES is the answer for a reason that has no control state.
        eSNDCTLSTATE state;
    } reasons[] = {{ePAUSE_ERROR, SNDSTATE_ERROR},          {eSNDPAUSE_PAUSEMENU, SNDSTATE_PAUSE},
                   {eSNDPAUSE_MOVIE, SNDSTATE_PAUSE},        {eSNDPAUSE_QUITTOFE, SNDSTATE_OFF},
                   {eSNDPAUSE_NIS_ON, MAX_SNDCTL_STATES},    {eSNDPAUSE_PHOTOFINISH, SNDSTATE_PAUSE},
                   {eSNDPAUSE_FMV, SNDSTATE_FMV},            {eSNDPAUSE_FE_UPDATE_SCREEN, SNDSTATE_FE_UPSCREEN},
                   {eSNDPAUSE_FE, SNDSTATE_FE},              {eSNDPAUSE_GENERIC_DIALOG, SNDSTATE_GENERICDIALOG},
                   {eSNDPAUSE_POST_RACE, SNDSTATE_POSTRACESCREEN}, {eSNDPAUSE_CAMERA_SCREEN, SNDSTATE_PAUSE},
                   {eSNDPAUSE_LOADTRANSITION, SNDSTATE_LOADTRANSITION}, {eSNDPAUSE_MINILOAD, SNDSTATE_MINILOAD}};
    for (const auto& r : reasons) EXPECT_EQ(SoundPause::GetCtlState(r.reason), r.state) << r.reason;
    // One past the last reason, 12. An unknown value is treated like a reason without a state.
    EXPECT_EQ(SoundPause::GetCtlState(static_cast<eSNDPAUSE_REASON>(13)), MAX_SNDCTL_STATES);
}

// Two states overlap on the music group, so music is paused by the first and comes back only when
// the last one goes. The flag is altered by hand in between to expose a repeated call, which would
// otherwise leave no trace.
TEST_F(SoundPauseTest, MusicAndMasterVoicesSwitchOnlyWhenTheirGroupChanges)
{
    On(SNDSTATE_STOP_MUSIC);
    EXPECT_TRUE(MusicPaused());
    EXPECT_EQ(master.pauses, 0) << "the effects stay on";
    ZylPathVoiceFactory::Instance().mbPaused = false;  // a second pause would set it again
    On(SNDSTATE_PAUSE);
    EXPECT_FALSE(MusicPaused()) << "the music was paused once";
    EXPECT_EQ(master.pauses, 1);
    ZylPathVoiceFactory::Instance().mbPaused = true;  // a resume would clear it
    // The effects group had only this state against it and resumes, while the music bit is still
    // held off and does not flip.
    Off(SNDSTATE_PAUSE);
    EXPECT_TRUE(MusicPaused()) << "still stopped by the other state";
    EXPECT_EQ(master.resumes, 1);
    Off(SNDSTATE_STOP_MUSIC);
    EXPECT_FALSE(MusicPaused());
    EXPECT_EQ(master.pauses, 1);
    // Turning off the music state leaves the effects group's bit as it was, so the master voice
    // gets no further call.
    EXPECT_EQ(master.resumes, 1);

    // Without an audio core the masks change and nothing is switched, then or later.
    sound->m_pAudioCore = nullptr;
    On(SNDSTATE_PAUSE);
    EXPECT_EQ(pause.mActiveSfxStates, ~0x1Fu);
    // Putting the core back does not replay the pause that was missed, so the pause count stays at
    // 1. The off that follows flips the group's bit on again, which is a new change and brings the
    // resumes from 1 to 2.
    sound->m_pAudioCore = &core;
    Off(SNDSTATE_PAUSE);
    EXPECT_EQ(master.pauses, 1);
    EXPECT_EQ(master.resumes, 2) << "the group came back";
}

// Separates what depends on the sound system from what doesn't, then shows that clearing empties
// the masks but not the lists they are computed from.
TEST_F(SoundPauseTest, StatesBeforeTheSoundSystemAreDroppedReasonsAreKeptAndClearingKeepsTheLists)
{
    ZubSound* const saved = g_pZubSound;
    g_pZubSound = nullptr;
    On(SNDSTATE_NIS_INTRO);
    pause.Pause(eSNDPAUSE_FE, "fe");
    // Must be back before the later On call, which would be dropped without it.
    g_pZubSound = saved;
    EXPECT_EQ(pause.mNumStates, 0);
    EXPECT_FALSE(pause.IsCtlStateOn(SNDSTATE_NIS_INTRO));
    EXPECT_TRUE(pause.IsPaused(eSNDPAUSE_FE));
    // The reason was recorded without a sound system, and its control state counts as well.
    EXPECT_TRUE(pause.IsCtlStateOn(SNDSTATE_FE));

    pause.ClearStates();
    EXPECT_EQ(pause.mActiveCtlStates, 0u);
    // Zero here means every group is off, not that nothing is suppressed.
    EXPECT_EQ(pause.mActiveSfxStates, 0u);
    EXPECT_TRUE(pause.IsPaused(eSNDPAUSE_FE)) << "the reasons stay";
    On(SNDSTATE_INGAME);  // the next change restores the masks
    // The first bit comes back from the reason that was kept, the second from the state just set.
    EXPECT_EQ(pause.mActiveCtlStates, 1u << SNDSTATE_FE | 1u << SNDSTATE_INGAME);
    EXPECT_TRUE(pause.IsPaused());
}

// The lookups are static, so no fixture or sound system is needed.
TEST(SoundPauseNames, EveryStateGroupAndReasonHasItsName)
{
    // Indexed by the state's enum value. The loop runs to MAX_SNDCTL_STATES, so a state added to
    // the enum needs an entry here or the loop reads past the end.
    const char* const shortNames[] = {"OFF", "PAUSE", "INGAME", "FE", "FE_UPSCREEN", "FE_SMS_MESSAGE", "NIS_STORY",
                                      "NIS_INTRO", "NIS_321", "NIS_BLK", "NIS_ARREST", "FMV", "STOP_MUSIC",
                                      "GAMESTARTRACE", "MINILOAD", "ERROR", "SYSTEM_HUD", "NIS_CAM", "POSTRACESCREEN",
                                      "LOADTRANSITION", "GENERICDIALOG", "NISLOADING"};
    for (int s = 0; s < MAX_SNDCTL_STATES; ++s) {
        EXPECT_STREQ(SoundPause::GetDebugControlStateName(s, false), shortNames[s]);
        // The long form is the short one behind the enum's prefix.
        EXPECT_EQ(std::string(SoundPause::GetDebugControlStateName(s, true)), std::string("SNDSTATE_") + shortNames[s]);
    }
    const char* const groups[] = {"MUSIC",   "NIS",       "PLAYER_CAR", "AI_CAR",  "SFX",
                                  "FE_SFX",  "FE_UPDATE_SCREEN", "NIS_INTRO", "NIS_321", "NIS_STORY",
                                  "NIS_ARREST", "NIS_CAM", "POSTRACE", "LOADTRANSITION", "GENERICDIALOG"};
    for (int g = 0; g < 15; ++g) EXPECT_STREQ(SoundPause::GetDebugSFXStateName(g), groups[g]);
    const char* const reasons[] = {"ePAUSE_ERROR",
                                   "eSNDPAUSE_PAUSEMENU",
                                   "eSNDPAUSE_MOVIE",
                                   "eSNDPAUSE_QUITTOFE",
                                   "eSNDPAUSE_NIS_ON",
                                   "eSNDPAUSE_PHOTOFINISH",
                                   "eSNDPAUSE_FMV",
                                   "eSNDPAUSE_FE_UPDATE_SCREEN",
                                   "eSNDPAUSE_FE",
                                   "eSNDPAUSE_GENERIC_DIALOG",
                                   "eSNDPAUSE_POST_RACE",
                                   "eSNDPAUSE_CAMERA_SCREEN",
                                   "eSNDPAUSE_LOADTRANSITION",
                                   "eSNDPAUSE_MINILOAD"};
    // Reasons start at -1 for ePAUSE_ERROR, hence the shift by one: -1 reads entry 0 and 12 reads
    // entry 13.
    for (int r = -1; r <= eSNDPAUSE_MINILOAD; ++r) EXPECT_STREQ(SoundPause::GetPauseReasonName(r), reasons[r + 1]);
    // 22 is the first value past the last state.
    for (int bad : {-2, 22, 100}) {
        EXPECT_STREQ(SoundPause::GetDebugControlStateName(bad, true), "UNKNOWN STATES");
        EXPECT_STREQ(SoundPause::GetDebugControlStateName(bad, false), "UNKNOWN STATES");
    }
    EXPECT_STREQ(SoundPause::GetDebugSFXStateName(15), "UNKNOWN SFX STATE");
    EXPECT_STREQ(SoundPause::GetDebugSFXStateName(-1), "UNKNOWN SFX STATE");
    // -1 is a real reason, so the nearest bad values are 13 above and -2 below.
    EXPECT_STREQ(SoundPause::GetPauseReasonName(13), "UNKNOWN PAUSE REASON");
    EXPECT_STREQ(SoundPause::GetPauseReasonName(-2), "UNKNOWN PAUSE REASON");
}

}  // namespace
