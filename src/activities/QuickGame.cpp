// The race's kernel activity: loading states, players and cars, game speed.
#include "activities/QuickGame.h"

#include <new>

#include "activities/CarBuilder.h"
#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "camera/Camera.h"
#include "camera/TrackCopCameraMover.h"
#include "cars/PresetCar.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "frontend/localization/Localization.h"
#include "frontend/FEManagerServices.h"
#include "frontend/FrontendFlow.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GRaceStatus.h"
#include "lua/GameHooksThreat.h"
#include "main/Startup.h"
#include "menus/movie/FEAnyMovieScreen.h"
#include "physics/PVehicle.h"
#include "render/View.h"
#include "sim/Sim.h"
#include "sim/interfaces/IAudible.h"
#include "sim/interfaces/IEntity.h"
#include "sim/interfaces/IHud.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRenderable.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/TrackStreamer.h"
#include "world/WCollisionMgr.h"
#include "world/WWorld.h"
#include "world/WorldServices.h"

using RaceFlow::Post;

// Loading is a polled ladder: OnManageState asks IsStateDone about the current state and, once it
// is done, moves up one and lets OnBeginState start the next. Players come before cars, because
// cars attach to players by list index, and audio and model commits follow once the cars exist.
// CarBuilder carries each car's description from the launch options, the startup race or the
// stored profile to MakeCar. After loading, the same object picks active or idle, while
// OnManageTime sets the speed and keeps mInChronovel in step with it.
float QuickGame::Tweak_GameSpeed = 1.0f;

namespace {

// Slow motion: the speed it ramps to and how fast it goes down and comes back.
constexpr float kChronovelSpeed = 0.25f;
// Rates are speed change per unit of dt: falling from 1.0 to 0.25 takes 0.75 / 2.0 = 0.375, and
// climbing back takes 0.75 / 0.5 = 1.5.
constexpr float kChronovelRampDown = 2.0f;
constexpr float kChronovelRampUp = 0.5f;
// Floor for the camera's multiplier, so a key of zero or below can neither stop nor reverse time.
constexpr float kMinCameraSpeed = 0.01f;
// Cars after the first line up this far apart along the start direction.
constexpr float kCarSpacing = 5.0f;
constexpr unsigned int kFlagLowRez = 0x20;
constexpr unsigned int kFlagInstallNOS = 0x10;
constexpr unsigned int kFlagStripNOS = 0x04;
// The data-access id of a player's chosen car handle.
constexpr int kDALPlayerCar = 7000;

int NumLocalRacers()
{
    // The result of GetInt is ignored, so this 1 is the answer whenever the lookup writes nothing.
    int n = 1;
    DALManager::Get().GetInt(DALManager::kNumLocalRacers, n);
    return n;
}

bool LoadingScreenInControl()
{
    const char* package = GetLoadingScreenPackageName();
    return cFEng::mInstance != nullptr && package != nullptr && cFEng::mInstance->IsPackageInControl(package);
}

// An index past the end gives null rather than a bad read, so callers test the result instead of
// the player count.
IPlayer* LocalPlayerAt(unsigned int index)
{
    const auto& players = IPlayer::GetList(PLAYER_LOCAL);
    return index < players.size() ? players[index] : nullptr;
}

// The builder's Customization may point into the builder itself, so the builder has to stay alive
// through this call. The result can be null, and both callers check for it.
ISimable* MakeCar(IVehicleCache* cache, DriverClass driver, const CarBuilder& builder, const UMath::Vector3& direction,
                  const UMath::Vector3& position, unsigned int flags)
{
    VehicleParams params(cache, driver, builder.Key, direction, position, flags, builder.Customization,
                         builder.Performance);
    return UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("PVehicle"), Sim::Param::Of(params));
}

