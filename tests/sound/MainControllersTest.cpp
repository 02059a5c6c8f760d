// The main sound state's controllers: the volume options and global
// conditions as mixer inputs, the sound groups mirrored, the bounded random
// walks; and the player car's world-takeover flag.
#include <gtest/gtest.h>

#include <cstring>

#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"
#include "sound/sfxctl/SFXCTL_Jitter.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_MasterVol.h"
#include "support/DataIdOverride.h"
#include "support/EventQueues.h"
#include "support/TestSound.h"
#include "support/ThrowingAsserts.h"
#include "attrib/VaultTestSupport.h"
#include "lib/TrelImageWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "../audio/TrelTestSupport.h"

namespace {

// Plain globals, since the handler is a free function with nowhere to keep a count. A test sets
// them to 0 before it uses them.
int gBreakerStarts = 0, gBreakerEnds = 0;
void OnBreaker(const MPursuitBreaker& m) { ++(m.fStartBreaker ? gBreakerStarts : gBreakerEnds); }

// The sound module's pause global, as a module bound to it hears it.
struct PauseStateListener {
    PauseStateListener()
    {
        // Starts from an empty registry, whatever an earlier test subscribed.
        Trel::System::HostReset();
        EXPECT_EQ(Trel::System::SetAllocator(&heap), Trel::RESULT_OK);
        EXPECT_EQ(Trel::System::Init(), Trel::RESULT_OK);
        const std::vector<unsigned char> bytes = TrelImageWriter::FromProject("pickups").Write();
        // Words rather than bytes, so that the image is aligned to 4. The size rounds up: 10 bytes
        // need (10 + 3) / 4 = 3 words.
        image.resize((bytes.size() + 3) / 4);
        std::memcpy(image.data(), bytes.data(), bytes.size());
        EXPECT_EQ(Trel::System::Subscribe(image.data(), uint32_t(bytes.size()), "pickups"), Trel::RESULT_OK);
        // The handle caches what it found, and that belonged to a registry now reset; cleared, it
        // is looked up again.
        Trel::gPause_stateHandle.mpPrivate = nullptr;  // resolved against an earlier registry
        EXPECT_EQ(handle.Set(&Trel::Pause_stateId), Trel::RESULT_OK);
        Trel::GlobalVariable::SubscribeFast(&handle, &client);
        // Joining delivers the current value at once. Dropping it leaves only the changes a test
        // causes.
        heard.clear();  // the value it held when the client joined
    }
    // The reset runs before the members are destroyed, while the heap and the image the system
    // uses still exist.
    ~PauseStateListener() { Trel::System::HostReset(); }
    static void Heard(void* value, void* self) { static_cast<PauseStateListener*>(self)->heard.push_back(*static_cast<int*>(value)); }

    trel_test::CountingHeap heap;
    std::vector<uint32_t> image;
    Trel::GlobalVariableHandle handle;
    // Holds this object's address for Heard, so a listener must stay where it was made: a copy
    // would still report to the first.
    Trel::FunctionClient client = {{}, Heard, this};
    std::vector<int> heard;
};

struct MainControllersTest : ::testing::Test {
    MainControllersTest()
    {
        EnsureEventQueues();
        std::memset(mInputs, 0, sizeof mInputs);
        mIO.SetDMixInputPtr(mInputs);
    }
    // A controller has to be given the test's input block before its first update, or it would
    // have nowhere to write.
    void Wire(SndBase& ctl) { ctl.m_pDMixIO = &mIO; }

