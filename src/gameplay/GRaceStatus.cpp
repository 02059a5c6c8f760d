// The race status's life, its queries, the racer set and the vehicle cache.
#include "gameplay/GRaceStatus.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "frontend/FEManagerServices.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GActivity.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GTrigger.h"
#include "main/Startup.h"
#include "platform/input/KeyboardManager.h"
#include "render/EmitterSystem.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "sound/ZubSound.h"
#include "world/VisibleSectionManager.h"
#include "world/WorldModel.h"
#include "world/WRoadNetwork.h"
#include "sim/interfaces/IAudible.h"
#include "sim/interfaces/IRenderable.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "render/ShaperLights.h"

namespace {
// The event is built by placement new in storage taken from the event system. The pointer is
// dropped at once, so the caller keeps no handle and E needs a default constructor.
template <typename E>
void PostEvent()
{
    new (EventSys::Event::Allocate(sizeof(E), 0)) E();
}

// The name of a player without a profile of its own.
constexpr unsigned int kPlayerName = 0x393CA814;
// The vehicles' random seed is drawn in 0 .. kVehicleSeedRange - 1.
constexpr int kVehicleSeedRange = 65535;

// Debug keyboard toggles of the running race.
bool ToggleSurfaceInfo()
{
    // A key function gets no object passed to it, so it reaches the race through fObj and has to
    // cope with a key press while none exists.
    if (GRaceStatus::fObj == nullptr) return false;
    // The assignment's own value is returned, so the result is the state after the switch: true
    // once the info is on.
    return GRaceStatus::fObj->PrintSurfaceInfo = !GRaceStatus::fObj->PrintSurfaceInfo;
}
bool ToggleNOSLevels()
{
    if (GRaceStatus::fObj == nullptr) return false;
    return GRaceStatus::fObj->mDisplayNOSLevels = !GRaceStatus::fObj->mDisplayNOSLevels;
}
}  // namespace

bool bRaceNeverFinish = false;
bool Tweak_TrafficAllowInRace = true;

void GRaceStatus::Init()
{
    bAssertMsg(fObj == nullptr, "fObj == NULL");
    fObj = new (kMemCategory_Gameplay, "GRaceStatus", 0) GRaceStatus;
    bAssertMsg(fObj != nullptr, "fObj");
}

void GRaceStatus::Shutdown()
{
    bAssertMsg(fObj != nullptr, "fObj");
    // fObj still points to the object while its destructor runs and becomes null only afterwards,
    // so static queries made during the teardown still find it.
    delete fObj;
    fObj = nullptr;
}

// Init assigns fObj only after this constructor returns. Until then the static race-kind queries
// answer false and anything called from here must work on this object, not through fObj.
GRaceStatus::GRaceStatus() : UCOM::Object(1), IVehicleCache(this)
{
    KeyboardManager::AddFunction(KeyboardManager::eKey_S, "Disable/Enable Surface Info", ToggleSurfaceInfo,
                                 KeyboardManager::eKeyboardMode_Gameplay);
    // Without a race database, or with one that holds no bins, mRaceBin stays null.
    if (GRaceDatabase::Exists() && GRaceDatabase::Get().GetBinCount() > 0) mRaceBin = GRaceDatabase::Get().GetBin(0);
    ResetRaceData();
    ClearTimes();
    ResetRuntimeShortcutData();
    // Bin 0 is entered only when the database names no startup race, or when there is no database
    // at all.
    if (!GRaceDatabase::Exists() || GRaceDatabase::Get().GetStartupRace() == nullptr) EnterBin(0);
    for (int i = 0; i < kMaxRacers; ++i) mLazyRankingInfo[i] = &mRacerInfo[i];
    mSettingskAttrib = Attrib::Gen::interactive_music_settings(Attrib::StringToKey("probability_settings"), 0);
    mTakeOverRacerIdx = -1;
    mTakeOverProb = 0.0f;
    KeyboardManager::AddFunction(KeyboardManager::eKey_N, "Disable/Enable Display NOS levels", ToggleNOSLevels,
                                 KeyboardManager::eKeyboardMode_Gameplay);
    InitModels();
}

// Both pointers are cleared after the delete, so a second call finds nothing to release. The
// emitter is unsubscribed before it is deleted.
void GRaceStatus::ReleaseCheckpointMarker()
{
    delete mCheckpointModel;
    mCheckpointModel = nullptr;
    if (mCheckpointEmitter != nullptr) {
        mCheckpointEmitter->UnSubscribe();
        delete mCheckpointEmitter;
        mCheckpointEmitter = nullptr;
    }
}

