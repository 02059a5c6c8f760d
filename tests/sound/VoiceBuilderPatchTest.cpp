// The game's voice-builder patches and the master voice on "Global".
#include "audio/core/PlugIn.h"
#include "audio/output/Dac.h"
#include "audio/plugins/Pan2D1.h"
#include "sound/GamePatchTestSupport.h"
#include "sound/voice/MasterVoiceImp.h"
#include "sound/voice/ZylPatches.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace zyl::Audio;
using VoiceBuilder::DefaultQumsSwSamplePlayer_Patch;
using VoiceBuilder::Global_Patch;

TEST(VoiceBuilderPatches, TheGameDeclaresTenPatchesInLoadOrder)
{
    // The same names serve three purposes: the load order, the patch names and, with ".ptc" added,
    // the file names. A patch that is added, renamed or moved has to be changed here too.
    static const char* const kNames[] = {"Global", "VidorivSndPlayer", "VidorivSlickoPlayer",
                                         "DefaultQumsHwSamplePlayer", "DefaultQumsSwSamplePlayer", "EngineSubmix",
                                         "EngineSubmixLow", "Music", "StreamPlayer", "SplicerHw"};
    PatchRegistryList list;
    ZylPatches().AddPatches(list);
    ASSERT_EQ(list.mCount, 10u);
    for (uint32_t i = 0; i < list.mCount; ++i) {
        EXPECT_STREQ(list.mItems[i]->getPatchName(), kNames[i]);
        EXPECT_EQ(std::string(list.mItems[i]->getPatchBinaryFileName()), std::string(kNames[i]) + ".ptc");
    }
    EXPECT_EQ(list.mItems[0], Global_Patch::getPatchRegistry()) << "one registry per kind";

    Global_Patch global;
    EXPECT_EQ(global.getNumVoices(), 3);
    EXPECT_STREQ(global.getVoiceWrapper(0)->mVoiceName, "Master");
    EXPECT_STREQ(global.getVoiceWrapper(1)->mVoiceName, "ReverbEnvironment");
    EXPECT_STREQ(global.getVoiceWrapper(2)->mVoiceName, "ReverbTunnel");
    // From here on a failed assert throws instead of ending the run, so the two misuses can be
    // checked: a voice index past the last of three, and a plug-in asked for before the patch is
    // constructed.
    ThrowingAsserts asserts;
    EXPECT_THROW(global.getVoiceWrapper(3), AssertionThrown);
    EXPECT_THROW(global.mMasterVoice.GetSubMixPlugin(), AssertionThrown) << "not bound before construction";
}

using VoiceBuilderPatchTest = GamePatchSystem;

TEST_F(VoiceBuilderPatchTest, StartUpLoadsEveryPatchOnce)
{
    // The fixture has already loaded the patches, so the calls below are a second load. Both
    // levels refuse it by assert: the manager as a whole, and a registry that already holds data,
    // even when it is given the same data again.
    ASSERT_EQ(manager.mPatchList.mCount, 10u);
    for (uint32_t i = 0; i < manager.mPatchList.mCount; ++i)
        EXPECT_NE(manager.mPatchList.mItems[i]->mPatchData, nullptr) << manager.mPatchList.mItems[i]->getPatchName();
    ThrowingAsserts asserts;
    EXPECT_THROW(manager.LoadPatchData(&allocator), AssertionThrown);
    EXPECT_THROW(manager.mPatchList.mItems[0]->SetPatchData(manager.mPatchList.mItems[0]->mPatchData), AssertionThrown);
}

// The shut-down's unload gives every file back, so that no registry, which
// outlives the audio core, is left holding one when it goes (its destructor
// asserts on a file still held), and a later start-up may load them again.
TEST_F(VoiceBuilderPatchTest, UnloadingGivesEveryPatchFileBack)
{
    // Unloading also clears the loaded flag and the controller system. The registries themselves
    // stay in the list, with their data pointers set back to null.
    manager.UnloadPatchData();
    EXPECT_FALSE(manager.mPatchDataLoaded);
    EXPECT_EQ(manager.mQvAudioControllerSystem, nullptr);
    for (uint32_t i = 0; i < manager.mPatchList.mCount; ++i)
        EXPECT_EQ(manager.mPatchList.mItems[i]->mPatchData, nullptr) << manager.mPatchList.mItems[i]->getPatchName();
}