    TestSound mSound;
    DataIdOverride mData;
    int mInputs[16];
    Morvex::DMixIO mIO;
};

TEST_F(MainControllersTest, TheVolumeOptionsAttenuateUnderTheMasterVolume)
{
    SFXCTL_MasterVol master;
    Wire(master);
    // The inputs are attenuations, 0 for full volume and 32767 for silence. With the master at 1
    // and effects at 0.25, 32767 * (1 - 0.25) gives 24575; with the master at 0 the option makes
    // no difference.
    const struct {
        float master, music, effects;
        int musicInput, effectsInput;
    } cases[] = {{0.0f, 1.0f, 0.5f, 32767, 32767}, {0.0f, 0.0f, 0.0f, 32767, 32767},
                 {1.0f, 1.0f, 0.0f, 0, 32767},     {1.0f, 0.5f, 0.25f, 16383, 24575}};
    // The same controller runs through all the rows, so the options have to be read again at each
    // update and not just once.
    for (const auto& c : cases) {
        mData.SetFloat(DALManager::kMasterVolume, c.master);
        mData.SetFloat(DALManager::kInGameMusicVolume, c.music);
        mData.SetFloat(DALManager::kSoundEffectsVolume, c.effects);
        master.UpdateParams(0.03f);
        EXPECT_NEAR(mInputs[1], c.musicInput, 1) << c.master << " " << c.music;
        EXPECT_NEAR(mInputs[3], c.effectsInput, 1) << c.master << " " << c.effects;
    }
    // Inputs 16 and 17 (three and four racers) lie past the 16-input block, which drops them.
    for (int i = 13; i < 16; ++i) EXPECT_EQ(mInputs[i], 0) << "no race: input " << i;
}

TEST_F(MainControllersTest, PauseAndThePursuitBreakerAreAnnouncedOncePerChange)
{
    // A value planted before the controller is made, to show that its constructor clears the
    // array.
    GameFlowSndState[3] = 5;
    SFXCTL_MasterVol master;
    EXPECT_EQ(GameFlowSndState[3], 0) << "the game-flow sound states start cleared";
    Wire(master);
    Dudaza::HHANDLER breaker = Dudaza::Handler::Create(&OnBreaker, EventSys::Hash32("PursuitBreaker"), 0);
    gBreakerStarts = gBreakerEnds = 0;
    // The pause object is shared by the whole program, so a new value wipes what earlier tests
    // left in it.
    zyl::Audio::SoundPause::Instance() = zyl::Audio::SoundPause();

    mSound->m_eSndGameMode = SND_PURSUITBREAKER;
    // Three updates in the same mode must give one message, since the controller reports the
    // change and not the state.
    for (int i = 0; i < 3; ++i) master.UpdateParams(0.03f);
    // The messages wait in their queue until this flush, so the counts mean nothing before it.
    EventSys::Flush(0);
    EXPECT_EQ(mInputs[8], 32767);
    mSound->m_eSndGameMode = SND_MODE_NONE;
    for (int i = 0; i < 3; ++i) master.UpdateParams(0.03f);
    EventSys::Flush(0);
    EXPECT_EQ(mInputs[8], 0);
    EXPECT_EQ(gBreakerStarts, 1);
    EXPECT_EQ(gBreakerEnds, 1);
    Dudaza::Handler::Destroy(breaker);

    // Made only now, after the updates for the breaker, so that it hears just the pause changes
    // below.
    PauseStateListener pause;
    zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_PAUSEMENU, "menu");
    master.UpdateParams(0.03f);
    master.UpdateParams(0.03f);
    EXPECT_EQ(mInputs[6], 32767);
    EXPECT_EQ(pause.heard, std::vector<int>{1}) << "set once, on the change";
    // A new value in place of the old ends the pause, which the next update sees as a change back
    // to 0.
    zyl::Audio::SoundPause::Instance() = zyl::Audio::SoundPause();
    master.UpdateParams(0.03f);
    EXPECT_EQ(mInputs[6], 0);
    EXPECT_EQ(pause.heard, (std::vector<int>{1, 0}));

    // A negative value ends as 0 at the input, while 3 goes through as it is, not scaled to 32767.
    master.MessagePostRace(MNotifyMusicFlow(-4, 0));
    EXPECT_EQ(mInputs[10], 0);
    master.MessagePostRace(MNotifyMusicFlow(3, 0));
    EXPECT_EQ(mInputs[10], 3);
}

TEST_F(MainControllersTest, TheGameStateInputsMirrorTheSoundGroups)
{
    SFXCTL_GameState state;
    Wire(state);
    // Bits 0, 2 and 15 are set in 0x8005. An active group gives 0 and an inactive one 32767, so
    // these three inputs are the ones expected to be 0.
    zyl::Audio::SoundPause::Instance().mActiveSfxStates = 0x8005u;
    state.UpdateMixerOutputs();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(mInputs[i], i == 0 || i == 2 || i == 15 ? 0 : 32767) << i;
    zyl::Audio::SoundPause::Instance() = zyl::Audio::SoundPause();
}

