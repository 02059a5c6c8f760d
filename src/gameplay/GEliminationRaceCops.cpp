// What an elimination does around the racer: the police car an eliminated
// racer turns into, the player's screen and view, the elimination message
// and the spoken countdown (see GEliminationRace.h).
#include "gameplay/GEliminationRace.h"

#include "attrib/AttribHash.h"
#include "cars/VehicleRenderConn.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "frontend/localization/Localization.h"
#include "frontend/FEManagerServices.h"
#include "frontend/FETextFormat.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "render/ScreenEffects.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "sound/PickupEvent.h"

namespace {

// Language keys of the messages and the HUD scripts that show them.
constexpr unsigned int kTextRacerEliminated = 0xddd1bc65u;  // format: the eliminated racer's name
constexpr unsigned int kTextYouAreEliminated = 0xd4ccbe1fu;
constexpr unsigned int kTextNowYouArePolice = 0x8a0c8299u;
constexpr unsigned int kTextPlayerName = 0x7b070984u;  // + racer index
constexpr int kScriptMessage = static_cast<int>(0x8ab83edbu);
constexpr int kScriptEliminated = static_cast<int>(0xa2b7d07cu);
// The body bit that keeps a police car out of the racers' way until a human drives it.
constexpr unsigned int kCopOnlyCollision = 0x80u;
const UMath::Vector3 kBlack = {0.0f, 0.0f, 0.0f};
const UMath::Vector3 kNormal = {255.0f, 255.0f, 255.0f};

// The flasher keeps the text pointer, so the text must outlive this call: pass a member buffer or
// a language string, never a local array.
void ShowMessage(int player, const char* text, int script, MESSAGE_MODE mode)
{
    RaceFlow::Post<EFlasherGeneric>(player, text, 0, script, static_cast<int>(mode),
                                    static_cast<int>(MESSAGE_PLACEMENT_PRIMARY), static_cast<int>(MESSAGE_PRIORITY_ONE));
}

// Capped at kMaxLocalPlayers, the size of mIsScreenFaded and the limit the other screen code uses.
int NumLocalRacers()
{
    int locals = 1;
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, locals);
    return locals < GEliminationRace::kMaxLocalPlayers ? locals : GEliminationRace::kMaxLocalPlayers;
}

// Entries past the local players have no view of their own, so they are ignored here and callers
// need not check.
void SetTarget(int index, ISimable* car)
{
    if (index >= 0 && index < GEliminationRace::kMaxLocalPlayers) GManager::Get().SetTargetVehicleSimable(index, car);
}

}  // namespace

// ---- police cars ----------------------------------------------------------------------

void GEliminationRace::SetCopSpawned(ISimable* cop)
{
    bAssertMsg(!(mNeedCop && mRacerToEliminate >= 0), "we should NEVER reach this point");
    // The car is listed before the loop so that GetNextAvailableCopIndex can find it. If two
    // humans are waiting, the lower entry takes it and the other goes through WatchRace again,
    // which moves its view to the current leader.
    AddSpawnedBySpawnerCop(cop);
    // A human who found no free police car when eliminated gets this one.
    for (int i = 0; i < mNumTotalPlayers && i < kMaxLocalPlayers; ++i)
        if (mPlayers[i].State == eState_Cop && mPlayers[i].CopSimable == nullptr && IsHumanEntry(i))
            AttachPlayerToSpawnedCop(i);
}

// Takes the first empty slot; with all four filled, a further car is not listed. Slots are emptied
// only by Reset, so a car used by a racer keeps its place.
void GEliminationRace::AddSpawnedBySpawnerCop(ISimable* cop)
{
    if (cop == nullptr) return;
    for (EliminationSpawnedCop& slot : mSpawnedCops) {
        if (slot.CopSimable != nullptr) continue;
        slot = {cop, false};
        return;
    }
}

int GEliminationRace::GetNextAvailableCopIndex() const
{
    for (int i = 0; i < kMaxSpawnedCops; ++i)
        if (mSpawnedCops[i].CopSimable != nullptr && !mSpawnedCops[i].IsUsedByRacer) return i;
    return -1;
}