// The player count n picks the row and is clamped to 1..4; the zero-based player k picks the
// column and is not clamped, so it must be 0..3. For n = 3 and k = 1 the row is 2 and the result
// PHT_QUAD3.
ePlayerHudType HudTypeOf(int n, int k)
{
    static const ePlayerHudType kTypes[4][4] = {
        {PHT_STANDARD, PHT_NONE, PHT_NONE, PHT_NONE},
        {PHT_SPLIT1, PHT_SPLIT2, PHT_NONE, PHT_NONE},
        {PHT_SPLIT1, PHT_QUAD3, PHT_QUAD4, PHT_NONE},
        {PHT_QUAD1, PHT_QUAD2, PHT_QUAD3, PHT_QUAD4},
    };
    const int row = n < 1 ? 0 : (n > 4 ? 3 : n - 1);
    return kTypes[row][k];
}

}  // namespace

Sim::IActivity* QuickGame::Construct(Sim::Param param)
{
    return new (kMemCategory_Gameplay, "QuickGame", 0) QuickGame(param);
}

Sim::IActivity* CareerGame::Construct(Sim::Param param)
{
    return new (kMemCategory_Gameplay, "CareerGame", 0) CareerGame(param);
}

QuickGame::QuickGame(Sim::Param)
    : Sim::Activity(4), Sim::ITimeManager(this), Sim::IStateManager(this), IVehicleCache(this), IGameState(this),
      mUpdateTask(nullptr), mInChronovel(false), mStartLocation{0.0f, 0.0f, 0.0f},
      mStartDirection{0.0f, 0.0f, 0.0f}, mState(RACESTATE_LOADING_WORLD)
{
    mUpdateTask = AddTask(12, 1.0f, 0.0f, Sim::TASK_FRAME_FIXED);
    HandleSkipFEOptions();
    World_DEBUGStartLocation(mStartLocation, mStartDirection);
    // Streaming has to be requested here: mState starts at RACESTATE_LOADING_WORLD, and
    // OnBeginState runs only after a step up, so it never sees that state.
    Sim::SetStream(mStartLocation, false, 0);
}

QuickGame::~QuickGame()
{
    if (mUpdateTask != nullptr) RemoveTask(mUpdateTask);
}

// The task does no work of its own; the return value only tells whether the task is this
// activity's.
bool QuickGame::OnTask(HSIMTASK task, float) { return task == mUpdateTask; }

float QuickGame::OnManageTime(float dt, float current)
{
    // The override beats everything below, split screen included, and leaves mInChronovel as it
    // was.
    if (Tweak_GameSpeed != 1.0f) return Tweak_GameSpeed;
    float wanted = 1.0f;
    if (View* view = View::Get(View::PLAYER1); view != nullptr && view->pCamera != nullptr)
        wanted = view->pCamera->CurrentKey.SimTimeMultiplier;
    if (Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN) return 1.0f;

    float target = 1.0f;
    float rate = 0.0f;
    IPlayer* first = LocalPlayerAt(0);
    // The cases run in priority order: slow camera, running INIS, the player's ability, recovery.
    // A camera multiplier above 1.0 is not used, so the camera can slow the game but not speed it
    // up.
    if (wanted < 1.0f) {
        target = wanted > kMinCameraSpeed ? wanted : kMinCameraSpeed;
        mInChronovel = false;
    } else if (INIS::mInstance != nullptr) {
        mInChronovel = false;
    } else if (first != nullptr && first->InChronovel()) {
        mInChronovel = true;
        target = kChronovelSpeed;
        rate = kChronovelRampDown;
    } else if (mInChronovel && current < 1.0f) {
        // The player's ability has already ended here, yet InChronovel() still answers true. Once
        // current reaches 1.0 the next call falls to the last branch and clears the flag.
        rate = kChronovelRampUp;  // stays set until the speed is back
    } else {
        mInChronovel = false;
    }

    if (target == current) return current;
    // A zero rate means jump: camera slow motion and its end take effect in one call.
    if (rate == 0.0f) return target;
    if (current < target) {
        const float next = current + rate * dt;
        return next < target ? next : target;
    }
    // Going down with dt = 0.1 the speed runs 1.0, 0.8, 0.6, 0.4 and then 0.25, as the clamp
    // catches 0.2. Landing exactly on the target is what lets the equality test above end the
    // ramp.
    const float next = current - rate * dt;
    return next > target ? next : target;
}

