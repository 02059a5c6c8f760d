// The miscellaneous one-shot effects of the main state.
#include "sound/carsfx/SFX_Common.h"

#include "attrib/gen/AttribGen.h"
#include "events/messages/Messages.h"
#include "sound/AssetManager.h"
#include "sound/ZubSound.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL.h"

SndBase::TypeInfo SFX_Common::s_TypeInfo = {SndTypeId(eMM_MAIN, 3), "SFX_Common", &SndBase::s_TypeInfo,
                                            SFX_Common::CreateObject};

namespace {

// Key of the load attribute from which SetupLoadData reads the front-end bank.
constexpr unsigned int kFrontEndBankKey = 0x4A5AE8A4;
constexpr int kInputOn = 0x7FFF;
// The mixer outputs that carry each effect's volume.
constexpr int kCameraVolumeOutput = 0;
constexpr int kUvesVolumeOutput = 2;
constexpr int kBreakStartVolumeOutput = 3;
constexpr int kBreakEndVolumeOutput = 4;
// The cue ids of the sound module's FX_UVES class.
constexpr int kUvesCue = 0;
constexpr int kBreakStartCue = 2;
constexpr int kBreakEndCue = 1;
// The inputs a message sets, cleared after one frame.
constexpr int kMiscInputs = 5;

// Everything but the cue starts at 0; UpdateEffect supplies the volume at the next ProcessUpdate.
// The result is null when the wrapper's allocator has nothing left.
Trel::FX_UVES* StartUves(int cue) { return new Trel::FX_UVES(cue, 0, 0, 0, 0, 0); }

// A cue the message always restarts: the running one goes first.
void RestartUves(Trel::FX_UVES*& fx, int cue)
{
    delete fx;
    fx = StartUves(cue);
    if (fx != nullptr) fx->GetRefCount();
}

// Only this object holds a finished sound; a playing one follows its output.
template <typename Fx>
void UpdateEffect(Fx*& fx, const SndBase& owner, int output)
{
    if (fx == nullptr) return;
    // GetRefCount also gives 0 when there is no instance, so an effect that failed to start is
    // cleared here too.
    if (fx->GetRefCount() <= 1) {
        delete fx;
        fx = nullptr;
        return;
    }
    fx->SetVolume(owner.GetDMixOutput(output, Morvex::DMixIO::DMX_VOL));
    // SetVolume changes only the wrapper's copy of the data; this call hands that copy to the
    // sound module.
    if (fx->mpClass != nullptr) fx->mpClass->SetMemberData(&fx->mData);
}

}  // namespace

SFX_Common::SFX_Common()
    : m_ptrelCameraShot(nullptr), m_pUves(nullptr), m_pPursuitBreakStart(nullptr), m_pPursuitBreakEnd(nullptr)
{
    // Registered after the effect pointers are null, because the handler tests them before it
    // starts anything.
    mMsgMiscSound = Dudaza::Handler::Create(this, &SFX_Common::MsgPlayMiscSound, EventSys::Hash32("Snd"), 0);
}

SFX_Common::~SFX_Common()
{
    // The handler goes first, so that no message can start an effect while the effects are being
    // deleted.
    Dudaza::Handler::Destroy(mMsgMiscSound);
    delete m_ptrelCameraShot;
    delete m_pUves;
    delete m_pPursuitBreakStart;
    delete m_pPursuitBreakEnd;
}

void SFX_Common::MsgPlayMiscSound(const MMiscSound& msg) const
{
    // The sound id doubles as the index of the mixer input: id 3 turns on input 3 and restarts the
    // break-start cue. For ids 1 to 4 the input stays on until the next ProcessUpdate.
    if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(msg.fSoundID, kInputOn);
    switch (msg.fSoundID) {
    case 1:
        // Ids 1 and 2 start nothing while their effect is still held, whereas 3 and 4 begin again
        // each time.
        if (m_pUves == nullptr) m_pUves = StartUves(kUvesCue);
        break;
    case 2:
        if (m_ptrelCameraShot == nullptr)
            m_ptrelCameraShot =
                new Trel::FX_Camera(0, GetDMixOutput(kCameraVolumeOutput, Morvex::DMixIO::DMX_VOL), 0, 0, 0, 0, 0, 0);
        break;
    case 3: RestartUves(m_pPursuitBreakStart, kBreakStartCue); break;
    case 4: RestartUves(m_pPursuitBreakEnd, kBreakEndCue); break;
    default: break;
    }
}

void SFX_Common::ProcessUpdate()
{
    UpdateEffect(m_ptrelCameraShot, *this, kCameraVolumeOutput);
    UpdateEffect(m_pUves, *this, kUvesVolumeOutput);
    UpdateEffect(m_pPursuitBreakStart, *this, kBreakStartVolumeOutput);
    UpdateEffect(m_pPursuitBreakEnd, *this, kBreakEndVolumeOutput);
    // Inputs 0 to 4 cover the four ids handled above. They are cleared last, after the effects
    // have taken their volumes for this update.
    if (GetDMixInputPtr() != nullptr)
        for (int i = 0; i < kMiscInputs; ++i) m_pDMixIO->SetDMixInput(i, 0);
}

void SFX_Common::SetupLoadData()
{
    if (g_pZubSound == nullptr || g_pZubSound->GetSndGameMode() != SND_FRONTEND) return;
    const void* p = zyl::Audio::AssetManagement::AssetManager::GetLoadAttributes().GetAttributePointer(kFrontEndBankKey, 0);
    // A missing attribute gives a default-constructed key, and the load is still requested with
    // it.
    const Attrib::StringKey bank = p != nullptr ? *static_cast<const Attrib::StringKey*>(p) : Attrib::StringKey();
    LoadAsset(bank, zyl::Audio::AssetManagement::eAssetDataPath_FE, 0, 2);
}
