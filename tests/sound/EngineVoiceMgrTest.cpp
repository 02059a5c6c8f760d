// The engine voice managers on the game's patches: the submix each owns,
// what their operations set, and the source voices they make, each sent
// into its own car's submix.
#include "audio/core/PlugIn.h"
#include "audio/core/Voice.h"
#include "audio/plugins/Send.h"
#include "audio/slicko/SlickoPlayer.h"
#include "lib/CrossfadeTableWriter.h"
#include "lib/GranularEngineWriter.h"
#include "sound/GamePatchTestSupport.h"
#include "sound/vidoriv/EngineVoiceMgr.h"
#include "sound/tmix/VidoRivPlayer.h"
#include "sound/vidoriv/VidorivPlayerVoices.h"

namespace {

using namespace zyl::Audio;
using VoiceBuilder::EngineSubmix_Patch;
using VoiceBuilder::EngineSubmixLow_Patch;

using EngineVoiceMgrTest = GamePatchSystem;

// The cast is unchecked, so the caller must pass a Send plug-in. Comparing the result with
// GetEngineSubmix shows which car's submix a voice feeds.
qv::audio::core::PlugIn* SubmixOfSend(qv::audio::core::PlugIn* send)
{
    return static_cast<qv::audio::core::Send*>(send)->mSubMixConnector.mpSubMix;
}

TEST_F(EngineVoiceMgrTest, TheHighManagerSetsItsSubmixAndFilter)
{
    EngineVoiceMgr* mgr = EngineVoiceMgr::Create(true);
    // Create returns the base type; the dynamic cast both proves that true selects the high
    // manager and gives access to its patch.
    auto* high = dynamic_cast<EngineVoiceMgrHigh*>(mgr);
    ASSERT_NE(high, nullptr);
    EngineSubmix_Patch* p = high->mpEngineSubmix;
    EXPECT_STREQ(p->mEngineSubmixVoice.mQvVoice->mpName, "SFXObj_engine Player engine submix Voice");
    // The base interface must hand out the submix plug-in of this very patch, since source voices
    // are sent to whatever it returns.
    EXPECT_EQ(mgr->GetEngineSubmix(), p->mEngineSubmixVoice.GetSubMixPlugin());

    mgr->SetReverbLevels(0.25f, 0.5f);
    mgr->SetHarmonicParams(400.0f, 2.0f, 3.0f);
    mgr->SetGain(0.75f);
    mgr->SetAzimuth(-45.0f);
    // Read after SetHarmonicParams, so it is already 400. The loop reads the same parameter after
    // the high-pass call, and a 9999 there would show that the call had reached the harmonic
    // filter.
    const float filterBefore = Param<float>(p, p->Frequency_9162D1AC_Handle);
    mgr->SetHighPass(9999.0f);
    // The cases hold references to handles inside the patch, so they can be used just until the
    // manager is deleted. The values are stored as given, which allows exact comparison.
    struct Case {
        const qv::audio::controller::ParameterHandle& h;
        float value;
    } cases[] = {{p->Gain_8512C72F_Handle, 0.25f}, {p->Gain_BD729FE4_Handle, 0.5f},
                 {p->Frequency_9162D1AC_Handle, 400.0f}, {p->Gain_2F40F6EA_Handle, 2.0f},
                 {p->Q_4CAC466B_Handle, 3.0f},   {p->Gain_64B6F2EC_Handle, 0.75f},
                 {p->Pan_angle_B15B3C9C_Handle, -45.0f}};
    for (const Case& k : cases) EXPECT_EQ(Param<float>(p, k.h), k.value);
    EXPECT_EQ(filterBefore, 400.0f) << "the high-pass call changes nothing here";
    mgr->Update();
    Settle();
    delete mgr;
}

TEST_F(EngineVoiceMgrTest, TheLowManagerSetsItsHighPassAndNoHarmonicFilter)
{
    // False selects the low manager. Its submix voice carries the same name as the high one's, so
    // the cast and not the name tells them apart.
    EngineVoiceMgr* mgr = EngineVoiceMgr::Create(false);
    auto* low = dynamic_cast<EngineVoiceMgrLow*>(mgr);
    ASSERT_NE(low, nullptr);
    EngineSubmixLow_Patch* p = low->mpEngineSubmix;
    EXPECT_STREQ(p->mEngineSubmixLowVoice.mQvVoice->mpName, "SFXObj_engine Player engine submix Voice");
    // The low patch has no harmonic filter to set; the call must be accepted through the base
    // interface and do no harm.
    mgr->SetHarmonicParams(400.0f, 2.0f, 3.0f);
    mgr->SetReverbLevels(0.25f, 0.5f);
    mgr->SetHighPass(150.0f);
    mgr->SetGain(0.75f);
    mgr->SetAzimuth(30.0f);
    struct Case {
        const qv::audio::controller::ParameterHandle& h;
        float value;
    } cases[] = {{p->Gain_8EBD89B8_Handle, 0.25f}, {p->Gain_4A7ECA0D_Handle, 0.5f},
                 {p->Frequency_ED43CFFC_Handle, 150.0f}, {p->Gain_CE7D47E7_Handle, 0.75f},
                 {p->Pan_angle_D811F5E6_Handle, 30.0f}};
    for (const Case& k : cases) EXPECT_EQ(Param<float>(p, k.h), k.value);
    delete mgr;
}

TEST_F(EngineVoiceMgrTest, ASampleVoiceIsNamedAndSendsIntoItsOwnCarsSubmixOnly)
{
    // Two managers stand for two cars. With one alone, a send wired to a shared submix would look
    // correct; here each voice must match its own manager's.
    EngineVoiceMgr* a = EngineVoiceMgr::Create(true);
    EngineVoiceMgr* b = EngineVoiceMgr::Create(true);
    VidoRiv::SndVoice* va = a->CreateSndVoice();
    VidoRiv::SndVoice* vb = b->CreateSndVoice();
    ASSERT_NE(va, nullptr);
    ASSERT_NE(vb, nullptr);
    // The voices are given time to be set up before their patches and send connections are read.
    Settle();
    auto* pa = static_cast<VidoRiv::VidorivSndPlayerVoice*>(va)->mpPatch;
    auto* pb = static_cast<VidoRiv::VidorivSndPlayerVoice*>(vb)->mpPatch;
    EXPECT_STREQ(pa->mVidorivSndPlayerVoice.mQvVoice->mpName, "VidoRivSndPlayerVoice");
    EXPECT_EQ(SubmixOfSend(pa->mVidorivSndPlayerVoice.GetSendEngineSubmixPlugin()), a->GetEngineSubmix());
    EXPECT_EQ(SubmixOfSend(pb->mVidorivSndPlayerVoice.GetSendEngineSubmixPlugin()), b->GetEngineSubmix());
    // These tags mark the voice as a software one of this subsystem, without a stream and with -1
    // as its custom player id.
    EXPECT_EQ(va->mSubsystem, eSubSystem_Vidoriv);
    EXPECT_EQ(va->mVoiceType, eVoiceType_Sw);
    EXPECT_FALSE(va->mbHasStream);
    EXPECT_EQ(va->mCustomPlayerId, -1);

    va->SetGain(0.5f);
    va->SetPitch(2.0f);
    EXPECT_EQ(Param<float>(pa, pa->Gain_AC76FA90_Handle), 0.5f);
    EXPECT_EQ(Param<float>(pa, pa->Pitch_9A39597F_Handle), 2.0f);

    // The voices send into the managers' submixes, so they are released and the release is settled
    // before either manager is deleted.
    va->Release();
    vb->Release();
    Settle();
    delete a;
    delete b;
}

TEST_F(EngineVoiceMgrTest, AGranularVoiceIsMadeBoundToItsDataAndSendsIntoItsSubmix)
{
    // The voice keeps a pointer to these bytes and no copy, as the checks below show, so the
    // vector has to outlive the voice's release.
    std::vector<uint8_t> data = WriteGranularEngine(GranularSweep{}).bytes;
    EngineVoiceMgr* mgr = EngineVoiceMgr::Create(true);
    VidoRiv::SlickoVoice* v = mgr->CreateSlickoVoice(data.data());
    ASSERT_NE(v, nullptr);
    Settle();
    auto* p = static_cast<VidoRiv::VidorivSlickoPlayerVoice*>(v)->mpPatch;
    auto& w = p->mVidorivSlickoPlayerVoice;
    EXPECT_STREQ(w.mQvVoice->mpName, "VidoRivSlickoVoice");
    EXPECT_EQ(Param<void*>(p, p->Slk_file_ptr_BDAA7A9E_Handle), data.data());
    auto* player = static_cast<qv::audio::core::SlickoPlayer*>(w.GetSlickoPlayerPlugin());
    // The patch parameter and the plug-in are checked apart: the first holds the pointer that was
    // given, the second shows that it reached the player.
    EXPECT_EQ(static_cast<void*>(player->pSlkFile), data.data()) << "the player was made bound to the data";
    EXPECT_EQ(SubmixOfSend(w.GetSendEngineSubmixPlugin()), mgr->GetEngineSubmix());

    v->SetSlickoFrequency(4200.0f);
    v->SetShuffleWidth(3.0f);
    // The pitch must not scale the granular frequency: the player still holds 4200 below, not 4200
    // times 1.25.
    v->SetPitch(1.25f);
    v->SetGain(0.5f);
    v->Update();
    v->Play();
    // The values set above are read from the plug-in itself, so pending work has to be carried out
    // first.
    Settle();
    EXPECT_EQ(Param<float>(p, p->Frequency_A4D341C5_Handle), 4200.0f);
    EXPECT_EQ(Param<float>(p, p->Gain_0CFE17A4_Handle), 0.5f);
    using qv::audio::core::SlickoPlayer;
    EXPECT_EQ(player->mAttribute[SlickoPlayer::ATTRIBUTE_SETFREQUENCY].mSafeFloat.value, 4200.0f);
    EXPECT_EQ(player->mAttribute[SlickoPlayer::ATTRIBUTE_SETSHUFFLEWIDTH].mSafeFloat.value, 3.0f);
    EXPECT_TRUE(player->mPlaying);
    v->Release();
    Settle();
    delete mgr;
}

TEST_F(EngineVoiceMgrTest, ACrossfadePlayerMakesAndReleasesTheManagersVoices)
{
    using W = CrossfadeTableWriter;
    W w;
    w.groups = {{0, {{1000.0f, 10000.0f, 0.0f}}}};
    W::Track t;
    // The windows overlap between 3000 and 5000. The test uses 2000 and 6000, each well inside one
    // window and outside the other, so just one voice should exist at a time.
    t.assets = {W::Window(0, 900.0f, 100.0f, 5000.0f, 100.0f), W::Window(1, 3000.0f, 100.0f, 9000.0f, 100.0f)};
    w.tracks = {t};
    // Output 0 is granular and output 1 a sample with 3000 as its reference RPM, so the two
    // windows call for different kinds of voice from the same manager.
    w.outputs = {{TMIX::kOutSlk, 0.0f, WriteGranularEngine(GranularSweep{}).bytes}, {TMIX::kOutSnr, 3000.0f, {}}};
    w.outputs[1].data.resize(64);
    const std::vector<unsigned char> bytes = w.Write();
    // Words instead of bytes give the table 4-byte alignment. The granular voice points into this
    // buffer, so it is declared outside the player's scope.
    std::vector<uint32_t> table((bytes.size() + 3) / 4);
    std::memcpy(table.data(), bytes.data(), bytes.size());

    EngineVoiceMgr* mgr = EngineVoiceMgr::Create(true);
    {
        // The inner scope destroys the player, and with it the voice it still holds, before the
        // manager that made them.
        VidoRiv::VidoRivPlayer player;
        ASSERT_TRUE(player.Initialize(mgr, table.data(), bytes.size(), "engine.tbl"));
        // The pointer leads to the player's own input, so writing through it and calling Update is
        // enough to move the RPM.
        float* rpm = player.GetInParameter(0, 0, 1, 0);
        *rpm = 2000.0f;
        player.Update(0.0f, {});
        auto* slk = dynamic_cast<VidoRiv::VidorivSlickoPlayerVoice*>(player.mVoiceParams[0]);
        ASSERT_NE(slk, nullptr);
        EXPECT_EQ(player.mVoiceParams[1], nullptr);
        auto* plugin = static_cast<qv::audio::core::SlickoPlayer*>(slk->mpPatch->mVidorivSlickoPlayerVoice.GetSlickoPlayerPlugin());
        EXPECT_EQ(static_cast<void*>(plugin->pSlkFile), player.m_pOutParms[0].pData);
        *rpm = 6000.0f;
        player.Update(0.0f, {});
        // Leaving the first window by more than its fade gives the granular voice up and clears
        // its entry, while the sample voice starts in the same update.
        EXPECT_EQ(player.mVoiceParams[0], nullptr);
        auto* snr = dynamic_cast<VidoRiv::VidorivSndPlayerVoice*>(player.mVoiceParams[1]);
        ASSERT_NE(snr, nullptr);
        // The sample plays at the RPM over its reference: 6000 over 3000 is 2.
        EXPECT_EQ(Param<float>(snr->mpPatch, snr->mpPatch->Pitch_9A39597F_Handle), 2.0f);
        Settle();
    }
    Settle();
    delete mgr;
}

}  // namespace