// At most one loading state is passed per call. The call that reaches RACESTATE_READY still
// answers STATE_INITIALIZING; the one after it can answer active or idle. A request beyond
// initializing skips the ladder and leaves mState alone.
Sim::State QuickGame::OnManageState(Sim::State requested)
{
    if (requested > Sim::STATE_INITIALIZING || mState >= RACESTATE_READY)
        return CanSimulate() ? Sim::STATE_ACTIVE : Sim::STATE_IDLE;
    if (IsStateDone()) {
        mState = static_cast<eState>(mState + 1);
        OnBeginState();
    }
    return Sim::STATE_INITIALIZING;
}

bool QuickGame::IsStateDone()
{
    switch (mState) {
    case RACESTATE_LOADING_WORLD: return !TheTrackStreamer.IsLoadingInProgress();
    case RACESTATE_LOADING_PLAYER_AUDIO:
        // A vehicle without the interface does not hold loading up, and an empty list counts as
        // done. The model check below works the same way.
        for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_PLAYERS)) {
            const IAudible* audible = nullptr;
            if (vehicle->QueryInterface(&audible) && !audible->IsAudible()) return false;
        }
        return true;
    case RACESTATE_LOADING_PLAYER_MODELS:
        for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_PLAYERS)) {
            const IRenderable* renderable = nullptr;
            if (vehicle->QueryInterface(&renderable) && !renderable->IsRenderable()) return false;
        }
        return true;
    case RACESTATE_LOADING_UI:
        for (IHud* hud : IHud::_mTable)
            if (!hud->AreResourcesLoaded()) return false;
        return true;
    case RACESTATE_LOADING_OPPONENT_AUDIO:
        return GRaceStatus::fObj == nullptr || !GRaceStatus::fObj->IsAudioLoading();
    case RACESTATE_LOADING_OPPONENT_MODELS:
        return GRaceStatus::fObj == nullptr || !GRaceStatus::fObj->IsModelsLoading();
    case RACESTATE_LOADING_WAIT_FOR_USER_INPUT:
        if (LoadingScreenBase::mAllowLoadingScreenToExit) return true;
        // Raised on every poll to report that loading is finished; the state is left only after
        // mAllowLoadingScreenToExit turns true.
        LoadingScreenBase::mDoneLoading = true;
        return false;
    case RACESTATE_LOADING_NIS: return INIS::mInstance == nullptr || INIS::mInstance->IsLoaded();
    // The player and activity states do all their work in OnBeginState, so they pass at the next
    // poll.
    default: return true;
    }
}

void QuickGame::OnBeginState()
{
    switch (mState) {
    case RACESTATE_LOADING_PLAYERS:
        // CreateCars counts the local players and attaches cars to them, so they must exist first.
        CreatePlayers();
        CreateCars(mStartLocation);
        break;
    case RACESTATE_LOADING_PLAYER_AUDIO:
    // Posted once on entry; IsStateDone then polls until the assets have arrived.
    case RACESTATE_LOADING_OPPONENT_AUDIO: Post<ECommitAudioAssets>(); break;
    case RACESTATE_LOADING_PLAYER_MODELS:
    case RACESTATE_LOADING_OPPONENT_MODELS: Post<ECommitRenderAssets>(); break;
    case RACESTATE_LOADING_ACTIVITIES:
        for (const char* name : {"AvoidableManager", "AICopManager", "PathFinder", "GameplayActivity", "AITrafficManager"})
            Sim::IActivity::CreateInstance(UCrc32(name), Sim::Param());
        break;
    default: break;
    }
}

