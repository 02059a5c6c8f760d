// Menu and HUD sounds: how a trigger's value picks its player, the text-draw
// loop, the three persistent front-end sounds, the UI strings' mapping, the
// radar of the miscellaneous sound message and the HUD sound object that
// gives them all their volumes.
#include <gtest/gtest.h>

#include <vector>

#include "events/messages/Messages.h"
#include "main/Startup.h"
#include "sound/ZubCommon.h"
#include "sound/ZubFrontEnd.h"
#include "support/TestSound.h"
#include "support/UiSounds.h"

namespace {

using uisound::Heard;
using uisound::Listener;

constexpr int kCommon = Listener::kCommonVolume;
constexpr int kFrontEnd = Listener::kFrontEndVolume;

// The destructor body runs before the members are destroyed, so sound is enabled again by the time
// TestSound goes. That order matters because taking the sounds down does nothing while they are
// disabled.
struct UiSoundTest : ::testing::Test {
    ~UiSoundTest() override { IsSoundEnabled = 1; }
    zyl::Audio::AudioUi& Ui() { return *sound; }
    // Clears the record first, so the result holds only what this trigger caused. The trigger is
    // an int because several cases use values between or at the ends of the named ranges.
    std::vector<Heard> Play(int trigger)
    {
        ui.heard.clear();
        Ui().PlayUISoundFX(static_cast<eMenuSoundTriggers>(trigger));
        return ui.heard;
    }

