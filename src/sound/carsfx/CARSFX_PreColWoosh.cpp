// The pre-collision whoosh.
#include "sound/carsfx/CARSFX_PreColWoosh.h"

#include "events/messages/Messages.h"
#include "sound/STATE_Base.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"
#include "sound/ZylSpliceManager.h"
#include "sound/carsfx/WooshBlocks.h"
#include "sound/sfxctl/SFXCTL.h"
#include "sound/world/SFXObj_Woosh.h"

using zyl::Audio::Splicer::Splice;
using zyl::Audio::Splicer::SpliceUpdateParams;

// Plays a whoosh while barrier warnings keep arriving and fades it when they stop. The message
// handlers only set flags and timers; UpdateParams starts the splice and decides when to give up,
// and ProcessUpdate feeds it the mixer's values, then clears the warning flag. A fresh warning
// must therefore arrive before the next UpdateParams.
SndBase::TypeInfo CARSFX_PreColWoosh::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 15), "CARSFX_PreColWoosh",
                                                    &SndBase::s_TypeInfo, CARSFX_PreColWoosh::CreateObject};

namespace {

constexpr int kPreColOn = 32767;
constexpr int kPreColInput = 2;
constexpr int kPreColBank = 1;
constexpr int kPreColPitch = 4096;
// Leaves the line finished at a fixed value, so it can serve as a volume factor with no fade
// running.
void HoldLineAt(cInterpLine& line, float value)
{
    line.Start = line.Finish = line.CurValue = value;
    line.ElapsedTime = 0.0f;
    line.bComplete = true;
}

}  // namespace

CARSFX_PreColWoosh::CARSFX_PreColWoosh()
{
    mMsgBarrier = Dudaza::Handler::Create(this, &CARSFX_PreColWoosh::MsgBarrier, EventSys::Hash32("FRONT_BARRIER"), 0);
    mMsgBarrierHit =
        Dudaza::Handler::Create(this, &CARSFX_PreColWoosh::MsgBarrierHit, EventSys::Hash32("FRONT_BARRIER_HIT"), 0);
    HoldLineAt(WooshFadeOut, 1.0f);
}

CARSFX_PreColWoosh::~CARSFX_PreColWoosh()
{
    // The handlers were created with this object's address, so they must go before it does.
    Dudaza::Handler::Destroy(mMsgBarrier);
    Dudaza::Handler::Destroy(mMsgBarrierHit);
    delete m_pWoosh;
    m_pWoosh = nullptr;
}

void CARSFX_PreColWoosh::InitSFX()
{
    SndBase::InitSFX();
    bBarrierDetected = bGoingToCollide = bBailOnAll = false;
    HoldLineAt(WooshFadeOut, 1.0f);
}

void CARSFX_PreColWoosh::MsgBarrier(const MAudioReflection& msg) const
{
    if (m_pStateBase == nullptr || msg.fPlayerNum != m_pStateBase->m_InstNum) return;
    // Set ahead of the early return, so repeated warnings keep a running whoosh alive although
    // they may not start a new one.
    bBarrierDetected = true;
    // The exact comparison with zero works because UpdateParams clamps the timer to 0.0f.
    if (bGoingToCollide || bBailOnAll || mResetTime != 0.0f) return;
    bGoingToCollide = true;
    mDurationActive = 0.0f;
    HoldLineAt(WooshFadeOut, 1.0f);
}

void CARSFX_PreColWoosh::MsgBarrierHit(const MAudioReflection& msg) const
{
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    if (car != nullptr && static_cast<unsigned int>(msg.fPlayerNum) == car->mWorldID) BailOnWoosh();
}

void CARSFX_PreColWoosh::BailOnWoosh() const
{
    bBailOnAll = true;
    bGoingToCollide = false;
    // Fading from the current value avoids a jump in volume. The 130 ms fade fits well inside the
    // 0.4 s in which new warnings are refused.
    WooshFadeOut.Initialize(WooshFadeOut.CurValue, 0.0f, kFadeOutMs, LINEAR);
    mResetTime = kResetTime;
}

float CARSFX_PreColWoosh::WooshIntensity(float speed)
{
    float w = g_WooshVol_vs_Vel.GetValue(speed);
    // A curve value of 0.5 gives 63.5; one of 1.2 is held at 0.99 and gives about 125.7.
    w = w < 0.0f ? 0.0f : (w > 0.99f ? 0.99f : w);
    return 127.0f * w < 127.0f ? 127.0f * w : 127.0f;
}

void CARSFX_PreColWoosh::UpdateParams(float dt)
{
    WooshFadeOut.Update(dt);
    mResetTime = mResetTime - dt > 0.0f ? mResetTime - dt : 0.0f;
    // The input is cleared on each update and raised again below only while a warning is active.
    if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(kPreColInput, 0);
    if (bGoingToCollide) {
        if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(kPreColInput, kPreColOn);
        mDurationActive += dt;
        const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
        // Without a car or splice manager the pointer stays null and the start is tried again on
        // the next update.
        if (m_pWoosh == nullptr && car != nullptr) {
            const float intensity = WooshIntensity(bLength(&car->mVel0));
            const int index = GetWooshSpliceIndex(DRIVE_BY_PRE_COL, intensity, sWooshCounter);
            if (g_pZubSound != nullptr && g_pZubSound->mpSpliceManager != nullptr)
                m_pWoosh = g_pZubSound->mpSpliceManager->StartSplicePlayback(kPreColBank, index);
        }
        if (!bBarrierDetected || mDurationActive > kMaxWarning) BailOnWoosh();
    }
    // The fade factor then stays low until the next accepted warning sets it back to 1.
    if (bBailOnAll && WooshFadeOut.CurValue < 0.01f) {
        delete m_pWoosh;
        m_pWoosh = nullptr;
        bBailOnAll = false;
    }
}

void CARSFX_PreColWoosh::ProcessUpdate()
{
    // If the splice runs out while the warning is still active, UpdateParams starts another.
    if (m_pWoosh != nullptr && !m_pWoosh->IsPlaying()) {
        delete m_pWoosh;
        m_pWoosh = nullptr;
    }
    if (m_pWoosh != nullptr) {
        const int volume = static_cast<int>(GetDMixOutput(1, Morvex::DMixIO::DMX_VOL) * WooshFadeOut.CurValue);
        m_pWoosh->Update(SpliceUpdateParams(volume, kPreColPitch, GetDMixOutput(0, Morvex::DMixIO::DMX_AZIM), 0,
                                            SndBase::m_fDeltaTime));
    }
    // Cleared last, so UpdateParams can tell whether a warning has come since this point.
    bBarrierDetected = false;
}