// Asked afresh on each OnManageState call after loading, so the simulation can drop to idle and
// return as these conditions change. One blocking condition is enough.
bool QuickGame::CanSimulate() const
{
    if (TrackCopCameraMover_IdleSim) return false;
    if (FEAnyMovieScreen::sIsMoviePlaying) return false;
    if (INIS::mInstance != nullptr && (!INIS::mInstance->IsLoaded() || INIS::mInstance->InMovie())) return false;
    if (GRaceStatus::fObj != nullptr && GRaceStatus::fObj->IsLoading()) return false;
    return !DALPauseStates::ShouldPause();
}

bool QuickGame::ShouldPauseInput()
{
    if (Sim::GetState() != Sim::STATE_ACTIVE) return true;
    // An INIS that hides the HUD also takes input away, even while the simulation is active.
    if (INIS::mInstance != nullptr && !INIS::mInstance->GetDrawHud()) return true;
    return LoadingScreenInControl();
}

eVehicleCacheResult QuickGame::OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache*) const
{
    for (IPlayer* player : IPlayer::GetList(PLAYER_ALL)) {
        const ISimable* simable = player->GetSimable();
        // The two pointers are different interfaces, possibly of one object, so their raw
        // addresses need not match; ComparePtr decides whether they belong together.
        if (simable != nullptr && vehicle != nullptr && UCOM::ComparePtr(simable, vehicle)) return VCR_WANT;
    }
    return VCR_DONTCARE;
}

void QuickGame::RaceReset()
{
    IPlayer* first = LocalPlayerAt(0);
    // ToggleChronovel flips the state, so it may be called only while the ability is on.
    if (first != nullptr && first->InChronovel()) first->ToggleChronovel();
    // With the flag cleared, OnManageTime takes its last branch and returns to 1.0 at once instead
    // of ramping up.
    mInChronovel = false;
}

void QuickGame::CreatePlayers()
{
    const int n = NumLocalRacers();
    const bool split = Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN || SkipFESplitScreen;
    int count = 1;
    // Split screen makes two to four players whatever n says: 1 gives 2, 3 gives 3 and 9 gives 4.
    // Without it there is one player.
    if (split) count = n > 3 ? 4 : (n > 2 ? 3 : 2);
    for (int k = 1; k <= count; ++k) {
        Sim::IEntity* entity = Sim::IEntity::CreateInstance(UCrc32("LocalPlayer"), Sim::Param());
        IPlayer* player = UCOM::QueryInterface<IPlayer>(entity);
        if (player == nullptr) continue;
        // With SkipFESplitScreen all players ask for the port of index 0, so one controller can
        // serve them all.
        const int portIndex = SkipFESplitScreen ? 0 : k - 1;
        const int port = FEManager::mInstance != nullptr ? FEManager::mInstance->GetPlayersJoystickPort(portIndex) : -1;
        player->SetControllerPort(port);
        // Settings are numbered from 0 but render ports from 1, hence k - 1 here and k below.
        player->SetSettings(k - 1);
        player->SetRenderPort(k);
        player->SetHud(HudTypeOf(n, k - 1));
    }
}