    TestSound sound;
    Listener ui{false};
};

TEST_F(UiSoundTest, ATriggersValueAloneRoutesItAndNothingSoundsBeforeTheHudObject)
{
    // The rows sit on the edges of the ranges. The common and front-end end markers are silent,
    // 400 to 439 go to the cops-and-robbers sounds, and the end marker after those, 440, falls
    // back to the common player with its number unchanged.
    const struct {
        int trigger;
        std::vector<Heard> heard;
    } cases[] = {
        {UISND_COMMON_SELECT, {{uisound::COMMON, 4, kCommon}}},
        {UISND_COMMON_MAX_NUM, {}},
        {200, {{uisound::FRONT_END, 200, kFrontEnd}}},
        {398, {{uisound::FRONT_END, 398, kFrontEnd}}},
        {UISND_FRONTEND_MAX_NUM, {}},
        {400, {{uisound::COPS_ROBBERS, 400, Listener::kCopsRobbersVolume}}},
        {439, {{uisound::COPS_ROBBERS, 439, Listener::kCopsRobbersVolume}}},
        {UISND_CP_MAX_NUM, {{uisound::COMMON, 440, kCommon}}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Play(c.trigger).empty()) << c.trigger << " before the HUD object";
    // Called directly without a HUD object, the two players answer differently: the common one
    // returns -1, the front-end one 0 although nothing is heard. Callers can't take 0 from the
    // front end as proof of a sound.
    EXPECT_EQ(Ui().m_pCmnSnd->Play(UISND_COMMON_SELECT), -1);
    EXPECT_EQ(Ui().m_pFESnd->Play(UISND_MAIN_GLINT), 0);

    ui.RegisterHud();
    for (const auto& c : cases) EXPECT_EQ(Play(c.trigger), c.heard) << c.trigger;
    EXPECT_EQ(Ui().m_pCmnSnd->Play(UISND_COMMON_SELECT), 0);

    // Without the common player the common sounds go, the front end's stay.
    Ui().DestroyFeCommonSfx();
    EXPECT_TRUE(Play(UISND_COMMON_SELECT).empty());
    EXPECT_EQ(Play(UISND_MAIN_GLINT), (std::vector<Heard>{{uisound::FRONT_END, 212, kFrontEnd}}));
}

TEST_F(UiSoundTest, WithSoundDisabledNothingPlaysAndNoPlayerIsMade)
{
    // The HUD object is registered first, so the silence below is due to the switch alone. The
    // front-end player now returns -1, unlike the 0 it gives when only the HUD object is absent.
    ui.RegisterHud();
    IsSoundEnabled = 0;
    for (int trigger : {int(UISND_COMMON_SELECT), int(UISND_MAIN_GLINT), 400}) EXPECT_TRUE(Play(trigger).empty()) << trigger;
    Ui().PlayFESoundFX({1.0f, 7});
    Ui().StartFEPersistentSoundFX({1.0f, 7});
    EXPECT_TRUE(ui.heard.empty());
    EXPECT_EQ(Ui().m_pCmnSnd->Play(UISND_COMMON_SELECT), -1);
    EXPECT_EQ(Ui().m_pFESnd->Play(UISND_MAIN_GLINT), -1);
    Ui().Destroy();
    EXPECT_NE(Ui().m_pFESnd, nullptr) << "nothing is taken down either";
}

// A listener on the loop's commits: its destroy field is the last word.
struct Commits {
    // Reads the committed data as raw 32-bit words and keeps the fifth. The index depends on the
    // layout of the sample's message and must follow any change to it.
    static void Commit(void* data, void* self) { static_cast<Commits*>(self)->destroy.push_back(static_cast<int32_t*>(data)[4]); }
    // Hands the subscription a pointer to this object, so it must stay where it is while
    // subscribed and be unsubscribed before it goes out of scope.
    Trel::FunctionClient client = {{}, Commit, this};
    std::vector<int> destroy;
};

TEST_F(UiSoundTest, OneTextDrawLoopRunsUntilItsStopAndAStopWithoutOneDoesNothing)
{
    ui.RegisterHud();
    EXPECT_TRUE(Play(UISND_COMMON_TEXTDRAW_STOP).empty()) << "the stop is no sound of its own";
    EXPECT_EQ(Play(UISND_COMMON_TEXT_DRAW), (std::vector<Heard>{{uisound::COMMON, 20, kCommon}}));
    // Kept to show that a second start neither plays again nor replaces the running loop.
    Trel::PlayCommonSample* loop = Ui().m_pCmnSnd->m_pPlayTextLoopSampleHandle;
    ASSERT_NE(loop, nullptr);
    ASSERT_NE(loop->mpClass, nullptr);
    EXPECT_TRUE(Play(UISND_COMMON_TEXT_DRAW).empty()) << "a second start while the loop runs";
    EXPECT_EQ(Ui().m_pCmnSnd->m_pPlayTextLoopSampleHandle, loop);

    // The sound module's side, holding its own reference while it plays.
    Commits commits;
    // Taken while the loop still exists, because the stop clears the handle and this is then the
    // only way to reach the instance. The subscription below adds the reference that keeps it
    // alive for the count.
    Trel::Class* instance = loop->mpClass;
    instance->SubscribeMemberDataFast(&commits.client);
    EXPECT_TRUE(Play(UISND_COMMON_TEXTDRAW_STOP).empty());
    EXPECT_EQ(Ui().m_pCmnSnd->m_pPlayTextLoopSampleHandle, nullptr);
    EXPECT_EQ(commits.destroy, std::vector<int>{1}) << "told to end before it is let go";
    int refs = 0;
    instance->GetRefCount(&refs);
    EXPECT_EQ(refs, 1) << "only the module's reference is left";
    // Gives up the last reference, so the instance must not be used after this line.
    instance->UnsubscribeMemberDataFast(&commits.client);

    EXPECT_EQ(Play(UISND_COMMON_TEXT_DRAW).size(), 1u) << "a new loop after the stop";
}

TEST_F(UiSoundTest, ThreePersistentSoundsAtOnceAndAStopEndsEverySlotOfItsId)
{
    ZubFrontEnd& fe = *Ui().m_pFESnd;
    // Three slots take 30, 31 and 30, the same id twice; 32 finds none free and is dropped without
    // a message. A scale of 0.5 is sent as 16384, and 1.0 further down as 32767.
    for (int id : {30, 31, 30, 32}) Ui().StartFEPersistentSoundFX({0.5f, id});
    EXPECT_EQ(ui.heard, (std::vector<Heard>{{uisound::PERSISTENT, 30, 16384},
                                            {uisound::PERSISTENT, 31, 16384},
                                            {uisound::PERSISTENT, 30, 16384}}))
        << "the fourth is refused; the volume is the mixer's scale, HUD object or not";

    // The stop goes by id, so slots 0 and 2 are both emptied while 31 keeps playing in slot 1. The
    // remaining sounds are not moved up, and the next start fills slot 0.
    Ui().StopFEPersistentSoundFX({0.0f, 30});
    EXPECT_EQ(fe.m_PersistentFeSounds[0], nullptr);
    ASSERT_NE(fe.m_PersistentFeSounds[1], nullptr);
    EXPECT_EQ(fe.m_PersistentFeSounds[1]->mData.id, 31);
    EXPECT_EQ(fe.m_PersistentFeSounds[2], nullptr);

    ui.heard.clear();
    Ui().StartFEPersistentSoundFX({1.0f, 33});
    ASSERT_NE(fe.m_PersistentFeSounds[0], nullptr) << "the first free slot";
    EXPECT_EQ(fe.m_PersistentFeSounds[0]->mData.id, 33);
    EXPECT_EQ(ui.heard, (std::vector<Heard>{{uisound::PERSISTENT, 33, 32767}}));
}

TEST_F(UiSoundTest, SoundsByIdScaleTheFrontEndVolumeAndNeedTheHudObject)
{
    // The type is spelled out because PlayUISoundFX also has an overload taking a trigger.
    Ui().PlayUISoundFX(zyl::Audio::FeSoundInfo{0.5f, 7});
    Ui().PlayFESoundFX({0.5f, 7});
    EXPECT_TRUE(ui.heard.empty());
    ui.RegisterHud();
    // Both calls scale the front-end volume, 16000, even though the first one plays through the
    // common sounds: 0.75 * 16000 = 12000 and 0.3 * 16000 = 4800.
    Ui().PlayUISoundFX(zyl::Audio::FeSoundInfo{0.75f, 7});
    Ui().PlayFESoundFX({0.3f, 9});
    EXPECT_EQ(ui.heard, (std::vector<Heard>{{uisound::COMMON, 7, 12000}, {uisound::FRONT_END, 9, 4800}}));
}

TEST_F(UiSoundTest, AUiStringPlaysTheFirstMappingOfItsExactNameAndADisabledOneSilencesIt)
{
    ui.RegisterHud();
    // Without a mapping collection the string is dropped entirely. That differs from an unknown
    // name when a collection exists, which plays the default sound at volume 0.
    Ui().PlayFengSoundFromString("SND_ACCEPT");
    EXPECT_TRUE(ui.heard.empty()) << "no mapping collection";

    // Names repeat on purpose. SND_ACCEPT stops at id 7 and never reaches 11. SND_BACK stops at
    // its disabled entry, so the enabled id 9 behind it stays unheard. The lower-case name is a
    // separate entry, and as it gives no volume it plays at full front-end volume.
    ui.MapStrings(R"({"name": "SND_ACCEPT", "id": 7, "volume": 0.5}, {"name": "SND_BACK", "id": 3, "enabled": false},
                     {"name": "SND_BACK", "id": 9}, {"name": "SND_ACCEPT", "id": 11}, {"name": "snd_accept", "id": 12})");
    const struct {
        const char* name;
        std::vector<Heard> heard;
    } cases[] = {
        {"SND_ACCEPT", {{uisound::COMMON, 7, kFrontEnd / 2}}},
        {"snd_accept", {{uisound::COMMON, 12, kFrontEnd}}},
        {"SND_BACK", {}},
        // The default sound: id -1 (the module's lowest, 0) at no volume.
        {"SND_NONE", {{uisound::COMMON, 0, 0}}},
    };
    for (const auto& c : cases) {
        ui.heard.clear();
        Ui().PlayFengSoundFromString(c.name);
        EXPECT_EQ(ui.heard, c.heard) << c.name;
    }
}

TEST_F(UiSoundTest, TheRadarMessageRestartsTheRadarWhichGoesOnceFinished)
{
    ui.RegisterHud();
    Trel::gFX_RadarHandle.mpPrivate = nullptr;  // resolved, if ever, in another registry
    ZubCommon& common = *Ui().m_pCmnSnd;
    // The player is reached through the message system, not called: sound 1 leaves the radar alone
    // and sound 0 creates its handle. Update later clears that handle once the sound has finished.
    MMiscSound(1).Send(EventSys::Hash32("Snd"));
    EXPECT_EQ(common.m_pRadar, nullptr) << "only sound 0 is the radar's";
    MMiscSound(0).Send(EventSys::Hash32("Snd"));
    ASSERT_NE(common.m_pRadar, nullptr);
    EXPECT_EQ(common.m_pRadar->mData.volume, Listener::kRadarVolume);
    EXPECT_EQ(common.m_pRadar->mData.iD, 0);
    // Nothing plays it (no radar class is subscribed here): it is finished.
    Ui().Update();
    EXPECT_EQ(common.m_pRadar, nullptr);
}

TEST_F(UiSoundTest, TheHudObjectRegistersWhileItLivesAndCarriesTheGameFlowStates)
{
    // Creating the object is followed by InitSFX, after which both players point at it. Deleting
    // it clears the common player's pointer, so triggers fall silent again and no pointer to a
    // dead object is used.
    SFXObj_FEHUD* hud = static_cast<SFXObj_FEHUD*>(SFXObj_FEHUD::CreateObject(0));
    hud->InitSFX();
    EXPECT_EQ(Ui().m_pCmnSnd->m_pSFXOBJ_FEHUD, hud);
    EXPECT_EQ(Ui().m_pFESnd->m_pSFXOBJ_FEHUD, hud);

    int inputs[Morvex::DMixIO::kSlots];
    // A value the update would not write, so an input left alone can be told from one set to 0.
    for (int& i : inputs) i = -5;
    Morvex::DMixIO io;
    hud->m_pDMixIO = &io;
    hud->UpdateMixerOutputs();  // no input array: nothing to write
    io.SetDMixInputPtr(inputs);
    // The state array is global, so the entry is reset right after the update; the expectations
    // below read only the copied inputs.
    GameFlowSndState[3] = 32767;
    hud->UpdateMixerOutputs();
    GameFlowSndState[3] = 0;
    for (int i = 0; i < kNumGameFlowSndStates; ++i) EXPECT_EQ(inputs[i], i == 3 ? 32767 : 0) << i;
    EXPECT_EQ(inputs[kNumGameFlowSndStates], -5) << "the sixteenth input is not a game-flow state";

    // The object goes before the local mixer block and input array that it points to.
    delete hud;
    EXPECT_EQ(Ui().m_pCmnSnd->m_pSFXOBJ_FEHUD, nullptr);
    EXPECT_TRUE(Play(UISND_COMMON_SELECT).empty());
}

}  // namespace
