// The busted sequence: the police have caught the car; it is shown, faded to
// black for a player, then put back on the road repaired.
#include "gameplay/GArcadeStatus.h"

#include "ai/AIPursuit.h"
#include "attrib/gen/AttribGen.h"
#include "camera/CameraMover.h"
#include "core/com/UCOM.h"
#include "events/EventSys.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "render/ScreenEffects.h"
#include "render/View.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IResetable.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "sound/PickupEvent.h"

namespace {

// Runs a bust from catch to recovery as a timed sequence. SetIsBusted starts it by setting
// mBusted, mBustedTimer and mBustedCopCar; UpdateBusted then counts the timer down, starts one
// fade near the end for a player's car, and calls BustedComplete when the time is up.
// BustedComplete restores the car, marks the cop's pursuit as busted and clears the shared state,
// so that the next bust starts afresh.
constexpr int kBustedScript = static_cast<int>(0x8ab83edbu);

GRacerInfo* RacerOf(ISimable* simable)
{
    return GRaceStatus::fObj != nullptr && simable != nullptr ? GRaceStatus::fObj->GetRacerInfo(simable) : nullptr;
}

IPerpetrator* PerpetratorOf(ISimable* simable)
{
    return simable != nullptr ? UCOM::QueryInterface<IPerpetrator>(simable) : nullptr;
}

void ShowBustedMessage(IPlayer* player)
{
    // The flush comes before the post: both use the primary placement, so the other order could
    // remove the new message.
    if (IGenericMessage* hud = RaceFlow::HudOf<IGenericMessage>(player))
        hud->FlushGenericMessages(MESSAGE_PLACEMENT_PRIMARY);
    RaceFlow::Post<EFlasherGeneric>(player->GetSettingsIndex(), "BUSTED!", 0, kBustedScript,
                                    static_cast<int>(MESSAGE_MODE_ONE_OFF),
                                    static_cast<int>(MESSAGE_PLACEMENT_PRIMARY),
                                    static_cast<int>(MESSAGE_PRIORITY_ONE));
}

}  // namespace

void GArcadeStatus::SetIsBusted(bool busted, IVehicle* cop)
{
    // Passing false does not end a bust; that is left to BustedComplete. A second call during a
    // bust is ignored too, so it neither restarts the timer nor replaces the cop.
    if (!busted || mBusted) return;
    mBusted = true;
    ISimable* simable = mVehicleDamage.mSim;
    if (simable != nullptr) {
        if (simable->IsPlayer() && simable->GetPlayer() != nullptr) ShowBustedMessage(simable->GetPlayer());
        if (!GRaceStatus::IsEliminationRace())
            zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::Hash::audio_pickup::key_busted_by_cop, simable);
        IPerpetrator* perp = PerpetratorOf(simable);
        if (perp != nullptr && perp->GetAttacker() != nullptr) {
            // The rival that called the police in gets the credit for the bust.
            MNotifyAttackSuccess(perp->GetAttacker(), simable->GetInstanceHandle(), true)
                .Enqueue(EventSys::Hash32("Gameplay"), 0);
            // Cleared only after the message has been built from the attacker. A later bust
            // without a new attacker then credits nobody.
            perp->SetAttacker(nullptr);
        }
    }
    // Set even without a simable, so the sequence still runs out and the state is cleared.
    mBustedTimer = Tweak_BustedNISDuration;
    mBustedCopCar = cop;
}

void GArcadeStatus::UpdateBusted(float dt)
{
    mBustedTimer -= dt;
    ISimable* simable = mVehicleDamage.mSim;
    const bool player = simable != nullptr && simable->IsPlayer();
    // The flag limits the fade to one start per bust. With a fade duration of 1.0, a timer going
    // from 1.02 to 0.99 starts it, and later steps only count down.
    if (player && mBustedTimer > 0.0f && mBustedTimer <= Tweak_BustedFadeToBlackDuration && !mDidFadeToBlack) {
        mDidFadeToBlack = true;
        const int racer = GRaceStatus::fObj->GetRacerIndex(simable);
        if (FullScreenFade* fade = FullScreenFade::Get(racer))
            fade->FadeScreenTo(UMath::Vector3{0.0f, 0.0f, 0.0f}, Tweak_BustedFadeToBlackDuration,
                               Tweak_BustedFadeToBlackDurationHOLD);
    } else if (mBustedTimer <= 0.0f) {
        BustedComplete();
    }
}

void GArcadeStatus::BustedComplete()
{
    if (!mBusted) return;
    mBusted = false;
    ISimable* simable = mVehicleDamage.mSim;
    // Without a race status or racer entry the car is left as it is, but the pursuit and the timer
    // state below are still dealt with.
    if (GRacerInfo* racer = RacerOf(simable)) {
        if (IResetable* reset = UCOM::QueryInterface<IResetable>(simable)) reset->ResetVehicle(false, 0.0f);
        mVehicleDamage.Repair(1.0f, false);
        if (IPerpetrator* perp = PerpetratorOf(simable)) perp->SetHeat(0.0f);
        racer->LosePickup();
        if (racer->GetIsHuman()) {
            // Views are numbered one above the racer index: racer 0 has view 1, while the fade in
            // UpdateBusted takes index 0 itself.
            View* view = View::Get(GRaceStatus::fObj->GetRacerIndex(simable) + 1);
            if (CameraMover* mover = view != nullptr ? view->GetGameCameraMover() : nullptr) mover->ResetState();
        }
    }
    IVehicleAI* copAI = mBustedCopCar != nullptr ? mBustedCopCar->GetAIVehiclePtr() : nullptr;
    if (AIPursuit* pursuit = copAI != nullptr ? copAI->GetPursuit() : nullptr) pursuit->mPursuitStatus = PS_BUSTED;
    mBustedCopCar = nullptr;
    // Left set, this would keep the next bust from fading.
    mDidFadeToBlack = false;
    mBustedTimer = 0.0f;
}