// ---- Jitter -----------------------------------------------------------------------------

struct JitterVault {
    explicit JitterVault(const char* json)
    {
        std::string error;
        EXPECT_TRUE(VaultWriter::BuildVaultPackFromJson(json, mPack, error)) << error;
        mDb = LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
    }
    ~JitterVault()
    {
        // The vault stays null when loading failed. Unloading happens in the destructor body,
        // before mPack is destroyed, so the bytes outlast the vault loaded from them.
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    std::vector<unsigned char> mPack;
    Attrib::Vault* mDb = nullptr;
};

TEST_F(MainControllersTest, OnlyTenJitterersRunAndTheirValuesAreClampedToAnInput)
{
    // Twelve rows for ten jitterers. The first swings 20000 about 16000, from -4000 to 36000, so
    // it must be clamped at both ends; the others used swing 10 about 100 and stay between 90 and
    // 110.
    JitterVault vault(R"({"vaults": [{"name": "db", "database": true, "classes": ["audiosystem"],
      "collections": [{"class": "audiosystem", "name": "jitterer", "fields": {"JitterParams": [
        [16000.0, 20000.0, 30000.0, 1.0], [100.0, 10.0, 1.0, 1.0], [100.0, 10.0, 1.0, 1.0], [100.0, 10.0, 1.0, 1.0],
        [100.0, 10.0, 1.0, 1.0], [100.0, 10.0, 1.0, 1.0], [100.0, 10.0, 1.0, 1.0], [100.0, 10.0, 1.0, 1.0],
        [100.0, 10.0, 1.0, 1.0], [100.0, 10.0, 1.0, 2.0], [5.0, 1.0, 1.0, 1.0], [5.0, 1.0, 1.0, 1.0]]}}]}]})");
    zyl::Audio::SFXCTL_Jitter jitter;
    Wire(jitter);
    // Reads the rows from the vault, which therefore has to be loaded before this call.
    jitter.InitSFX();
    EXPECT_EQ(jitter.mNumJitterers, 10);
    // The tenth row is the only one ending in 2.0, which shows that it reached the last jitterer.
    // Its input still keeps to 90 to 110 below.
    EXPECT_FLOAT_EQ(jitter.mJitterer[9].mMultiplier, 2.0f);
    bool low = false, high = false;
    for (int frame = 0; frame < 200; ++frame) {
        jitter.UpdateParams(0.03f);
        EXPECT_GE(mInputs[0], 0);
        EXPECT_LE(mInputs[0], 32767);
        // Gathered over all the frames: one value cannot show both ends, but 200 steps of the walk
        // are expected to touch each.
        low = low || mInputs[0] == 0;
        high = high || mInputs[0] == 32767;
        for (int i = 1; i < 10; ++i) {
            EXPECT_GE(mInputs[i], 90) << i;
            EXPECT_LE(mInputs[i], 110) << i;
        }
        EXPECT_EQ(mInputs[10], 0) << "the eleventh is never used";
    }
    EXPECT_TRUE(low && high) << "a walk of mid 16000 and range 20000 reaches both ends of an input";
}

TEST_F(MainControllersTest, AJitterControllerNeedsItsCollectionAndTakesNoControllers)
{
    // The class is there but its "jitterer" collection is not, so InitSFX fails on the missing
    // collection alone.
    JitterVault vault(R"({"vaults": [{"name": "db", "database": true, "classes": ["audiosystem"],
      "collections": [{"class": "audiosystem", "name": "other"}]}]})");
    // Turns a failed assertion into an exception for as long as it lives, so that EXPECT_THROW can
    // catch it.
    ThrowingAsserts asserts;
    zyl::Audio::SFXCTL_Jitter jitter;
    EXPECT_THROW(jitter.InitSFX(), AssertionThrown);
    EXPECT_THROW(jitter.AttachController(nullptr), AssertionThrown);
    EXPECT_EQ(jitter.GetController(0), -1);
}

}  // namespace