// Needs a valid mRacerToEliminate, whose State EliminatePlayer has already set to eState_Cop. An
// AI racer gets no police car here; its own car just leaves the race.
void GEliminationRace::ChangePlayerVehicle()
{
    const int index = mRacerToEliminate;
    GRacerInfo* racer = mPlayers[index].RacerInfo;
    mNeedCop = false;
    if (IsHumanEntry(index)) AttachPlayerToSpawnedCop(index);
    // The police chasing the eliminated racer move on to a leader.
    const int ranking = racer->GetRanking();
    // Ranking 4 sends its pursuers to the leader and ranking 3 to second place; for rankings 1 and
    // 2 nothing moves. This happens before UnSpawn, while the chased car is still in the world.
    if (ranking > 2) SwitchPursuit(ranking, ranking % 2 == 0 ? 1 : 2);
    // This is still the racer's own car, even for a human who was just given a police car, since
    // only SetCopPlayable changes the racer info's simable.
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(racer->GetSimable());
    if (IVehicleAI* ai = vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr) ai->UnSpawn();
    mRacerToEliminate = -1;
    ++mNbVehicleChanged;
}

void GEliminationRace::SwitchPursuit(int fromRanking, int toRanking)
{
    GRaceStatus* race = GRaceStatus::fObj;
    ICopMgr* cops = ICopMgr::mInstance;
    if (race == nullptr || cops == nullptr) return;
    GRacerInfo* from = race->GetRacerInfoAtRanking(fromRanking);
    GRacerInfo* to = race->GetRacerInfoAtRanking(toRanking);
    // Both ends need a car, otherwise the pursuit stays as it is.
    if (from == nullptr || to == nullptr || from->GetSimable() == nullptr || to->GetSimable() == nullptr) return;
    cops->SwitchPursuit(from->GetSimable(), to->GetSimable(), false, -1, true);
}

// Reserves a police car and moves the view to it, but the human does not drive yet; SetCopPlayable
// does that handover. It is called when the human is eliminated and again from SetCopSpawned if no
// car was free then.
void GEliminationRace::AttachPlayerToSpawnedCop(int index)
{
    if (!IsHumanEntry(index)) return;
    const int slot = GetNextAvailableCopIndex();
    // CopSimable stays null here, and that is how SetCopSpawned recognises a human who is still
    // waiting.
    if (slot < 0) {
        WatchRace(index);
        return;
    }
    ISimable* cop = mSpawnedCops[slot].CopSimable;
    // Marks the slot as taken, so the next human in the SetCopSpawned loop is not given the same
    // car.
    mSpawnedCops[slot].IsUsedByRacer = true;
    SetTarget(index, cop);
    mPlayers[index].CopSimable = cop;
    mPlayers[index].State = eState_Cop;
    FadeOutPlayerScreen(index);
    bSNPrintf(mCopMessage, sizeof(mCopMessage), "%s\n%s", GetLocalizedString(kTextYouAreEliminated),
              GetLocalizedString(kTextNowYouArePolice));
    // SetCopPlayable hides this message again, by the same priority that ShowMessage posts it
    // with.
    ShowMessage(index, mCopMessage, kScriptMessage, MESSAGE_MODE_LOOP);
}

// Can run several times for one player while no police car is free: the screen fade happens only
// the first time, as FadeOutPlayerScreen clears its flag, and the view is chosen afresh.
void GEliminationRace::WatchRace(int index)
{
    FadeOutPlayerScreen(index);
    GRaceStatus* race = GRaceStatus::fObj;
    for (int r = 1; race != nullptr && r <= race->GetNumRacers(); ++r) {
        GRacerInfo* racer = race->GetRacerInfoAtRanking(r);
        const EliminationPlayer* entry = FindEntry(racer);
        // FindEntry gives null for a null racer, so testing the entry first also protects the
        // racer->GetSimable() call. If the leader is not in eState_Racer, the next ranking is
        // tried; if nobody fits, the view stays where it was.
        if (entry == nullptr || entry->State != eState_Racer || racer->GetSimable() == nullptr) continue;
        SetTarget(index, racer->GetSimable());
        return;
    }
}