GRaceStatus::~GRaceStatus()
{
    ReleaseCheckpointMarker();
    // The icon belongs to the gameplay manager and must go back through it. If that manager is
    // already gone, the pointer is merely dropped.
    if (mIcon != nullptr && GManagerBase::mObj != nullptr) GManager::Get().FreeIcon(mIcon);
    mIcon = nullptr;
    delete mEliminationRace;
    delete mTeamRaceStatus;
    TheVisibleSectionManager.UnactivateOverlay();
    ReleaseModels();
}

bool GRaceStatus::IsTutorialRace()
{
    return fObj != nullptr && fObj->mRaceParms != nullptr && fObj->mRaceParms->GetIsTutorialRace();
}

GRacerInfo* GRaceStatus::GetRacerInfo(int index)
{
    // The assert covers the upper bound only, so -1 from a failed look-up quietly gives null,
    // while 8 trips the assert and gives null if execution goes on.
    bAssertMsg(index < kMaxRacers, "index < kMaxRacers");
    return index >= 0 && index < kMaxRacers ? &mRacerInfo[index] : nullptr;
}

GRacerInfo* GRaceStatus::GetRacerInfo(ISimable* simable)
{
    const int index = GetRacerIndex(simable);
    return index >= 0 ? &mRacerInfo[index] : nullptr;
}

// The map is a shortcut and the records decide. An entry that says 5 while only three racers are
// left fails the count check, so the scan below runs and stores the index it finds. Null and
// unknown simables give -1.
int GRaceStatus::GetRacerIndex(ISimable* simable)
{
    if (simable == nullptr) return -1;
    // An entry is checked against the records: one left from an earlier
    // racer set is looked up again.
    if (const int* found = mRaceIndexLookup.Find(simable))
        if (*found >= 0 && *found < mRacerCount && mRacerInfo[*found].mIsimable == simable) return *found;
    for (int i = 0; i < mRacerCount; ++i) {
        if (mRacerInfo[i].mIsimable == simable) {
            mRaceIndexLookup.Insert(simable, i);  // a full map only costs the next look-up a scan
            return i;
        }
    }
    return -1;
}

// This relies on the rankings already stored in the records and computes none, so the result is
// null while no racer holds ranking 1.
GRacerInfo* GRaceStatus::GetRaceLeader()
{
    for (int i = 0; i < mRacerCount; ++i)
        if (mRacerInfo[i].mRanking == 1) return &mRacerInfo[i];
    return nullptr;
}

GRacerInfo* GRaceStatus::GetWinningPlayerInfo()
{
    for (int i = 0; i < mRacerCount; ++i) {
        GRacerInfo& r = mRacerInfo[i];
        // A racer can carry both finish reasons, so being completed is not enough: one also marked
        // as not finishing is passed over. Human racers are not singled out, so an AI racer ranked
        // first is returned too.
        if (r.IsFinishReason(kFinishReason_Completed) && !r.IsFinishReason(kFinishReason_DidNotFinish) && r.mRanking == 1)
            return &r;
    }
    return nullptr;
}

GRacerInfo* GRaceStatus::GetRacerInfoAtRanking(int r)
{
    if (r > mRacerCount) return nullptr;
    for (int i = 0; i < mRacerCount; ++i)
        if (mRacerInfo[i].mRanking == r) return &mRacerInfo[i];
    return nullptr;
}

int GRaceStatus::GetNumHumanRacers() const
{
    int n = 0;
    for (int i = 0; i < mRacerCount; ++i)
        if (mRacerInfo[i].GetIsHuman()) ++n;
    return n;
}

// Only the completed reason takes a racer out of the count. The method is static and reads the
// current race status, whichever object the caller holds.
int GRaceStatus::GetNumStillRacing()
{
    if (fObj == nullptr) return 0;
    int n = 0;
    for (int i = 0; i < fObj->mRacerCount; ++i)
        if (!fObj->mRacerInfo[i].IsFinishReason(kFinishReason_Completed)) ++n;
    return n;
}

bool GRaceStatus::IsAudioLoading() const
{
    for (int i = 0; i < mRacerCount; ++i) {
        // A car without the audible interface never holds up loading; one that has it and is not
        // yet audible is enough to report loading.
        const IAudible* audible = UCOM::QueryInterface<IAudible>(mRacerInfo[i].mIsimable);
        if (audible != nullptr && !audible->IsAudible()) return true;
    }
    return false;
}

bool GRaceStatus::IsModelsLoading() const
{
    for (int i = 0; i < mRacerCount; ++i) {
        const IRenderable* renderable = UCOM::QueryInterface<IRenderable>(mRacerInfo[i].mIsimable);
        if (renderable != nullptr && !renderable->IsRenderable()) return true;
    }
    return false;
}

// A damage ratio of 0.25 gives 250. With several human racers the one with the highest index
// supplies the value, and with none it is 0.
float GRaceStatus::GetPlayerDamageValue() const
{
    float value = 0.0f;
    for (int i = 0; i < mRacerCount; ++i)
        if (mRacerInfo[i].GetIsHuman()) value = mRacerInfo[i].GetDamageRatio() * 1000.0f;
    return value;
}