void QuickGame::CreateCars(const UMath::Vector3& start)
{
    UMath::Vector3 p = start;
    const UMath::Vector3 d = mStartDirection;
    // Without a loaded world the start position means nothing, so the cars go to the origin; the
    // direction is kept.
    if (WWorld::fgWorld == nullptr || WWorld::fgWorld->fRootWorldGroup == nullptr) p = {0.0f, 0.0f, 0.0f};
    float ground = 0.0f;
    WCollisionMgr collisions(0, 3);
    // One unit above the ground keeps the car from starting inside it. If no height is found, p.y
    // stays as given.
    if (collisions.GetWorldHeightAtPoint(p, ground, nullptr)) p.y = ground + 1.0f;

    const int m = static_cast<int>(IPlayer::Count(PLAYER_LOCAL));
    CarBuilder builders[4];
    CarBuilder& first = builders[0];
    if (SkipFE && SkipFEPlayerCar.c_str()[0] != '\0') {
        first.Key = Attrib::StringToKey(SkipFEPlayerCar.c_str());
        if (SkipFEPlayerPresetRide.c_str()[0] != '\0') {
            // An unknown preset leaves the key taken from the car name in place.
            if (PresetCar* preset = FindFEPresetCar(bStringHashUpper(SkipFEPlayerPresetRide.c_str()))) {
                first.Key = preset->VehicleKey;
                first.mCustomization.ReadFrom(preset);
                first.Customization = &first.mCustomization;
            }
        }
        first.Match(SkipFEPlayerPerformance);
    } else {
        BuildPlayerCar(first, PLAYER_1, SkipFEPlayerCar.c_str());
    }
    bAssertMsg(first.Key != 0, "player_1.Key!=0");
    if (Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN) {
        BuildPlayerCar(builders[1], PLAYER_2, SkipFEPlayer2Car.c_str());
        if (m > 2) BuildPlayerCar(builders[2], PLAYER_3, SkipFEPlayer3Car.c_str());
        if (m > 3) BuildPlayerCar(builders[3], PLAYER_4, SkipFEPlayer4Car.c_str());
    }

    // The first car gets the low-resolution flag only with four local players, while the later
    // cars below always carry it.
    const unsigned int firstFlags = first.Flags | (m > 3 ? kFlagLowRez : 0u);
    ISimable* car = MakeCar(this, DRIVER_HUMAN, first, d, p, firstFlags);
    bAssertMsg(car != nullptr, "icar_player!=NULL");
    // Without the first car no others are made either.
    if (car == nullptr) return;
    if (IPlayer* player = LocalPlayerAt(0)) car->Attach(player);
    if (IPerpetrator* perpetrator = UCOM::QueryInterface<IPerpetrator>(car)) perpetrator->SetHeat(0.0f);

    const DriverClass others = SkipFESplitScreen && SkipFESplitScreenWantAI ? DRIVER_RACER : DRIVER_HUMAN;
    // Counts cars actually made, not builder slots. If only builders 1 and 3 yield cars, they go
    // to players 1 and 2.
    unsigned int next = 1;
    for (int i = 1; i < 4; ++i) {
        if (builders[i].Key == 0) continue;
        // The offset adds up from car to car: along (1, 0, 0) they stand 5, 10 and 15 units ahead
        // of the first. An empty slot takes no space, but a car that fails to be created leaves
        // its gap.
        p = {p.x + kCarSpacing * d.x, p.y + kCarSpacing * d.y, p.z + kCarSpacing * d.z};
        ISimable* icar = MakeCar(this, others, builders[i], d, p, builders[i].Flags | kFlagLowRez);
        bAssertMsg(icar != nullptr, "icar!=NULL");
        if (icar == nullptr) continue;
        if (IPlayer* player = LocalPlayerAt(next++)) icar->Attach(player);
    }
}

// Sources are tried in order: the launch option's name, the startup race, the player's stored
// pick, then a fixed default car.
void QuickGame::BuildPlayerCar(CarBuilder& builder, int player, const char* name)
{
    if (SkipFE) {
        builder.Key = Attrib::StringToKey(name != nullptr ? name : "");
        return;
    }
    // Players count from 0 here and racers from 1 in the race data. A key still 0 afterwards means
    // the race named no usable car.
    CreatePlayerCarFromRace(builder, player + 1);
    if (builder.Key != 0) return;
    int handle = 0;
    FECarRecord* record = nullptr;
    GlobalProfile* profile = FEManager::mInstance != nullptr ? FEManager::mInstance->GetGlobalProfile() : nullptr;
    if (profile != nullptr && DALManager::Get().GetInt(kDALPlayerCar, handle, player))
        record = profile->GetCarStable()->GetCarRecordByHandle(static_cast<unsigned int>(handle));
    // A pick of "none" finds a free record, which holds no vehicle.
    if (record == nullptr || record->Handle == FECarRecord::kFreeHandle) {
        builder.Key = Attrib::StringToKey("rotor8");
        return;
    }
    builder.Key = record->VehicleKey;
    // A record can only have come from the profile, so profile is non-null here without another
    // test.
    if (FECustomizationRecord* custom = profile->GetCarStable()->GetCustomizationRecordByHandle(record->Customization)) {
        custom->WriteToGame(builder.Key, &builder.mCustomization);
        // Written after WriteToGame so that the car record's own paint handles are the ones that
        // stand.
        builder.mCustomization.CarPaintHandle = record->CarPaintHandle;
        builder.mCustomization.LogoPaintHandle = record->LogoPaintHandle;
        builder.Customization = &builder.mCustomization;
    }
}