void GEliminationRace::SetCopPlayable(int index)
{
    bAssertMsg(index >= 0 && index < mNumTotalPlayers, "index < mNumTotalPlayers");
    if (index < 0 || index >= mNumTotalPlayers) return;
    EliminationPlayer& entry = mPlayers[index];
    ISimable* cop = entry.CopSimable;
    // Works only after AttachPlayerToSpawnedCop has set a car. A second call does nothing, because
    // the state is then eState_PlayableCop.
    if (entry.State != eState_Cop || cop == nullptr || entry.RacerInfo == nullptr) return;
    // The old car and its player must be read before Attach and SetSimable below; after those, the
    // racer info leads to the police car and ResetPlayableCop could not find the way back.
    entry.OldRacerSimable = entry.RacerInfo->GetSimable();
    IPlayer* player = entry.OldRacerSimable != nullptr ? entry.OldRacerSimable->GetPlayer() : nullptr;
    if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(cop)) vehicle->SetDriverClass(DRIVER_HUMAN);
    if (player != nullptr) cop->Attach(player);
    // Clears just this one bit and keeps the other exclusions: a mask of 0x81 becomes 0x01.
    if (IRigidBody* body = UCOM::QueryInterface<IRigidBody>(cop))
        body->SetExclusionMask(body->GetExclusionMask() & ~kCopOnlyCollision);
    entry.RacerInfo->SetSimable(cop);
    VehicleRenderConn::SetAlphaFade(cop->GetWorldID(), 1.0f);
    SetTarget(index, cop);
    entry.State = eState_PlayableCop;
    if (IGenericMessage* hud = RaceFlow::HudOf<IGenericMessage>(player)) hud->HideQuickMessage(MESSAGE_PRIORITY_ONE);
}

// Reverses the handover of SetCopPlayable: the player goes back to the old racer car and the racer
// info points at it again. Callers that want the racer's own car must call this before
// GetSimable().
void GEliminationRace::ResetPlayableCop(int index)
{
    EliminationPlayer& entry = mPlayers[index];
    ISimable* car = entry.OldRacerSimable;
    IPlayer* player = entry.CopSimable != nullptr ? entry.CopSimable->GetPlayer() : nullptr;
    // Falls back to the old car in case the police car no longer has the player.
    if (player == nullptr && car != nullptr) player = car->GetPlayer();
    if (car != nullptr && player != nullptr) car->Attach(player);
    if (entry.RacerInfo != nullptr && car != nullptr) entry.RacerInfo->SetSimable(car);
    // The entry keeps its RacerInfo, so FindEntry still finds it, but it no longer counts as a
    // racer or as police.
    entry.State = eState_Num;
    entry.OldRacerSimable = nullptr;
}

// ---- screens ----------------------------------------------------------------------------

void GEliminationRace::FadeInPlayerScreen(int index)
{
    if (FullScreenFade* fade = FullScreenFade::Get(index))
        fade->FadeScreenTo(kBlack, FadeTime, static_cast<float>(mNumPlayersStillInRace) * mRoundDuration);
}

void GEliminationRace::FadeOutPlayerScreen(int index)
{
    // Does nothing unless StartElimination had blackened this screen, so a screen in normal use
    // never flashes to black.
    if (index < 0 || index >= kMaxLocalPlayers || !mIsScreenFaded[index]) return;
    mIsScreenFaded[index] = false;
    if (FullScreenFade* fade = FullScreenFade::Get(index))
        fade->FadeScreenFromTo(kBlack, kNormal, FadeTime, static_cast<float>(mNumPlayersStillInRace) * mRoundDuration);
}

// ---- message and countdown --------------------------------------------------------------