void GRaceStatus::ResetDamage()
{
    for (int i = 0; i < mRacerCount; ++i) mRacerInfo[i].mTotalDamageRatio = 0.0f;
}

GTeamRace* GRaceStatus::GetTeamRace()
{
    // The assert checks the kind of race, not the pointer, which can still be null if the team
    // race has not been set up.
    bAssertMsg(IsTeamRace(), "IsTeamRace()");
    return mTeamRaceStatus;
}

GEliminationRace* GRaceStatus::GetEliminationRace()
{
    bAssertMsg(IsEliminationRace(), "IsEliminationRace()");
    return mEliminationRace;
}

// Player cars survive, so InitRacers can add them again from the vehicle list, and so do cars
// whose cache name is the traffic manager's. The records are not wiped here: AddSimablePlayer
// clears each one as it is reused.
void GRaceStatus::ClearRacers()
{
    const auto racers = IVehicle::GetList(VEHICLE_RACERS);  // a kill may leave the list
    for (IVehicle* vehicle : racers) {
        ISimable* simable = vehicle->GetSimable();
        const char* cache = vehicle->GetCacheName();
        const bool traffic = cache != nullptr && bStrCmp(cache, "AITrafficManager") == 0;
        if (!traffic && simable != nullptr && !simable->IsPlayer()) simable->Kill();
    }
    // The map and the count are reset together, as the stored indices only mean something for the
    // racer set being dropped.
    mRaceIndexLookup.Clear();
    mRacerCount = 0;
}

void GRaceStatus::InitRacers(GRuntimeInstance* startMarker)
{
    bAssertMsg(startMarker != nullptr, "startMarker != NULL");
    // Leaving here, before anything is cleared, keeps the previous racer set intact.
    if (startMarker == nullptr) return;
    const int seed = bRandom(kVehicleSeedRange);
    SetShaperLightCarsInGame(InGameCarShaperRigID1);
    ClearRacers();
    if (GManagerBase::mObj != nullptr) GManager::Get().ClearStockCars();
    WRoadNetwork::ResetShortcuts();
    if (ICopMgr::mInstance != nullptr) ICopMgr::mInstance->ResetCopsForRestart(true);
    if (ITrafficMgr::mInstance != nullptr) ITrafficMgr::mInstance->FlushAllTraffic(true);
    // Players join before the opponents and so take the lowest indices. SkipToEndOfRaceInPlace
    // depends on this when it finishes records 0 up to the number of humans as the players.
    for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_PLAYERS)) AddPlayer(vehicle);
    if (SkipFESplitScreen)
        for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_AIRACERS)) AddPlayer(vehicle);
    AddOpponents();
    // While the lock is on, OnQueryVehicleCache answers as it does in a race whatever the play
    // mode, so racers' cars are wanted during the creation of the opponents' vehicles.
    mVehicleCacheLocked = true;
    CalculateCurrentBestHuman();
    CreateOpponentVehicles(*startMarker, seed);
    mVehicleCacheLocked = false;
    // The race's characters find their cars waiting when they spawn, and so
    // does the car the race's own scripts bring in.
    if (GManagerBase::mObj != nullptr && mRaceParms != nullptr) {
        if (GActivity* activity = mRaceParms->GetActivity()) GManager::Get().PreloadStockCarsForActivity(activity);
        if (const Attrib::Gen::gameplay* record = mRaceParms->GetGameplayObj())
            if (!record->ReservedStockCar().IsEmpty()) GManager::Get().ReserveStockCar(record->ReservedStockCar().GetString());
    }
    if (IsCareerMode()) {
        PostEvent<ECommitAudioAssets>();
        PostEvent<ECommitRenderAssets>();
    }
    // An elimination race that already exists is kept, so setting up the racers again does not
    // replace it.
    if (IsEliminationRace() && mEliminationRace == nullptr) InitEliminationRace(0.0f);
    if (g_pZubSound != nullptr) {
        // The flag is false until one set-up has run to its end, which makes the first call start
        // the sound's game play and later calls refresh it.
        if (mInitialisedSound)
            g_pZubSound->RefreshNewGamePlay();
        else
            g_pZubSound->StartNewGamePlay();
    }
    mInitialisedSound = true;
}

void GRaceStatus::AddPlayer(IVehicle* vehicle)
{
    ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
    if (vehicle == nullptr || !vehicle->IsActive() || simable == nullptr || !simable->IsPlayer()) {
        // Only a vehicle without a simable trips the assert. Inactive cars and cars not driven by
        // a player are skipped silently, so whole vehicle lists can be passed through.
        bAssertMsg(vehicle == nullptr || simable != nullptr, "No racer simable found\n");
        return;
    }
    GRacerInfo* racer = AddSimablePlayer(simable);
    if (IPerpetrator* perpetrator = UCOM::QueryInterface<IPerpetrator>(simable)) perpetrator->SetRacerInfo(racer);
}

