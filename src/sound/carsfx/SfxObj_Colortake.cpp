/*
 * Keeps one CAR_impose instance while the attached controller reports that the car leads, and
 * deletes it on the first update where it does not. Each ProcessUpdate writes five mixer outputs
 * and the imposing flag into the wrapper, then sends the whole block to the sound module. The
 * controller is only borrowed and has to be attached first, since without it nothing plays; the
 * effect is owned here and ends through Destroy.
 */
#include "sound/carsfx/SfxObj_Colortake.h"

#include "core/Korb.hpp"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_Jitter.h"

namespace zyl { namespace Audio {

SndBase::TypeInfo SfxObj_Colortake::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 21), "SfxObj_Colortake",
                                                  &SndBase::s_TypeInfo, SfxObj_Colortake::CreateObject};

namespace {

constexpr int kColortakeController = 24;
constexpr int kLayerId = 0;
constexpr int kLayerAmount = 50;

}  // namespace

SfxObj_Colortake::~SfxObj_Colortake() { Destroy(); }

int SfxObj_Colortake::GetController(int i) { return i == 0 ? kColortakeController : -1; }

void SfxObj_Colortake::AttachController(SFXCTL* controller)
{
    // The number is compared with the one GetController asks for, because the static_cast itself
    // checks nothing.
    if (SFXCTL::ClassNumber(controller) == kColortakeController)
        mpColortakeCtl = static_cast<SFXCTL_Colortake*>(controller);
}

void SfxObj_Colortake::ProcessUpdate()
{
    if (mpColortakeCtl == nullptr || !mpColortakeCtl->IsLeading()) {
        Destroy();
        return;
    }
    if (mpImposeSfx == nullptr) mpImposeSfx = new Trel::CAR_impose(0, 0, 0, 0, 0, 0, 0, 0);
    bAssertMsg(mpImposeSfx != nullptr, "%s", "mpImposeSfx");
    // The wrapper's operator new can return null; the pointer then stays null and the next update
    // tries again.
    if (mpImposeSfx == nullptr) return;
    const auto out = [this](int i) { return GetDMixOutput(i, Morvex::DMixIO::DMX_VOL); };
    mpImposeSfx->SetVolume(out(0));
    mpImposeSfx->SetVolume_delta(out(1));
    mpImposeSfx->SetVolume_impose(out(2));
    mpImposeSfx->SetVolume_engine(out(3));
    mpImposeSfx->SetOverlay(out(4));
    mpImposeSfx->SetImpose(mpColortakeCtl->mbIsImposing ? 1 : 0);
    mpImposeSfx->SetId(kLayerId);
    mpImposeSfx->SetAmount(kLayerAmount);
    if (mpImposeSfx->mpClass != nullptr) mpImposeSfx->mpClass->SetMemberData(&mpImposeSfx->mData);
}

void SfxObj_Colortake::Destroy()
{
    delete mpImposeSfx;
    mpImposeSfx = nullptr;
}

}}  // namespace zyl::Audio