void GEliminationRace::EliminatedName(int index, char* out, int size) const
{
    const GRacerInfo* racer = mPlayers[index].RacerInfo;
    // An AI racer goes by its own name. A human goes by the profile name in a career event, and
    // otherwise, or without a profile, by a numbered language text: entry 2 uses the key plus 2.
    if (!IsHumanEntry(index)) {
        bSNPrintf(out, size, "%s", racer->GetName());
        return;
    }
    int career = 0;
    gTheDALManager.GetInt(DALManager::kIsCareerEvent, career);
    UserProfile* profile = career != 0 && FEManager::mInstance != nullptr ? FEManager::mInstance->GetUserProfile(index)
                                                                          : nullptr;
    if (profile != nullptr) {
        // At most the 31 characters a profile name holds.
        bSNPrintf(out, size < 32 ? size : 32, "%s", profile->mName);
        return;
    }
    bSNPrintf(out, size, "%s", GetLocalizedString(kTextPlayerName + static_cast<unsigned int>(index)));
}

// Update calls this once per round during the fade, when the racer is chosen but its State is
// still eState_Racer.
void GEliminationRace::DisplayEliminatedMessage()
{
    const int index = mRacerToEliminate;
    ISimable* car = index >= 0 ? mPlayers[index].RacerInfo->GetSimable() : nullptr;
    if (car == nullptr) return;
    char name[32];
    EliminatedName(index, name, sizeof(name));
    // The language text is the format; the name only ever fills it.
    const FETextArg arg = FETextArg::Text(name);
    // The result goes into a member buffer because the flashers go on reading it after name is
    // gone.
    FEFormatText(mCommonMessage, sizeof(mCommonMessage), GetLocalizedString(kTextRacerEliminated), &arg, 1);
    const char* own = GetLocalizedString(kTextYouAreEliminated);
    const int locals = NumLocalRacers();
    for (int k = 0; k < locals; ++k) {
        // Tested first, since the chosen player would also pass the state test below and get the
        // message meant for the others. Players who are out, or police without a car to drive, see
        // nothing.
        if (k == index)
            ShowMessage(k, own, kScriptEliminated, MESSAGE_MODE_LOOP);
        else if (k < mNumTotalPlayers && (mPlayers[k].State == eState_Racer || mPlayers[k].State == eState_PlayableCop))
            ShowMessage(k, mCommonMessage, kScriptMessage, MESSAGE_MODE_ONE_OFF);
    }
    zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::StringHash32("racer_eliminated"), car);
}

// Only a human in last place, or one directly ahead of an AI in last place, gets the countdown.
void GEliminationRace::UpdateAudioTimer()
{
    const int last = GetLastPlayerIdx();
    if (last < 0) return;
    GRacerInfo* racer = mPlayers[last].RacerInfo;
    ISimable* car = racer->GetSimable();
    if (car == nullptr) return;
    bool announce = car->IsPlayer();
    // The racer just ahead hears it too; the leader has nobody ahead.
    if (!announce && racer->GetRanking() > 1 && GRaceStatus::fObj != nullptr) {
        GRacerInfo* ahead = GRaceStatus::fObj->GetRacerInfoAtRanking(racer->GetRanking() - 1);
        announce = ahead != nullptr && ahead->GetSimable() != nullptr && ahead->GetSimable()->IsPlayer();
    }
    if (announce) {
        for (int t = 11; t >= 0; --t) {
            // A count plays when the timer passes it in this step: from 10.02 to 9.99 plays 10. A
            // long step from 5.2 to 3.9 plays 5 and then 4. The lower end is strict and the upper
            // is not, so landing exactly on 5.0 plays it once, in the next step. The 11 is always
            // skipped.
            if (!(mTimer < static_cast<float>(t) && static_cast<float>(t) <= mLastTime) || t > 10) continue;
            char sound[16];
            bSNPrintf(sound, sizeof(sound), "countdown_%d", t);
            zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::StringHash32(sound), car);
        }
    }
    // Stored even when nothing was announced, so a human who drops into last place at 6.5 seconds
    // hears 6 next and not the counts already past.
    mLastTime = mTimer;
}