void QuickGame::CreatePlayerCarFromRace(CarBuilder& builder, int racer)
{
    const GRaceCustom* race = GRaceDatabase::Get().GetStartupRace();
    if (race == nullptr) return;
    const char* type = race->GetPlayerCarType(racer);
    if (type != nullptr && type[0] != '\0') {
        if (!race->GetUsePresetRide()) {
            const unsigned int key = Attrib::StringHash32(type);
            // The key is accepted only if it names an existing pvehicle entry; otherwise it stays
            // 0 and the caller falls back to the stored pick.
            if (Attrib::Gen::pvehicle(key, 0).IsValid()) builder.Key = key;
        } else if (PresetCar* preset = FindFEPresetCar(race->GetPlayerCarTypeHash(racer))) {
            builder.Key = preset->VehicleKey;
            builder.mCustomization.ReadFrom(preset);
            builder.Customization = &builder.mCustomization;
            builder.Match(race->GetPlayerCarPerformance());
        }
    }
    // Applies even when the race names no car, so the ban also reaches a car picked from the
    // profile. Flags of 0x30 become 0x24.
    if (!race->mNosEnabled) builder.Flags = (builder.Flags & ~kFlagInstallNOS) | kFlagStripNOS;
}

void QuickGame::HandleSkipFEOptions()
{
    if (!SkipFE) return;
    fBaseThreatLow = fThreatLow = SkipFEThreatLow;
    fBaseThreatHigh = fThreatHigh = SkipFEThreatHigh;
    GRaceDatabase& races = GRaceDatabase::Get();
    // A startup race that is already set wins over the launch options.
    if (races.GetStartupRace() != nullptr || SkipFERaceID.c_str()[0] == '\0') return;
    GRaceParameters* race = races.GetRaceFromHash(Attrib::StringHash32(SkipFERaceID.c_str()));
    if (race == nullptr) return;
    GRaceCustom* custom = races.AllocCustomRace(race);
    if (custom == nullptr) return;
    // A race that does not loop gets a single lap, whatever the option says.
    custom->SetNumLaps(race->GetIsLoopingRace() ? SkipFENumLaps : 1);
    // The option is a fraction and the race wants whole percent: 0.5 becomes 50.
    if (SkipFEOverrideTrafficDensity) custom->SetTrafficDensity(static_cast<int>(100.0f * SkipFETrafficDensity));
    // A negative count means no override, so the race keeps its own number of opponents.
    if (SkipFENumAICars >= 0) custom->SetNumOpponents(SkipFENumAICars);
    custom->SetDifficulty(static_cast<GRace::Difficulty>(SkipFEDifficulty));
    if (SkipFEDisableCops) custom->SetCopsEnabled(false);
    races.SetStartupRace(custom, static_cast<GRace::Context>(SkipFERaceType));
    races.FreeCustomRace(custom);
}

namespace {
Sim::IActivity::Prototype sQuickGame(UCrc32("QuickGame"), QuickGame::Construct);
Sim::IActivity::Prototype sCareerGame(UCrc32("CareerGame"), CareerGame::Construct);
}  // namespace
