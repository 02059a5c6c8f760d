// The cinematic, camera, music and sound hooks as a race script calls them:
// scenes skipped or played, the countdown without a scene, the movie names
// around a scene, the finish camera, generic cameras, the chase cameras put
// back on their cars, the music's transitions and the sound flags.
#include <gtest/gtest.h>

#include <string>

#include "anim/AnimChooser.h"
#include "anim/AnimDirectory.h"
#include "core/hash/bStringHash.h"
#include "camera/CameraAnchor.h"
#include "camera/DrivingCameraMover.h"
#include "camera/KIVManager.h"
#include "gameplay/GMarker.h"
#include "main/Startup.h"
#include "render/View.h"
#include "sim/Sim.h"
#include "sim/SimInternal.h"
#include "sound/SoundPause.h"
#include "support/TestSound.h"
#include "ScriptRaceFixture.h"

namespace {

using ScriptRace::Car;

// Holds the five fields of a queued EPlayRaceNIS that the tests compare, with the texts as strings
// of its own. The tables fill it by position as name, type, track, movie before and movie after,
// so reordering the members would silently swap the two movies or the name and type in the
// expected rows.
struct Scene {
    std::string name;
    std::string type;
    long track;
    std::string pre;
    std::string post;
};

// EXPECT_EQ on a vector of scenes compares element by element through this operator. A member
// added to Scene has to be added here too, or a difference in it would go unnoticed.
bool operator==(const Scene& a, const Scene& b)
{
    return a.name == b.name && a.type == b.type && a.track == b.track && a.pre == b.pre && a.post == b.post;
}

// gtest prints a failed comparison through this operator. It finds it by argument-dependent
// lookup, so it has to stay in the namespace of Scene; otherwise a failure shows raw bytes instead
// of the texts.
std::ostream& operator<<(std::ostream& out, const Scene& s)
{
    return out << "{\"" << s.name << "\", " << s.type << ", " << s.track << ", \"" << s.pre << "\", \"" << s.post
               << "\"}";
}

// Keeps a null text apart from an empty one: a scene asked for with nil is expected as "(null)",
// one asked for with '' as "". Building a std::string straight from a null pointer would be
// undefined behaviour.
std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

// A cinematic that is already on: a scene a hook asks for then stays in the
// queue to be looked at instead of starting a cinematic of its own.
struct RunningCinematic : UCOM::Object, Stubs::StubNIS {
    // UCOM::Object is listed as the first base and is therefore built first, so the pointer handed
    // to StubNIS already refers to a constructed object. Swapping the bases would break that.
    RunningCinematic() : UCOM::Object(1), Stubs::StubNIS(this) {}
};

class GameHooksCinematicsTest : public ScriptRace::Fixture {
protected:
    // gtest builds a new fixture for each test, so the cinematic is on before SetUp runs and lasts
    // until the test has been torn down.
    RunningCinematic mCinematic;
    TestSound mSound;  // control states need a sound system
    // The queues are emptied after the base set-up, so that nothing queued up to this point is
    // counted as the work of a hook.
    void SetUp() override
    {
        Fixture::SetUp();
        EventSys::ClearQueues(0);
    }
    // User mode, chooser and sound switch are globals that outlive the fixture. They are put back
    // here and not at the end of the tests because TearDown also runs after a failed ASSERT has
    // left the test body early.
    void TearDown() override
    {
        Sim::Internal::mUserMode = Sim::USER_SINGLE;
        TheAnimChooser = CAnimChooser();
        IsSoundEnabled = 1;
        Fixture::TearDown();
    }
    // The scenes asked for, oldest first.
    static std::vector<Scene> Scenes()
    {
        std::vector<Scene> out;
        for (const EPlayRaceNIS* e : Events<EPlayRaceNIS>("EPlayRaceNIS")) {
            // The player index is no part of Scene, so it is checked while collecting: a scene
            // queued for another player fails any test that calls this. EXPECT lets the collection
            // go on after a failure.
            EXPECT_EQ(e->fPlayerIdx, 0);
            out.push_back({Text(e->fSceneName), Text(e->fSceneType), e->fCameraTrack, Text(e->fPreMovie),
                           Text(e->fPostMovie)});
        }
        return out;
    }
    // The scenes reported as done without playing: name and type.
    static std::vector<std::pair<std::string, int>> Completed()
    {
        std::vector<std::pair<std::string, int>> out;
        for (const Dudaza::Message* m : ScriptTest::QueuedMessages())
            if (m->mKind == EventSys::Hash32("MNISComplete")) {
                // The cast is unchecked and the queue holds messages of mixed kinds, so the
                // comparison of the kind just before it is what makes reading these fields valid.
                const auto* done = static_cast<const MNISComplete*>(m);
                out.emplace_back(Text(done->fNISName), done->fSceneType);
            }
        return out;
    }
};

using Done = std::vector<std::pair<std::string, int>>;

// The number beside each name is the scene type as the message reports it: Intro gives 1,
// Countdown 5, FinishCam 7 and an unknown type 0. The first row passes a real name, so only the
// split-screen mode accounts for its skip. An automatic scene that is not found is reported with
// an empty name, not with '(Automatic)'.
TEST_F(GameHooksCinematicsTest, ScenesAreSkippedInSplitScreenOrWithoutANameAndReportedDone)
{
    const struct {
        Sim::eUserMode mode;
        const char* call;
        Done done;
    } cases[] = {
        {Sim::USER_SPLIT_SCREEN, "NIS.Play(nil, 'INTRO01', 'Intro', 0, '', '', '')", {{"INTRO01", 1}}},
        {Sim::USER_SINGLE, "NIS.Play(nil, '', 'Countdown', 0, '', '', '')", {{"", 5}}},
        {Sim::USER_SINGLE, "NIS.Play(nil, nil, 'FinishCam', 0, '', '', '')", {{"(null)", 7}}},
        {Sim::USER_SINGLE, "NIS.Play(nil, '', 'NoSuchType', 0, '', '', '')", {{"", 0}}},
        // Automatic scenes the chooser finds none for.
        {Sim::USER_SINGLE, "NIS.Play(nil, '(Automatic)', 'Intro', 0, '', '', '')", {{"", 1}}},
        {Sim::USER_SINGLE, "NIS.Play(nil, '(Automatic)', 'Countdown', 2, '', '', '')", {{"", 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Sim::Internal::mUserMode = c.mode;
        // Without this the second row would still find the INTRO01 completion of the first one and
        // fail.
        EventSys::ClearQueues(0);
        Run(c.call);
        EXPECT_EQ(Completed(), c.done);
        EXPECT_TRUE(Scenes().empty());
    }
}

// A linked countdown wins over the arguments: the script passes track 0, yet COUNT02 plays on its
// linked track 3. With nothing linked, an automatic countdown on track 0 starts the flag girl,
// whereas track 2 in the test above is reported as done. Track -1 does the same for a named
// countdown, but a World scene keeps its -1 and is still queued.
TEST_F(GameHooksCinematicsTest, ACountdownWithoutATrackStartsTheFlagGirlInstead)
{
    const struct {
        const char* linked;  // the countdown the intro linked, with its track
        int linkedTrack;
        const char* call;
        int flagGirls;
        std::vector<Scene> scenes;
    } cases[] = {
        {"", -1, "NIS.Play(nil, '(Automatic)', 'Countdown', 0, '', '', '')", 1, {}},
        {"COUNT02", 3, "NIS.Play(nil, '(Automatic)', 'Countdown', 0, '', '', '')", 0, {{"COUNT02", "Countdown", 3, "", ""}}},
        {"", -1, "NIS.Play(nil, 'COUNT01', 'Countdown', -1, '', '', '')", 1, {}},
        {"", -1, "NIS.Play(nil, 'WORLD01', 'World', -1, '', '', '')", 0, {{"WORLD01", "World", -1, "", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // The linked name sits in a fixed array, so the copy is bounded by its size. Name and
        // track are written in each row, the empty ones included; otherwise the third and fourth
        // rows would still have COUNT02 linked.
        bSNPrintf(TheAnimChooser.mLinkedCountdown, sizeof(TheAnimChooser.mLinkedCountdown), "%s", c.linked);
        TheAnimChooser.mLinkedCountdownCamera = c.linkedTrack;
        EventSys::ClearQueues(0);
        Run(c.call);
        EXPECT_EQ(Queued("MNISFlagGirlStart"), c.flagGirls);
        EXPECT_EQ(Scenes(), c.scenes);
        EXPECT_TRUE(Completed().empty());
    }
}

// Movie names become files of the movie folder: only plain names of a
// bounded length get through; a refused one plays no movie.
TEST_F(GameHooksCinematicsTest, OnlyPlainMovieNamesReachTheScene)
{
    // 63 characters is the longest name that passes; the row with one more, 64, expects no movie.
    const std::string longest(63, 'm');
    const struct {
        std::string movie;
        std::string played;
    } cases[] = {
        {"intro_fmv", "intro_fmv"},
        {longest, longest},
        {longest + "m", ""},
        {"..", ""},
        {"..\\\\..\\\\save", ""},
        {"sub/intro", ""},
        {"sub\\\\intro", ""},
        {"c:intro", ""},
        {"intro..final", "intro..final"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movie);
        EventSys::ClearQueues(0);
        // The same name goes in before and after the scene, so both arguments are put through the
        // check. Backslashes are unescaped twice, by C++ and then by Lua: four in the table are
        // two in the script and one in the name the hook receives.
        Run("NIS.Play(nil, 'ENDING01', 'Ending', 2, '" + c.movie + "', '" + c.movie + "', 'E1')");
        // A refused name costs only the movie: ENDING01 is still expected in the queue, with both
        // movie fields empty. Two dots inside a name pass, as in "intro..final", while ".." alone
        // does not.
        EXPECT_EQ(Scenes(), std::vector<Scene>({{"ENDING01", "Ending", 2, c.played, c.played}}));
    }
}

TEST_F(GameHooksCinematicsTest, APlayedSceneCarriesItsStartMarkerAndEvent)
{
    mParms.mHasStart = true;
    Rebind();
    GMarker marker(GameplayVault::Key("m_start"));
    LuaBoxes::PushBox(L(), &marker, LuaBoxes::kInstanceMeta);
    // lua_setglobal takes the box off the stack and names it, which is how the script text below
    // can pass a C++ object as its first argument.
    lua_setglobal(L(), "marker");
    Run("NIS.Play(marker, 'ENDING01', 'Ending', 1, '', '', 'race_7')");
    const auto scenes = Events<EPlayRaceNIS>("EPlayRaceNIS");
    // ASSERT and not EXPECT, because the next lines index the first element and would read past
    // the end of an empty vector.
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]->fStartMarker.Value, GameplayVault::Key("m_start"));
    EXPECT_EQ(Text(scenes[0]->fEventID), "race_7");
}

// The ranking picks the name, 1 for 'WON' and 2 for 'LOST', and the last argument picks the rest:
// true plays it as an Intro and turns on the intro sound state with one ESndGameState, false plays
// it as a FinishCam and leaves the sound alone.
TEST_F(GameHooksCinematicsTest, TheFinishCameraPlaysTheSceneOfTheOutcome)
{
    zyl::Audio::SoundPause& sound = zyl::Audio::SoundPause::Instance();
    const struct {
        bool won;
        const char* call;
        Scene scene;
        bool endOfRaceSound;
    } cases[] = {
        {true, "Game.PlayFinishCamera('WON', 'LOST', true)", {"WON", "Intro", 0, "", ""}, true},
        {false, "Game.PlayFinishCamera('WON', 'LOST', true)", {"LOST", "Intro", 0, "", ""}, true},
        {true, "Game.PlayFinishCamera('WON', 'LOST', false)", {"WON", "FinishCam", 0, "", ""}, false},
    };
    // The named intros are scenes the animation directory lists.
    static AnimDirectory directory{};
    // The count has to match the entries filled in below, which are known by the hash of their
    // name only.
    directory.mAnimSceneCount = 2;
    directory.mAnimSceneLoadInfo[0].mAnimSceneHash = bStringHash("WON");
    directory.mAnimSceneLoadInfo[1].mAnimSceneHash = bStringHash("LOST");
    TheAnimDirectory = &directory;
    // The first player finished a quick race: first place wins it.
    AddPlayerCar();
    Race().SetRaceContext(GRace::kRaceContext_QuickRace);
    Race().GetRacerInfo(0)->mFinishReason = kFinishReason_Completed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Race().GetRacerInfo(0)->SetRanking(c.won ? 1 : 2);
        // A row with the end-of-race sound leaves this state on. Unless it is turned off first,
        // the third row would find it on from the second.
        sound.SetSoundControlState(eSndState_Off, SNDSTATE_NIS_INTRO, "test");
        EventSys::ClearQueues(0);
        Run(c.call);
        EXPECT_EQ(Scenes(), std::vector<Scene>({c.scene}));
        EXPECT_EQ(sound.IsCtlStateOn(SNDSTATE_NIS_INTRO), c.endOfRaceSound);
        EXPECT_EQ(Events<ESndGameState>("ESndGameState").size(), c.endOfRaceSound ? 1u : 0u);
    }
    // The directory and the sound state are not covered by TearDown, so they are put back here.
    // The checks above are EXPECTs, which do not leave the test body when they fail.
    TheAnimDirectory = nullptr;
    sound.SetSoundControlState(eSndState_Off, SNDSTATE_NIS_INTRO, "test");
}

TEST_F(GameHooksCinematicsTest, OnlyTheChallengeGroupIsAlsoAGamePlayMoment)
{
    for (const char* group : {"Challenge", "CRASHCAMS"}) {
        SCOPED_TRACE(group);
        // Created inside the loop and ahead of the call, so it is listening when the hook runs and
        // starts empty for each group.
        ScriptTest::BusRecorder<MGamePlayMoment> moments("MomentStrm");
        EventSys::ClearQueues(0);
        std::string name = group;
        Run("Camera.SetGenericCamera('" + name + "', 2)");
        lua_gc(L(), LUA_GCCOLLECT, 0);  // the script and its texts are gone
        const auto cameras = Events<ECinematicMoment>("ECinematicMoment");
        ASSERT_EQ(cameras.size(), 1u);
        EXPECT_EQ(Text(cameras[0]->fGenericGroupName), name) << "the event keeps its own copy of the name";
        EXPECT_EQ(cameras[0]->fGenericTrackIndex, 2);
        if (name == "Challenge") {
            ASSERT_EQ(moments.mReceived.size(), 1u);
            EXPECT_EQ(moments.mReceived[0].fAttribKey, 0x76221F3Du);
            EXPECT_EQ(moments.mReceived[0].fWorldID, 0u);
        } else {
            EXPECT_TRUE(moments.mReceived.empty());
        }
    }
}

TEST_F(GameHooksCinematicsTest, CameraStateHooksReachTheirOwners)
{
    Run("NIS.FreezeCamera(true) Camera.SetSmoothExit(true) Game.QueueMidNIS()");
    // The count matters for the loop below, which would pass without checking anything if no such
    // message were queued.
    EXPECT_EQ(Queued("MFreezeCamera"), 1);
    for (const Dudaza::Message* m : ScriptTest::QueuedMessages()) {
        if (m->mKind != EventSys::Hash32("MFreezeCamera")) continue;
        EXPECT_TRUE(static_cast<const MFreezeCamera*>(m)->fIsFrozen);
    }
    EXPECT_TRUE(TheKIVManager.bSmoothExit);
    EXPECT_TRUE(Race().IsMidNISQueued());
    // Turning it off again shows that the hook passes its argument on and does not merely set the
    // flag.
    Run("Camera.SetSmoothExit(false)");
    EXPECT_FALSE(TheKIVManager.bSmoothExit);
}

// A car whose body faces along the simulation's -x at a known place.
struct TurnedCar : Car {
    // A quarter turn about the vertical axis with no translation; the place comes from mPosition.
    // Because the body is turned, a hook that ignored its rotation would put the camera in the
    // wrong place.
    void GetMatrix4(UMath::Matrix4& out) const override
    {
        out = UMath::Matrix4{};
        out.v0 = {0.0f, 0.0f, -1.0f, 0.0f};
        out.v1 = {0.0f, 1.0f, 0.0f, 0.0f};
        out.v2 = {1.0f, 0.0f, 0.0f, 0.0f};
        out.v3 = {0.0f, 0.0f, 0.0f, 1.0f};
    }
};

TEST_F(GameHooksCinematicsTest, ResetCameraPutsEachChaseCameraBehindItsRacersCar)
{
    // mOwnCars keeps the car alive while the race works with the plain pointer taken from it.
    mOwnCars.push_back(std::make_unique<TurnedCar>());
    mOwnCars.back()->mPosition = {1.0f, 2.0f, 3.0f};
    Race().AddSimablePlayer(mOwnCars.back().get());
    CameraAnchor first, second;
    // The movers are given the addresses of the anchors. Locals are destroyed in reverse order, so
    // declaring the anchors first lets them outlive the movers.
    DrivingCameraMover mover1(EVIEW_PLAYER1, &first, 0, POV_OUTSIDE_CLOSE, true);
    DrivingCameraMover mover2(EVIEW_PLAYER2, &second, 0, POV_OUTSIDE_CLOSE, true);
    // Both cameras start at a place that no car occupies and with the snap flag off, so any change
    // seen afterwards comes from the hook.
    first.mGeomPos = second.mGeomPos = bVector3(9.0f, 9.0f, 9.0f);
    mover1.mSnapNext = mover2.mSnapNext = false;

    Run("Game.ResetCamera()");
    // Render (x, y, z) is the simulation's (z, -x, y); the car's forward in
    // render axes is (0, -1, 0), so 5 m behind it is +5 in y.
    EXPECT_NEAR(first.mGeomPos.x, 3.0f, 1e-5f);
    // The car at (1, 2, 3) is at (3, -1, 2) in render axes; moving 5 m back along y gives -1 + 5 =
    // 4 and leaves x and z as they are.
    EXPECT_NEAR(first.mGeomPos.y, 4.0f, 1e-5f);
    EXPECT_NEAR(first.mGeomPos.z, 2.0f, 1e-5f);
    EXPECT_NEAR(first.mGeomRot.v0.y, -1.0f, 1e-5f);
    EXPECT_TRUE(mover1.mSnapNext) << "the chase camera starts afresh";
    EXPECT_EQ(second.mGeomPos.x, 9.0f) << "the second view has no racer";
    EXPECT_FALSE(mover2.mSnapNext);
}

// A transition that can play is only started; its end is not reported yet. Where none is asked
// for, done is reported at once and nothing starts. With the sound off both are expected: the
// request still goes out and is reported done straight away.
TEST_F(GameHooksCinematicsTest, AMusicTransitionIsAskedForOnlyWhenOneCanPlay)
{
    const struct {
        const char* what;
        bool tutorial;
        bool soundOn;
        bool raceParameters;
        int done;
        int started;
    } cases[] = {
        {"a race", false, true, true, 0, 1},
        {"a tutorial race", true, true, true, 1, 0},
        {"no race parameters", false, true, false, 1, 0},
        {"sound off", false, false, true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mParms.mTutorial = c.tutorial;
        Rebind();
        // Cleared after Rebind, so that this is the state the hook meets.
        if (!c.raceParameters) Race().mRaceParms = nullptr;
        IsSoundEnabled = c.soundOn ? 1 : 0;
        // Both recorders listen on the same port and differ only in the message type they take, so
        // a started transition has to send one of each.
        ScriptTest::BusRecorder<MControlPathfinder> path("Transition");
        ScriptTest::BusRecorder<MNotifyMusicFlow> flow("Transition");
        EventSys::ClearQueues(0);
        Run("Music.RequestTransition()");
        EXPECT_EQ(Queued("MNotifyAudioTransitionDone"), c.done);
        EXPECT_EQ(Queued("MNotifyAudioTransitionStarted"), c.started);
        ASSERT_EQ(path.mReceived.size(), static_cast<size_t>(c.started));
        ASSERT_EQ(flow.mReceived.size(), static_cast<size_t>(c.started));
        if (c.started == 1) {
            EXPECT_FALSE(path.mReceived[0].fLicenced);
            EXPECT_EQ(path.mReceived[0].fPathControl, 0u);
            EXPECT_EQ(flow.mReceived[0].fPart, 0);
            EXPECT_EQ(flow.mReceived[0].fMusicType, 0);
        }
    }
    mParms.mTutorial = false;
}

TEST_F(GameHooksCinematicsTest, MusicRequestsGoToTheirPorts)
{
    const struct {
        const char* call;
        const char* port;
        bool licenced;
        unsigned int pathControl;
    } cases[] = {
        {"Music.SetWaitState(true)", "Wait", true, 0},
        {"Music.SetWaitState(false)", "Wait", false, 0},
        {"Music.ForcePursuitMusic()", "Force", false, 4},
        {"Music.ForceLicensedMusic()", "Force", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Listening on the expected port only makes the port part of the check: a message sent
        // elsewhere leaves the recorder empty and the ASSERT below stops the test. The two Force
        // calls differ in nothing but the path control, 4 against 1.
        ScriptTest::BusRecorder<MControlPathfinder> path(c.port);
        Run(c.call);
        ASSERT_EQ(path.mReceived.size(), 1u);
        EXPECT_EQ(path.mReceived[0].fLicenced, c.licenced);
        EXPECT_EQ(path.mReceived[0].fPathEvent, 0u);
        EXPECT_EQ(path.mReceived[0].fPathControl, c.pathControl);
        EXPECT_EQ(path.mReceived[0].fPartID, 0u);
    }
}

TEST_F(GameHooksCinematicsTest, TheRaceOverCueTellsWhetherTheFirstPlayerWon)
{
    AddPlayerCar();
    AddAICar();
    for (int ranking : {1, 2}) {
        SCOPED_TRACE(ranking);
        Racer(0).SetRanking(ranking);
        ScriptTest::BusRecorder<MNotifyMusicFlow> flow("PostRaceFlow");
        // Two calls but only one message is expected on this port, so a second cue from either of
        // them would fail the test.
        Run("Speech.RaceOver() Speech.AbandonRace()");
        ASSERT_EQ(flow.mReceived.size(), 1u);
        EXPECT_EQ(flow.mReceived[0].fPart, ranking == 1 ? 1 : 0);
        EXPECT_EQ(flow.mReceived[0].fMusicType, -1);
    }
}

// The rows build on each other, since the sound's state is not reset between them: the row that
// turns the pause menu off has to follow the one that turns it on, or eNIS_Start would not find
// the mask empty. Flag names are case sensitive; 'efe_pausemenu' and nil fire no event and change
// nothing.
TEST_F(GameHooksCinematicsTest, SoundFlagsFireTheirStateAndPauseOrSwitchTheSound)
{
    zyl::Audio::SoundPause& sound = zyl::Audio::SoundPause::Instance();
    const struct {
        const char* call;
        int state;  // of the game-state event; -1 for none
        bool turningOn;
        bool paused;  // for the pause menu
        unsigned int ctlStates;
    } cases[] = {
        {"Audio.SetFlag('eFE_PauseMenu', true)", 8, true, true, 1u << SNDSTATE_PAUSE},
        {"Audio.SetFlag('eFE_PauseMenu', false)", 8, false, false, 0u},
        {"Audio.SetFlag('eNIS_Start', true)", 2, true, false, 0u},
        {"Audio.SetFlag('eFE_SMSMessaging', true)", 13, true, false, 1u << SNDSTATE_FE_SMS_MESSAGE},
        {"Audio.SetFlag('eFE_SMSMessaging', false)", 13, false, false, 0u},
        {"Audio.SetFlag('efe_pausemenu', true)", -1, false, false, 0u},
        {"Audio.SetFlag(nil, true)", -1, false, false, 0u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EventSys::ClearQueues(0);
        Run(c.call);
        const auto states = Events<ESndGameState>("ESndGameState");
        ASSERT_EQ(states.size(), c.state >= 0 ? 1u : 0u);
        if (c.state >= 0) {
            EXPECT_EQ(states[0]->fState, c.state);
            EXPECT_EQ(states[0]->fTurningOn, c.turningOn);
        }
        EXPECT_EQ(sound.IsPaused(eSNDPAUSE_PAUSEMENU), c.paused);
        // The whole mask is compared and not a single bit, so a control state left on by another
        // flag is caught as well.
        EXPECT_EQ(sound.mActiveCtlStates, c.ctlStates);
    }
}

}  // namespace