// Follows a patch through its whole life: create, initialize, construct, update, shut down,
// release. A parameter written between initialize and construct is used in building the voice; one
// written later waits for Update.
TEST_F(VoiceBuilderPatchTest, ParametersReachConstructionOrTheNextUpdateAndReleaseUnbinds)
{
    auto* patch = QvPatchManager::Create<DefaultQumsSwSamplePlayer_Patch>();
    manager.InitializePatch(patch);
    // Written after InitializePatch and before ConstructPatch, so the player is built with two
    // channels.
    patch->getQvPatch()->SetParameter(patch->Output_Channels_3D5B584D_Handle, 2);
    manager.ConstructPatch(patch);
    auto& voice = patch->mDefaultQumsSwSamplePlayerVoice;
    EXPECT_EQ(voice.GetSndPlayer1Plugin()->mOutputChannels, 2) << "written before construction";

    qv::audio::core::PlugIn* pan = voice.GetPan2D1Plugin();
    // A filler that GetAttribute overwrites; the value read is kept in before for comparison.
    float angle = -1.0f;
    pan->GetAttribute(qv::audio::core::Pan2D1::ATTRIBUTE_SETPANANGLE, &angle);
    const float before = angle;
    // Only the patch's parameter changes here. Update passes it on to the plug-in and Settle lets
    // the audio core carry it out, so the new angle is read after both.
    patch->getQvPatch()->SetParameter(patch->Pan_angle_396F97ED_Handle, 90.0f);
    pan->GetAttribute(qv::audio::core::Pan2D1::ATTRIBUTE_SETPANANGLE, &angle);
    EXPECT_EQ(angle, before) << "not before the update";
    patch->Update();
    Settle();
    pan->GetAttribute(qv::audio::core::Pan2D1::ATTRIBUTE_SETPANANGLE, &angle);
    EXPECT_EQ(angle, 90.0f);

    // Shutdown unbinds the voice and the underlying patch but leaves the object itself readable.
    // The checks therefore stand between Shutdown and Release.
    patch->Shutdown();
    EXPECT_EQ(voice.mppPluginPtrs, nullptr);
    EXPECT_EQ(voice.mQvVoice, nullptr);
    EXPECT_EQ(patch->mQvPatch, nullptr);
    patch->Release();
}

TEST_F(VoiceBuilderPatchTest, TheMasterVoiceSetsItsOutputAndHoldsReverbLevelsWhilePaused)
{
    MasterVoiceFactoryImp factory;
    auto* master = static_cast<MasterVoiceImp*>(factory.CreateMasterVoice(&core));
    Global_Patch* p = master->mpMasterPatch;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Param<float>(p, p->Sample_rate_4C2081EC_Handle), 32000.0f);
    EXPECT_EQ(Param<float>(p, p->Mode_187F1D83_Handle), 5.0f);
    EXPECT_EQ(Param<float>(p, p->Reverb_time_73EDC2C8_Handle), 0.0f);
    EXPECT_EQ(Param<float>(p, p->Reverb_time_A0266F3C_Handle), 0.0f);
    EXPECT_EQ(master->GetMasterSubmix(), p->mMasterVoice.mppPluginPtrs[0]);

    // Start runs the output in real time.
    using qv::audio::core::Dac;
    ASSERT_EQ(Dac::sProcessingMode, Dac::PROCESSING_STOPPED);
    // The lock is given up around Start and the execution of the queued commands, then taken again
    // for the rest of the test.
    system->Unlock();
    master->Start();
    system->ExecuteCommands();
    EXPECT_EQ(Dac::sProcessingMode, Dac::PROCESSING_REALTIME);
    system->Lock();
    // Stops the output again, so that it doesn't keep running in real time during the reverb
    // checks.
    p->mMasterVoice.GetDacPlugin()->Event1(Dac::EVENT_STOP, nullptr);
    Settle();

    master->SetReverbParams(1.5f, 12.0f, 0.75f);
    EXPECT_EQ(Param<float>(p, p->Reverb_time_73EDC2C8_Handle), 1.5f);
    EXPECT_EQ(Param<float>(p, p->Space_size_34E456AA_Handle), 12.0f);
    EXPECT_EQ(Param<float>(p, p->Brightness_211C90E7_Handle), 0.75f);

    // The two gains are read through lambdas so that each check fetches the current parameter.
    // SetReverbLevels takes the ambience level first and the tunnel level second.
    const auto tunnel = [&] { return Param<float>(p, p->Gain_388FC69D_Handle); };
    const auto ambience = [&] { return Param<float>(p, p->Gain_2494FE68_Handle); };
    master->SetReverbLevels(0.25f, 0.5f);
    EXPECT_EQ(ambience(), 0.25f);
    EXPECT_EQ(tunnel(), 0.5f);
    // Pausing twice and resuming once brings the sound back, so pauses are not counted. The levels
    // set in between are stored while the gains stay 0, and Resume applies those newer levels,
    // 0.125 and 0.75, not the ones from before the pause.
    master->Pause();
    master->Pause();
    EXPECT_EQ(ambience(), 0.0f);
    EXPECT_EQ(tunnel(), 0.0f);
    master->SetReverbLevels(0.125f, 0.75f);
    EXPECT_EQ(ambience(), 0.0f) << "paused: only stored";
    master->Resume();
    EXPECT_EQ(ambience(), 0.125f);
    EXPECT_EQ(tunnel(), 0.75f);

    // Release lets the patch go but does not free the master voice. The destructor is called by
    // hand and the memory returned through the operator delete that takes a category, which a
    // plain delete expression would not pass.
    master->Release();
    EXPECT_EQ(master->mpMasterPatch, nullptr);
    master->~MasterVoiceImp();
    operator delete(master, kMemCategory_Audio, "", 0);
}

}  // namespace
