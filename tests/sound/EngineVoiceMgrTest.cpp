// The engine voice managers on the game's patches: the submix each owns,
// what their operations set, and the source voices they make, each sent
// into its own car's submix.
#include "audio/core/PlugIn.h"
#include "audio/core/Voice.h"
#include "audio/plugins/Send.h"
#include "sound/GamePatchTestSupport.h"
#include "sound/vidoriv/EngineVoiceMgr.h"
#include "sound/vidoriv/VidorivPlayerVoices.h"

namespace {

using namespace zyl::Audio;
using VoiceBuilder::EngineSubmix_Patch;
using VoiceBuilder::EngineSubmixLow_Patch;

using EngineVoiceMgrTest = GamePatchSystem;

qv::audio::core::PlugIn* SubmixOfSend(qv::audio::core::PlugIn* send)
{
    return static_cast<qv::audio::core::Send*>(send)->mSubMixConnector.mpSubMix;
}

TEST_F(EngineVoiceMgrTest, TheHighManagerSetsItsSubmixAndFilter)
{
    EngineVoiceMgr* mgr = EngineVoiceMgr::Create(true);
    auto* high = dynamic_cast<EngineVoiceMgrHigh*>(mgr);
    ASSERT_NE(high, nullptr);
    EngineSubmix_Patch* p = high->mpEngineSubmix;
    EXPECT_STREQ(p->mEngineSubmixVoice.mQvVoice->mpName, "SFXObj_engine Player engine submix Voice");
    EXPECT_EQ(mgr->GetEngineSubmix(), p->mEngineSubmixVoice.GetSubMixPlugin());

    mgr->SetReverbLevels(0.25f, 0.5f);
    mgr->SetHarmonicParams(400.0f, 2.0f, 3.0f);
    mgr->SetGain(0.75f);
    mgr->SetAzimuth(-45.0f);
    const float filterBefore = Param<float>(p, p->Frequency_9162D1AC_Handle);
    mgr->SetHighPass(9999.0f);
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
    EngineVoiceMgr* mgr = EngineVoiceMgr::Create(false);
    auto* low = dynamic_cast<EngineVoiceMgrLow*>(mgr);
    ASSERT_NE(low, nullptr);
    EngineSubmixLow_Patch* p = low->mpEngineSubmix;
    EXPECT_STREQ(p->mEngineSubmixLowVoice.mQvVoice->mpName, "SFXObj_engine Player engine submix Voice");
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
    EngineVoiceMgr* a = EngineVoiceMgr::Create(true);
    EngineVoiceMgr* b = EngineVoiceMgr::Create(true);
    VidoRiv::SndVoice* va = a->CreateSndVoice();
    VidoRiv::SndVoice* vb = b->CreateSndVoice();
    ASSERT_NE(va, nullptr);
    ASSERT_NE(vb, nullptr);
    Settle();
    auto* pa = static_cast<VidoRiv::VidorivSndPlayerVoice*>(va)->mpPatch;
    auto* pb = static_cast<VidoRiv::VidorivSndPlayerVoice*>(vb)->mpPatch;
    EXPECT_STREQ(pa->mVidorivSndPlayerVoice.mQvVoice->mpName, "VidoRivSndPlayerVoice");
    EXPECT_EQ(SubmixOfSend(pa->mVidorivSndPlayerVoice.GetSendEngineSubmixPlugin()), a->GetEngineSubmix());
    EXPECT_EQ(SubmixOfSend(pb->mVidorivSndPlayerVoice.GetSendEngineSubmixPlugin()), b->GetEngineSubmix());
    EXPECT_EQ(va->mSubsystem, eSubSystem_Vidoriv);
    EXPECT_EQ(va->mVoiceType, eVoiceType_Sw);
    EXPECT_FALSE(va->mbHasStream);
    EXPECT_EQ(va->mCustomPlayerId, -1);

    va->SetGain(0.5f);
    va->SetPitch(2.0f);
    EXPECT_EQ(Param<float>(pa, pa->Gain_AC76FA90_Handle), 0.5f);
    EXPECT_EQ(Param<float>(pa, pa->Pitch_9A39597F_Handle), 2.0f);

    va->Release();
    vb->Release();
    Settle();
    delete a;
    delete b;
}

}  // namespace
