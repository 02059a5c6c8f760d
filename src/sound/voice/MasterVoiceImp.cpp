/*
 * Owns the global patch that holds the mastering submix, the output and the reverbs. The factory
 * creates the object and at once calls CreateVoice, which builds the patch; Start then sets the
 * output running. Reverb levels are both stored and sent, so that Pause can silence the sends and
 * Resume can bring back the latest levels.
 */
#include "sound/voice/MasterVoiceImp.h"

#include "audio/controller/Patch.h"
#include "audio/core/Guid.h"
#include "audio/core/PlugIn.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/core/System.h"
#include "audio/output/Dac.h"
#include "audio/product/AudioAssert.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "sound/voice/VoiceBuilderPatches.h"

namespace zyl { namespace Audio {

using namespace qv::audio::core;
using VoiceBuilder::Global_Patch;

// The constructor alone leaves the voice without its patch; CreateVoice must follow before the
// pointer is handed out, because the other methods use the patch.
MasterVoice* MasterVoiceFactoryImp::CreateMasterVoice(AudioCore* core)
{
    ZYL_AUDIO_ASSERT(core != nullptr, "pAudioCore", "MasterVoice");
    MasterVoiceImp* voice = new (kMemCategory_Audio, "MasterVoiceImp", 1) MasterVoiceImp(core);
    ZYL_AUDIO_ASSERT(voice != nullptr, "pVoice", "MasterVoice");
    voice->CreateVoice();
    return voice;
}

void MasterVoiceImp::CreateVoice()
{
    QvPatchManager* manager = mpAudioCore->GetPatchMan();
    mpMasterPatch = QvPatchManager::Create<Global_Patch>();
    ZYL_AUDIO_ASSERT(mpMasterPatch != nullptr, "mpMasterPatch", "MasterVoice");
    manager->InitializePatch(mpMasterPatch);
    qv::audio::controller::Patch* p = mpMasterPatch->getQvPatch();
    // Read by the output when it is built.
    p->SetParameter(mpMasterPatch->Sample_rate_4C2081EC_Handle, 32000.0f);
    p->SetParameter(mpMasterPatch->Mode_187F1D83_Handle, 5.0f);
    manager->ConstructPatch(mpMasterPatch);
    // The reverbs stay silent until a track sets them.
    p->SetParameter(mpMasterPatch->Reverb_time_A0266F3C_Handle, 0.0f);
    p->SetParameter(mpMasterPatch->Reverb_time_73EDC2C8_Handle, 0.0f);
    mpMasterPatch->Update();
}

// Needs the patch from CreateVoice, whose chain contains the output plug-in.
void MasterVoiceImp::Start()
{
    System* system = mpAudioCore->mpQVAudioCore;
    // The output is looked up by its four-character identifier, and the assert fires if it was not
    // registered. The description found here supplies the event's default parameters, of which
    // only the start mode is then overwritten.
    const PlugInDescRunTime* dac = system->GetPlugInRegistry()->GetPlugInHandle(MakeGuid("Dac0"));
    ZYL_AUDIO_ASSERT(dac != nullptr, "pDacHandle", "MasterVoice");
    Param params[1];
    InitEventParams(system, dac, Dac::EVENT_START2, params);
    params[Dac::START2PARAM_STARTMODE].SetFloat(0.0f);
    // The parameters are prepared beforehand, so the lock is held just while the event is sent.
    mpAudioCore->AudioSysLock();
    mpMasterPatch->mMasterVoice.GetDacPlugin()->Event1(Dac::EVENT_START2, params);
    mpAudioCore->AudioSysUnlock();
}

// Gives up the patch but does not delete the object. A second call does nothing, and
// GetMasterSubmix asserts from then on.
void MasterVoiceImp::Release()
{
    if (mpMasterPatch) mpMasterPatch->Release();
    mpMasterPatch = nullptr;
}

PlugIn* MasterVoiceImp::GetMasterSubmix()
{
    ZYL_AUDIO_ASSERT(mpMasterPatch != nullptr, "mpMasterPatch", "MasterVoice");
    return mpMasterPatch->mMasterVoice.GetSubMixPlugin();
}

// The delay goes to one of the two reverb times that CreateVoice set to zero; the other one is not
// touched here.
void MasterVoiceImp::SetReverbParams(float delay, float spaceSize, float brightness)
{
    qv::audio::controller::Patch* p = mpMasterPatch->getQvPatch();
    p->SetParameter(mpMasterPatch->Reverb_time_73EDC2C8_Handle, delay);
    p->SetParameter(mpMasterPatch->Space_size_34E456AA_Handle, spaceSize);
    p->SetParameter(mpMasterPatch->Brightness_211C90E7_Handle, brightness);
    mpMasterPatch->Update();
}

// Takes the tunnel level first, the reverse of SetReverbLevels. Both are floats, so the compiler
// does not catch a swap.
void MasterVoiceImp::SetSendLevels(float tunnel, float ambience)
{
    mpMasterPatch->Set_ReverbTunnel_Send_Gain(tunnel);
    mpMasterPatch->Set_ReverbEnvironment_Send_Gain(ambience);
    mpMasterPatch->Update();
}

// The levels are stored even while paused. After Pause, a call with 0.3 and 0.5 sends nothing, and
// Resume then sends 0.5 to the tunnel and 0.3 to the environment reverb.
void MasterVoiceImp::SetReverbLevels(float ambienceLevel, float tunnelLevel)
{
    mfAmbienceLevel = ambienceLevel;
    mfTunnelLevel = tunnelLevel;
    // While paused the levels wait for Resume.
    if (!mbReverbPaused) SetSendLevels(tunnelLevel, ambienceLevel);
}

// Sends the zeros directly and leaves the stored levels alone; going through SetReverbLevels would
// overwrite what Resume has to restore.
void MasterVoiceImp::Pause()
{
    mbReverbPaused = true;
    SetSendLevels(0.0f, 0.0f);
}

void MasterVoiceImp::Resume()
{
    mbReverbPaused = false;
    SetSendLevels(mfTunnelLevel, mfAmbienceLevel);
}

}}  // namespace zyl::Audio