GRacerInfo* GRaceStatus::AddSimablePlayer(ISimable* simable)
{
    // A full table takes no ninth racer.
    if (mRacerCount >= kMaxRacers) return nullptr;
    // The count is raised first, so the new record is already included when GetNumHumanRacers runs
    // below.
    const int index = mRacerCount++;
    GRacerInfo& racer = mRacerInfo[index];
    // The record may still hold data from an earlier racer set, so it is cleared before the
    // simable and index are written.
    racer.ClearAll();
    racer.SetSimable(simable);
    racer.SetIndex(index);
    if (simable != nullptr && simable->IsPlayer()) {
        // Split-screen players are numbered in the order they join.
        static const unsigned int kSplitScreenNames[] = {0x7B070984, 0x7B070985, 0x7B070986, 0x7B070987};
        int split = 0;
        const bool splitScreen = gTheDALManager.GetInt(DALManager::kSplitScreen, split) && split != 0;
        // The new player is part of the count, so one is taken off to get an index from 0. The
        // third player to join gives 3 - 1 = 2 and gets the third name; from the fourth on, the
        // last name is used.
        const int humans = GetNumHumanRacers() - 1;
        racer.SetName(GetLocalizedString(splitScreen ? kSplitScreenNames[humans < 3 ? humans : 3] : kPlayerName));
    }
    // A racer may be added without a simable. It then takes up a record but has no entry in the
    // map.
    if (simable != nullptr) mRaceIndexLookup.Insert(simable, index);
    return &racer;
}

void GRaceStatus::ResetRaceData()
{
    mFinishFlareState = 0;
    for (int i = 0; i < kMaxRacers; ++i) {
        // The lazy ranking starts again in index order.
        mLazyRankingInfo[i] = &mRacerInfo[i];
        InitRacerAIProfile(i);
    }
    mFinishLineSegmentIndex = mStartLineSegmentIndex = -1;
    GlobalProfile* global = FEManager::mInstance != nullptr ? FEManager::mInstance->GetGlobalProfile() : nullptr;
    // With exactly one human racer rubber-banding is off whatever the option says. With none or
    // several it follows the player's setting, and without a global profile it is off.
    GRacerInfo::IsRubberbandingEnable = GetNumHumanRacers() != 1 && global != nullptr &&
                                        global->mOptionsSettings.TheGameplaySettings.RubberBandAssist;
}

// In a race, or under the lock, racers' cars are wanted and others are left to the asker. While
// roaming, only the traffic and cop managers can be refused a car: if CanUnspawnRoamer says no,
// the answer is that this cache wants it.
eVehicleCacheResult GRaceStatus::OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* asker) const
{
    const ISimable* simable = vehicle != nullptr ? const_cast<IVehicle*>(vehicle)->GetSimable() : nullptr;
    bool racer = false;
    for (int i = 0; i < mRacerCount; ++i) racer = racer || (simable != nullptr && mRacerInfo[i].mIsimable == simable);
    if (mPlayMode == kPlayMode_Racing || mVehicleCacheLocked) return racer ? VCR_WANT : VCR_DONTCARE;
    const char* name = asker != nullptr ? asker->GetCacheName() : nullptr;
    const bool recycler = name != nullptr && (bStrCmp(name, "AITrafficManager") == 0 || bStrCmp(name, "AICopManager") == 0);
    if (!recycler) return VCR_DONTCARE;
    return CanUnspawnRoamer(vehicle) ? VCR_DONTCARE : VCR_WANT;
}

// Cars that are inactive or not racers can go at once. A racer's car must have been offscreen for
// at least 4 seconds and be at least 100 from the view: 5 seconds at distance 80 keeps it, 5
// seconds at 120 releases it.
bool GRaceStatus::CanUnspawnRoamer(const IVehicle* vehicle) const
{
    if (vehicle == nullptr || !vehicle->IsActive()) return true;
    const ISimable* simable = const_cast<IVehicle*>(vehicle)->GetSimable();
    bool racer = false;
    for (int i = 0; i < mRacerCount; ++i) racer = racer || (simable != nullptr && mRacerInfo[i].mIsimable == simable);
    if (!racer) return true;
    if (vehicle->GetOffscreenTime() < 4.0f) return false;
    const IRenderable* renderable = UCOM::QueryInterface<IRenderable>(const_cast<IVehicle*>(vehicle));
    // A car without the renderable interface has no view distance to test, so the offscreen time
    // alone decides.
    return renderable == nullptr || renderable->DistanceToView() >= 100.0f;
}
